// The built Setup.exe, opened as data: its resources are read, none of its code runs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The path of the build's Setup.exe, from TEST_BUILD_DIR.
std::string SetupExePath();

// Setup.exe first, then every other installer of the build tree: the test builds and the copies
// made of Setup.exe.
std::vector<std::string> Installers();

class SetupModule
{
public:
    SetupModule();
    ~SetupModule();
    SetupModule(const SetupModule&) = delete;
    SetupModule& operator=(const SetupModule&) = delete;

    HMODULE Handle() const
    {
        return module_;
    }
    // The bytes of one resource of language 2057; empty when it is missing.
    std::string Resource(LPCSTR type, WORD id) const;

private:
    HMODULE module_;
};
