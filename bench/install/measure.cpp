// Times one installation, from the click on Install to the message box that ends it, driving
// the wizard as a person would; or the floor: the same files copied with CopyFileA and the same
// four shortcuts saved (the desktop's to the program; the group's to the program, the guide and
// the readme, in the all-users folders), COM started before the clock as an installer starts it.
//   measure.exe setup SETUP_EXE DESTINATION   our wizard: agree, Next, destination, Install
//   measure.exe nsis INSTALLER DESTINATION    an NSIS installer: I Agree, then Install
//   measure.exe copy DESTINATION PROGRAM GUIDE README
// Prints "ms <milliseconds>" and exits 0 when the installation succeeded.
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "WizardControls.h"

namespace
{

constexpr DWORD kTimeoutMs = 120000;
// The buttons of an NSIS installer's outer window.
constexpr int kNsisNext = 1;

struct OwnedSearch
{
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM context)
{
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(context);
    char name[16];
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
        GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0)
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Polls `find` every millisecond until it gives a window or the time is up.
template <typename Find>
HWND PollFor(Find find)
{
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    for (;;)
    {
        if (HWND window = find())
            return window;
        if (GetTickCount64() > deadline)
            return nullptr;
        Sleep(1);
    }
}

int Stop(const char* why)
{
    std::fprintf(stderr, "measure: %s\n", why);
    return 1;
}

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

bool Start(const char* commandLine, PROCESS_INFORMATION* process)
{
    char line[2 * MAX_PATH];
    std::snprintf(line, sizeof line, "%s", commandLine);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, process))
        return false;
    CloseHandle(process->hThread);
    return true;
}

BOOL CALLBACK FindWizard(HWND window, LPARAM context)
{
    char name[16], title[128];
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr &&
        GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0 &&
        GetWindowTextA(window, title, sizeof title) > 0 &&
        std::strncmp(title, wizard::kCaption, sizeof wizard::kCaption - 1) == 0)
    {
        *reinterpret_cast<HWND*>(context) = window;
        return FALSE;
    }
    return TRUE;
}

// The wizard's window once it shows; NSIS adds the page's name to the caption.
HWND VisibleWizard()
{
    return PollFor(
        []
        {
            HWND found = nullptr;
            EnumWindows(FindWizard, reinterpret_cast<LPARAM>(&found));
            return found;
        });
}

// Clicks `button` of `wizard` and times until a message box owned by it shows; reads its
// text into `text` and closes it.
bool TimeToMessageBox(HWND wizard, HWND button, double* ms, char* text, int size)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND box = PollFor(
        [wizard]
        {
            OwnedSearch search = { wizard, nullptr };
            EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
            return search.found;
        });
    QueryPerformanceCounter(&end);
    if (box == nullptr)
        return false;
    *ms = Milliseconds(start, end);
    GetDlgItemTextA(box, 0xFFFF, text, size);
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    return true;
}

int Finish(HANDLE process, double ms, const char* text)
{
    WaitForSingleObject(process, kTimeoutMs);
    CloseHandle(process);
    std::printf("ms %.1f\n", ms);
    return std::strcmp(text, wizard::kSuccessText) == 0 ? 0 : Stop(text);
}

int MeasureSetup(const char* setup, const char* destination)
{
    char commandLine[MAX_PATH + 2];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", setup);
    PROCESS_INFORMATION process = {};
    if (!Start(commandLine, &process))
        return Stop("Setup.exe could not be started");
    HWND wizard = VisibleWizard();
    if (wizard == nullptr)
        return Stop("no wizard");
    SendMessageA(GetDlgItem(wizard, wizard::kAgree), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(wizard, wizard::kNext), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(wizard, wizard::kDestination), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(destination));
    if (SendMessageA(GetDlgItem(wizard, wizard::kLaunch), BM_GETCHECK, 0, 0) == BST_CHECKED)
        SendMessageA(GetDlgItem(wizard, wizard::kLaunch), BM_CLICK, 0, 0);

    double ms = 0;
    char text[256] = "";
    if (!TimeToMessageBox(wizard, GetDlgItem(wizard, wizard::kNext), &ms, text, sizeof text))
        return Stop("no result message box");
    return Finish(process.hProcess, ms, text);
}

