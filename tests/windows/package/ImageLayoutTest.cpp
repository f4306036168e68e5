// Every installer the build makes, laid out as Windows' loader reads it: each section's bytes
// within the file and apart from every other's, each data directory the loader follows within its
// section and the file, and the relocations well-formed block by block. Wine loads an image at
// its preferred base and never reads the relocations; Windows moves an image that asks for
// address randomisation and applies every one.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Damage.h"
#include "PeImage.h"
#include "Files.h"
#include "SetupModule.h"

namespace
{

using pe::Section;

// An installer's file and its headers as the build tools' reader reads them.
class ImageFile
{
public:
    explicit ImageFile(std::string bytes) : bytes_(std::move(bytes))
    {
    }

    // Reads the headers and the section table; false, with a failure added, when they do not fit.
    bool ReadHeaders()
    {
        const pe::Fault fault = image_.Read(bytes_.data(), bytes_.size());
        if (fault != pe::Fault::None)
            return Fail(pe::Describe(fault));
        if (image_.Magic() != pe::kPe32Magic)
            return Fail("no PE32 executable");
        return true;
    }

    uint32_t SizeOfHeaders() const
    {
        return Load32(image_.PeAt() + pe::kSizeOfHeadersField);
    }
    uint32_t SizeOfImage() const
    {
        return Load32(image_.PeAt() + pe::kSizeOfImageField);
    }
    uint32_t DirectoryCount() const
    {
        return image_.DirectoryCount();
    }
    pe::Directory Directory(uint32_t index) const
    {
        return image_.DirectoryOf(index);
    }
    const std::vector<Section>& Sections() const
    {
        return image_.Sections();
    }
    size_t Size() const
    {
        return bytes_.size();
    }

    // The section whose file-backed bytes hold [rva, rva + size); nullptr when none does.
    const Section* HoldingWhole(uint32_t rva, uint32_t size) const
    {
        for (const Section& section : Sections())
        {
            if (rva >= section.virtualAddress && rva - section.virtualAddress <= section.rawSize &&
                size <= section.rawSize - (rva - section.virtualAddress) &&
                rva - section.virtualAddress + size <= std::max(section.virtualSize, section.rawSize))
                return &section;
        }
        return nullptr;
    }

    // The section whose memory holds the address; nullptr when none does.
    const Section* Mapping(uint32_t rva) const
    {
        for (const Section& section : Sections())
        {
            if (rva >= section.virtualAddress &&
                rva - section.virtualAddress < std::max(section.virtualSize, section.rawSize))
                return &section;
        }
        return nullptr;
    }

    // Fields of the file; zero past its end.
    uint32_t Load32(size_t at) const
    {
        uint32_t value = 0;
        return image_.Load32(at, value) ? value : 0;
    }
    uint16_t Load16(size_t at) const
    {
        uint16_t value = 0;
        return image_.Load16(at, value) ? value : 0;
    }

private:
    bool Fail(const char* what) const
    {
        ADD_FAILURE() << what;
        return false;
    }

    std::string bytes_;
    pe::Image image_;
};

class PackageImageLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installers_ = Installers();
        // Setup.exe, the stand-in shell's, the fault builds, the license builds, the relocated copy.
        ASSERT_GE(installers_.size(), 9u) << "the test builds were not found";
    }

    // Calls check(image) for each installer, and for Setup.exe signed as a signing tool signs it
    // (padding and a certificate table after the file), with its name in every failure.
    template <typename Check>
    void ForEachInstaller(Check check)
    {
        for (const std::string& installer : installers_)
        {
            SCOPED_TRACE(installer);
            ImageFile image(ReadFileBytes(installer));
            if (image.ReadHeaders())
                check(image);
        }
        SCOPED_TRACE(installers_.front() + ", signed");
        std::mt19937 random(7);
        ImageFile image(damage::SignedLike(ReadFileBytes(installers_.front()), random));
        if (image.ReadHeaders())
            check(image);
    }

    std::vector<std::string> installers_;
};

