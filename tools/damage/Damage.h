// Copies of an installer damaged in the ways a download or a disk damages a file, several of
// them made so that the PE CheckSum still holds. The benchmark and the tests make them alike.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace damage
{

enum class Kind
{
    FlipBit,          // one bit of the program payload
    CutShort,         // up to 256 bytes cut off the end
    Appended,         // bytes added at the end
    AppendedUnseen,   // two bytes added that the CheckSum does not see
    ZeroedChecksum,   // the header's CheckSum field set to zero
    SwappedWords,     // two aligned 16-bit words of the program payload swapped
    ComplementPair,   // an aligned 0000 of the program payload turned into FFFF
    CancellingFlips,  // the same bit flipped up in one word of the program payload, down in another
    SwappedBlocks,    // two 512-byte blocks of the program payload swapped
    ResourceId,       // the guide's resource id changed, and a word of the banner changed to match
    CodeAfterCheck,   // two words swapped in code that runs after the start-up check
    FlipBitNearEnd,   // one bit of the file's last 4 KiB, which the check reads last
};

// The kinds the CheckSum alone does not see.
bool KeepsChecksum(Kind kind);
const char* Name(Kind kind);

// Where an installer's parts lie in its file; found from the parts' own bytes and the link map.
struct Parts
{
    size_t programAt, programSize;
    size_t bannerAt, bannerSize;
    size_t guideIdAt;  // the guide's entry among the package's payloads in the resource directory
    size_t codeAt, codeSize;
    size_t checksumAt;
};

// False, with `error` set, when a part is not found. `linkMap` is the linker's map of the
// installer; `codeSymbol` names a function that runs only after the start-up check.
bool FindParts(const std::string& setup, const std::string& programPayload, const std::string& banner,
               const std::string& linkMap, const char* codeSymbol, Parts& parts, std::string& error);

// A copy of `setup` damaged in one way of `kind`, drawn by `random`; the copy always differs
// from `setup`. `where` says what was changed, for a report.
std::string Damaged(const std::string& setup, const Parts& parts, Kind kind, std::mt19937& random,
                    std::string& where);

// A copy signed as a signing tool signs it: padded with zeros to a multiple of eight, then a
// certificate table named in the data directory, and the CheckSum written anew.
std::string SignedLike(const std::string& setup, std::mt19937& random);

// The CheckSum of a file as its header's field would have to hold it.
unsigned ChecksumOf(const std::string& file);

}  // namespace damage
