// The product's version as the configured license gives it: the license's first line is the
// display name, a blank, the letter V and the version.
#pragma once

#include <string>

// The license input's first line, without its CR LF.
std::string LicenseFirstLine();
// What follows the license title ("OrrinvaleRostermind V") on that line; empty when the line
// does not open so.
std::string ProductVersion();
