// What the shortcut writer asks of the shell link object, and what it releases, when
// the object cannot be made, gives no file interface, fails to save, or saves.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "FakeShellSession.h"
#include "Shortcut.h"

namespace
{
const char kTarget[] = "C:\\Program Files\\Orrinvale\\Readme.txt";
const char kLink[] = "C:\\Programs\\OrrinvaleRostermind\\Readme.lnk";

const std::vector<std::string> kFolders = {
    "CreateFolder|C:",
    "CreateFolder|C:\\Programs",
    "CreateFolder|C:\\Programs\\OrrinvaleRostermind",
};
const std::vector<std::string> kFilled = {
    "CreateShellLink",
    "Link.Created",
    "Link.QueryInterface|ok",
    "Link.SetPath|C:\\Program Files\\Orrinvale\\Readme.txt",
    "Link.SetWorkingDirectory|C:\\Program Files\\Orrinvale",
    "Link.SetDescription|Readme",
    "PersistFile.Save|C:\\Programs\\OrrinvaleRostermind\\Readme.lnk|TRUE",
    "PersistFile.Release|1",
    "Link.Release|0",
    "Link.Destroyed",
};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct LinkCase
{
    const char* label;
    const char* linkSetting;
    HRESULT result;
    std::vector<std::string> calls;
};

// Names the case in test listings.
void PrintTo(const LinkCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class InstallerShortcutCalls : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P(InstallerShortcutCalls, MakesTheFoldersThenFillsSavesAndReleasesTheLink)
{
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_CREATE_FOLDER", "RECORD");
    shell.Set("FAKE_SHELL_LINK", GetParam().linkSetting);

    EXPECT_EQ(GetParam().result, CreateShortcut(kTarget, kLink, "Readme"));

    EXPECT_EQ(GetParam().calls, shell.Calls());
}

const LinkCase kLinkCases[] = {
    { "Saved", "RECORD", S_OK, Joined(kFolders, kFilled) },
    { "SaveFails", "FAIL_SAVE", STG_E_ACCESSDENIED, Joined(kFolders, kFilled) },
    { "NoLinkObject", "FAIL_CREATE", REGDB_E_CLASSNOTREG, Joined(kFolders, { "CreateShellLink" }) },
    { "NoFileInterface", "FAIL_QUERY", E_NOINTERFACE,
      Joined(kFolders, { "CreateShellLink", "Link.Created", "Link.QueryInterface|fail", "Link.Release|0",
                         "Link.Destroyed" }) },
};

INSTANTIATE_TEST_SUITE_P(LinkObject, InstallerShortcutCalls, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.label; });

TEST(InstallerShortcutCallsLong, APathOfMaxPathCharactersAsksNothingOfTheShell)
{
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_CREATE_FOLDER", "RECORD");
    shell.Set("FAKE_SHELL_LINK", "RECORD");
    const std::string longLink = "C:\\Programs\\" + std::string(MAX_PATH - 16, 'n') + ".lnk";
    ASSERT_EQ(static_cast<size_t>(MAX_PATH), longLink.size());

    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE),
              CreateShortcut(kTarget, longLink.c_str(), "Readme"));

    EXPECT_TRUE(shell.Calls().empty());
}
}

namespace
{
// The link path reaches the link object's Save as the ANSI text it is, character for
// character: a non-ASCII name shows which code page it was converted from.
TEST(InstallerShortcutCallsCodePage, TheLinkPathIsConvertedFromTheAnsiCodePage)
{
    CPINFO codePage = {};
    ASSERT_TRUE(::GetCPInfo(CP_ACP, &codePage));
    // E9 is a letter in every single-byte ANSI code page; 95 5C one character in 932, 936, 950.
    const std::string name = codePage.MaxCharSize == 1 ? "Caf\xE9" : "\x95\x5C";
    const std::string link = "C:\\Programs\\" + name + ".lnk";
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_CREATE_FOLDER", "RECORD");
    shell.Set("FAKE_SHELL_LINK", "RECORD");

    EXPECT_EQ(S_OK, CreateShortcut(kTarget, link.c_str(), "Readme"));

    EXPECT_EQ(shell.Calls("PersistFile.Save"),
              std::vector<std::string>{ "PersistFile.Save|" + link + "|TRUE" });
}
}
