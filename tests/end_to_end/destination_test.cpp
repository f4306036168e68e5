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
    const char* filesFolder;       // where the files are found
    const char* readmeArgument;    // what the readme is opened as
    const char* workingDirectory;  // of the readme's opening and of the program
    const char* linkDirectory;     // the desktop shortcut's working directory, as the text has it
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
    const Outcome outcome = InstallOrFail(row.typed, { true, false, true });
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
