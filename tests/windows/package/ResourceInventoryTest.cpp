// The nine resources Setup.exe carries, and the form of each.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "Files.h"
#include "PackageInputs.h"
#include "ProductVersion.h"
#include "SameBytes.h"
#include "SetupModule.h"

namespace
{
// The first test lists every resource of the loaded installer through three nested enumerations,
// types, then names, then languages, and compares the whole set with the expected one. The others
// fetch one resource by type and id and check its size, its fields or its bytes against the input
// file. Names come either as small integers carried in the pointer or as strings, and both become
// text here so that one set can hold them.
std::string NameText(LPCSTR name)
{
    return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name);
}

// The state the nested callbacks share through their LONG_PTR argument. The outer callbacks set
// type and name before going a level down, so the innermost can join them: type 5, name 9 and
// language 2057 give "5/9/2057".
struct Walk
{
    std::set<std::string> entries;  // every resource as "type/id/language"
    std::string type;
    std::string name;
};

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR context)
{
    Walk& walk = *reinterpret_cast<Walk*>(context);
    walk.entries.insert(walk.type + "/" + walk.name + "/" + std::to_string(language));
    // TRUE asks for the next language; FALSE would end the enumeration.
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR context)
{
    reinterpret_cast<Walk*>(context)->name = NameText(name);
    // The inner result is passed on, so a failure below also stops the walk over the names.
    return ::EnumResourceLanguagesA(module, type, name, OnLanguage, context);
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR context)
{
    reinterpret_cast<Walk*>(context)->type = NameText(type);
    return ::EnumResourceNamesA(module, type, OnName, context);
}

std::set<std::string> Inventory(HMODULE module)
{
    Walk walk;
    ::EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&walk));
    // The enumeration's own result is not looked at: a walk that stops early leaves entries out,
    // and the comparison with the expected set shows it.
    return walk.entries;
}

// Copies the bytes out, so the offset need not be aligned for T. Nothing here checks the range:
// callers first assert a size that covers offset + sizeof(T).
template <typename T>
T At(const std::string& bytes, size_t offset)
{
    T value;
    memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class PackageResources : public ::testing::Test
{
protected:
    SetupModule setup_;
};

TEST_F(PackageResources, AreExactlyNineAllInEnglishUnitedKingdom)
{
    const std::set<std::string> expected = {
        "5/9/2057",      "14/9/2057",          "3/1/2057",           "2/103/2057", "TEXT/104/2057",
        "TEXT/109/2057", "ORRINVALE/107/2057", "ORRINVALE/108/2057", "16/1/2057",
    };
    // Set equality fails on a missing resource and on an extra one, and a changed language counts
    // as both.
    EXPECT_EQ(expected, Inventory(setup_.Handle()));
}

TEST_F(PackageResources, TheDialogTemplateIsExtended)
{
    const std::string dialog = setup_.Resource(RT_DIALOG, 9);

    EXPECT_EQ(1622u, dialog.size())
        << "bytes of IDD_SETUP, the wizard's template in Setup/resources/Setup.rc: 1,622 for the template "
           "as it is laid out, its 15 controls and their texts";
    ASSERT_GE(dialog.size(), 4u);
    EXPECT_EQ(1, At<WORD>(dialog, 0)) << "template version";
    EXPECT_EQ(0xFFFF, At<WORD>(dialog, 2)) << "extended template signature";
}

TEST_F(PackageResources, TheGroupIconNamesOne32By32SixteenColourIcon)
{
    const std::string group = setup_.Resource(RT_GROUP_ICON, 9);
    // A 6-byte header and one 14-byte entry: 6 + 14 = 20. This assertion also keeps the reads
    // below, up to offset 19, inside the resource.
    ASSERT_EQ(20u, group.size()) << "bytes of the group icon IDI_SETUP (Setup/resources/Setup.rc): 20 for "
                                    "one entry, the one image of Setup/resources/Setup.ico";

    EXPECT_EQ(0, At<WORD>(group, 0)) << "reserved";
    EXPECT_EQ(1, At<WORD>(group, 2)) << "icon type";
    EXPECT_EQ(1, At<WORD>(group, 4)) << "entries";
    EXPECT_EQ(32, At<BYTE>(group, 6)) << "width";
    EXPECT_EQ(32, At<BYTE>(group, 7)) << "height";
    EXPECT_EQ(16, At<BYTE>(group, 8)) << "colours";
    EXPECT_EQ(0, At<BYTE>(group, 9)) << "reserved";
    EXPECT_EQ(1, At<WORD>(group, 10)) << "planes";
    EXPECT_EQ(4, At<WORD>(group, 12)) << "bits per pixel";
    // A 40-byte header, 16 palette entries of 4 bytes, 32 x 32 pixels at half a byte and a mask of
    // one bit a pixel: 40 + 64 + 512 + 128 = 744.
    EXPECT_EQ(744u, At<DWORD>(group, 14)) << "image bytes, as Setup/resources/Setup.ico has them";
    // The entry names its image by resource id, which is why icon 1 is fetched next and must have
    // the size recorded here.
    EXPECT_EQ(1, At<WORD>(group, 18)) << "image id";
    EXPECT_EQ(744u, setup_.Resource(RT_ICON, 1).size())
        << "bytes of icon image 1 of IDI_SETUP, Setup/resources/Setup.ico: 744 for 32 x 32 pixels of 16 "
           "colours";
}

TEST_F(PackageResources, TheBannerIsA561By150TrueColourBitmap)
{
    const std::string banner = setup_.Resource(RT_BITMAP, 103);
    // Bitmap rows are padded to a multiple of four bytes: 561 x 3 = 1683 becomes 1684, and 1684 x
    // 150 = 252600. With the 40-byte header that makes 252640.
    ASSERT_EQ(252640u, banner.size())
        << "bytes of IDB_BANNER as the package carries it: a 40-byte header and 561 x 150 pixels of 24 bits, "
           "from "
        << BANNER_INPUT;

    const BITMAPINFOHEADER header = At<BITMAPINFOHEADER>(banner, 0);
    EXPECT_EQ(40u, header.biSize);
    EXPECT_EQ(561, header.biWidth);
    EXPECT_EQ(150, header.biHeight) << "rows bottom-up";
    EXPECT_EQ(1, header.biPlanes);
    EXPECT_EQ(24, header.biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), header.biCompression);
    EXPECT_EQ(252600u, header.biSizeImage);
    EXPECT_EQ(2835, header.biXPelsPerMeter);
    EXPECT_EQ(2835, header.biYPelsPerMeter);
    // No colour table, so the pixels start straight after the header, at offset 40.
    EXPECT_EQ(0u, header.biClrUsed);
}

