// Every installer the build makes carries the checksum of its own file in its header, which
// the start-up check recomputes; a copy changed anywhere no longer agrees with it.
#include <gtest/gtest.h>

#include <windows.h>

#include <imagehlp.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Files.h"
#include "ImageChecksum.h"
#include "ScratchFolder.h"
#include "SetupModule.h"

namespace
{
std::string BuildFile(const std::string& relative)
{
    const std::string setup = SetupExePath();
    return setup.substr(0, setup.size() - strlen("Setup.exe")) + relative;
}

// Setup.exe and every test build beside it: the executables that carry a program payload.
std::vector<std::string> Installers()
{
    std::vector<std::string> installers = { SetupExePath() };
    const std::string tests = BuildFile("tests\\");
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA((tests + "*.exe").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return installers;
    do
    {
        const std::string path = tests + entry.cFileName;
        HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module == nullptr)
            continue;
        if (::FindResourceA(module, MAKEINTRESOURCEA(107), "ORRINVALE") != nullptr)
            installers.push_back(path);
        ::FreeLibrary(module);
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
    return installers;
}

TEST(PackageChecksum, EveryInstallerHoldsTheSumOfItsFileInItsHeader)
{
    const std::vector<std::string> installers = Installers();
    EXPECT_GE(installers.size(), 4u) << "the test builds were not found";
    for (const std::string& installer : installers)
    {
        std::string bytes = ReadFileBytes(installer);
        ASSERT_GT(bytes.size(), 4096u) << installer;
        DWORD recorded = 0;
        DWORD computed = 0;
        ASSERT_NE(nullptr,
                  ::CheckSumMappedFile(&bytes[0], static_cast<DWORD>(bytes.size()), &recorded, &computed))
            << installer;

        EXPECT_NE(0u, recorded) << installer;
        EXPECT_EQ(computed, recorded) << installer;
        EXPECT_TRUE(FileChecksumMatches(installer.c_str())) << installer;
    }
}

enum class Edit
{
    None,
    FlipBit,
    FlipRecordedSum,
    CutTwoBytes,
    AddOneByte,
};

struct Change
{
    const char* label;
    Edit edit;
    size_t at;  // for FlipBit, from the start of the file; SIZE_MAX for its last byte
    bool agrees;
};

void PrintTo(const Change& change, std::ostream* out)
{
    *out << change.label;
}

std::string Changed(std::string bytes, const Change& change)
{
    DWORD peHeader = 0;
    memcpy(&peHeader, bytes.data() + 0x3C, sizeof peHeader);
    switch (change.edit)
    {
    case Edit::None:
        break;
    case Edit::FlipBit:
        bytes[change.at == SIZE_MAX ? bytes.size() - 1 : change.at] ^= 0x01;
        break;
    case Edit::FlipRecordedSum:
        bytes[peHeader + 4 + 20 + 64] ^= 0x01;
        break;
    case Edit::CutTwoBytes:
        bytes.resize(bytes.size() - 2);
        break;
    case Edit::AddOneByte:
        bytes += '\x01';
        break;
    }
    return bytes;
}

class PackageChecksumChange : public ::testing::TestWithParam<Change>
{
protected:
    ScratchFolder m_folder;
};

// The sum is made of 16-bit words: a flip in either byte of a word, a byte added to make
// the length odd, bytes cut off and a changed recorded sum are all seen.
TEST_P(PackageChecksumChange, IsSeenByTheCheck)
{
    const std::string bytes = ReadFileBytes(SetupExePath());
    ASSERT_GT(bytes.size(), 4096u);
    ASSERT_TRUE(WriteBytes(m_folder / "Setup.exe", Changed(bytes, GetParam())));

    EXPECT_EQ(GetParam().agrees, FileChecksumMatches((m_folder / "Setup.exe").c_str()) != FALSE);
}

const Change kChanges[] = {
    { "Unchanged", Edit::None, 0, true },
    { "LowByteOfAWord", Edit::FlipBit, 5000, false },
    { "HighByteOfAWord", Edit::FlipBit, 5001, false },
    { "LastByte", Edit::FlipBit, SIZE_MAX, false },
    { "RecordedSum", Edit::FlipRecordedSum, 0, false },
    { "CutShort", Edit::CutTwoBytes, 0, false },
    { "OddLength", Edit::AddOneByte, 0, false },
};

INSTANTIATE_TEST_SUITE_P(Copies, PackageChecksumChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return info.param.label; });

TEST(PackageChecksumOfOtherFiles, AFileThatIsNoExecutableOrIsMissingNeverAgrees)
{
    ScratchFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "Readme.txt", std::string(8192, 'r')));

    EXPECT_FALSE(FileChecksumMatches((folder / "Readme.txt").c_str()));
    EXPECT_FALSE(FileChecksumMatches((folder / "Missing.exe").c_str()));
}
}
