// Bounded text joins for the fixed MAX_PATH buffers that hold every path, and the walks
// that find a path's backslashes.
//
// Paths are text of the ANSI code page. In a double-byte code page (932, 936, 949, 950)
// the second byte of a character may be 0x5C, the backslash's ("ソ" is 83 5C in 932), so a
// path is walked character by character and a backslash counts only as a character of its
// own. In a single-byte code page every byte is a character.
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

// Where the character after the one at position `at` of the text begins: one byte on, or
// two for a double-byte character; `at` itself at the terminator.
size_t NextCharacter(const char* text, size_t at);

// Whether the last character of the text's first `length` bytes is a backslash.
bool EndsWithBackslash(const char* text, size_t length);

// Where the text's last backslash character stands at position `from` or later; the text's
// length when there is none.
size_t LastBackslash(const char* text, size_t from);

// Cuts off the text's last byte when it is the first byte of a double-byte character whose
// second byte is missing, as a cut at the end of a buffer can leave it.
void DropCutCharacter(char* text);

// Whether the path begins with a drive's root: a one-byte character, a colon and a backslash
// ("C:\").
bool BeginsWithDriveRoot(const char* path);

// The length of a folder's text whose backslash at position `backslash` ends it: the text before
// that backslash, but for a root ("C:\", or "\" alone, the current drive's), which keeps it. The
// drive alone names the current folder on that drive of whoever uses the text, which may lie
// anywhere below the root, and an empty text names that one's current folder itself.
size_t FolderTextLength(const char* path, size_t backslash);

// Whether the path holds a '?' character: no file name can, and the ANSI calls put one for a
// character the code page lacks, so such a path names no folder.
bool HoldsUnspellableCharacter(const char* path);
