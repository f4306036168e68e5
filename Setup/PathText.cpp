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
