// A run killed at each moment of a file's life, in the destination and beside the shortcuts,
// after a good installation: the installer around the stand-in shell ends itself at the moment,
// as a kill would. The next whole run succeeds and leaves nothing but the installation: no
// temporary, no compressed copy, no empty file at a shortcut's name, and a user's files named
// like temporaries (a readme's in the destination, a shortcut's on the desktop) kept.
#include <windows.h>
#include <shlobj.h>

#include <set>
#include <string>
#include <vector>

#include "BuildTree.h"
#include "FakeShellSession.h"
#include "Scenario.h"
#include "ui/Utf8.h"

namespace scenario
{
namespace
{

constexpr char kDestination[] = "C:\\e2e\\killed";
const Options kNoLaunch = { true, true, false };
const char* const kInstalled[] = { "Orrinvale.exe", "Guide.pdf", "Readme.txt" };
// A user's files of temporaries' names, without the mark.
constexpr char kUsersReadme[] = "Readme.~t3";
constexpr char kUsersShortcut[] = "OrrinvaleRostermind.~k3";

struct KillRow
{
    const char* name;
    const char* kill;  // FAKE_SHELL_KILL
    // The stand-in holds each file this long before it is moved or deleted; 0: not at all.
    const char* hold = "";
    // The earlier readme is read-only, and the stand-in refuses, as Windows does, to replace it:
    // the new readme's temporary is removed again.
    bool readmeRefused = false;
};

const KillRow kKills[] = {
    { "CreatedTheProgramsTemporary", "AFTER:CreateNewFile:Orrinvale.~e0" },
    { "WroteTheProgramsTemporary", "BEFORE:SetWriteTime:Orrinvale.~e0" },
    { "GaveTheProgramsTemporaryTheTimeMark", "AFTER:SetWriteTime:Orrinvale.~e0" },
    { "TookTheReadOnlyMarkOffTheProgramsTemporary", "AFTER:SetAttributes:Orrinvale.~e0" },
    { "MovedTheProgramIn", "AFTER:MoveFileOver:Orrinvale.~e0" },
    // The compressed copy's name freed: the empty file that replaces it, created, then moved over it.
    { "CreatedTheFileThatFreesTheCompressedName", "AFTER:CreateNewFile:Orrinvale.~_0:2" },
    { "MovedTheFileThatFreesTheCompressedNameIn", "AFTER:MoveFileOver:Orrinvale.~_0:2" },
    { "RemovingTheReadmesTemporary", "BEFORE:DeleteFileAt:Readme.~t0", "", true },
    // The third try of the program's move, while another program holds its temporary.
    { "DuringTheLockRetries", "AFTER:MoveFileOver:Orrinvale.~e0:3", "1500" },
    // The desktop shortcut's name freed, and the group's readme shortcut's.
    { "CreatedTheFileThatFreesTheDesktopShortcut", "AFTER:CreateNewFile:OrrinvaleRostermind.~k0" },
    { "MovedTheFileThatFreesTheDesktopShortcutIn", "AFTER:MoveFileOver:OrrinvaleRostermind.~k0" },
    { "TookTheReadOnlyMarkOffTheFileThatFreesTheReadmeShortcut", "AFTER:SetAttributes:Readme.~k0" },
};

void PrintTo(const KillRow& row, std::ostream* out)
{
    *out << row.name;
}

// The last-write time of the entry at path, as its folder lists it.
FILETIME WriteTimeOf(const std::string& path)
{
    WIN32_FIND_DATAW entry = {};
    const HANDLE search = FindFirstFileW(ui::Wide(path).c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    return entry.ftLastWriteTime;
}

bool WrittenThisCentury(const std::string& path)
{
    const FILETIME time = WriteTimeOf(path);
    SYSTEMTIME written = {};
    return FileTimeToSystemTime(&time, &written) && written.wYear >= 2000;
}

class KilledRun : public InstallationScenario
{
protected:
    // The user's file on the desktop is no shortcut of the installer's, which the cleaning removes.
    void TearDown() override
    {
        RemoveTree(std::string(kDesktopFolder) + "\\" + kUsersShortcut);
        InstallationScenario::TearDown();
    }

    void InstallEarlierAndPlantTheUsersFiles()
    {
        ASSERT_TRUE(Reported(InstallOrFail(kDestination, kNoLaunch), true)) << "the good installation";
        ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);
        ASSERT_TRUE(RemoveTree(kRecorderLog));
        ASSERT_TRUE(WriteBytes(folder_ + kUsersReadme, "a user's readme"));
        ASSERT_TRUE(WriteBytes(std::string(kDesktopFolder) + "\\" + kUsersShortcut, "a user's shortcut"));
    }

    // Runs the installer around the stand-in shell until it ends itself at the moment.
    void KillAt(const KillRow& row)
    {
        FakeShellSession shell;
        shell.Set("FAKE_SHELL_KILL", row.kill);
        if (*row.hold != '\0')
        {
            shell.Set("FAKE_SHELL_HOLD", row.hold);
            shell.Set("FAKE_SHELL_HOLDER", BuildPath("tests\\file_holder.exe").c_str());
        }
        if (row.readmeRefused)
        {
            shell.Set("FAKE_SHELL_MOVE", "REFUSE_READ_ONLY");
            ASSERT_TRUE(SetFileAttributesA((folder_ + "Readme.txt").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        SetupSession setup(FakeShellSetupExe());
        ASSERT_TRUE(setup.Start() && setup.AgreeAndGoOn() && setup.SetDestination(kDestination) &&
                    setup.SetOptions(kNoLaunch) && setup.ClickInstall())
            << setup.Failure();
        EXPECT_EQ(setup.App().WaitForExit(kInstallTimeoutMs), std::optional<DWORD>(9)) << "not killed";
        EXPECT_EQ(shell.Calls("Killed|").size(), 1u) << "the moment " << row.kill << " never came";
    }

    // A whole run of the real installer, and nothing but the installation afterwards.
    void ExpectAWholeRunToLeaveTheInstallationOnly()
    {
        EXPECT_TRUE(Reported(Install(SetupExe(), kDestination, kNoLaunch), true));
        std::set<std::string> names(std::begin(kInstalled), std::end(kInstalled));
        names.insert(kUsersReadme);
        EXPECT_EQ(NamesIn(folder_), names)
            << "a temporary or compressed copy is left, or the user's file went";
        for (const char* name : kInstalled)
        {
            EXPECT_TRUE(HoldsInput(folder_, name)) << name;
            EXPECT_TRUE(WrittenThisCentury(folder_ + name)) << name << " kept the temporaries' time";
        }
        EXPECT_EQ(Bytes(folder_ + kUsersReadme), "a user's readme");
        EXPECT_EQ(NamesIn(kDesktopFolder), (std::set<std::string>{ kLinkName, kUsersShortcut }));
        EXPECT_EQ(Bytes(std::string(kDesktopFolder) + "\\" + kUsersShortcut), "a user's shortcut");
        EXPECT_TRUE(NamesIn(ShellFolder(CSIDL_DESKTOPDIRECTORY)).empty());
        ExpectTheFourShortcutsOf(folder_);
        EXPECT_EQ(WaitForOpenedDocuments(1).size(), 1u);
    }

    static std::string Bytes(const std::string& path)
    {
        std::string bytes;
        EXPECT_TRUE(ReadBytes(path, bytes)) << path;
        return bytes;
    }

    const std::string folder_ = AsFolder(kDestination);
};

class KilledAtAMoment : public KilledRun, public ::testing::WithParamInterface<KillRow>
{
};

TEST_P(KilledAtAMoment, TheNextRunLeavesTheInstallationOnly)
{
    ASSERT_NO_FATAL_FAILURE(InstallEarlierAndPlantTheUsersFiles());
    ASSERT_NO_FATAL_FAILURE(KillAt(GetParam()));
    ExpectAWholeRunToLeaveTheInstallationOnly();
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledAtAMoment, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return std::string(info.param.name); });

// As many killed runs as a name has temporaries, each at a moment of whichever of the program's
// temporaries it writes first: that is the empty file that frees the name of the leftover before
// it, so each run is killed while it removes what the one before left, and the leftovers pile up
// until every temporary of the name is taken.
TEST_F(KilledRun, TenKillsAtOneNameInARowDoNotStopTheEleventhRun)
{
    ASSERT_NO_FATAL_FAILURE(InstallEarlierAndPlantTheUsersFiles());
    const char* const moments[] = { "AFTER:CreateNewFile:Orrinvale.~e", "AFTER:SetWriteTime:Orrinvale.~e",
                                    "AFTER:SetAttributes:Orrinvale.~e" };
    for (int kill = 0; kill < 10; ++kill)
    {
        ASSERT_NO_FATAL_FAILURE(KillAt({ "", moments[kill % 3] })) << "kill " << kill + 1;
    }
    const std::set<std::string> names = NamesIn(folder_);
    for (int number = 0; number < 10; ++number)
    {
        EXPECT_EQ(names.count("Orrinvale.~e" + std::to_string(number)), 1u)
            << "the leftovers did not pile up";
    }
    ExpectAWholeRunToLeaveTheInstallationOnly();
}

}  // namespace
}  // namespace scenario
