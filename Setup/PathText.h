// Bounded text joins for the fixed MAX_PATH buffers that hold every path.
#pragma once

#include <cstddef>

// Writes text at position `at` of the buffer, in place of whatever stood there and
// after it; gives FALSE, and leaves the buffer cut back to `at`, when the text and its
// terminator do not fit.
bool PlaceText(char* buffer, size_t bufferSize, size_t at, const char* text);

template <size_t N>
bool PlaceText(char (&buffer)[N], size_t at, const char* text)
{
    return PlaceText(buffer, N, at, text);
}
