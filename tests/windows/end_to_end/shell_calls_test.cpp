// What one whole installation asks of the shell and COM, in order, through the installer around
// the stand-in shell: the folders it looks up and with which flags, the links it fills and saves,
// and what it opens and starts, and when. The test marks in the same log when it pressed Install
// and when it answered the result.
#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeShellSession.h"
#include "ScopedEnvironment.h"
#include "Scenario.h"

namespace scenario
{
namespace
{

using Calls = std::vector<std::string>;

constexpr char kPressedInstall[] = "-- Install pressed";
constexpr char kAnswered[] = "-- result answered";

Calls operator+(Calls first, const Calls& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The folder-creation attempts of a directory chain: each text before a backslash.
Calls Chain(const std::string& path)
{
    Calls calls;
    for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
        calls.push_back("CreateFolder|" + path.substr(0, at));
    return calls;
}

Calls Link(const std::string& target, const std::string& link, const std::string& description)
{
    return Chain(link) + Calls{
        "CreateShellLink",
        "Link.Created",
        "Link.QueryInterface|ok",
        "Link.SetPath|" + target,
        "Link.SetWorkingDirectory|" + target.substr(0, target.rfind('\\')),
        "Link.SetDescription|" + description,
        "PersistFile.Save|" + link + "|TRUE",
        "PersistFile.Release|1",
        "Link.Release|0",
        "Link.Destroyed",
    };
}

// The shell folders a run finds, and the folder it installs into (with its backslash).
struct Places
{
    std::string folder;
    std::string desktop;
    std::string programs;
};

Calls Query(int csidl, DWORD flags)
{
    char line[64];
    snprintf(line, sizeof line, "GetShellFolderPath|%x|%lu", csidl, static_cast<unsigned long>(flags));
    return { line };
}

// Up to the installation: COM, then the wizard's own question for Program Files.
Calls Opening()
{
    return Calls{ "InitializeCom" } + Query(CSIDL_PROGRAM_FILES, SHGFP_TYPE_CURRENT) +
           Calls{ kPressedInstall };
}

// Both folders of each kind are asked for, the all-users one first: the installer looks for what
// an interrupted run left beside its shortcuts in either.
Calls ShellFolders()
{
    return Query(CSIDL_COMMON_DESKTOPDIRECTORY, SHGFP_TYPE_DEFAULT) +
           Query(CSIDL_DESKTOPDIRECTORY, SHGFP_TYPE_DEFAULT) +
           Query(CSIDL_COMMON_PROGRAMS, SHGFP_TYPE_DEFAULT) + Query(CSIDL_PROGRAMS, SHGFP_TYPE_DEFAULT);
}

Calls DesktopLink(const Places& run)
{
    return Link(run.folder + "Orrinvale.exe", run.desktop + "\\OrrinvaleRostermind.lnk",
                "OrrinvaleRostermind");
}

Calls MenuLinks(const Places& run)
{
    const std::string group = run.programs + "\\OrrinvaleRostermind\\";
    return Link(run.folder + "Orrinvale.exe", group + "OrrinvaleRostermind.lnk", "OrrinvaleRostermind") +
           Link(run.folder + "Guide.pdf", group + "OrrinvaleRostermind Guide.lnk",
                "OrrinvaleRostermind Guide") +
           Link(run.folder + "Readme.txt", group + "Readme.lnk", "Readme");
}

Calls OpenReadme(const Places& run)
{
    return { "OpenWithShell|" + run.folder + "Readme.txt|" + run.folder.substr(0, run.folder.size() - 1) };
}

Calls StartProgram(const Places& run)
{
    return { "OpenWithShell|" + run.folder + "Orrinvale.exe|" + run.folder.substr(0, run.folder.size() - 1) };
}

struct CallsCase
{
    const char* name;
    const char* destination;
    Options options;
    std::vector<std::pair<std::string, std::string>> answers;  // stand-in shell settings
    bool own;                                                  // the user's own folders are found
    std::function<Calls(const Places&)> calls;
};

void PrintTo(const CallsCase& row, std::ostream* out)
{
    *out << row.name;
}

const CallsCase kCallsCases[] = {
    { "EveryOption",
      "C:\\e2e\\calls",
      { true, true, true },
      {},
      false,
      [](const Places& run)
      {
          return Opening() + Chain(run.folder) + ShellFolders() + DesktopLink(run) + MenuLinks(run) +
                 Calls{ kAnswered } + OpenReadme(run) + StartProgram(run);
      } },
    { "NoOption",
      "C:\\e2e\\calls",
      { false, false, false },
      {},
      false,
      [](const Places& run)
      { return Opening() + Chain(run.folder) + ShellFolders() + Calls{ kAnswered } + OpenReadme(run); } },
    { "StartMenuAndLaunch",
      "C:\\e2e\\calls",
      { false, true, true },
      {},
      false,
      [](const Places& run)
      {
          return Opening() + Chain(run.folder) + ShellFolders() + MenuLinks(run) + Calls{ kAnswered } +
                 OpenReadme(run) + StartProgram(run);
      } },
    // The user's own folder is used, asked for with the same flags, when the all-users one fails.
    { "OwnFolders",
      "C:\\e2e\\calls",
      { true, true, false },
      { { "FAKE_SHELL_FOLDER_19", "FAIL" }, { "FAKE_SHELL_FOLDER_17", "FAIL" } },
      true,
      [](const Places& run)
      {
          return Opening() + Chain(run.folder) + ShellFolders() + DesktopLink(run) + MenuLinks(run) +
                 Calls{ kAnswered } + OpenReadme(run);
      } },
    // Below a file: no item can be written, so no link is made and nothing is opened.
    { "Failure",
      "C:\\e2e\\file\\calls",
      { true, true, true },
      {},
      false,
      [](const Places& run) { return Opening() + Chain(run.folder) + ShellFolders() + Calls{ kAnswered }; } },
};

class ShellCallsOfAnInstallation : public InstallationScenario,
                                   public ::testing::WithParamInterface<CallsCase>
{
};

TEST_P(ShellCallsOfAnInstallation, FollowTheOrderOfTheRun)
{
    const CallsCase& row = GetParam();
    const bool fails = std::string(row.name) == "Failure";
    if (fails)
    {
        ASSERT_TRUE(CreateFolders(kScenarioRoot));
        ASSERT_TRUE(WriteBytes("C:\\e2e\\file", "a file where a folder would be"));
    }
    const Places places = { AsFolder(row.destination),
                            row.own ? ShellFolder(CSIDL_DESKTOPDIRECTORY) : std::string(kDesktopFolder),
                            ShellFolder(row.own ? CSIDL_PROGRAMS : CSIDL_COMMON_PROGRAMS) };
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_LINK", "RECORD");
    shell.Set("FAKE_SHELL_EXECUTE", "RECORD");
    const ScopedEnvironment answers(row.answers);

    SetupSession setup(FakeShellSetupExe());
    ASSERT_TRUE(setup.Start() && setup.AgreeAndGoOn() && setup.SetDestination(row.destination) &&
                setup.SetOptions(row.options))
        << setup.Failure();
    shell.Mark(kPressedInstall);
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    shell.Mark(kAnswered);
    EXPECT_TRUE(Reported(Finish(setup, *message), !fails));

    EXPECT_EQ(shell.Calls(), row.calls(places));
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellCallsOfAnInstallation, ::testing::ValuesIn(kCallsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scenario
