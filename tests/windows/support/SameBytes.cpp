/*
 * Compares whole contents in memory and puts both lengths and the first differing offset in the
 * failure message.
 */
#include "SameBytes.h"

#include "Files.h"

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // When one text begins the other, the loop stops at the shorter length: "abc" against "abcd"
    // reports offset 3.
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got " << actual.size()
                                         << ", first difference at offset " << at;
}

::testing::AssertionResult SameFileContent(const std::string& expectedPath, const std::string& actualPath)
{
    const std::string expected = ReadFileBytes(expectedPath);
    // Empty expected content fails here, so two empty files do not count as the same.
    if (expected.empty())
        return ::testing::AssertionFailure() << "cannot read " << expectedPath;
    if (!FileExists(actualPath))
        return ::testing::AssertionFailure() << "no file " << actualPath;
    return SameBytes(expected, ReadFileBytes(actualPath))
           << " (" << actualPath << " against " << expectedPath << ")";
}
