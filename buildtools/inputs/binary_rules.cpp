#include "binary_rules.h"

#include <cstring>
#include <optional>

#include "PeImage.h"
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
// Enough for the headers of nearly every program; more is read where they go on.
constexpr std::size_t kHeadBytes = 4096;

// The program's headers, read from as much of the start of the file as they take.
pe::Fault readHeaders(InputFile& file, std::vector<std::uint8_t>& head, pe::Image& image)
{
    head = file.read(0, kHeadBytes);
    while (image.Read(head.data(), head.size(), file.size()) == pe::Fault::MoreBytesNeeded)
        head = file.read(0, static_cast<std::size_t>(image.BytesNeeded()));
    return image.fault();
}

// The fault that leaves the rest of a program's headers unreadable, if any.
std::optional<Finding> programFault(const std::vector<std::uint8_t>& head, const pe::Image& image)
{
    switch (image.fault())
    {
    case pe::Fault::NoMzSignature:
        return errorAt(offset(0), "no MZ signature: not a Windows executable" + lookalike(head));
    case pe::Fault::EndsInMzHeader:
        return errorAt(offset(image.FaultAt()), "the file ends inside the MZ header");
    case pe::Fault::NoPeSignature:
        return errorAt(offset(image.FaultAt()),
                       "no PE signature where the MZ header points (offset 60): not a Windows executable");
    case pe::Fault::EndsInPeHeader:
        return errorAt(offset(image.FaultAt()), "the file ends inside the PE header");
    case pe::Fault::NotPe:
        return errorAt(offset(image.FaultAt()), "no PE32 optional header (magic " +
                                                    std::to_string(image.Magic()) +
                                                    "): not a Windows executable");
    default:
        return std::nullopt;
    }
}

// The first section whose bytes the file does not hold: a program cut short in a copy or a
// download has every header and only part of its code and data.
std::optional<Finding> truncatedSection(const InputFile& file, const pe::Image& image)
{
    if (image.fault() == pe::Fault::EndsInSectionTable)
        return errorAt(offset(file.size()), "the file ends inside the section table: it is cut short");
    for (std::size_t i = 0; i < image.Sections().size(); ++i)
    {
        const pe::Section& section = image.Sections()[i];
        const std::uint64_t end = std::uint64_t{ section.rawAt } + section.rawSize;
        if (section.rawSize != 0 && end > file.size())
        {
            return errorAt(offset(file.size()), "the file ends before its section " + std::to_string(i + 1) +
                                                    " (" + section.name + ") does, at byte " +
                                                    std::to_string(end) + ": it is cut short");
        }
    }
    return std::nullopt;
}

}  // namespace

void checkProgram(InputFile& file, Findings& findings)
{
    std::vector<std::uint8_t> head;
    pe::Image image;
    readHeaders(file, head, image);
    if (std::optional<Finding> fault = programFault(head, image))
    {
        findings.push_back(*fault);
        return;
    }
    const std::uint64_t characteristicsAt = image.PeAt() + pe::kCharacteristicsField;
    if (!(image.Characteristics() & kExecutableImage))
        findings.push_back(
            errorAt(offset(characteristicsAt), "the image is not marked executable: not a program"));
    if (image.Characteristics() & kDll)
        findings.push_back(errorAt(offset(characteristicsAt), "a DLL, not a program"));
    if (std::optional<Finding> cut = truncatedSection(file, image))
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