TEST_F(PackageResources, TheBannersPixelsAreTheConfiguredBitmaps)
{
    const std::string banner = setup_.Resource(RT_BITMAP, 103);
    const std::string input = ReadFileBytes(BANNER_INPUT);
    // The input's pixels follow its file header (14 bytes) and information header (40 bytes).
    ASSERT_GE(input.size(), 54u + 252600u) << BANNER_INPUT;
    ASSERT_EQ(252640u, banner.size())
        << "bytes of IDB_BANNER as the package carries it: a 40-byte header and 561 x 150 pixels of 24 bits, "
           "from "
        << BANNER_INPUT;
    // The resource has no file header, hence 40 on one side and 54 on the other. The sizes
    // asserted above matter, because compare throws when an offset lies past the end and shortens
    // a range that runs over it.
    EXPECT_TRUE(banner.compare(40, 252600, input, 54, 252600) == 0)
        << "the banner's pixels differ from those of " << BANNER_INPUT;
}

TEST_F(PackageResources, TheVersionBlockHasTheScriptsSize)
{
    EXPECT_EQ(740u, setup_.Resource(RT_VERSION, 1).size())
        << "bytes of version block 1, VS_VERSION_INFO in Setup/resources/Setup.rc: 740 for its fixed part, "
           "seven strings and one translation";
}

struct TextCase
{
    const char* label;
    WORD id;
    const char* input;
};

void PrintTo(const TextCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

// Takes the parameter interface alone, since the fixture already derives from Test and
// TestWithParam would bring in a second Test base.
class PackageTexts : public PackageResources, public ::testing::WithParamInterface<TextCase>
{
};

// The resource is the input file itself: no terminating NUL, every line end as it was.
TEST_P(PackageTexts, HoldTheInputFileByteForByte)
{
    const std::string input = ReadFileBytes(GetParam().input);
    ASSERT_FALSE(input.empty()) << GetParam().input;

    EXPECT_TRUE(SameBytes(input, setup_.Resource("TEXT", GetParam().id)));
}

const TextCase kTextCases[] = {
    { "License", 104, LICENSE_INPUT },
    { "Readme", 109, README_INPUT },
};

INSTANTIATE_TEST_SUITE_P(Package, PackageTexts, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.label; });

TEST_F(PackageResources, TheLicenseOpensWithTheVersionLine)
{
    const std::string version = ProductVersion();
    ASSERT_FALSE(version.empty()) << "the license input opens with \"" << LicenseFirstLine() << "\"";

    // Searching backwards from position 0 can match at the very start or not at all, so 0 means
    // the text opens with this line. The line end is part of the match, so a version 1.2 would not
    // pass for 1.20.
    EXPECT_EQ(0u, setup_.Resource("TEXT", 104).rfind("OrrinvaleRostermind V" + version + "\r\n", 0));
}
}
