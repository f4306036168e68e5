// A whole installation driven on a display nobody watches, for `make run`: each step of the
// wizard is saved as a picture, then what was installed where is printed.
//   tour.exe SETUP_EXE SCREENSHOT_FOLDER
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Machine.h"
#include "ProgramProcess.h"
#include "SetupSession.h"
#include "ShortcutFile.h"
#include "WizardControls.h"
#include "ui/Find.h"
#include "ui/Input.h"
#include "ui/RecorderLog.h"
#include "ui/Screen.h"
#include "ui/Wait.h"

namespace
{

constexpr DWORD kProgramStartTimeoutMs = 20000;

int Stop(const std::string& why)
{
    std::fprintf(stderr, "tour: %s\n", why.c_str());
    return 1;
}

class Pictures
{
public:
    explicit Pictures(std::string folder) : folder_(std::move(folder))
    {
    }

    bool Take(const ui::Window& window, const char* name)
    {
        const std::string path = folder_ + "\\" + name + ".bmp";
        const bool saved = ui::SaveScreenshot(window, path);
        std::printf("%s %s\n", saved ? "picture" : "no picture of", path.c_str());
        return saved;
    }

private:
    std::string folder_;
};

void PrintShortcut(const std::string& linkPath)
{
    const std::optional<Shortcut> shortcut = ReadShortcut(linkPath);
    std::printf("  %s\n    -> %s\n", linkPath.c_str(),
                shortcut ? Describe(*shortcut).c_str() : "(cannot be read)");
}

void PrintInstallation(const std::string& destination)
{
    std::printf("\nInstalled into %s:\n", destination.c_str());
    for (const std::string& name : NamesIn(destination))
    {
        std::string bytes;
        ReadBytes(destination + "\\" + name, bytes);
        std::printf("  %-16s %10zu bytes\n", name.c_str(), bytes.size());
    }
    std::printf("Desktop shortcut:\n");
    if (Exists(scenario::kDesktopLink))
    {
        PrintShortcut(scenario::kDesktopLink);
    }
    else
    {
        std::printf("  none\n");
    }
    std::printf("Programs-menu group %s:\n", scenario::kGroupFolder);
    for (const std::string& name : NamesIn(scenario::kGroupFolder))
    {
        PrintShortcut(std::string(scenario::kGroupFolder) + "\\" + name);
    }
    std::printf("Documents opened:\n");
    ui::WaitUntil([] { return !ui::ReadRecorderLog(scenario::kRecorderLog).empty(); });
    for (const ui::RecordedOpen& open : ui::ReadRecorderLog(scenario::kRecorderLog))
    {
        std::printf("  %s (working directory %s)\n", open.argument.c_str(), open.directory.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Stop("usage: tour.exe SETUP_EXE SCREENSHOT_FOLDER");
    Pictures pictures(argv[2]);

    scenario::SetupSession setup(argv[1]);
    if (!setup.Start())
        return Stop(setup.Failure());
    const ui::Dialog& wizard = setup.Wizard();
    // Wine activates a dialog while it is still hidden and draws its caption inactive until the
    // activation changes; a person clicking beside it and back sees it as Windows shows it.
    ui::ActivateAgain(wizard);
    pictures.Take(wizard, "01-license");
    if (!setup.Agree())
        return Stop(setup.Failure());
    pictures.Take(wizard, "02-agreed");
    if (!setup.GoOn())
        return Stop(setup.Failure());
    if (!setup.SetOptions({ true, true, true }))
        return Stop(setup.Failure());
    const std::string destination = setup.Destination();
    pictures.Take(wizard, "03-destination");

    const std::optional<ui::MessageBoxInfo> result = setup.PressInstall();
    if (!result)
        return Stop(setup.Failure());
    pictures.Take(result->window, "04-result");
    std::printf("result: \"%s\" (%s icon)\n", result->text.c_str(), ui::ToString(result->icon));
    const std::optional<DWORD> status = setup.AnswerAndWaitForExit(*result);
    if (!status)
        return Stop(setup.Failure());
    std::printf("Setup.exe ended with status %lu\n", *status);
    if (result->text != scenario::kSuccessText)
        return Stop("the installation did not succeed");

    // Whatever the program is, it counts as started once a process runs from the destination.
    std::vector<scenario::ProgramProcess> started;
    ui::WaitUntil([&] { return !(started = scenario::ProcessesRunningFrom(destination)).empty(); },
                  kProgramStartTimeoutMs);
    if (started.empty())
        return Stop("the installed program did not start");
    ui::WindowQuery programWindow;
    programWindow.processId = started.front().id;
    const ui::Window program = ui::WaitForWindow(programWindow);
    if (program)
        pictures.Take(program, "05-program");
    const std::optional<std::string> directory = scenario::WorkingDirectoryOf(started.front().id);
    std::printf("program: %s started in %s%s\n", started.front().image.c_str(),
                directory ? directory->c_str() : "(a working directory that cannot be read)",
                program ? "" : ", with no window");
    if (!scenario::EndProcessesRunningFrom(destination))
        return Stop("the installed program did not end");

    PrintInstallation(destination);
    return 0;
}
