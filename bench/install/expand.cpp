// Times the expansion of one SZDD file, in turns: Setup.exe's own adapter (linked in from the
// installer's build) and the platform's LZ library (LZOpenFileA, LZCopy), each from the
// compressed file to a new file beside it.
//   expand.exe COMPRESSED OUTPUT_FOLDER ROUNDS
// Prints "setup_ms <ms>" and "lzcopy_ms <ms>" for each round; fails when either output does
// not have the header's length.
#include <windows.h>

#include <lzexpand.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/SzddExpansion.h"

namespace
{

double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

LONG ExpandWithSetup(const char* compressed, const char* output)
{
    const HANDLE destination =
        CreateFileA(output, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (destination == INVALID_HANDLE_VALUE)
        return -1;
    const BOOL expanded = ExpandCompressedFile(compressed, destination);
    LARGE_INTEGER size = {};
    const BOOL sized = GetFileSizeEx(destination, &size);
    return CloseHandle(destination) && expanded && sized ? static_cast<LONG>(size.QuadPart) : -1;
}

// The expanded length an SZDD header records (bytes 10 to 13, little-endian); -1 for a file
// that is not one.
LONG RecordedLength(const char* compressed)
{
    unsigned char header[14] = {};
    FILE* file = std::fopen(compressed, "rb");
    const bool read = file != nullptr && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file != nullptr)
        std::fclose(file);
    if (!read || std::memcmp(header, "SZDD\x88\xF0\x27\x33", 8) != 0)
        return -1;
    return static_cast<LONG>(header[10] | header[11] << 8 | header[12] << 16 |
                             static_cast<unsigned long>(header[13]) << 24);
}

LONG ExpandWithPlatform(const char* compressed, const char* output)
{
    OFSTRUCT sourceRecord = {}, destinationRecord = {};
    const INT source = LZOpenFileA(const_cast<LPSTR>(compressed), &sourceRecord, OF_READ);
    const INT destination = LZOpenFileA(const_cast<LPSTR>(output), &destinationRecord, OF_CREATE | OF_WRITE);
    const LONG written = source >= 0 && destination >= 0 ? LZCopy(source, destination) : -1;
    LZClose(source);
    LZClose(destination);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs("usage: expand.exe COMPRESSED OUTPUT_FOLDER ROUNDS\n", stderr);
        return 2;
    }
    const LONG expected = RecordedLength(argv[1]);
    if (expected < 0)
    {
        std::fprintf(stderr, "expand: %s is not an SZDD file\n", argv[1]);
        return 1;
    }

    char setupOutput[MAX_PATH], platformOutput[MAX_PATH];
    std::snprintf(setupOutput, sizeof setupOutput, "%s\\setup.out", argv[2]);
    std::snprintf(platformOutput, sizeof platformOutput, "%s\\lzcopy.out", argv[2]);
    struct Contender
    {
        const char* label;
        LONG (*expand)(const char*, const char*);
        const char* output;
    } contenders[] = { { "setup_ms", ExpandWithSetup, setupOutput },
                       { "lzcopy_ms", ExpandWithPlatform, platformOutput } };

    const int rounds = std::atoi(argv[3]);
    for (int round = 0; round < rounds; ++round)
    {
        // Who goes first alternates, so that neither always meets a warmer cache.
        for (int turn = 0; turn < 2; ++turn)
        {
            const Contender& contender = contenders[(round + turn) % 2];
            DeleteFileA(contender.output);
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            const LONG written = contender.expand(argv[1], contender.output);
            QueryPerformanceCounter(&end);
            if (written != expected)
            {
                std::fprintf(stderr, "expand: %s wrote %ld of %ld bytes\n", contender.label, written,
                             expected);
                return 1;
            }
            std::printf("%s %.2f\n", contender.label, Milliseconds(start, end));
        }
    }
    return 0;
}
