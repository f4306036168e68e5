// A person installs with the wizard and looks at what it left: files, shortcuts, the readme
// opened, the program started.
#include "Scenario.h"

namespace scenario
{
namespace
{

using ::testing::ElementsAre;

using FullInstallation = InstallationScenario;

// Drives the wizard step by step instead of through InstallOrFail, because the checks in the
// middle need the moment when the result is shown but not yet answered.
TEST_F(FullInstallation, EveryOptionIntoTheProposedFolder)
{
    // Agree, go on, keep the proposed folder and every option, Install.
    SetupSession setup(SetupExe());
    ASSERT_TRUE(setup.Start()) << setup.Failure();
    ASSERT_TRUE(setup.AgreeAndGoOn()) << setup.Failure();
    // The destination is read here and never typed, so the run covers the folder that the wizard
    // itself proposes.
    ASSERT_EQ(setup.Destination(), kDefaultDestination);
    ASSERT_TRUE(setup.SetOptions({ true, true, true })) << setup.Failure();
    // PressInstall hands back the result message still unanswered. Until Finish is called below,
    // the installer waits on it, and the checks in between rely on that.
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    // The readme opens and the program starts once the person has read the result.
    EXPECT_EQ(CountProcesses("recorder.exe"), 0u) << "the readme opened before the result was answered";
    EXPECT_TRUE(ui::ReadRecorderLog(kRecorderLog).empty())
        << "the readme opened before the result was answered";
    EXPECT_EQ(CountProcesses("Orrinvale.exe"), 0u) << "the program started before the result was answered";
    const Outcome outcome = Finish(setup, *message);
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    EXPECT_TRUE(Reported(outcome, true));

    const std::string folder = AsFolder(kDefaultDestination);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }

    // Whole sets are compared, so an extra entry fails the test just as a missing one does.
    EXPECT_EQ(NamesIn(kDesktopFolder), (std::set<std::string>{ kLinkName }))
        << "the desktop receives the program's shortcut only";
    ExpectTheFourShortcutsOf(folder);

    // The document's path is built from the folder with its trailing backslash, while the working
    // folder is expected without one.
    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ folder + "Readme.txt", kDefaultDestination, SW_SHOW }));
    EXPECT_EQ(ProgramStartedThenEnd(kDefaultDestination),
              (std::optional<StartedProgram>{ { kDefaultDestination, SW_SHOW } }));
}

// The three options are, in order, the desktop shortcut, the group's shortcuts and starting the
// program. Opening the readme depends on none of them, so it is expected even with all three off.
TEST_F(FullInstallation, NoOptionsWritesTheFilesAndStillOpensTheReadme)
{
    const std::string destination = "C:\\e2e\\bare";
    const Outcome outcome = InstallOrFail(destination, { false, false, false });
    EXPECT_TRUE(Reported(outcome, true));

    const std::string folder = AsFolder(destination);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    EXPECT_FALSE(Exists(kDesktopLink));
    EXPECT_FALSE(Exists(kGroupFolder));
    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ folder + "Readme.txt", destination, SW_SHOW }));
    // The program would have been started before the installer ended.
    EXPECT_TRUE(ProcessesRunningFrom(folder).empty());
}

TEST_F(FullInstallation, AnEarlierInstallationIsOverwritten)
{
    const std::string destination = "C:\\e2e\\again";
    const std::string folder = AsFolder(destination);
    // The first run makes no shortcuts, so those found at the end can only come from the second
    // run.
    ASSERT_TRUE(Reported(InstallOrFail(destination, { false, false, false }), true));
    // The first run's readme must be in the log before the log is removed. Otherwise a late entry
    // could land in the new log and be taken for the second run's.
    ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);
    ASSERT_TRUE(RemoveTree(kRecorderLog));
    // An older release left its own files behind.
    ASSERT_TRUE(WriteBytes(folder + "Readme.txt", "OrrinvaleRostermind V1.0.0\r\nold notes\r\n"));
    // Both planted texts differ from the product's files, so HoldsInput below fails if the second
    // run leaves either in place.
    ASSERT_TRUE(WriteBytes(folder + "Guide.pdf", "%PDF-1.0 old guide"));

    const Outcome outcome = InstallOrFail(destination, { true, true, false });
    EXPECT_TRUE(Reported(outcome, true));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    EXPECT_TRUE(ShortcutIs(kDesktopLink, ProgramShortcut(folder)));
    // One shortcut each for the program, the guide and the readme; the desktop's is checked
    // separately above.
    EXPECT_EQ(NamesIn(kGroupFolder).size(), 3u);
    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ folder + "Readme.txt", destination, SW_SHOW }));
}

}  // namespace
}  // namespace scenario
