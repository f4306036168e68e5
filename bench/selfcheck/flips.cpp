// Flips single bits of an installer at random places, runs each damaged copy and tells what it
// did: the damage message before any wizard (detected), the wizard (not detected), or neither
// (it crashed, ended or hung on its own: it installed nothing either).
//   flips.exe SETUP_EXE COPY_FOLDER COUNT SEED
// The places are drawn evenly over the file, the program and the guide payloads, the banner and
// the version block; the last line reads "detected D of N". Exit status 2 when any copy
// showed its wizard.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr char kCaption[] = "OrrinvaleRostermind Setup";
constexpr char kDamaged[] = "This copy of OrrinvaleRostermind Setup is damaged. Please obtain a new copy.";
constexpr DWORD kTimeoutMs = 20000;

enum class Seen
{
    Detected,
    Wizard,
    Nothing
};

std::string ReadAll(const char* path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path, "rb"))
    {
        char chunk[65536];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.append(chunk, got);
        std::fclose(file);
    }
    return bytes;
}

bool WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

struct Search
{
    DWORD processId;
    HWND found;
    bool hasEdit;
    bool hasDamageText;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    char name[32] = "";
    GetClassNameA(child, name, sizeof name);
    if (std::strcmp(name, "Edit") == 0)
        search->hasEdit = true;
    char text[256] = "";
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        1000, nullptr);
    if (std::strcmp(text, kDamaged) == 0)
        search->hasDamageText = true;
    return TRUE;
}

BOOL CALLBACK FindWindowOf(HWND window, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    if (processId != search->processId || !IsWindowVisible(window) || std::strcmp(caption, kCaption) != 0)
        return TRUE;
    search->found = window;
    EnumChildWindows(window, ReadChild, context);
    return FALSE;
}

Seen Run(const std::string& path)
{
    std::string commandLine = "\"" + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    {
        return Seen::Nothing;
    }
    Seen seen = Seen::Nothing;
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    while (GetTickCount64() < deadline)
    {
        Search search = { process.dwProcessId, nullptr, false, false };
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found && (search.hasEdit || search.hasDamageText))
        {
            seen = search.hasDamageText ? Seen::Detected : Seen::Wizard;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0)
            break;
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return seen;
}

struct Region
{
    const char* name;
    size_t begin, end;
};

size_t Find(const std::string& haystack, const std::string& needle)
{
    const size_t at = needle.empty() ? std::string::npos : haystack.find(needle);
    return at == std::string::npos ? 0 : at;
}

std::string Utf16(const char* text)
{
    std::string wide;
    for (; *text; ++text)
        wide += std::string{ *text, '\0' };
    return wide;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8)
    {
        std::fprintf(
            stderr,
            "usage: flips.exe SETUP_EXE COPY_FOLDER COUNT SEED PROGRAM_PAYLOAD GUIDE_PAYLOAD BANNER\n");
        return 1;
    }
    const std::string setup = ReadAll(argv[1]);
    const std::string folder = argv[2];
    const int count = std::atoi(argv[3]);
    std::mt19937 random(static_cast<unsigned>(std::atoi(argv[4])));
    const std::string program = ReadAll(argv[5]);
    const std::string guide = ReadAll(argv[6]);
    const std::string banner = ReadAll(argv[7]);
    const size_t programAt = Find(setup, program);
    const size_t guideAt = Find(setup, guide);
    const size_t bannerAt = banner.size() > 14 ? Find(setup, banner.substr(14)) : 0;
    const size_t versionAt = Find(setup, Utf16("VS_VERSION_INFO"));
    if (setup.empty() || programAt == 0 || guideAt == 0 || bannerAt == 0 || versionAt == 0)
    {
        std::fprintf(stderr, "flips: the installer or its parts were not found\n");
        return 1;
    }
    const Region regions[] = {
        { "anywhere in the file", 0, setup.size() },
        { "program payload", programAt, programAt + program.size() },
        { "guide payload", guideAt, guideAt + guide.size() },
        { "banner", bannerAt, bannerAt + banner.size() - 14 },
        { "version block", versionAt - 6, versionAt - 6 + 740 },
    };
    const int kinds = sizeof regions / sizeof regions[0];
    int detected[kinds] = {}, wizard[kinds] = {}, nothing[kinds] = {}, drawn[kinds] = {};
    // A copy that crashes must not start the debugger, which would keep its file open; the
    // error mode is inherited by the copies.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    for (int i = 0; i < count; ++i)
    {
        const std::string copy = folder + "\\Setup-" + std::to_string(i) + ".exe";
        const int kind = i % kinds;
        const Region& region = regions[kind];
        const size_t at = region.begin + random() % (region.end - region.begin);
        std::string damaged = setup;
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << (random() % 8)));
        if (!WriteAll(copy, damaged))
        {
            std::fprintf(stderr, "flips: %s cannot be written\n", copy.c_str());
            return 1;
        }
        ++drawn[kind];
        const Seen seen = Run(copy);
        DeleteFileA(copy.c_str());
        switch (seen)
        {
        case Seen::Detected:
            ++detected[kind];
            break;
        case Seen::Wizard:
            ++wizard[kind];
            std::printf("not detected: bit flipped at offset %zu (%s)\n", at, region.name);
            break;
        case Seen::Nothing:
            ++nothing[kind];
            std::printf("neither message nor wizard: offset %zu (%s)\n", at, region.name);
            break;
        }
    }
    int total = 0, installed = 0;
    std::printf("%-22s %7s %9s %7s %8s\n", "flipped in", "flips", "detected", "wizard", "neither");
    for (int kind = 0; kind < kinds; ++kind)
    {
        std::printf("%-22s %7d %9d %7d %8d\n", regions[kind].name, drawn[kind], detected[kind], wizard[kind],
                    nothing[kind]);
        total += detected[kind];
        installed += wizard[kind];
    }
    std::printf("detected %d of %d\n", total, count);
    // A copy that shows its wizard would install what it carries.
    return installed == 0 ? 0 : 2;
}
