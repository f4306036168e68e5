// The start-up check of the installer's own file: the header's CheckSum (the file's 16-bit
// words summed, the field itself counted as zero, plus the length) and the seal that the
// build wrote into the file (its length and CRC-32) must both agree with the file's bytes.
// Both sums come from one read of the file, in pieces, which the caller may spread out.
#pragma once

#include <windows.h>

#include "Crc32.h"
#include "WordSum.h"

enum class CheckResult
{
    kPending,
    kIntact,
    kDamaged,
};

// One check of one file, read a piece at a time. It holds no more than the file's handle and
// one piece's buffer, and gives both back as soon as it has its result; so an object of static
// storage needs no destructor, and one abandoned midway holds them until the process ends.
class CImageCheck
{
public:
    // Opens the file; a file that cannot be opened is damaged at once. The file is intact when
    // its CheckSum holds and the seal at file offset `sealOffset` agrees with it, as an
    // unsigned file or as one signed after sealing.
    void Open(LPCWSTR path, DWORD sealOffset);
    // The same for the executable of the running process, whatever its path's characters and
    // length; its seal is the one linked into this code.
    void OpenOwnFile();
    // Reads and sums the next piece; kPending until the file's end or a fault gives the result,
    // which every later call gives again.
    CheckResult ReadPiece();
    // The pieces left, at once.
    CheckResult Finish();

private:
    struct Field
    {
        DWORD offset;
        DWORD size;
        BYTE value[8];
        DWORD taken;

        void TakeOut(BYTE* piece, DWORD pieceStart, DWORD count);
        bool Whole() const
        {
            return taken == size;
        }
    };

    void Conclude(CheckResult result);
    bool SumPiece(BYTE* piece, DWORD count);
    bool AgreesWithWholeFile() const;

    // A check never opened has passed nothing.
    CheckResult m_result = CheckResult::kDamaged;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    BYTE* m_block = nullptr;
    BYTE* m_piece = nullptr;
    DWORD m_size = 0;
    DWORD m_sealOffset = 0;
    Field m_checksum = {};
    Field m_certificate = {};
    Field m_seal = {};
    imageseal::WordSum m_words;
    imageseal::Crc32 m_crc;
    // The sealed length is known once the seal has been read; the seal lies within it.
    DWORD m_sealed = MAXDWORD;
    bool m_paddingIsZero = true;
    DWORD m_length = 0;
};

// The whole check of the file at `path`, at once: TRUE when intact.
BOOL FileIsIntact(LPCWSTR path, DWORD sealOffset);
