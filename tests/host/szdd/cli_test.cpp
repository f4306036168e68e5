// The szdd command as a build script sees it: exit status, output files and its one-line
// messages on bad input.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compressor.h"
#include "file_bytes.h"
#include "run_szdd.h"
#include "szdd_file.h"
#include "test_inputs.h"

namespace
{

namespace fs = std::filesystem;
using szdd_test::bytesOf;
using szdd_test::CliResult;
using szdd_test::runSzdd;
using Bytes = std::vector<std::uint8_t>;

// Gives each test a scratch folder and helpers that take bare file names inside it. The process id
// keeps test processes running side by side apart; tests in one process reuse the path in turn,
// which works because TearDown removes it.
class CliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("szdd_cli_" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const
    {
        return (dir_ / name).string();
    }

    std::string write(const std::string& name, const Bytes& bytes) const
    {
        szdd_test::writeBytes(path(name), bytes);
        return path(name);
    }

    Bytes read(const std::string& name) const
    {
        return szdd_test::readBytes(path(name));
    }

    CliResult run(const std::vector<std::string>& args) const
    {
        return runSzdd(args, dir_ / "stderr");
    }

    fs::path dir_;
};

// A failure is exactly one line that names the file and contains `problem`.
void expectFailure(const CliResult& result, const std::string& file, const std::string& problem)
{
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find(problem), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find(file), std::string::npos) << result.errors;
    // Has to come before the next check: on an empty string find() gives npos and size() - 1 wraps
    // to the same value, so silence would pass as one line.
    ASSERT_FALSE(result.errors.empty());
    // The first newline must be the last character, which rules out both a second line and an
    // unfinished one.
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
}

TEST_F(CliTest, CompressExpandAndVerifyRoundTrip)
{
    const Bytes original = szdd_test::executableLike(200000, 31);
    const std::string in = write("program.exe", original);
    ASSERT_EQ(run({ "compress", in, path("program.ex_") }).status, 0);
    ASSERT_EQ(run({ "expand", path("program.ex_"), path("expanded.exe") }).status, 0);
    EXPECT_EQ(read("expanded.exe"), original);
    const CliResult verified = run({ "verify", path("program.ex_"), in });
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(verified.errors, "");
}

// One malformed file. `name` becomes the test's suffix, so it must be unique and fit in an
// identifier; `problem` is text the error line must contain.
struct BadFile
{
    const char* name;
    Bytes file;
    const char* problem;
};

void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

// Well-formed: the low three bits of 0x07 mark three literals, so the body gives the 3 bytes the
// header promises.
const Bytes kAbc = szdd_test::szddFile(3, { 0x07, 'a', 'b', 'c' });

// Takes the file by value, so kAbc stays intact for the other cases; `index` must lie inside it.
Bytes withByte(Bytes file, std::size_t index, std::uint8_t value)
{
    file[index] = value;
    return file;
}

// CliTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadFileTest : public CliTest, public testing::WithParamInterface<BadFile>
{
};

TEST_P(BadFileTest, ExpandAndVerifyRefuseIt)
{
    const BadFile& c = GetParam();
    const std::string bad = write("bad.ex_", c.file);
    const std::string original = write("original", bytesOf("abc"));
    expectFailure(run({ "expand", bad, path("out") }), bad, c.problem);
    EXPECT_FALSE(fs::exists(path("out")));
    expectFailure(run({ "verify", bad, original }), bad, c.problem);
}

