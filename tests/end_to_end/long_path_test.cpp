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
        while (folder.size() < 300)
        {
            folder += L"\\a-folder-of-a-long-path";
            ASSERT_TRUE(CreateFolderW(folder));
        }
        m_copy = folder + L"\\Setup.exe";
    }

    void TearDown() override
    {
        if (m_process != nullptr)
        {
            ::TerminateProcess(m_process, 1);
            ::WaitForSingleObject(m_process, ui::kDefaultTimeoutMs);
            ::CloseHandle(m_process);
        }
        RemoveFolderW(kLongRoot);
        InstallationScenario::TearDown();
    }

    // Has unix-start.sh start the copy, and holds its process.
    ::testing::AssertionResult StartCopy()
    {
        const std::string request = std::string(kRequests) + "start";
        std::string path(m_copy.begin() + 4, m_copy.end());
        if (!WriteBytes(request + ".request", path + "\n"))
            return ::testing::AssertionFailure() << "no start can be asked for";
        if (!ui::WaitUntil([&] { return Exists(request + ".done"); }))
            return ::testing::AssertionFailure() << "the copy was not started";
        RemoveTree(request + ".done");
        m_processId = SetupProcessId();
        m_process =
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, m_processId);
        if (m_process == nullptr)
            return ::testing::AssertionFailure() << "the copy's process was not found";
        return ::testing::AssertionSuccess();
    }

    std::wstring m_copy;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
};

TEST_F(SelfCheckFromALongPath, AnIntactCopyShowsTheWizard)
{
    ASSERT_GT(m_copy.size() - 4, static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(WriteCopy(m_copy));
    ASSERT_TRUE(StartCopy());
    ExpectWizard(m_process, m_processId);
}

TEST_F(SelfCheckFromALongPath, ADamagedCopyShowsTheDamageMessage)
{
    ASSERT_TRUE(WriteDamagedCopy(m_copy, damage::Kind::SwappedWords));
    const Places before = WhereTheInstallerWrites();
    ASSERT_TRUE(StartCopy());
    ExpectDamageReported(m_process, m_processId, before);
}

}  // namespace
}  // namespace scenario
