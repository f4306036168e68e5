/*
 * Cleans the machine around each installation scenario, runs the installer, and compares what it
 * left behind with the build's own inputs. A scenario passes the outcome of an installation to
 * Reported, then checks files and shortcuts in the folder form that AsFolder gives. The checks of
 * a single file or link return an AssertionResult, which the larger Expect functions wrap in
 * EXPECT_TRUE, so one mismatch does not hide the next. Opened documents are read from the
 * recorder's log, and a started program is found among the processes running from the folder.
 */
#include "Scenario.h"

#include "BuildTree.h"
#include "PackageInputs.h"
#include "ui/Utf8.h"
#include "ui/Wait.h"

namespace scenario
{
namespace
{

constexpr DWORD kProgramStartTimeoutMs = 20000;

std::string InputPath(const std::string& installedName)
{
    if (installedName == "Orrinvale.exe")
        return PROGRAM_INPUT;
    if (installedName == "Guide.pdf")
        return GUIDE_INPUT;
    if (installedName == "Readme.txt")
        return README_INPUT;
    return "";
}

}  // namespace

void InstallationScenario::SetUp()
{
    // A fatal failure here makes GoogleTest skip the test body, so no scenario runs on a machine
    // that could not be cleaned; TearDown still runs.
    ASSERT_TRUE(CleanMachine()) << "the machine could not be cleaned";
}

void InstallationScenario::TearDown()
{
    EXPECT_TRUE(CleanMachine()) << "the machine could not be cleaned";
}

std::string SetupExe()
{
    return BuildPath("Setup.exe");
}

std::string FakeShellSetupExe()
{
    return BuildPath("tests\\SetupWithFakeShell.exe");
}

// With 62 characters missing, a level of 60 would leave room for a lone backslash, so 58 are
// taken: with the backslash that is 59, and the last 3 become a backslash and two letters. A
// `start` already as long as `length` comes back unchanged.
std::string PathOfLength(const std::string& start, size_t length)
{
    std::string path = start;
    while (path.size() < length)
    {
        const size_t room = length - path.size();
        // Each level at most 60 characters, and none shorter than two with its backslash.
        const size_t level = room > 61 ? (room - 61 >= 2 ? 60 : 58) : room - 1;
        path += "\\" + std::string(level, 'd');
    }
    return path;
}

Outcome InstallOrFail(const std::string& destination, const Options& options, DWORD timeoutMs)
{
    // A failure is recorded without stopping the test, and the outcome is returned either way, so
    // callers can still look at the machine.
    Outcome outcome = Install(SetupExe(), destination, options, timeoutMs);
    EXPECT_EQ(outcome.failure, "") << "installing into \"" << destination << "\"";
    return outcome;
}

// A typed backslash is not doubled: "C:\e2e\held" and "C:\e2e\held\" both give "C:\e2e\held\".
std::string AsFolder(const std::string& destination)
{
    return !destination.empty() && destination.back() == '\\' ? destination : destination + "\\";
}

::testing::AssertionResult Reported(const Outcome& outcome, bool success)
{
    const std::string text = success ? kSuccessText : kFailureText;
    const ui::MessageBoxIcon icon = success ? ui::MessageBoxIcon::Information : ui::MessageBoxIcon::Error;
    // A run that broke off is reported with its own reason first; comparing the message would bury
    // that reason under a mismatch.
    if (!outcome.failure.empty())
        return ::testing::AssertionFailure() << outcome.failure;
    if (outcome.message.text != text || outcome.message.caption != kCaption || outcome.message.icon != icon ||
        outcome.message.buttons != std::vector<int>{ IDOK })
    {
        return ::testing::AssertionFailure()
               << "the message read \"" << outcome.message.text << "\", caption \"" << outcome.message.caption
               << "\", icon " << ui::ToString(outcome.message.icon) << ", " << outcome.message.buttons.size()
               << " button(s); wanted \"" << text << "\" with the " << ui::ToString(icon) << " icon and OK";
    }
    if (outcome.exitStatus != 0)
    {
        return ::testing::AssertionFailure() << "exit status " << outcome.exitStatus;
    }
    if (outcome.setupWindowLeft)
        return ::testing::AssertionFailure() << "a Setup window is left";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult HoldsInput(const std::string& folder, const std::string& name)
{
    std::string expected;
    std::string installed;
    if (!ReadBytes(InputPath(name), expected))
    {
        return ::testing::AssertionFailure() << "the product's " << name << " cannot be read";
    }
    if (!ReadBytes(folder + name, installed))
    {
        return ::testing::AssertionFailure() << folder + name << " cannot be read";
    }
    if (installed != expected)
    {
        return ::testing::AssertionFailure() << folder + name << " holds " << installed.size()
                                             << " bytes that differ from the product's " << expected.size();
    }
    return ::testing::AssertionSuccess();
}

// Cuts the last character off `folder` to get the directory, so the trailing backslash must be
// there: "C:\e2e\held\" gives "C:\e2e\held", but without it the name would lose its last letter.
// The other two shortcuts rely on the same.
Shortcut ProgramShortcut(const std::string& folder)
{
    return { folder + "Orrinvale.exe", folder.substr(0, folder.size() - 1), "OrrinvaleRostermind" };
}

Shortcut GuideShortcut(const std::string& folder)
{
    return { folder + "Guide.pdf", folder.substr(0, folder.size() - 1), "OrrinvaleRostermind Guide" };
}

Shortcut ReadmeShortcut(const std::string& folder)
{
    return { folder + "Readme.txt", folder.substr(0, folder.size() - 1), "Readme" };
}

::testing::AssertionResult ShortcutIs(const std::string& linkPath, const Shortcut& expected)
{
    const std::optional<Shortcut> shortcut = ReadShortcut(linkPath);
    if (!shortcut)
        return ::testing::AssertionFailure() << linkPath << " cannot be loaded as a shortcut";
    if (!(*shortcut == expected))
    {
        return ::testing::AssertionFailure()
               << linkPath << " has " << Describe(*shortcut) << "; wanted " << Describe(expected);
    }
    return ::testing::AssertionSuccess();
}

std::string GroupLink(const std::string& name)
{
    return std::string(kGroupFolder) + "\\" + name;
}

void ExpectTheFourShortcutsOf(const std::string& folder)
{
    EXPECT_TRUE(ShortcutIs(kDesktopLink, ProgramShortcut(folder)));
    // Comparing the whole set also catches a stray entry in the group, which checking the three
    // links one by one would miss.
    EXPECT_EQ(
        NamesIn(kGroupFolder),
        (std::set<std::string>{ "OrrinvaleRostermind.lnk", "OrrinvaleRostermind Guide.lnk", "Readme.lnk" }));
    EXPECT_TRUE(ShortcutIs(GroupLink("OrrinvaleRostermind.lnk"), ProgramShortcut(folder)));
    EXPECT_TRUE(ShortcutIs(GroupLink("OrrinvaleRostermind Guide.lnk"), GuideShortcut(folder)));
    EXPECT_TRUE(ShortcutIs(GroupLink("Readme.lnk"), ReadmeShortcut(folder)));
}

void ExpectPartialInstallation(const std::string& folder, const std::set<std::string>& installed,
                               const std::set<std::string>& leftAlone, bool desktopLink,
                               const std::set<std::string>& groupLinks)
{
    // The expected tree is the union of both sets, so a missing file and an unexpected one both
    // fail the one comparison; only the `installed` names are then compared by content.
    std::set<std::string> tree = installed;
    tree.insert(leftAlone.begin(), leftAlone.end());
    EXPECT_EQ(TreeUnder(folder), tree) << "no compressed copy may be left in " << folder;
    for (const std::string& name : installed)
        EXPECT_TRUE(HoldsInput(folder, name));

    EXPECT_EQ(Exists(kDesktopLink), desktopLink);
    if (desktopLink)
    {
        EXPECT_TRUE(ShortcutIs(kDesktopLink, ProgramShortcut(folder)));
    }
    EXPECT_EQ(NamesIn(kGroupFolder), groupLinks);
    for (const std::string& link : groupLinks)
    {
        // Any name other than the two tested here is taken for the program's link.
        const Shortcut expected = link == "Readme.lnk"                      ? ReadmeShortcut(folder)
                                  : link == "OrrinvaleRostermind Guide.lnk" ? GuideShortcut(folder)
                                                                            : ProgramShortcut(folder);
        EXPECT_TRUE(ShortcutIs(GroupLink(link), expected));
    }
    EXPECT_TRUE(OpenedDocuments().empty()) << "the readme was opened";
    EXPECT_TRUE(ProcessesRunningFrom(folder).empty()) << "the program was started";
}

std::vector<ui::RecordedOpen> OpenedDocuments()
{
    // The log is read only after this wait, since a recorder still running may have an opening to
    // add. The wait's result is not checked: after a timeout the log is returned as it stands.
    WaitUntilNoProcess("recorder.exe", ui::kDefaultTimeoutMs);
    return ui::ReadRecorderLog(kRecorderLog);
}

std::vector<ui::RecordedOpen> WaitForOpenedDocuments(size_t count)
{
    // Waiting for recorder processes alone could end before the first one has started, so the
    // count is awaited first. The result may hold more or fewer than `count` openings, and callers
    // compare it themselves.
    ui::WaitUntil([&] { return ui::ReadRecorderLog(kRecorderLog).size() >= count; });
    return OpenedDocuments();
}

std::optional<StartedProgram> ProgramStartedThenEnd(const std::string& folder)
{
    std::vector<ProgramProcess> started;
    // The condition stores each look at the processes in `started`, so the list that ended the
    // wait is the one examined below.
    ui::WaitUntil([&] { return !(started = ProcessesRunningFrom(folder)).empty(); }, kProgramStartTimeoutMs);
    if (started.empty())
        return std::nullopt;
    EXPECT_EQ(started.size(), 1u) << "programs running from " << folder;
    const std::string installed = AsFolder(folder) + "Orrinvale.exe";
    // Windows paths ignore case, so the images are compared that way, and as wide text.
    EXPECT_EQ(lstrcmpiW(ui::Wide(started.front().image).c_str(), ui::Wide(installed).c_str()), 0)
        << started.front().image << " runs, not " << installed;
    // Both values are read from the live process, so this must come before the programs are ended.
    const std::optional<std::string> directory = WorkingDirectoryOf(started.front().id);
    const std::optional<int> show = ShowCommandOf(started.front().id);
    EXPECT_TRUE(EndProcessesRunningFrom(folder)) << "the program did not end";
    EXPECT_TRUE(directory) << "the program's working directory cannot be read";
    EXPECT_TRUE(show) << "the program's show command cannot be read";
    // Checked only after the programs have been ended, so an unreadable start does not leave one
    // running for the next scenario.
    if (!directory || !show)
        return std::nullopt;
    return StartedProgram{ *directory, *show };
}

}  // namespace scenario
