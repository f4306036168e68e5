// Payloads that cannot be placed or expanded: the faults the platform itself gives,
// and handmade payloads whose header disagrees with the body.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <ostream>
#include <string>

#include "Files.h"
#include "Payload.h"
#include "ScratchFolder.h"
#include "Leftovers.h"
#include "TestPayloads.h"

namespace
{
class InstallerPayloadFault : public ::testing::Test
{
protected:
    BOOL Extract(const std::string& folder, const Payload& payload)
    {
        EXPECT_TRUE(workingPath_.SetFolder(folder.c_str()));
        return ExtractPayload(workingPath_, payload);
    }
    BOOL ExtractGuide()
    {
        return Extract(folder_.Path(), kGuidePayload);
    }

    ScratchFolder folder_;
    CWorkingPath workingPath_;
};

TEST_F(InstallerPayloadFault, ADirectoryInPlaceOfTheCompressedFileStopsBeforeExpanding)
{
    ASSERT_TRUE(::CreateDirectoryA((folder_ / "Guide.pd_").c_str(), nullptr));

    EXPECT_FALSE(ExtractGuide());
    EXPECT_EQ(folder_ / "Guide.pd_", workingPath_.Text());
    EXPECT_EQ(std::set<std::string>{ "Guide.pd_" }, NamesIn(folder_.Path()));
}

TEST_F(InstallerPayloadFault, AMissingFolderTakesNoFile)
{
    const std::string missing = folder_ / "Missing\\";

    EXPECT_FALSE(Extract(missing, kGuidePayload));
    EXPECT_EQ(missing + "Guide.pd_", workingPath_.Text());
    EXPECT_TRUE(NamesIn(folder_.Path()).empty());
}

// The platform's own open-for-create would fall back to the compressed name and write
// the expansion into the file it is reading.
TEST_F(InstallerPayloadFault, ADirectoryInPlaceOfTheExpandedFileFailsAndTheCompressedCopyGoes)
{
    ASSERT_TRUE(::CreateDirectoryA((folder_ / "Guide.pdf").c_str(), nullptr));

    EXPECT_FALSE(ExtractGuide());
    EXPECT_EQ(folder_ / "Guide.pd_", workingPath_.Text());
    EXPECT_EQ(std::set<std::string>{ "Guide.pdf" }, NamesIn(folder_.Path()));
    EXPECT_TRUE(DirectoryExists(folder_ / "Guide.pdf"));
}

TEST_F(InstallerPayloadFault, AnExpandedFileHeldOpenByAnotherFailsAndTheCompressedCopyGoes)
{
    HANDLE held = ::CreateFileA((folder_ / "Guide.pdf").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    EXPECT_FALSE(ExtractGuide());
    ::CloseHandle(held);
    EXPECT_EQ(folder_ / "Guide.pd_", workingPath_.Text());
    EXPECT_FALSE(FileExists(folder_ / "Guide.pd_"));
    EXPECT_TRUE(ReadFileBytes(folder_ / "Guide.pdf").empty()) << "the held file is left as it was";
}

TEST_F(InstallerPayloadFault, AFolderTooLongForTheNameTakesNoFileAndStaysInItsBuffer)
{
    struct
    {
        CWorkingPath path;
        char after[16];
    } buffer;
    memset(buffer.after, '#', sizeof buffer.after);
    const std::string folder =
        "C:\\" + std::string(MAX_PATH - 12, 'd') + "\\";  // the name would need 13 more

    ASSERT_TRUE(buffer.path.SetFolder(folder.c_str()));
    EXPECT_FALSE(ExtractPayload(buffer.path, kGuidePayload));
    EXPECT_EQ(folder, buffer.path.Text());
    EXPECT_EQ(std::string(sizeof buffer.after, '#'), std::string(buffer.after, sizeof buffer.after));
}

struct HeaderCase
{
    const char* label;
    WORD id;
    bool expanded;
};

// Names the case in test listings.
void PrintTo(const HeaderCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class InstallerPayloadHeader : public InstallerPayloadFault, public ::testing::WithParamInterface<HeaderCase>
{
};

// A body of nine bytes under headers that record nine, twelve and five; a body cut short; a
// payload that is the bare text, which is not copied as it stands.
TEST_P(InstallerPayloadHeader, SucceedsOnlyWhenTheBodyExpandsToTheRecordedLength)
{
    const BOOL result = Extract(folder_.Path(), { GetParam().id, "Sample.tx_", "Sample.txt" });

    EXPECT_EQ(GetParam().expanded, result != FALSE);
    if (GetParam().expanded)
    {
        EXPECT_EQ(folder_ / "Sample.txt", workingPath_.Text());
        EXPECT_EQ(SAMPLE_CONTENT, ReadFileBytes(folder_ / "Sample.txt"));
        EXPECT_TRUE(FileExists(folder_ / "Sample.tx_"));
    }
    else
    {
        EXPECT_EQ(folder_ / "Sample.tx_", workingPath_.Text());
        EXPECT_FALSE(FileExists(folder_ / "Sample.tx_"));
    }
}

const HeaderCase kHeaderCases[] = {
    { "LengthAgrees", IDR_SAMPLE_PAYLOAD, true },
    { "LengthBeyondTheBody", IDR_SAMPLE_LENGTH_TOO_LONG, false },
    { "LengthShortOfTheBody", IDR_SAMPLE_LENGTH_TOO_SHORT, false },
    { "BodyCutInsideAReference", IDR_SAMPLE_CUT_IN_A_REFERENCE, false },
    { "NotCompressed", IDR_SAMPLE_NOT_COMPRESSED, false },
    // Copied as it is, it would have the length that its bytes 10 to 13 give.
    { "NotCompressedWithALengthWhereAHeaderHasIt", IDR_SAMPLE_NOT_SZDD, false },
};

INSTANTIATE_TEST_SUITE_P(Handmade, InstallerPayloadHeader, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.label; });

// What an interrupted run leaves: temporaries of the names that still carry the mark, the
// read-only attribute, go whatever their case, and so does the intermediate's own entry; a
// user's file of a temporary's name without the mark, the installed file, a folder, a name one
// character off and files of other names stay as they were.
TEST_F(InstallerPayloadFault, LeftoversOfTheNamesAreRemovedAndNothingElse)
{
    const char* const marked[] = { "Orrinvale.~e0", "ORRINVALE.~E9", "Orrinvale.~_0", "Orrinvale.~eA",
                                   "Guide.~f0" };
    const char* const unmarked[] = { "Orrinvale.~e7", "ORRINVALE.~E3", "Orrinvale.~_2",  "Orrinvale.ex_",
                                     "Orrinvale.exe", "Orrinvale.~x0", "Orrinvale.~e10", "Notes.txt",
                                     "Readme.~t3",    "Readme.txt" };
    for (const char* name : marked)
    {
        ASSERT_TRUE(WriteBytes(folder_ / name, name)) << name;
        ASSERT_TRUE(::SetFileAttributesA((folder_ / name).c_str(), FILE_ATTRIBUTE_READONLY)) << name;
    }
    for (const char* name : unmarked)
    {
        ASSERT_TRUE(WriteBytes(folder_ / name, name)) << name;
    }
    ASSERT_TRUE(CreateFolders(folder_ / "Orrinvale.~e5"));
    const LeftoverName names[] = { { kProgramPayload.installedName, false },
                                   { kProgramPayload.compressedName, true },
                                   { "Readme.txt", false } };

    RemoveLeftovers(folder_.Path().c_str(), names);

    const std::set<std::string> kept = {
        "Orrinvale.~e7", "ORRINVALE.~E3", "Orrinvale.~_2", "Orrinvale.exe", "Orrinvale.~x0", "Orrinvale.~e10",
        "Notes.txt",     "Readme.~t3",    "Readme.txt",    "Orrinvale.~eA", "Guide.~f0",     "Orrinvale.~e5"
    };
    EXPECT_EQ(kept, NamesIn(folder_.Path()));
    for (const std::string& name : kept)
    {
        if (name != "Orrinvale.~e5")
        {
            EXPECT_EQ(name, ReadFileBytes(folder_ / name)) << name;
        }
    }
    for (const char* name : { "Orrinvale.~eA", "Guide.~f0" })
    {
        ::SetFileAttributesA((folder_ / name).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// Every temporary of a name taken, by a user's file and by leftovers of killed runs, some with
// the read-only mark and some with the time mark that replaces it: no sibling is free for the
// empty file that frees a name, and the leftovers still go.
TEST_F(InstallerPayloadFault, LeftoversAtEveryTemporaryOfANameAllGo)
{
    FILETIME markTime = {};
    SYSTEMTIME early = {};
    early.wYear = 1980;
    early.wMonth = 1;
    early.wDay = 2;
    early.wHour = 12;
    ASSERT_TRUE(::SystemTimeToFileTime(&early, &markTime));
    for (int number = 0; number < 10; ++number)
    {
        const std::string name = "Orrinvale.~e" + std::to_string(number);
        ASSERT_TRUE(WriteBytes(folder_ / name, name)) << name;
        if (number == 5)
            continue;
        if (number % 2 == 0)
        {
            ASSERT_TRUE(::SetFileAttributesA((folder_ / name).c_str(), FILE_ATTRIBUTE_READONLY)) << name;
            continue;
        }
        const HANDLE file = ::CreateFileA((folder_ / name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << name;
        EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &markTime)) << name;
        ::CloseHandle(file);
    }
    const LeftoverName names[] = { { kProgramPayload.installedName, false } };

    RemoveLeftovers(folder_.Path().c_str(), names);

    EXPECT_EQ(std::set<std::string>{ "Orrinvale.~e5" }, NamesIn(folder_.Path()));
    EXPECT_EQ("Orrinvale.~e5", ReadFileBytes(folder_ / "Orrinvale.~e5"));
}
}
