// The banner as the README says to make one, with ImageMagick, and the header fields a drawing
// program may leave at other values: the check takes each, and the banner the package gets has
// the package's own header over the same pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "run_check.h"
#include "run_command.h"
#include "scratch_inputs.h"

namespace
{

// Makes a banner with ImageMagick, sets at most one header field to another value, and passes it
// through the input check and then the banner normaliser. Both programs get the same changed file,
// and the normaliser's output is compared field by field with one fixed header and byte by byte
// with the input's pixels. Whole files are held in strings, and le32 and putLe32 read and write
// the header's fields in them.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Works from the highest byte down: 31 02 00 00 gives 0x231, which is 561. The cast to an unsigned
// byte stops a char of 0x80 or more from filling the upper bits with ones.
std::uint32_t le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

void putLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Offset 0 can mean "no change" because the file's "BM" stands there, not a field to vary.
struct HeaderCase
{
    const char* name;
    std::size_t field;  // offset in the file of a 32-bit header field to change; 0 for none
    std::uint32_t value;
};

class BannerRecipe : public testing::TestWithParam<HeaderCase>
{
protected:
    // A 561 x 150 picture written the README's way: `convert ... -type TrueColor BMP3:Banner.bmp`.
    std::string madeByRecipe()
    {
        const std::string path = scratch_.path("Banner.bmp");
        const host_test::CommandRun run = host_test::runCommand(
            IMAGEMAGICK_CONVERT,
            { "-size", "561x150", "gradient:navy-gold", "-type", "TrueColor", "BMP3:" + path },
            scratch_.path("convert.err"));
        // An ASSERT cannot be used in a function that returns a value; the caller's check of the
        // size stops the test instead.
        EXPECT_EQ(run.status, 0) << run.errors;
        return path;
    }

    inputs_test::ScratchInputs scratch_;
};

TEST_P(BannerRecipe, PassesTheCheckAndGetsThePackagesHeader)
{
    const HeaderCase& c = GetParam();
    std::string banner = readAll(madeByRecipe());
    // A row is 561 * 3 = 1683 bytes, padded to 1684, and 150 rows make 252600. The headers before
    // them take 14 + 40 bytes.
    ASSERT_EQ(banner.size(), 54u + 252600u);
    if (c.field != 0)
        putLe32(banner, c.field, c.value);
    const std::string input = scratch_.write("Input.bmp", banner);

    inputs_test::InputFiles files = inputs_test::goodInputs();
    files["--banner"] = input;
    const inputs_test::CheckRun check = inputs_test::runCheck(files);
    EXPECT_EQ(check.status, 0);
    EXPECT_TRUE(check.lines.empty()) << check.lines.front();

    const std::string output = scratch_.path("Packaged.bmp");
    const host_test::CommandRun run =
        host_test::runCommand(NORMALISE_BANNER_CLI, { input, output }, scratch_.path("normalise.err"));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string packaged = readAll(output);
    ASSERT_EQ(packaged.size(), 54u + 252600u);
    EXPECT_EQ(packaged.substr(0, 2), "BM");
    EXPECT_EQ(le32(packaged, 2), 54u + 252600u) << "file size";
    EXPECT_EQ(le32(packaged, 10), 54u) << "pixels at";
    EXPECT_EQ(le32(packaged, 14), 40u) << "header size";
    EXPECT_EQ(le32(packaged, 18), 561u) << "width";
    EXPECT_EQ(le32(packaged, 22), 150u) << "height, rows bottom-up";
    // Two 16-bit fields read as one number: 1 in the low half and 24 in the high half.
    EXPECT_EQ(le32(packaged, 26), 1u | 24u << 16) << "planes and bits per pixel";
    EXPECT_EQ(le32(packaged, 30), 0u) << "compression";
    EXPECT_EQ(le32(packaged, 34), 252600u) << "image size";
    EXPECT_EQ(le32(packaged, 38), 2835u) << "horizontal pixels per metre";
    EXPECT_EQ(le32(packaged, 42), 2835u) << "vertical pixels per metre";
    EXPECT_EQ(le32(packaged, 46), 0u) << "colours used";
    EXPECT_EQ(le32(packaged, 50), 0u) << "colours important";
    // Compared inside EXPECT_TRUE so that a failure does not print both pictures.
    EXPECT_TRUE(packaged.compare(54, std::string::npos, banner, 54, std::string::npos) == 0)
        << "the pixels are not the input's";
}

// The offsets match fields read back above: an image size of 0 must come out as 252600, for
// example, and a resolution of 3780 as 2835.
const HeaderCase kHeaderCases[] = {
    { "AsImageMagickWritesIt", 0, 0 },         { "ImageSizeZero", 34, 0 },
    { "OtherHorizontalResolution", 38, 3780 }, { "OtherVerticalResolution", 42, 3780 },
    { "ImportantColoursCounted", 50, 256 },
};

INSTANTIATE_TEST_SUITE_P(Headers, BannerRecipe, testing::ValuesIn(kHeaderCases),
                         [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

}  // namespace
