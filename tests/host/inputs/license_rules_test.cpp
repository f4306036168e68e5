// The license as a release engineer may bring it: every fault of it in one run, each with
// what to do, and the versions on its first line that the wizard could not show right.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_check.h"
#include "scratch_inputs.h"

namespace
{

// The prefix up to the path. It is a char array, so what follows it in a sum must be a
// std::string, as `path` is, for + to join them.
const char kSetting[] = "check-inputs: error: LICENSE= / ORRINVALE_LICENSE: ";
// Plain ASCII with each line closed by CR LF, so that it adds no fault of its own and whatever is
// reported comes from the first line put before it.
const char kBody[] = "Orrinvale Systems Ltd.\r\n\r\nLICENSE AGREEMENT\r\n";

// Writes the text to the scratch folder and runs the check with it as the license beside four good
// inputs. The path goes back through `path` because the expected lines quote it and it differs
// from run to run. The caller owns `scratch`, whose destructor removes the file.
inputs_test::CheckRun checkLicense(const inputs_test::ScratchInputs& scratch, const std::string& text,
                                   std::string& path)
{
    path = scratch.write("License.txt", text);
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--license"] = path;
    return inputs_test::runCheck(files);
}

TEST(LicenseFaults, ALicenseWrittenOnLinuxGivesEveryFaultInOneRun)
{
    const inputs_test::ScratchInputs scratch;
    std::string path;
    const inputs_test::CheckRun run = checkLicense(
        scratch, "\xEF\xBB\xBFOrrinvaleRostermind V4.0.0\nThe maker\xE2\x80\x99s terms.\n", path);
    EXPECT_EQ(run.status, 1);
    const std::string start = kSetting + path + ": ";
    EXPECT_EQ(
        run.lines,
        (std::vector<std::string>{
            start + "line 1, byte 1: a UTF-8 byte-order mark; save the text as plain ASCII without one",
            start + "line 1, byte 30: an LF without CR before it; every line ends in CR LF: convert the line "
                    "ends with unix2dos",
            start + "line 2, byte 10: byte 0xE2 is not printable ASCII (the UTF-8 character U+2019); replace "
                    "the character U+2019 with '",
            start + "line 2, byte 21: an LF without CR before it; every line ends in CR LF: convert the line "
                    "ends with unix2dos",
        }));
}

// Thirty lines with one tab each give 30 faults: 20 are written out and the last line counts the
// other 10.
TEST(LicenseFaults, PastTwentyLinesAFileTheRestAreCounted)
{
    const inputs_test::ScratchInputs scratch;
    std::string text = "OrrinvaleRostermind V4.0.0\r\n";
    // Each pass adds one fault, at byte 18, since "a line with a tab" is 17 bytes long.
    for (int i = 0; i < 30; ++i)
        text += "a line with a tab\there\r\n";
    std::string path;
    const inputs_test::CheckRun run = checkLicense(scratch, text, path);
    EXPECT_EQ(run.status, 1);
    // Keeps the two indexes below from reading past the end if fewer lines come back.
    ASSERT_EQ(run.lines.size(), 21u);
    EXPECT_EQ(run.lines[19], kSetting + path +
                                 ": line 21, byte 18: a tab; replace it with blanks (only printable ASCII "
                                 "(0x20-0x7E) and CR LF are allowed)");
    EXPECT_EQ(run.lines[20], kSetting + path + ": 10 more faults");
}

// One first line of a license and what must be said of it.
struct TitleCase
{
    const char* name;
    // Without its line end, which the test adds; blanks at its end are part of the case.
    const char* firstLine;
    std::vector<const char*> faults;  // after the file's name; none for a good line
};

class LicenseTitle : public testing::TestWithParam<TitleCase>
{
};

// The rows hold only errors and no warnings, so the expected status follows from the list: 0 when
// it is empty and 1 otherwise.
TEST_P(LicenseTitle, GivesTheVersionsFaults)
{
    const TitleCase& c = GetParam();
    const inputs_test::ScratchInputs scratch;
    std::string path;
    // The conversion to std::string is needed for + to join the pieces, as two char pointers
    // cannot be added.
    const inputs_test::CheckRun run = checkLicense(scratch, std::string(c.firstLine) + "\r\n" + kBody, path);
    std::vector<std::string> expected;
    for (const char* fault : c.faults)
        expected.push_back(kSetting + path + ": " + fault);
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.status, c.faults.empty() ? 0 : 1);
}

// The title with its V is 21 bytes, so the version starts at byte 22. In BlanksBothSides the
// blanks take 22 and 23 and "2.0" takes 24 to 26, so the fault at the end is placed at 27, the
// first of the trailing blanks. Blanks alone count as no version and not as a leading blank, while
// a blank inside, as in "4 beta", is allowed.
const TitleCase kTitleCases[] = {
    { "PlainVersion", "OrrinvaleRostermind V4.0.0", {} },
    { "VersionWithWords", "OrrinvaleRostermind V4 beta", {} },
    { "BlankAfterV",
      "OrrinvaleRostermind V ",
      { "line 1, byte 22: no version after \"OrrinvaleRostermind V\"" } },
    { "OnlyBlanksAfterV",
      "OrrinvaleRostermind V   ",
      { "line 1, byte 22: no version after \"OrrinvaleRostermind V\"" } },
    { "WordVersion",
      "OrrinvaleRostermind Version 2.0",
      { "line 1, byte 22: the version begins with \"e\"; it starts with a digit right after "
        "\"OrrinvaleRostermind "
        "V\", as in \"OrrinvaleRostermind V1.2.5\"" } },
    { "LeadingBlank",
      "OrrinvaleRostermind V 2.0",
      { "line 1, byte 22: the version begins with a blank; it starts with a digit right after "
        "\"OrrinvaleRostermind V\", as in \"OrrinvaleRostermind V1.2.5\"" } },
    { "TrailingBlank",
      "OrrinvaleRostermind V2.0 ",
      { "line 1, byte 25: the version ends in a blank; remove the blanks at the line's end" } },
    { "BlanksBothSides",
      "OrrinvaleRostermind V  2.0  ",
      { "line 1, byte 22: the version begins with a blank; it starts with a digit right after "
        "\"OrrinvaleRostermind V\", as in \"OrrinvaleRostermind V1.2.5\"",
        "line 1, byte 27: the version ends in a blank; remove the blanks at the line's end" } },
};

INSTANTIATE_TEST_SUITE_P(FirstLines, LicenseTitle, testing::ValuesIn(kTitleCases),
                         [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

}  // namespace
