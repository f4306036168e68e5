// The text rules around characters of more than one byte, in a readme: each character is one
// fault at its first byte, the next fault is found right after its last byte, a sequence that
// is no character (cut short, overlong, a surrogate, past U+10FFFF) is a fault in each of its
// bytes, and all of it holds where the check's pieces of the file meet.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "piece_reader.h"
#include "run_check.h"
#include "scratch_inputs.h"

namespace
{

const char kTitle[] = "Readme\r\n";
const char kTab[] = "a tab; replace it with blanks (only printable ASCII (0x20-0x7E) and CR LF are allowed)";
// Begins with a blank because notUtf8() puts the byte's value in front of it.
const char kNotUtf8[] = " is not printable ASCII; save the text as ASCII";
const char kLf[] =
    "an LF without CR before it; every line ends in CR LF: convert the line ends with unix2dos";

// The expected text for a byte that belongs to no character, as in "byte 0xC0 is not printable
// ASCII; save the text as ASCII". It names no code point, as there is none.
std::string notUtf8(const char* byte)
{
    return std::string("byte ") + byte + kNotUtf8;
}

// The expected text for a whole character: `byte` is its first byte and `code` its code point.
// With `ascii` the advice names the replacement; left null it is the general one.
std::string character(const char* byte, const char* code, const char* ascii = nullptr)
{
    const std::string what =
        std::string("byte ") + byte + " is not printable ASCII (the UTF-8 character " + code + "); ";
    return what + (ascii ? std::string("replace the character ") + code + " with " + ascii
                         : "replace it with ASCII and save the text as ASCII");
}

// One second line of a readme and the faults it must give.
struct TextCase
{
    const char* name;
    std::string secondLine;           // after the title line, before its CR LF
    // Without the command's prefix and the path, which the test puts in front.
    std::vector<std::string> faults;  // "line, byte: what", in order
    // False leaves the file to end right after secondLine, for the case where the end of the file
    // cuts a character short.
    bool endsWithCrLf = true;
};

// A function and not a constant array, as the rows join their texts at run time with the helpers
// above.
std::vector<TextCase> textCases()
{
    // The places follow from the bytes: in "a\xE2\x80\x99\tb" the character takes bytes 2 to 4, so
    // the tab is byte 5. The rows come in pairs on both sides of a limit: ED 9F BF is U+D7FF and
    // valid, ED A0 80 would be the surrogate U+D800; F4 8F BF BF is U+10FFFF, F4 90 80 80 would be
    // U+110000. An invalid sequence gives one fault for each byte. NoBreakSpace splits its literal
    // because the b would otherwise be read as a further hex digit of \xA0.
    return {
        { "ThreeBytesThenATab",
          "a\xE2\x80\x99\tb",
          { "line 2, byte 2: " + character("0xE2", "U+2019", "'"), "line 2, byte 5: " + std::string(kTab) } },
        { "TwoCharactersSideBySide",
          "\xC3\xA9\xC3\xA9",
          { "line 2, byte 1: " + character("0xC3", "U+00E9"),
            "line 2, byte 3: " + character("0xC3", "U+00E9") } },
        { "FourBytesThenAControlByte",
          "\xF0\x9F\x98\x80x\x01",
          { "line 2, byte 1: " + character("0xF0", "U+1F600"),
            "line 2, byte 6: control byte 0x01; remove it (only printable ASCII (0x20-0x7E) and CR LF are "
            "allowed)" } },
        { "CutShortByTheLineEnd",
          "ab\xE2\x80\r\n\tc",
          { "line 2, byte 3: " + notUtf8("0xE2"), "line 2, byte 4: " + notUtf8("0x80"),
            "line 3, byte 1: " + std::string(kTab) } },
        { "CutShortByAnLf",
          "\xE2\x80\nx",
          { "line 2, byte 1: " + notUtf8("0xE2"), "line 2, byte 2: " + notUtf8("0x80"),
            "line 2, byte 3: " + std::string(kLf) } },
        { "OverlongTwoBytes",
          "\xC0\xAF",
          { "line 2, byte 1: " + notUtf8("0xC0"), "line 2, byte 2: " + notUtf8("0xAF") } },
        { "OverlongThreeBytes",
          "\xE0\x80\xAF",
          { "line 2, byte 1: " + notUtf8("0xE0"), "line 2, byte 2: " + notUtf8("0x80"),
            "line 2, byte 3: " + notUtf8("0xAF") } },
        { "LowestThreeBytes", "\xE0\xA0\x80", { "line 2, byte 1: " + character("0xE0", "U+0800") } },
        { "Surrogate",
          "\xED\xA0\x80",
          { "line 2, byte 1: " + notUtf8("0xED"), "line 2, byte 2: " + notUtf8("0xA0"),
            "line 2, byte 3: " + notUtf8("0x80") } },
        { "HighestBeforeSurrogates", "\xED\x9F\xBF", { "line 2, byte 1: " + character("0xED", "U+D7FF") } },
        { "PastTheLastCodePoint",
          "\xF4\x90\x80\x80",
          { "line 2, byte 1: " + notUtf8("0xF4"), "line 2, byte 2: " + notUtf8("0x90"),
            "line 2, byte 3: " + notUtf8("0x80"), "line 2, byte 4: " + notUtf8("0x80") } },
        { "TheLastCodePoint", "\xF4\x8F\xBF\xBF", { "line 2, byte 1: " + character("0xF4", "U+10FFFF") } },
        { "OverlongFourBytes",
          "\xF0\x8F\xBF\xBF",
          { "line 2, byte 1: " + notUtf8("0xF0"), "line 2, byte 2: " + notUtf8("0x8F"),
            "line 2, byte 3: " + notUtf8("0xBF"), "line 2, byte 4: " + notUtf8("0xBF") } },
        { "LeadBeforeACharacter",
          "\xC3\xC3\xA9",
          { "line 2, byte 1: " + notUtf8("0xC3"), "line 2, byte 2: " + character("0xC3", "U+00E9") } },
        { "CutShortByACharacter",
          "\xE2\x80\xC3\xA9",
          { "line 2, byte 1: " + notUtf8("0xE2"), "line 2, byte 2: " + notUtf8("0x80"),
            "line 2, byte 3: " + character("0xC3", "U+00E9") } },
        { "ContinuationAlone", "x\x80y", { "line 2, byte 2: " + notUtf8("0x80") } },
        { "NoBreakSpace",
          "a\xC2\xA0"
          "b",
          { "line 2, byte 2: " + character("0xC2", "U+00A0", " ") } },
        { "LeadByteAtTheFilesEnd",
          "ab\xC3",
          { "line 2, byte 3: " + notUtf8("0xC3"),
            "line 2, byte 4: the last line does not end in CR LF; end it with CR LF" },
          false },
    };
}

// Shows a failing row by its name; it must stay in the namespace of TextCase for GoogleTest to
// find it.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextCharacters : public testing::TestWithParam<TextCase>
{
};

// Each row has at least one fault, so the status must be 1 throughout, and comparing the full
// lists also catches a second fault reported inside a character.
TEST_P(TextCharacters, GiveOneFaultEachAtTheirFirstByte)
{
    const TextCase& c = GetParam();
    const inputs_test::ScratchInputs scratch;
    const std::string path =
        scratch.write("Readme.txt", kTitle + c.secondLine + (c.endsWithCrLf ? "\r\n" : ""));
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--readme"] = path;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> expected;
    for (const std::string& fault : c.faults)
        expected.push_back("check-inputs: error: README= / ORRINVALE_README: " + path + ": " + fault);
    EXPECT_EQ(run.lines, expected);
}

// ValuesIn copies the rows, so the temporary vector may go once this line has run.
INSTANTIATE_TEST_SUITE_P(Characters, TextCharacters, testing::ValuesIn(textCases()),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A character of three bytes, then a tab, starting at each place around where two of the
// check's pieces meet, on one long first line.
class PieceBoundary : public testing::TestWithParam<int>
{
};

// The line is `at` letters, then the three bytes of U+2014 and a tab. Offsets count from 0 and the
// reported bytes from 1, so the character is expected at at + 1 and the tab, three bytes on, at at
// + 4. With -2, two of its bytes lie before offset kPieceBytes and the third lies on it. The size
// comes from PieceReader itself, so the test follows if the pieces change.
TEST_P(PieceBoundary, NeitherSplitsACharacterNorLosesTheNextFault)
{
    const std::uint64_t at = inputs::PieceReader::kPieceBytes + GetParam();
    const inputs_test::ScratchInputs scratch;
    const std::string path = scratch.write("Readme.txt", std::string(at, 'x') + "\xE2\x80\x94\t\r\n");
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--readme"] = path;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    const std::string start = "check-inputs: error: README= / ORRINVALE_README: " + path + ": line 1, byte ";
    EXPECT_EQ(run.lines, (std::vector<std::string>{ start + std::to_string(at + 1) + ": " +
                                                        character("0xE2", "U+2014", "-"),
                                                    start + std::to_string(at + 4) + ": " + kTab }));
}

// -2 and -1 split the character and -3 puts the boundary between it and the tab. From -4 down both
// lie before the boundary, from 0 up both lie after it.
INSTANTIATE_TEST_SUITE_P(Offsets, PieceBoundary, testing::Values(-12, -9, -8, -4, -3, -2, -1, 0, 1, 5));

// Past the lines shown the faults are counted, a character as one.
TEST(TextCharactersCounted, PastTheLinesShownACharacterCountsOnce)
{
    // 30 characters of two bytes give 30 faults, 20 shown and 10 counted. Counted by bytes there
    // would be 60, and the last line would say 40.
    const inputs_test::ScratchInputs scratch;
    std::string text = kTitle;
    for (int i = 0; i < 30; ++i)
        text += "\xC3\xA9";
    const std::string path = scratch.write("Readme.txt", text + "\r\n");
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--readme"] = path;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    ASSERT_EQ(run.lines.size(), 21u);
    // The characters start at bytes 1, 3, 5 and so on, so the twentieth is at 2 x 20 - 1 = 39.
    EXPECT_EQ(run.lines[19], "check-inputs: error: README= / ORRINVALE_README: " + path +
                                 ": line 2, byte 39: " + character("0xC3", "U+00E9"));
    EXPECT_EQ(run.lines[20], "check-inputs: error: README= / ORRINVALE_README: " + path + ": 10 more faults");
}

}  // namespace
