// The last step of a release: one installation from the new Setup.exe through its wizard, as
// a person would do it, without starting the installed program; then the installed files are
// compared byte for byte with the product's own.
//   smoke_install.exe SETUP_EXE PROGRAM GUIDE LICENSE README
#include <windows.h>
#include <imagehlp.h>

#include <cstdio>
#include <set>
#include <string>

#include "LicenseTitle.h"
#include "Machine.h"
#include "SetupSession.h"
#include "WizardControls.h"

namespace
{

// A machine kept busy, or a prefix made anew, can take well over the usual seconds to show
// the first window; the wait ends at once when the installer ends or shows a box instead.
constexpr DWORD kWizardTimeoutMs = 5 * 60 * 1000;

int failures = 0;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "smoke install: %s\n", what.c_str());
    ++failures;
}

int Stop(const std::string& what)
{
    Fail(what);
    return 1;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    if (!ReadBytes(path, bytes))
        Fail("cannot read " + path);
    return bytes;
}

// The image checksum in the header against the one computed over the file.
void CheckImageChecksum(const std::string& setup)
{
    DWORD inHeader = 0;
    DWORD computed = 0;
    if (MapFileAndCheckSumA(setup.c_str(), &inHeader, &computed) != CHECKSUM_SUCCESS)
    {
        Fail("cannot compute the image checksum of " + setup);
    }
    else if (inHeader != computed)
    {
        Fail("the image checksum in the header of " + setup + " is " + std::to_string(inHeader) +
             ", the file's is " + std::to_string(computed));
    }
}

void CompareInstalled(const std::string& installed, const std::string& original)
{
    std::string bytes;
    if (!ReadBytes(installed, bytes))
    {
        Fail(installed + " was not installed");
    }
    else if (bytes != Read(original))
    {
        Fail(installed + " (" + std::to_string(bytes.size()) + " bytes) differs from " + original);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return Stop("usage: smoke_install.exe SETUP_EXE PROGRAM GUIDE LICENSE README");
    const std::string setupPath = argv[1];
    const std::string license = Read(argv[4]);
    CheckImageChecksum(setupPath);

    if (!scenario::CleanMachine())
        return Stop("the machine could not be cleaned before installing");
    scenario::SetupSession setup(setupPath);
    if (!setup.Start(kWizardTimeoutMs))
        return Stop(setup.Failure());
    const ui::Dialog& wizard = setup.Wizard();
    if (wizard.Item(wizard::kLicense).Text() != license)
        Fail("the license page does not show the license text");
    const std::string label =
        kVersionLabelPrefix + license.substr(kLicenseVersionIndex, license.find('\r') - kLicenseVersionIndex);
    if (wizard.Item(wizard::kVersion).Text() != label)
        Fail("the version label reads \"" + wizard.Item(wizard::kVersion).Text() + "\", not \"" + label +
             "\"");
    if (!setup.AgreeAndGoOn())
        return Stop(setup.Failure());
    if (!setup.SetOptions({ true, true, false }))
        return Stop(setup.Failure());
    const std::string destination = setup.Destination();

    const std::optional<ui::MessageBoxInfo> result = setup.PressInstall();
    if (!result)
        return Stop(setup.Failure());
    if (result->text != scenario::kSuccessText)
        return Stop("the installer reported \"" + result->text + "\"");
    const std::optional<DWORD> status = setup.AnswerAndWaitForExit(*result);
    if (!status)
        return Stop(setup.Failure());

    const std::set<std::string> expected = { "Guide.pdf", "Orrinvale.exe", "Readme.txt" };
    if (NamesIn(destination) != expected)
        Fail(destination + " does not hold exactly the three files");
    CompareInstalled(destination + "\\Orrinvale.exe", argv[2]);
    CompareInstalled(destination + "\\Guide.pdf", argv[3]);
    CompareInstalled(destination + "\\Readme.txt", argv[5]);
    if (!Exists(scenario::kDesktopLink))
        Fail("no desktop shortcut");
    if (NamesIn(scenario::kGroupFolder).size() != 3)
        Fail("the Programs-menu group does not hold three shortcuts");
    // The machine as it was found, for whatever runs on it next.
    if (!scenario::CleanMachine())
        Fail("the machine could not be cleaned after installing");
    if (failures == 0)
        std::printf("smoke install: installed into %s, each file identical to its original\n",
                    destination.c_str());
    return failures == 0 ? 0 : 1;
}
