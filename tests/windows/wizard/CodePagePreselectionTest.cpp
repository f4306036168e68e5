// The picker's preselection under code pages 932 and 950, through the installer built around
// the stand-in shell: a destination longer than the buffer is offered cut to whole characters,
// never ending in the first byte of one. The bed runs each code page's rows under a locale of
// that code page (winebed.sh beside).
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FakeShellSession.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/Utf8.h"

namespace
{

using namespace wizard;

std::string Repeated(const std::string& text, size_t count)
{
    std::string repeated;
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

struct CutCase
{
    const char* name;
    UINT codePage;
    std::string destination;  // UTF-8
    std::string offered;      // UTF-8: what the picker is asked to select
};

// The buffer holds 259 bytes: each character here is two, so the cut falls after a whole
// character or inside one. "ソ" (83 5C) ends in a backslash; the second byte of "中" (92 86 in
// 932, A4 A4 in 950) is itself a first byte's value, so only reading from the start tells
// whether the last byte begins a character or ends one.
const CutCase kCuts932[] = {
    { "CutBetweenCharacters", 932, "C:\\" + Repeated(u8"ソ", 140), "C:\\" + Repeated(u8"ソ", 128) },
    { "CutInsideACharacter", 932, "C:\\d" + Repeated(u8"ソ", 140), "C:\\d" + Repeated(u8"ソ", 127) },
    { "CutAfterASecondByteLikeAFirst", 932, "C:\\" + Repeated(u8"中", 140), "C:\\" + Repeated(u8"中", 128) },
    { "CutInsideAfterASecondByteLikeAFirst", 932, "C:\\d" + Repeated(u8"中", 140),
      "C:\\d" + Repeated(u8"中", 127) },
};

const CutCase kCuts950[] = {
    { "CutAfterASecondByteLikeAFirst", 950, "C:\\" + Repeated(u8"中", 140), "C:\\" + Repeated(u8"中", 128) },
    { "CutInsideAfterASecondByteLikeAFirst", 950, "C:\\d" + Repeated(u8"中", 140),
      "C:\\d" + Repeated(u8"中", 127) },
};

void PrintTo(const CutCase& row, std::ostream* out)
{
    *out << row.name;
}

class CodePagePreselection : public WizardScenario, public ::testing::WithParamInterface<CutCase>
{
protected:
    FakeShellSession shell_;
};

TEST_P(CodePagePreselection, ALongDestinationIsOfferedCutToWholeCharacters)
{
    ASSERT_EQ(GetACP(), GetParam().codePage) << "the bed runs this test under another code page";
    shell_.Set("FAKE_SHELL_BROWSE", "CANCEL");
    ASSERT_NO_FATAL_FAILURE(StartWizard("tests\\SetupWithFakeShell.exe"));
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, GetParam().destination));

    ASSERT_TRUE(wizard_.Click(kBrowse));

    // The stand-in logs the text as the installer holds it, in the code page.
    EXPECT_EQ(shell_.Calls("BrowseForFolder"),
              (std::vector<std::string>{ "BrowseForFolder|" + ui::InCodePage(GetParam().offered) }));
    EXPECT_EQ(TextOf(kDestination), GetParam().destination);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(CodePage932, CodePagePreselection, ::testing::ValuesIn(kCuts932),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(CodePage950, CodePagePreselection, ::testing::ValuesIn(kCuts950),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
