// A bounds-checked reader of a PE executable's headers, section table, data directory and
// resources, for the build tools, the tools and the tests. Whatever the bytes hold, it reads
// none past the end of those it was given, and every file offset it hands back lies within
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PeLayout.h"

namespace pe
{

// What keeps the headers from being read, in the order they are read.
enum class Fault
{
    None,
    NoMzSignature,        // at offset 0
    EndsInMzHeader,       // the file is shorter than its MZ header
    NoPeSignature,        // none where the MZ header points, also when it points past the end
    EndsInPeHeader,       // the file ends within the file header or the optional header's magic
    NotPe,                // the optional header's magic is neither PE32's nor PE32+'s
    EndsInSectionTable,   // the file ends before the optional header and the section table do
    ShortOptionalHeader,  // its size leaves out its own fields, or directory entries it counts
    MoreBytesNeeded,      // the headers go on past the bytes given, within the file
};

// The fault in a few words, for a message.
const char* Describe(Fault fault);

struct Section
{
    std::string name;
    uint32_t headerAt = 0;  // the file offset of its header in the section table
    uint32_t virtualAddress = 0;
    uint32_t virtualSize = 0;
    uint32_t rawAt = 0;
    uint32_t rawSize = 0;
};

struct Directory
{
    uint32_t address = 0;
    uint32_t size = 0;
};

// A resource found through the resource directory.
struct Resource
{
    uint32_t entryAt = 0;  // the file offset of its id's entry in the directory
    uint32_t dataAt = 0;   // the file offset of the data of its first language
    uint32_t dataSize = 0;
};

class Image
{
public:
    // Reads the headers of a whole file, held in `bytes`.
    Fault Read(const void* bytes, size_t size)
    {
        return Read(bytes, size, size);
    }
    // Reads them from the first `available` bytes of a file of `fileSize` bytes:
    // MoreBytesNeeded, with BytesNeeded() saying how many from the start, where they go on
    // past those. The bytes must outlive the image.
    Fault Read(const void* bytes, size_t available, uint64_t fileSize);

    Fault fault() const
    {
        return fault_;
    }
    // Where a reader of the file would see the fault: the offset of the field at fault, or the
    // file's end where the file ends too soon.
    uint64_t FaultAt() const
    {
        return faultAt_;
    }
    uint64_t BytesNeeded() const
    {
        return needed_;
    }

    // The headers as far as they were read: the PE header's place once it is found, the file
    // header's fields and the magic from EndsInSectionTable on, the sections from
    // ShortOptionalHeader on, the data directory without a fault.
    uint32_t PeAt() const
    {
        return peAt_;
    }
    uint16_t Characteristics() const
    {
        return characteristics_;
    }
    uint16_t Magic() const
    {
        return magic_;
    }
    uint32_t ChecksumAt() const
    {
        return peAt_ + kChecksumField;
    }
    uint64_t ImageBase() const;
    uint32_t DirectoryCount() const
    {
        return directoryCount_;
    }
    // The file offset of directory `index`'s entry; none where the directory has fewer.
    std::optional<uint32_t> DirectoryEntryAt(uint32_t index) const;
    // Its address and size; zeros where the directory has no such entry.
    Directory DirectoryOf(uint32_t index) const;
    const std::vector<Section>& Sections() const
    {
        return sections_;
    }

    // The section whose data in the file holds `address`, if any.
    const Section* SectionOf(uint32_t address) const;
    // The file offset of `length` bytes at `address`, where one section's data in the file holds
    // them all, within the bytes given.
    std::optional<uint32_t> OffsetOf(uint32_t address, uint32_t length = 1) const;

    // Resource `id` of the type named `type` (as the resource script names it) or numbered
    // `typeId`; none where the directory does not lead to it within the file.
    std::optional<Resource> FindResource(const std::string& type, uint32_t id) const;
    std::optional<Resource> FindResource(uint32_t typeId, uint32_t id) const;

    // Little-endian fields of the bytes given; false where they end before the field.
    bool Load16(uint64_t at, uint16_t& value) const;
    bool Load32(uint64_t at, uint32_t& value) const;

private:
    Fault ReadHeaders();
    Fault Fail(Fault fault, uint64_t at);
    bool InFile(uint64_t at, uint64_t count) const;
    bool Given(uint64_t at, uint64_t count);
    std::optional<Resource> FindResource(const std::string* type, uint32_t typeId, uint32_t id) const;
    // In the table at `table` from the resource directory's start, the word that leads on from
    // the entry named `name`, or numbered `id`, or without either the first entry.
    std::optional<uint32_t> ResourceEntry(uint32_t table, const std::string* name, std::optional<uint32_t> id,
                                          uint32_t& entryAt) const;
    bool ResourceField(uint32_t offset, uint32_t size, uint32_t& value) const;

    const uint8_t* bytes_ = nullptr;
    uint64_t available_ = 0;
    uint64_t fileSize_ = 0;
    Fault fault_ = Fault::NoMzSignature;
    uint64_t faultAt_ = 0;
    uint64_t needed_ = 0;
    uint32_t peAt_ = 0;
    uint16_t characteristics_ = 0;
    uint16_t magic_ = 0;
    uint32_t directoryCount_ = 0;
    uint32_t directoryAt_ = 0;
    std::vector<Section> sections_;
};

}  // namespace pe
