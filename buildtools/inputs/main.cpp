// check-inputs: checks the product's files before the build packs them, and prints one line
// for every fault of every file, naming the setting to fix, the file, the place in it and what
// to do. With --print-version it prints the license's version once all passed.
//   check-inputs [--print-version] --program F --guide F --license F --readme F --banner F
#include <cinttypes>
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
    std::string version;  // the license's, once it passed
};

std::uint64_t errors = 0;

// Past the kept findings of one file the rest are counted, not listed.
void report(const Input& input, const Findings& findings)
{
    errors += findings.errors();
    for (const Finding& finding : findings)
    {
        std::fprintf(stderr, "check-inputs: %s: %s: %s: %s%s%s\n", finding.warning ? "warning" : "error",
                     input.setting, input.path.c_str(), finding.where.c_str(),
                     finding.where.empty() ? "" : ": ", finding.what.c_str());
    }
    if (findings.total() > Findings::kKept)
    {
        std::fprintf(stderr, "check-inputs: error: %s: %s: %" PRIu64 " more faults\n", input.setting,
                     input.path.c_str(), findings.total() - Findings::kKept);
    }
}

void checkContent(Input& input, InputFile& file, Findings& findings)
{
    switch (input.kind)
    {
    case Kind::Program:
        checkProgram(file, findings);
        return;
    case Kind::Guide:
        checkGuide(file, findings);
        return;
    case Kind::Banner:
        checkBanner(file, findings);
        return;
    case Kind::Readme:
        checkText(file, findings);
        return;
    case Kind::License:
    {
        checkText(file, findings);
        if (hasUtf16Mark(file))
            return;
        checkTitle(file, findings);
        if (findings.empty())
        {
            input.version = versionOf(file);
            checkVersionFits(input.version, findings);
        }
        return;
    }
    }
}

bool isPayload(const Input& input)
{
    return input.kind == Kind::Program || input.kind == Kind::Guide;
}

// True when the input passed (warnings pass).
bool check(Input& input)
{
    InputFile file(input.path);
    Findings findings;
    if (file.problem())
        findings.push_back(*file.problem());
    else
        checkFileSize(file.size(), isPayload(input) ? kMaxPayloadBytes : kMaxSetupBytes,
                      isPayload(input) ? "a payload" : "Setup.exe", findings);
    if (findings.empty())
        checkContent(input, file, findings);
    input.size = file.size();
    report(input, findings);
    return findings.errors() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Input inputs[] = {
        { Kind::Program, "--program", "PROGRAM= / ORRINVALE_PROGRAM", "", 0, "" },
        { Kind::Guide, "--guide", "GUIDE= / ORRINVALE_GUIDE", "", 0, "" },
        { Kind::License, "--license", "LICENSE= / ORRINVALE_LICENSE", "", 0, "" },
        { Kind::Readme, "--readme", "README= / ORRINVALE_README", "", 0, "" },
        { Kind::Banner, "--banner", "BANNER= / ORRINVALE_BANNER", "", 0, "" },
    };
    int given = 0;
    bool printVersion = false;
    if (argc > 1 && std::strcmp(argv[1], "--print-version") == 0)
    {
        printVersion = true;
        --argc;
        ++argv;
    }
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
        std::fprintf(stderr,
                     "usage: check-inputs [--print-version] --program F --guide F --license F --readme F "
                     "--banner F\n");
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
        Findings findings;
        checkSetupSize(payloads, resources, findings);
        report(largest, findings);
    }
    if (errors == 0 && printVersion)
        std::printf("%s\n", inputs[2].version.c_str());
    return errors == 0 ? 0 : 1;
}
