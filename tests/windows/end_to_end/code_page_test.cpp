// Whole installations as people of other countries meet them: under the double-byte code pages,
// destinations whose characters end in the backslash's byte (5C: "ソ" is 83 5C in 932, "許"
// B3 5C in 950, "乗" 81 5C in 936) at the end, in the middle and next to a typed backslash;
// under a single-byte code page other than 1252, folder names outside ASCII. Each code page's
// rows run in a bed of their own whose Wine has that ANSI code page (winebed.sh beside, under
// a locale of that code page). Texts are UTF-8 and every name is read back with the wide calls.
#include <set>

#include "Scenario.h"
#include "ui/Utf8.h"

namespace scenario
{
namespace
{

using ::testing::ElementsAre;

struct CodePageDestination
{
    const char* name;
    UINT codePage;
    const char* typed;  // UTF-8, below the scenario root
};

const CodePageDestination kJapanese[] = {
    { "EndsInSo", 932, u8"予定ソ" },
    { "TypedBackslashAfterSo", 932, u8"予定ソ\\" },
    { "InTheMiddle", 932, u8"予定表\\ソフト" },
    { "EveryLevelOneSuchCharacter", 932, u8"ソ\\表\\十" },
};

const CodePageDestination kTraditionalChinese[] = {
    { "EndsInXu", 950, u8"軟體許" },
    { "TypedBackslashAfterGong", 950, u8"成功\\" },
    { "InTheMiddle", 950, u8"許功蓋\\資料" },
};

// GB2312 has no such character; its extension in 936 has many.
const CodePageDestination kSimplifiedChinese[] = {
    { "EndsInExtensionCharacters", 936, u8"乗俓" },
    { "TypedBackslashAfterOne", 936, u8"僜刓\\" },
};

const CodePageDestination kCyrillic[] = {
    { "NestedCyrillicFolders", 1251, u8"Программы\\Жук" },
};

void PrintTo(const CodePageDestination& row, std::ostream* out)
{
    *out << row.name << " (code page " << row.codePage << ")";
}

const std::set<std::string> kInstalled = { "Orrinvale.exe", "Guide.pdf", "Readme.txt" };

// The folder levels that a destination below the scenario root creates, relative to it.
std::set<std::string> LevelsOf(const std::string& typed)
{
    std::set<std::string> levels;
    for (size_t at = typed.find('\\'); at != std::string::npos; at = typed.find('\\', at + 1))
        levels.insert(typed.substr(0, at));
    if (!typed.empty() && typed.back() != '\\')
        levels.insert(typed);
    return levels;
}

class CodePageInstallation : public InstallationScenario,
                             public ::testing::WithParamInterface<CodePageDestination>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), GetParam().codePage) << "the bed runs this row under another code page";
        const std::string typed = GetParam().typed;
        ASSERT_EQ(ui::FromCodePage(ui::InCodePage(typed)), typed) << "the code page lacks a character";
        InstallationScenario::SetUp();
        driveRoot_ = NamesIn("C:\\");
        driveRoot_.insert(std::string(kScenarioRoot).substr(3));
    }

    std::set<std::string> driveRoot_;  // what the drive's root holds, the scenario root included
};

TEST_P(CodePageInstallation, EverythingLandsWhereTheDestinationSaysAndNothingElsewhere)
{
    const std::string typed = GetParam().typed;
    const std::string destination = std::string(kScenarioRoot) + "\\" + typed;
    const std::string folder = AsFolder(destination);
    const std::string folderText = folder.substr(0, folder.size() - 1);

    const Outcome outcome = InstallOrFail(destination, { true, true, true });
    EXPECT_TRUE(Reported(outcome, true));

    std::set<std::string> tree = LevelsOf(typed);
    const std::string innermost = AsFolder(typed);
    for (const std::string& name : kInstalled)
        tree.insert(innermost + name);
    EXPECT_EQ(TreeUnder(kScenarioRoot), tree) << "only the destination's folders and files";
    EXPECT_EQ(NamesIn("C:\\"), driveRoot_) << "nothing new at the drive's root";
    for (const std::string& name : kInstalled)
        EXPECT_TRUE(HoldsInput(folder, name));

    EXPECT_EQ(NamesIn(kDesktopFolder), (std::set<std::string>{ kLinkName }));
    ExpectTheFourShortcutsOf(folder);

    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ folder + "Readme.txt", folderText, SW_SHOW }));
    EXPECT_EQ(ProgramStartedThenEnd(folderText), (std::optional<StartedProgram>{ { folderText, SW_SHOW } }));
}

