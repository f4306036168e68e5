// A copy of Setup.exe moved to another base by its own relocations (rebase-image), as
// Windows' loader moves an image that asks for address randomisation. Wine never moves a program,
// so only this copy runs code whose every address came from the relocations. It must run as the
// real one does.
#include "Scenario.h"

#include "BuildTree.h"

namespace scenario
{
namespace
{

// Where Setup.exe is linked to run, and where the copy was moved.
const ULONG_PTR kLinkedBase = 0x400000;
const ULONG_PTR kRelocatedBase = RELOCATED_BASE;

using RelocatedInstallation = InstallationScenario;

TEST_F(RelocatedInstallation, ACopyLoadedAwayFromItsBaseShowsTheWizardAndInstalls)
{
    SetupSession setup(BuildPath("tests\\SetupRelocated.exe"));
    ASSERT_TRUE(setup.Start()) << setup.Failure();
    const ULONG_PTR loadedAt = ::GetWindowLongPtrA(setup.Wizard().Handle(), GWLP_HINSTANCE);
    EXPECT_EQ(loadedAt, kRelocatedBase);
    EXPECT_NE(loadedAt, kLinkedBase) << "the copy runs where it was linked: the test proves nothing";

    ASSERT_TRUE(setup.AgreeAndGoOn()) << setup.Failure();
    ASSERT_TRUE(setup.SetOptions({ true, true, false })) << setup.Failure();
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    const Outcome outcome = Finish(setup, *message);
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    EXPECT_TRUE(Reported(outcome, true));

    const std::string folder = AsFolder(kDefaultDestination);
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    ExpectTheFourShortcutsOf(folder);
}

}  // namespace
}  // namespace scenario
