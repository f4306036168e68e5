// The form of the license and readme texts: printable ASCII, CR LF after every line, no
// byte-order mark; the license opens with the product's title and version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finding.h"

namespace inputs
{

// The license's first line is this title, then the version up to the line's end.
constexpr char kTitle[] = "OrrinvaleRostermind V";
// The wizard builds "Version " and the version in 100 bytes.
constexpr std::size_t kMaxVersionLength = 91;

// The first fault of a text, by position.
Result checkText(const std::vector<std::uint8_t>& text);

// The first fault of the license's first line, for a text that passed checkText.
Result checkTitle(const std::vector<std::uint8_t>& text);

// The version on a license's first line (for a text that passed both checks).
std::string versionOf(const std::vector<std::uint8_t>& text);

}  // namespace inputs