// The installer's buffers hold bytes, not characters: a destination of double-byte characters
// fits by its length in the code page, and one longer than the buffer fails whole rather than
// being cut (inside a character, or into a shorter folder).
struct LongCodePageDestination
{
    const char* name;
    UINT codePage;
    size_t bytes;  // of the typed text in the code page, without the backslash appended
    bool success;
};

const LongCodePageDestination kLongJapanese[] = {
    { "FitsByItsBytes", 932, 240, true },
    { "LongerInBytesThanTheBuffer", 932, 300, false },
};

void PrintTo(const LongCodePageDestination& row, std::ostream* out)
{
    *out << row.name << " (" << row.bytes << " bytes in code page " << row.codePage << ")";
}

// Below `start` (ASCII), levels of "ソ" (83 5C), each last one ending in it, `bytes` long in code
// page 932: a level, its backslash included, of at most 61 bytes and at least three, a letter
// first when it needs an odd byte.
std::string OfSoCharacters(const std::string& start, size_t bytes)
{
    std::string path = start;
    for (size_t length = start.size(); length < bytes;)
    {
        const size_t rest = bytes - length;
        const size_t level = rest <= 61 ? rest : rest - 61 >= 3 ? 61 : 59;
        const size_t content = level - 1;
        path += content % 2 == 1 ? "\\d" : "\\";
        for (size_t i = 0; i < content / 2; ++i)
            path += u8"ソ";
        length += level;
    }
    return path;
}

class LongCodePageInstallation : public InstallationScenario,
                                 public ::testing::WithParamInterface<LongCodePageDestination>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), GetParam().codePage) << "the bed runs this row under another code page";
        InstallationScenario::SetUp();
    }
};

TEST_P(LongCodePageInstallation, FitsByItsBytesOrFailsWhole)
{
    const LongCodePageDestination& row = GetParam();
    const std::string destination = OfSoCharacters(std::string(kScenarioRoot) + "\\long", row.bytes);
    ASSERT_EQ(ui::InCodePage(destination).size(), row.bytes) << destination;
    ASSERT_LT(ui::Wide(destination).size(), static_cast<size_t>(MAX_PATH))
        << "fewer characters than the buffer";
    const std::string folder = AsFolder(destination);

    EXPECT_TRUE(Reported(InstallOrFail(destination, { true, true, false }), row.success));

    const std::string below = destination.substr(std::string(kScenarioRoot).size() + 1);
    std::set<std::string> tree;
    if (row.success)
    {
        tree = LevelsOf(below);
        for (const std::string& name : kInstalled)
        {
            tree.insert(below + "\\" + name);
            EXPECT_TRUE(HoldsInput(folder, name));
        }
    }
    EXPECT_EQ(TreeUnder(kScenarioRoot), tree);
    EXPECT_EQ(Exists(kDesktopLink), row.success);
    EXPECT_EQ(NamesIn(kGroupFolder).size(), row.success ? 3u : 0u);
    if (row.success)
    {
        EXPECT_TRUE(ShortcutIs(kDesktopLink, ProgramShortcut(folder)));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePage932, LongCodePageInstallation, ::testing::ValuesIn(kLongJapanese),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(CodePage932, CodePageInstallation, ::testing::ValuesIn(kJapanese),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CodePage950, CodePageInstallation, ::testing::ValuesIn(kTraditionalChinese),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CodePage936, CodePageInstallation, ::testing::ValuesIn(kSimplifiedChinese),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CodePage1251, CodePageInstallation, ::testing::ValuesIn(kCyrillic),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
