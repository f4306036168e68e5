#include "ImageChecksum.h"

#include <cstring>

namespace
{
const DWORD kChunkSize = 64 * 1024;
const DWORD kHeaderOffsetField = 0x3C;          // where the DOS header keeps the PE header's offset
const DWORD kChecksumInPeHeader = 4 + 20 + 64;  // signature, file header, optional header's field

DWORD ReadLittleEndian(const BYTE* bytes)
{
    DWORD value;
    memcpy(&value, bytes, sizeof value);
    return value;
}

// The file's little-endian words, summed as they are read. Folding the carries back in
// once at the end gives what folding them after every word gives.
class WordSum
{
public:
    void Add(const BYTE* bytes, DWORD count)
    {
        DWORD i = 0;
        if (m_pendingLow && count > 0)
        {
            m_total += m_low | (static_cast<DWORD>(bytes[0]) << 8);
            m_pendingLow = false;
            i = 1;
        }
        for (; i + 1 < count; i += 2)
            m_total += bytes[i] | (static_cast<DWORD>(bytes[i + 1]) << 8);
        if (i < count)
        {
            m_low = bytes[i];
            m_pendingLow = true;
        }
    }

    DWORD Folded() const
    {
        unsigned long long sum = m_total + (m_pendingLow ? m_low : 0);
        while (sum > 0xFFFF)
            sum = (sum & 0xFFFF) + (sum >> 16);
        return static_cast<DWORD>(sum);
    }

private:
    unsigned long long m_total = 0;
    bool m_pendingLow = false;
    BYTE m_low = 0;
};

BOOL ChecksumMatches(HANDLE file, BYTE* chunk)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.HighPart != 0)
        return FALSE;

    WordSum sum;
    DWORD recorded = 0;
    DWORD length = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file, chunk, kChunkSize, &read, nullptr))
            return FALSE;
        if (read == 0)
            break;
        if (length == 0)
        {
            // The headers of any executable this checks lie within its first chunk.
            if (read < kHeaderOffsetField + 4)
                return FALSE;
            const DWORD peHeader = ReadLittleEndian(chunk + kHeaderOffsetField);
            if (peHeader >= read || read - peHeader < kChecksumInPeHeader + 4 ||
                memcmp(chunk + peHeader, "PE\0\0", 4) != 0)
                return FALSE;
            // The recorded checksum itself counts as zero.
            recorded = ReadLittleEndian(chunk + peHeader + kChecksumInPeHeader);
            memset(chunk + peHeader + kChecksumInPeHeader, 0, 4);
        }
        sum.Add(chunk, read);
        length += read;
        if (length > size.LowPart)
            return FALSE;
    }
    return length == size.LowPart && recorded == sum.Folded() + length;
}
}

BOOL FileChecksumMatches(LPCSTR path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE* chunk = static_cast<BYTE*>(::HeapAlloc(::GetProcessHeap(), 0, kChunkSize));
    const BOOL matches = chunk != nullptr && ChecksumMatches(file, chunk);
    if (chunk != nullptr)
        ::HeapFree(::GetProcessHeap(), 0, chunk);
    ::CloseHandle(file);
    return matches;
}

BOOL OwnFileChecksumMatches()
{
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A name cut short by the buffer names another file.
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    return FileChecksumMatches(path);
}
