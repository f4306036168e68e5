// A DLL planted beside the installer (a downloads folder holds whatever else was downloaded) is
// not loaded into it: the installer restricts its DLL search before it opens any window. Wine
// takes its own DLLs first; told in its registry to prefer the planted one, it loads it into a
// program that does not restrict its search, as Windows would.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Files.h"
#include "ScratchFolder.h"
#include "WizardScenario.h"

namespace
{

constexpr char kPlantedDll[] = "uxtheme.dll";
constexpr char kMarker[] = "planted-dll-loaded.txt";

// Has Wine prefer a DLL of the program's own folder to its own for programs of one file name,
// until the test ends.
class PreferPlantedDll
{
public:
    explicit PreferPlantedDll(const std::string& program) : key_("Software\\Wine\\AppDefaults\\" + program)
    {
        HKEY overrides = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &overrides, nullptr) != ERROR_SUCCESS)
            return;
        const char order[] = "native,builtin";
        set_ = RegSetValueExA(overrides, "uxtheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(order),
                              sizeof order) == ERROR_SUCCESS;
        RegCloseKey(overrides);
    }
    ~PreferPlantedDll()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    }
    PreferPlantedDll(const PreferPlantedDll&) = delete;
    PreferPlantedDll& operator=(const PreferPlantedDll&) = delete;

    explicit operator bool() const
    {
        return set_;
    }

private:
    std::string key_;
    bool set_ = false;
};

class DllSearchTest : public WizardScenario
{
protected:
    // A folder holding a copy of `program` and the planted DLL; the copy's path.
    std::string PlantBeside(const std::string& program, const std::string& folder)
    {
        const std::string name = program.substr(program.rfind('\\') + 1);
        EXPECT_TRUE(CreateFolders(folder));
        EXPECT_TRUE(CopyFileA(program.c_str(), (folder + "\\" + name).c_str(), FALSE)) << program;
        EXPECT_TRUE(CopyFileA(BuildPath(std::string("tests\\planted\\") + kPlantedDll).c_str(),
                              (folder + "\\" + kPlantedDll).c_str(), FALSE));
        return folder + "\\" + name;
    }

    ScratchFolder folder_{ "C:\\dllsearch" };
};

TEST_F(DllSearchTest, APlantedDllIsNotLoadedIntoTheInstaller)
{
    const PreferPlantedDll plainPrefers("plain_window.exe");
    const PreferPlantedDll setupPrefers("Setup.exe");
    ASSERT_TRUE(plainPrefers && setupPrefers);
    // The premise: a program that keeps the system's search takes the DLL beside it.
    const std::string plain = PlantBeside(BuildPath("tests\\planted\\plain_window.exe"), folder_ / "plain");
    ui::App plainApp;
    ASSERT_TRUE(plainApp.Start("\"" + plain + "\""));
    ASSERT_EQ(plainApp.WaitForExit(ui::kDefaultTimeoutMs), std::optional<DWORD>(0));
    ASSERT_TRUE(Exists(folder_ / "plain\\" + kMarker)) << "the planted DLL is not taken by a plain program";

    const std::string setup = PlantBeside(BuildPath("Setup.exe"), folder_ / "setup");
    ASSERT_NO_FATAL_FAILURE(StartWizardAt(setup));
    EXPECT_FALSE(Exists(folder_ / "setup\\" + kMarker)) << "the installer loaded the DLL planted beside it";
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

}  // namespace
