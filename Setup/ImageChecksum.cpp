#include "ImageChecksum.h"

#include <cstring>

#include "Crc32.h"
#include "ImageSeal.h"
#include "PeLayout.h"
#include "ScopedHandle.h"
#include "WordSum.h"

// The seal of this executable, which seal-image fills in after linking.
extern const imageseal::Seal kOwnSeal;
const imageseal::Seal kOwnSeal = { { imageseal::kMarker[0], imageseal::kMarker[1], imageseal::kMarker[2],
                                     imageseal::kMarker[3], imageseal::kMarker[4], imageseal::kMarker[5],
                                     imageseal::kMarker[6], imageseal::kMarker[7] },
                                   0,
                                   0 };

namespace
{
const DWORD kChunkSize = 256 * 1024;
const DWORD kPieceAlignment = 64;
// Longest path the wide-character calls take, terminator included.
const DWORD kLongestPath = 32768;

DWORD Load32(const BYTE* bytes)
{
    DWORD value;
    memcpy(&value, bytes, sizeof value);
    return value;
}

WORD Load16(const BYTE* bytes)
{
    WORD value;
    memcpy(&value, bytes, sizeof value);
    return value;
}

// Bytes of the file that a sum leaves out: copied out of each piece that holds some of
// them, and zeroed there.
struct Field
{
    DWORD offset;
    DWORD size;
    BYTE value[8];
    DWORD taken;

    void TakeOut(BYTE* piece, DWORD pieceStart, DWORD count)
    {
        const DWORD begin = offset > pieceStart ? offset : pieceStart;
        const DWORD end = offset + size < pieceStart + count ? offset + size : pieceStart + count;
        if (begin >= end)
            return;
        memcpy(value + (begin - offset), piece + (begin - pieceStart), end - begin);
        memset(piece + (begin - pieceStart), 0, end - begin);
        taken += end - begin;
    }

    bool Whole() const
    {
        return taken == size;
    }
};

// Where the fields lie, from the headers, which lie within the first piece of any
// executable this checks.
bool FindFields(const BYTE* piece, DWORD count, Field& checksum, Field& certificate)
{
    using namespace pe;
    if (count < kPeHeaderOffsetField + 4)
        return false;
    const DWORD peHeader = Load32(piece + kPeHeaderOffsetField);
    if (peHeader >= count || count - peHeader < kCertificateEntry + kCertificateEntrySize ||
        memcmp(piece + peHeader, "PE\0\0", 4) != 0 ||
        Load16(piece + peHeader + kOptionalHeader) != kPe32Magic ||
        Load32(piece + peHeader + kDirectoryCountField) <= kCertificateDirectory)
        return false;
    checksum.offset = peHeader + kChecksumField;
    certificate.offset = peHeader + kCertificateEntry;
    return true;
}

bool AllZero(const BYTE* bytes, DWORD count)
{
    for (DWORD i = 0; i < count; ++i)
    {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

bool SumsAgree(HANDLE file, BYTE* piece, DWORD sealOffset)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.HighPart != 0 || sealOffset > size.LowPart)
        return false;

    Field checksum = { 0, 4, {}, 0 };
    Field certificate = { 0, pe::kCertificateEntrySize, {}, 0 };
    Field seal = { sealOffset + imageseal::kValueOffset, imageseal::kValueSize, {}, 0 };
    imageseal::WordSum words;
    imageseal::Crc32 crc;
    // The sealed length is known once the seal has been read; the seal lies within it.
    DWORD sealed = MAXDWORD;
    bool paddingIsZero = true;
    DWORD length = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file, piece, kChunkSize, &read, nullptr))
            return false;
        if (read == 0)
            break;
        if (length == 0 && !FindFields(piece, read, checksum, certificate))
            return false;
        if (read > size.LowPart - length)
            return false;

        checksum.TakeOut(piece, length, read);
        words.Add(piece, read);
        certificate.TakeOut(piece, length, read);
        seal.TakeOut(piece, length, read);
        if (seal.Whole())
            sealed = Load32(seal.value);

        const DWORD inCrc = sealed <= length ? 0 : (sealed - length < read ? sealed - length : read);
        crc.Add(piece, inCrc);
        // What follows the sealed length in a signed copy: signing's padding, then the table.
        const DWORD tableStart = certificate.Whole() ? Load32(certificate.value) : 0;
        if (inCrc < read && tableStart > length + inCrc)
        {
            const DWORD paddingEnd = tableStart - length < read ? tableStart - length : read;
            paddingIsZero = paddingIsZero && AllZero(piece + inCrc, paddingEnd - inCrc);
        }
        length += read;
    }

    if (length != size.LowPart || !seal.Whole() || sealOffset + sizeof(imageseal::Seal) > sealed ||
        Load32(checksum.value) != words.Folded() + length || crc.Value() != Load32(seal.value + 4))
        return false;
    const DWORD tableStart = Load32(certificate.value);
    const DWORD tableSize = Load32(certificate.value + 4);
    if (tableStart == 0 && tableSize == 0)
        return length == sealed;
    return sealed <= tableStart && tableStart - sealed < imageseal::kCertificateAlignment && paddingIsZero &&
           tableSize <= length - tableStart && tableStart + tableSize == length;
}