TEST_F(PackageImageLayout, EverySectionsBytesLieInTheFileApartFromTheOthers)
{
    ForEachInstaller(
        [](const ImageFile& image)
        {
            std::vector<Section> stored;
            for (const Section& section : image.Sections())
            {
                if (section.rawSize == 0)
                    continue;
                EXPECT_GE(section.rawAt, image.SizeOfHeaders()) << section.name << " starts in the headers";
                EXPECT_LE(section.rawAt, image.Size()) << section.name;
                EXPECT_LE(section.rawSize, image.Size() - std::min<size_t>(section.rawAt, image.Size()))
                    << section.name << " ends past the end of the file";
                stored.push_back(section);
            }
            ASSERT_GE(stored.size(), 3u);
            std::sort(stored.begin(), stored.end(),
                      [](const Section& a, const Section& b) { return a.rawAt < b.rawAt; });
            for (size_t i = 1; i < stored.size(); ++i)
            {
                EXPECT_LE(stored[i - 1].rawAt + stored[i - 1].rawSize, stored[i].rawAt)
                    << stored[i - 1].name << " runs into " << stored[i].name;
            }
        });
}

TEST_F(PackageImageLayout, TheDirectoriesTheLoaderFollowsLieInTheirSections)
{
    ForEachInstaller(
        [](const ImageFile& image)
        {
            ASSERT_GT(image.DirectoryCount(), pe::kCertificateDirectory);
            for (const uint32_t entry :
                 { pe::kImportDirectory, pe::kResourceDirectory, pe::kRelocationDirectory })
            {
                const pe::Directory directory = image.Directory(entry);
                EXPECT_NE(directory.size, 0u) << "directory " << entry << " is empty";
                const Section* section = image.HoldingWhole(directory.address, directory.size);
                EXPECT_NE(section, nullptr) << "directory " << entry << " at " << directory.address << ", "
                                            << directory.size << " bytes, lies in no section's bytes";
            }
            // The certificate table, where a signed copy has one, is named by its place in the file,
            // after every section's bytes, and ends the file.
            const pe::Directory certificate = image.Directory(pe::kCertificateDirectory);
            if (certificate.address == 0 && certificate.size == 0)
                return;
            EXPECT_EQ(certificate.address + certificate.size, image.Size()) << "the certificate table";
            EXPECT_LE(certificate.size, image.Size() - std::min<size_t>(certificate.address, image.Size()));
            for (const Section& section : image.Sections())
                EXPECT_LE(section.rawAt + section.rawSize, certificate.address) << section.name;
        });
}

// Each block: the page it fixes, then its size, 8 bytes of header and 2 an entry; each entry a
// type in its top 4 bits (padding or a 32-bit address, the only ones of an i386 image) and the
// offset in the page of the address it fixes, which lies in a section of the image.
TEST_F(PackageImageLayout, EveryRelocationBlockIsWellFormed)
{
    ForEachInstaller(
        [](const ImageFile& image)
        {
            const pe::Directory directory = image.Directory(pe::kRelocationDirectory);
            const Section* section = image.HoldingWhole(directory.address, directory.size);
            ASSERT_NE(section, nullptr) << "the relocations lie in no section's bytes";
            const size_t start = section->rawAt + (directory.address - section->virtualAddress);
            size_t fixups = 0;
            for (size_t at = 0; at < directory.size;)
            {
                SCOPED_TRACE("the block at offset " + std::to_string(at) + " of the directory");
                ASSERT_GE(directory.size - at, sizeof(IMAGE_BASE_RELOCATION))
                    << "a block's header is cut off";
                const uint32_t page = image.Load32(start + at);
                const uint32_t size = image.Load32(start + at + 4);
                ASSERT_LT(page, image.SizeOfImage()) << "the page lies outside the image";
                EXPECT_EQ(page % 4096, 0u) << "the page";
                ASSERT_GE(size, sizeof(IMAGE_BASE_RELOCATION)) << "the block's size";
                ASSERT_EQ((size - sizeof(IMAGE_BASE_RELOCATION)) % 2, 0u)
                    << "the block's size is no whole entries";
                ASSERT_LE(size, directory.size - at) << "the block runs past the directory";
                for (size_t entry = at + sizeof(IMAGE_BASE_RELOCATION); entry < at + size; entry += 2)
                {
                    const uint16_t value = image.Load16(start + entry);
                    const unsigned type = value >> 12;
                    ASSERT_TRUE(type == IMAGE_REL_BASED_ABSOLUTE || type == IMAGE_REL_BASED_HIGHLOW)
                        << "entry of type " << type << " at " << entry;
                    if (type == IMAGE_REL_BASED_ABSOLUTE)
                        continue;
                    const uint32_t target = page + (value & 0xFFF);
                    EXPECT_NE(image.Mapping(target), nullptr)
                        << "a fixup at " << target << " outside every section";
                    ++fixups;
                }
                at += size;
            }
            EXPECT_GT(fixups, 100u) << "the relocations fix almost nothing";
        });
}

}  // namespace
