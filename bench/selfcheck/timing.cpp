// Times the start-up check of an installer file (one read in pieces, the CheckSum and the
// CRC-32 of the seal both summed) beside a plain read of the same file in the same pieces, the
// same two sums by the methods of processors without SSE2 and PCLMULQDQ, the CheckSum alone
// (the check as it was before the seal) and the platform's MapFileAndCheckSumA. The file is only
// ever read in pieces, so any size up to 4 GiB is timed; a file that is no intact installer (an
// installer with bytes appended, to time a larger file) is timed all the same, its check
// reading it whole before it refuses it, and the platform's sum is left out where it cannot map
// the file into the 32-bit address space.
//   timing.exe SETUP_EXE ROUNDS
#include <windows.h>

#include <imagehlp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Crc32.h"
#include "ImageChecksum.h"
#include "WordSum.h"

namespace
{

const DWORD kPiece = 256 * 1024;

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Reads the file in the check's pieces, giving each to `use`.
template <typename Use>
bool ReadPieces(const char* path, Use use)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    alignas(16) static BYTE piece[kPiece];
    DWORD read = 0;
    while (ReadFile(file, piece, sizeof piece, &read, nullptr) && read > 0)
        use(piece, read);
    CloseHandle(file);
    return true;
}

bool ChecksumAlone(const char* path)
{
    imageseal::WordSum words;
    return ReadPieces(path, [&](const BYTE* piece, DWORD count) { words.Add(piece, count); }) &&
           words.Folded() != 0;
}

bool PortableSums(const char* path)
{
    imageseal::WordSum words(imageseal::WordSum::Method::Scalar);
    imageseal::Crc32 crc(imageseal::Crc32::Method::Table);
    return ReadPieces(path,
                      [&](const BYTE* piece, DWORD count)
                      {
                          words.Add(piece, count);
                          crc.Add(piece, count);
                      });
}

bool PlatformSum(const char* path)
{
    DWORD recorded = 0, computed = 0;
    return MapFileAndCheckSumA(path, &recorded, &computed) == CHECKSUM_SUCCESS;
}

// The seal's offset: its marker's first place in the file, which may straddle two pieces.
size_t FindSeal(const char* path)
{
    const std::string marker = "ImgSeal1";
    std::string carried;
    size_t offset = 0;
    size_t found = std::string::npos;
    ReadPieces(path,
               [&](const BYTE* piece, DWORD count)
               {
                   if (found != std::string::npos)
                       return;
                   const std::string window =
                       carried + std::string(reinterpret_cast<const char*>(piece), count);
                   const size_t at = window.find(marker);
                   if (at != std::string::npos)
                       found = offset - carried.size() + at;
                   carried = window.substr(window.size() - std::min(window.size(), marker.size() - 1));
                   offset += count;
               });
    return found;
}

struct Figures
{
    double median, low, high;
};

template <typename Run>
Figures Time(int rounds, Run run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
    {
        const double start = Now();
        if (!run())
            return { -1, -1, -1 };
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front(), times.back() };
}

void Print(const char* label, const Figures& figures)
{
    if (figures.median < 0)
        std::printf("%-46s %9s\n", label, "failed");
    else
        std::printf("%-46s %9.2f %9.2f %9.2f\n", label, figures.median, figures.low, figures.high);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: timing.exe SETUP_EXE ROUNDS\n");
        return 1;
    }
    const char* path = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    const size_t seal = FindSeal(path);
    std::wstring wide(path, path + std::strlen(path));
    if (seal == std::string::npos)
    {
        std::fprintf(stderr, "timing: %s carries no seal\n", path);
        return 1;
    }
    const bool intact = FileIsIntact(wide.c_str(), static_cast<DWORD>(seal)) != FALSE;
    std::printf("the check %s the file\n", intact ? "passes" : "refuses");
    const Figures check = Time(rounds,
                               [&]
                               {
                                   FileIsIntact(wide.c_str(), static_cast<DWORD>(seal));
                                   return true;
                               });
    const Figures read = Time(rounds, [&] { return ReadPieces(path, [](const BYTE*, DWORD) {}); });
    const Figures portable = Time(rounds, [&] { return PortableSums(path); });
    const Figures alone = Time(rounds, [&] { return ChecksumAlone(path); });
    const Figures peer = Time(rounds, [&] { return PlatformSum(path); });
    std::printf("%-46s %9s %9s %9s\n", "ms per run, warm cache", "median", "min", "max");
    Print("start-up check (read, CheckSum and CRC-32)", check);
    Print("plain read in the same pieces", read);
    Print("read, both sums by table and scalar words", portable);
    Print("read and CheckSum alone (the check before)", alone);
    Print("MapFileAndCheckSumA (platform, as peer)", peer);
    if (peer.median < 0)
        std::printf("(MapFileAndCheckSumA maps the whole file: a 32-bit process cannot map this one)\n");
    return 0;
}
