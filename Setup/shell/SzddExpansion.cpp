#include "SzddExpansion.h"

#include "ScopedHandle.h"
#include "stream_expander.h"

namespace
{
// One expansion at a time: the expander and the compressed bytes read for it live here,
// reused, rather than on the stack or the heap.
szdd::StreamExpander g_expander;
BYTE g_input[szdd::StreamExpander::kPieceSize];

BOOL WriteAll(HANDLE file, const BYTE* bytes, size_t size)
{
    DWORD written = 0;
    return ::WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

// Hands the expander's output on to the destination and frees its room.
BOOL TakeOutput(HANDLE destination)
{
    const BOOL written = WriteAll(destination, g_expander.output(), g_expander.outputSize());
    g_expander.takeOutput();
    return written;
}

// The length the header records, read past it; FALSE when the file holds no SZDD header.
BOOL ReadHeader(HANDLE source, uint32_t& expandedLength)
{
    BYTE header[szdd::kHeaderSize];
    DWORD read = 0;
    return ::ReadFile(source, header, sizeof header, &read, nullptr) &&
           szdd::checkHeader(header, read, &expandedLength) == szdd::HeaderStatus::kValid &&
           expandedLength <= 0x7FFFFFFFu;
}
}

BOOL ExpandCompressedFile(LPCSTR compressedPath, HANDLE destination)
{
    const CScopedHandle source(::CreateFileA(compressedPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    uint32_t expandedLength = 0;
    if (!source.IsValid() || !ReadHeader(source.Get(), expandedLength))
        return FALSE;

    g_expander.start(expandedLength);
    DWORD read = 0;
    while (::ReadFile(source.Get(), g_input, sizeof g_input, &read, nullptr) && read > 0)
    {
        for (DWORD used = 0; used < read;)
        {
            used += static_cast<DWORD>(g_expander.expand(g_input + used, read - used));
            if (g_expander.failed() || (g_expander.outputFull() && !TakeOutput(destination)))
                return FALSE;
        }
    }
    return g_expander.finish() == szdd::ExpandStatus::kComplete && TakeOutput(destination);
}
