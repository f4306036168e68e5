// An installation into the root of a drive: the files lie at the root, the readme opens there and
// the program starts there. own-drive.sh gives the test a drive of its own, empty at the start.
#include <cstdlib>

#include "Scenario.h"

namespace scenario
{
namespace
{

using ::testing::ElementsAre;

const std::set<std::string> kInstalled = { "Orrinvale.exe", "Guide.pdf", "Readme.txt" };

std::string OwnDrive()
{
    const char* drive = std::getenv("OWN_DRIVE");
    return drive != nullptr ? drive : "";
}

class DriveRootInstallation : public InstallationScenario
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(drive_.empty()) << "own-drive.sh runs this test";
        ASSERT_TRUE(DirectoryExists(root_)) << "the drive " << drive_ << " is not there";
        ASSERT_TRUE(NamesIn(root_).empty()) << root_ << " is not empty";
        InstallationScenario::SetUp();
    }

    void TearDown() override
    {
        EXPECT_TRUE(EndProcessesRunningFrom(root_)) << "the program still runs from " << root_;
        for (const std::string& name : kInstalled)
            EXPECT_TRUE(RemoveTree(root_ + name)) << root_ + name;
        EXPECT_TRUE(NamesIn(root_).empty()) << root_ << " is not left empty";
        InstallationScenario::TearDown();
    }

    const std::string drive_ = OwnDrive();  // such as "R:"
    const std::string root_ = drive_ + "\\";
};

TEST_F(DriveRootInstallation, FilesLieAtTheRootWhereTheReadmeOpensAndTheProgramRuns)
{
    const Outcome outcome = InstallOrFail(root_, { true, false, true });
    EXPECT_TRUE(Reported(outcome, true));

    EXPECT_EQ(TreeUnder(root_), kInstalled) << "nothing but the files may be left at the root";
    for (const std::string& name : kInstalled)
        EXPECT_TRUE(HoldsInput(root_, name));
    // The shortcut's working directory is the text before the target's last backslash: the
    // drive alone.
    EXPECT_TRUE(ShortcutIs(kDesktopLink, Shortcut{ root_ + "Orrinvale.exe", drive_, "OrrinvaleRostermind" }));
    // Both are started in the drive alone ("R:"), which names the drive's current folder; the
    // installer has none there, so they run in the root.
    EXPECT_THAT(WaitForOpenedDocuments(1), ElementsAre(ui::RecordedOpen{ root_ + "Readme.txt", root_ }));
    EXPECT_EQ(ProgramWorkingDirectoryThenEnd(root_), std::optional<std::string>(root_));
}

}  // namespace
}  // namespace scenario
