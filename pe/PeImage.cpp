#include "PeImage.h"

#include <algorithm>
#include <cstring>

namespace pe
{

const char* Describe(Fault fault)
{
    switch (fault)
    {
    case Fault::None:
        return "a PE executable";
    case Fault::NoMzSignature:
        return "no MZ signature";
    case Fault::EndsInMzHeader:
        return "the file ends inside the MZ header";
    case Fault::NoPeSignature:
        return "no PE signature where the MZ header points";
    case Fault::EndsInPeHeader:
        return "the file ends inside the PE header";
    case Fault::NotPe:
        return "no PE32 or PE32+ optional header";
    case Fault::EndsInSectionTable:
        return "the file ends inside the optional header or the section table";
    case Fault::ShortOptionalHeader:
        return "the optional header is too short for its fields and data directory";
    case Fault::MoreBytesNeeded:
        return "the headers go on past the bytes read";
    }
    return "an unknown fault";
}

Fault Image::Read(const void* bytes, size_t available, uint64_t fileSize)
{
    *this = Image();
    bytes_ = static_cast<const uint8_t*>(bytes);
    // The headers' offsets are 32-bit: of a larger file, only what they can reach is read, and
    // no sum of an offset and a size that lies within it wraps around.
    fileSize_ = std::min<uint64_t>(fileSize, 0xFFFFFFFFu);
    available_ = std::min<uint64_t>(available, fileSize_);
    return fault_ = ReadHeaders();
}

Fault Image::ReadHeaders()
{
    uint16_t mz = 0;
    if (!InFile(0, 2))
        return Fail(Fault::NoMzSignature, 0);
    if (!Given(0, 2))
        return Fault::MoreBytesNeeded;
    Load16(0, mz);
    if (mz != 0x5A4D)
        return Fail(Fault::NoMzSignature, 0);
    if (!InFile(0, kMzHeaderSize))
        return Fail(Fault::EndsInMzHeader, fileSize_);
    if (!Given(0, kMzHeaderSize))
        return Fault::MoreBytesNeeded;

    uint32_t peAt = 0;
    Load32(kPeHeaderOffsetField, peAt);
    if (!InFile(peAt, kSignatureSize))
        return Fail(Fault::NoPeSignature, peAt);
    if (!Given(peAt, kSignatureSize))
        return Fault::MoreBytesNeeded;
    if (std::memcmp(bytes_ + peAt, "PE\0\0", kSignatureSize) != 0)
        return Fail(Fault::NoPeSignature, peAt);
    peAt_ = peAt;
    if (!InFile(peAt, kOptionalHeader + kMagicSize))
        return Fail(Fault::EndsInPeHeader, fileSize_);
    if (!Given(peAt, kOptionalHeader + kMagicSize))
        return Fault::MoreBytesNeeded;
    uint16_t sectionCount = 0;
    uint16_t optionalSize = 0;
    Load16(peAt + kCharacteristicsField, characteristics_);
    Load16(peAt + kSectionCountField, sectionCount);
    Load16(peAt + kOptionalHeaderSizeField, optionalSize);
    Load16(peAt + kOptionalHeader, magic_);
    if (magic_ != kPe32Magic && magic_ != kPe32PlusMagic)
        return Fail(Fault::NotPe, peAt + kOptionalHeader);

    const uint64_t tableAt = uint64_t{ peAt } + kOptionalHeader + optionalSize;
    const uint64_t tableSize = uint64_t{ sectionCount } * kSectionHeaderSize;
    if (!InFile(peAt + kOptionalHeader, optionalSize + tableSize))
        return Fail(Fault::EndsInSectionTable, fileSize_);
    if (!Given(peAt + kOptionalHeader, optionalSize + tableSize))
        return Fault::MoreBytesNeeded;
    for (uint32_t i = 0; i < sectionCount; ++i)
    {
        Section section;
        section.headerAt = static_cast<uint32_t>(tableAt + i * kSectionHeaderSize);
        const char* name = reinterpret_cast<const char*>(bytes_ + section.headerAt);
        section.name.assign(name, std::find(name, name + kSectionNameSize, '\0'));
        Load32(section.headerAt + kSectionVirtualSizeField, section.virtualSize);
        Load32(section.headerAt + kSectionAddressField, section.virtualAddress);
        Load32(section.headerAt + kSectionRawSizeField, section.rawSize);
        Load32(section.headerAt + kSectionRawAtField, section.rawAt);
        sections_.push_back(section);
    }

    const bool pe32 = magic_ == kPe32Magic;
    const uint32_t countField = pe32 ? kDirectoryCountField : kPe32PlusDirectoryCountField;
    const uint32_t directoryAt = pe32 ? kDataDirectory : kPe32PlusDataDirectory;
    if (kOptionalHeader + optionalSize < directoryAt)
        return Fail(Fault::ShortOptionalHeader, peAt + kOptionalHeaderSizeField);
    uint32_t count = 0;
    Load32(peAt + countField, count);
    if (count > (kOptionalHeader + optionalSize - directoryAt) / kDirectoryEntrySize)
        return Fail(Fault::ShortOptionalHeader, peAt + countField);
    directoryCount_ = count;
    directoryAt_ = peAt + directoryAt;
    return Fault::None;
}

Fault Image::Fail(Fault fault, uint64_t at)
{
    faultAt_ = at;
    return fault;
}

bool Image::InFile(uint64_t at, uint64_t count) const
{
    return at <= fileSize_ && count <= fileSize_ - at;
}

bool Image::Given(uint64_t at, uint64_t count)
{
    if (at <= available_ && count <= available_ - at)
        return true;
    needed_ = at + count;
    faultAt_ = available_;
    return false;
}

bool Image::Load16(uint64_t at, uint16_t& value) const
{
    if (at > available_ || available_ - at < 2)
        return false;
    value = static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    return true;
}

bool Image::Load32(uint64_t at, uint32_t& value) const
{
    uint16_t low = 0;
    uint16_t high = 0;
    if (!Load16(at, low) || !Load16(at + 2, high))
        return false;
    value = low | static_cast<uint32_t>(high) << 16;
    return true;
}

uint64_t Image::ImageBase() const
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (magic_ == kPe32Magic)
    {
        Load32(peAt_ + kImageBaseField, low);
        return low;
    }
    Load32(peAt_ + kPe32PlusImageBaseField, low);
    Load32(peAt_ + kPe32PlusImageBaseField + 4, high);
    return low | uint64_t{ high } << 32;
}

