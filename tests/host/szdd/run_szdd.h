// The szdd command run as a build script runs it, with what it writes to stderr.
#pragma once

#include "run_command.h"

namespace szdd_test
{

using CliResult = host_test::CommandRun;

// Runs szdd with `args`, its stderr captured through `errorsFile`.
inline CliResult runSzdd(const std::vector<std::string>& args, const std::filesystem::path& errorsFile)
{
    return host_test::runCommand(SZDD_CLI, args, errorsFile);
}

}  // namespace szdd_test
