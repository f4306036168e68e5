#include "sealed_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Crc32.h"
#include "ImageSeal.h"
#include "PeImage.h"
#include "WordSum.h"

namespace
{

const uint32_t kPageSize = 4096;

void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Layout
{
    uint32_t checksumAt;
    uint32_t certificateAt;
    uint32_t sealAt;
};

// The headers of an unsigned PE32 file, read by `image`.
bool ReadHeaders(const std::vector<uint8_t>& bytes, pe::Image& image, std::string& error)
{
    if (bytes.size() > 0xFFFFFFFFu)
        return error = "not a PE32 executable", false;
    const pe::Fault fault = image.Read(bytes.data(), bytes.size());
    if (fault == pe::Fault::EndsInSectionTable)
        return error = "the section table lies past the end", false;
    // The seal leaves the certificate table's entry out: the directory must have one.
    if (fault != pe::Fault::None || image.Magic() != pe::kPe32Magic ||
        !image.DirectoryEntryAt(pe::kCertificateDirectory))
        return error = "not a PE32 executable", false;
    const pe::Directory certificate = image.DirectoryOf(pe::kCertificateDirectory);
    if (certificate.address != 0 || certificate.size != 0)
        return error = "signed already: seal before signing", false;
    return true;
}

bool ReadLayout(const std::vector<uint8_t>& bytes, Layout& layout, std::string& error)
{
    pe::Image image;
    if (!ReadHeaders(bytes, image, error))
        return false;
    const uint32_t resources = image.DirectoryOf(pe::kResourceDirectory).address;
    int found = 0;
    for (const pe::Section& section : image.Sections())
    {
        if (section.rawSize == 0 ||
            (resources >= section.virtualAddress && resources - section.virtualAddress < section.rawSize))
            continue;
        if (section.rawAt > bytes.size() || bytes.size() - section.rawAt < section.rawSize)
            return error = "a section lies past the end", false;
        const auto begin = bytes.begin() + section.rawAt;
        const auto end = begin + section.rawSize;
        for (auto at =
                 std::search(begin, end, imageseal::kMarker, imageseal::kMarker + sizeof imageseal::kMarker);
             at != end; at = std::search(at + 1, end, imageseal::kMarker,
                                         imageseal::kMarker + sizeof imageseal::kMarker))
        {
            if (end - at < static_cast<long>(sizeof(imageseal::Seal)))
                continue;
            layout.sealAt = static_cast<uint32_t>(at - bytes.begin());
            ++found;
        }
    }
    if (found != 1)
        return error = found == 0 ? "no seal in its code and data" : "more than one seal", false;
    layout.checksumAt = image.ChecksumAt();
    layout.certificateAt = *image.DirectoryEntryAt(pe::kCertificateDirectory);
    return true;
}

// Wine maps a section of the file into memory only where the section starts at a multiple of
// the page size in the file; any other it reads whole into private memory before the program
// starts. The resources, nearly all of the file, are moved to the next page boundary and the
// sections after them with them; the gap before them is zeros that no section holds. The
// resources are found by their virtual addresses, which do not change.
bool PlaceResourcesOnAPage(std::vector<uint8_t>& bytes, std::string& error)
{
    pe::Image image;
    if (!ReadHeaders(bytes, image, error))
        return false;
    const uint32_t resources = image.DirectoryOf(pe::kResourceDirectory).address;
    if (resources == 0)
        return true;
    if (image.DirectoryOf(pe::kDebugDirectory).size != 0)
        return error = "a debug directory would need moving too: link with -s", false;
    uint32_t start = 0;
    for (const pe::Section& section : image.Sections())
    {
        if (resources >= section.virtualAddress && resources - section.virtualAddress < section.rawSize)
            start = section.rawAt;
    }
    if (start == 0 || start % kPageSize == 0)
        return true;
    const uint32_t gap = kPageSize - start % kPageSize;
    for (const pe::Section& section : image.Sections())
    {
        if (section.rawSize != 0 && section.rawAt >= start)
            Store32(bytes, section.headerAt + pe::kSectionRawAtField, section.rawAt + gap);
    }
    bytes.insert(bytes.begin() + start, gap, 0);
    return true;
}

}  // namespace

bool SealImage(std::vector<uint8_t>& image, std::string& error)
{
    Layout layout;
    if (!ReadLayout(image, layout, error) || !PlaceResourcesOnAPage(image, error) ||
        !ReadLayout(image, layout, error))
        return false;
    const uint32_t value = layout.sealAt + imageseal::kValueOffset;
    const uint32_t checksum = layout.checksumAt;
    const uint32_t certificate = layout.certificateAt;

    // What the seal covers: the checksum, the certificate entry (zero in an unsigned file)
    // and the seal's own value count as zero.
    Store32(image, value, 0);
    Store32(image, value + 4, 0);
    Store32(image, checksum, 0);
    std::fill(image.begin() + certificate, image.begin() + certificate + pe::kCertificateEntrySize, 0);
    imageseal::Crc32 crc;
    crc.Add(image.data(), image.size());
    Store32(image, value, static_cast<uint32_t>(image.size()));
    Store32(image, value + 4, crc.Value());

    imageseal::WordSum words;
    words.Add(image.data(), image.size());
    Store32(image, checksum, words.Folded() + static_cast<uint32_t>(image.size()));
    return true;
}

bool SealFile(const std::string& path, std::string& error)
{
    std::vector<uint8_t> image;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return error = "cannot be opened", false;
    uint8_t piece[65536];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, in)) > 0)
        image.insert(image.end(), piece, piece + got);
    const bool readWhole = !std::ferror(in);
    std::fclose(in);
    if (!readWhole)
        return error = "cannot be read", false;
    if (!SealImage(image, error))
        return false;

    // Written in place, over the same bytes and the gap's: the file keeps its mode.
    FILE* out = std::fopen(path.c_str(), "r+b");
    if (out == nullptr)
        return error = "cannot be opened for writing", false;
    const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
    if (std::fclose(out) != 0 || !written)
        return error = "cannot be written", false;
    return true;
}
