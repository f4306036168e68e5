// An installation into the root of a drive: the files lie at the root, the readme opens there and
// the program starts there, wherever the installer itself was started, and so does the shortcut,
// wherever it is opened from. own-drive.sh gives the test a drive of its own, empty at the start.
#include <windows.h>
#include <shellapi.h>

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
    const char* typed = nullptr;   // the root as typed; the drive and a backslash when none
};

// From a folder on the same drive, the drive alone ("R:") would name that folder, not the root.
const StartPlace kStartPlaces[] = {
    { "FromAnotherDrive", "" },
    { "FromAFolderOnTheSameDrive", "downloads" },
    // A lone backslash names the root of the installer's current drive.
    { "TypedAsABackslashFromAFolderOnTheDrive", "downloads", "\\" },
};

void PrintTo(const StartPlace& row, std::ostream* out)
{
    *out << row.name;
}

// Opens a shortcut as a person's shell does, the opener's current folder being `folder`.
bool OpenShortcutFrom(const std::string& link, const std::string& folder)
{
    char previous[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, previous);
    if (length == 0 || length >= MAX_PATH || !SetCurrentDirectoryA(folder.c_str()))
        return false;
    const INT_PTR opened =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOW));
    SetCurrentDirectoryA(previous);
    return opened > 32;
}

class DriveRoot : public InstallationScenario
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

class DriveRootInstallation : public DriveRoot, public ::testing::WithParamInterface<StartPlace>
{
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
    ASSERT_TRUE(setup.SetDestination(GetParam().typed != nullptr ? GetParam().typed : root_))
        << setup.Failure();
    ASSERT_TRUE(setup.SetOptions({ true, false, true })) << setup.Failure();
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    const Outcome outcome = Finish(setup, *message);
    ASSERT_TRUE(outcome.failure.empty()) << outcome.failure;
    EXPECT_TRUE(Reported(outcome, true));

    EXPECT_EQ(TreeUnder(root_), tree) << "nothing but the files may be left at the root";
    for (const std::string& name : kInstalled)
        EXPECT_TRUE(HoldsInput(root_, name));
    // The shortcut's working directory is the root with its backslash, as the launch's is.
    EXPECT_TRUE(ShortcutIs(kDesktopLink, Shortcut{ root_ + "Orrinvale.exe", root_, "OrrinvaleRostermind" }));
    EXPECT_THAT(WaitForOpenedDocuments(1),
                ElementsAre(ui::RecordedOpen{ root_ + "Readme.txt", root_, SW_SHOW }));
    EXPECT_EQ(ProgramStartedThenEnd(root_), (std::optional<StartedProgram>{ { root_, SW_SHOW } }));
}

// The drive alone as the shortcut's working directory would start the program in the opener's
// current folder on that drive.
TEST_F(DriveRoot, TheShortcutOpenedFromAnotherFolderOfTheDriveStartsTheProgramInTheRoot)
{
    const std::string opener = root_ + "desk";
    ASSERT_TRUE(CreateFolders(opener));
    const Outcome outcome = InstallOrFail(root_, { true, false, false });
    ASSERT_TRUE(Reported(outcome, true));
    ASSERT_EQ(WaitForOpenedDocuments(1).size(), 1u);

    ASSERT_TRUE(OpenShortcutFrom(kDesktopLink, opener)) << kDesktopLink << " does not open";
    const std::optional<StartedProgram> started = ProgramStartedThenEnd(root_);
    ASSERT_TRUE(started) << "no program started from " << root_;
    EXPECT_EQ(started->workingDirectory, root_);
}

INSTANTIATE_TEST_SUITE_P(Started, DriveRootInstallation, ::testing::ValuesIn(kStartPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
