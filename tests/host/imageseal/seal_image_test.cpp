// seal-image's work on a small hand-made PE32 file: the resources moved to a page boundary of
// the file with the section table following them, and the relocations after them with them, the seal filled
// in over the right bytes, the CheckSum written anew, the same bytes when sealed again, and the files it must
// refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PeImage.h"
#include "run_command.h"
#include "sealed_file.h"

namespace
{

// Checks SealImage, SealFile and the seal-image command against one image built in memory.
// HandMadeImage lays it out from the offsets below; a test changes fields in its own copy with
// Put32 and Put16, seals it, and reads the result back with Get32 or pe::Image. The expected
// CRC-32 and CheckSum come from plain loops written here. SealImage changes a vector in place, and
// its result then serves as the expected content when SealFile does the same to a file on disk.
// The refusals run as one parameterised test with a row for each fault.
const uint32_t kPe = 0x80;
const uint32_t kOptional = kPe + 24;
// The optional header is 96 bytes of fields and 16 directory entries of 8 bytes, 224 in all, so
// the section table starts at 0x98 + 0xE0 = 0x178.
const uint32_t kSections = kOptional + 224;
const uint32_t kDataAt = 0x400;       // the data section's place in the file
const uint32_t kResourcesAt = 0x600;  // the resources' place: off a page
const uint32_t kRelocationsAt = 0x800;
// The seal takes 16 bytes: an 8-byte mark, the file's length at +8 and the CRC-32 at +12, both
// zero until the file is sealed.
const uint32_t kSealAt = kDataAt + 0x40;

// Overwrites bytes that are already there: the vector must reach at + 4, as nothing here grows it.
// Copying with memcpy lets the place be unaligned.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &bytes[at], sizeof value);
    return value;
}

// Fills one 40-byte header, counted from 0: index 2 starts at 0x178 + 80 = 0x1C8. The name goes
// without its ending zero into an 8-byte field that is still zero, so a name longer than 8
// characters would run into the virtual size.
void PutSection(std::vector<uint8_t>& bytes, int index, const char* name, uint32_t address, uint32_t rawAt)
{
    const size_t header = kSections + 40 * index;
    std::memcpy(&bytes[header], name, std::strlen(name));
    Put32(bytes, header + 8, 0x200);     // virtual size
    Put32(bytes, header + 12, address);  // virtual address
    Put32(bytes, header + 16, 0x200);    // raw size
    Put32(bytes, header + 20, rawAt);
}

