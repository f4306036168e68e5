#include "TemporaryFile.h"

#include <cstring>

#include "LockRetry.h"
#include "PathText.h"
#include "shell/ShellServices.h"

namespace
{
// 1980-01-02 12:00 UTC: inside FAT's range, which starts at 1980-01-01 local time, in every
// time zone. A file system that stores local time in two-second steps gives it back within a
// day, so the mark is any time of the three days around it.
const ULONGLONG kMarkTime = 119601360000000000ull;
const ULONGLONG kMarkFrom = 119600064000000000ull;
const ULONGLONG kMarkUntil = 119602656000000000ull;

FILETIME FileTimeOf(ULONGLONG value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

bool CarriesTimeMark(const FILETIME& time)
{
    const ULONGLONG value = static_cast<ULONGLONG>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return value >= kMarkFrom && value < kMarkUntil;
}

BOOL ClearReadOnly(LPCSTR path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    const DWORD wanted = attributes & ~kTemporaryMark;
    return SetAttributes(path, wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
}

// The entry at path itself, open to have its times set; a link is not followed on Windows.
HANDLE OpenForTimes(LPCSTR path)
{
    return ::CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}
}

BOOL TemporaryName(LPCSTR finalPath, int number, char (&temporaryPath)[MAX_PATH])
{
    const size_t length = strlen(finalPath);
    if (length < 3 || length >= MAX_PATH || number < 0 || number >= kTemporariesPerName)
        return FALSE;
    memcpy(temporaryPath, finalPath, length + 1);
    char* tail = temporaryPath + length - 3;
    if (tail[0] != '~')
        tail[1] = finalPath[length - 1];
    tail[0] = '~';
    tail[2] = static_cast<char>('0' + number);
    return TRUE;
}

bool CarriesTemporaryMark(const WIN32_FIND_DATAA& entry)
{
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
        return false;
    return (entry.dwFileAttributes & kTemporaryMark) != 0 || CarriesTimeMark(entry.ftLastWriteTime);
}

BOOL TradeMarksAt(LPCSTR path)
{
    CScopedHandle file(OpenForTimes(path));
    return file.IsValid() && SetWriteTime(file.Get(), FileTimeOf(kMarkTime)) && file.Close() &&
           ClearReadOnly(path);
}

CTemporaryFile::~CTemporaryFile()
{
    if (!m_committed)
        Remove();
}

BOOL CTemporaryFile::Create(LPCSTR finalPath)
{
    if (!PlaceText(m_finalPath, 0, finalPath))
        return FALSE;
    for (int number = 0; number < kTemporariesPerName; ++number)
    {
        if (!TemporaryName(finalPath, number, m_path))
            break;
        // A new file fails on any entry of that name, a link leading nowhere included. It is
        // marked from its creation; the mark binds the opens that come later only: this handle
        // writes.
        m_file.Reset(CreateNewFile(m_path, kTemporaryMark));
        if (m_file.IsValid())
            return TRUE;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    m_path[0] = '\0';
    return FALSE;
}

// The time mark first, then the read-only one goes: the temporary is never without a mark. The
// file is still held without sharing: no other entry can take its name in between.
BOOL CTemporaryFile::TradeMarks()
{
    ::GetSystemTimeAsFileTime(&m_written);
    return SetWriteTime(m_file.Get(), FileTimeOf(kMarkTime)) && ClearReadOnly(m_path);
}

BOOL CTemporaryFile::Commit()
{
    return MoveOver(true);
}

BOOL CTemporaryFile::CommitMarked()
{
    return MoveOver(false);
}

BOOL CTemporaryFile::MoveOver(bool restoreTime)
{
    if (!m_file.IsValid() || !TradeMarks() || !m_file.Close() ||
        !MoveFileOverRetryingLocks(m_path, m_finalPath))
        return FALSE;
    m_committed = true;
    // The final name now holds the new file itself. A kill before its time is set leaves the
    // complete file with the time mark, which a later run replaces like any earlier file.
    if (restoreTime)
    {
        CScopedHandle file(OpenForTimes(m_finalPath));
        if (file.IsValid())
            SetWriteTime(file.Get(), m_written);
    }
    return TRUE;
}

void CTemporaryFile::Remove()
{
    if (m_path[0] == '\0')
        return;
    // A file still open still has its read-only mark, which Windows would not delete. One that
    // cannot lose it stays, marked, for a later run to remove.
    if (m_file.IsValid())
    {
        const BOOL traded = TradeMarks();
        m_file.Close();
        if (!traded)
            return;
    }
    // The temporary is this owner's own new file: deleting it follows nothing.
    DeleteFileRetryingLocks(m_path);
}
