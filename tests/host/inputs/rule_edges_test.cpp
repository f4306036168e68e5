// The input check beside the edges of its rules: every typographic character it knows an ASCII
// for and its neighbours that it does not, a section name of the whole eight bytes, and a bitmap
// that ends where the check starts to read its header's kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PeImage.h"
#include "run_check.h"
#include "scratch_inputs.h"

namespace
{

// Encodes a code point in two or three bytes, which is enough for the table below (U+009F to
// U+2123). It has no one-byte form for codes under 0x80 and no four-byte form for those over
// 0xFFFF, so new rows must stay between them. U+00A9 gives 0xC2 0xA9, U+2019 gives 0xE2 0x80 0x99.
std::string utf8(std::uint32_t code)
{
    std::string bytes;
    if (code < 0x800)
    {
        // The shift binds tighter than the |, so this is 0xC0 | (code >> 6): for 0xA9 that is 0xC0
        // | 2 = 0xC2.
        bytes += static_cast<char>(0xC0 | code >> 6);
    }
    else
    {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    }
    // Both lengths end in the same kind of byte, which carries the low six bits.
    bytes += static_cast<char>(0x80 | (code & 0x3F));
    return bytes;
}

// The one line the check gives with `file` in place of the good input `option`.
std::vector<std::string> linesFor(const char* option, const std::string& file)
{
    inputs_test::InputFiles files = inputs_test::goodInputs();
    files[option] = file;
    const inputs_test::CheckRun run = inputs_test::runCheck(files);
    // Checked here for all callers, so this helper suits only files that must be refused. It is an
    // EXPECT because an ASSERT returns without a value and cannot be used in a function that gives
    // one back.
    EXPECT_EQ(run.status, 1);
    return run.lines;
}

// A character and the advice the check must give for it.
struct Typographic
{
    std::uint32_t code;
    const char* ascii;  // what the check suggests; null for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Typographic. It makes a failing row show as "U+2019" and not as the raw bytes of the struct.
void PrintTo(const Typographic& row, std::ostream* out)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(row.code));
    *out << name;
}

class TypographicCharacters : public testing::TestWithParam<Typographic>
{
};

TEST_P(TypographicCharacters, AreToldTheirAsciiWhereTheCheckKnowsOne)
{
    const Typographic& row = GetParam();
    const inputs_test::ScratchInputs scratch;
    const std::string path =
        scratch.write("License.txt", "OrrinvaleRostermind V1.0\r\n" + utf8(row.code) + "\r\n");
    char code[80];
    // The byte goes through unsigned char first: where char is signed, 0xE2 would otherwise widen
    // to 0xFFFFFFE2. The finished text is 63 characters for these codes and fits the buffer of 80.
    std::snprintf(code, sizeof code, "byte 0x%02X is not printable ASCII (the UTF-8 character U+%04X); ",
                  static_cast<unsigned>(static_cast<unsigned char>(utf8(row.code)[0])),
                  static_cast<unsigned>(row.code));
    char character[32];
    std::snprintf(character, sizeof character, "U+%04X", static_cast<unsigned>(row.code));
    // With a known ASCII the advice names the character and its replacement; for U+00A0 that is a
    // blank, so the expected line ends in one. Without it the general advice stands.
    const std::string advice = row.ascii != nullptr
                                   ? std::string("replace the character ") + character + " with " + row.ascii
                                   : std::string("replace it with ASCII and save the text as ASCII");

    EXPECT_EQ(linesFor("--license", path),
              (std::vector<std::string>{ "check-inputs: error: LICENSE= / ORRINVALE_LICENSE: " + path +
                                         ": line 2, byte 1: " + code + advice }));
}

// Runs of known characters are set beside the codes just outside them: U+2018 to U+201A all become
// ', while U+2017 and U+201B must get no suggestion. A range in the check that is one too wide or
// too narrow fails here.
const Typographic kTypographic[] = {
    { 0x009F, nullptr }, { 0x00A0, " " },     { 0x00A1, nullptr }, { 0x00A8, nullptr }, { 0x00A9, "(C)" },
    { 0x00AA, nullptr }, { 0x00AD, nullptr }, { 0x00AE, "(R)" },   { 0x00AF, nullptr }, { 0x200F, nullptr },
    { 0x2010, "-" },     { 0x2011, "-" },     { 0x2012, "-" },     { 0x2013, "-" },     { 0x2014, "-" },
    { 0x2015, nullptr }, { 0x2017, nullptr }, { 0x2018, "'" },     { 0x2019, "'" },     { 0x201A, "'" },
    { 0x201B, nullptr }, { 0x201C, "\"" },    { 0x201D, "\"" },    { 0x201E, "\"" },    { 0x201F, nullptr },
    { 0x2021, nullptr }, { 0x2022, "*" },     { 0x2023, nullptr }, { 0x2025, nullptr }, { 0x2026, "..." },
    { 0x2027, nullptr }, { 0x2121, nullptr }, { 0x2122, "(TM)" },  { 0x2123, nullptr },
};

