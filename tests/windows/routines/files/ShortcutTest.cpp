// Shortcuts saved by the installer and read back through the shell.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "Files.h"
#include "ScratchFolder.h"
#include "Shortcut.h"
#include "ShortcutFile.h"

namespace
{
// Saves links with CreateShortcut and reads them back with ReadShortcut, so the checks rest on
// what the shell finds in the saved file. The fixtures share this base, which brings COM up on the
// test's thread before the body runs and takes it down afterwards, as both calls need it. The last
// test does without the base to see what happens when COM is absent. The cases cover how the
// working directory is derived from the target, missing group folders, replaced links and the
// longest path accepted.
class InstallerShortcutBase
{
protected:
    InstallerShortcutBase()
    {
        ::CoInitialize(nullptr);
    }
    // Balances the constructor's call, so the thread is left without COM for the last test, which
    // expects CO_E_NOTINITIALIZED.
    ~InstallerShortcutBase()
    {
        ::CoUninitialize();
    }

    ScratchFolder folder_;
};

struct TargetCase
{
    const char* label;
    const char* target;            // below the scratch folder when it starts with '.'
    const char* workingDirectory;  // the same
};

// Names the case in test listings.
void PrintTo(const TargetCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class InstallerShortcut : public InstallerShortcutBase, public ::testing::TestWithParam<TargetCase>
{
protected:
    std::string InScratch(const char* text) const
    {
        // The folder's path already ends in a backslash, so the two characters ".\" are dropped:
        // ".\App" becomes the scratch path followed by "App".
        return text[0] == '.' ? folder_.Path() + (text + 2) : std::string(text);
    }
};

TEST_P(InstallerShortcut, SavesTargetWorkingDirectoryAndDescription)
{
    const std::string target = InScratch(GetParam().target);
    const std::string link = folder_ / "OrrinvaleRostermind.lnk";
    // Only targets in the scratch folder are created. The others are just names, and the save must
    // succeed without a file behind them.
    if (GetParam().target[0] == '.')
    {
        ASSERT_TRUE(CreateFolders(folder_ / "App"));
        ASSERT_TRUE(WriteBytes(target, ""));
    }

    ASSERT_EQ(S_OK, CreateShortcut(target.c_str(), link.c_str(), "OrrinvaleRostermind"));

    const std::optional<Shortcut> saved = ReadShortcut(link);
    ASSERT_TRUE(saved);
    EXPECT_EQ(InScratch(GetParam().workingDirectory), saved->workingDirectory);
    EXPECT_EQ("OrrinvaleRostermind", saved->description);
    // The shell resolves a relative target against the current folder.
    if (target.find(':') != std::string::npos)
    {
        EXPECT_EQ(target, saved->target);
    }
}

// The working directory is the target up to its last backslash. For "C:\Orrinvale.exe", where that
// backslash is at index 2, it is kept, giving "C:\" and not "C:". When the only backslash is at
// index 1, as in "a\Orrinvale.exe", or there is none, the whole target is stored as the working
// directory.
const TargetCase kTargetCases[] = {
    { "TargetInAFolder", ".\\App\\Orrinvale.exe", ".\\App" },
    { "TargetInADriveRoot", "C:\\Orrinvale.exe", "C:\\" },
    { "OnlyBackslashIsTheSecondCharacter", "a\\Orrinvale.exe", "a\\Orrinvale.exe" },
    { "NoBackslash", "Orrinvale.exe", "Orrinvale.exe" },
};

INSTANTIATE_TEST_SUITE_P(Targets, InstallerShortcut, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.label; });

class InstallerShortcutPlace : public InstallerShortcutBase, public ::testing::Test
{
};

TEST_F(InstallerShortcutPlace, AGroupFolderThatDoesNotExistYetIsMadeBeforeTheSave)
{
    const std::string readme = folder_ / "Readme.txt";
    const std::string link = folder_ / "Programs\\OrrinvaleRostermind\\Readme.lnk";
    ASSERT_TRUE(WriteBytes(readme, ""));

    ASSERT_EQ(S_OK, CreateShortcut(readme.c_str(), link.c_str(), "Readme"));

    EXPECT_TRUE(DirectoryExists(folder_ / "Programs\\OrrinvaleRostermind"));
    // The expected working directory is the scratch path less its trailing backslash, since this
    // folder isn't a drive root.
    EXPECT_EQ(ReadShortcut(link),
              (Shortcut{ readme, folder_.Path().substr(0, folder_.Path().size() - 1), "Readme" }));
}

TEST_F(InstallerShortcutPlace, ALinkOfTheSameNameIsReplaced)
{
    const std::string link = folder_ / "OrrinvaleRostermind.lnk";
    const std::string first = folder_ / "First.exe";
    const std::string second = folder_ / "Second.exe";
    ASSERT_EQ(S_OK, CreateShortcut(first.c_str(), link.c_str(), "First"));

    // The second save goes to the link file that the first one left, and must succeed without the
    // old link being deleted beforehand.
    ASSERT_EQ(S_OK, CreateShortcut(second.c_str(), link.c_str(), "Second"));

    const std::optional<Shortcut> saved = ReadShortcut(link);
    ASSERT_TRUE(saved);
    EXPECT_EQ(second, saved->target);
    EXPECT_EQ("Second", saved->description);
}

// Paths of MAX_PATH characters and more do not fit the installer's buffers; one less does.
TEST_F(InstallerShortcutPlace, PathsOfMaxPathCharactersAreRefused)
{
    const std::string link = folder_ / "OrrinvaleRostermind.lnk";
    const std::string target = folder_ / "Orrinvale.exe";
    // Pads the name just before its extension until the whole path has the given length: a path of
    // 40 characters asked for 260 gets 220 times 'n' before ".exe". The path must not be longer
    // than the length asked for, or the unsigned subtraction wraps around.
    const auto ofLength = [](const std::string& path, size_t length)
    {
        const size_t dot = path.rfind('.');
        return path.substr(0, dot) + std::string(length - path.size(), 'n') + path.substr(dot);
    };
    const HRESULT tooLong = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);

