// Each payload of the built package, written out and expanded by the platform's LZ
// functions, gives back the file it was made from.
#include <gtest/gtest.h>

#include <windows.h>
#include <lzexpand.h>

#include <cstring>
#include <ostream>
#include <string>

#include "Files.h"
#include "PackageInputs.h"
#include "SameBytes.h"
#include "ScratchFolder.h"
#include "SetupModule.h"

namespace
{
// Each payload in the case table is read from the built installer's module by its id, and the two
// tests judge it separately. One reads the header fields in memory and compares the recorded
// length with the input file; the other writes the payload to a scratch folder, has the platform
// expand it there and compares the result byte for byte. Neither test needs the other to have run
// first.
const char kMagic[] = "SZDD\x88\xF0\x27\x33";
// Eight bytes of kMagic, one for the mode, one for the character and four for the length: 8 + 1 +
// 1 + 4 = 14.
const size_t kHeaderSize = 14;

struct PayloadResourceCase
{
    const char* label;
    WORD id;
    const char* compressedName;
    const char* expandedName;
    const char* input;
};

void PrintTo(const PayloadResourceCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class PackagePayloads : public ::testing::TestWithParam<PayloadResourceCase>
{
protected:
    SetupModule setup_;
    ScratchFolder folder_;
};

TEST_P(PackagePayloads, HeaderRecordsModeAAndTheInputLength)
{
    const std::string payload = setup_.Resource("ORRINVALE", GetParam().id);
    const std::string input = ReadFileBytes(GetParam().input);
    ASSERT_GT(payload.size(), kHeaderSize);
    ASSERT_FALSE(input.empty());

    // The array also holds a closing NUL, so the length is given.
    EXPECT_EQ(std::string(kMagic, 8), payload.substr(0, 8));
    EXPECT_EQ('A', payload[8]) << "compression mode";
    EXPECT_EQ('\0', payload[9]) << "last character not recorded";
    DWORD length;
    // Copied rather than cast, since offset 10 is no multiple of four.
    memcpy(&length, payload.data() + 10, sizeof length);
    EXPECT_EQ(input.size(), length);
}

TEST_P(PackagePayloads, ExpandsThroughThePlatformToTheInput)
{
    const std::string compressed = folder_ / GetParam().compressedName;
    const std::string expanded = folder_ / GetParam().expandedName;
    const std::string payload = setup_.Resource("ORRINVALE", GetParam().id);
    ASSERT_TRUE(WriteBytes(compressed, payload));

    OFSTRUCT sourceRecord;
    OFSTRUCT destinationRecord;
    const INT source = ::LZOpenFileA(const_cast<LPSTR>(compressed.c_str()), &sourceRecord, OF_READ);
    const INT destination =
        ::LZOpenFileA(const_cast<LPSTR>(expanded.c_str()), &destinationRecord, OF_CREATE | OF_WRITE);
    ASSERT_GE(source, 0);
    ASSERT_GE(destination, 0);
    // LZCopy returns the count of bytes written, or a negative error code, so the length
    // comparison below also catches a failed expansion.
    const LONG written = ::LZCopy(source, destination);
    ::LZClose(source);
    ::LZClose(destination);

    const std::string input = ReadFileBytes(GetParam().input);
    EXPECT_EQ(static_cast<LONG>(input.size()), written);
    EXPECT_TRUE(SameBytes(input, ReadFileBytes(expanded)));
}

const PayloadResourceCase kPayloadResourceCases[] = {
    { "Program", 107, "Orrinvale.ex_", "Orrinvale.exe", PROGRAM_INPUT },
    { "Guide", 108, "Guide.pd_", "Guide.pdf", GUIDE_INPUT },
};

INSTANTIATE_TEST_SUITE_P(Package, PackagePayloads, ::testing::ValuesIn(kPayloadResourceCases),
                         [](const ::testing::TestParamInfo<PayloadResourceCase>& info)
                         { return info.param.label; });
}
