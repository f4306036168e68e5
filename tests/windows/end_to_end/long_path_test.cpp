// The start-up check of copies of Setup.exe at a path longer than MAX_PATH. Windows programs
// cannot start a program there (Windows needs long-path support for that); Wine started with the
// copy's Unix path can, so unix-start.sh starts each copy on request.
#include <windows.h>

#include <tlhelp32.h>

#include "Scenario.h"
#include "SetupCopies.h"
#include "ui/Wait.h"

namespace scenario
{
namespace
{

constexpr wchar_t kLongRoot[] = L"\\\\?\\C:\\e2e\\long";
constexpr char kRequests[] = "C:\\unix-start\\";

// The one running process of Setup.exe, once there is one.
DWORD SetupProcessId()
{
    DWORD found = 0;
    ui::WaitUntil(
        [&]
        {
            // A snapshot does not change once taken, so each try takes a new one. Entries are
            // matched by file name alone, so another running Setup.exe would be mistaken for the
            // copy.
            HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            PROCESSENTRY32 entry = {};
            entry.dwSize = sizeof entry;
            for (BOOL more = ::Process32First(snapshot, &entry); more;
                 more = ::Process32Next(snapshot, &entry))
            {
                if (_stricmp(entry.szExeFile, "Setup.exe") == 0)
                    found = entry.th32ProcessID;
            }
            ::CloseHandle(snapshot);
            return found != 0;
        });
    // Still 0 if no such process appeared in time; OpenProcess then fails, and StartCopy reports
    // it.
    return found;
}

class SelfCheckFromALongPath : public InstallationScenario
{
protected:
    void SetUp() override
    {
        InstallationScenario::SetUp();
        ASSERT_NE(std::getenv("UNIX_START"), nullptr) << "unix-start.sh runs these tests";
        std::wstring folder = kLongRoot;
        ASSERT_TRUE(CreateFolders("C:\\e2e"));
        ASSERT_TRUE(CreateFolderW(folder));
        // Each level is created before the one below it. The root has 15 characters and each step
        // adds 24, so the loop ends after 12 steps at 303.
        while (folder.size() < 300)
        {
            folder += L"\\a-folder-of-a-long-path";
            ASSERT_TRUE(CreateFolderW(folder));
        }
        copy_ = folder + L"\\Setup.exe";
    }

    void TearDown() override
    {
        // A running program's file cannot be deleted, so the process has to be gone before the
        // folders are removed. The handle is null when the copy was never started.
        if (process_ != nullptr)
        {
            ::TerminateProcess(process_, 1);
            ::WaitForSingleObject(process_, ui::kDefaultTimeoutMs);
            ::CloseHandle(process_);
        }
        RemoveFolderW(kLongRoot);
        InstallationScenario::TearDown();
    }

    // Has unix-start.sh start the copy, and holds its process.
    ::testing::AssertionResult StartCopy()
    {
        const std::string request = std::string(kRequests) + "start";
        // Drops the prefix and narrows character by character, which is enough because the path is
        // plain ASCII.
        std::string path(copy_.begin() + 4, copy_.end());
        if (!WriteBytes(request + ".request", path + "\n"))
            return ::testing::AssertionFailure() << "no start can be asked for";
        if (!ui::WaitUntil([&] { return Exists(request + ".done"); }))
            return ::testing::AssertionFailure() << "the copy was not started";
        // A leftover answer would make a later request look fulfilled at once.
        RemoveTree(request + ".done");
        processId_ = SetupProcessId();
        // Waiting needs SYNCHRONIZE, and TearDown needs the right to terminate.
        process_ =
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, processId_);
        if (process_ == nullptr)
            return ::testing::AssertionFailure() << "the copy's process was not found";
        return ::testing::AssertionSuccess();
    }

    std::wstring copy_;
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

TEST_F(SelfCheckFromALongPath, AnIntactCopyShowsTheWizard)
{
    // Guards the premise of the test: 303 characters plus "\Setup.exe" less the prefix make 309,
    // above the 260 of MAX_PATH.
    ASSERT_GT(copy_.size() - 4, static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(WriteCopy(copy_));
    ASSERT_TRUE(StartCopy());
    ExpectWizard(process_, processId_);
}

TEST_F(SelfCheckFromALongPath, ADamagedCopyShowsTheDamageMessage)
{
    ASSERT_TRUE(WriteDamagedCopy(copy_, damage::Kind::SwappedWords));
    // Taken before the copy starts, so that it shows the state the copy found.
    const Places before = WhereTheInstallerWrites();
    ASSERT_TRUE(StartCopy());
    ExpectDamageReported(process_, processId_, before);
}

}  // namespace
}  // namespace scenario
