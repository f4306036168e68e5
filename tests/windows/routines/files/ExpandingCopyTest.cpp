// The installer's expansion on real files: the package's own payloads, whole, cut short,
// lengthened and bare, each written to a file and expanded into an open file.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

#include "Files.h"
#include "Package.h"
#include "PackageInputs.h"
#include "SameBytes.h"
#include "ScratchFolder.h"
#include "resource.h"
#include "shell/SzddExpansion.h"

namespace
{
// Each case builds a compressed source from a packaged payload, writes it to a scratch folder and
// expands it into a handle that the test opened itself. PayloadBytes supplies the compressed
// bytes, the case's make function alters them, and WriteSource puts the result on disk. The
// outcome then decides how the destination is compared with the file the payload was made from:
// equal to it, empty, or no more than its beginning. A payload missing from the package comes back
// as an empty string.
std::string PayloadBytes(WORD id)
{
    const PackageResource resource = LoadPackageResource(id, "ORRINVALE");
    return resource.bytes == nullptr
               ? std::string()
               : std::string(reinterpret_cast<const char*>(resource.bytes), resource.size);
}

enum class Outcome
{
    Expanded,
    NotOpened,  // no SZDD header: nothing is read expanded, nothing written
    CopyFails,
};

struct SourceCase
{
    const char* label;
    WORD id;
    const char* input;  // the file the payload was made from
    // The bytes of the file to expand, from the payload's and the input's.
    std::string (*make)(const std::string& payload, const std::string& input);
    Outcome outcome;
};

void PrintTo(const SourceCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

// The SZDD header takes 14 bytes. Keeping 14 leaves a valid header with no body, so the source
// opens and the copy fails; keeping 13 cuts the header itself, so the source isn't opened as
// compressed. The uncompressed program has no such header and ends the same way.
const SourceCase kSourceCases[] = {
    { "ProgramWhole", IDR_PROGRAM, PROGRAM_INPUT, [](const std::string& p, const std::string&) { return p; },
      Outcome::Expanded },
    { "GuideWhole", IDR_GUIDE, GUIDE_INPUT, [](const std::string& p, const std::string&) { return p; },
      Outcome::Expanded },
    { "ProgramLessItsLastByte", IDR_PROGRAM, PROGRAM_INPUT,
      [](const std::string& p, const std::string&) { return p.substr(0, p.size() - 1); },
      Outcome::CopyFails },
    { "ProgramCutInHalf", IDR_PROGRAM, PROGRAM_INPUT,
      [](const std::string& p, const std::string&) { return p.substr(0, p.size() / 2); },
      Outcome::CopyFails },
    { "GuideHeaderOnly", IDR_GUIDE, GUIDE_INPUT,
      [](const std::string& p, const std::string&) { return p.substr(0, 14); }, Outcome::CopyFails },
    { "GuideWithBytesAfterIt", IDR_GUIDE, GUIDE_INPUT,
      [](const std::string& p, const std::string&)
      {
          // The literal is split after \xFF because the letters a to f are hex digits and would be
          // read as part of the escape. The length 9 counts that one byte and the eight letters.
          return p + std::string("\xFF"
                                 "abcdefgh",
                                 9);
      },
      Outcome::CopyFails },
    { "GuideHeaderCut", IDR_GUIDE, GUIDE_INPUT,
      [](const std::string& p, const std::string&) { return p.substr(0, 13); }, Outcome::NotOpened },
    { "ProgramNotCompressed", IDR_PROGRAM, PROGRAM_INPUT,
      [](const std::string&, const std::string& i) { return i; }, Outcome::NotOpened },
};

class ExpandingCopy : public ::testing::TestWithParam<SourceCase>
{
protected:
    std::string WriteSource()
    {
        const std::string path = folder_ / "Source.ex_";
        const std::string bytes =
            GetParam().make(PayloadBytes(GetParam().id), ReadFileBytes(GetParam().input));
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value; the path is returned even when the write fails.
        EXPECT_TRUE(WriteBytes(path, bytes)) << path;
        return path;
    }

    ScratchFolder folder_;
};

TEST_P(ExpandingCopy, GivesTheWholeLengthOrFails)
{
    const std::string input = ReadFileBytes(GetParam().input);
    // With an empty input the comparisons below would hold for an empty output and prove nothing.
    ASSERT_FALSE(input.empty());
    const std::string source = WriteSource();
    const HANDLE destination = ::CreateFileA((folder_ / "Expanded.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, destination);

    const BOOL expanded = ExpandCompressedFile(source.c_str(), destination);
    // The handle was opened with no sharing, so it has to be closed before the file can be opened
    // again to read it back.
    EXPECT_TRUE(::CloseHandle(destination));

    const std::string written = ReadFileBytes(folder_ / "Expanded.exe");
    switch (GetParam().outcome)
    {
    case Outcome::Expanded:
        EXPECT_TRUE(expanded);
        EXPECT_TRUE(SameBytes(input, written));
        break;
    case Outcome::NotOpened:
        EXPECT_FALSE(expanded);
        EXPECT_TRUE(written.empty());
        break;
    case Outcome::CopyFails:
        EXPECT_FALSE(expanded);
        // A failed copy may have written something already. The size is checked first, then the
        // written bytes against as many from the start of the input; an empty output passes both.
        EXPECT_LE(written.size(), input.size());
        EXPECT_EQ(input.substr(0, written.size()), written) << "what came out is the start of the input";
        break;
    }
}

TEST(ExpandingCopyOfNothing, AMissingFileWritesNothing)
{
    ScratchFolder folder;
    const HANDLE destination = ::CreateFileA((folder / "Expanded.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, destination);

    // The destination exists before the call, since the test created it, so the check is that it
    // stays empty, not that it is absent.
    EXPECT_FALSE(ExpandCompressedFile((folder / "Missing.ex_").c_str(), destination));
    EXPECT_TRUE(::CloseHandle(destination));
    EXPECT_TRUE(ReadFileBytes(folder / "Expanded.exe").empty());
}

INSTANTIATE_TEST_SUITE_P(Package, ExpandingCopy, ::testing::ValuesIn(kSourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.label; });
}
