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

#include "PeLayout.h"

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

// What the seal leaves out lies in the PE32 headers: pe::kChecksumField and
// pe::kCertificateEntry of PeLayout.h.

// Signing pads the file to a multiple of eight before the certificate table.
constexpr uint32_t kCertificateAlignment = 8;

}  // namespace imageseal
