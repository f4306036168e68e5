// The input check on what would take it all the memory or all the time: a text of nearly the
// size limit with a fault in every byte is checked in well under 100 MB, and a fifo or a
// device given for a file is refused with one line instead of being read.

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "run_check.h"
#include "scratch_inputs.h"

namespace
{

// The most memory any child of this test has held, in bytes.
long long largestChildBytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

TEST(BoundedInputs, AReadmeOf900MiBWithAFaultInEveryByteIsCheckedInUnder100MB)
{
    const inputs_test::ScratchInputs scratch;
    const std::string path = scratch.write("Readme.txt", "Readme\r\n");
    // A hole: every byte after the first line reads as NUL, a control byte.
    const std::uintmax_t size = 900ull << 20;
    std::filesystem::resize_file(path, size);
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--readme"] = path;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 21u);
    const std::string start = "check-inputs: error: README= / ORRINVALE_README: " + path + ": ";
    EXPECT_EQ(run.lines[0], start + "line 2, byte 1: control byte 0x00; remove it (only printable ASCII "
                                    "(0x20-0x7E) and CR LF are allowed)");
    // Each NUL after the first line, and the last line's missing CR LF, less the 20 shown.
    EXPECT_EQ(run.lines[20], start + std::to_string(size - 8 + 1 - 20) + " more faults");
    EXPECT_LT(largestChildBytes(), 100'000'000LL);
}

struct NotAFileCase
{
    const char* name;
    const char* option;
    const char* setting;
    const char* what;
};

class NotAFile : public testing::TestWithParam<NotAFileCase>
{
};

TEST_P(NotAFile, IsRefusedWithOneLineUnread)
{
    const NotAFileCase& c = GetParam();
    const inputs_test::ScratchInputs scratch;
    std::string path = scratch.path("input");
    if (std::string(c.name).find("Fifo") != std::string::npos)
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
    else
        path = "/dev/zero";
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files[c.option] = path;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, std::vector<std::string>{ std::string("check-inputs: error: ") + c.setting + ": " +
                                                   path + ": " + c.what });
}

const char kFifo[] = "a fifo (named pipe), not a file; name the file itself";
const char kDevice[] = "a device, not a file; name the file itself";

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAFile,
    testing::Values(NotAFileCase{ "FifoAsReadme", "--readme", "README= / ORRINVALE_README", kFifo },
                    NotAFileCase{ "FifoAsProgram", "--program", "PROGRAM= / ORRINVALE_PROGRAM", kFifo },
                    NotAFileCase{ "DeviceAsGuide", "--guide", "GUIDE= / ORRINVALE_GUIDE", kDevice },
                    NotAFileCase{ "DeviceAsLicense", "--license", "LICENSE= / ORRINVALE_LICENSE", kDevice }),
    [](const testing::TestParamInfo<NotAFileCase>& info) { return info.param.name; });

}  // namespace
