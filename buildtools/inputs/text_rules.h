// The form of the license and readme texts: printable ASCII, CR LF after every line, no
// byte-order mark; the license opens with the product's title and version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finding.h"

namespace inputs
{

// Every fault of a text, by position, each with what to do about it.
void checkText(const std::vector<std::uint8_t>& text, Findings& findings);

// Every fault of the license's first line (read past a UTF-8 byte-order mark): the title, then
// a version that starts with a digit right after the "V", has no blank at its end and fits
// the wizard's label text.
void checkTitle(const std::vector<std::uint8_t>& text, Findings& findings);

// Whether a text opens with a UTF-16 byte-order mark: then nothing in it reads as ASCII.
bool hasUtf16Mark(const std::vector<std::uint8_t>& text);

// What follows the title on the license's first line, up to the line's end.
std::string versionOf(const std::vector<std::uint8_t>& text);

}  // namespace inputs
