#include "SzddExpansion.h"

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
}

ExpandingSource OpenExpandingSource(LPCSTR path)
{
    ExpandingSource source = { INVALID_HANDLE_VALUE, 0 };
    const HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return source;
    BYTE header[szdd::kHeaderSize];
    DWORD read = 0;
    uint32_t length = 0;
    if (!::ReadFile(file, header, sizeof header, &read, nullptr) ||
        szdd::checkHeader(header, read, &length) != szdd::HeaderStatus::kValid || length > 0x7FFFFFFFu)
    {
        ::CloseHandle(file);
        return source;
    }
    source.file = file;
    source.expandedLength = length;
    return source;
}

void CloseExpandingSource(ExpandingSource source)
{
    ::CloseHandle(source.file);
}

HANDLE CreateExpandedFile(LPCSTR path)
{
    return ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL CloseExpandedFile(HANDLE file)
{
    return ::CloseHandle(file);
}

LONG CopyExpanded(ExpandingSource source, HANDLE destination)
{
    g_expander.start(source.expandedLength);
    DWORD read = 0;
    while (::ReadFile(source.file, g_input, sizeof g_input, &read, nullptr) && read > 0)
    {
        for (DWORD used = 0; used < read;)
        {
            used += static_cast<DWORD>(g_expander.expand(g_input + used, read - used));
            if (g_expander.failed() || (g_expander.outputFull() && !TakeOutput(destination)))
                return -1;
        }
    }
    if (g_expander.finish() != szdd::ExpandStatus::kComplete || !TakeOutput(destination))
        return -1;
    return static_cast<LONG>(source.expandedLength);
}
