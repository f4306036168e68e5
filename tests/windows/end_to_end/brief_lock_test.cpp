// An installation beside a program that opens every new file, unshared, for a moment right
// after the installer closes it, as an anti-virus scanner does: the installer around the
// stand-in shell has its holder program hold each file for 300 ms before each move and each
// deletion goes on. The moves and deletions are tried again until the files are free, and the
// installation succeeds whole.
#include "BuildTree.h"
#include "FakeShellSession.h"
#include "Scenario.h"

namespace scenario
{
namespace
{

using BriefLockInstall = InstallationScenario;

TEST_F(BriefLockInstall, EveryNewFileHeldForAMomentIsInstalledWhole)
{
    const std::string destination = "C:\\e2e\\held";
    const std::string folder = AsFolder(destination);
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_MOVE", "RECORD");
    shell.Set("FAKE_SHELL_DELETE", "RECORD");
    shell.Set("FAKE_SHELL_HOLD", "300");
    shell.Set("FAKE_SHELL_HOLDER", BuildPath("tests\\file_holder.exe").c_str());

    EXPECT_TRUE(Reported(Install(FakeShellSetupExe(), destination, { true, true, false }), true));

    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{ "Orrinvale.exe", "Guide.pdf", "Readme.txt" }));
    for (const char* name : { "Orrinvale.exe", "Guide.pdf", "Readme.txt" })
    {
        EXPECT_TRUE(HoldsInput(folder, name));
    }
    ExpectTheFourShortcutsOf(folder);
    EXPECT_EQ(WaitForOpenedDocuments(1).size(), 1u);

    // Each file written (the two compressed copies, the two expansions, the readme, and the
    // empty files that free the compressed copies' names) was held, and moved in the end; and each
    // freed name was held again, and deleted in the end. A hold is met by the move or deletion
    // that follows it at once, but for a stall of the machine longer than it.
    const std::vector<std::string> calls = shell.Calls();
    size_t holds = 0;
    size_t refused = 0;
    size_t deletionHolds = 0;
    size_t deletionsRefused = 0;
    for (size_t i = 0; i < calls.size(); ++i)
    {
        if (calls[i].rfind("HoldFile|", 0) != 0)
            continue;
        ++holds;
        const std::string path = calls[i].substr(sizeof "HoldFile|" - 1);
        const bool deletion =
            i + 1 < calls.size() && calls[i + 1].rfind("DeleteFileAt|" + path + "|", 0) == 0;
        deletionHolds += deletion ? 1 : 0;
        const std::string call = (deletion ? "DeleteFileAt|" : "MoveFileOver|") + path + "|";
        size_t j = i + 1;
        const auto refusal = [&](const std::string& made)
        { return made.rfind(call, 0) == 0 && made.find("|error 32") != std::string::npos; };
        for (; j < calls.size() && refusal(calls[j]); ++j)
        {
            ++refused;
            deletionsRefused += deletion ? 1 : 0;
        }
        ASSERT_LT(j, calls.size());
        EXPECT_EQ(calls[j].rfind(call, 0), 0u) << calls[j];
        EXPECT_NE(calls[j].find("|ok"), std::string::npos) << calls[j];
    }
    EXPECT_GE(refused, holds) << "the holds were met";
    EXPECT_GE(deletionsRefused, deletionHolds) << "the holds before the deletions were met";
    EXPECT_EQ(holds, 9u);
    EXPECT_EQ(deletionHolds, 2u);
}

}  // namespace
}  // namespace scenario
