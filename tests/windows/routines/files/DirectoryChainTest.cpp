// Directory chains made on the real file system, inside a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "DirectoryChain.h"
#include "Files.h"
#include "ScratchFolder.h"

namespace
{
// Each case passes one path below a fresh scratch folder to CreateDirectoryChain, then checks on
// the real file system which levels exist and which don't. A level is made only when a backslash
// follows it, so the text after the last backslash is left alone, as the name of a file would be.
struct ChainCase
{
    const char* label;
    const char* below;    // the path below the scratch folder
    bool forwardSlashes;  // every backslash of the whole path written as '/'
    std::vector<std::string> made;
    std::vector<std::string> notMade;
};

// Names the case in test listings.
void PrintTo(const ChainCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class InstallerDirectoryChain : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P(InstallerDirectoryChain, MakesTheLevelsBeforeEachBackslash)
{
    ScratchFolder folder;
    std::string path = folder / GetParam().below;
    // The scratch folder's own part is rewritten too, so the path holds no backslash at all and
    // not even "A" is made.
    if (GetParam().forwardSlashes)
        std::replace(path.begin(), path.end(), '\\', '/');

    CreateDirectoryChain(path.c_str());

    for (const std::string& level : GetParam().made)
        EXPECT_TRUE(DirectoryExists(folder / level)) << level;
    for (const std::string& level : GetParam().notMade)
        EXPECT_FALSE(DirectoryExists(folder / level)) << level;
}

// "A\B" makes A only, while "A\B\" makes both. With doubled backslashes the empty level between
// them doesn't stop the chain, so B is still made.
const ChainCase kChainCases[] = {
    { "FolderWithTrailingBackslash", "A\\B\\", false, { "A", "A\\B" }, {} },
    { "NoTrailingBackslash", "A\\B", false, { "A" }, { "A\\B" } },
    { "DoubledBackslashes", "A\\\\B\\\\", false, { "A", "A\\B" }, {} },
    { "ForwardSlashesOnly", "A\\B\\", true, {}, { "A" } },
    { "ShortcutPathInANewGroup",
      "Programs\\Group\\Readme.lnk",
      false,
      { "Programs", "Programs\\Group" },
      { "Programs\\Group\\Readme.lnk" } },
};

INSTANTIATE_TEST_SUITE_P(Paths, InstallerDirectoryChain, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.label; });
}
