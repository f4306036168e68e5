#include "SzddExpansion.h"

#include "ScopedHandle.h"
#include "expanding_reader.h"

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

// A read that fails ends the input as the end of the file does: the body's verdict then says
// whether it came whole.
std::ptrdiff_t ReadSource(void* source, std::uint8_t* buffer, std::size_t size)
{
    DWORD read = 0;
    if (!::ReadFile(static_cast<HANDLE>(source), buffer, static_cast<DWORD>(size), &read, nullptr))
        return 0;
    return read;
}

// The length the header records, read past it; FALSE when the file holds no SZDD header.
BOOL ReadHeader(HANDLE source, uint32_t& expandedLength)
{
    BYTE header[szdd::kHeaderSize];
    DWORD read = 0;
    return ::ReadFile(source, header, sizeof header, &read, nullptr) &&
           szdd::checkHeader(header, read, &expandedLength) == szdd::HeaderStatus::kValid &&
           expandedLength <= szdd::kMaxPayloadLength;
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
    szdd::ExpandingReader reader(g_expander, ReadSource, source.Get(), g_input, sizeof g_input);
    const BYTE* piece = nullptr;
    size_t size = 0;
    szdd::PieceStatus status;
    while ((status = reader.next(&piece, &size)) == szdd::PieceStatus::kPiece)
    {
        if (!WriteAll(destination, piece, size))
            return FALSE;
    }
    return status == szdd::PieceStatus::kEnd;
}
