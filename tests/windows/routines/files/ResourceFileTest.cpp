// One resource of the package written out as a whole file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Files.h"
#include "PackageInputs.h"
#include "Payload.h"
#include "SameBytes.h"
#include "ScratchFolder.h"
#include "resource.h"

namespace
{
// Writes resources of type TEXT to a scratch folder through WriteResourceFile, once with success
// and twice with a failure that must leave no file behind. The missing-resource test relies on the
// package having no TEXT resource with this number.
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
    // The folder exists and could take the file, so its absence shows that not even an empty one
    // is left when the resource isn't found.
    EXPECT_FALSE(FileExists(path));
}

TEST(InstallerResourceFile, AFolderThatDoesNotExistTakesNoFile)
{
    ScratchFolder folder;
    const std::string path = folder / "Missing\\Readme.txt";

    EXPECT_FALSE(WriteResourceFile(path.c_str(), IDR_README_TEXT, "TEXT"));
    EXPECT_FALSE(FileExists(path));
}
}
