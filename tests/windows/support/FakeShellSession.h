// Settings of the stand-in shell for one test, and the calls it logged. The settings reach
// the installer built around the stand-in through the environment it inherits.
#pragma once

#include <string>
#include <vector>

#include "ScopedEnvironment.h"

class FakeShellSession
{
public:
    FakeShellSession();
    ~FakeShellSession();
    FakeShellSession(const FakeShellSession&) = delete;
    FakeShellSession& operator=(const FakeShellSession&) = delete;

    // Sets one of the stand-in's variables until the session ends.
    void Set(const char* name, const char* value);
    // Adds a line of the test's own among the calls, such as the moment a button was pressed.
    void Mark(const std::string& line);
    // The calls logged so far, one line each.
    std::vector<std::string> Calls() const;
    // Only the calls whose line starts with prefix.
    std::vector<std::string> Calls(const std::string& prefix) const;

private:
    std::string logPath_;
    ScopedEnvironment settings_;
};
