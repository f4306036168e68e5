#include "binary_rules.h"

#include <cstring>
#include <optional>

#include "banner_format.h"

namespace inputs
{
namespace
{

std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

// What the file seems to be instead, for the message.
std::string lookalike(const std::vector<std::uint8_t>& head)
{
    if (startsWith(head, "%PDF-"))
        return " (it is a PDF document)";
    if (startsWith(head, "MZ"))
        return " (it is a Windows executable)";
    if (startsWith(head, "BM"))
        return " (it is a bitmap)";
    return "";
}

constexpr std::uint32_t kExecutableImage = 0x0002;
constexpr std::uint32_t kDll = 0x2000;
constexpr std::uint32_t kPe32 = 0x10B;
constexpr std::uint32_t kPe32Plus = 0x20B;

// Where a program's PE signature stands, and its file header's characteristics.
struct ProgramHeaders
{
    std::uint32_t peAt = 0;
    std::uint32_t characteristics = 0;

    std::uint32_t characteristicsAt() const
    {
        return peAt + 4 + 18;
    }
};

// The fault that leaves the rest of a program's headers unreadable, if any.
std::optional<Finding> programFault(InputFile& file, ProgramHeaders& headers)
{
    const std::vector<std::uint8_t> head = file.read(0, 64);
    if (!startsWith(head, "MZ"))
        return errorAt(offset(0), "no MZ signature: not a Windows executable" + lookalike(head));
    if (head.size() < 64)
        return errorAt(offset(head.size()), "the file ends inside the MZ header");
    const std::uint32_t peAt = le32(head, 0x3C);
    // Signature, file header and the optional header's magic.
    const std::vector<std::uint8_t> pe = file.read(peAt, 4 + 20 + 2);
    if (pe.size() < 4 || std::memcmp(pe.data(), "PE\0\0", 4) != 0)
    {
        return errorAt(offset(peAt),
                       "no PE signature where the MZ header points (offset 60): not a Windows executable");
    }
    if (pe.size() < 26)
        return errorAt(offset(peAt + pe.size()), "the file ends inside the PE header");
    const std::uint32_t magic = le16(pe, 24);
    if (magic != kPe32 && magic != kPe32Plus)
    {
        return errorAt(offset(peAt + 24), "no PE32 optional header (magic " + std::to_string(magic) +
                                              "): not a Windows executable");
    }
    headers.peAt = peAt;
    headers.characteristics = le16(pe, 4 + 18);
    return std::nullopt;
}

constexpr std::uint32_t kSectionHeaderBytes = 40;

// The first section whose bytes the file does not hold: a program cut short in a copy or a
// download has every header and only part of its code and data.
std::optional<Finding> truncatedSection(InputFile& file, std::uint32_t peAt)
{
    const std::vector<std::uint8_t> header = file.read(peAt, 4 + 20);
    const std::uint32_t sections = le16(header, 4 + 2);
    const std::uint64_t tableAt = std::uint64_t{ peAt } + 4 + 20 + le16(header, 4 + 16);
    if (tableAt + std::uint64_t{ sections } * kSectionHeaderBytes > file.size())
        return errorAt(offset(file.size()), "the file ends inside the section table: it is cut short");
    const std::vector<std::uint8_t> table = file.read(tableAt, sections * kSectionHeaderBytes);
    for (std::uint32_t i = 0; i < sections; ++i)
    {
        const std::size_t at = i * kSectionHeaderBytes;
        const std::uint64_t end = std::uint64_t{ le32(table, at + 20) } + le32(table, at + 16);
        if (le32(table, at + 16) != 0 && end > file.size())
        {
            const std::string name(reinterpret_cast<const char*>(&table[at]),
                                   strnlen(reinterpret_cast<const char*>(&table[at]), 8));
            return errorAt(offset(file.size()), "the file ends before its section " + std::to_string(i + 1) +
                                                    " (" + name + ") does, at byte " + std::to_string(end) +
                                                    ": it is cut short");
        }
    }
    return std::nullopt;
}

}  // namespace

void checkProgram(InputFile& file, Findings& findings)
{
    ProgramHeaders headers;
    if (std::optional<Finding> fault = programFault(file, headers))
    {
        findings.push_back(*fault);
        return;
    }
    if (!(headers.characteristics & kExecutableImage))
        findings.push_back(errorAt(offset(headers.characteristicsAt()),
                                   "the image is not marked executable: not a program"));
    if (headers.characteristics & kDll)
        findings.push_back(errorAt(offset(headers.characteristicsAt()), "a DLL, not a program"));
    if (std::optional<Finding> cut = truncatedSection(file, headers.peAt))
        findings.push_back(*cut);
}

void checkGuide(InputFile& file, Findings& findings)
{
    const std::vector<std::uint8_t> head = file.read(0, 5);
    if (!startsWith(head, "%PDF-"))
        findings.push_back(
            errorAt(offset(0), "does not begin with %PDF-: not a PDF document" + lookalike(head)));
}

void checkBanner(InputFile& file, Findings& findings)
{
    const std::vector<std::uint8_t> head = file.read(0, kBannerPixelsAt);
    if (!startsWith(head, "BM"))
    {
        findings.push_back(errorAt(offset(0), "no BM signature: not a bitmap file" + lookalike(head)));
        return;
    }
    if (head.size() < kBitmapFileHeaderBytes + 4)
    {
        findings.push_back(errorAt(offset(head.size()), "the file ends inside the bitmap header"));
        return;
    }
    const std::uint32_t infoBytes = le32(head, 14);
    if (infoBytes != kBitmapInfoHeaderBytes)
    {
        findings.push_back(
            errorAt(offset(14), "a " + std::to_string(infoBytes) +
                                    "-byte bitmap header; save it as a Windows 3 bitmap (40-byte "
                                    "header; ImageMagick: BMP3:)"));
        return;
    }
    if (head.size() < kBannerPixelsAt)
    {
        findings.push_back(errorAt(offset(head.size()), "the file ends inside the bitmap header"));
        return;
    }
    const std::int32_t width = static_cast<std::int32_t>(le32(head, 18));
    const std::int32_t height = static_cast<std::int32_t>(le32(head, 22));
    if (height < 0)
        findings.push_back(
            errorAt(offset(22), "rows stored top-down (negative height); store them bottom-up"));
    if (width != kBannerWidth || (height != kBannerHeight && height != -kBannerHeight))
    {
        findings.push_back(errorAt(offset(18), std::to_string(width) + " x " +
                                                   std::to_string(height < 0 ? -height : height) +
                                                   " pixels; the banner is 561 x 150"));
    }
    const std::uint32_t bits = le16(head, 28);
    if (le16(head, 26) != 1 || bits != kBannerBitsPerPixel)
        findings.push_back(errorAt(offset(28), std::to_string(bits) + " bits per pixel; the banner has 24"));
    if (le32(head, 30) != 0)
        findings.push_back(errorAt(offset(30), "compressed pixels; the banner is stored uncompressed"));
    if (le32(head, 46) != 0)
        findings.push_back(errorAt(offset(46), "a colour table; a 24-bit banner has none"));
    const std::uint32_t pixelsAt = le32(head, 10);
    if (pixelsAt != kBannerPixelsAt)
    {
        findings.push_back(errorAt(offset(10), "pixels at offset " + std::to_string(pixelsAt) +
                                                   "; they follow the header directly, at 54"));
    }
    if (file.size() < std::uint64_t{ pixelsAt } + kBannerPixelBytes)
    {
        const std::uint64_t present = file.size() > pixelsAt ? file.size() - pixelsAt : 0;
        findings.push_back(errorAt(offset(file.size()), "the pixels end early: " + std::to_string(present) +
                                                            " of " + std::to_string(kBannerPixelBytes) +
                                                            " bytes"));
    }
}

}  // namespace inputs
