// The seal an installer carries of its own file: the file's length and its CRC-32, written
// after linking by the build's seal-image tool and checked by the installer at start. The
// CRC covers every byte of the unsigned file except those that signing and the PE checksum
// change afterwards and the seal's own value, which count as zero:
//   - the optional header's CheckSum field;
//   - the certificate table's entry in the data directory;
//   - the seal's length and CRC.
// A signed copy holds the same bytes up to the sealed length, then at most seven zero bytes
// of padding and the certificate table, which ends the file.
#pragma once

#include <cstdint>

namespace imageseal
{

// The seal as it lies in the file: found by its marker, which no other data of the
// installer's code and data sections holds.
struct Seal
{
    char marker[8];
    uint32_t length;  // of the unsigned file
    uint32_t crc;
};
static_assert(sizeof(Seal) == 16, "the seal's layout is fixed");

constexpr char kMarker[8] = { 'I', 'm', 'g', 'S', 'e', 'a', 'l', '1' };
constexpr uint32_t kValueOffset = 8;  // the length and CRC, after the marker
constexpr uint32_t kValueSize = 8;

// Where the headers keep what the seal leaves out, from the start of the PE header
// (its offset is at 0x3C of the file): signature, file header, then the PE32 optional header.
constexpr uint32_t kPeHeaderOffsetField = 0x3C;
constexpr uint32_t kFileHeader = 4;
constexpr uint32_t kOptionalHeader = 4 + 20;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint32_t kChecksumField = kOptionalHeader + 64;
constexpr uint32_t kDirectoryCountField = kOptionalHeader + 92;
constexpr uint32_t kCertificateEntry = kOptionalHeader + 96 + 4 * 8;
constexpr uint32_t kCertificateEntrySize = 8;
constexpr uint32_t kCertificateDirectory = 4;  // its index in the data directory

// Signing pads the file to a multiple of eight before the certificate table.
constexpr uint32_t kCertificateAlignment = 8;

}  // namespace imageseal
