/* A DLL planted beside a program under the name of one that the system loads into every
   program with windows: when loaded, it leaves "planted-dll-loaded.txt" beside itself. */
#include <windows.h>

#include <string.h>

static const char kMarker[] = "planted-dll-loaded.txt";

static void LeaveMarker(HINSTANCE self)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(self, path, sizeof path);
    char* slash;
    HANDLE marker;
    if (length == 0 || length >= sizeof path)
        return;
    slash = strrchr(path, '\\');
    if (slash == NULL || (size_t)(slash + 1 - path) + sizeof kMarker > sizeof path)
        return;
    memcpy(slash + 1, kMarker, sizeof kMarker);
    marker = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMarker(self);
    return TRUE;
}
