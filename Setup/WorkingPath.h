// The run's working path: the destination folder's text, ending with a backslash, and after it
// the name of the file being handled; each name placed there replaces the one before.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "PathText.h"

class CWorkingPath
{
public:
    // Takes the folder's text, which ends with a backslash; FALSE, holding no folder, when it
    // does not fit.
    bool SetFolder(const char* folder)
    {
        m_folderLength = 0;
        if (!PlaceText(m_text, 0, folder))
            return false;
        m_folderLength = strlen(m_text);
        return true;
    }
    // Places name after the folder; FALSE, holding the folder alone, when it does not fit.
    bool PlaceName(const char* name)
    {
        return PlaceText(m_text, m_folderLength, name);
    }
    // The folder alone, the name taken off.
    const char* Folder()
    {
        m_text[m_folderLength] = '\0';
        return m_text;
    }
    const char* Text() const
    {
        return m_text;
    }
    size_t FolderLength() const
    {
        return m_folderLength;
    }

private:
    char m_text[MAX_PATH] = "";
    size_t m_folderLength = 0;
};
