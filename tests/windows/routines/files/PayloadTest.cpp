// The package's two payloads placed in a folder, expanded and their compressed copies
// removed, on real files.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "Files.h"
#include "Package.h"
#include "PackageInputs.h"
#include "Payload.h"
#include "SameBytes.h"
#include "ScratchFolder.h"

namespace
{
// Each case sets the working path to a scratch folder, extracts one payload there and compares the
// expanded file with the file the package was built from. Extraction and cleanup are separate
// steps: ExtractPayload leaves the compressed copy beside the expanded file, and
// RemoveCompressedCopy deletes it later. Both steps share the working path and change the name it
// holds, so the tests read it after each step to see which file it points to.
struct PayloadCase
{
    const char* label;
    const Payload* payload;
    const char* expandedName;
    const char* input;  // the file the package was built from
};

// Names the case in test listings.
void PrintTo(const PayloadCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

const PayloadCase kPayloadCases[] = {
    { "Program", &kProgramPayload, "Orrinvale.exe", PROGRAM_INPUT },
    { "Guide", &kGuidePayload, "Guide.pdf", GUIDE_INPUT },
};

class InstallerPayload : public ::testing::TestWithParam<PayloadCase>
{
protected:
    // The working path as the run holds it: the folder, then whatever name came before.
    void StartWorkingPath(const char* leftover)
    {
        ASSERT_TRUE(workingPath_.SetFolder(folder_.Path().c_str()));
        ASSERT_TRUE(workingPath_.PlaceName(leftover));
    }

    BOOL Extract()
    {
        return ExtractPayload(workingPath_, *GetParam().payload);
    }

    std::string CompressedPath() const
    {
        return folder_ / GetParam().payload->compressedName;
    }
    std::string ExpandedPath() const
    {
        return folder_ / GetParam().expandedName;
    }

    ScratchFolder folder_;
    CWorkingPath workingPath_;
};

TEST_P(InstallerPayload, ExpandsToTheInputThenTheCompressedCopyIsRemoved)
{
    // An ASSERT inside the helper only returns from the helper, so this wrapper is what stops the
    // test. The name left behind is longer than the payload names, so any part of it not replaced
    // would show in the path compared below.
    ASSERT_NO_FATAL_FAILURE(StartWorkingPath("A-longer-name-left-by-an-earlier-step.txt"));

    ASSERT_TRUE(Extract());
    // After a successful extraction the working path names the expanded file.
    EXPECT_EQ(ExpandedPath(), workingPath_.Text());
    EXPECT_TRUE(SameFileContent(GetParam().input, ExpandedPath()));
    const PackageResource resource = LoadPackageResource(GetParam().payload->resourceId, "ORRINVALE");
    ASSERT_NE(nullptr, resource.bytes);
    EXPECT_TRUE(SameBytes(std::string(reinterpret_cast<const char*>(resource.bytes), resource.size),
                          ReadFileBytes(CompressedPath())))
        << "the compressed copy lies beside it until the shortcuts are made";

    // The call gets a working path that names the expanded file; it puts the compressed name in
    // its place and deletes that file only.
    RemoveCompressedCopy(workingPath_, *GetParam().payload);
    EXPECT_EQ(CompressedPath(), workingPath_.Text());
    EXPECT_FALSE(FileExists(CompressedPath()));
    EXPECT_TRUE(SameFileContent(GetParam().input, ExpandedPath()));
}

TEST_P(InstallerPayload, OverwritesLongerFilesOfTheSameNames)
{
    const std::string input = ReadFileBytes(GetParam().input);
    // The junk is 4096 bytes longer than the input, so an expansion that wrote over the old file
    // without cutting it short would leave a tail of 'x' and fail the comparison.
    const std::string junk(input.size() + 4096, 'x');
    for (const std::string& path : { CompressedPath(), ExpandedPath() })
    {
        ASSERT_TRUE(WriteBytes(path, junk)) << path;
    }
    // The leftover name is empty here, so the working path starts as the folder alone.
    ASSERT_NO_FATAL_FAILURE(StartWorkingPath(""));

    ASSERT_TRUE(Extract());
    EXPECT_TRUE(SameBytes(input, ReadFileBytes(ExpandedPath())));
    RemoveCompressedCopy(workingPath_, *GetParam().payload);
    EXPECT_FALSE(FileExists(CompressedPath()));
}

INSTANTIATE_TEST_SUITE_P(Package, InstallerPayload, ::testing::ValuesIn(kPayloadCases),
                         [](const ::testing::TestParamInfo<PayloadCase>& info) { return info.param.label; });
}
