// Cases of browsing and of the default destination that the real shell cannot produce on
// demand, through the installer built around the stand-in shell (its behaviour chosen by
// environment variables that the installer inherits from this program).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "FakeShellSession.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/MessageBox.h"

namespace
{

using namespace wizard;

constexpr char kFakeShellSetup[] = "tests\\SetupWithFakeShell.exe";

// The settings of one case reach the installer through the stand-in's session.
class FakeShellTest : public WizardScenario
{
protected:
    bool Logged(const std::string& line) const
    {
        const std::vector<std::string> calls = shell_.Calls(line);
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    FakeShellSession shell_;
};

// The path query's answer for the chosen item: it fails, or gives an empty text.
struct UnusablePath
{
    const char* name;
    const char* browse;  // the stand-in picker's setting
};

const UnusablePath kUnusablePaths[] = {
    { "NoFileSystemPath", "NOPATH" },
    { "EmptyPath", "EMPTYPATH" },
};

void PrintTo(const UnusablePath& row, std::ostream* out)
{
    *out << row.name;
}

class UnusablePathTest : public FakeShellTest, public ::testing::WithParamInterface<UnusablePath>
{
};

TEST_P(UnusablePathTest, IsReportedAndLeavesTheDestination)
{
    shell_.Set("FAKE_SHELL_BROWSE", GetParam().browse);
    ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.PostClick(kBrowse));
    const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(box) << "no message";
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->text, "The selected path could not be validated as an accepted path.\n"
                         "Please check that if a remote location was selected that a share was also chosen.");
    EXPECT_EQ(box->icon, ui::MessageBoxIcon::Error) << ui::ToString(box->icon);
    EXPECT_EQ(box->buttons, std::vector<int>{ IDOK });
    ASSERT_TRUE(box->Answer(IDOK));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(TextOf(kDestination), kDefaultDestination);
    EXPECT_TRUE(IsEnabled(kNext));
    // The item list is freed all the same.
    const std::vector<std::string> log = shell_.Calls("Allocator.");
    const auto free = std::find(log.begin(), log.end(), "Allocator.Free|the picker's list");
    EXPECT_NE(free, log.end());
    EXPECT_NE(std::find(free, log.end(), "Allocator.Release"), log.end());
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(Browse, UnusablePathTest, ::testing::ValuesIn(kUnusablePaths),
                         [](const auto& info) { return std::string(info.param.name); });

// The shell's allocator: its query fails, or succeeds without giving one.
class MissingAllocatorTest : public FakeShellTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(MissingAllocatorTest, TheChoiceStillCountsAndNothingIsFreed)
{
    shell_.Set("FAKE_SHELL_BROWSE", "C:\\Chosen");
    shell_.Set("FAKE_SHELL_ALLOCATOR", GetParam());
    ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    // Posted, as a person's click comes: a fault in the handler then ends the installer.
    ASSERT_TRUE(wizard_.PostClick(kBrowse)) << "the installer did not survive the click";
    EXPECT_FALSE(ui::WaitForMessageBox(wizard_, 200)) << "a message";
    EXPECT_EQ(TextOf(kDestination), "C:\\Chosen");
    EXPECT_TRUE(Logged("GetShellAllocator"));
    EXPECT_TRUE(shell_.Calls("Allocator.Free").empty());
    // The wizard goes on as before.
    ASSERT_TRUE(wizard_.Click(kBack));
    EXPECT_TRUE(ShowsLicensePage());
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(Browse, MissingAllocatorTest, ::testing::Values("FAIL", "NULL"),
                         [](const auto& info)
                         { return std::string(info.param) == "FAIL" ? "QueryFails" : "NoAllocator"; });

struct PreselectionCase
{
    const char* name;
    std::string destination;
    std::string offered;
};

const PreselectionCase kPreselections[] = {
    { "DefaultNotYetThere", kDefaultDestination, kDefaultDestination },
    { "Empty", "", "" },
    { "BlanksAsTyped", "  D:\\Some Folder ", "  D:\\Some Folder " },
    { "CutTo259", "C:\\" + std::string(297, 'x'), "C:\\" + std::string(256, 'x') },
};

void PrintTo(const PreselectionCase& row, std::ostream* out)
{
    *out << row.name;
}

class PreselectionTest : public FakeShellTest, public ::testing::WithParamInterface<PreselectionCase>
{
};

TEST_P(PreselectionTest, ThePickerIsOfferedTheDestinationTextAsItStands)
{
    const PreselectionCase& preselection = GetParam();
    shell_.Set("FAKE_SHELL_BROWSE", "CANCEL");
    ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, preselection.destination));
    ASSERT_TRUE(wizard_.Click(kBrowse));
    EXPECT_EQ(shell_.Calls("BrowseForFolder"),
              (std::vector<std::string>{ "BrowseForFolder|" + preselection.offered }));
    // Owned by the wizard, from the desktop down, only folders of the file system; once the
    // picker's window exists, the callback posts it the text to select and returns 0.
    char owner[32];
    snprintf(owner, sizeof owner, "%lx",
             static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(wizard_.Handle())));
    EXPECT_EQ(shell_.Calls("Picker"),
              (std::vector<std::string>{
                  std::string("PickerDescription|owner ") + owner +
                      "|root none|title Browse for install folder|flags 1|name buffer given",
                  "PickerCallback|0",
                  "PickerWindow|posted|466|1|" + preselection.offered,
              }));
    EXPECT_EQ(TextOf(kDestination), preselection.destination);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(Browse, PreselectionTest, ::testing::ValuesIn(kPreselections),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProgramFilesCase
{
    const char* name;
    std::string programFiles;  // what the shell answers for the Program Files folder
    std::string destination;
};

const std::string k249 = "C:\\" + std::string(246, 'p');
const std::string k250 = "C:\\" + std::string(247, 'p');

const ProgramFilesCase kProgramFiles[] = {
    { "NotAvailable", "FAIL", "" },
    { "Of249Characters", k249, k249 + "\\Orrinvale" },
    { "Of250Characters", k250, "" },
};

void PrintTo(const ProgramFilesCase& row, std::ostream* out)
{
    *out << row.name;
}

class DefaultDestinationTest : public FakeShellTest, public ::testing::WithParamInterface<ProgramFilesCase>
{
};

TEST_P(DefaultDestinationTest, FollowsTheProgramFilesFolder)
{
    const ProgramFilesCase& folder = GetParam();
    shell_.Set("FAKE_SHELL_FOLDER_26", folder.programFiles.c_str());
    ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
    EXPECT_FALSE(IsEnabled(kNext)) << "the license page's Next was touched";
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    EXPECT_EQ(TextOf(kDestination), folder.destination);
    EXPECT_EQ(IsEnabled(kNext), !folder.destination.empty());
    if (folder.destination.empty())
    {
        ASSERT_TRUE(wizard_.Type("E"));
        EXPECT_TRUE(IsEnabled(kNext)) << "after a typed character";
    }
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(ProgramFiles, DefaultDestinationTest, ::testing::ValuesIn(kProgramFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
