/*
 * Runs the check-inputs command for the tests and gives back its exit status and its error output
 * split into lines. A test takes the map of good files from goodInputs(), changes or removes
 * entries and passes it to runCheck(), which turns each entry into two arguments, option then
 * path. The map is sorted, so the arguments come in the order of the option names whatever order a
 * test set them in.
 */
#include "run_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "run_command.h"

namespace inputs_test
{

std::string fixture(const std::string& relative)
{
    return std::string(FIXTURES_DIR) + "/" + relative;
}

InputFiles goodInputs()
{
    // The banner is the one the build names in DEFAULT_BANNER and not a file of the fixtures
    // folder.
    return { { "--program", fixture("good/Program.exe") },
             { "--guide", fixture("good/Guide.pdf") },
             { "--license", fixture("good/License.txt") },
             { "--readme", fixture("good/Readme.txt") },
             { "--banner", DEFAULT_BANNER } };
}

CheckRun runCheck(const InputFiles& files)
{
    char errorsPath[] = "/tmp/check_inputs_errors_XXXXXX";
    // mkstemp creates the file under a unique name, so runs side by side do not share one; only
    // the name is needed, hence the descriptor is closed at once.
    close(mkstemp(errorsPath));
    std::vector<std::string> args;
    for (const auto& [option, path] : files)
    {
        args.push_back(option);
        args.push_back(path);
    }
    const host_test::CommandRun run = host_test::runCommand(CHECK_INPUTS_CLI, args, errorsPath);
    std::remove(errorsPath);
    CheckRun check{ run.status, {} };
    std::istringstream errors(run.errors);
    // getline drops the LF, keeps empty lines as empty strings and also takes a last line that has
    // no LF.
    for (std::string line; std::getline(errors, line);)
        check.lines.push_back(line);
    return check;
}

}  // namespace inputs_test
