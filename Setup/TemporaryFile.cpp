#include "TemporaryFile.h"

#include <cstring>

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
        // CREATE_NEW fails on any entry of that name, a link leading nowhere included.
        m_file.Reset(
            ::CreateFileA(m_path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    if (!m_file.IsValid() || !m_file.Close() ||
        !::MoveFileExA(m_path, m_finalPath, MOVEFILE_REPLACE_EXISTING))
        return FALSE;
    m_committed = true;
    return TRUE;
}

void CTemporaryFile::Remove()
{
    if (m_path[0] == '\0')
        return;
    m_file.Close();
    // The temporary is this owner's own new file: deleting it follows nothing.
    ::DeleteFileA(m_path);
}
