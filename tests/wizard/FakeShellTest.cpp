// Cases of browsing and of the default destination that the real shell cannot produce on
// demand, through the installer built around the stand-in shell (its behaviour chosen by
// environment variables that the installer inherits from this program).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ScopedEnvironment.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/MessageBox.h"

namespace {

using namespace wizard;

constexpr char kFakeShellSetup[] = "tests\\SetupWithFakeShell.exe";

std::string LogPath() {
  char folder[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + "wizard-fake-shell.log";
}

// The stand-in shell's call log, one call a line.
std::vector<std::string> ReadLog() {
  std::vector<std::string> lines;
  std::ifstream log(LogPath());
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

bool Logged(const std::string& line) {
  const std::vector<std::string> lines = ReadLog();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class FakeShellTest : public WizardScenario {
 protected:
  FakeShellTest() { DeleteFileA(LogPath().c_str()); }
  ~FakeShellTest() override { DeleteFileA(LogPath().c_str()); }
};

TEST_F(FakeShellTest, AChoiceWithoutAFileSystemPathIsReportedAndLeavesTheDestination) {
  const ScopedEnvironment environment(
      {{"FAKE_SHELL_LOG", LogPath()}, {"FAKE_SHELL_BROWSE", "NOPATH"}});
  ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
  ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
  ASSERT_TRUE(wizard_.PostClick(kBrowse));
  const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
  ASSERT_TRUE(box) << "no message";
  EXPECT_EQ(box->caption, kCaption);
  EXPECT_EQ(box->text,
            "The selected path could not be validated as an accepted path.\n"
            "Please check that if a remote location was selected that a share was also chosen.");
  EXPECT_EQ(box->icon, ui::MessageBoxIcon::Error) << ui::ToString(box->icon);
  EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
  ASSERT_TRUE(box->Answer(IDOK));
  ASSERT_TRUE(wizard_.WaitForIdle());
  EXPECT_EQ(TextOf(kDestination), kDefaultDestination);
  EXPECT_TRUE(IsEnabled(kNext));
  // The item list is freed all the same.
  const std::vector<std::string> log = ReadLog();
  const auto free = std::find(log.begin(), log.end(), "Allocator.Free");
  EXPECT_NE(free, log.end());
  EXPECT_NE(std::find(free, log.end(), "Allocator.Release"), log.end());
  ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(FakeShellTest, WithoutTheShellAllocatorTheChoiceStillCounts) {
  const ScopedEnvironment environment({{"FAKE_SHELL_LOG", LogPath()},
                                       {"FAKE_SHELL_BROWSE", "C:\\Chosen"},
                                       {"FAKE_SHELL_ALLOCATOR", "FAIL"}});
  ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
  ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
  ASSERT_TRUE(wizard_.Click(kBrowse));
  EXPECT_FALSE(ui::WaitForMessageBox(wizard_, 200)) << "a message";
  EXPECT_EQ(TextOf(kDestination), "C:\\Chosen");
  EXPECT_TRUE(Logged("GetShellAllocator"));
  EXPECT_FALSE(Logged("Allocator.Free"));
  // The wizard goes on as before.
  ASSERT_TRUE(wizard_.Click(kBack));
  EXPECT_TRUE(ShowsLicensePage());
  ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

struct PreselectionCase {
  const char* name;
  std::string destination;
  std::string offered;
};

const PreselectionCase kPreselections[] = {
    {"the default destination, not yet there", kDefaultDestination, kDefaultDestination},
    {"an empty destination", "", ""},
    {"blanks, as typed", "  D:\\Some Folder ", "  D:\\Some Folder "},
    {"a text of 300 characters, cut to 259", "C:\\" + std::string(297, 'x'),
     "C:\\" + std::string(256, 'x')},
};

TEST_F(FakeShellTest, ThePickerIsOfferedTheDestinationTextAsItStands) {
  const ScopedEnvironment environment(
      {{"FAKE_SHELL_LOG", LogPath()}, {"FAKE_SHELL_BROWSE", "CANCEL"}});
  ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
  ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
  for (const PreselectionCase& preselection : kPreselections) {
    DeleteFileA(LogPath().c_str());
    ASSERT_TRUE(wizard_.SetText(kDestination, preselection.destination)) << preselection.name;
    ASSERT_TRUE(wizard_.Click(kBrowse)) << preselection.name;
    EXPECT_EQ(ReadLog(), (std::vector<std::string>{"BrowseForFolder|" + preselection.offered}))
        << preselection.name;
    EXPECT_EQ(TextOf(kDestination), preselection.destination) << preselection.name;
  }
  ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

struct ProgramFilesCase {
  const char* name;
  std::string programFiles;  // what the shell answers for the Program Files folder
  std::string destination;
};

const std::string k249 = "C:\\" + std::string(246, 'p');
const std::string k250 = "C:\\" + std::string(247, 'p');

const ProgramFilesCase kProgramFiles[] = {
    {"not available", "FAIL", ""},
    {"249 characters long", k249, k249 + "\\Orrinvale"},
    {"250 characters long", k250, ""},
};

TEST_F(FakeShellTest, TheDefaultDestinationFollowsTheProgramFilesFolder) {
  for (const ProgramFilesCase& folder : kProgramFiles) {
    const ScopedEnvironment environment({{"FAKE_SHELL_FOLDER_26", folder.programFiles}});
    ASSERT_NO_FATAL_FAILURE(StartWizard(kFakeShellSetup));
    EXPECT_FALSE(IsEnabled(kNext)) << folder.name << ": the license page's Next was touched";
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    EXPECT_EQ(TextOf(kDestination), folder.destination) << folder.name;
    EXPECT_EQ(IsEnabled(kNext), !folder.destination.empty()) << folder.name;
    if (folder.destination.empty()) {
      ASSERT_TRUE(wizard_.Type("E"));
      EXPECT_TRUE(IsEnabled(kNext)) << folder.name << ": a typed character";
    }
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
  }
}

}  // namespace
