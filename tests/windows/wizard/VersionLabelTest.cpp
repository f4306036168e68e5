// The version label that the wizard derives from the first line of the license it carries,
// through builds of the installer around other license texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "WizardControls.h"
#include "WizardScenario.h"

namespace
{

using namespace wizard;

struct LicenseCase
{
    const char* name;
    const char* program;  // an installer built around the license fixture of the same name
    std::string label;
    std::string licenseText;
};

const LicenseCase kLicenses[] = {
    // 21 bytes: the name, a blank and the "V", no version after it.
    { "Short", "tests\\WizardLicenseShort.exe", "Version ", "OrrinvaleRostermind V" },
    // No line break: the version runs to the end of the text.
    { "OneLine", "tests\\WizardLicenseOneLine.exe", "Version 2.0 beta", "OrrinvaleRostermind V2.0 beta" },
    // A version of 100 characters: the label keeps 91 of them.
    { "LongVersion", "tests\\WizardLicenseLongVersion.exe", "Version " + std::string(91, '9'), "" },
};

void PrintTo(const LicenseCase& license, std::ostream* out)
{
    *out << license.program;
}

class VersionLabelTest : public WizardScenario, public ::testing::WithParamInterface<LicenseCase>
{
};

TEST_P(VersionLabelTest, TheLabelShowsTheVersionOfTheLicense)
{
    const LicenseCase& license = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWizard(license.program));
    EXPECT_EQ(TextOf(kVersion), license.label);
    EXPECT_TRUE(wizard_.Item(kVersion).IsVisible());
    if (!license.licenseText.empty())
    {
        EXPECT_EQ(TextOf(kLicense), license.licenseText);
    }
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(Licenses, VersionLabelTest, ::testing::ValuesIn(kLicenses),
                         [](const ::testing::TestParamInfo<LicenseCase>& info)
                         { return std::string(info.param.name); });

}  // namespace
