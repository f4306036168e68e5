#include "version_label.h"

#include "LicenseTitle.h"
#include "version_label_font.h"

namespace inputs
{

int labelTextPixels(const std::string& text)
{
    int pixels = 0;
    for (const char c : text)
    {
        if (c >= 0x20 && c <= 0x7E)
            pixels += kLabelFontAdvance[c - 0x20];
    }
    return pixels;
}

void checkVersionFits(const std::string& version, Findings& findings)
{
    const std::string label = kVersionLabelPrefix + version;
    const int pixels = labelTextPixels(label);
    if (pixels > kVersionLabelPixels)
    {
        findings.push_back(warningAt("line 1, byte " + std::to_string(kLicenseVersionIndex + 1),
                                     "\"" + label + "\" takes " + std::to_string(pixels) +
                                         " pixels and the wizard's version label shows " +
                                         std::to_string(kVersionLabelPixels) + ": it will be cut"));
    }
}

}  // namespace inputs
