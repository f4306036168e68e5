#include "FakeShellLog.h"

#include <windows.h>

#include <cstdio>

void FakeShellLog(const char* line)
{
    char path[MAX_PATH];
    DWORD length = ::GetEnvironmentVariableA("FAKE_SHELL_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    FILE* log = fopen(path, "ab");
    if (log == nullptr)
        return;
    fprintf(log, "%s\n", line);
    fclose(log);
}
