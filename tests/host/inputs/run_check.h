// The check-inputs command as the build runs it: good fixtures for every input, one of them
// replaced.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace inputs_test
{

struct CheckRun
{
    int status;
    std::vector<std::string> lines;  // what it wrote to stderr, line by line
};

// The option ("--license") of each input and its file; the good fixtures unless replaced.
using InputFiles = std::map<std::string, std::string>;
InputFiles goodInputs();

CheckRun runCheck(const InputFiles& files);

std::string fixture(const std::string& relative);

}  // namespace inputs_test
