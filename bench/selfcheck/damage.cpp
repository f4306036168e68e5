// Damages copies of an installer in each way of the damage table, runs each copy and tells what
// it did: the damage message over its wizard (refused), the wizard alone for longer than its
// check takes (not refused), or neither (it crashed or ended on its own: it installed nothing
// either). Single bits flipped anywhere
// in the file are counted apart: a flip in the code that runs before the check crashes there.
//   damage.exe SETUP_EXE COPY_FOLDER COPIES SEED PROGRAM_PAYLOAD BANNER LINK_MAP
// COPIES copies of each kind, twice as many flips anywhere; the last line reads "refused R of N"
// over the kinds. Exit status 2 when any copy showed its wizard.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "Damage.h"

namespace
{

constexpr char kCaption[] = "OrrinvaleRostermind Setup";
constexpr char kDamaged[] = "This copy of OrrinvaleRostermind Setup is damaged. Please obtain a new copy.";
constexpr DWORD kTimeoutMs = 20000;
// The check of a copy the size of the test bed's installer ends within milliseconds of its
// wizard; one shown this long without the message was not refused.
constexpr DWORD kSettleMs = 3000;

enum class Seen
{
    Refused,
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
    // The message and the wizard behind it are both windows of the caption.
    return TRUE;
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
    ULONGLONG wizardSince = 0;
    while (GetTickCount64() < deadline)
    {
        Search search = { process.dwProcessId, nullptr, false, false };
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.hasDamageText)
        {
            seen = Seen::Refused;
            break;
        }
        if (search.hasEdit && wizardSince == 0)
            wizardSince = GetTickCount64();
        if (wizardSince != 0 && GetTickCount64() - wizardSince > kSettleMs)
        {
            seen = Seen::Wizard;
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

struct Count
{
    int copies = 0, refused = 0, wizard = 0, nothing = 0;
};

// Writes `copy`, runs it, counts what it showed and tells of any copy that was not refused.
bool RunCopy(const std::string& path, const std::string& copy, const char* label, const std::string& where,
             Count& count)
{
    if (!WriteAll(path, copy))
    {
        std::fprintf(stderr, "damage: %s cannot be written\n", path.c_str());
        return false;
    }
    ++count.copies;
    switch (Run(path))
    {
    case Seen::Refused:
        ++count.refused;
        break;
    case Seen::Wizard:
        ++count.wizard;
        std::printf("not refused: %s, %s\n", label, where.c_str());
        break;
    case Seen::Nothing:
        ++count.nothing;
        std::printf("neither message nor wizard: %s, %s\n", label, where.c_str());
        break;
    }
    DeleteFileA(path.c_str());
    return true;
}

void PrintRow(const char* label, const Count& count)
{
    std::printf("%-34s %7d %8d %7d %8d\n", label, count.copies, count.refused, count.wizard, count.nothing);
}

const damage::Kind kKinds[] = {
    damage::Kind::FlipBit,        damage::Kind::CutShort,        damage::Kind::Appended,
    damage::Kind::AppendedUnseen, damage::Kind::ZeroedChecksum,  damage::Kind::SwappedWords,
    damage::Kind::ComplementPair, damage::Kind::CancellingFlips, damage::Kind::SwappedBlocks,
    damage::Kind::ResourceId,     damage::Kind::CodeAfterCheck,  damage::Kind::FlipBitNearEnd,
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 8)
    {
        std::fprintf(stderr,
                     "usage: damage.exe SETUP_EXE COPY_FOLDER COPIES SEED PROGRAM_PAYLOAD BANNER LINK_MAP\n");
        return 1;
    }
    const std::string setup = ReadAll(argv[1]);
    const std::string copyPath = std::string(argv[2]) + "\\Setup.exe";
    const int copies = std::atoi(argv[3]);
    std::mt19937 random(static_cast<unsigned>(std::atoi(argv[4])));
    damage::Parts parts;
    std::string error;
    if (!damage::FindParts(setup, ReadAll(argv[5]), ReadAll(argv[6]), ReadAll(argv[7]),
                           "_ZN9CSetupDlg7InstallEv", parts, error))
    {
        std::fprintf(stderr, "damage: %s\n", error.c_str());
        return 1;
    }
    // A copy that crashes must not start the debugger, which would keep its file open; the
    // error mode is inherited by the copies.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

    Count counts[sizeof kKinds / sizeof kKinds[0]];
    Count total, anywhere;
    for (int i = 0; i < copies; ++i)
    {
        // Kind after kind, so that a busy moment of the machine does not fall on one kind alone.
        for (size_t k = 0; k < sizeof kKinds / sizeof kKinds[0]; ++k)
        {
            std::string where;
            const std::string copy = damage::Damaged(setup, parts, kKinds[k], random, where);
            if (!RunCopy(copyPath, copy, damage::Name(kKinds[k]), where, counts[k]))
                return 1;
        }
        for (int flip = 0; flip < 2; ++flip)
        {
            std::string copy = setup;
            const size_t at = random() % copy.size();
            copy[at] = static_cast<char>(copy[at] ^ (1 << (random() % 8)));
            if (!RunCopy(copyPath, copy, "flip anywhere", "offset " + std::to_string(at), anywhere))
                return 1;
        }
    }

    std::printf("%-34s %7s %8s %7s %8s\n", "damage", "copies", "refused", "wizard", "neither");
    for (size_t k = 0; k < sizeof kKinds / sizeof kKinds[0]; ++k)
    {
        PrintRow(damage::Name(kKinds[k]), counts[k]);
        total.copies += counts[k].copies;
        total.refused += counts[k].refused;
        total.wizard += counts[k].wizard;
        total.nothing += counts[k].nothing;
    }
    PrintRow("single flip anywhere in the file", anywhere);
    std::printf("refused %d of %d damaged in the ways of the table\n", total.refused, total.copies);
    // A copy that shows its wizard would install what it carries.
    return total.wizard == 0 && anywhere.wizard == 0 ? 0 : 2;
}
