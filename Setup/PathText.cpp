#include "PathText.h"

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

size_t CopyTextCut(char* buffer, size_t bufferSize, size_t at, const char* text)
{
    if (bufferSize == 0 || at >= bufferSize)
        return at;
    size_t length = at;
    for (; length + 1 < bufferSize && *text != '\0'; ++text)
        buffer[length++] = *text;
    buffer[length] = '\0';
    return length;
}
