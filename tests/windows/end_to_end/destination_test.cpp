// The destination as a person may type it: the files land in that folder, the readme is opened
// and the program started there.
#include "Scenario.h"

namespace scenario
{
namespace
{

using ::testing::ElementsAre;

struct TypedDestination
{
    const char* name;
    const char* typed;
    const char* filesFolder;            // where the files are found
    const char* readmeArgument;         // what the readme is opened as
    const char* workingDirectory;       // of the readme's opening and of the program
    const char* linkDirectory;          // the desktop shortcut's working directory, as the text has it
                                        // (in full when the text is relative)
    const char* startFolder = nullptr;  // the installer's current folder; the test's own when none
};

const TypedDestination kTypedDestinations[] = {
    { "WithoutTrailingBackslash", "C:\\e2e\\plain", "C:\\e2e\\plain", "C:\\e2e\\plain\\Readme.txt",
      "C:\\e2e\\plain", "C:\\e2e\\plain" },
    { "WithTrailingBackslash", "C:\\e2e\\trail\\", "C:\\e2e\\trail", "C:\\e2e\\trail\\Readme.txt",
      "C:\\e2e\\trail", "C:\\e2e\\trail" },
    // A forward slash is no separator to the installer, which appends a backslash after it and
    // asks for "C:\e2e\fwd/\Readme.txt"; the shell resolves that to the folder's own path.
    { "EndingInForwardSlash", "C:\\e2e\\fwd/", "C:\\e2e\\fwd", "C:\\e2e\\fwd\\Readme.txt", "C:\\e2e\\fwd",
      "C:\\e2e\\fwd/" },
    { "NewNestedFolder", "C:\\e2e\\new\\one\\two\\three", "C:\\e2e\\new\\one\\two\\three",
      "C:\\e2e\\new\\one\\two\\three\\Readme.txt", "C:\\e2e\\new\\one\\two\\three",
      "C:\\e2e\\new\\one\\two\\three" },
    // A destination relative to the installer's current folder: the shortcut, opened from anywhere,
    // names the folder in full.
    { "RelativeFolder", "rel", "C:\\e2e\\start\\rel", "C:\\e2e\\start\\rel\\Readme.txt",
      "C:\\e2e\\start\\rel", "C:\\e2e\\start\\rel", "C:\\e2e\\start" },
    { "CurrentFolder", ".", "C:\\e2e\\start", "C:\\e2e\\start\\Readme.txt", "C:\\e2e\\start",
      "C:\\e2e\\start", "C:\\e2e\\start" },
    { "RelativeToTheDrivesFolder", "C:drel", "C:\\e2e\\start\\drel", "C:\\e2e\\start\\drel\\Readme.txt",
      "C:\\e2e\\start\\drel", "C:\\e2e\\start\\drel", "C:\\e2e\\start" },
    { "RelativeToTheDrivesRoot", "\\e2e\\rootrel", "C:\\e2e\\rootrel", "C:\\e2e\\rootrel\\Readme.txt",
      "C:\\e2e\\rootrel", "C:\\e2e\\rootrel", "C:\\e2e\\start" },
};

void PrintTo(const TypedDestination& row, std::ostream* out)
{
    *out << row.name;
}

class TypedDestinationInstall : public InstallationScenario,
                                public ::testing::WithParamInterface<TypedDestination>
{
};

TEST_P(TypedDestinationInstall, FilesLandInTheFolderThatOpensTheReadmeAndRunsTheProgram)
{
    const TypedDestination& row = GetParam();
    char ownFolder[MAX_PATH] = "";
    if (row.startFolder != nullptr)
    {
        ASSERT_TRUE(CreateFolders(row.startFolder));
        ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, ownFolder), 0u);
        ASSERT_TRUE(SetCurrentDirectoryA(row.startFolder));
    }
    const Outcome outcome = InstallOrFail(row.typed, { true, false, true });
    if (row.startFolder != nullptr)
        SetCurrentDirectoryA(ownFolder);
    EXPECT_TRUE(Reported(outcome, true));

    const std::string folder = AsFolder(row.filesFolder);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    // The desktop shortcut's target is the program as the shell resolves it; its working
    // directory is the text before the target's last backslash.
    EXPECT_TRUE(ShortcutIs(kDesktopLink,
                           Shortcut{ folder + "Orrinvale.exe", row.linkDirectory, "OrrinvaleRostermind" }));
    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ row.readmeArgument, row.workingDirectory, SW_SHOW }));
    EXPECT_EQ(ProgramStartedThenEnd(row.filesFolder),
              (std::optional<StartedProgram>{ { row.workingDirectory, SW_SHOW } }));
}

INSTANTIATE_TEST_SUITE_P(Typed, TypedDestinationInstall, ::testing::ValuesIn(kTypedDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
