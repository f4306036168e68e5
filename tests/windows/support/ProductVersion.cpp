/*
 * Takes the version from the configured license's text.
 */
#include "ProductVersion.h"

#include "Files.h"
#include "LicenseTitle.h"
#include "PackageInputs.h"

std::string LicenseFirstLine()
{
    const std::string license = ReadFileBytes(LICENSE_INPUT);
    // Without a CR LF, find gives npos and substr keeps the whole text.
    return license.substr(0, license.find("\r\n"));
}

std::string ProductVersion()
{
    const std::string line = LicenseFirstLine();
    return line.rfind(kLicenseTitle, 0) == 0 ? line.substr(kLicenseVersionIndex) : "";
}
