// Where a PE executable's headers keep what the installer's start-up check, its build tools,
// its tools and its tests read: offsets within each structure, from the start of the PE
// header (the file offset that the MZ header holds at 0x3C) unless said otherwise.
#pragma once

#include <cstdint>

namespace pe
{

// The MZ header at the start of the file.
constexpr uint32_t kMzHeaderSize = 64;
constexpr uint32_t kPeHeaderOffsetField = 0x3C;

// The signature "PE\0\0", then the file header.
constexpr uint32_t kSignatureSize = 4;
constexpr uint32_t kFileHeader = kSignatureSize;
constexpr uint32_t kFileHeaderSize = 20;
constexpr uint32_t kSectionCountField = kFileHeader + 2;
constexpr uint32_t kOptionalHeaderSizeField = kFileHeader + 16;
constexpr uint32_t kCharacteristicsField = kFileHeader + 18;

// The optional header, after the file header; the section table follows it.
constexpr uint32_t kOptionalHeader = kFileHeader + kFileHeaderSize;
constexpr uint32_t kMagicSize = 2;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kSizeOfImageField = kOptionalHeader + 56;
constexpr uint32_t kSizeOfHeadersField = kOptionalHeader + 60;
constexpr uint32_t kChecksumField = kOptionalHeader + 64;
// PE32 places; PE32+ has a wider image base and stack sizes, so its directory comes 16 later.
constexpr uint32_t kImageBaseField = kOptionalHeader + 28;
constexpr uint32_t kPe32PlusImageBaseField = kOptionalHeader + 24;
constexpr uint32_t kDirectoryCountField = kOptionalHeader + 92;
constexpr uint32_t kDataDirectory = kOptionalHeader + 96;
constexpr uint32_t kPe32PlusDirectoryCountField = kOptionalHeader + 108;
constexpr uint32_t kPe32PlusDataDirectory = kOptionalHeader + 112;

// The data directory: an address and a size for each of its entries.
constexpr uint32_t kDirectoryEntrySize = 8;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kResourceDirectory = 2;
constexpr uint32_t kCertificateDirectory = 4;
constexpr uint32_t kRelocationDirectory = 5;
constexpr uint32_t kDebugDirectory = 6;
// A PE32 file's entry of directory `index`.
constexpr uint32_t DirectoryEntry(uint32_t index)
{
    return kDataDirectory + index * kDirectoryEntrySize;
}
// The certificate table's entry holds a file offset, not an address, and its size.
constexpr uint32_t kCertificateEntry = DirectoryEntry(kCertificateDirectory);
constexpr uint32_t kCertificateEntrySize = kDirectoryEntrySize;

// A section header of the section table.
constexpr uint32_t kSectionHeaderSize = 40;
constexpr uint32_t kSectionNameSize = 8;
constexpr uint32_t kSectionVirtualSizeField = 8;
constexpr uint32_t kSectionAddressField = 12;
constexpr uint32_t kSectionRawSizeField = 16;
constexpr uint32_t kSectionRawAtField = 20;

// The resource directory: a table of entries after a 16-byte header, the named first; an
// entry's second word leads to a table below it when its top bit is set, else to a leaf that
// holds its data's address and size.
constexpr uint32_t kResourceTableSize = 16;
constexpr uint32_t kResourceNamedCountField = 12;
constexpr uint32_t kResourceIdCountField = 14;
constexpr uint32_t kResourceEntrySize = 8;
constexpr uint32_t kResourceNameFlag = 0x80000000u;
constexpr uint32_t kResourceTableFlag = 0x80000000u;
constexpr uint32_t kResourceLeafSize = 16;

}  // namespace pe
