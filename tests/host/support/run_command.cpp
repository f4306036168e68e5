/*
 * Forks and runs a program with its stderr sent to a file, waits for it to end, and returns its
 * exit status with the file's text.
 */
#include "run_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace host_test
{

CommandRun runCommand(const char* program, const std::vector<std::string>& args,
                      const std::filesystem::path& errorsFile)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(errors, STDERR_FILENO);
        std::vector<char*> argv = { const_cast<char*>(program) };
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and unflushed output that
        // the child copied from its parent.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream errors(errorsFile);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1,
             std::string(std::istreambuf_iterator<char>(errors), {}) };
}

}  // namespace host_test
