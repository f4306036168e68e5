// Whether the wizard's version label shows a version whole.
#pragma once

#include <string>

#include "finding.h"

namespace inputs
{

// The width in pixels of `text` in the label's font.
int labelTextPixels(const std::string& text);

// A warning when "Version " and `version` are wider than the label.
void checkVersionFits(const std::string& version, Findings& findings);

}  // namespace inputs