// NSIS changes pages after the click has returned: waits for the button's new caption.
bool WaitForCaption(HWND button, const char* caption)
{
    return PollFor(
               [button, caption]() -> HWND
               {
                   char text[64] = "";
                   SendMessageA(button, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
                   return std::strcmp(text, caption) == 0 && IsWindowEnabled(button) ? button : nullptr;
               }) != nullptr;
}

int MeasureNsis(const char* installer, const char* destination)
{
    char commandLine[2 * MAX_PATH];
    // The directory page shows the folder given with /D, which must come last.
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" /D=%s", installer, destination);
    PROCESS_INFORMATION process = {};
    if (!Start(commandLine, &process))
        return Stop("the NSIS installer could not be started");
    HWND wizard = VisibleWizard();
    if (wizard == nullptr)
        return Stop("no NSIS wizard");
    HWND next = GetDlgItem(wizard, kNsisNext);
    if (!WaitForCaption(next, "I &Agree"))
        return Stop("no license page");
    SendMessageA(next, BM_CLICK, 0, 0);
    if (!WaitForCaption(next, "&Install"))
        return Stop("no directory page");

    double ms = 0;
    char text[256] = "";
    if (!TimeToMessageBox(wizard, next, &ms, text, sizeof text))
        return Stop("no result message box");
    // The last page's Close ends the installer.
    if (!WaitForCaption(next, "&Close"))
        return Stop("no last page");
    PostMessageA(next, BM_CLICK, 0, 0);
    return Finish(process.hProcess, ms, text);
}

// A shortcut to `target` at `link`, started in `folder`, saved as the installers save theirs.
bool SaveShortcut(const char* target, const char* folder, const char* description, const char* link)
{
    IShellLinkA* shortcut = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shortcut))))
        return false;
    IPersistFile* file = nullptr;
    wchar_t wide[MAX_PATH];
    const bool saved =
        SUCCEEDED(shortcut->SetPath(target)) && SUCCEEDED(shortcut->SetWorkingDirectory(folder)) &&
        SUCCEEDED(shortcut->SetDescription(description)) &&
        SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        MultiByteToWideChar(CP_ACP, 0, link, -1, wide, MAX_PATH) > 0 && SUCCEEDED(file->Save(wide, TRUE));
    if (file != nullptr)
        file->Release();
    shortcut->Release();
    return saved;
}

int MeasureCopy(const char* destination, char** sources)
{
    static const char* const names[] = { "Orrinvale.exe", "Guide.pdf", "Readme.txt" };
    char desktop[MAX_PATH], programs[MAX_PATH];
    if (FAILED(CoInitialize(nullptr)) ||
        SHGetFolderPathA(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_DEFAULT, desktop) !=
            S_OK ||
        SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_DEFAULT, programs) != S_OK)
        return Stop("no shell folders");
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    CreateDirectoryA(destination, nullptr);
    char targets[3][MAX_PATH];
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(targets[i], sizeof targets[i], "%s\\%s", destination, names[i]);
        if (!CopyFileA(sources[i], targets[i], FALSE))
            return Stop("CopyFileA failed");
    }
    char link[MAX_PATH], group[MAX_PATH];
    std::snprintf(group, sizeof group, "%s\\OrrinvaleRostermind", programs);
    CreateDirectoryA(group, nullptr);
    const struct
    {
        const char* folder;
        const char* name;
        int target;
        const char* description;
    } shortcuts[] = {
        { desktop, "OrrinvaleRostermind.lnk", 0, "OrrinvaleRostermind" },
        { group, "OrrinvaleRostermind.lnk", 0, "OrrinvaleRostermind" },
        { group, "OrrinvaleRostermind Guide.lnk", 1, "OrrinvaleRostermind Guide" },
        { group, "Readme.lnk", 2, "Readme" },
    };
    for (const auto& shortcut : shortcuts)
    {
        std::snprintf(link, sizeof link, "%s\\%s", shortcut.folder, shortcut.name);
        if (!SaveShortcut(targets[shortcut.target], destination, shortcut.description, link))
            return Stop("a shortcut could not be saved");
    }
    QueryPerformanceCounter(&end);
    std::printf("ms %.1f\n", Milliseconds(start, end));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "setup") == 0)
        return MeasureSetup(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "nsis") == 0)
        return MeasureNsis(argv[2], argv[3]);
    if (argc == 6 && std::strcmp(argv[1], "copy") == 0)
        return MeasureCopy(argv[2], argv + 3);
    return Stop(
        "usage: measure.exe setup|nsis INSTALLER DESTINATION | copy DESTINATION PROGRAM GUIDE README");
}
