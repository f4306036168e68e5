// The PE reader on a small hand-made PE32 file: its headers, sections, data directory and a
// resource read back; the same file cut at every length, and headers that contradict
// themselves or the file, each refused with its fault and read no further than its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "PeImage.h"

namespace
{

// The offsets chain from the PE header: 0x80 puts the optional header at 0x98, the section table
// at 0x178 and its end at 0x1C8, below the first section's data at 0x200.
const uint32_t kPe = 0x80;
const uint32_t kOptional = kPe + 24;
const uint32_t kTable = kOptional + 224;
const uint32_t kTableEnd = kTable + 2 * 40;
const uint32_t kResourcesAt = 0x400;  // in the file; at address 0x2000
// The entry for id 108: the table at 0x20 has a head of 16 bytes before its first entry.
const uint32_t kGuideEntry = kResourcesAt + 0x30;
// Address 0x2100 mapped into the file: 0x2100 - 0x2000 + 0x400.
const uint32_t kGuideDataAt = 0x500;
const uint32_t kFileSize = 0x600;

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Lowest byte first, as PE files store numbers, whatever the byte order of the host.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutSection(std::vector<uint8_t>& bytes, int index, const char* name, uint32_t address, uint32_t rawAt)
{
    const size_t header = kTable + 40 * index;
    // Copied without its terminator, as the zeroed image supplies the padding. The field holds 8
    // bytes, so a longer name would run into the sizes after it.
    std::memcpy(&bytes[header], name, std::strlen(name));
    Put32(bytes, header + 8, 0x200);
    Put32(bytes, header + 12, address);
    Put32(bytes, header + 16, 0x200);
    Put32(bytes, header + 20, rawAt);
}

// A table of the resource directory with one entry, at `at` from its start.
void PutResourceTable(std::vector<uint8_t>& bytes, uint32_t at, bool named, uint32_t name, uint32_t next)
{
    // Named and numbered entries are counted apart, so the single entry raises just one of the two
    // counts.
    Put16(bytes, kResourcesAt + at + 12, named ? 1 : 0);
    Put16(bytes, kResourcesAt + at + 14, named ? 0 : 1);
    // The top bit of `name` marks an offset to text rather than an id; the top bit of `next` marks
    // a further table rather than a data entry.
    Put32(bytes, kResourcesAt + at + 16, name);
    Put32(bytes, kResourcesAt + at + 20, next);
}

// Headers, a data section, and resources holding the type ORRINVALE with the resource 108 of
// language 0x409, whose 64 bytes lie at 0x500.
std::vector<uint8_t> HandMadeImage()
{
    std::vector<uint8_t> bytes(kFileSize, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put32(bytes, 0x3C, kPe);
    std::memcpy(&bytes[kPe], "PE\0\0", 4);
    Put16(bytes, kPe + 4, 0x14C);
    Put16(bytes, kPe + 6, 2);
    // 96 bytes of fixed fields and 16 directory entries of 8 bytes make 224, the same distance
    // that separates kOptional from kTable.
    Put16(bytes, kPe + 20, 224);
    Put16(bytes, kPe + 22, 0x0102);
    Put16(bytes, kOptional, 0x10B);
    Put32(bytes, kOptional + 28, 0x400000);
    Put32(bytes, kOptional + 92, 16);
    Put32(bytes, kOptional + 96 + 2 * 8, 0x2000);
    Put32(bytes, kOptional + 96 + 2 * 8 + 4, 0x100);
    PutSection(bytes, 0, ".data", 0x1000, 0x200);
    PutSection(bytes, 1, ".rsrc", 0x2000, kResourcesAt);

    // The type, id and language tables take 24 bytes each, clear of the text at 0x60 and the data
    // entry at 0x80. The last `next`, 0x80, has no top bit and so ends the walk at that data
    // entry.
    PutResourceTable(bytes, 0x00, true, 0x80000060, 0x80000020);
    PutResourceTable(bytes, 0x20, false, 108, 0x80000040);
    PutResourceTable(bytes, 0x40, false, 0x409, 0x80);
    const char type[] = "ORRINVALE";
    // The text is stored as a count, here 9, followed by 16-bit characters with no terminator.
    Put16(bytes, kResourcesAt + 0x60, sizeof type - 1);
    for (size_t c = 0; c + 1 < sizeof type; ++c)
        Put16(bytes, kResourcesAt + 0x62 + 2 * c, static_cast<uint8_t>(type[c]));
    // Unlike the offsets in the tables, this is an image address, so reaching the data also
    // depends on the section headers.
    Put32(bytes, kResourcesAt + 0x80, 0x2100);
    Put32(bytes, kResourcesAt + 0x84, 0x40);
    return bytes;
}

// Read from a copy of exactly its size, so that a read past its end is the sanitizer's finding.
struct Reading
{
    std::vector<uint8_t> bytes;
    pe::Image image;
    // Must stay declared last: members are initialised in this order, and Read needs `bytes`
    // filled and `image` constructed.
    pe::Fault fault;

    explicit Reading(std::vector<uint8_t> file)
        : bytes(std::move(file)), fault(image.Read(bytes.data(), bytes.size()))
    {
    }
};

TEST(PeImage, ReadsTheHeadersSectionsDirectoryAndAResource)
{
    const Reading read(HandMadeImage());
    ASSERT_EQ(read.fault, pe::Fault::None) << pe::Describe(read.fault);
    const pe::Image& image = read.image;
    EXPECT_EQ(image.PeAt(), kPe);
    EXPECT_EQ(image.Characteristics(), 0x0102);
    EXPECT_EQ(image.Magic(), 0x10B);
    EXPECT_EQ(image.ImageBase(), 0x400000u);
    EXPECT_EQ(image.ChecksumAt(), kOptional + 64);
    EXPECT_EQ(image.DirectoryCount(), 16u);
    EXPECT_EQ(image.DirectoryEntryAt(pe::kCertificateDirectory), kOptional + 96 + 4 * 8);
    EXPECT_EQ(image.DirectoryOf(pe::kResourceDirectory).address, 0x2000u);
    EXPECT_EQ(image.DirectoryOf(pe::kResourceDirectory).size, 0x100u);
    ASSERT_EQ(image.Sections().size(), 2u);
    EXPECT_EQ(image.Sections()[1].name, ".rsrc");
    EXPECT_EQ(image.Sections()[1].headerAt, kTable + 40);
    EXPECT_EQ(image.Sections()[1].rawAt, kResourcesAt);
    EXPECT_EQ(image.OffsetOf(0x2010, 4), kResourcesAt + 0x10);
    // The last four bytes that fit: 0x21FC + 4 is 0x2200, the section's end, while the next case
    // would end at 0x2202.
    EXPECT_EQ(image.OffsetOf(0x21FC, 4), kResourcesAt + 0x1FC);
    EXPECT_FALSE(image.OffsetOf(0x21FE, 4)) << "past its section's data";
    EXPECT_FALSE(image.OffsetOf(0x3000)) << "in no section";

    const std::optional<pe::Resource> guide = image.FindResource("ORRINVALE", 108);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->entryAt, kGuideEntry);
    EXPECT_EQ(guide->dataAt, kGuideDataAt);
    EXPECT_EQ(guide->dataSize, 0x40u);
    // One letter changed at the same length, then a mere prefix: a match needs both the length and
    // the characters to agree.
    EXPECT_FALSE(image.FindResource("ORRINVALF", 108));
    EXPECT_FALSE(image.FindResource("ORRINVAL", 108));
    EXPECT_FALSE(image.FindResource("ORRINVALE", 107));
    EXPECT_FALSE(image.FindResource(10, 108)) << "a type by number, where only the name is";
}

TEST(PeImage, ReadsAPe32PlusDirectoryAtItsOwnPlace)
{
    std::vector<uint8_t> bytes = HandMadeImage();
    Put16(bytes, kOptional, 0x20B);
    // 112 bytes of fixed fields and 16 directory entries of 8 bytes.
    Put16(bytes, kPe + 20, 240);
    bytes.insert(bytes.begin() + kTable, 16, 0);  // the wider header moves the table on
    // The insertion moved the sections' data by 16 bytes, so their file offsets must follow.
    // Addresses inside the image stay as they were, and the resource tables need no change.
    for (int i = 0; i < 2; ++i)
        Put32(bytes, kTable + 16 + 40 * i + 20, i == 0 ? 0x210 : kResourcesAt + 16);
    Put32(bytes, kOptional + 108, 16);
    // Only the address is set; the entry's size stays zero, and the resource is still expected to
    // be found.
    Put32(bytes, kOptional + 112 + 2 * 8, 0x2000);
    // The image base is 64 bits wide here, low half first. The high half overwrites the 0x400000
    // left from the PE32 layout, giving 0x140000000.
    Put32(bytes, kOptional + 24, 0x40000000);
    Put32(bytes, kOptional + 28, 0x1);
    const Reading read(bytes);
    ASSERT_EQ(read.fault, pe::Fault::None) << pe::Describe(read.fault);
    EXPECT_EQ(read.image.ImageBase(), 0x140000000u);
    EXPECT_EQ(read.image.DirectoryEntryAt(pe::kResourceDirectory), kOptional + 112 + 2 * 8);
    EXPECT_EQ(read.image.Sections()[1].headerAt, kTable + 16 + 40);
    ASSERT_TRUE(read.image.FindResource("ORRINVALE", 108));
    EXPECT_EQ(read.image.FindResource("ORRINVALE", 108)->dataAt, kGuideDataAt + 16);
}

// What the file cut to `length` bytes is refused for, and where.
struct Cut
{
    pe::Fault fault;
    uint64_t at;
};

// Each limit assumes the ones above it were passed, so the order matters. A cut at 300 bytes lies
// inside the optional header, yet counts as ending in the section table: past the magic at 0x98,
// the next thing required is everything up to 0x1C8.
Cut ExpectedCut(uint32_t length)
{
    if (length < 2)
        return { pe::Fault::NoMzSignature, 0 };
    if (length < 64)
        return { pe::Fault::EndsInMzHeader, length };
    if (length < kPe + 4)
        return { pe::Fault::NoPeSignature, kPe };
    if (length < kOptional + 2)
        return { pe::Fault::EndsInPeHeader, length };
    if (length < kTableEnd)
        return { pe::Fault::EndsInSectionTable, length };
    return { pe::Fault::None, 0 };
}

TEST(PeImage, AFileCutAtAnyLengthIsRefusedWhereItEnds)
{
    const std::vector<uint8_t> whole = HandMadeImage();
    // The full length is included, so the last round reads the uncut file.
    for (uint32_t length = 0; length <= whole.size(); ++length)
    {
        const Reading read(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        const Cut expected = ExpectedCut(length);
        ASSERT_EQ(read.fault, expected.fault)
            << "cut to " << length << " bytes: " << pe::Describe(read.fault);
        if (expected.fault != pe::Fault::None)
        {
            EXPECT_EQ(read.image.FaultAt(), expected.at) << "cut to " << length << " bytes";
            // After a fault the image must offer no directory, even where the cut left that
            // entry's bytes in place.
            EXPECT_FALSE(read.image.DirectoryEntryAt(pe::kResourceDirectory));
            continue;
        }
        // The headers whole, the resources cut: the guide is found only with all of its data.
        EXPECT_EQ(read.image.FindResource("ORRINVALE", 108).has_value(), length >= kGuideDataAt + 0x40)
            << "cut to " << length << " bytes";
    }
}

TEST(PeImage, HeadersGivenInPiecesAskForTheBytesTheyNeed)
{
    const std::vector<uint8_t> whole = HandMadeImage();
    std::vector<uint8_t> head(whole.begin(), whole.begin() + 64);
    pe::Image image;
    int reads = 1;
    // The third argument is the size of the whole file, which lets the reader tell bytes not yet
    // given from bytes that do not exist.
    while (image.Read(head.data(), head.size(), whole.size()) == pe::Fault::MoreBytesNeeded)
    {
        // A request that did not grow would repeat the same read; one beyond the file would take
        // the copy below past the end of `whole`.
        ASSERT_GT(image.BytesNeeded(), head.size());
        ASSERT_LE(image.BytesNeeded(), whole.size());
        head.assign(whole.begin(), whole.begin() + image.BytesNeeded());
        // The first read and at most three more.
        ASSERT_LE(++reads, 4);
    }
    EXPECT_EQ(image.fault(), pe::Fault::None) << pe::Describe(image.fault());
    EXPECT_EQ(head.size(), kTableEnd) << "the headers up to the section table's end, no more";
    EXPECT_FALSE(image.FindResource("ORRINVALE", 108)) << "the resources lie past the bytes given";
}

// One field of the headers changed so that it contradicts the others or the file.
struct Contradiction
{
    // Also the test's name in the suite, so it must be unique and made of letters and digits.
    const char* label;
    uint32_t at;
    uint32_t value;
    // 4 writes the whole value; anything else writes its low 16 bits.
    int size;
    pe::Fault fault;
    uint64_t faultAt;
};

class PeImageContradiction : public ::testing::TestWithParam<Contradiction>
{
};

TEST_P(PeImageContradiction, IsRefusedWithItsFault)
{
    const Contradiction& c = GetParam();
    std::vector<uint8_t> bytes = HandMadeImage();
    if (c.size == 4)
        Put32(bytes, c.at, c.value);
    else
        Put16(bytes, c.at, static_cast<uint16_t>(c.value));
    const Reading read(bytes);
    EXPECT_EQ(read.fault, c.fault) << pe::Describe(read.fault);
    EXPECT_EQ(read.image.FaultAt(), c.faultAt);
    EXPECT_FALSE(read.image.DirectoryEntryAt(pe::kResourceDirectory));
}

// Several values sit on a boundary or wrap in 32 bits. 0xFFFFFFFE + 4 becomes 2, and 0x80000000
// entries of 8 bytes become 0, so either would seem to fit if summed that narrowly. 17 entries
// need 96 + 17 * 8 = 232 bytes of the 224, and a size of 95 stops one byte before the directory.
INSTANTIATE_TEST_SUITE_P(
    Headers, PeImageContradiction,
    ::testing::Values(
        Contradiction{ "PeHeaderPastTheEnd", 0x3C, kFileSize, 4, pe::Fault::NoPeSignature, kFileSize },
        Contradiction{ "PeHeaderAtTheTopOfTheRange", 0x3C, 0xFFFFFFFE, 4, pe::Fault::NoPeSignature,
                       0xFFFFFFFE },
        Contradiction{ "PeHeaderAtTheMzHeader", 0x3C, 0, 4, pe::Fault::NoPeSignature, 0 },
        Contradiction{ "PeHeaderFourBytesFromTheEnd", 0x3C, kFileSize - 4, 4, pe::Fault::NoPeSignature,
                       kFileSize - 4 },
        Contradiction{ "RomImageMagic", kOptional, 0x107, 2, pe::Fault::NotPe, kOptional },
        Contradiction{ "SectionTablePastTheEnd", kPe + 6, 0xFFFF, 2, pe::Fault::EndsInSectionTable,
                       kFileSize },
        Contradiction{ "OptionalHeaderPastTheEnd", kPe + 20, 0xFFFF, 2, pe::Fault::EndsInSectionTable,
                       kFileSize },
        Contradiction{ "NoRoomForTheDirectory", kPe + 20, 95, 2, pe::Fault::ShortOptionalHeader, kPe + 20 },
        Contradiction{ "MoreDirectoryEntriesThanRoom", kOptional + 92, 17, 4, pe::Fault::ShortOptionalHeader,
                       kOptional + 92 },
        Contradiction{ "DirectoryCountOverflowing", kOptional + 92, 0x80000000, 4,
                       pe::Fault::ShortOptionalHeader, kOptional + 92 }),
    [](const ::testing::TestParamInfo<Contradiction>& info) { return info.param.label; });

// A resource directory that points past its section, into itself or nowhere: the resource is
// not found, and nothing past the file is read.
struct BrokenResources
{
    const char* label;
    uint32_t at;  // from the resource section's start
    uint32_t value;
    int size;
};

class PeImageBrokenResources : public ::testing::TestWithParam<BrokenResources>
{
};

TEST_P(PeImageBrokenResources, LeadNowhere)
{
    const BrokenResources& c = GetParam();
    std::vector<uint8_t> bytes = HandMadeImage();
    if (c.size == 4)
        Put32(bytes, kResourcesAt + c.at, c.value);
    else
        Put16(bytes, kResourcesAt + c.at, static_cast<uint16_t>(c.value));
    const Reading read(bytes);
    // Damage among the resources is no fault of the headers: Read must still succeed, and only the
    // lookup comes back empty.
    ASSERT_EQ(read.fault, pe::Fault::None) << pe::Describe(read.fault);
    EXPECT_FALSE(read.image.FindResource("ORRINVALE", 108));
}

// The offsets pick fields of the tables: 0x14, 0x34 and 0x54 are the `next` of the type, id and
// language entries, and 0x2C is the id table's count of names. A name at 0x1FF has its two-byte
// count straddling the section's end at 0x200. A data size of 0xFFFFFFFF added to 0x2100 wraps to
// 0x20FF, which would look like an end inside the section.
INSTANTIATE_TEST_SUITE_P(
    Resources, PeImageBrokenResources,
    ::testing::Values(BrokenResources{ "TypeTablePastTheSection", 0x14, 0x80000FF0, 4 },
                      BrokenResources{ "NameTextPastTheSection", 0x10, 0x800001FF, 4 },
                      BrokenResources{ "NameLongerThanTheSection", 0x60, 0xFFFF, 2 },
                      BrokenResources{ "EntriesCountedPastTheSection", 0x2C, 0xFFFF, 2 },
                      BrokenResources{ "IdTableLeadingBackToTheTypes", 0x34, 0x80000000, 4 },
                      BrokenResources{ "LanguageTableLeadingToItself", 0x54, 0x80000040, 4 },
                      BrokenResources{ "IdLeadingStraightToALeaf", 0x34, 0x80, 4 },
                      BrokenResources{ "DataPastItsSection", 0x84, 0x1000, 4 },
                      BrokenResources{ "DataSizeWrappingAround", 0x84, 0xFFFFFFFF, 4 },
                      BrokenResources{ "DataAtNoSection", 0x80, 0x9000, 4 }),
    [](const ::testing::TestParamInfo<BrokenResources>& info) { return info.param.label; });

}  // namespace
