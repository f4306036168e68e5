// The license text's first line: the display name, a blank and the letter V, then the
// product's version up to the line's end. The wizard reads the version from there; the input
// check, the release and the tests take the same place from here.
#pragma once

#include "ProductNames.h"

inline constexpr char kLicenseTitle[] = PRODUCT_DISPLAY_NAME " V";
// Where the version starts on the first line.
inline constexpr unsigned kLicenseVersionIndex = sizeof kLicenseTitle - 1;
// The wizard builds its label, "Version " and the version and a NUL, in this many bytes.
inline constexpr unsigned kVersionLabelSize = 100;
inline constexpr char kVersionLabelPrefix[] = "Version ";
inline constexpr unsigned kMaxVersionLength = kVersionLabelSize - sizeof kVersionLabelPrefix;
