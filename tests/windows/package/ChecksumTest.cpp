// Every installer the build makes carries the PE CheckSum of its own file and a seal (the
// file's length and CRC-32) that the start-up check compares; a copy damaged in any of the
// ways a download or a disk damages a file agrees with neither, while a signed copy agrees.
#include <gtest/gtest.h>

#include <windows.h>

#include <imagehlp.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Damage.h"
#include "Files.h"
#include "ImageChecksum.h"
#include "PeImage.h"
#include "ProductNames.h"
#include "ScratchFolder.h"
#include "SetupModule.h"
#include "resource.h"

namespace
{
const char kMarker[] = "ImgSeal1";

std::wstring Wide(const std::string& path)
{
    std::wstring wide(path.size() + 1, L'\0');
    const int length =
        ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

// A little-endian field of the file; 0, and a failure, where the file ends before it: a file
// that is not the installer the test expects is read no further than its end.
uint32_t LoadField(const std::string& bytes, size_t at, size_t size)
{
    uint32_t value = 0;
    if (at > bytes.size() || size > bytes.size() - at)
    {
        ADD_FAILURE() << "the file ends before offset " << at + size;
        return 0;
    }
    memcpy(&value, bytes.data() + at, size);
    return value;
}

uint32_t Load32(const std::string& bytes, size_t at)
{
    return LoadField(bytes, at, 4);
}

// The seal's place: its marker, once in the file.
size_t SealAt(const std::string& bytes)
{
    const size_t at = bytes.find(kMarker, 0, 8);
    EXPECT_NE(at, std::string::npos) << "no seal";
    EXPECT_EQ(bytes.find(kMarker, at + 1, 8), std::string::npos) << "a second seal";
    return at == std::string::npos ? 0 : at;
}

bool IsIntact(const std::string& path, size_t sealAt)
{
    return FileIsIntact(Wide(path).c_str(), static_cast<DWORD>(sealAt)) != FALSE;
}

bool ChecksumHolds(std::string bytes)
{
    DWORD recorded = 0;
    DWORD computed = 0;
    return ::CheckSumMappedFile(&bytes[0], static_cast<DWORD>(bytes.size()), &recorded, &computed) !=
               nullptr &&
           recorded != 0 && recorded == computed;
}

// CRC-32/ISO-HDLC a bit at a time: the definition, apart from the installer's sliced table.
uint32_t BitwiseCrc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Where the headers keep what the seal leaves out, and where the resources start in the file;
// a failure where the file is no PE32 installer.
struct Headers
{
    size_t checksumAt = 0;
    size_t certificateAt = 0;
    size_t resourcesAt = 1;
};

Headers HeadersOf(const std::string& bytes)
{
    Headers headers;
    pe::Image image;
    const pe::Fault fault = image.Read(bytes.data(), bytes.size());
    const std::optional<uint32_t> certificate = image.DirectoryEntryAt(pe::kCertificateDirectory);
    const pe::Section* resources = image.SectionOf(image.DirectoryOf(pe::kResourceDirectory).address);
    if (fault != pe::Fault::None || !certificate || resources == nullptr)
    {
        ADD_FAILURE() << "no PE32 installer: " << pe::Describe(fault);
        return headers;
    }
    headers.checksumAt = image.ChecksumAt();
    headers.certificateAt = *certificate;
    headers.resourcesAt = resources->rawAt;
    return headers;
}

TEST(PackageChecksum, EveryInstallerHoldsTheSumAndTheSealOfItsFile)
{
    const std::vector<std::string> installers = Installers();
    EXPECT_GE(installers.size(), 4u) << "the test builds were not found";
    for (const std::string& installer : installers)
    {
        SCOPED_TRACE(installer);
        const std::string bytes = ReadFileBytes(installer);
        ASSERT_GT(bytes.size(), 4096u);
        EXPECT_TRUE(ChecksumHolds(bytes));

        // The seal's CRC is that of the file with the CheckSum, the certificate entry and the
        // seal's value counted as zero.
        const size_t seal = SealAt(bytes);
        const Headers headers = HeadersOf(bytes);
        std::string covered = bytes;
        memset(&covered[seal + 8], 0, 8);
        memset(&covered[headers.checksumAt], 0, 4);
        memset(&covered[headers.certificateAt], 0, 8);
        EXPECT_EQ(Load32(bytes, seal + 8), bytes.size()) << "the sealed length";
        EXPECT_EQ(Load32(bytes, seal + 12), BitwiseCrc32(covered)) << "the sealed CRC-32";
        EXPECT_TRUE(IsIntact(installer, seal));
        EXPECT_EQ(headers.resourcesAt % 4096, 0u) << "the resources start off a page, so Wine copies them";
    }
}

struct Row
{
    damage::Kind kind;
    int copies;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << damage::Name(row.kind);
}

class PackageChecksumDamage : public ::testing::TestWithParam<Row>
{
protected:
    ScratchFolder folder_;
};

// Each copy is refused; those the CheckSum alone lets through are made so, which shows.
TEST_P(PackageChecksumDamage, IsRefusedByTheCheck)
{
    const std::string setup = ReadFileBytes(SetupExePath());
    damage::Parts parts;
    std::string error;
    ASSERT_TRUE(damage::FindParts(setup, ReadFileBytes(PROGRAM_PAYLOAD_FILE), ReadFileBytes(BANNER_FILE),
                                  ReadFileBytes(SetupExePath() + ".map"), "_ZN9CSetupDlg7InstallEv", parts,
                                  error))
        << error;
    const size_t seal = SealAt(setup);
    std::mt19937 random(static_cast<unsigned>(GetParam().kind) + 17);
    for (int i = 0; i < GetParam().copies; ++i)
    {
        std::string where;
        const std::string copy = damage::Damaged(setup, parts, GetParam().kind, random, where);
        SCOPED_TRACE(where);
        ASSERT_NE(copy, setup);
        ASSERT_TRUE(WriteBytes(folder_ / "Setup.exe", copy));
        if (damage::KeepsChecksum(GetParam().kind))
        {
            EXPECT_TRUE(ChecksumHolds(copy)) << "the CheckSum alone would have let it through";
        }
        EXPECT_FALSE(IsIntact(folder_ / "Setup.exe", seal));
    }
}

const Row kRows[] = {
    { damage::Kind::FlipBit, 20 },        { damage::Kind::CutShort, 5 },
    { damage::Kind::Appended, 5 },        { damage::Kind::AppendedUnseen, 1 },
    { damage::Kind::ZeroedChecksum, 1 },  { damage::Kind::SwappedWords, 20 },
    { damage::Kind::ComplementPair, 20 }, { damage::Kind::CancellingFlips, 20 },
    { damage::Kind::SwappedBlocks, 20 },  { damage::Kind::ResourceId, 20 },
    { damage::Kind::CodeAfterCheck, 20 }, { damage::Kind::FlipBitNearEnd, 20 },
};

INSTANTIATE_TEST_SUITE_P(Copies, PackageChecksumDamage, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info)
                         { return damage::Name(info.param.kind); });

enum class Signing
{
    AsSigned,
    PaddingNotZero,
    BytesAfterTheTable,
    ChangedAfterSigning,
    PaddedAWholeAlignmentMore,
};

struct SignedRow
{
    const char* label;
    Signing signing;
    size_t oddBytes;  // bytes of an unsealed tail the seal covers, so signing pads
    bool agrees;
};

void PrintTo(const SignedRow& row, std::ostream* out)
{
    *out << row.label;
}

// A copy sealed anew over `tail` added: its length then needs signing's padding.
std::string ResealedWithTail(const std::string& setup, size_t seal, size_t tail)
{
    std::string copy = setup + std::string(tail, '\x5A');
    const size_t checksumAt = HeadersOf(copy).checksumAt;
    std::string covered = copy;
    memset(&covered[seal + 8], 0, 8);
    memset(&covered[checksumAt], 0, 4);
    const uint32_t length = static_cast<uint32_t>(copy.size());
    const uint32_t crc = BitwiseCrc32(covered);
    memcpy(&copy[seal + 8], &length, 4);
    memcpy(&copy[seal + 12], &crc, 4);
    const uint32_t checksum = damage::ChecksumOf(copy);
    memcpy(&copy[checksumAt], &checksum, 4);
    return copy;
}

class PackageChecksumSigned : public ::testing::TestWithParam<SignedRow>
{
protected:
    ScratchFolder folder_;
};

// Signing adds zeros up to a multiple of eight and the certificate table, names the table in
// the data directory and writes the CheckSum anew: the seal still holds, and nothing else may
// differ.
TEST_P(PackageChecksumSigned, AgreesOnlyWhenSigningAloneChangedIt)
{
    const std::string setup = ReadFileBytes(SetupExePath());
    ASSERT_GT(setup.size(), 4096u) << SetupExePath();
    const size_t seal = SealAt(setup);
    const std::string unsigned_ = ResealedWithTail(setup, seal, GetParam().oddBytes);
    ASSERT_TRUE(WriteBytes(folder_ / "Unsigned.exe", unsigned_));
    ASSERT_TRUE(IsIntact(folder_ / "Unsigned.exe", seal)) << "the resealed copy";

    std::mt19937 random(5);
    std::string copy = damage::SignedLike(unsigned_, random);
    const Headers headers = HeadersOf(copy);
    const size_t table = Load32(copy, headers.certificateAt);
    ASSERT_EQ(table, (unsigned_.size() + 7) / 8 * 8);
    switch (GetParam().signing)
    {
    case Signing::AsSigned:
        break;
    case Signing::PaddingNotZero:
        copy[unsigned_.size()] = 1;
        break;
    case Signing::BytesAfterTheTable:
        copy += std::string(8, '\0');
        break;
    case Signing::ChangedAfterSigning:
        copy[seal - 100] ^= 0x01;
        copy[seal - 99] ^= 0x01;
        break;
    case Signing::PaddedAWholeAlignmentMore:
    {
        // Eight zeros more before the table, which moves with them: no signing tool pads so.
        copy.insert(table, 8, '\0');
        const uint32_t moved = static_cast<uint32_t>(table + 8);
        memcpy(&copy[headers.certificateAt], &moved, 4);
        break;
    }
    }
    const uint32_t checksum = damage::ChecksumOf(copy);
    memcpy(&copy[headers.checksumAt], &checksum, 4);
    ASSERT_TRUE(WriteBytes(folder_ / "Setup.exe", copy));

    EXPECT_EQ(GetParam().agrees, IsIntact(folder_ / "Setup.exe", seal));
}

const SignedRow kSignedRows[] = {
    { "Signed", Signing::AsSigned, 0, true },
    { "SignedAfterPadding", Signing::AsSigned, 3, true },
    // The most padding signing adds, and one alignment more.
    { "SignedAfterSevenBytesOfPadding", Signing::AsSigned, 1, true },
    { "EightBytesOfPadding", Signing::PaddedAWholeAlignmentMore, 0, false },
    { "FifteenBytesOfPadding", Signing::PaddedAWholeAlignmentMore, 1, false },
    { "PaddingNotZero", Signing::PaddingNotZero, 3, false },
    { "BytesAfterTheTable", Signing::BytesAfterTheTable, 0, false },
    { "ChangedAfterSigning", Signing::ChangedAfterSigning, 0, false },
};

INSTANTIATE_TEST_SUITE_P(Copies, PackageChecksumSigned, ::testing::ValuesIn(kSignedRows),
                         [](const ::testing::TestParamInfo<SignedRow>& info) { return info.param.label; });

// The bytes the process heap holds in use, as HeapWalk finds them.
SIZE_T HeapBytesInUse()
{
    const HANDLE heap = ::GetProcessHeap();
    SIZE_T used = 0;
    PROCESS_HEAP_ENTRY entry = {};
    ::HeapLock(heap);
    while (::HeapWalk(heap, &entry))
    {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
            used += entry.cbData;
    }
    ::HeapUnlock(heap);
    return used;
}

// The check reads through a buffer of its own (FileIsIntact in Setup/ImageChecksum.cpp) and gives
// it back: run again and again, it leaves the heap as it found it.
TEST(PackageChecksum, TheCheckGivesItsBufferBack)
{
    const std::string installer = Installers().front();
    const size_t sealAt = SealAt(ReadFileBytes(installer));
    const std::wstring path = Wide(installer);
    ASSERT_NE(FileIsIntact(path.c_str(), static_cast<DWORD>(sealAt)), FALSE);
    const SIZE_T before = HeapBytesInUse();
    for (int run = 0; run < 8; ++run)
    {
        FileIsIntact(path.c_str(), static_cast<DWORD>(sealAt));
    }
    const SIZE_T after = HeapBytesInUse();
    EXPECT_LT(after, before + 64 * 1024)
        << "the heap held " << before << " bytes before eight checks and " << after << " after";
}

TEST(PackageChecksumOfOtherFiles, AFileThatIsNoExecutableOrIsMissingNeverAgrees)
{
    ScratchFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "Readme.txt", std::string(8192, 'r')));

    EXPECT_FALSE(IsIntact(folder / "Readme.txt", 1000));
    EXPECT_FALSE(IsIntact(folder / "Missing.exe", 1000));
}
}