// The file offset of an address in this module, through the section table the loader used.
bool OffsetInOwnFile(const void* address, DWORD& offset)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(::GetModuleHandleW(nullptr));
    const IMAGE_NT_HEADERS* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const DWORD rva = static_cast<DWORD>(static_cast<const BYTE*>(address) - base);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(headers);
    for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i, ++section)
    {
        if (rva >= section->VirtualAddress && rva - section->VirtualAddress < section->SizeOfRawData)
        {
            offset = section->PointerToRawData + (rva - section->VirtualAddress);
            return true;
        }
    }
    return false;
}
}

BOOL FileIsIntact(LPCWSTR path, DWORD sealOffset)
{
    CScopedHandle file(::CreateFileW(path, GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid())
        return FALSE;
    BYTE* block = static_cast<BYTE*>(::HeapAlloc(::GetProcessHeap(), 0, kChunkSize + kPieceAlignment - 1));
    if (block == nullptr)
        return FALSE;
    // The heap gives 8-byte alignment; the sums' 16-byte loads are faster within cache lines.
    BYTE* piece =
        block + (kPieceAlignment - reinterpret_cast<UINT_PTR>(block) % kPieceAlignment) % kPieceAlignment;
    const BOOL intact = SumsAgree(file.Get(), piece, sealOffset);
    ::HeapFree(::GetProcessHeap(), 0, block);
    return intact;
}

// The module's own path in wide characters: the ANSI one cannot name every folder (a
// character outside the code page comes back as '?') nor one longer than MAX_PATH.
BOOL OwnFileIsIntact()
{
    DWORD sealOffset = 0;
    if (!OffsetInOwnFile(&kOwnSeal, sealOffset))
        return FALSE;
    // Room before the name for the prefix that lifts MAX_PATH: "\\?\" for a drive's path,
    // "\\?\UNC" in place of a network path's first backslash.
    const DWORD room = 8;
    wchar_t* buffer =
        static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, (room + kLongestPath) * sizeof(wchar_t)));
    if (buffer == nullptr)
        return FALSE;
    wchar_t* name = buffer + room;
    const DWORD length = ::GetModuleFileNameW(nullptr, name, kLongestPath);
    BOOL intact = FALSE;
    // A name cut short by the buffer names another file.
    if (length > 0 && length < kLongestPath)
    {
        LPCWSTR open = name;
        if (length >= MAX_PATH && length >= 3 && name[1] == L':' && name[2] == L'\\')
        {
            memcpy(name - 4, L"\\\\?\\", 4 * sizeof(wchar_t));
            open = name - 4;
        }
        else if (length >= MAX_PATH && name[0] == L'\\' && name[1] == L'\\' && name[2] != L'?' &&
                 name[2] != L'.')
        {
            memcpy(name - 6, L"\\\\?\\UNC", 7 * sizeof(wchar_t));
            open = name - 6;
        }
        intact = FileIsIntact(open, sealOffset);
    }
    ::HeapFree(::GetProcessHeap(), 0, buffer);
    return intact;
}
