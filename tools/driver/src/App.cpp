#include "ui/App.h"

#include <vector>

#include "ui/Wait.h"

namespace ui
{

App::~App()
{
    Release();
}

App::App(App&& other) noexcept : process_(other.process_), processId_(other.processId_)
{
    other.process_ = nullptr;
    other.processId_ = 0;
}

App& App::operator=(App&& other) noexcept
{
    if (this != &other)
    {
        Release();
        process_ = other.process_;
        processId_ = other.processId_;
        other.process_ = nullptr;
        other.processId_ = 0;
    }
    return *this;
}

bool App::Start(const std::string& commandLine, const std::string& workingDirectory)
{
    Release();
    // CreateProcessA may write into the command line, so it gets its own copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    const char* directory = workingDirectory.empty() ? nullptr : workingDirectory.c_str();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                        &info))
    {
        return false;
    }
    Hold(info);
    return true;
}

bool App::Start(const std::wstring& commandLine)
{
    Release();
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    Hold(info);
    return true;
}

void App::Hold(const PROCESS_INFORMATION& info)
{
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
}

bool App::IsRunning() const
{
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> App::WaitForExit(DWORD timeoutMs)
{
    if (process_ == nullptr || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0)
    {
        return std::nullopt;
    }
    DWORD status = 0;
    if (!GetExitCodeProcess(process_, &status))
        return std::nullopt;
    return status;
}

void App::Terminate()
{
    if (!IsRunning())
        return;
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, kDefaultTimeoutMs);
}

void App::Release()
{
    Terminate();
    if (process_ != nullptr)
        CloseHandle(process_);
    process_ = nullptr;
    processId_ = 0;
}

}  // namespace ui
