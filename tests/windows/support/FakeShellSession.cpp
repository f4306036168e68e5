#include "FakeShellSession.h"

#include <windows.h>

#include <cstdio>

#include "Files.h"

FakeShellSession::FakeShellSession()
{
    char temp[MAX_PATH];
    ::GetTempPathA(sizeof temp, temp);
    char name[64];
    snprintf(name, sizeof name, "fake-shell-%lu.log", ::GetCurrentProcessId());
    logPath_ = std::string(temp) + name;
    ::DeleteFileA(logPath_.c_str());
    Set("FAKE_SHELL_LOG", logPath_.c_str());
}

FakeShellSession::~FakeShellSession()
{
    ::DeleteFileA(logPath_.c_str());
}

void FakeShellSession::Set(const char* name, const char* value)
{
    settings_.Set(name, value);
}

void FakeShellSession::Mark(const std::string& line)
{
    // Opened and closed for each line, so the line is in the file before the next call is logged.
    FILE* log = fopen(logPath_.c_str(), "ab");
    if (log == nullptr)
        return;
    fprintf(log, "%s\n", line.c_str());
    fclose(log);
}

std::vector<std::string> FakeShellSession::Calls() const
{
    return Calls("");
}

std::vector<std::string> FakeShellSession::Calls(const std::string& prefix) const
{
    std::vector<std::string> lines;
    const std::string log = ReadFileBytes(logPath_);
    size_t start = 0;
    // Text after the last newline is left out, so a line still lacking its end is not returned.
    for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
    {
        const std::string line = log.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    }
    return lines;
}
