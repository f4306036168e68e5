// The start-up check of copies started from a slow medium (drive S:, which slow-medium.sh mounts:
// a view of C:\slow-medium whose reads come at a network share's or a USB stick's pace). The
// wizard is there long before the check has read the file, so Install can be pressed while it
// reads, and the Cancel question can be open when it would find the damage.
#include <random>

#include "BuildTree.h"
#include "Scenario.h"
#include "SetupCopies.h"
#include "ui/Find.h"

namespace scenario
{
namespace
{

constexpr char kSourceFolder[] = "C:\\slow-medium";
// The check reads this multi-megabyte installer for seconds there.
constexpr char kInstaller[] = "tests\\SetupLarge.exe";
// Longer than the check of the whole copy takes on the medium.
constexpr DWORD kLongerThanTheCheckMs = 8000;

class SelfCheckFromASlowMedium : public InstallationScenario
{
protected:
    void SetUp() override
    {
        InstallationScenario::SetUp();
        const char* drive = std::getenv("SLOW_MEDIUM");
        ASSERT_NE(drive, nullptr) << "slow-medium.sh runs these tests";
        drive_ = drive;
        ASSERT_TRUE(CreateFolders(kSourceFolder));
    }

    // Writes the installer, damaged in one way of `kind` unless nothing, under a name of its own:
    // the medium reads a new file afresh. Gives the copy's path on the medium.
    std::string WriteOnMedium(const std::optional<damage::Kind>& kind)
    {
        std::string setup;
        EXPECT_TRUE(ReadBytes(BuildPath(kInstaller), setup));
        std::string where = "intact";
        if (kind)
        {
            // The kinds here change the file's end alone, which needs none of its parts.
            std::mt19937 random(static_cast<unsigned>(*kind) + 7);
            setup = damage::Damaged(setup, damage::Parts{}, *kind, random, where);
        }
        const std::string name = "Setup-" + std::to_string(++copies_) + ".exe";
        EXPECT_TRUE(WriteBytes(std::string(kSourceFolder) + "\\" + name, setup));
        SCOPED_TRACE(where);
        return drive_ + "\\" + name;
    }

    std::string drive_;
    int copies_ = 0;
};

class SelfCheckFromASlowMediumOfADamagedCopy : public SelfCheckFromASlowMedium,
                                               public ::testing::WithParamInterface<damage::Kind>
{
};

// The damage lies where the check reads last, so only the finished check can see it: pressed at
// once, Install finishes the check first, and the damage message is all it shows.
TEST_P(SelfCheckFromASlowMediumOfADamagedCopy, InstallPressedAtOnceShowsTheDamageMessageAlone)
{
    const std::string copy = WriteOnMedium(GetParam());
    const Places before = WhereTheInstallerWrites();
    SetupSession setup(copy);
    ASSERT_TRUE(setup.Start(kInstallTimeoutMs)) << setup.Failure();
    ASSERT_TRUE(setup.AgreeAndGoOn()) << setup.Failure();
    ASSERT_FALSE(ui::WaitForProcessMessageBox(setup.App().ProcessId(), 0))
        << "the check ended before Install could be pressed: the medium is too fast for this test";
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    EXPECT_EQ(message->text, kDamagedText);
    EXPECT_EQ(message->caption, kCaption);
    EXPECT_EQ(message->icon, ui::MessageBoxIcon::Error);
    const std::optional<DWORD> status = setup.AnswerAndWaitForExit(*message);
    ASSERT_TRUE(status) << setup.Failure() << " (a second message?)";
    EXPECT_EQ(*status, 0u);
    EXPECT_EQ(WhereTheInstallerWrites(), before) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(NearTheEnd, SelfCheckFromASlowMediumOfADamagedCopy,
                         ::testing::Values(damage::Kind::FlipBitNearEnd, damage::Kind::CutShort,
                                           damage::Kind::Appended, damage::Kind::AppendedUnseen),
                         [](const ::testing::TestParamInfo<damage::Kind>& info)
                         { return damage::Name(info.param); });

// The intact copy, Install pressed at once: the check is finished first, then the installation
// runs as from any medium.
TEST_F(SelfCheckFromASlowMedium, AnIntactCopyInstallsWhenInstallIsPressedAtOnce)
{
    const std::string copy = WriteOnMedium(std::nullopt);
    SetupSession setup(copy);
    ASSERT_TRUE(setup.Start(kInstallTimeoutMs)) << setup.Failure();
    ASSERT_TRUE(setup.AgreeAndGoOn()) << setup.Failure();
    ASSERT_TRUE(setup.SetOptions({ true, true, false })) << setup.Failure();
    const std::optional<ui::MessageBoxInfo> message = setup.PressInstall();
    ASSERT_TRUE(message) << setup.Failure();
    EXPECT_TRUE(Reported(Finish(setup, *message), true));
    const std::string folder = AsFolder(kDefaultDestination);
    EXPECT_TRUE(HoldsInput(folder, "Guide.pdf"));
    EXPECT_TRUE(HoldsInput(folder, "Readme.txt"));
    EXPECT_TRUE(Exists(folder + "Orrinvale.exe"));
    ExpectTheFourShortcutsOf(folder);
}

// The Cancel question open for longer than the whole check takes: the check waits for it, so no
// damage message comes underneath it and the wizard stays. Answered No, the check goes on and
// finds the damage.
TEST_F(SelfCheckFromASlowMedium, TheDamageMessageWaitsUntilTheCancelQuestionIsAnswered)
{
    const std::string copy = WriteOnMedium(damage::Kind::FlipBitNearEnd);
    const Places before = WhereTheInstallerWrites();
    SetupSession setup(copy);
    ASSERT_TRUE(setup.Start(kInstallTimeoutMs)) << setup.Failure();
    const DWORD processId = setup.App().ProcessId();
    ASSERT_TRUE(setup.Wizard().PostClick(wizard::kCancel));
    const std::optional<ui::MessageBoxInfo> question = ui::WaitForMessageBox(setup.Wizard());
    ASSERT_TRUE(question) << "no Cancel question";
    ASSERT_EQ(question->text, "Are you sure you wish to cancel OrrinvaleRostermind Setup?");

    ::Sleep(kLongerThanTheCheckMs);
    EXPECT_TRUE(question->window.IsVisible()) << "the Cancel question went away";
    EXPECT_TRUE(setup.Wizard().Exists()) << "the wizard ended underneath the question";
    ui::WindowQuery anotherBox;
    anotherBox.processId = processId;
    anotherBox.className = "#32770";
    anotherBox.accept = [&](const ui::Window& window)
    { return window.Handle() != question->window.Handle() && window.Handle() != setup.Wizard().Handle(); };
    EXPECT_FALSE(ui::FindVisibleWindow(anotherBox)) << "a message came beside the Cancel question";
    ASSERT_TRUE(question->Answer(IDNO));

    const std::optional<ui::MessageBoxInfo> message =
        ui::WaitForMessageBox(setup.Wizard(), kInstallTimeoutMs);
    ASSERT_TRUE(message) << "no damage message after the question";
    EXPECT_EQ(message->text, kDamagedText);
    const std::optional<DWORD> status = setup.AnswerAndWaitForExit(*message);
    ASSERT_TRUE(status) << setup.Failure();
    EXPECT_EQ(*status, 0u);
    EXPECT_FALSE(ui::WaitForProcessMessageBox(processId, 0));
    EXPECT_EQ(WhereTheInstallerWrites(), before) << "something was written";
}

}  // namespace
}  // namespace scenario
