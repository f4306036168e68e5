// The directory chain and the shortcut's working directory under the double-byte code pages,
// on the real file system and shell: a character whose second byte is the backslash's (5C) is
// no separator. Each code page's rows run in a bed of their own whose Wine has that ANSI code
// page (winebed.sh beside). Texts are UTF-8, handed to the routines in the code page, and every
// name is read back with the wide calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "DirectoryChain.h"
#include "Files.h"
#include "ScratchFolder.h"
#include "Shortcut.h"
#include "ShortcutFile.h"
#include "ui/Utf8.h"

namespace
{
struct ChainCase
{
    const char* label;
    UINT codePage;
    const char* below;           // the path below the scratch folder, UTF-8
    std::set<std::string> made;  // every entry of the scratch folder afterwards
};

void PrintTo(const ChainCase& row, std::ostream* out)
{
    *out << row.label << " (code page " << row.codePage << ")";
}

// Whether the test runs under the row's code page and that has every character of its text (the
// scratch folder's path is ASCII, the same in every code page).
::testing::AssertionResult RunsUnderCodePageOf(UINT codePage, const std::string& text)
{
    if (GetACP() != codePage)
        return ::testing::AssertionFailure() << "the bed runs this row under code page " << GetACP();
    if (ui::FromCodePage(ui::InCodePage(text)) != text)
        return ::testing::AssertionFailure() << "code page " << codePage << " lacks a character of " << text;
    return ::testing::AssertionSuccess();
}

class CodePageDirectoryChain : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P(CodePageDirectoryChain, MakesTheLevelsBeforeEachBackslashCharacterAndNoOther)
{
    ASSERT_TRUE(RunsUnderCodePageOf(GetParam().codePage, GetParam().below));
    ScratchFolder folder;

    CreateDirectoryChain(ui::InCodePage(folder / GetParam().below).c_str());

    EXPECT_EQ(TreeUnder(folder.Path()), GetParam().made);
}

const ChainCase kJapaneseChains[] = {
    { "FolderEndingInSo", 932, u8"予定ソ\\", { u8"予定ソ" } },
    { "EveryLevelOneSuchCharacter", 932, u8"ソ\\表\\十\\", { u8"ソ", u8"ソ\\表", u8"ソ\\表\\十" } },
    { "ShortcutPathInAGroupEndingInSo", 932, u8"予定ソ\\Readme.lnk", { u8"予定ソ" } },
    { "NoBackslashButSecondBytes", 932, u8"予定ソ表十", {} },
};
const ChainCase kTraditionalChineseChains[] = {
    { "FolderEndingInXu", 950, u8"軟體許\\", { u8"軟體許" } },
    { "LevelsOfSuchCharacters", 950, u8"許功蓋\\成功\\", { u8"許功蓋", u8"許功蓋\\成功" } },
};
const ChainCase kSimplifiedChineseChains[] = {
    { "FolderOfExtensionCharacters", 936, u8"乗俓\\僜刓\\", { u8"乗俓", u8"乗俓\\僜刓" } },
};

const auto kChainName = [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.label; };
INSTANTIATE_TEST_SUITE_P(CodePage932, CodePageDirectoryChain, ::testing::ValuesIn(kJapaneseChains),
                         kChainName);
INSTANTIATE_TEST_SUITE_P(CodePage950, CodePageDirectoryChain, ::testing::ValuesIn(kTraditionalChineseChains),
                         kChainName);
INSTANTIATE_TEST_SUITE_P(CodePage936, CodePageDirectoryChain, ::testing::ValuesIn(kSimplifiedChineseChains),
                         kChainName);

struct TargetCase
{
    const char* label;
    UINT codePage;
    const char* target;            // UTF-8; below the scratch folder when it starts with '.'
    const char* workingDirectory;  // the same
};

void PrintTo(const TargetCase& row, std::ostream* out)
{
    *out << row.label << " (code page " << row.codePage << ")";
}

class CodePageShortcut : public ::testing::TestWithParam<TargetCase>
{
protected:
    CodePageShortcut()
    {
        ::CoInitialize(nullptr);
    }
    ~CodePageShortcut() override
    {
        ::CoUninitialize();
    }

    std::string InScratch(const char* text) const
    {
        return text[0] == '.' ? folder_.Path() + (text + 2) : std::string(text);
    }

    ScratchFolder folder_;
};

TEST_P(CodePageShortcut, WorksInTheTargetsFolder)
{
    ASSERT_TRUE(RunsUnderCodePageOf(GetParam().codePage, GetParam().target));
    const std::string target = InScratch(GetParam().target);
    const std::string link = folder_ / "OrrinvaleRostermind.lnk";

    ASSERT_EQ(S_OK, CreateShortcut(ui::InCodePage(target).c_str(), link.c_str(), "OrrinvaleRostermind"));

    const std::optional<Shortcut> saved = ReadShortcut(link);
    ASSERT_TRUE(saved);
    EXPECT_EQ(InScratch(GetParam().workingDirectory), saved->workingDirectory);
    if (target.find(':') != std::string::npos)
    {
        EXPECT_EQ(target, saved->target);
    }
}

// A file name whose last character ends in 5C shows a byte-wise search from the end.
const TargetCase kJapaneseTargets[] = {
    { "InAFolderEndingInSo", 932, u8".\\予定ソ\\Orrinvale.exe", u8".\\予定ソ" },
    { "FileNameEndingInSo", 932, u8".\\App\\予定ソ", u8".\\App" },
    { "InADriveRootNamedSo", 932, u8"C:\\ソ", u8"C:\\" },
    // The backslash after the first character, a double-byte one, as after "a" in "a\x".
    { "OnlyBackslashAfterTheFirstCharacter", 932, u8"ソ\\Orrinvale.exe", u8"ソ\\Orrinvale.exe" },
    { "NoBackslashButSecondBytes", 932, u8"予定ソ表", u8"予定ソ表" },
};
const TargetCase kTraditionalChineseTargets[] = {
    { "FileNameEndingInXu", 950, u8".\\App\\軟體許", u8".\\App" },
    { "InAFolderOfSuchCharacters", 950, u8".\\許功蓋\\Guide.pdf", u8".\\許功蓋" },
};
const TargetCase kSimplifiedChineseTargets[] = {
    { "FileNameOfExtensionCharacters", 936, u8".\\App\\乗俓", u8".\\App" },
};

const auto kTargetName = [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.label; };
INSTANTIATE_TEST_SUITE_P(CodePage932, CodePageShortcut, ::testing::ValuesIn(kJapaneseTargets), kTargetName);
INSTANTIATE_TEST_SUITE_P(CodePage950, CodePageShortcut, ::testing::ValuesIn(kTraditionalChineseTargets),
                         kTargetName);
INSTANTIATE_TEST_SUITE_P(CodePage936, CodePageShortcut, ::testing::ValuesIn(kSimplifiedChineseTargets),
                         kTargetName);
}
