#include "Damage.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "PeImage.h"
#include "ProductNames.h"
#include "resource.h"

namespace damage
{
namespace
{

const size_t kBlock = 512;
const size_t kNearEnd = 4096;

uint16_t Load16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void Store32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

void Store16(std::string& bytes, size_t at, uint16_t value)
{
    std::memcpy(&bytes[at], &value, sizeof value);
}

// The headers of an installer whose data directory has a certificate table's entry.
bool ReadHeaders(const std::string& file, pe::Image& image)
{
    return image.Read(file.data(), file.size()) == pe::Fault::None &&
           image.DirectoryEntryAt(pe::kCertificateDirectory).has_value();
}

// A function's place in the link map: its section line ".text$NAME" is followed by its
// address and size.
bool FindCode(const pe::Image& image, const std::string& linkMap, const char* symbol, Parts& parts)
{
    const std::string section = std::string(" .text$") + symbol;
    size_t at = 0;
    while ((at = linkMap.find(section, at)) != std::string::npos)
    {
        const size_t end = at + section.size();
        if (end < linkMap.size() && (linkMap[end] == '\n' || linkMap[end] == ' ' || linkMap[end] == '\r'))
            break;
        at = end;
    }
    if (at == std::string::npos)
        return false;
    std::istringstream fields(linkMap.substr(at + section.size(), 200));
    std::string address, size;
    fields >> address >> size;
    const uint32_t va = static_cast<uint32_t>(std::stoul(address, nullptr, 16));
    parts.codeSize = std::stoul(size, nullptr, 16);
    const std::optional<uint32_t> codeAt =
        image.OffsetOf(va - static_cast<uint32_t>(image.ImageBase()), static_cast<uint32_t>(parts.codeSize));
    parts.codeAt = codeAt.value_or(0);
    return codeAt && parts.codeSize >= 8;
}

size_t Draw(std::mt19937& random, size_t count)
{
    return std::uniform_int_distribution<size_t>(0, count - 1)(random);
}

// An aligned word's offset in a part.
size_t WordIn(std::mt19937& random, size_t at, size_t size)
{
    const size_t first = (at + 1) & ~size_t(1);
    return first + 2 * Draw(random, (at + size - first) / 2);
}

std::string Hex(size_t value)
{
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// Two different aligned words of a part, swapped.
void SwapWords(std::string& copy, std::mt19937& random, size_t at, size_t size, std::string& where)
{
    for (;;)
    {
        const size_t a = WordIn(random, at, size);
        const size_t b = WordIn(random, at, size);
        if (Load16(copy, a) == Load16(copy, b))
            continue;
        const uint16_t word = Load16(copy, a);
        Store16(copy, a, Load16(copy, b));
        Store16(copy, b, word);
        where = "words at " + Hex(a) + " and " + Hex(b);
        return;
    }
}

}  // namespace

bool KeepsChecksum(Kind kind)
{
    switch (kind)
    {
    case Kind::AppendedUnseen:
    case Kind::SwappedWords:
    case Kind::ComplementPair:
    case Kind::CancellingFlips:
    case Kind::SwappedBlocks:
    case Kind::ResourceId:
    case Kind::CodeAfterCheck:
        return true;
    default:
        return false;
    }
}

const char* Name(Kind kind)
{
    switch (kind)
    {
    case Kind::FlipBit:
        return "FlipBit";
    case Kind::CutShort:
        return "CutShort";
    case Kind::Appended:
        return "Appended";
    case Kind::AppendedUnseen:
        return "AppendedUnseen";
    case Kind::ZeroedChecksum:
        return "ZeroedChecksum";
    case Kind::SwappedWords:
        return "SwappedWords";
    case Kind::ComplementPair:
        return "ComplementPair";
    case Kind::CancellingFlips:
        return "CancellingFlips";
    case Kind::SwappedBlocks:
        return "SwappedBlocks";
    case Kind::ResourceId:
        return "ResourceId";
    case Kind::CodeAfterCheck:
        return "CodeAfterCheck";
    case Kind::FlipBitNearEnd:
        return "FlipBitNearEnd";
    }
    return "";
}

bool FindParts(const std::string& setup, const std::string& programPayload, const std::string& banner,
               const std::string& linkMap, const char* codeSymbol, Parts& parts, std::string& error)
{
    pe::Image image;
    if (setup.size() < 4096 || !ReadHeaders(setup, image))
        return error = "the installer is no PE file", false;
    parts.checksumAt = image.ChecksumAt();
    parts.programAt = programPayload.empty() ? std::string::npos : setup.find(programPayload);
    parts.programSize = programPayload.size();
    // The banner's pixels, without the file header the resource does not keep.
    parts.bannerAt = banner.size() > 4096 ? setup.find(banner.substr(14, 4096)) : std::string::npos;
    parts.bannerSize = banner.size() - 14;
    const std::optional<pe::Resource> guide = image.FindResource(PAYLOAD_RESOURCE_TYPE, IDR_GUIDE);
    parts.guideIdAt = guide ? guide->entryAt : 0;
    if (parts.programAt == std::string::npos || parts.programSize < 4 * kBlock)
        return error = "the program payload is not in the installer", false;
    if (parts.bannerAt == std::string::npos)
        return error = "the banner is not in the installer", false;
    if (parts.guideIdAt == 0)
        return error = "the guide's resource entry is not in the installer", false;
    if (!FindCode(image, linkMap, codeSymbol, parts))
        return error = std::string("the function ") + codeSymbol + " is not in the link map", false;
    return true;
}

std::string Damaged(const std::string& setup, const Parts& parts, Kind kind, std::mt19937& random,
                    std::string& where)
{
    std::string copy = setup;
    const size_t program = parts.programAt, programSize = parts.programSize;
    switch (kind)
    {
    case Kind::FlipBit:
    {
        const size_t at = program + Draw(random, programSize);
        const int bit = static_cast<int>(Draw(random, 8));
        copy[at] = static_cast<char>(copy[at] ^ (1 << bit));
        where = "bit " + std::to_string(bit) + " at " + Hex(at);
        break;
    }
    case Kind::CutShort:
    {
        // Within the last section's padding: a file cut into its sections' data is refused by
        // the system's loader before any of its code runs.
        const size_t cut = 1 + Draw(random, 256);
        copy.resize(copy.size() - cut);
        where = std::to_string(cut) + " bytes cut";
        break;
    }
    case Kind::Appended:
    {
        const size_t count = 1 + Draw(random, 64);
        for (size_t i = 0; i < count; ++i)
            copy += static_cast<char>(Draw(random, 256));
        where = std::to_string(count) + " bytes added";
        break;
    }
    case Kind::AppendedUnseen:
        // The word 0xFFFD takes two off the sum, the two bytes add two to the length.
        copy += std::string("\xFD\xFF", 2);
        where = "FD FF added";
        break;
    case Kind::ZeroedChecksum:
        Store32(copy, parts.checksumAt, 0);
        where = "CheckSum at " + Hex(parts.checksumAt);
        break;
    case Kind::SwappedWords:
        SwapWords(copy, random, program, programSize, where);
        break;
    case Kind::ComplementPair:
    {
        // 0000 and FFFF are the two zeros of the sum's arithmetic.
        std::vector<size_t> zeros;
        for (size_t at = (program + 1) & ~size_t(1); at + 2 <= program + programSize; at += 2)
        {
            if (Load16(copy, at) == 0)
                zeros.push_back(at);
        }
        if (zeros.empty())
            return where = "no aligned 0000 in the program payload", copy;
        const size_t at = zeros[Draw(random, zeros.size())];
        Store16(copy, at, 0xFFFF);
        where = "word at " + Hex(at);
        break;
    }
    case Kind::CancellingFlips:
    {
        const int bit = static_cast<int>(Draw(random, 16));
        for (;;)
        {
            const size_t up = WordIn(random, program, programSize);
            const size_t down = WordIn(random, program, programSize);
            if ((Load16(copy, up) >> bit & 1) != 0 || (Load16(copy, down) >> bit & 1) == 0)
                continue;
            Store16(copy, up, static_cast<uint16_t>(Load16(copy, up) | (1 << bit)));
            Store16(copy, down, static_cast<uint16_t>(Load16(copy, down) & ~(1 << bit)));
            where = "bit " + std::to_string(bit) + " of the words at " + Hex(up) + " and " + Hex(down);
            break;
        }
        break;
    }
    case Kind::SwappedBlocks:
    {
        // Blocks of the file's own 512-byte grid, as a disk or a download moves them.
        const size_t first = (program + kBlock - 1) / kBlock;
        const size_t blocks = (program + programSize) / kBlock - first;
        for (;;)
        {
            const size_t a = (first + Draw(random, blocks)) * kBlock;
            const size_t b = (first + Draw(random, blocks)) * kBlock;
            if (copy.compare(a, kBlock, copy, b, kBlock) == 0)
                continue;
            const std::string block = copy.substr(a, kBlock);
            copy.replace(a, kBlock, copy, b, kBlock);
            copy.replace(b, kBlock, block);
            where = "blocks at " + Hex(a) + " and " + Hex(b);
            break;
        }
        break;
    }
    case Kind::ResourceId:
    {
        // The word's new value differs by as much as the id's, the other way.
        const uint16_t id = static_cast<uint16_t>(200 + Draw(random, 800));
        const uint32_t delta = (id - IDR_GUIDE + 0xFFFF) % 0xFFFF;
        const size_t word = WordIn(random, parts.bannerAt, parts.bannerSize);
        Store16(copy, parts.guideIdAt, id);
        Store16(copy, word, static_cast<uint16_t>((Load16(copy, word) + 0xFFFF - delta) % 0xFFFF));
        where = "id " + std::to_string(id) + ", word at " + Hex(word);
        break;
    }
    case Kind::CodeAfterCheck:
        SwapWords(copy, random, parts.codeAt, parts.codeSize, where);
        break;
    case Kind::FlipBitNearEnd:
    {
        const size_t tail = copy.size() < kNearEnd ? copy.size() : kNearEnd;
        const size_t at = copy.size() - tail + Draw(random, tail);
        const int bit = static_cast<int>(Draw(random, 8));
        copy[at] = static_cast<char>(copy[at] ^ (1 << bit));
        where = "bit " + std::to_string(bit) + " at " + Hex(at);
        break;
    }
    }
    return copy;
}

std::string SignedLike(const std::string& setup, std::mt19937& random)
{
    std::string copy = setup;
    copy.resize((copy.size() + 7) / 8 * 8, '\0');
    const size_t table = copy.size();
    // WIN_CERTIFICATE: its length, revision 2.0, type PKCS#7 signed data, then the signature.
    std::string certificate(8, '\0');
    const size_t body = 200 + Draw(random, 800);
    for (size_t i = 0; i < body; ++i)
        certificate += static_cast<char>(Draw(random, 256));
    certificate.resize((certificate.size() + 7) / 8 * 8, '\0');
    Store32(certificate, 0, static_cast<uint32_t>(certificate.size()));
    Store16(certificate, 4, 0x0200);
    Store16(certificate, 6, 0x0002);
    copy += certificate;
    pe::Image image;
    if (!ReadHeaders(copy, image))
        return copy;
    const uint32_t entry = *image.DirectoryEntryAt(pe::kCertificateDirectory);
    Store32(copy, entry, static_cast<uint32_t>(table));
    Store32(copy, entry + 4, static_cast<uint32_t>(certificate.size()));
    Store32(copy, image.ChecksumAt(), ChecksumOf(copy));
    return copy;
}

unsigned ChecksumOf(const std::string& file)
{
    // Where no PE header is found, no field is left out.
    pe::Image image;
    image.Read(file.data(), file.size());
    const size_t field = image.PeAt() != 0 ? image.ChecksumAt() : file.size();
    uint64_t sum = 0;
    for (size_t at = 0; at < file.size(); at += 2)
    {
        if (at >= field && at < field + 4)
            continue;
        sum += static_cast<uint8_t>(file[at]) |
               (at + 1 < file.size() ? static_cast<uint8_t>(file[at + 1]) << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<unsigned>(sum + file.size());
}

}  // namespace damage