// In BodyLongerThanHeader, bit 0 of 0x1E is clear, so a reference gives 3 blanks, and four
// literals make it 7 bytes against 6; the file's 21 bytes are just what 6 expanded bytes allow (14
// + 6 + 1), so the size check lets it through. In ReferencePastHeader each 0xF0 0xFF copies 15 + 3
// = 18 bytes: the output goes 1, 19, 37 and passes 20 in the second reference. ShortHeader splits
// its string because \x33A would read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    testing::Values(BadFile{ "Empty", {}, "header too short: 0 of 14 bytes" },
                    BadFile{ "ShortHeader",
                             bytesOf("SZDD\x88\xF0\x27\x33"
                                     "A"),
                             "header too short: 9 of 14 bytes" },
                    BadFile{ "WrongMagic", withByte(kAbc, 3, 'X'), "wrong magic" },
                    BadFile{ "ModeB", withByte(kAbc, 8, 'B'), "unsupported compression mode 66" },
                    BadFile{ "HalfReference", szdd_test::szddFile(4, { 0x01, 'a', 0xF0 }),
                             "ends inside a back-reference" },
                    BadFile{ "BodyShorterThanHeader", szdd_test::szddFile(10, { 0x07, 'a', 'b', 'c' }),
                             "body expands to 3 bytes but the header gives 10" },
                    // A back-reference to three blanks, then literals past the header's length.
                    BadFile{ "BodyLongerThanHeader",
                             szdd_test::szddFile(6, { 0x1E, 0x00, 0x00, 'a', 'b', 'c', 'd' }),
                             "body expands past the 6 bytes given in the header" },
                    // Even as literals only, 2 bytes take at most a control byte and themselves.
                    BadFile{ "LongerThanAnyBodyForItsLength", szdd_test::szddFile(2, { 0x07, 'a', 'b', 'c' }),
                             "18 bytes, more than any SZDD file of 2 expanded bytes (at most 17)" },
                    BadFile{ "ReferencePastHeader",
                             szdd_test::szddFile(20, { 0x01, 'a', 0xF0, 0xFF, 0xF0, 0xFF }),
                             "body expands past the 20 bytes given in the header" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliTest, VerifyNamesHowTheOriginalDiffers)
{
    const std::string szdd = write("hello.tx_", szdd_test::szddFile(5, { 0x1F, 'h', 'e', 'l', 'l', 'o' }));
    // Offsets count from 0: "hellO" first departs from "hello" at index 4.
    expectFailure(run({ "verify", szdd, write("changed", bytesOf("hellO")) }), szdd, "at byte 4");
    expectFailure(run({ "verify", szdd, write("longer", bytesOf("hello!")) }), szdd,
                  "expands to 5 bytes but");
    // Here the file to be named is the missing original, not the compressed one.
    expectFailure(run({ "verify", szdd, path("missing") }), path("missing"), "cannot open");
    EXPECT_EQ(run({ "verify", szdd, write("same", bytesOf("hello")) }).status, 0);
}

TEST_F(CliTest, CompressRefusesMoreThanItTakesBeforeReading)
{
    const std::string huge = path("huge");
    // resize_file needs an existing file, so an empty one is made first.
    std::ofstream(huge).close();
    fs::resize_file(huge, szdd::kMaxInputLength + 1);  // sparse: no disk space needed
    expectFailure(run({ "compress", huge, path("huge.sz_") }), huge,
                  "2147483648 bytes; szdd compresses at most 2147483647");
    EXPECT_FALSE(fs::exists(path("huge.sz_")));
}

TEST_F(CliTest, ExpandRefusesAFileLongerThanItsHeaderAllowsBeforeReadingIt)
{
    const std::string huge = write("huge.ex_", szdd_test::szddFile(100, {}));
    // As a plain int, 5 << 30 would overflow.
    fs::resize_file(huge, std::uintmax_t{ 5 } << 30);  // sparse: no disk space needed
    // The limit is the 14-byte header, 100 literals and 13 control bytes, one for every eight
    // literals or part of eight: 127.
    const std::string problem =
        "5368709120 bytes, more than any SZDD file of 100 expanded bytes (at most 127)";
    expectFailure(run({ "expand", huge, path("out") }), huge, problem);
    EXPECT_FALSE(fs::exists(path("out")));
    // As long as the header says, so the original's length gives verify nothing to object to.
    expectFailure(run({ "verify", huge, write("original", Bytes(100, 0)) }), huge, problem);
}

TEST_F(CliTest, CompressNamesAMissingInput)
{
    expectFailure(run({ "compress", path("absent"), path("out") }), path("absent"), "cannot open");
}

// Status 2 sets misuse apart from the 1 of a failed run. The cases are no arguments, one too few
// and an unknown command.
TEST_F(CliTest, WrongArgumentsPrintUsage)
{
    for (const auto& args :
         std::vector<std::vector<std::string>>{ {}, { "expand", "a" }, { "pack", "a", "b" } })
    {
        const CliResult result = run(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.errors.rfind("usage: szdd compress IN OUT", 0), 0u) << result.errors;
    }
}

}  // namespace
