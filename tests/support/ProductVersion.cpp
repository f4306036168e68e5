#include "ProductVersion.h"

#include "Files.h"
#include "PackageInputs.h"

namespace
{
const std::string kVersionLineStart = "OrrinvaleRostermind V";
}

std::string LicenseFirstLine()
{
    const std::string license = ReadFileBytes(LICENSE_INPUT);
    return license.substr(0, license.find("\r\n"));
}

std::string ProductVersion()
{
    const std::string line = LicenseFirstLine();
    return line.rfind(kVersionLineStart, 0) == 0 ? line.substr(kVersionLineStart.size()) : "";
}
