// Inputs larger than the installer expands or than Setup.exe may be, made as sparse files: a real header and
// a hole up to the size.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_check.h"

namespace
{

namespace fs = std::filesystem;

// Gives each test a folder for its stretched files and removes it afterwards, also when an
// assertion has failed.
class LargeInputs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so they rely on TearDown() having emptied it.
        dir_ = fs::temp_directory_path() / ("check_inputs_large_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
    }

    // A copy of a good fixture stretched to `size` bytes.
    std::string stretched(const std::string& fixture, const std::string& name, std::uintmax_t size)
    {
        // Copies the fixture, so its real header stays at the front, and then extends it; the
        // added part reads as zeros and takes little disk space where the file system supports
        // holes. copy_file throws if the target exists, so a name can be used once per test.
        const fs::path path = dir_ / name;
        fs::copy_file(inputs_test::fixture(fixture), path);
        fs::resize_file(path, size);
        return path.string();
    }

    // Set in SetUp() and valid until TearDown().
    fs::path dir_;
};

// The shifts start from an unsigned long long, since 2 << 30 does not fit a 32-bit int.
constexpr std::uintmax_t k1GiB = 1ull << 30;
constexpr std::uintmax_t k2GiB = 2ull << 30;

// 2 GiB is 2147483648 bytes, one more than a payload may hold, so this is the smallest size
// refused by that rule.
TEST_F(LargeInputs, AProgramPastTheExpandersLimitIsRefused)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = stretched("good/Program.exe", "Orrinvale.exe", k2GiB);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, std::vector<std::string>{
                             "check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: " + files["--program"] +
                             ": 2147483648 bytes; a payload holds at most 2147483647" });
}

// Twice 2 GiB is 4294967296, or 2 to the 32nd, which would become 0 in a 32-bit size and look like
// an empty file. The line must show the full number.
TEST_F(LargeInputs, AProgramOfFourGigabytesIsRefusedBeforeItIsRead)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = stretched("good/Program.exe", "Orrinvale.exe", 2 * k2GiB);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, std::vector<std::string>{
                             "check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: " + files["--program"] +
                             ": 4294967296 bytes; a payload holds at most 2147483647" });
}

// At 2147483647 bytes the guide just meets the payload limit, so that rule stays silent and the
// limit of 1073741824 for the whole installer has to refuse it.
TEST_F(LargeInputs, AGuideAtTheExpandersLimitStillMakesTooLargeAnInstaller)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--guide"] = stretched("good/Guide.pdf", "Guide.pdf", k2GiB - 1);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text. The total that follows is left open, because it depends on the other
    // inputs too.
    EXPECT_EQ(run.lines[0].rfind("check-inputs: error: GUIDE= / ORRINVALE_GUIDE: " + files["--guide"] +
                                     ": the installer would take up to ",
                                 0),
              0u)
        << run.lines[0];
    EXPECT_NE(run.lines[0].find(" bytes with it; Setup.exe holds at most 1073741824"), std::string::npos)
        << run.lines[0];
}

// 600000000 and 500000000 are each under 1073741824, but together they make 1100000000. Only one
// line comes, and it names the program, here the larger of the two.
TEST_F(LargeInputs, TwoPayloadsThatFitAloneButNotTogetherAreRefused)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = stretched("good/Program.exe", "Orrinvale.exe", 600000000);
    files["--guide"] = stretched("good/Guide.pdf", "Guide.pdf", 500000000);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("PROGRAM= / ORRINVALE_PROGRAM: " + files["--program"] +
                                ": the installer would take up to "),
              std::string::npos)
        << run.lines[0];
}

// The program alone is exactly as large as Setup.exe may be, so whatever else goes into the
// installer takes it over the limit.
TEST_F(LargeInputs, AProgramOfAGigabyteMakesTooLargeAnInstaller)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = stretched("good/Program.exe", "Orrinvale.exe", k1GiB);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("Setup.exe holds at most 1073741824"), std::string::npos) << run.lines[0];
}

// The counterpart to the refusals: 900000000 bytes leave 173741824 for everything else, so neither
// limit may be reported.
TEST_F(LargeInputs, AProgramOfNineHundredMegabytesFits)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = stretched("good/Program.exe", "Orrinvale.exe", 900000000);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.lines.empty()) << run.lines.front();
}

}  // namespace
