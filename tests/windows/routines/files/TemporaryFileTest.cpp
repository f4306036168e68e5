// The owner of a file being written, on real files: the temporary carries the mark while it is
// written and takes the final name only when committed; one not committed goes; a user's file
// of a temporary's name is passed over; a final name held for good fails after the retries.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "Files.h"
#include "ScratchFolder.h"
#include "TemporaryFile.h"

namespace
{
// Drives CTemporaryFile through its order of calls: Create with the final path, writes through
// Handle, then Commit, or destruction without it. The tests list the scratch folder at each stage,
// which shows both the temporary's name and whether it is gone. In most of them an earlier file
// stands under the final name, so they can tell that its content stays until a commit succeeds.
const char kContent[] = "the complete new content";

bool Write(HANDLE file, const std::string& bytes)
{
    DWORD written = 0;
    // WriteFile can report success with fewer bytes written, so the count is compared as well.
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

DWORD Attributes(const std::string& path)
{
    // For a missing file the result is INVALID_FILE_ATTRIBUTES, which has every bit set, so a test
    // for a clear read-only bit fails rather than passes.
    return ::GetFileAttributesA(path.c_str());
}

// Whether the entry as its folder lists it carries the temporaries' mark.
bool Marked(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    const HANDLE search = ::FindFirstFileA(path.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    // The mark is judged from the directory entry, which holds both attributes and times. A path
    // with no entry counts as unmarked.
    return CarriesTemporaryMark(entry);
}

class TemporaryFile : public ::testing::Test
{
protected:
    std::string Final() const
    {
        return folder_ / "Readme.txt";
    }

    ScratchFolder folder_;
};

TEST_F(TemporaryFile, IsMarkedWhileWrittenAndTakesTheFinalNameUnmarkedOnCommit)
{
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));
    CTemporaryFile file;
    ASSERT_TRUE(file.Create(Final().c_str()));
    ASSERT_TRUE(Write(file.Handle(), kContent));

    // The temporary's name keeps the first letter of the extension and adds a digit: "Readme.txt"
    // gives "Readme.~t0". Until the commit both files lie side by side.
    EXPECT_EQ((std::set<std::string>{ "Readme.txt", "Readme.~t0" }), NamesIn(folder_.Path()));
    EXPECT_TRUE(Marked(folder_ / "Readme.~t0"));
    EXPECT_EQ("the earlier file", ReadFileBytes(Final()));

    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(std::set<std::string>{ "Readme.txt" }, NamesIn(folder_.Path()));
    EXPECT_EQ(kContent, ReadFileBytes(Final()));
    EXPECT_EQ(0u, Attributes(Final()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Marked(Final())) << "the final file keeps a mark: the time it was written is not back";
}

TEST_F(TemporaryFile, NotCommittedGoesMarkAndAll)
{
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));
    {
        // The inner block ends the owner's life before the checks, as its destructor is what
        // removes the temporary.
        CTemporaryFile file;
        ASSERT_TRUE(file.Create(Final().c_str()));
        ASSERT_TRUE(Write(file.Handle(), kContent));
    }
    EXPECT_EQ(std::set<std::string>{ "Readme.txt" }, NamesIn(folder_.Path()));
    EXPECT_EQ("the earlier file", ReadFileBytes(Final()));
}

TEST_F(TemporaryFile, PassesOverAUsersFileOfItsNameAndLeavesIt)
{
    ASSERT_TRUE(WriteBytes(folder_ / "Readme.~t0", "a user's file"));
    CTemporaryFile file;
    ASSERT_TRUE(file.Create(Final().c_str()));
    ASSERT_TRUE(Write(file.Handle(), kContent));
    // With "Readme.~t0" taken, the next digit is used.
    EXPECT_TRUE(Marked(folder_ / "Readme.~t1"));

    ASSERT_TRUE(file.Commit());
    EXPECT_EQ((std::set<std::string>{ "Readme.txt", "Readme.~t0" }), NamesIn(folder_.Path()));
    EXPECT_EQ("a user's file", ReadFileBytes(folder_ / "Readme.~t0"));
    EXPECT_EQ(kContent, ReadFileBytes(Final()));
}

TEST_F(TemporaryFile, AFinalNameHeldForGoodFailsAfterTheRetriesAndTheTemporaryGoes)
{
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));
    // Opened with no sharing, so the final file can't be replaced while this handle is open.
    const HANDLE held = ::CreateFileA(Final().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    {
        // The owner is destroyed while the final name is still held, so removing the temporary
        // doesn't depend on that file being released. The handle is closed before the earlier
        // content is read back, which it would otherwise block.
        CTemporaryFile file;
        ASSERT_TRUE(file.Create(Final().c_str()));
        ASSERT_TRUE(Write(file.Handle(), kContent));
        EXPECT_FALSE(file.Commit());
    }
    ::CloseHandle(held);
    EXPECT_EQ(std::set<std::string>{ "Readme.txt" }, NamesIn(folder_.Path()));
    EXPECT_EQ("the earlier file", ReadFileBytes(Final()));
}
}
