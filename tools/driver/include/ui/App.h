// A program started for a test; ended on destruction so a failing test leaves nothing behind.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ui
{

class App
{
public:
    App() = default;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    App(App&& other) noexcept;
    App& operator=(App&& other) noexcept;

    // Starts `commandLine` in `workingDirectory` (the caller's own when empty).
    bool Start(const std::string& commandLine, const std::string& workingDirectory = "");
    // The same for a command line that the ANSI code page cannot spell.
    bool Start(const std::wstring& commandLine);

    HANDLE Process() const
    {
        return process_;
    }
    DWORD ProcessId() const
    {
        return processId_;
    }
    bool IsRunning() const;

    // The exit status, or nothing if the program is still running after `timeoutMs`.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs);

    // Ends the program if it still runs.
    void Terminate();

private:
    void Release();
    void Hold(const PROCESS_INFORMATION& info);

    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

}  // namespace ui
