// Where the shortcuts go when the shell's folders are missing or long: the installer around the
// stand-in shell, whose answers for the desktop and Programs folders each case chooses (the
// installer inherits them from this program's environment).
#include <shlobj.h>

#include <string>
#include <utility>
#include <vector>

#include "ScopedEnvironment.h"
#include "Scenario.h"

namespace scenario
{
namespace
{

constexpr char kCommonDesktop[] = "FAKE_SHELL_FOLDER_19";
constexpr char kOwnDesktop[] = "FAKE_SHELL_FOLDER_10";
constexpr char kCommonPrograms[] = "FAKE_SHELL_FOLDER_17";
constexpr char kOwnPrograms[] = "FAKE_SHELL_FOLDER_2";

// Where a case expects the desktop shortcut, or the Programs-menu group: in the all-users
// folder, the user's own, the one the stand-in answered for the all-users folder, or nowhere.
enum class Place
{
    Common,
    Own,
    Answered,
    Nowhere
};

struct ShellFolders
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> answers;  // stand-in shell settings
    Place desktop;
    Place programs;
};

// The longest folders that leave room for the link names: 235 characters for the desktop
// (then "\OrrinvaleRostermind.lnk"), 209 for Programs (then the group and the guide's link).
const std::string kDesktop235 = PathOfLength("C:\\e2e\\desktop", 235);
const std::string kDesktop236 = PathOfLength("C:\\e2e\\desktop", 236);
const std::string kPrograms209 = PathOfLength("C:\\e2e\\programs", 209);
const std::string kPrograms210 = PathOfLength("C:\\e2e\\programs", 210);
// What a failing call leaves in its buffer.
const std::string kFailedFolder = "C:\\e2e\\failed";

const ShellFolders kShellFolders[] = {
    { "AllUsersFoldersFail",
      { { kCommonDesktop, "FAIL" }, { kCommonPrograms, "FAIL" } },
      Place::Own,
      Place::Own },
    // A failed call's buffer is not used, whatever it holds.
    { "AllUsersFoldersFailLeavingText",
      { { kCommonDesktop, "FAIL:" + kFailedFolder }, { kCommonPrograms, "FAIL:" + kFailedFolder } },
      Place::Own,
      Place::Own },
    { "AllUsersFoldersEmpty",
      { { kCommonDesktop, "EMPTY" }, { kCommonPrograms, "EMPTY" } },
      Place::Own,
      Place::Own },
    { "NoDesktopFolder",
      { { kCommonDesktop, "FAIL" }, { kOwnDesktop, "EMPTY" } },
      Place::Nowhere,
      Place::Common },
    { "NoProgramsFolder",
      { { kCommonPrograms, "EMPTY" }, { kOwnPrograms, "FAIL" } },
      Place::Common,
      Place::Nowhere },
    { "LongestFolders",
      { { kCommonDesktop, kDesktop235 }, { kCommonPrograms, kPrograms209 } },
      Place::Answered,
      Place::Answered },
    { "FoldersTooLong",
      { { kCommonDesktop, kDesktop236 }, { kCommonPrograms, kPrograms210 } },
      Place::Nowhere,
      Place::Nowhere },
};

void PrintTo(const ShellFolders& row, std::ostream* out)
{
    *out << row.name;
}

std::string Folder(const ShellFolders& row, Place place, const char* commonSetting, const std::string& common,
                   int ownCsidl)
{
    switch (place)
    {
    case Place::Common:
        return common;
    case Place::Own:
        return ShellFolder(ownCsidl);
    case Place::Answered:
        for (const auto& [name, value] : row.answers)
        {
            if (name == commonSetting)
                return value;
        }
        break;
    case Place::Nowhere:
        break;
    }
    return "";
}

class ShellFoldersInstall : public InstallationScenario, public ::testing::WithParamInterface<ShellFolders>
{
};

TEST_P(ShellFoldersInstall, ShortcutsGoToTheFoldersFoundAndTheRunSucceeds)
{
    const ShellFolders& row = GetParam();
    const std::string destination = "C:\\e2e\\folders";
    const std::string folder = AsFolder(destination);
    const std::string commonPrograms = ShellFolder(CSIDL_COMMON_PROGRAMS);
    const std::string desktop =
        Folder(row, row.desktop, kCommonDesktop, kDesktopFolder, CSIDL_DESKTOPDIRECTORY);
    const std::string programs = Folder(row, row.programs, kCommonPrograms, commonPrograms, CSIDL_PROGRAMS);
    ASSERT_FALSE(row.desktop != Place::Nowhere && desktop.empty());
    ASSERT_FALSE(row.programs != Place::Nowhere && programs.empty());

    Outcome outcome;
    {
        const ScopedEnvironment answers(row.answers);
        outcome = Install(FakeShellSetupExe(), destination, { true, true, false });
    }
    EXPECT_TRUE(Reported(outcome, true));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));

    // Exactly one desktop shortcut, in the folder found, or none at all.
    for (const std::string& candidate : { std::string(kDesktopFolder), ShellFolder(CSIDL_DESKTOPDIRECTORY),
                                          kDesktop235, kDesktop236, kFailedFolder })
    {
        const std::string link = candidate + "\\" + kLinkName;
        if (candidate == desktop)
        {
            EXPECT_EQ(NamesIn(candidate), (std::set<std::string>{ kLinkName })) << candidate;
            EXPECT_TRUE(ShortcutIs(link, ProgramShortcut(folder)));
        }
        else
        {
            EXPECT_FALSE(Exists(link)) << link;
        }
    }
    for (const std::string& candidate :
         { commonPrograms, ShellFolder(CSIDL_PROGRAMS), kPrograms209, kPrograms210, kFailedFolder })
    {
        const std::string group = candidate + "\\" + kGroupName;
        if (candidate == programs)
        {
            EXPECT_EQ(NamesIn(group),
                      (std::set<std::string>{ "OrrinvaleRostermind.lnk", "OrrinvaleRostermind Guide.lnk",
                                              "Readme.lnk" }));
            EXPECT_TRUE(ShortcutIs(group + "\\OrrinvaleRostermind.lnk", ProgramShortcut(folder)));
            EXPECT_TRUE(ShortcutIs(group + "\\OrrinvaleRostermind Guide.lnk", GuideShortcut(folder)));
            EXPECT_TRUE(ShortcutIs(group + "\\Readme.lnk", ReadmeShortcut(folder)));
        }
        else
        {
            EXPECT_FALSE(Exists(group)) << group;
        }
    }
    EXPECT_EQ(WaitForOpenedDocuments(1).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellFoldersInstall, ::testing::ValuesIn(kShellFolders),
                         [](const auto& info) { return std::string(info.param.name); });

using UnwritableShortcuts = InstallationScenario;

// A folder where the desktop link would go and a file where the group folder would: neither
// shortcut can be saved, and the run is still a success.
TEST_F(UnwritableShortcuts, LeaveTheRunSuccessful)
{
    const std::string destination = "C:\\e2e\\nolinks";
    const std::string folder = AsFolder(destination);
    const std::string notAFolder = "a file where the group folder would be";
    ASSERT_TRUE(CreateFolders(kDesktopLink));
    ASSERT_TRUE(WriteBytes(kGroupFolder, notAFolder));

    EXPECT_TRUE(Reported(InstallOrFail(destination, { true, true, false }), true));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    EXPECT_TRUE(DirectoryExists(kDesktopLink));
    EXPECT_TRUE(NamesIn(kDesktopLink).empty());
    EXPECT_EQ(ReadFileBytes(kGroupFolder), notAFolder);
    EXPECT_EQ(WaitForOpenedDocuments(1).size(), 1u);
}

}  // namespace
}  // namespace scenario
