// check-inputs: checks the product's files before the build packs them, and prints one line
// for each that is wrong, naming the setting to fix, the file and the place in it.
//   check-inputs --program F --guide F --license F --readme F --banner F
#include <cstdio>
#include <cstring>
#include <string>

#include "binary_rules.h"
#include "input_file.h"
#include "size_limits.h"
#include "text_rules.h"
#include "version_label.h"

namespace
{

using namespace inputs;

enum class Kind
{
    Program,
    Guide,
    License,
    Readme,
    Banner
};

struct Input
{
    Kind kind;
    const char* option;
    const char* setting;  // the make variable and the CMake cache variable
    std::string path;
    std::uint64_t size = 0;
};

int errors = 0;

void report(const Input& input, const Finding& finding)
{
    if (!finding.warning)
        ++errors;
    std::fprintf(stderr, "check-inputs: %s: %s: %s: %s%s%s\n", finding.warning ? "warning" : "error",
                 input.setting, input.path.c_str(), finding.where.c_str(), finding.where.empty() ? "" : ": ",
                 finding.what.c_str());
}

Result checkContent(Input& input, InputFile& file)
{
    switch (input.kind)
    {
    case Kind::Program:
        return checkProgram(file);
    case Kind::Guide:
        return checkGuide(file);
    case Kind::Banner:
        return checkBanner(file);
    case Kind::Readme:
        return checkText(file.readAll());
    case Kind::License:
    {
        const std::vector<std::uint8_t> text = file.readAll();
        Result fault = checkText(text);
        if (!fault)
            fault = checkTitle(text);
        if (!fault)
            fault = checkVersionFits(versionOf(text));
        return fault;
    }
    }
    return std::nullopt;
}

// True when the input passed (warnings pass).
bool check(Input& input)
{
    InputFile file(input.path);
    Result fault = file.problem();
    if (!fault)
        fault = checkFileSize(file.size());
    if (!fault)
        fault = checkContent(input, file);
    input.size = file.size();
    if (fault)
        report(input, *fault);
    return !fault || fault->warning;
}

}  // namespace

int main(int argc, char** argv)
{
    Input inputs[] = {
        { Kind::Program, "--program", "PROGRAM= / ORRINVALE_PROGRAM", "" },
        { Kind::Guide, "--guide", "GUIDE= / ORRINVALE_GUIDE", "" },
        { Kind::License, "--license", "LICENSE= / ORRINVALE_LICENSE", "" },
        { Kind::Readme, "--readme", "README= / ORRINVALE_README", "" },
        { Kind::Banner, "--banner", "BANNER= / ORRINVALE_BANNER", "" },
    };
    int given = 0;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        for (Input& input : inputs)
        {
            if (std::strcmp(argv[i], input.option) == 0 && input.path.empty())
            {
                input.path = argv[i + 1];
                ++given;
            }
        }
    }
    if (argc != 11 || given != 5)
    {
        std::fprintf(stderr, "usage: check-inputs --program F --guide F --license F --readme F --banner F\n");
        return 2;
    }

    bool allPassed = true;
    for (Input& input : inputs)
        allPassed = check(input) && allPassed;
    if (allPassed)
    {
        const Input& program = inputs[0];
        const Input& guide = inputs[1];
        const Input& largest = program.size >= guide.size ? program : guide;
        const std::uint64_t payloads = worstPayloadBytes(program.size) + worstPayloadBytes(guide.size);
        const std::uint64_t resources = inputs[2].size + inputs[3].size + inputs[4].size;
        if (Result fault = checkExecutableSize(payloads, resources))
            report(largest, *fault);
    }
    return errors == 0 ? 0 : 1;
}
