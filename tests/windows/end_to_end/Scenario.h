// What the installation scenarios share: a clean machine before and after each, the installer
// of this build, the product's inputs, and what a person finds on the machine afterwards.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Machine.h"
#include "SetupSession.h"
#include "ShortcutFile.h"
#include "ui/RecorderLog.h"

namespace ui
{
// How a recorded opening reads in a failure message.
inline void PrintTo(const RecordedOpen& open, std::ostream* out)
{
    *out << "\"" << open.argument << "\" in \"" << open.directory << "\", show command " << open.show;
}
}  // namespace ui

namespace scenario
{

class InstallationScenario : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The installer of this build, and the same installer around the stand-in shell.
std::string SetupExe();
std::string FakeShellSetupExe();

// A path of exactly `length` characters: `start` followed by levels of folder names.
std::string PathOfLength(const std::string& start, size_t length);

// Runs the whole installation; the steps of the wizard must all be possible.
Outcome InstallOrFail(const std::string& destination, const Options& options = {},
                      DWORD timeoutMs = kInstallTimeoutMs);

// The installer's own idea of the folder: the destination with a trailing backslash.
std::string AsFolder(const std::string& destination);

// The result message as it must read, with its one OK button, exit status 0 and no wizard left.
::testing::AssertionResult Reported(const Outcome& outcome, bool success);

// The installed file `name` ("Orrinvale.exe", "Guide.pdf", "Readme.txt") in `folder` holds the
// bytes of the product's file of that name.
::testing::AssertionResult HoldsInput(const std::string& folder, const std::string& name);

// The shortcuts the installer writes for the files in `folder` (with its trailing backslash).
Shortcut ProgramShortcut(const std::string& folder);
Shortcut GuideShortcut(const std::string& folder);
Shortcut ReadmeShortcut(const std::string& folder);
::testing::AssertionResult ShortcutIs(const std::string& linkPath, const Shortcut& expected);
std::string GroupLink(const std::string& name);
// The desktop link and the group's three links, the group holding nothing else, all leading
// to the installed files in `folder`.
void ExpectTheFourShortcutsOf(const std::string& folder);

// After an installation that failed in part: the folder holds the `installed` files, each equal to
// the product's, beside the entries that were there before (`leftAlone`) and nothing else; the
// shortcuts are those of the installed files; nothing was opened or started.
void ExpectPartialInstallation(const std::string& folder, const std::set<std::string>& installed,
                               const std::set<std::string>& leftAlone, bool desktopLink,
                               const std::set<std::string>& groupLinks);

// The documents opened so far, once every opening has been recorded.
std::vector<ui::RecordedOpen> OpenedDocuments();
// Waits until `count` openings have been recorded.
std::vector<ui::RecordedOpen> WaitForOpenedDocuments(size_t count);

// How the program started from `folder` was started: its working directory and the show command
// its starter asked for.
struct StartedProgram
{
    std::string workingDirectory;
    int show = 0;
    bool operator==(const StartedProgram& other) const
    {
        return workingDirectory == other.workingDirectory && show == other.show;
    }
};

inline void PrintTo(const StartedProgram& started, std::ostream* out)
{
    *out << "in \"" << started.workingDirectory << "\", show command " << started.show;
}

// How the program running from `folder` was started, after which it is ended; nothing when no
// program started from there or its start cannot be read.
std::optional<StartedProgram> ProgramStartedThenEnd(const std::string& folder);

}  // namespace scenario
