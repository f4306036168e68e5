#include "PathText.h"

#include <windows.h>

#include <cstring>

bool PlaceText(char* buffer, size_t bufferSize, size_t at, const char* text)
{
    const size_t length = strlen(text);
    if (at >= bufferSize || length >= bufferSize - at)
    {
        if (at < bufferSize)
            buffer[at] = '\0';
        return false;
    }
    memcpy(buffer + at, text, length + 1);
    return true;
}

size_t NextCharacter(const char* text, size_t at)
{
    // CharNextA never steps over the terminator, not even after a lone lead byte.
    return static_cast<size_t>(::CharNextA(text + at) - text);
}

bool EndsWithBackslash(const char* text, size_t length)
{
    size_t last = length;
    for (size_t at = 0; at < length && text[at] != '\0'; at = NextCharacter(text, at))
        last = at;
    return last < length && text[last] == '\\';
}

size_t LastBackslash(const char* text, size_t from)
{
    size_t found = strlen(text);
    for (size_t at = 0; text[at] != '\0'; at = NextCharacter(text, at))
    {
        if (at >= from && text[at] == '\\')
            found = at;
    }
    return found;
}

void DropCutCharacter(char* text)
{
    size_t last = 0;
    for (size_t at = 0; text[at] != '\0'; at = NextCharacter(text, at))
        last = at;
    if (text[last] != '\0' && text[last + 1] == '\0' && ::IsDBCSLeadByte(static_cast<BYTE>(text[last])))
        text[last] = '\0';
}

bool BeginsWithDriveRoot(const char* path)
{
    return path[0] != '\0' && NextCharacter(path, 0) == 1 && path[1] == ':' && path[2] == '\\';
}

size_t FolderTextLength(const char* path, size_t backslash)
{
    const bool root = backslash == 0 || (backslash == 2 && BeginsWithDriveRoot(path));
    return root ? backslash + 1 : backslash;
}

bool HoldsUnspellableCharacter(const char* path)
{
    for (size_t at = 0; path[at] != '\0'; at = NextCharacter(path, at))
    {
        if (path[at] == '?')
            return true;
    }
    return false;
}
