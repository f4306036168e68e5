/*
 * Writes intact or damaged copies of the installer through the wide file calls and checks what a
 * started copy shows. WriteDamagedCopy takes the layout found once by SetupParts and has one
 * damage applied to the installer's bytes. A scenario that expects the damage message must call
 * WhereTheInstallerWrites before starting the copy, because ExpectDamageReported compares that
 * snapshot with a new one after the process has ended.
 */
#include "SetupCopies.h"

#include <shlobj.h>

#include <random>

#include "Scenario.h"
#include "ui/Find.h"
#include "ui/MessageBox.h"

namespace scenario
{
namespace
{

std::string Bytes(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadBytes(path, bytes)) << path;
    return bytes;
}

ui::Window Wizard(DWORD processId, DWORD timeoutMs)
{
    ui::WindowQuery wizard;
    wizard.processId = processId;
    // An Edit child tells the wizard from a message box of the same process, which has none.
    wizard.accept = [](const ui::Window& window)
    {
        for (const ui::Window& child : window.Children())
        {
            if (child.ClassName() == "Edit")
                return true;
        }
        return false;
    };
    return ui::WaitForWindow(wizard, timeoutMs);
}

const damage::Parts& SetupParts()
{
    // The search result is kept for later calls; `found` stays false after a failure, so the next
    // call searches again and records the failure anew.
    static damage::Parts parts;
    static bool found = false;
    if (!found)
    {
        std::string error;
        found = damage::FindParts(Bytes(SetupExe()), Bytes(PROGRAM_PAYLOAD_FILE), Bytes(BANNER_FILE),
                                  Bytes(SetupExe() + ".map"), "_ZN9CSetupDlg7InstallEv", parts, error);
        EXPECT_TRUE(found) << error;
    }
    return parts;
}

}  // namespace

Places WhereTheInstallerWrites()
{
    Places trees;
    for (const std::string& root :
         { std::string("C:\\Program Files"), std::string(kDesktopFolder), ShellFolder(CSIDL_DESKTOPDIRECTORY),
           ShellFolder(CSIDL_COMMON_PROGRAMS), ShellFolder(CSIDL_PROGRAMS) })
        trees[root] = TreeUnder(root);
    return trees;
}

bool CreateFolderW(const std::wstring& path)
{
    // A folder that already exists counts as success. Only the last level is created, so the
    // parent must exist.
    return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool WriteBytesW(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL wrote = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // CloseHandle stands first so that the file is closed even when the write failed; a short
    // write counts as failure too.
    return ::CloseHandle(file) && wrote && written == bytes.size();
}

void RemoveFolderW(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = entry.cFileName;
            // Following "." or ".." would recurse without end or climb out of the folder.
            if (name == L"." || name == L"..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderW(folder + L"\\" + name);
            else
                ::DeleteFileW((folder + L"\\" + name).c_str());
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

::testing::AssertionResult WriteCopy(const std::wstring& path)
{
    if (!WriteBytesW(path, Bytes(SetupExe())))
        return ::testing::AssertionFailure() << "the copy cannot be written";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WriteDamagedCopy(const std::wstring& path, damage::Kind kind)
{
    // The seed depends only on `kind`, so a kind is damaged the same way in each run and a failure
    // can be repeated.
    std::mt19937 random(static_cast<unsigned>(kind) + 41);
    std::string where;
    const std::string setup = Bytes(SetupExe());
    const std::string copy = damage::Damaged(setup, SetupParts(), kind, random, where);
    // Damage that changed nothing would leave an intact copy, so it is refused before writing.
    if (copy == setup || !WriteBytesW(path, copy))
        return ::testing::AssertionFailure() << "no damaged copy: " << where;
    return ::testing::AssertionSuccess() << where;
}

void ExpectWizard(HANDLE process, DWORD processId)
{
    // The wizard is awaited first; the two checks after it use a zero timeout and describe that
    // moment.
    EXPECT_TRUE(Wizard(processId, ui::kDefaultTimeoutMs)) << "no wizard";
    EXPECT_FALSE(ui::WaitForProcessMessageBox(processId, 0)) << "a message instead";
    EXPECT_EQ(::WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the copy ended";
}

void ExpectDamageReported(HANDLE process, DWORD processId, const Places& before)
{
    const std::optional<ui::MessageBoxInfo> message = ui::WaitForProcessMessageBox(processId);
    // Must be fatal, as the lines below dereference `message`.
    ASSERT_TRUE(message) << "no message appeared";
    EXPECT_EQ(message->text, kDamagedText);
    EXPECT_EQ(message->caption, kCaption);
    EXPECT_EQ(message->icon, ui::MessageBoxIcon::Error);
    EXPECT_EQ(message->buttons, std::vector<int>{ IDOK });
    // The copy is checked beside its wizard, which owns the message and ends with it.
    const ui::Window wizard = Wizard(processId, 0);
    // The wizard has to be looked up before the answer, which ends the process and its windows.
    EXPECT_TRUE(wizard) << "no wizard behind the message";
    EXPECT_EQ(message->window.Owner().Handle(), wizard.Handle()) << "the message is not the wizard's";
    ASSERT_TRUE(message->Answer(IDOK));
    ASSERT_EQ(::WaitForSingleObject(process, ui::kDefaultTimeoutMs), static_cast<DWORD>(WAIT_OBJECT_0));
    // Starts at 1 so that a failed query cannot pass for status 0.
    DWORD status = 1;
    EXPECT_TRUE(::GetExitCodeProcess(process, &status));
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(WhereTheInstallerWrites(), before) << "something was written";
}

}  // namespace scenario
