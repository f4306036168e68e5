// A build tool run as a build script runs it, with what it writes to stderr.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host_test
{

struct CommandRun
{
    int status;          // its exit status; -1 when it did not exit
    std::string errors;  // everything written to stderr
};

// Runs `program` with `args`, its stderr captured through `errorsFile`.
CommandRun runCommand(const char* program, const std::vector<std::string>& args,
                      const std::filesystem::path& errorsFile);

}  // namespace host_test
