// The Windows version Wine reports in a bed set to one (winebed.sh beside, WINEBED_WINDOWS), read
// as the system itself knows it, so that the installations run beside it are known to have met
// that version.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace
{

struct Version
{
    DWORD major;
    DWORD minor;
};

// What winecfg's names stand for.
bool VersionNamed(const std::string& name, Version& version)
{
    if (name == "winxp")
        version = { 5, 1 };
    else if (name == "win7")
        version = { 6, 1 };
    else if (name == "win10")
        version = { 10, 0 };
    else
        return false;
    return true;
}

TEST(ReportedWindowsVersion, IsTheOneTheBedWasSetTo)
{
    const char* name = std::getenv("WINEBED_WINDOWS");
    ASSERT_NE(name, nullptr) << "run in a bed set to a Windows version (winebed.sh beside)";
    Version expected = {};
    ASSERT_TRUE(VersionNamed(name, expected)) << name << " is no version this test knows";

    // GetVersionEx would answer 6.2 for anything newer to a program without a manifest.
    typedef LONG(WINAPI * RtlGetVersionFn)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    ASSERT_NE(getVersion, nullptr);
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_EQ(getVersion(&version), 0);

    EXPECT_EQ(version.dwMajorVersion, expected.major) << name;
    EXPECT_EQ(version.dwMinorVersion, expected.minor) << name;
}

}  // namespace
