// One resource of the package written out as a whole file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "FileBytes.h"
#include "PackageInputs.h"
#include "Payload.h"
#include "ScratchFolder.h"
#include "resource.h"

namespace
{
const WORD kNotInThePackage = 999;

TEST(InstallerResourceFile, WritesTheReadmeByteForByteWithItsLineEnds)
{
    ScratchFolder folder;
    const std::string readme = folder / "Readme.txt";

    ASSERT_TRUE(WriteResourceFile(readme.c_str(), IDR_README_TEXT, "TEXT"));

    EXPECT_TRUE(SameFileContent(README_INPUT, readme));
}

TEST(InstallerResourceFile, AResourceMissingFromThePackageWritesNothing)
{
    ScratchFolder folder;
    const std::string path = folder / "Missing.txt";

    EXPECT_FALSE(WriteResourceFile(path.c_str(), kNotInThePackage, "TEXT"));
    EXPECT_FALSE(FileExists(path));
}

TEST(InstallerResourceFile, AFolderThatDoesNotExistTakesNoFile)
{
    ScratchFolder folder;
    const std::string path = folder / "Missing\\Readme.txt";

    EXPECT_FALSE(WriteResourceFile(path.c_str(), IDR_README_TEXT, "TEXT"));
    EXPECT_FALSE(FileExists(path));
}

// Drive Z: is the Unix root under Wine: its /dev/full takes no byte.
TEST(InstallerResourceFile, AFullDiskFails)
{
    const char kFullDevice[] = "Z:\\dev\\full";
    HANDLE device = ::CreateFileA(kFullDevice, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, device) << "the test runs under Wine, with Z: on the Unix root";
    DWORD written = 0;
    EXPECT_FALSE(::WriteFile(device, "x", 1, &written, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), ::GetLastError());
    ::CloseHandle(device);

    EXPECT_FALSE(WriteResourceFile(kFullDevice, IDR_README_TEXT, "TEXT"));
}
}
