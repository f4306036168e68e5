#include "TemporaryFile.h"

#include <cstring>

#include "LockRetry.h"
#include "PathText.h"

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

bool CarriesTemporaryMark(DWORD attributes)
{
    return (attributes & (kTemporaryMark | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
           kTemporaryMark;
}

BOOL SetTemporaryMark(LPCSTR path, bool marked)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    const DWORD wanted = marked ? attributes | kTemporaryMark : attributes & ~kTemporaryMark;
    return ::SetFileAttributesA(path, wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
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
        // CREATE_NEW fails on any entry of that name, a link leading nowhere included. The mark
        // binds the opens that come later only: this handle writes.
        m_file.Reset(::CreateFileA(m_path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, kTemporaryMark, nullptr));
        if (m_file.IsValid())
            return TRUE;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    m_path[0] = '\0';
    return FALSE;
}

BOOL CTemporaryFile::Commit()
{
    // The mark is cleared while the file is still held without sharing: no other entry can
    // take its name in between.
    if (!m_file.IsValid() || !SetTemporaryMark(m_path, false) || !m_file.Close() ||
        !MoveFileOverRetryingLocks(m_path, m_finalPath))
        return FALSE;
    m_committed = true;
    return TRUE;
}

void CTemporaryFile::Remove()
{
    if (m_path[0] == '\0')
        return;
    // A read-only file cannot be deleted. The temporary is this owner's own new file: deleting
    // it follows nothing. One that stays keeps its mark, for a later run to remove.
    SetTemporaryMark(m_path, false);
    m_file.Close();
    if (!::DeleteFileA(m_path))
        SetTemporaryMark(m_path, true);
}
