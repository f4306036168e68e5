// Times one installation: from the click on Install to the result message box.
//   measure.exe SETUP_EXE DESTINATION
// Prints "install_ms <milliseconds>" and exits 0 when the installation succeeded.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "WizardControls.h"

namespace {

using wizard::kAgree;
using wizard::kCaption;
using wizard::kDestination;
using wizard::kLaunch;
using wizard::kNext;

constexpr DWORD kTimeoutMs = 120000;
constexpr char kSuccess[] = "The installation was completed successfully.";

struct OwnedSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM context) {
  OwnedSearch* search = reinterpret_cast<OwnedSearch*>(context);
  char name[16];
  if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
      GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Polls `find` every millisecond until it gives a window or the time is up.
template <typename Find>
HWND PollFor(Find find) {
  const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
  for (;;) {
    if (HWND window = find()) return window;
    if (GetTickCount64() > deadline) return nullptr;
    Sleep(1);
  }
}

int Stop(const char* why) {
  std::fprintf(stderr, "measure: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Stop("usage: measure.exe SETUP_EXE DESTINATION");
  char commandLine[MAX_PATH + 2];
  std::snprintf(commandLine, sizeof commandLine, "\"%s\"", argv[1]);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return Stop("Setup.exe could not be started");
  }
  CloseHandle(process.hThread);

  HWND wizard = PollFor([] {
    HWND window = FindWindowA("#32770", kCaption);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
  });
  if (wizard == nullptr) return Stop("no wizard");
  SendMessageA(GetDlgItem(wizard, kAgree), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(wizard, kNext), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(wizard, kDestination), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]));
  if (SendMessageA(GetDlgItem(wizard, kLaunch), BM_GETCHECK, 0, 0) == BST_CHECKED) {
    SendMessageA(GetDlgItem(wizard, kLaunch), BM_CLICK, 0, 0);
  }

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  PostMessageA(GetDlgItem(wizard, kNext), BM_CLICK, 0, 0);
  HWND box = PollFor([wizard] {
    OwnedSearch search = {wizard, nullptr};
    EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
  QueryPerformanceCounter(&end);
  if (box == nullptr) return Stop("no result message box");

  char text[256] = "";
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  WaitForSingleObject(process.hProcess, kTimeoutMs);
  CloseHandle(process.hProcess);

  std::printf("install_ms %.1f\n",
              1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart);
  return std::strcmp(text, kSuccess) == 0 ? 0 : Stop(text);
}
