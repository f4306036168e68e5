// Holds a file open without sharing for a while, as an anti-virus scanner holds every new
// file the moment it is closed.
//   file_holder.exe PATH MILLISECONDS EVENT
// Opens PATH for reading, sets the named event once it holds the file (or could not open it),
// waits, and closes it. Exits with 0 when it held the file.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const HANDLE file = ::CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const HANDLE held = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
    if (held != nullptr)
    {
        ::SetEvent(held);
        ::CloseHandle(held);
    }
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    ::Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    ::CloseHandle(file);
    return 0;
}
