// The input check as the build runs it: each fixture beside the good ones, and the one line
// it must give (none for a good input).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_check.h"

namespace
{

using inputs_test::fixture;

// One row of the table: an input to swap in and everything the run must give back. The last two
// members have defaults, so a row with one fault or none can stop after `fault`. `status` and
// `fault` are separate on purpose: a warning has a line to expect and still status 0.
struct Case
{
    // Becomes the end of the test's name in GoogleTest, so it must be unique in the table and made
    // of letters and digits.
    const char* name;
    // Must be a key that goodInputs() fills in. Another spelling would add a sixth option to the
    // command instead of replacing one of the five files.
    const char* option;  // the input the fixture replaces
    // Used twice, through fixture() both times: as the path given to the command and as the path
    // the expected line must quote.
    const char* file;    // under the fixtures folder
    // What the command must exit with: 0 where the input is accepted, with or without a warning,
    // and 1 where it is refused.
    int status;
    // Left empty in the rows that expect no line, since the test returns before it reads it.
    const char* setting;  // the setting the line must name
    const char* fault;    // the rest of the line after the file; empty for no line
    // Swaps "error: " for "warning: " in the expected prefix. That prefix is shared, so it would
    // hold for the lines of `further` as well.
    bool warning = false;
    // Texts in the same form as `fault`, without the prefix. Their order matters, because the test
    // compares the whole list of lines.
    std::vector<const char*> further = {};  // the file's other faults, in their order
};

// The size is that of the required banner: 561 pixels of 3 bytes are 1683, padded to a multiple of
// four 1684, times 150 rows 252600. The rows with a wrong width or depth expect this same figure,
// although 560 pixels would give 1680 x 150 = 252000, so the size does not follow the faulty
// header. Offset 54 is the 14-byte file header plus the 40-byte bitmap header.
const char kShortPixels[] = "offset 54: the pixels end early: 0 of 252600 bytes";

// Offsets in the program and banner rows count from 0, lines and bytes in the text rows from 1.
// With the PE signature at 64, the file header starts at 68, its flags are at 68 + 18 = 86 and the
// optional header at 68 + 20 = 88. In a license, "OrrinvaleRostermind V" fills bytes 1 to 21, so
// the version starts at byte 22, and one of 92 characters breaks the limit of 91 at byte 22 + 91 =
// 113. A banner cut after 100 pixel bytes ends at 54 + 100 = 154.
const Case kCases[] = {
    { "GoodProgram", "--program", "good/Program.exe", 0, "", "" },
    { "GoodProgram64", "--program", "good/Program64.exe", 0, "", "" },
    { "ProgramMissing", "--program", "missing/Orrinvale.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "no such file" },
    { "ProgramIsAFolder", "--program", "good", 1, "PROGRAM= / ORRINVALE_PROGRAM", "not a file" },
    { "ProgramEmpty", "--program", "bad/LicenseEmpty.txt", 1, "PROGRAM= / ORRINVALE_PROGRAM", "empty" },
    { "ProgramIsAPdf", "--program", "good/Guide.pdf", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 0: no MZ signature: not a Windows executable (it is a PDF document)" },
    { "ProgramEndsInMzHeader", "--program", "bad/ProgramShort.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 32: the file ends inside the MZ header" },
    { "ProgramMsDosOnly", "--program", "bad/ProgramDos.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 64: no PE signature where the MZ header points (offset 60): not a Windows executable" },
    { "ProgramPeOffsetPastEnd", "--program", "bad/ProgramPePastEnd.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 65536: no PE signature where the MZ header points (offset 60): not a Windows executable" },
    { "ProgramWithoutOptionalHeader", "--program", "bad/ProgramNoOptionalHeader.exe", 1,
      "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 88: no PE32 optional header (magic 263): not a Windows executable" },
    { "ProgramNotExecutable", "--program", "bad/ProgramNotExecutable.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 86: the image is not marked executable: not a program" },
    { "ProgramIsADll", "--program", "bad/ProgramDll.dll", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 86: a DLL, not a program" },
    { "ProgramCutShort", "--program", "bad/ProgramCut.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 512: the file ends before its section 1 (.text) does, at byte 1024: it is cut short" },
    { "Program64CutShort", "--program", "bad/Program64Cut.exe", 1, "PROGRAM= / ORRINVALE_PROGRAM",
      "offset 768: the file ends before its section 1 (.text) does, at byte 1024: it is cut short" },

    { "GoodGuide", "--guide", "good/Guide.pdf", 0, "", "" },
    { "GuideWithoutPdfHeader", "--guide", "bad/GuideNoHeader.pdf", 1, "GUIDE= / ORRINVALE_GUIDE",
      "offset 0: does not begin with %PDF-: not a PDF document" },
    { "GuideIsTheProgram", "--guide", "good/Program.exe", 1, "GUIDE= / ORRINVALE_GUIDE",
      "offset 0: does not begin with %PDF-: not a PDF document (it is a Windows executable)" },

    { "GoodLicense", "--license", "good/License.txt", 0, "", "" },
    { "LicenseVersionJustFits", "--license", "good/LicenseVersionFits.txt", 0, "", "" },
    { "LicenseVersionOnePixelGroupTooWide", "--license", "good/LicenseVersionTooWide.txt", 0,
      "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 22: \"Version 2.0.1-rc1\" takes 86 pixels and the wizard's version label shows 84: it "
      "will be cut",
      true },
    { "LicenseLongestVersion", "--license", "good/LicenseLongestVersion.txt", 0,
      "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 22: \"Version "
      "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1"
      "\" takes 453 pixels and the wizard's version label shows 84: it will be cut",
      true },
    { "LicenseEmpty", "--license", "bad/LicenseEmpty.txt", 1, "LICENSE= / ORRINVALE_LICENSE", "empty" },
    { "LicenseUtf8ByteOrderMark", "--license", "bad/LicenseBom.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 1: a UTF-8 byte-order mark; save the text as plain ASCII without one" },
    { "LicenseUtf16", "--license", "bad/LicenseUtf16.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 1: a UTF-16 byte-order mark; save the text as plain ASCII" },
    { "LicenseUtf8Character",
      "--license",
      "bad/LicenseUtf8.txt",
      1,
      "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 11: byte 0xC2 is not printable ASCII (the UTF-8 character U+00A9); replace the character "
      "U+00A9 "
      "with (C)",
      false,
      { "line 6, byte 19: byte 0xE2 is not printable ASCII (the UTF-8 character U+2014); replace the "
        "character U+2014 "
        "with -",
        "line 6, byte 24: byte 0xC3 is not printable ASCII (the UTF-8 character U+00FC); replace it with "
        "ASCII and "
        "save the text as ASCII" } },
    { "LicenseLatin1Character", "--license", "bad/LicenseLatin1.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 2: byte 0xFC is not printable ASCII; save the text as ASCII" },
    { "LicenseTab", "--license", "bad/LicenseTab.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 1: a tab; replace it with blanks (only printable ASCII (0x20-0x7E) and CR LF are "
      "allowed)" },
    { "LicenseNul", "--license", "bad/LicenseNul.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 5: control byte 0x00; remove it (only printable ASCII (0x20-0x7E) and CR LF are "
      "allowed)" },
    { "LicenseLfLineEnds",
      "--license",
      "bad/LicenseLf.txt",
      1,
      "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 27: an LF without CR before it; every line ends in CR LF: convert the line ends with "
      "unix2dos",
      false,
      { "line 2, byte 23: an LF without CR before it; every line ends in CR LF: convert the line ends with "
        "unix2dos",
        "line 3, byte 1: an LF without CR before it; every line ends in CR LF: convert the line ends with "
        "unix2dos",
        "line 4, byte 18: an LF without CR before it; every line ends in CR LF: convert the line ends with "
        "unix2dos",
        "line 5, byte 1: an LF without CR before it; every line ends in CR LF: convert the line ends with "
        "unix2dos",
        "line 6, byte 13: an LF without CR before it; every line ends in CR LF: convert the line ends with "
        "unix2dos" } },
    { "LicenseBareCr", "--license", "bad/LicenseBareCr.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 4: a CR without LF after it; every line ends in CR LF: convert the line ends with "
      "unix2dos" },
    { "LicenseLastLineOpen", "--license", "bad/LicenseNoFinalCrLf.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 6, byte 13: the last line does not end in CR LF; end it with CR LF" },
    { "LicenseTitleWithoutV", "--license", "bad/LicenseNoV.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 21: the first line must begin \"OrrinvaleRostermind V\" and the version, as in "
      "\"OrrinvaleRostermind V1.2.5\"" },
    { "LicenseOtherTitle", "--license", "bad/LicenseOtherTitle.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 10: the first line must begin \"OrrinvaleRostermind V\" and the version, as in "
      "\"OrrinvaleRostermind V1.2.5\"" },
    { "LicenseNoVersion", "--license", "bad/LicenseNoVersion.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 22: no version after \"OrrinvaleRostermind V\"" },
    { "LicenseVersionOfNinetyTwo", "--license", "bad/LicenseVersion92.txt", 1, "LICENSE= / ORRINVALE_LICENSE",
      "line 1, byte 113: the version is 92 characters; the wizard shows at most 91" },

    { "GoodReadme", "--readme", "good/Readme.txt", 0, "", "" },
    { "ReadmeNeedsNoTitle", "--readme", "good/ReadmeOtherTitle.txt", 0, "", "" },
    { "ReadmeLfLineEnd", "--readme", "bad/ReadmeLf.txt", 1, "README= / ORRINVALE_README",
      "line 2, byte 15: an LF without CR before it; every line ends in CR LF: convert the line ends with "
      "unix2dos" },
    { "ReadmeByteOrderMark", "--readme", "bad/LicenseBom.txt", 1, "README= / ORRINVALE_README",
      "line 1, byte 1: a UTF-8 byte-order mark; save the text as plain ASCII without one" },

    { "BannerIsAText", "--banner", "good/License.txt", 1, "BANNER= / ORRINVALE_BANNER",
      "offset 0: no BM signature: not a bitmap file" },
    { "BannerWithV5Header", "--banner", "bad/BannerV5Header.bmp", 1, "BANNER= / ORRINVALE_BANNER",
      "offset 14: a 124-byte bitmap header; save it as a Windows 3 bitmap (40-byte header; ImageMagick: "
      "BMP3:)" },
    { "BannerTopDown",
      "--banner",
      "bad/BannerTopDown.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 22: rows stored top-down (negative height); store them bottom-up",
      false,
      { kShortPixels } },
    { "BannerWrongSize",
      "--banner",
      "bad/BannerWrongSize.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 18: 560 x 150 pixels; the banner is 561 x 150",
      false,
      { kShortPixels } },
    { "Banner32Bits",
      "--banner",
      "bad/Banner32Bits.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 28: 32 bits per pixel; the banner has 24",
      false,
      { kShortPixels } },
    { "BannerCompressed",
      "--banner",
      "bad/BannerCompressed.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 30: compressed pixels; the banner is stored uncompressed",
      false,
      { kShortPixels } },
    { "BannerColourTable",
      "--banner",
      "bad/BannerColourTable.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 46: a colour table; a 24-bit banner has none",
      false,
      { kShortPixels } },
    { "BannerGapBeforePixels",
      "--banner",
      "bad/BannerGap.bmp",
      1,
      "BANNER= / ORRINVALE_BANNER",
      "offset 10: pixels at offset 58; they follow the header directly, at 54",
      false,
      { kShortPixels } },
    { "BannerPixelsShort", "--banner", "bad/BannerShort.bmp", 1, "BANNER= / ORRINVALE_BANNER",
      "offset 154: the pixels end early: 100 of 252600 bytes" },
};

// Holds no state of its own; it only hands a Case to the test below, so each row runs the command
// afresh and the rows do not depend on one another.
class CheckInputs : public testing::TestWithParam<Case>
{
};

// Replaces one input, runs the command and compares its whole output with the lines built from the
// row. An extra line, a missing one or two in the wrong order all fail the test, not just a wrong
// text.
TEST_P(CheckInputs, GivesALineForEachFaultNamingTheSettingTheFileAndThePlace)
{
    const Case& c = GetParam();
    // The other four inputs stay good, so a line in the output can be put down to the fixture
    // swapped in next.
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files[c.option] = fixture(c.file);
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    // EXPECT rather than ASSERT, so that a wrong status still lets the lines be compared and
    // shown, which usually tells why the status differs.
    EXPECT_EQ(run.status, c.status);
    // The conversion to std::string makes this a test of the text; comparing the pointer with ""
    // would compare addresses.
    if (std::string(c.fault).empty())
    {
        // GoogleTest evaluates the streamed message only when the expectation fails, and then
        // there is at least one line, so front() is not called on an empty vector.
        EXPECT_TRUE(run.lines.empty()) << run.lines.front();
        return;
    }
    // For GuideWithoutPdfHeader this gives "check-inputs: error: GUIDE= / ORRINVALE_GUIDE: ", then
    // the fixture's full path and ": ". The path must be built by the same fixture() call as the
    // argument, since the command quotes the path it was given.
    const std::string start = std::string("check-inputs: ") + (c.warning ? "warning: " : "error: ") +
                              c.setting + ": " + fixture(c.file) + ": ";
    // The row's main fault comes first and the further ones after it, as the command must report
    // them.
    std::vector<std::string> expected = { start + c.fault };
    // BannerTopDown, for example, ends up with two lines that share one prefix: the one for offset
    // 22 and then kShortPixels.
    for (const char* fault : c.further)
        expected.push_back(start + fault);
    // Comparing the vectors as a whole covers count, order and text at once and needs no index
    // that could run past the end.
    EXPECT_EQ(run.lines, expected);
}

// Names each test after its row, as in Fixtures/CheckInputs.(test name)/GuideIsTheProgram, in
// place of a bare index that would shift when a row is added in the middle.
INSTANTIATE_TEST_SUITE_P(Fixtures, CheckInputs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Three bad inputs in one run must give four lines, because the top-down banner has two faults
// (see its row in the table). It shows that the check goes on to the next input after a fault. The
// lines come in the order program, license, banner, although InputFiles is a sorted map and puts
// --banner first on the command line, so the report's order is independent of the arguments'
// order.
TEST(CheckInputsTogether, EveryBadInputHasItsOwnLine)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--program"] = fixture("good/Guide.pdf");
    files["--license"] = fixture("bad/LicenseBom.txt");
    files["--banner"] = fixture("bad/BannerTopDown.bmp");
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    // ASSERT, because the lines below index up to 3 and must not run on a shorter list.
    ASSERT_EQ(run.lines.size(), 4u);
    // Only the setting's name is looked for here; the exact texts are held by the table above.
    EXPECT_NE(run.lines[0].find("PROGRAM= / ORRINVALE_PROGRAM"), std::string::npos);
    EXPECT_NE(run.lines[1].find("LICENSE= / ORRINVALE_LICENSE"), std::string::npos);
    EXPECT_NE(run.lines[2].find("BANNER= / ORRINVALE_BANNER"), std::string::npos);
    EXPECT_NE(run.lines[3].find("BANNER= / ORRINVALE_BANNER"), std::string::npos);
}

// A missing option is a wrong call rather than a bad input, and has status 2 to tell it from the 1
// of a refused file.
TEST(CheckInputsUsage, WantsEveryInput)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    // Erasing the entry leaves out both the option and its path, as runCheck() builds the two
    // arguments from one entry.
    files.erase("--banner");
    EXPECT_EQ(inputs_test::runCheck(files).status, 2);
}

}  // namespace