    // MAX_PATH is 260, so a path of 260 characters needs 261 with its terminating null. The target
    // and the link are each tried alone, the other being short, so each refusal has one cause.
    EXPECT_EQ(tooLong, CreateShortcut(ofLength(target, MAX_PATH).c_str(), link.c_str(), "Long target"));
    EXPECT_FALSE(FileExists(link));
    EXPECT_EQ(tooLong, CreateShortcut(target.c_str(), ofLength(link, MAX_PATH).c_str(), "Long link"));
    EXPECT_FALSE(FileExists(ofLength(link, MAX_PATH)));

    // At 259 characters the path and its null fill 260 exactly. This is also the first save to
    // create the short link, which the refusals above had to leave absent.
    EXPECT_EQ(S_OK, CreateShortcut(ofLength(target, MAX_PATH - 1).c_str(), link.c_str(), "Long target"));
    const std::optional<Shortcut> longTarget = ReadShortcut(link);
    ASSERT_TRUE(longTarget);
    EXPECT_EQ(ofLength(target, MAX_PATH - 1), longTarget->target);
    EXPECT_EQ(S_OK, CreateShortcut(target.c_str(), ofLength(link, MAX_PATH - 1).c_str(), "Long link"));
    EXPECT_TRUE(ReadShortcut(ofLength(link, MAX_PATH - 1)));
}
}

namespace
{
// Without COM on the thread the shell cannot make the link object.
TEST(InstallerShortcutWithoutCom, ReturnsTheCreationFailureAndStillMakesTheFolders)
{
    ScratchFolder folder;
    const std::string link = folder / "Programs\\OrrinvaleRostermind\\Readme.lnk";

    // The error is the one from creating the link object, yet the folders exist afterwards, so
    // they are made before COM is asked for anything.
    EXPECT_EQ(CO_E_NOTINITIALIZED, CreateShortcut((folder / "Readme.txt").c_str(), link.c_str(), "Readme"));

    EXPECT_TRUE(DirectoryExists(folder / "Programs\\OrrinvaleRostermind"));
    EXPECT_FALSE(FileExists(link));
}
}
