// An installation into the root of a drive: the files lie at the root, the readme opens there and
// the program starts there, wherever the installer itself was started. own-drive.sh gives the
// test a drive of its own, empty at the start.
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

struct StartPlace
{
    const char* name;
    const char* folderOnTheDrive;  // the installer's current folder, below the root; none when empty
};

// From a folder on the same drive, the drive alone ("R:") would name that folder, not the root.
const StartPlace kStartPlaces[] = {
    { "FromAnotherDrive", "" },
    { "FromAFolderOnTheSameDrive", "downloads" },
};

void PrintTo(const StartPlace& row, std::ostream* out)
{
    *out << row.name;
}

class DriveRootInstallation : public InstallationScenario, public ::testing::WithParamInterface<StartPlace>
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
        for (const std::string& name : NamesIn(root_))
            EXPECT_TRUE(RemoveTree(root_ + name)) << root_ + name;
        EXPECT_TRUE(NamesIn(root_).empty()) << root_ << " is not left empty";
        InstallationScenario::TearDown();
    }

    const std::string drive_ = OwnDrive();  // such as "R:"
    const std::string root_ = drive_ + "\\";
};

TEST_P(DriveRootInstallation, FilesLieAtTheRootWhereTheReadmeOpensAndTheProgramRuns)
{
    const std::string startName = GetParam().folderOnTheDrive;
    std::set<std::string> tree = kInstalled;
    std::string startFolder;
    if (!startName.empty())
    {
        startFolder = root_ + startName;
        ASSERT_TRUE(CreateFolders(startFolder));
        tree.insert(startName);
    }

    SetupSession setup(SetupExe(), startFolder);
    ASSERT_TRUE(setup.Start()) << setup.Failure();
    ASSERT_TRUE(setup.AgreeAndGoOn()) << setup.Failure();
    ASSERT_TRUE(setup.SetDestination(root_)) << setup.Failure();
    ASSERT_TRUE(setup.SetOptions({ true, false, true })) << setup.Failure();
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    const Outcome outcome = Finish(setup, *message);
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    EXPECT_TRUE(Reported(outcome, true));

    EXPECT_EQ(TreeUnder(root_), tree) << "nothing but the files may be left at the root";
    for (const std::string& name : kInstalled)
        EXPECT_TRUE(HoldsInput(root_, name));
    // The shortcut's working directory is the text before the target's last backslash: the
    // drive alone.
    EXPECT_TRUE(ShortcutIs(kDesktopLink, Shortcut{ root_ + "Orrinvale.exe", drive_, "OrrinvaleRostermind" }));
    EXPECT_THAT(WaitForOpenedDocuments(1), ElementsAre(ui::RecordedOpen{ root_ + "Readme.txt", root_ }));
    EXPECT_EQ(ProgramWorkingDirectoryThenEnd(root_), std::optional<std::string>(root_));
}

INSTANTIATE_TEST_SUITE_P(Started, DriveRootInstallation, ::testing::ValuesIn(kStartPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
