// Times the start-up check of an installer file (one read in pieces, the CheckSum and the
// CRC-32 of the seal both summed) beside a plain read of the same file in the same pieces, the
// same two sums by the methods of processors without SSE2 and PCLMULQDQ, the CheckSum alone
// (the check as it was before the seal) and the platform's MapFileAndCheckSumA.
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
    return MapFileAndCheckSumA(path, &recorded, &computed) == CHECKSUM_SUCCESS && recorded == computed;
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
        {
            std::fprintf(stderr, "timing: a run failed\n");
            std::exit(1);
        }
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front(), times.back() };
}

void Print(const char* label, const Figures& figures)
{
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
    std::string bytes;
    ReadPieces(path, [&](const BYTE* piece, DWORD count)
               { bytes.append(reinterpret_cast<const char*>(piece), count); });
    const size_t seal = bytes.find("ImgSeal1", 0, 8);
    std::wstring wide(path, path + std::strlen(path));
    if (seal == std::string::npos || !FileIsIntact(wide.c_str(), static_cast<DWORD>(seal)))
    {
        std::fprintf(stderr, "timing: %s is no intact sealed installer\n", path);
        return 1;
    }
    const Figures check =
        Time(rounds, [&] { return FileIsIntact(wide.c_str(), static_cast<DWORD>(seal)) != FALSE; });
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
    return 0;
}
