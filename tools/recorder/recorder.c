/* Stands in for the program that opens documents: records each request as a line
   "<argument>|<current directory>|<show command>" in recorder.log beside this exe, then exits.
   The argument and the directory are read with the wide-character calls and written in UTF-8,
   so the log does not depend on the code page; the show command is the one WinMain is given,
   as the opener asked for it. A GUI-subsystem program, so no console window flashes up. */
#include <windows.h>
#include <shellapi.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#define TEXT_SIZE (4 * MAX_PATH)
#define LINE_SIZE (2 * TEXT_SIZE + 16)

/* Fills `path` with the folder of this exe followed by "recorder.log". */
static BOOL LogPath(wchar_t* path, size_t size)
{
    static const wchar_t name[] = L"recorder.log";
    DWORD length = GetModuleFileNameW(NULL, path, (DWORD)size);
    wchar_t* slash;
    if (length == 0 || length >= size)
        return FALSE;
    slash = wcsrchr(path, L'\\');
    if (slash == NULL || (size_t)(slash + 1 - path) + sizeof name / sizeof name[0] > size)
        return FALSE;
    memcpy(slash + 1, name, sizeof name);
    return TRUE;
}

/* Appends `text` in UTF-8 at `*length` of `line`; FALSE when it does not fit. */
static BOOL AppendUtf8(char* line, size_t size, size_t* length, const wchar_t* text)
{
    int written;
    if (text[0] == L'\0')
        return TRUE;
    written = WideCharToMultiByte(CP_UTF8, 0, text, -1, line + *length, (int)(size - *length), NULL, NULL);
    if (written <= 0)
        return FALSE;
    *length += (size_t)written - 1; /* without the terminator */
    return TRUE;
}

static BOOL AppendBytes(char* line, size_t size, size_t* length, const char* bytes)
{
    const size_t count = strlen(bytes);
    if (count >= size - *length)
        return FALSE;
    memcpy(line + *length, bytes, count + 1);
    *length += count;
    return TRUE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    wchar_t logPath[MAX_PATH];
    wchar_t directory[TEXT_SIZE] = L"";
    char line[LINE_SIZE] = "";
    size_t length = 0;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    const wchar_t* argument = arguments != NULL && count > 1 ? arguments[1] : L"";
    DWORD directoryLength = GetCurrentDirectoryW(TEXT_SIZE, directory);
    char showText[16];
    FILE* log;
    BOOL complete;
    (void)instance;
    (void)previous;
    (void)commandLine;
    if (directoryLength == 0 || directoryLength >= TEXT_SIZE)
        directory[0] = L'\0';
    snprintf(showText, sizeof showText, "|%d\r\n", show);
    complete = LogPath(logPath, MAX_PATH) && AppendUtf8(line, sizeof line, &length, argument) &&
               AppendBytes(line, sizeof line, &length, "|") &&
               AppendUtf8(line, sizeof line, &length, directory) &&
               AppendBytes(line, sizeof line, &length, showText);
    LocalFree(arguments);
    if (!complete)
        return 1;
    log = _wfopen(logPath, L"ab");
    if (log == NULL)
        return 1;
    if (fwrite(line, 1, length, log) != length)
    {
        fclose(log);
        return 1;
    }
    return fclose(log) == 0 ? 0 : 1;
}