// Headers, a data section holding the linker's zero seal, resources and relocations, each 512
// bytes, in that order, as the linker lays out an installer.
std::vector<uint8_t> HandMadeImage()
{
    std::vector<uint8_t> bytes(0xA00, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put32(bytes, 0x3C, kPe);
    std::memcpy(&bytes[kPe], "PE\0\0", 4);
    Put16(bytes, kPe + 4, 0x14C);
    Put16(bytes, kPe + 6, 3);     // sections
    Put16(bytes, kPe + 20, 224);  // optional header's size
    Put16(bytes, kOptional, 0x10B);
    Put32(bytes, kPe + pe::kDirectoryCountField, 16);
    // The resources' addresses start right where the data section's bytes end.
    Put32(bytes, kPe + pe::DirectoryEntry(pe::kResourceDirectory), 0x1200);
    Put32(bytes, kPe + pe::DirectoryEntry(pe::kResourceDirectory) + 4, 0x200);
    PutSection(bytes, 0, ".data", 0x1000, kDataAt);
    // .data holds the addresses 0x1000 to 0x11FF. A lookup that counted a section's end as inside
    // it would take .data for the holder of 0x1200 and move the wrong section.
    PutSection(bytes, 1, ".rsrc", 0x1200, kResourcesAt);
    PutSection(bytes, 2, ".reloc", 0x2000, kRelocationsAt);
    std::memcpy(&bytes[kSealAt], "ImgSeal1", 8);
    // Covers the resources and the relocations, 0x600 to 0x9FF, with 1, 8, 15 and so on, modulo
    // 256. Neighbours differ by 7, so a shift by one byte shows, and the pattern cannot form the
    // seal's mark by chance.
    for (uint32_t i = 0; i < 0x400; ++i)
        bytes[kResourcesAt + i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

// Takes each byte low bit first and xors the polynomial in whenever the bit shifted out is 1. With
// no bytes the result is ~0xFFFFFFFF, which is 0.
uint32_t BitwiseCrc32(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Takes a copy, so that zeroing the field leaves the caller's image alone. The size must be even,
// because the loop reads two bytes at a time.
uint32_t Checksum(std::vector<uint8_t> bytes)
{
    Put32(bytes, kPe + pe::kChecksumField, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 2)
    {
        sum += bytes[i] | (bytes[i + 1] << 8);
        // The carry is added back in at once: 0xFFFF + 0x0002 = 0x10001 becomes 0x0002. One fold
        // is enough, since two 16-bit values add up to 0x1FFFE at most.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return sum + static_cast<uint32_t>(bytes.size());
}

TEST(SealImage, MovesTheResourcesToAPageAndSealsTheFile)
{
    const std::vector<uint8_t> linked = HandMadeImage();
    std::vector<uint8_t> sealed = linked;
    std::string error;
    ASSERT_TRUE(SealImage(sealed, error)) << error;

    // The resources go from 0x600 up to the next multiple of 0x1000; the 0x400 bytes from there to
    // the old end move along, so the file ends at 0x1000 + 0x400.
    ASSERT_EQ(sealed.size(), 0x1400u) << "a gap up to the next page, then the resources and the relocations";
    pe::Image image;
    ASSERT_EQ(image.Read(sealed.data(), sealed.size()), pe::Fault::None);
    ASSERT_EQ(image.Sections().size(), 3u);
    EXPECT_EQ(image.Sections()[1].rawAt, 0x1000u) << "the resources' place in the section table";
    EXPECT_EQ(image.Sections()[2].rawAt, 0x1200u) << "the relocations' place: after the resources still";
    EXPECT_EQ(image.Sections()[0].rawAt, kDataAt) << "the data section stays";
    // Reads as many bytes of the sealed image as the linked one has after 0x600, which the size
    // asserted above makes sure are there.
    EXPECT_TRUE(std::equal(linked.begin() + kResourcesAt, linked.end(), sealed.begin() + 0x1000));
    // The gap starts at the resources' old place, so their old bytes must be cleared as well.
    EXPECT_TRUE(std::all_of(sealed.begin() + kResourcesAt, sealed.begin() + 0x1000,
                            [](uint8_t b) { return b == 0; }));

    EXPECT_EQ(Get32(sealed, kSealAt + 8), sealed.size()) << "the sealed length";
    // The CRC-32 is taken with the seal's length and CRC fields and the CheckSum all zero. It
    // cannot cover itself, and the CheckSum sums the finished seal, so it can only be written
    // after the CRC-32.
    std::vector<uint8_t> covered = sealed;
    std::memset(&covered[kSealAt + 8], 0, 8);
    std::memset(&covered[image.ChecksumAt()], 0, 4);
    EXPECT_EQ(Get32(sealed, kSealAt + 12), BitwiseCrc32(covered)) << "the sealed CRC-32";
    EXPECT_EQ(Get32(sealed, image.ChecksumAt()), Checksum(sealed));

    // The second run meets a seal already filled in and resources already on a page: it must
    // accept the first and not move the second again.
    std::vector<uint8_t> again = sealed;
    ASSERT_TRUE(SealImage(again, error)) << error;
    EXPECT_EQ(again, sealed) << "sealing again changed the file";
}

// Gives an empty vector for a file that cannot be opened, so a comparison with the expected bytes
// then fails.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return bytes;
    // An int keeps the byte 0xFF apart from EOF.
    for (int c; (c = std::fgetc(in)) != EOF;)
        bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
    return bytes;
}

// A seal that ends its section, and an image without resources, which stays where it is.
TEST(SealImage, FindsASealEndingItsSectionAndSealsAnImageWithoutResources)
{
    std::vector<uint8_t> atTheEnd = HandMadeImage();
    std::memset(&atTheEnd[kSealAt], 0, 8);
    // 0x400 + 0x200 - 16 = 0x5F0: the seal's last byte is the section's last, so a search that
    // stops one place early misses it.
    const uint32_t lastSeal = kDataAt + 0x200 - 16;
    std::memcpy(&atTheEnd[lastSeal], "ImgSeal1", 8);
    std::string error;
    ASSERT_TRUE(SealImage(atTheEnd, error)) << error;
    EXPECT_EQ(Get32(atTheEnd, lastSeal + 8), atTheEnd.size());

    std::vector<uint8_t> bare = HandMadeImage();
    // Clears the directory's address and, below, its size. The .rsrc section header stays, so it
    // is the directory and not the section's name that decides whether anything moves.
    Put32(bare, kOptional + 96 + 2 * 8, 0);
    Put32(bare, kOptional + 96 + 2 * 8 + 4, 0);
    ASSERT_TRUE(SealImage(bare, error)) << error;
    EXPECT_EQ(bare.size(), 0xA00u) << "nothing to lay on a page";
    EXPECT_EQ(Get32(bare, kSealAt + 8), bare.size());
}

// A program of some megabytes puts the sections after the resources past 16 MiB into the file:
// every byte of the headers' offsets counts.
TEST(SealImage, MovesTheSectionsOfAFileLargerThan16MiB)
{
    const uint32_t resourceBytes = 0x1000000 + 0x200;
    std::vector<uint8_t> large = HandMadeImage();
    Put32(large, kOptional + 96 + 2 * 8 + 4, resourceBytes);
    Put32(large, kSections + 40 + 8, resourceBytes);
    Put32(large, kSections + 40 + 16, resourceBytes);
    // The resources now reach up to address 0x1200 + 0x1000200 = 0x1001400, so the relocations'
    // address goes beyond that, to 0x1002200.
    Put32(large, kSections + 80 + 12, 0x1200 + 0x1001000);
    Put32(large, kSections + 80 + 20, kResourcesAt + resourceBytes);
    // Adds 0x1000000 bytes after the 0x200 already there, which pushes the relocations from 0x800
    // to 0x1000800, the place just written in their header.
    large.insert(large.begin() + kRelocationsAt, resourceBytes - 0x200, 0x5A);
    std::string error;
    ASSERT_TRUE(SealImage(large, error)) << error;

    EXPECT_EQ(Get32(large, kSections + 40 + 20), 0x1000u) << "the resources' place";
    // 0x1001200 has a bit set in its highest byte, so a place written with only three bytes would
    // be wrong here.
    EXPECT_EQ(Get32(large, kSections + 80 + 20), 0x1000u + resourceBytes) << "the relocations' place";
    EXPECT_EQ(large.size(), 0x1000u + resourceBytes + 0x200);
}

// Resources named at an address no section holds: nothing to move, and the file is sealed as it
// stands.
TEST(SealImage, LeavesResourcesInNoSectionWhereTheyAre)
{
    std::vector<uint8_t> image = HandMadeImage();
    // The last section ends at address 0x2200, well below 0x8000.
    Put32(image, kOptional + 96 + 2 * 8, 0x8000);
    std::string error;
    ASSERT_TRUE(SealImage(image, error)) << error;
    EXPECT_EQ(image.size(), 0xA00u);
    EXPECT_EQ(Get32(image, kSealAt + 8), image.size());
}

// The file as the build seals it: sealed in place, or refused with the file as it was.
TEST(SealFile, SealsInPlaceAndLeavesAFileItRefusesAsItWas)
{
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's. Its descriptor is closed at once, as the file is opened again by name.
    char path[] = "/tmp/seal_image_test_XXXXXX";
    close(mkstemp(path));
    const std::vector<uint8_t> linked = HandMadeImage();
    std::vector<uint8_t> sealed = linked;
    std::string error;
    ASSERT_TRUE(SealImage(sealed, error)) << error;

    FILE* out = std::fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(linked.data(), 1, linked.size(), out);
    std::fclose(out);
    EXPECT_TRUE(SealFile(path, error)) << error;
    EXPECT_EQ(FileBytes(path), sealed);

    // Read through a buffer of 64 KiB: a file one byte longer is read whole.
    std::vector<uint8_t> longer = linked;
    // The added bytes lie after the last section, so this image also has data that no section
    // header covers.
    longer.resize(0x10001, 0x5A);
    std::vector<uint8_t> longerSealed = longer;
    ASSERT_TRUE(SealImage(longerSealed, error)) << error;
    out = std::fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(longer.data(), 1, longer.size(), out);
    std::fclose(out);
    EXPECT_TRUE(SealFile(path, error)) << error;
    EXPECT_EQ(FileBytes(path), longerSealed);

    std::vector<uint8_t> unsealable = linked;
    unsealable[kSealAt] = 'X';
    out = std::fopen(path, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(unsealable.data(), 1, unsealable.size(), out);
    std::fclose(out);
    // Emptied so that the text found below can only come from this refusal.
    error.clear();
    EXPECT_FALSE(SealFile(path, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileBytes(path), unsealable);
    std::remove(path);
}

// seal-image as the build runs it after each link: its exit status and what it says.
TEST(SealImageCommand, SealsAFileAndSaysWhyItCannotSealAnother)
{
    char folder[] = "/tmp/seal_image_command_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string errors = std::string(folder) + "/errors";
    const std::string good = std::string(folder) + "/Setup.exe";
    const std::string text = std::string(folder) + "/Readme.txt";
    const std::vector<uint8_t> linked = HandMadeImage();
    FILE* out = std::fopen(good.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(linked.data(), 1, linked.size(), out);
    std::fclose(out);
    out = std::fopen(text.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("not a program\n", out);
    std::fclose(out);

    const host_test::CommandRun sealed = host_test::runCommand(SEAL_IMAGE_CLI, { good }, errors);
    EXPECT_EQ(sealed.status, 0);
    EXPECT_EQ(sealed.errors, "");
    EXPECT_EQ(FileBytes(good).size(), 0x1400u) << "sealed in place";

    const host_test::CommandRun refused = host_test::runCommand(SEAL_IMAGE_CLI, { text }, errors);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "seal-image: " + text + ": not a PE32 executable\n");

    const std::string missing = std::string(folder) + "/Missing.exe";
    const host_test::CommandRun absent = host_test::runCommand(SEAL_IMAGE_CLI, { missing }, errors);
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(absent.errors, "seal-image: " + missing + ": cannot be opened\n");

    // On Linux a folder can be opened for reading, but reading from it fails, which is why this
    // message differs from the one for a missing file.
    const host_test::CommandRun unreadable = host_test::runCommand(SEAL_IMAGE_CLI, { folder }, errors);
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.errors, "seal-image: " + std::string(folder) + ": cannot be read\n");

    // Status 2 sets a wrong command line apart from a file that was refused, which gives 1.
    const host_test::CommandRun usage = host_test::runCommand(SEAL_IMAGE_CLI, {}, errors);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.errors, "usage: seal-image FILE\n");
    std::filesystem::remove_all(folder);
}

// Each value stands for one change to a fresh HandMadeImage. A new one needs a case in the switch
// and a row in the suite; without the case the image stays whole, gets sealed, and the test fails.
enum class Fault
{
    Signed,
    NoSeal,
    TwoSeals,
    SealInTheResources,
    DebugDirectory,
    NotPe32,
    SectionTablePastTheEnd,
    NoCertificateEntry,
    ShorterThanThePeOffset,
    HeadersEndBeforeTheCertificateEntry,
    HeadersEndAtTheCertificateEntry,
    TwoDirectories,
    CertificateSizeAlone,
    SectionPastTheEnd,
    FileEndsAfterTheSectionTable,
    SignatureLastByteWrong,
};

// The label becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The error is compared as a whole.
struct Refusal
{
    const char* label;
    Fault fault;
    const char* error;
};

// Messages that more than one row expects; the others are written out in their rows.
const char kSigned[] = "signed already: seal before signing";
const char kNoSeal[] = "no seal in its code and data";
const char kNotPe32[] = "not a PE32 executable";
const char kTablePastTheEnd[] = "the section table lies past the end";
const char kSectionPastTheEnd[] = "a section lies past the end";

class SealImageRefuses : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(SealImageRefuses, AFileItCannotSealAndLeavesItAsItWas)
{
    std::vector<uint8_t> image = HandMadeImage();
    switch (GetParam().fault)
    {
    case Fault::Signed:
        Put32(image, kPe + pe::kCertificateEntry, 0x800);
        Put32(image, kPe + pe::kCertificateEntry + 4, 8);
        break;
    case Fault::NoSeal:
        image[kSealAt] = 'X';
        break;
    case Fault::TwoSeals:
        std::memcpy(&image[kDataAt + 0x100], "ImgSeal1", 8);
        break;
    case Fault::SealInTheResources:
        image[kSealAt] = 'X';
        // The only mark left lies among the resources, where it does not count, so the answer is
        // the same as for no seal.
        std::memcpy(&image[kResourcesAt + 0x10], "ImgSeal1", 8);
        break;
    case Fault::DebugDirectory:
        // A debug directory's entries, 28 bytes each, hold file offsets of their own, which moving
        // the sections would leave stale.
        Put32(image, kPe + pe::DirectoryEntry(pe::kDebugDirectory), 0x1100);
        Put32(image, kPe + pe::DirectoryEntry(pe::kDebugDirectory) + 4, 28);
        break;
    case Fault::NotPe32:
        Put16(image, kOptional, 0x20B);
        break;
    case Fault::SectionTablePastTheEnd:
        // 65535 headers of 40 bytes would need 2621400 bytes, and the file has 2560.
        Put16(image, kPe + pe::kSectionCountField, 0xFFFF);
        break;
    case Fault::NoCertificateEntry:
        // Entries count from 0, so a count equal to the certificate entry's index leaves just that
        // entry out.
        Put32(image, kPe + pe::kDirectoryCountField, pe::kCertificateDirectory);
        break;
    case Fault::ShorterThanThePeOffset:
        // The PE offset fills 0x3C to 0x3F, and this file ends one byte short of that.
        image.resize(0x3C + 3);
        break;
    case Fault::HeadersEndBeforeTheCertificateEntry:
        // The place of the next entry is where the certificate entry ends, so this cuts off its
        // last byte. The case below keeps the entry whole and loses the section table.
        image.resize(kPe + pe::DirectoryEntry(pe::kCertificateDirectory + 1) - 1);
        break;
    case Fault::HeadersEndAtTheCertificateEntry:
        image.resize(kPe + pe::DirectoryEntry(pe::kCertificateDirectory + 1));
        break;
    case Fault::TwoDirectories:
        Put32(image, kPe + pe::kDirectoryCountField, 2);
        break;
    case Fault::CertificateSizeAlone:
        // A size without an address is enough to count as signed.
        Put32(image, kPe + pe::kCertificateEntry + 4, 8);
        break;
    case Fault::SectionPastTheEnd:
        Put32(image, kSections + 80 + 16, 0x201);  // the relocations' bytes, one past the file's end
        break;
    case Fault::FileEndsAfterTheSectionTable:
        // The table is whole, 0x178 + 120 = 0x1F0, but the first section's bytes would start at
        // 0x400.
        image.resize(kSections + 3 * 40);
        break;
    case Fault::SignatureLastByteWrong:
        // All four signature bytes must match, not only the two letters.
        image[kPe + 3] = 'X';
        break;
    }
    // Taken after the damage, so the last check compares with the image as SealImage received it.
    const std::vector<uint8_t> before = image;
    std::string error;
    EXPECT_FALSE(SealImage(image, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(image, before);
}

// The function at the end names each test after its row's label, so a failure shows which fault it
// was.
INSTANTIATE_TEST_SUITE_P(
    Files, SealImageRefuses,
    ::testing::Values(Refusal{ "Signed", Fault::Signed, kSigned },
                      Refusal{ "NoSeal", Fault::NoSeal, kNoSeal },
                      Refusal{ "TwoSeals", Fault::TwoSeals, "more than one seal" },
                      Refusal{ "SealInTheResources", Fault::SealInTheResources, kNoSeal },
                      Refusal{ "DebugDirectory", Fault::DebugDirectory,
                               "a debug directory would need moving too: link with -s" },
                      Refusal{ "NotPe32", Fault::NotPe32, kNotPe32 },
                      Refusal{ "SectionTablePastTheEnd", Fault::SectionTablePastTheEnd, kTablePastTheEnd },
                      Refusal{ "NoCertificateEntry", Fault::NoCertificateEntry, kNotPe32 },
                      // The headers' edges: each check reads no byte past the file.
                      Refusal{ "ShorterThanThePeOffset", Fault::ShorterThanThePeOffset, kNotPe32 },
                      Refusal{ "HeadersEndBeforeTheCertificateEntry",
                               Fault::HeadersEndBeforeTheCertificateEntry, kTablePastTheEnd },
                      Refusal{ "HeadersEndAtTheCertificateEntry", Fault::HeadersEndAtTheCertificateEntry,
                               kTablePastTheEnd },
                      Refusal{ "TwoDirectories", Fault::TwoDirectories, kNotPe32 },
                      Refusal{ "CertificateSizeAlone", Fault::CertificateSizeAlone, kSigned },
                      Refusal{ "SectionPastTheEnd", Fault::SectionPastTheEnd, kSectionPastTheEnd },
                      Refusal{ "FileEndsAfterTheSectionTable", Fault::FileEndsAfterTheSectionTable,
                               kSectionPastTheEnd },
                      Refusal{ "SignatureLastByteWrong", Fault::SignatureLastByteWrong, kNotPe32 }),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.label; });

}  // namespace