// The test names drop the plus sign ("U2019"), since GoogleTest takes only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(Licenses, TypographicCharacters, testing::ValuesIn(kTypographic),
                         [](const testing::TestParamInfo<Typographic>& info)
                         {
                             char name[16];
                             std::snprintf(name, sizeof name, "U%04X",
                                           static_cast<unsigned>(info.param.code));
                             return std::string(name);
                         });

// A linker writes a name of eight bytes without a terminator, the section's size right after it.
TEST(ProgramSectionNames, OfEightBytesAreNamedWhole)
{
    std::ifstream in(inputs_test::fixture("bad/ProgramCut.exe"), std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being read as the
    // declaration of a function.
    std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size matters to the expected line: the file ends at 0x200, which is the "offset 512"
    // looked for below.
    ASSERT_EQ(program.size(), 0x200u) << "the fixture: headers, then its first section cut off";
    pe::Image image;
    // Parsed only to find where the section table lies, so that the patch does not rest on a fixed
    // offset.
    ASSERT_EQ(image.Read(program.data(), program.size()), pe::Fault::None);
    ASSERT_FALSE(image.Sections().empty());
    const std::size_t table = image.Sections().front().headerAt;
    ASSERT_EQ(program.compare(table, 5, ".text"), 0) << "the fixture's first section";
    // The new name fills all eight bytes and leaves no terminator. Replacing eight bytes by eight
    // keeps each later offset as it was.
    program.replace(table, 8, ".eh_fram");
    // This is the first byte of the section's size, right behind the name. As 0x20 it is a blank
    // and not a terminator, so reading the name past its eight bytes would add to it, and the text
    // expected below would not match.
    program[table + 8] = 0x20;
    const inputs_test::ScratchInputs scratch;
    const std::string path = scratch.write("Program.exe", program);

    EXPECT_EQ(linesFor("--program", path),
              (std::vector<std::string>{ "check-inputs: error: PROGRAM= / ORRINVALE_PROGRAM: " + path +
                                         ": offset 512: the file ends before its section 1 (.eh_fram) does, "
                                         "at byte 1024: it is cut short" }));
}

// The header's kind is read once its size field is whole, at byte 18; an earlier end is an end
// inside the header.
TEST(BannerHeaders, AreToldTheirKindFromTheirEighteenthByte)
{
    const inputs_test::ScratchInputs scratch;
    const std::string start = "check-inputs: error: BANNER= / ORRINVALE_BANNER: ";
    // 2 bytes of signature, 12 zeros for the rest of the 14-byte file header, and a 4-byte size
    // field holding 12, low byte first. Both zero runs need their length given, as a string made
    // from a bare literal would stop at the first zero.
    std::string os2 = std::string("BM") + std::string(12, '\0') + std::string("\x0C\0\0\0", 4);
    ASSERT_EQ(os2.size(), 18u);
    const std::string whole = scratch.write("Whole.bmp", os2);
    // One byte less leaves three of the size field's four, so the header's kind cannot be told and
    // the end of the file at 17 is the fault.
    const std::string cut = scratch.write("Cut.bmp", os2.substr(0, 17));

    // Although this file also ends right after the size field, the line must name the header's
    // kind and not the early end.
    EXPECT_EQ(
        linesFor("--banner", whole),
        (std::vector<std::string>{ start + whole +
                                   ": offset 14: a 12-byte bitmap header; save it as a Windows 3 bitmap "
                                   "(40-byte header; ImageMagick: BMP3:)" }));
    EXPECT_EQ(
        linesFor("--banner", cut),
        (std::vector<std::string>{ start + cut + ": offset 17: the file ends inside the bitmap header" }));
}

}  // namespace
