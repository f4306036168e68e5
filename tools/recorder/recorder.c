/* Stands in for the program that opens documents: records each request as a line
   "<argument>|<current directory>|<show command>" in recorder.log beside this exe, then exits.
   The show command is the one WinMain is given, as the opener asked for it. A GUI-subsystem
   program, so no console window flashes up. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LINE_SIZE (2 * MAX_PATH + 16)

/* Fills `path` with the folder of this exe followed by "recorder.log". */
static BOOL LogPath(char* path, size_t size)
{
    DWORD length = GetModuleFileNameA(NULL, path, (DWORD)size);
    char* slash;
    if (length == 0 || length >= size)
        return FALSE;
    slash = strrchr(path, '\\');
    if (slash == NULL)
        return FALSE;
    slash[1] = '\0';
    return (size_t)snprintf(slash + 1, size - (size_t)(slash + 1 - path), "recorder.log") <
           size - (size_t)(slash + 1 - path);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    char logPath[MAX_PATH];
    char directory[MAX_PATH] = "";
    char line[LINE_SIZE];
    const char* argument = __argc > 1 ? __argv[1] : "";
    DWORD directoryLength = GetCurrentDirectoryA(sizeof directory, directory);
    FILE* log;
    int length;
    (void)instance;
    (void)previous;
    (void)commandLine;
    if (directoryLength == 0 || directoryLength >= sizeof directory)
        directory[0] = '\0';
    if (!LogPath(logPath, sizeof logPath))
        return 1;
    length = snprintf(line, sizeof line, "%s|%s|%d\r\n", argument, directory, show);
    if (length < 0 || (size_t)length >= sizeof line)
        return 1;
    log = fopen(logPath, "ab");
    if (log == NULL)
        return 1;
    if (fwrite(line, 1, (size_t)length, log) != (size_t)length)
    {
        fclose(log);
        return 1;
    }
    return fclose(log) == 0 ? 0 : 1;
}
