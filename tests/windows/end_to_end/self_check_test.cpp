// The start-up check through the real Setup.exe: a copy damaged in any of the ways a download or
// a disk damages a file says so over its wizard, ends with status 0 and writes nothing; the
// intact copy and a signed one show the wizard, also from a folder whose name the ANSI code page
// cannot spell. long_path_test.cpp starts copies from a path longer than MAX_PATH,
// slow_medium_test.cpp from a medium slow enough for Install to be pressed before the check ends.
#include <random>

#include "Scenario.h"
#include "SetupCopies.h"
#include "ui/App.h"

namespace scenario
{
namespace
{

constexpr wchar_t kCopy[] = L"C:\\e2e\\copies\\Setup.exe";
constexpr wchar_t kDownloads[] = L"C:\\users\\Public\\Downloads";
// "Жук" (beetle): Cyrillic, for which code page 1252 has no characters.
constexpr wchar_t kCyrillicFolder[] = L"C:\\users\\Public\\Downloads\\\x0416\x0443\x043A";

void ExpectWizardOf(const std::wstring& copy)
{
    ui::App setup;
    ASSERT_TRUE(setup.Start(L"\"" + copy + L"\"")) << "the copy does not start";
    ExpectWizard(setup.Process(), setup.ProcessId());
}

void ExpectDamageReportedBy(const std::wstring& copy)
{
    const Places before = WhereTheInstallerWrites();
    ui::App setup;
    ASSERT_TRUE(setup.Start(L"\"" + copy + L"\"")) << "the copy does not start";
    ExpectDamageReported(setup.Process(), setup.ProcessId(), before);
}

class SelfCheck : public InstallationScenario
{
protected:
    void SetUp() override
    {
        InstallationScenario::SetUp();
        ASSERT_TRUE(CreateFolders("C:\\e2e\\copies"));
    }
};

class SelfCheckOfADamagedCopy : public SelfCheck, public ::testing::WithParamInterface<damage::Kind>
{
};

TEST_P(SelfCheckOfADamagedCopy, ShowsTheDamageMessageAndWritesNothing)
{
    const ::testing::AssertionResult written = WriteDamagedCopy(kCopy, GetParam());
    ASSERT_TRUE(written);
    SCOPED_TRACE(written.message());
    ExpectDamageReportedBy(kCopy);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SelfCheckOfADamagedCopy,
                         ::testing::Values(damage::Kind::FlipBit, damage::Kind::CutShort,
                                           damage::Kind::Appended, damage::Kind::AppendedUnseen,
                                           damage::Kind::ZeroedChecksum, damage::Kind::SwappedWords,
                                           damage::Kind::ComplementPair, damage::Kind::CancellingFlips,
                                           damage::Kind::SwappedBlocks, damage::Kind::ResourceId,
                                           damage::Kind::CodeAfterCheck, damage::Kind::FlipBitNearEnd),
                         [](const ::testing::TestParamInfo<damage::Kind>& info)
                         { return damage::Name(info.param); });

TEST_F(SelfCheck, AnIntactCopyShowsTheWizard)
{
    ASSERT_TRUE(WriteCopy(kCopy));
    ExpectWizardOf(kCopy);
}

// Signed as a signing tool signs it; release_signing signs one with the real tool.
TEST_F(SelfCheck, ASignedCopyShowsTheWizard)
{
    std::string setup;
    ASSERT_TRUE(ReadBytes(SetupExe(), setup));
    std::mt19937 random(3);
    ASSERT_TRUE(WriteBytesW(kCopy, damage::SignedLike(setup, random)));
    ExpectWizardOf(kCopy);
}

class SelfCheckFromACyrillicFolder : public SelfCheck
{
protected:
    void SetUp() override
    {
        SelfCheck::SetUp();
        ASSERT_EQ(::GetACP(), 1252u);
        ASSERT_TRUE(CreateFolderW(kDownloads));
        ASSERT_TRUE(CreateFolderW(kCyrillicFolder));
    }
    void TearDown() override
    {
        RemoveFolderW(kCyrillicFolder);
        SelfCheck::TearDown();
    }

    const std::wstring copy_ = std::wstring(kCyrillicFolder) + L"\\Setup.exe";
};

TEST_F(SelfCheckFromACyrillicFolder, AnIntactCopyShowsTheWizard)
{
    ASSERT_TRUE(WriteCopy(copy_));
    ExpectWizardOf(copy_);
}

TEST_F(SelfCheckFromACyrillicFolder, ADamagedCopyShowsTheDamageMessage)
{
    ASSERT_TRUE(WriteDamagedCopy(copy_, damage::Kind::SwappedWords));
    ExpectDamageReportedBy(copy_);
}

}  // namespace
}  // namespace scenario
