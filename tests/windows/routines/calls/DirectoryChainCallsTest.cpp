// The folder-creation attempts of a directory chain, in order, as the shell sees them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DirectoryChain.h"
#include "FakeShellSession.h"

namespace
{
// Runs CreateDirectoryChain against a fake shell session that records folder creations, and
// compares the whole recorded list with the expected one, so a missing, extra or reordered attempt
// fails. The table covers short paths of different shapes; a separate test covers one that
// outgrows the buffer.
struct ChainCallsCase
{
    const char* label;
    const char* path;
    std::vector<std::string> attempts;
};

// Names the case in test listings.
void PrintTo(const ChainCallsCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class InstallerDirectoryChainCalls : public ::testing::TestWithParam<ChainCallsCase>
{
};

TEST_P(InstallerDirectoryChainCalls, AttemptsEachPrefixBeforeABackslashFromLeftToRight)
{
    FakeShellSession shell;
    // Must be set before the chain runs, as its calls are what the session records.
    shell.Set("FAKE_SHELL_CREATE_FOLDER", "RECORD");

    CreateDirectoryChain(GetParam().path);

    std::vector<std::string> expected;
    for (const std::string& attempt : GetParam().attempts)
        expected.push_back("CreateFolder|" + attempt);
    EXPECT_EQ(expected, shell.Calls());
}

// A last part with no backslash after it, such as Readme.lnk, is not attempted. A leading
// backslash yields an empty first prefix, and a doubled one yields a prefix that ends in a
// backslash.
const ChainCallsCase kChainCallsCases[] = {
    { "DriveFolder",
      "C:\\Program Files\\Orrinvale\\",
      { "C:", "C:\\Program Files", "C:\\Program Files\\Orrinvale" } },
    { "FilePath",
      "C:\\Program Files\\Orrinvale\\Readme.lnk",
      { "C:", "C:\\Program Files", "C:\\Program Files\\Orrinvale" } },
    { "LeadingBackslash", "\\Orrinvale\\", { "", "\\Orrinvale" } },
    { "NetworkShare",
      "\\\\server\\share\\dir\\",
      { "", "\\", "\\\\server", "\\\\server\\share", "\\\\server\\share\\dir" } },
    { "DoubledBackslashes", "C:\\A\\\\B\\", { "C:", "C:\\A", "C:\\A\\", "C:\\A\\\\B" } },
    { "ForwardSlashesOnly", "C:/A/B/", {} },
    { "Empty", "", {} },
};

INSTANTIATE_TEST_SUITE_P(Paths, InstallerDirectoryChainCalls, ::testing::ValuesIn(kChainCallsCases),
                         [](const ::testing::TestParamInfo<ChainCallsCase>& info)
                         { return info.param.label; });
}

namespace
{
// Only the prefixes that fit the chain's own buffer of 520 characters are attempted.
TEST(InstallerDirectoryChainCallsLong, APathLongerThanItsBufferStopsAtTheBuffer)
{
    FakeShellSession shell;
    shell.Set("FAKE_SHELL_CREATE_FOLDER", "RECORD");
    std::string path;
    while (path.size() < 600)
        path += "d\\";

    CreateDirectoryChain(path.c_str());

    const std::vector<std::string> attempts = shell.Calls();
    // Backslashes follow every odd length, so the prefixes are 1, 3, 5 and so on to 517 characters
    // long: (517 + 1) / 2 = 259. The next, of 519, is not attempted.
    ASSERT_EQ(259u, attempts.size());
    EXPECT_EQ("CreateFolder|d", attempts.front());
    EXPECT_EQ("CreateFolder|" + path.substr(0, 517), attempts.back());
}
}
