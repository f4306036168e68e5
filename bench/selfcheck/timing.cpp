// Times the start-up check of an installer file: the check itself (read and sum), beside a
// plain read of the same file in the same chunks and the platform's MapFileAndCheckSumA.
//   timing.exe SETUP_EXE ROUNDS
#include <windows.h>

#include <imagehlp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ImageChecksum.h"

namespace
{

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool ReadOnly(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    static BYTE chunk[64 * 1024];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
    {
    }
    CloseHandle(file);
    return true;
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
    const Figures check = Time(rounds, [&] { return FileChecksumMatches(path) != FALSE; });
    const Figures read = Time(rounds, [&] { return ReadOnly(path); });
    const Figures peer = Time(rounds, [&] { return PlatformSum(path); });
    std::printf("%-46s %9s %9s %9s\n", "ms per run, warm cache", "median", "min", "max");
    std::printf("%-46s %9.2f %9.2f %9.2f\n", "start-up check (read and sum)", check.median, check.low,
                check.high);
    std::printf("%-46s %9.2f %9.2f %9.2f\n", "plain read in the same chunks", read.median, read.low,
                read.high);
    std::printf("%-46s %9.2f %9.2f %9.2f\n", "MapFileAndCheckSumA (platform, as peer)", peer.median, peer.low,
                peer.high);
    return 0;
}
