// Moving a complete file over its final name while another program has it open for a moment,
// as a scanner opens every new file: the move is tried again until the file is free, for up to
// about two seconds, and only while the failure is a lock; what refuses for good is not
// tried again. The stand-in shell logs each try and has its holder program hold the file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BuildTree.h"
#include "FakeShellSession.h"
#include "Files.h"
#include "FileEntry.h"
#include "Leftovers.h"
#include "ScratchFolder.h"
#include "TemporaryFile.h"

namespace
{
const char kContent[] = "the complete new content";

class LockRetryCalls : public ::testing::Test
{
protected:
    LockRetryCalls()
    {
        shell_.Set("FAKE_SHELL_MOVE", "RECORD");
    }

    std::string Final() const
    {
        return folder_ / "Orrinvale.exe";
    }
    std::string Move() const
    {
        return "MoveFileOver|" + (folder_ / "Orrinvale.~e0") + "|" + Final() + "|";
    }

    BOOL WriteAndCommit()
    {
        CTemporaryFile file;
        DWORD written = 0;
        return file.Create(Final().c_str()) &&
               ::WriteFile(file.Handle(), kContent, sizeof kContent - 1, &written, nullptr) && file.Commit();
    }

    FakeShellSession shell_;
    ScratchFolder folder_;
};

TEST_F(LockRetryCalls, AFileHeldForAMomentIsMovedOnceItIsFree)
{
    // Long enough that the move right after the holder took the file meets it on a busy machine.
    shell_.Set("FAKE_SHELL_HOLD", "600");
    const std::string holder = BuildPath("tests\\file_holder.exe");
    shell_.Set("FAKE_SHELL_HOLDER", holder.c_str());

    ASSERT_TRUE(WriteAndCommit());

    EXPECT_EQ(kContent, ReadFileBytes(Final()));
    const std::vector<std::string> calls = shell_.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ("HoldFile|" + (folder_ / "Orrinvale.~e0"), calls.front());
    for (size_t i = 1; i + 1 < calls.size(); ++i)
    {
        EXPECT_EQ(Move() + "error 32", calls[i]) << "a sharing violation, then a try again";
    }
    EXPECT_EQ(Move() + "ok", calls.back());
    EXPECT_EQ(std::set<std::string>{ "Orrinvale.exe" }, NamesIn(folder_.Path()));
}

// Freeing a name: an empty new file is moved over it and then deleted. The scanner holds the
// empty file before the move and again, at the freed name, before the deletion; each is tried
// again until the file is free.
TEST_F(LockRetryCalls, AFreedNameHeldForAMomentIsDeletedOnceItIsFree)
{
    shell_.Set("FAKE_SHELL_DELETE", "RECORD");
    shell_.Set("FAKE_SHELL_HOLD", "600");
    const std::string holder = BuildPath("tests\\file_holder.exe");
    shell_.Set("FAKE_SHELL_HOLDER", holder.c_str());
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));

    RemoveEntry(Final().c_str());

    EXPECT_TRUE(NamesIn(folder_.Path()).empty());
    const std::vector<std::string> calls = shell_.Calls();
    const std::string deletion = "DeleteFileAt|" + Final() + "|";
    const auto held = std::find(calls.begin(), calls.end(), "HoldFile|" + Final());
    ASSERT_NE(held, calls.end()) << "the freed name was held before its deletion";
    ASSERT_GE(calls.end() - held, 3) << "held, refused, deleted";
    for (auto call = held + 1; call + 1 != calls.end(); ++call)
    {
        EXPECT_EQ(deletion + "error 32", *call) << "a sharing violation, then a try again";
    }
    EXPECT_EQ(deletion + "ok", calls.back());
}

TEST_F(LockRetryCalls, AFinalNameHeldForGoodIsTriedAgainThenFails)
{
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));
    const HANDLE held = ::CreateFileA(Final().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    EXPECT_FALSE(WriteAndCommit());
    ::CloseHandle(held);

    const std::vector<std::string> calls = shell_.Calls();
    EXPECT_GT(calls.size(), 10u) << "tried again for about two seconds, a pause between tries";
    EXPECT_LT(calls.size(), 60u);
    for (const std::string& call : calls)
    {
        EXPECT_EQ(Move() + "error 5", call);
    }
    EXPECT_EQ("the earlier file", ReadFileBytes(Final()));
    EXPECT_EQ(std::set<std::string>{ "Orrinvale.exe" }, NamesIn(folder_.Path()));
}

// Windows refuses to replace a read-only file for as long as it stays read-only.
TEST_F(LockRetryCalls, AReadOnlyFinalNameIsTriedOnce)
{
    shell_.Set("FAKE_SHELL_MOVE", "REFUSE_READ_ONLY");
    ASSERT_TRUE(WriteBytes(Final(), "the earlier file"));
    ASSERT_TRUE(::SetFileAttributesA(Final().c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_FALSE(WriteAndCommit());

    EXPECT_EQ(std::vector<std::string>{ Move() + "error 5" }, shell_.Calls());
    EXPECT_EQ("the earlier file", ReadFileBytes(Final()));
    ::SetFileAttributesA(Final().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Where a read-only file cannot be replaced, a leftover temporary has its mark cleared, and
// then goes; a user's file of such a name stays.
TEST_F(LockRetryCalls, LeftoversGoWhereReadOnlyFilesCannotBeReplaced)
{
    shell_.Set("FAKE_SHELL_MOVE", "REFUSE_READ_ONLY");
    ASSERT_TRUE(WriteBytes(folder_ / "Orrinvale.~e3", "left by a killed run"));
    ASSERT_TRUE(::SetFileAttributesA((folder_ / "Orrinvale.~e3").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(WriteBytes(folder_ / "Orrinvale.~e5", "a user's file"));
    const LeftoverName names[] = { { "Orrinvale.exe", false } };

    RemoveLeftovers(folder_.Path().c_str(), names);

    EXPECT_EQ(std::set<std::string>{ "Orrinvale.~e5" }, NamesIn(folder_.Path()));
    EXPECT_EQ("a user's file", ReadFileBytes(folder_ / "Orrinvale.~e5"));
}
}
