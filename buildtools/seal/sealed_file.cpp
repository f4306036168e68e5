#include "sealed_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Crc32.h"
#include "ImageSeal.h"
#include "WordSum.h"

namespace
{

using namespace imageseal;

const uint32_t kSectionHeaderSize = 40;
const uint32_t kResourceDirectory = 2;
const uint32_t kDebugDirectory = 6;
const uint32_t kPageSize = 4096;

uint32_t Load32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

uint16_t Load16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Layout
{
    uint32_t peHeader;
    uint32_t sealAt;
};

bool ReadLayout(const std::vector<uint8_t>& image, Layout& layout, std::string& error)
{
    if (image.size() < kPeHeaderOffsetField + 4 || image.size() > 0xFFFFFFFFu)
        return error = "not a PE32 executable", false;
    const uint32_t pe = Load32(image, kPeHeaderOffsetField);
    if (pe > image.size() || image.size() - pe < kCertificateEntry + kCertificateEntrySize ||
        std::memcmp(&image[pe], "PE\0\0", 4) != 0 || Load16(image, pe + kOptionalHeader) != kPe32Magic ||
        Load32(image, pe + kDirectoryCountField) <= kResourceDirectory)
        return error = "not a PE32 executable", false;
    if (Load32(image, pe + kCertificateEntry) != 0 || Load32(image, pe + kCertificateEntry + 4) != 0)
        return error = "signed already: seal before signing", false;

    const uint32_t resources = Load32(image, pe + kOptionalHeader + 96 + kResourceDirectory * 8);
    const uint32_t sections = Load16(image, pe + kFileHeader + 2);
    const uint32_t table = pe + kOptionalHeader + Load16(image, pe + kFileHeader + 16);
    if (table > image.size() || (image.size() - table) / kSectionHeaderSize < sections)
        return error = "the section table lies past the end", false;
    int found = 0;
    for (uint32_t i = 0; i < sections; ++i)
    {
        const uint32_t header = table + i * kSectionHeaderSize;
        const uint32_t address = Load32(image, header + 12);
        const uint32_t rawSize = Load32(image, header + 16);
        const uint32_t rawAt = Load32(image, header + 20);
        if (rawSize == 0 || (resources >= address && resources - address < rawSize))
            continue;
        if (rawAt > image.size() || image.size() - rawAt < rawSize)
            return error = "a section lies past the end", false;
        const auto begin = image.begin() + rawAt;
        const auto end = begin + rawSize;
        for (auto at = std::search(begin, end, kMarker, kMarker + sizeof kMarker); at != end;
             at = std::search(at + 1, end, kMarker, kMarker + sizeof kMarker))
        {
            if (end - at < static_cast<long>(sizeof(Seal)))
                continue;
            layout.sealAt = static_cast<uint32_t>(at - image.begin());
            ++found;
        }
    }
    if (found != 1)
        return error = found == 0 ? "no seal in its code and data" : "more than one seal", false;
    layout.peHeader = pe;
    return true;
}

// Wine maps a section of the file into memory only where the section starts at a multiple of
// the page size in the file; any other it reads whole into private memory before the program
// starts. The resources, nearly all of the file, are moved to the next page boundary and the
// sections after them with them; the gap before them is zeros that no section holds. The
// resources are found by their virtual addresses, which do not change.
bool PlaceResourcesOnAPage(std::vector<uint8_t>& image, const Layout& layout, std::string& error)
{
    const uint32_t pe = layout.peHeader;
    const uint32_t resources = Load32(image, pe + kOptionalHeader + 96 + kResourceDirectory * 8);
    if (resources == 0)
        return true;
    if (Load32(image, pe + kOptionalHeader + 96 + kDebugDirectory * 8 + 4) != 0)
        return error = "a debug directory would need moving too: link with -s", false;
    const uint32_t sections = Load16(image, pe + kFileHeader + 2);
    const uint32_t table = pe + kOptionalHeader + Load16(image, pe + kFileHeader + 16);
    uint32_t start = 0;
    for (uint32_t i = 0; i < sections; ++i)
    {
        const uint32_t header = table + i * kSectionHeaderSize;
        const uint32_t address = Load32(image, header + 12);
        if (resources >= address && resources - address < Load32(image, header + 16))
            start = Load32(image, header + 20);
    }
    if (start == 0 || start % kPageSize == 0)
        return true;
    const uint32_t gap = kPageSize - start % kPageSize;
    for (uint32_t i = 0; i < sections; ++i)
    {
        const uint32_t header = table + i * kSectionHeaderSize;
        const uint32_t rawAt = Load32(image, header + 20);
        if (Load32(image, header + 16) != 0 && rawAt >= start)
            Store32(image, header + 20, rawAt + gap);
    }
    image.insert(image.begin() + start, gap, 0);
    return true;
}

}  // namespace

bool SealImage(std::vector<uint8_t>& image, std::string& error)
{
    Layout layout;
    if (!ReadLayout(image, layout, error) || !PlaceResourcesOnAPage(image, layout, error) ||
        !ReadLayout(image, layout, error))
        return false;
    const uint32_t value = layout.sealAt + kValueOffset;
    const uint32_t checksum = layout.peHeader + kChecksumField;
    const uint32_t certificate = layout.peHeader + kCertificateEntry;

    // What the seal covers: the checksum, the certificate entry (zero in an unsigned file)
    // and the seal's own value count as zero.
    Store32(image, value, 0);
    Store32(image, value + 4, 0);
    Store32(image, checksum, 0);
    std::fill(image.begin() + certificate, image.begin() + certificate + kCertificateEntrySize, 0);
    Crc32 crc;
    crc.Add(image.data(), image.size());
    Store32(image, value, static_cast<uint32_t>(image.size()));
    Store32(image, value + 4, crc.Value());

    WordSum words;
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