std::optional<uint32_t> Image::DirectoryEntryAt(uint32_t index) const
{
    if (fault_ != Fault::None || index >= directoryCount_)
        return std::nullopt;
    return directoryAt_ + index * kDirectoryEntrySize;
}

Directory Image::DirectoryOf(uint32_t index) const
{
    Directory directory;
    if (const std::optional<uint32_t> entry = DirectoryEntryAt(index))
    {
        Load32(*entry, directory.address);
        Load32(*entry + 4, directory.size);
    }
    return directory;
}

const Section* Image::SectionOf(uint32_t address) const
{
    for (const Section& section : sections_)
    {
        if (address >= section.virtualAddress && address - section.virtualAddress < section.rawSize)
            return &section;
    }
    return nullptr;
}

std::optional<uint32_t> Image::OffsetOf(uint32_t address, uint32_t length) const
{
    const Section* section = SectionOf(address);
    if (section == nullptr || length > section->rawSize - (address - section->virtualAddress))
        return std::nullopt;
    const uint64_t at = uint64_t{ section->rawAt } + (address - section->virtualAddress);
    if (at > available_ || length > available_ - at)
        return std::nullopt;
    return static_cast<uint32_t>(at);
}

std::optional<Resource> Image::FindResource(const std::string& type, uint32_t id) const
{
    return FindResource(&type, 0, id);
}

std::optional<Resource> Image::FindResource(uint32_t typeId, uint32_t id) const
{
    return FindResource(nullptr, typeId, id);
}

