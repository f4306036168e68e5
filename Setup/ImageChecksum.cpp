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

// Where the fields lie, from the headers, which lie within the first piece of any
// executable this checks.
bool FindFields(const BYTE* piece, DWORD count, DWORD& checksumAt, DWORD& certificateAt)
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
    checksumAt = peHeader + kChecksumField;
    certificateAt = peHeader + kCertificateEntry;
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

// Bytes of the file that a sum leaves out: copied out of each piece that holds some of them,
// and zeroed there.
void CImageCheck::Field::TakeOut(BYTE* piece, DWORD pieceStart, DWORD count)
{
    const DWORD begin = offset > pieceStart ? offset : pieceStart;
    const DWORD end = offset + size < pieceStart + count ? offset + size : pieceStart + count;
    if (begin >= end)
        return;
    memcpy(value + (begin - offset), piece + (begin - pieceStart), end - begin);
    memset(piece + (begin - pieceStart), 0, end - begin);
    taken += end - begin;
}

void CImageCheck::Open(LPCWSTR path, DWORD sealOffset)
{
    m_result = CheckResult::kPending;
    m_sealOffset = sealOffset;
    m_checksum = Field{ 0, 4, {}, 0 };
    m_certificate = Field{ 0, pe::kCertificateEntrySize, {}, 0 };
    m_seal = Field{ sealOffset + imageseal::kValueOffset, imageseal::kValueSize, {}, 0 };
    m_words = imageseal::WordSum();
    m_crc = imageseal::Crc32();
    m_sealed = MAXDWORD;
    m_paddingIsZero = true;
    m_length = 0;

    m_file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size;
    if (m_file == INVALID_HANDLE_VALUE || !::GetFileSizeEx(m_file, &size) || size.HighPart != 0 ||
        sealOffset > size.LowPart)
    {
        Conclude(CheckResult::kDamaged);
        return;
    }
    m_size = size.LowPart;
    m_block = static_cast<BYTE*>(::HeapAlloc(::GetProcessHeap(), 0, kChunkSize + kPieceAlignment - 1));
    if (m_block == nullptr)
    {
        Conclude(CheckResult::kDamaged);
        return;
    }
    // The heap gives 8-byte alignment; the sums' 16-byte loads are faster within cache lines.
    m_piece =
        m_block + (kPieceAlignment - reinterpret_cast<UINT_PTR>(m_block) % kPieceAlignment) % kPieceAlignment;
}

// The module's own path in wide characters: the ANSI one cannot name every folder (a
// character outside the code page comes back as '?') nor one longer than MAX_PATH.
void CImageCheck::OpenOwnFile()
{
    m_result = CheckResult::kDamaged;
    DWORD sealOffset = 0;
    if (!OffsetInOwnFile(&kOwnSeal, sealOffset))
        return;
    // Room before the name for the prefix that lifts MAX_PATH: "\\?\" for a drive's path,
    // "\\?\UNC" in place of a network path's first backslash.
    const DWORD room = 8;
    wchar_t* buffer =
        static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, (room + kLongestPath) * sizeof(wchar_t)));
    if (buffer == nullptr)
        return;
    wchar_t* name = buffer + room;
    const DWORD length = ::GetModuleFileNameW(nullptr, name, kLongestPath);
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
        Open(open, sealOffset);
    }
    ::HeapFree(::GetProcessHeap(), 0, buffer);
}

CheckResult CImageCheck::ReadPiece()
{
    if (m_result != CheckResult::kPending)
        return m_result;
    DWORD read = 0;
    if (!::ReadFile(m_file, m_piece, kChunkSize, &read, nullptr))
        Conclude(CheckResult::kDamaged);
    else if (read == 0)
        Conclude(AgreesWithWholeFile() ? CheckResult::kIntact : CheckResult::kDamaged);
    else if (!SumPiece(m_piece, read))
        Conclude(CheckResult::kDamaged);
    return m_result;
}

CheckResult CImageCheck::Finish()
{
    while (ReadPiece() == CheckResult::kPending)
    {
    }
    return m_result;
}

void CImageCheck::Conclude(CheckResult result)
{
    m_result = result;
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
    if (m_block != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, m_block);
    m_block = nullptr;
    m_piece = nullptr;
}

bool CImageCheck::SumPiece(BYTE* piece, DWORD read)
{
    if (m_length == 0 && !FindFields(piece, read, m_checksum.offset, m_certificate.offset))
        return false;
    // A file that grew while it was read is not the file that was sealed.
    if (read > m_size - m_length)
        return false;

    m_checksum.TakeOut(piece, m_length, read);
    m_words.Add(piece, read);
    m_certificate.TakeOut(piece, m_length, read);
    m_seal.TakeOut(piece, m_length, read);
    if (m_seal.Whole())
        m_sealed = Load32(m_seal.value);

    const DWORD inCrc = m_sealed <= m_length ? 0 : (m_sealed - m_length < read ? m_sealed - m_length : read);
    m_crc.Add(piece, inCrc);
    // What follows the sealed length in a signed copy: signing's padding, then the table.
    const DWORD tableStart = m_certificate.Whole() ? Load32(m_certificate.value) : 0;
    if (inCrc < read && tableStart > m_length + inCrc)
    {
        const DWORD paddingEnd = tableStart - m_length < read ? tableStart - m_length : read;
        m_paddingIsZero = m_paddingIsZero && AllZero(piece + inCrc, paddingEnd - inCrc);
    }
    m_length += read;
    return true;
}

bool CImageCheck::AgreesWithWholeFile() const
{
    const DWORD length = m_length;
    if (length != m_size || !m_seal.Whole() || m_sealOffset + sizeof(imageseal::Seal) > m_sealed ||
        Load32(m_checksum.value) != m_words.Folded() + length || m_crc.Value() != Load32(m_seal.value + 4))
        return false;
    const DWORD tableStart = Load32(m_certificate.value);
    const DWORD tableSize = Load32(m_certificate.value + 4);
    if (tableStart == 0 && tableSize == 0)
        return length == m_sealed;
    return m_sealed <= tableStart && tableStart - m_sealed < imageseal::kCertificateAlignment &&
           m_paddingIsZero && tableSize <= length - tableStart && tableStart + tableSize == length;
}

BOOL FileIsIntact(LPCWSTR path, DWORD sealOffset)
{
    CImageCheck check;
    check.Open(path, sealOffset);
    return check.Finish() == CheckResult::kIntact;
}
