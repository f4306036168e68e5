// Environment variables set for the programs a scenario starts, cleared again at its end.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Changes this process's own environment, which programs started after Set inherit. The destructor
// deletes the names rather than restoring earlier values.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::string>>& variables)
    {
        for (const auto& [name, value] : variables)
            Set(name, value);
    }
    ~ScopedEnvironment()
    {
        for (const std::string& name : names_)
            SetEnvironmentVariableA(name.c_str(), nullptr);
    }
    // A copy would clear the same names at its own, possibly earlier, end.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value)
    {
        SetEnvironmentVariableA(name.c_str(), value.c_str());
        // A name set twice is listed twice; the second removal changes nothing.
        names_.push_back(name);
    }

private:
    std::vector<std::string> names_;
};