std::optional<Resource> Image::FindResource(const std::string* type, uint32_t typeId, uint32_t id) const
{
    // Three levels: the type, the id, the language; each level's entry leads to a table of the
    // next, the language's to the leaf that holds the data's address and size.
    Resource resource;
    uint32_t entryAt = 0;
    const std::optional<uint32_t> ids = type != nullptr ? ResourceEntry(0, type, std::nullopt, entryAt)
                                                        : ResourceEntry(0, nullptr, typeId, entryAt);
    if (!ids || !(*ids & kResourceTableFlag))
        return std::nullopt;
    const std::optional<uint32_t> languages =
        ResourceEntry(*ids & ~kResourceTableFlag, nullptr, id, resource.entryAt);
    if (!languages || !(*languages & kResourceTableFlag))
        return std::nullopt;
    const std::optional<uint32_t> leaf =
        ResourceEntry(*languages & ~kResourceTableFlag, nullptr, std::nullopt, entryAt);
    uint32_t address = 0;
    if (!leaf || (*leaf & kResourceTableFlag) || !ResourceField(*leaf, 4, address) ||
        !ResourceField(*leaf + 4, 4, resource.dataSize))
        return std::nullopt;
    const std::optional<uint32_t> dataAt = OffsetOf(address, resource.dataSize);
    if (!dataAt)
        return std::nullopt;
    resource.dataAt = *dataAt;
    return resource;
}

std::optional<uint32_t> Image::ResourceEntry(uint32_t table, const std::string* name,
                                             std::optional<uint32_t> id, uint32_t& entryAt) const
{
    uint32_t named = 0;
    uint32_t numbered = 0;
    if (!ResourceField(table + kResourceNamedCountField, 2, named) ||
        !ResourceField(table + kResourceIdCountField, 2, numbered))
        return std::nullopt;
    const Directory directory = DirectoryOf(kResourceDirectory);
    for (uint32_t i = 0; i < named + numbered; ++i)
    {
        const uint32_t entry = table + kResourceTableSize + i * kResourceEntrySize;
        uint32_t entryName = 0;
        uint32_t next = 0;
        if (!ResourceField(entry, 4, entryName) || !ResourceField(entry + 4, 4, next))
            return std::nullopt;
        bool match = name == nullptr && !id;
        if (name != nullptr && i < named && (entryName & kResourceNameFlag))
        {
            // A counted UTF-16 text, compared with the ANSI name a character at a time.
            const uint32_t text = entryName & ~kResourceNameFlag;
            uint32_t unit = 0;
            match = ResourceField(text, 2, unit) && unit == name->size();
            for (size_t c = 0; match && c < name->size(); ++c)
            {
                match = ResourceField(static_cast<uint32_t>(text + 2 + 2 * c), 2, unit) &&
                        unit == static_cast<uint8_t>((*name)[c]);
            }
        }
        else if (id && i >= named)
        {
            match = entryName == *id;
        }
        if (!match)
            continue;
        const std::optional<uint32_t> at = OffsetOf(directory.address + entry, kResourceEntrySize);
        if (!at)
            return std::nullopt;
        entryAt = *at;
        return next;
    }
    return std::nullopt;
}

// A field of `size` bytes (2 or 4) at `offset` from the resource directory's start, where the
// data of one section holds it.
bool Image::ResourceField(uint32_t offset, uint32_t size, uint32_t& value) const
{
    const Directory directory = DirectoryOf(kResourceDirectory);
    if (directory.address == 0 || uint64_t{ directory.address } + offset + size > 0xFFFFFFFFu)
        return false;
    const std::optional<uint32_t> at = OffsetOf(directory.address + offset, size);
    if (!at)
        return false;
    uint16_t low = 0;
    uint16_t high = 0;
    Load16(*at, low);
    if (size == 4)
        Load16(*at + 2, high);
    value = low | static_cast<uint32_t>(high) << 16;
    return true;
}

}  // namespace pe
