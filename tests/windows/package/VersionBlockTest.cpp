// The version block of Setup.exe, as the system reads it and as it lies in the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "SetupModule.h"

namespace
{
// Checks the version resource of the built Setup.exe in two ways. The fixture loads the block
// through the version API before each of its tests, which then query the fixed part, the
// translation and the strings by path. The layout test takes the raw resource bytes from
// SetupModule instead and walks them with ReadNode and Children, from the root down to the string
// keys, so it also sees the order and number of entries, which queries by name do not show.
class PackageVersionBlock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DWORD handle = 0;
        const DWORD size = ::GetFileVersionInfoSizeA(path_.c_str(), &handle);
        // A size of 0 means the call failed; the fatal assertion here also keeps the test body
        // from running on an empty block.
        ASSERT_GT(size, 0u);
        block_.resize(size);
        ASSERT_TRUE(::GetFileVersionInfoA(path_.c_str(), 0, size, block_.data()));
    }

    // A string of the UK English, UTF-16 table; "(none)" when it is not there.
    std::string String(const char* key)
    {
        // The table name is the language and code page in hex: 0809, then 04b0, which is 1200.
        const std::string query = std::string("\\StringFileInfo\\080904b0\\") + key;
        char* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueA(block_.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
            !value)
            return "(none)";
        // VerQueryValueA points into block_, so the text is copied out as a std::string.
        return value;
    }

    const std::string path_ = SetupExePath();
    std::vector<char> block_;
};

TEST_F(PackageVersionBlock, FixedPartDescribesTheInstallerItself)
{
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block_.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(sizeof *fixed, length);

    EXPECT_EQ(VS_FFI_SIGNATURE, fixed->dwSignature);
    // Each half packs two numbers, high word first: 0x00010000 and 0x00000001 read 1, 0, 0, 1, the
    // same as the FileVersion string.
    EXPECT_EQ(0x00010000u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00010000u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00000001u, fixed->dwProductVersionLS);
    EXPECT_EQ(0x17u, fixed->dwFileFlagsMask);
    EXPECT_EQ(0u, fixed->dwFileFlags);
    EXPECT_EQ(4u, fixed->dwFileOS) << "32-bit Windows";
    EXPECT_EQ(1u, fixed->dwFileType) << "application";
    EXPECT_EQ(0u, fixed->dwFileSubtype);
    EXPECT_EQ(0u, fixed->dwFileDateMS);
    EXPECT_EQ(0u, fixed->dwFileDateLS);
}

TEST_F(PackageVersionBlock, TranslationIsUnitedKingdomEnglishInUnicode)
{
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(block_.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes, so 4 covers the two WORDs read below.
    ASSERT_EQ(4u, length) << "one language and code page";
    EXPECT_EQ(0x0809, translation[0]);
    EXPECT_EQ(1200, translation[1]);
}

TEST_F(PackageVersionBlock, StringsNameTheSetupApplicationAndNoMaker)
{
    EXPECT_EQ("OrrinvaleRostermind Setup Application", String("FileDescription"));
    EXPECT_EQ("1, 0, 0, 1", String("FileVersion"));
    EXPECT_EQ("Setup", String("InternalName"));
    EXPECT_NE(std::string::npos, String("LegalCopyright").find("2003"));
    EXPECT_EQ("Setup.exe", String("OriginalFilename"));
    EXPECT_EQ("OrrinvaleRostermind Setup Application", String("ProductName"));
    EXPECT_EQ("1, 0, 0, 1", String("ProductVersion"));

    EXPECT_EQ("(none)", String("CompanyName"));
    EXPECT_EQ("(none)", String("Comments"));
    EXPECT_EQ("(none)", String("LegalTrademarks"));
}

// One node of the block as it lies in the file: length, value length, type, UTF-16 key,
// value and children, each aligned on four bytes.
struct VersionNode
{
    std::string key;
    // Both pointers lead into the buffer that was parsed, which must outlive the node.
    const BYTE* children;
    const BYTE* end;
};

size_t AlignedToFour(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

VersionNode ReadNode(const BYTE* node)
{
    // Nothing here is checked against the buffer's size; the caller must pass a whole, well-formed
    // node.
    const WORD length = reinterpret_cast<const WORD*>(node)[0];
    const WORD valueLength = reinterpret_cast<const WORD*>(node)[1];
    const WORD type = reinterpret_cast<const WORD*>(node)[2];
    VersionNode read;
    size_t at = 6;
    for (; reinterpret_cast<const WCHAR*>(node + at)[0] != 0; at += 2)
        read.key += static_cast<char>(reinterpret_cast<const WCHAR*>(node + at)[0]);
    // Skips the key's terminating zero, then the padding. For VS_VERSION_INFO, 15 characters end
    // at 36, and 38 rounds up to 40.
    at = AlignedToFour(at + 2);
    // Text values (type 1) count their length in UTF-16 characters, binary ones in bytes, hence
    // the doubling.
    at = AlignedToFour(at + valueLength * (type == 1 ? 2 : 1));
    read.children = node + at;
    read.end = node + length;
    return read;
}

std::vector<VersionNode> Children(const VersionNode& parent)
{
    std::vector<VersionNode> children;
    for (const BYTE* child = parent.children; child < parent.end;)
    {
        children.push_back(ReadNode(child));
        // A node's length leaves out the padding before its next sibling, so the step is rounded
        // up: a length of 54 moves on by 56.
        child += AlignedToFour(reinterpret_cast<const WORD*>(child)[0]);
    }
    return children;
}

TEST(PackageVersionBlockLayout, HoldsOneTableOfSevenStringsInOrder)
{
    SetupModule setup;
    const std::string block = setup.Resource(RT_VERSION, 1);
    // Stops on a missing resource, which comes back empty, before ReadNode follows any pointer
    // into it.
    ASSERT_EQ(740u, block.size());
    const VersionNode root = ReadNode(reinterpret_cast<const BYTE*>(block.data()));
    ASSERT_EQ("VS_VERSION_INFO", root.key);

    const std::vector<VersionNode> parts = Children(root);
    ASSERT_EQ(2u, parts.size());
    EXPECT_EQ("StringFileInfo", parts[0].key);
    EXPECT_EQ("VarFileInfo", parts[1].key);
    const std::vector<VersionNode> tables = Children(parts[0]);
    ASSERT_EQ(1u, tables.size());
    EXPECT_EQ("080904b0", tables[0].key);

    std::vector<std::string> keys;
    for (const VersionNode& string : Children(tables[0]))
        keys.push_back(string.key);
    const std::vector<std::string> expected = { "FileDescription", "FileVersion",      "InternalName",
                                                "LegalCopyright",  "OriginalFilename", "ProductName",
                                                "ProductVersion" };
    EXPECT_EQ(expected, keys);
}
}
