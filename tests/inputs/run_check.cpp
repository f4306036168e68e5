#include "run_check.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace inputs_test
{

std::string fixture(const std::string& relative)
{
    return std::string(FIXTURES_DIR) + "/" + relative;
}

InputFiles goodInputs()
{
    return { { "--program", fixture("good/Program.exe") },
             { "--guide", fixture("good/Guide.pdf") },
             { "--license", fixture("good/License.txt") },
             { "--readme", fixture("good/Readme.txt") },
             { "--banner", DEFAULT_BANNER } };
}

CheckRun runCheck(const InputFiles& files)
{
    char errorsPath[] = "/tmp/check_inputs_errors_XXXXXX";
    const int errors = mkstemp(errorsPath);
    std::vector<std::string> args = { CHECK_INPUTS_CLI };
    for (const auto& [option, path] : files)
    {
        args.push_back(option);
        args.push_back(path);
    }
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(errors, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(CHECK_INPUTS_CLI, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(errors);
    CheckRun run{ WIFEXITED(status) ? WEXITSTATUS(status) : -1, {} };
    std::ifstream in(errorsPath);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    std::remove(errorsPath);
    return run;
}

}  // namespace inputs_test
