// Installations that cannot complete: the installer says so, leaves no compressed copy behind,
// points no shortcut at a file it could not write, and touches nothing outside the destination
// and the two shortcut folders.
#include "Scenario.h"
#include "ui/Wait.h"

namespace scenario
{
namespace
{

// After a failure: nothing opened, nothing started.
void ExpectNothingOpenedOrStarted()
{
    EXPECT_TRUE(OpenedDocuments().empty());
    EXPECT_TRUE(ProgramProcesses().empty());
}

struct UncreatableDestination
{
    const char* name;
    const char* regularFile;  // lies where a folder of the destination should be
    const char* regularFileName;
    const char* destination;
};

const UncreatableDestination kUncreatableDestinations[] = {
    { "ParentIsAFile", "C:\\e2e\\blocked", "blocked", "C:\\e2e\\blocked\\Orrinvale" },
    { "FolderIsAFile", "C:\\e2e\\taken", "taken", "C:\\e2e\\taken" },
};

void PrintTo(const UncreatableDestination& row, std::ostream* out)
{
    *out << row.name;
}

class UncreatableDestinationInstall : public InstallationScenario,
                                      public ::testing::WithParamInterface<UncreatableDestination>
{
};

TEST_P(UncreatableDestinationInstall, EveryItemFailsAndNoShortcutIsMade)
{
    const UncreatableDestination& row = GetParam();
    const std::string blocker = "a file that is not a folder";
    ASSERT_TRUE(CreateFolders(kScenarioRoot));
    ASSERT_TRUE(WriteBytes(row.regularFile, blocker));

    EXPECT_TRUE(Reported(InstallOrFail(row.destination), false));
    EXPECT_FALSE(Exists(kDesktopLink));
    EXPECT_FALSE(Exists(kGroupFolder));
    ExpectNothingOpenedOrStarted();
    EXPECT_EQ(NamesIn(kScenarioRoot), (std::set<std::string>{ row.regularFileName }));
    std::string content;
    EXPECT_TRUE(ReadBytes(row.regularFile, content));
    EXPECT_EQ(content, blocker);
}

INSTANTIATE_TEST_SUITE_P(Blocked, UncreatableDestinationInstall,
                         ::testing::ValuesIn(kUncreatableDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlockedName
{
    const char* name;                 // a folder of this name lies in the destination before the installation
    std::set<std::string> installed;  // the files written, each equal to the product's
    bool desktopLink;
    std::set<std::string> groupLinks;
};

const BlockedName kBlockedNames[] = {
    { "Orrinvale.ex_",
      { "Guide.pdf", "Readme.txt" },
      false,
      { "OrrinvaleRostermind Guide.lnk", "Readme.lnk" } },
    { "Orrinvale.exe",
      { "Guide.pdf", "Readme.txt" },
      false,
      { "OrrinvaleRostermind Guide.lnk", "Readme.lnk" } },
    { "Guide.pd_", { "Orrinvale.exe", "Readme.txt" }, true, { "OrrinvaleRostermind.lnk", "Readme.lnk" } },
    { "Guide.pdf", { "Orrinvale.exe", "Readme.txt" }, true, { "OrrinvaleRostermind.lnk", "Readme.lnk" } },
    { "Readme.txt",
      { "Orrinvale.exe", "Guide.pdf" },
      true,
      { "OrrinvaleRostermind.lnk", "OrrinvaleRostermind Guide.lnk" } },
};

void PrintTo(const BlockedName& row, std::ostream* out)
{
    *out << row.name;
}

class BlockedNameInstall : public InstallationScenario, public ::testing::WithParamInterface<BlockedName>
{
};

TEST_P(BlockedNameInstall, TheOtherItemsAreStillInstalledWithTheirShortcuts)
{
    const BlockedName& row = GetParam();
    const std::string destination = "C:\\e2e\\blocked";
    const std::string folder = AsFolder(destination);
    ASSERT_TRUE(CreateFolders(folder + row.name));

    EXPECT_TRUE(Reported(InstallOrFail(destination), false));
    ExpectPartialInstallation(folder, row.installed, { row.name }, row.desktopLink, row.groupLinks);
    EXPECT_TRUE(DirectoryExists(folder + row.name));
}

INSTANTIATE_TEST_SUITE_P(Blocked, BlockedNameInstall, ::testing::ValuesIn(kBlockedNames),
                         [](const auto& info)
                         {
                             std::string name = info.param.name;
                             for (char& c : name)
                             {
                                 if (c == '.')
                                     c = '_';
                             }
                             return name;
                         });

using ProgramInUse = InstallationScenario;

TEST_F(ProgramInUse, ReinstallingWhileTheProgramRunsFailsAndLeavesItRunning)
{
    const std::string destination = "C:\\e2e\\inuse";
    const std::string folder = AsFolder(destination);
    ASSERT_TRUE(Reported(InstallOrFail(destination, { false, false, false }), true));
    ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);
    ASSERT_TRUE(RemoveTree(kRecorderLog));

    // The person started the installed program and installs again while it runs.
    ui::App running;
    ASSERT_TRUE(running.Start("\"" + folder + "Orrinvale.exe\"", destination));
    ASSERT_TRUE(ui::WaitUntil([&] { return ProcessesRunningFrom(folder).size() == 1; }));
    // Whatever the program is, it has come up once it waits for input (at once if it has no window).
    WaitForInputIdle(running.Process(), ui::kDefaultTimeoutMs);

    EXPECT_TRUE(Reported(InstallOrFail(destination), false));
    EXPECT_TRUE(running.IsRunning());
    EXPECT_EQ(ProcessesRunningFrom(folder).size(), 1u);
    EXPECT_EQ(TreeUnder(destination), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    EXPECT_FALSE(Exists(kDesktopLink));
    EXPECT_EQ(NamesIn(kGroupFolder),
              (std::set<std::string>{ "OrrinvaleRostermind Guide.lnk", "Readme.lnk" }));
    EXPECT_TRUE(OpenedDocuments().empty());
}

using CompressedCopyHeldOpen = InstallationScenario;

// A compressed copy that another process holds open (and lets nobody delete) cannot be replaced:
// the program fails, and says so, rather than being expanded from a file it does not control.
TEST_F(CompressedCopyHeldOpen, TheProgramFailsAndTheOtherItemsAreInstalled)
{
    const std::string destination = "C:\\e2e\\held";
    const std::string folder = AsFolder(destination);
    ASSERT_TRUE(Reported(InstallOrFail(destination, { false, false, false }), true));
    ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);
    ASSERT_TRUE(RemoveTree(kRecorderLog));
    const std::string held = "not the installer's compressed copy";
    ASSERT_TRUE(WriteBytes(folder + "Orrinvale.ex_", held));
    HANDLE holder = CreateFileA((folder + "Orrinvale.ex_").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    const Outcome outcome = InstallOrFail(destination, { false, true, false });
    CloseHandle(holder);

    EXPECT_TRUE(Reported(outcome, false));
    EXPECT_EQ(NamesIn(folder),
              (std::set<std::string>{ "Orrinvale.exe", "Orrinvale.ex_", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    std::string content;
    EXPECT_TRUE(ReadBytes(folder + "Orrinvale.ex_", content));
    EXPECT_EQ(content, held);
    EXPECT_EQ(NamesIn(kGroupFolder),
              (std::set<std::string>{ "OrrinvaleRostermind Guide.lnk", "Readme.lnk" }));
    EXPECT_TRUE(OpenedDocuments().empty());
}

// The longest folder text, its backslash included, that leaves room for every file name is 246
// characters; "Orrinvale.ex_" is the longest name. A longer one fails before any folder is made.
struct LongDestination
{
    const char* name;
    size_t length;  // of the typed text, without the backslash the installer appends
    bool success;
    bool readmeOpened;
    std::set<std::string> installed;
    bool folderMade = true;
};

const LongDestination kLongDestinations[] = {
    { "Long", 240, true, true, { "Orrinvale.exe", "Guide.pdf", "Readme.txt" } },
    // Wine's shell answers "file not found" for a document path of 256 characters.
    { "LongestThatFits", 245, true, false, { "Orrinvale.exe", "Guide.pdf", "Readme.txt" } },
    { "OnePastTheLongestThatFits", 246, false, false, {}, false },
    { "TooLongForAnyFile", 250, false, false, {}, false },
};

void PrintTo(const LongDestination& row, std::ostream* out)
{
    *out << row.name;
}

class LongDestinationInstall : public InstallationScenario,
                               public ::testing::WithParamInterface<LongDestination>
{
};

TEST_P(LongDestinationInstall, FilesThatDoNotFitAreNotCreated)
{
    const LongDestination& row = GetParam();
    const std::string destination = PathOfLength("C:\\e2e\\long", row.length);
    ASSERT_EQ(destination.size(), row.length);
    const std::string folder = AsFolder(destination);

    EXPECT_TRUE(Reported(InstallOrFail(destination, { false, true, false }), row.success));
    EXPECT_EQ(NamesIn(folder), row.installed);
    for (const std::string& name : row.installed)
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    // Nothing outside the destination: only the folders that lead to it, or none at all.
    std::set<std::string> tree;
    for (size_t at = destination.find('\\', 7); row.folderMade && at != std::string::npos;
         at = destination.find('\\', at + 1))
    {
        tree.insert(destination.substr(7, at - 7));
    }
    if (row.folderMade)
        tree.insert(destination.substr(7));
    for (const std::string& name : row.installed)
        tree.insert(destination.substr(7) + "\\" + name);
    EXPECT_EQ(TreeUnder(kScenarioRoot), tree);
    EXPECT_FALSE(Exists(kDesktopLink));
    EXPECT_EQ(NamesIn(kGroupFolder).size(), row.installed.size());
    EXPECT_EQ(row.readmeOpened ? WaitForOpenedDocuments(1).size() : OpenedDocuments().size(),
              row.readmeOpened ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Typed, LongDestinationInstall, ::testing::ValuesIn(kLongDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
