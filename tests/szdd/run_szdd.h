// The szdd command run as a build script runs it, with what it writes to stderr.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace szdd_test
{

struct CliResult
{
    int status;          // its exit status; -1 when it did not exit
    std::string errors;  // everything written to stderr
};

// Runs szdd with `args`, its stderr captured through `errorsFile`.
CliResult runSzdd(const std::vector<std::string>& args, const std::filesystem::path& errorsFile);

}  // namespace szdd_test
