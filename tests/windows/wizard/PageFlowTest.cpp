// Moving through the wizard's two pages as a person would: the license choice, the destination,
// back and forth, Enter, Cancel, and the start of the installation.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "ProductVersion.h"
#include "Files.h"
#include "ScratchFolder.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/Input.h"
#include "ui/MessageBox.h"
#include "ui/Wait.h"

namespace ui
{
// How an edit's selection reads in a failure message.
void PrintTo(const TextSelection& selection, std::ostream* out)
{
    *out << "from " << selection.start << " to " << selection.end;
}
}  // namespace ui

namespace
{

using namespace wizard;

// The check boxes of the destination page. Their state is readable while the page is hidden, so
// the start test checks them from the license page.
const int kOptions[] = { kDesktopShortcut, kStartMenuShortcut, kLaunch };
// The controls that only one page shows, used to test visibility in both directions. The heading,
// Back, Next and Cancel are in neither list because both pages show them; the heading and Next
// change their text instead.
const int kLicensePageControls[] = { kLicense, kAgree, kDisagree, kVersion };
const int kDestinationPageControls[] = { kDestination,       kBrowse, kDesktopShortcut,
                                         kStartMenuShortcut, kLaunch, kNote };

// Where what these tests see is decided.
constexpr char kPagesPlace[] = " (ShowPage in Setup/WizardPages.cpp)";
constexpr char kTabOrderPlace[] = "the tab order is the template's, IDD_SETUP in Setup/resources/Setup.rc";

// Turns ids into names so that a failed tab-order comparison prints readable stops. The vectors
// compare by length and order as well as by content, so a missing or an extra stop fails too.
std::vector<std::string> Names(std::initializer_list<int> ids)
{
    std::vector<std::string> names;
    for (const int id : ids)
        names.push_back(ControlName(id));
    return names;
}

class PageFlowTest : public WizardScenario
{
protected:
    // The controls that the focus visits on `presses` presses of Tab.
    std::vector<std::string> TabVisits(int presses)
    {
        // The focus is recorded after each press, so the control it starts on is not in the list.
        // A press that fails ends the loop early, and the shorter list then differs from the
        // expected one.
        std::vector<std::string> visited;
        for (int press = 0; press < presses && wizard_.PressKey(VK_TAB); ++press)
        {
            visited.push_back(ControlName(wizard_.FocusedId()));
        }
        return visited;
    }

    // These checks are not fatal, so one run reports every option that is wrong.
    void ExpectOptions(bool desktop, bool startMenu, bool launch)
    {
        EXPECT_EQ(IsChecked(kDesktopShortcut), desktop);
        EXPECT_EQ(IsChecked(kStartMenuShortcut), startMenu);
        EXPECT_EQ(IsChecked(kLaunch), launch);
    }
};

TEST_F(PageFlowTest, StartsOnTheLicensePageWithNothingChosen)
{
    // An ASSERT inside a helper returns only from that helper. The wrapper ends the test as well,
    // which keeps the lines below from running against a wizard that never opened.
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    EXPECT_TRUE(ShowsLicensePage());
    for (const int id : kDestinationPageControls)
    {
        EXPECT_FALSE(wizard_.Item(id).IsVisible()) << ControlName(id) << kPagesPlace;
    }
    EXPECT_FALSE(IsChecked(kAgree));
    EXPECT_FALSE(IsChecked(kDisagree));
    EXPECT_FALSE(IsEnabled(kNext));
    EXPECT_FALSE(IsEnabled(kBack));
    EXPECT_TRUE(IsEnabled(kCancel));
    // The options are on the page that is still hidden, yet they have to be checked already at
    // this point.
    for (const int id : kOptions)
        EXPECT_TRUE(IsChecked(id)) << ControlName(id) << " (OnInitDialog in Setup/WizardPages.cpp)";
    EXPECT_EQ(TextOf(kVersion), "Version " + ProductVersion());
    EXPECT_EQ(FocusedControl(), ControlName(kLicense));
    const std::optional<ui::TextSelection> selection = wizard_.Item(kLicense).Selection();
    // This has to be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(selection);
    // Equal ends mean a bare caret. A dialog normally selects the whole text of an edit that it
    // gives the focus to, which would open the wizard with the license highlighted.
    EXPECT_EQ(selection->start, selection->end) << "license text highlighted";
}

// Part of the license selected while it has the focus (as a person drags over it), the wizard
// left for another window and come back to: the license has the focus again, with no selection
// and the caret where the selection began.
TEST_F(PageFlowTest, TheLicenseComesBackWithTheCaretAtTheSelectionsStart)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    const ui::Window license = wizard_.Item(kLicense);
    ASSERT_EQ(FocusedControl(), ControlName(kLicense));
    ::SendMessageA(license.Handle(), EM_SETSEL, 40, 90);
    // Confirms the starting state: 50 characters are selected, from 40 up to 90. Without it, a
    // selection that was never made could not be told from one that was dropped later.
    ASSERT_EQ(license.Selection(), (ui::TextSelection{ 40, 90 }));

    ASSERT_TRUE(ui::ActivateAgain(wizard_));

    EXPECT_EQ(FocusedControl(), ControlName(kLicense));
    // The selection collapses to its start, 40. A caret at 90, or the range 40 to 90 still
    // selected, would fail.
    EXPECT_EQ(license.Selection(), (ui::TextSelection{ 40, 40 }))
        << "OnLicenseSetFocus in Setup/WizardPages.cpp";
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// One sequence of clicks on the radio buttons and the state expected after the last of them; the
// states in between are not checked.
struct ChoiceCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::vector<int> clicks;
    bool agreeChecked;
    bool disagreeChecked;
    bool nextEnabled;
};

// The expected value for Next equals the one for Agree in each row. In AgreeThenDisagree the
// second click has to clear Agree and disable Next again, while AgreeTwice shows that a repeated
// click does not toggle the button off.
const ChoiceCase kChoices[] = {
    { "Agree", { kAgree }, true, false, true },
    { "Disagree", { kDisagree }, false, true, false },
    { "AgreeThenDisagree", { kAgree, kDisagree }, false, true, false },
    { "DisagreeThenAgree", { kDisagree, kAgree }, true, false, true },
    { "AgreeTwice", { kAgree, kAgree }, true, false, true },
};

// GoogleTest finds this by argument type and uses it to print the parameter; otherwise it would
// fall back to dumping the struct's bytes.
void PrintTo(const ChoiceCase& choice, std::ostream* out)
{
    *out << choice.name;
}

class LicenseChoiceTest : public PageFlowTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(LicenseChoiceTest, NextIsEnabledExactlyWhileAgreeIsChecked)
{
    const ChoiceCase& choice = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    for (const int id : choice.clicks)
        ASSERT_TRUE(wizard_.Click(id));
    EXPECT_EQ(IsChecked(kAgree), choice.agreeChecked);
    EXPECT_EQ(IsChecked(kDisagree), choice.disagreeChecked);
    EXPECT_EQ(IsEnabled(kNext), choice.nextEnabled);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(Clicks, LicenseChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The letters are those marked with & in the two captions, "I &agree" and "I &do not agree". The
// second key also has to undo what the first one did to Next.
TEST_F(PageFlowTest, MnemonicsChooseAgreeAndDisagree)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_TRUE(wizard_.PressMnemonic('a'));
    EXPECT_TRUE(IsChecked(kAgree));
    EXPECT_TRUE(IsEnabled(kNext));
    ASSERT_TRUE(wizard_.PressMnemonic('d'));
    EXPECT_TRUE(IsChecked(kDisagree));
    EXPECT_FALSE(IsChecked(kAgree));
    EXPECT_FALSE(IsEnabled(kNext));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// Each expected list begins at the control after the one that has the focus, so the focus is
// asserted before each later walk.
TEST_F(PageFlowTest, TabSkipsTheRadioButtonsAndFollowsTheTemplateOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    // Back and Next are disabled: Cancel is the only other stop.
    EXPECT_EQ(TabVisits(3), Names({ kCancel, kLicense, kCancel })) << kTabOrderPlace;

    // Checking a radio button makes it its group's tab stop (the button control does that), so
    // "I agree" is visited once checked, and "I do not agree" still is not.
    ASSERT_TRUE(wizard_.Click(kAgree));
    ASSERT_EQ(FocusedControl(), ControlName(kAgree));
    // From Agree the walk passes over the unchecked Disagree and the disabled Back, reaches Next
    // and Cancel, wraps round to the license and returns to Agree on the fourth press.
    EXPECT_EQ(TabVisits(4), Names({ kNext, kCancel, kLicense, kAgree })) << kTabOrderPlace;

    ASSERT_TRUE(wizard_.Click(kNext));
    ASSERT_EQ(FocusedControl(), ControlName(kDestination));
    // Eight presses make one full round that ends where it began. The note is a static text and
    // takes no focus, and the hidden controls of the license page are passed over.
    EXPECT_EQ(TabVisits(8), Names({ kBrowse, kDesktopShortcut, kStartMenuShortcut, kLaunch, kBack, kNext,
                                    kCancel, kDestination }))
        << kTabOrderPlace;
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// Takes the two clicks itself instead of calling GoToDestinationPage, then checks the page in more
// detail than that helper does.
TEST_F(PageFlowTest, NextShowsTheDestinationPageWithTheDefaultFolderSelected)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_TRUE(wizard_.Click(kAgree));
    ASSERT_TRUE(wizard_.Click(kNext));
    EXPECT_TRUE(ShowsDestinationPage());
    for (const int id : kLicensePageControls)
    {
        EXPECT_FALSE(wizard_.Item(id).IsVisible()) << ControlName(id) << kPagesPlace;
    }
    for (const int id : kDestinationPageControls)
    {
        EXPECT_TRUE(wizard_.Item(id).IsVisible()) << ControlName(id) << kPagesPlace;
    }
    const std::string destination = TextOf(kDestination);
    EXPECT_EQ(destination, kDefaultDestination);
    EXPECT_EQ(FocusedControl(), ControlName(kDestination));
    // The whole path is selected, from 0 to its length, so that typing replaces the default
    // folder.
    EXPECT_EQ(wizard_.Item(kDestination).Selection(),
              (ui::TextSelection{ 0, static_cast<DWORD>(destination.size()) }));
    EXPECT_TRUE(IsEnabled(kBack));
    EXPECT_TRUE(IsEnabled(kNext));
    // The same button serves both pages: its caption changes here, its id does not.
    EXPECT_EQ(TextOf(kNext), kInstallCaption);
    ExpectOptions(true, true, true);
    ASSERT_NO_FATAL_FAILURE(SaveScreenshotAs(wizard_, "wizard-destination.bmp"));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(PageFlowTest, InstallIsEnabledExactlyWhileADestinationIsGiven)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    // Emptying the edit from outside has to disable the button just as deleting by key does
    // further down.
    ASSERT_TRUE(wizard_.SetText(kDestination, ""));
    EXPECT_FALSE(IsEnabled(kNext)) << "empty destination";
    ASSERT_TRUE(wizard_.Type("D"));
    // Shows that the typed character landed in the destination, so the check of the button that
    // follows is about this edit and not about some other focused control.
    EXPECT_EQ(TextOf(kDestination), "D");
    EXPECT_TRUE(IsEnabled(kNext)) << "one character typed";
    ASSERT_TRUE(wizard_.PressKey(VK_BACK));
    EXPECT_EQ(TextOf(kDestination), "");
    EXPECT_FALSE(IsEnabled(kNext)) << "the character deleted";
    ASSERT_TRUE(wizard_.Type(" "));
    // The rule is about length, not content: a single blank is not trimmed away before the test
    // for empty.
    EXPECT_TRUE(IsEnabled(kNext)) << "a blank counts";
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(PageFlowTest, BackAndNextKeepWhatThePersonChose)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, "D:\\Elsewhere"));
    // The options start checked, so these two clicks clear the first and the last and leave the
    // middle one: false, true, false when the page comes back.
    ASSERT_TRUE(wizard_.Click(kDesktopShortcut));
    ASSERT_TRUE(wizard_.Click(kLaunch));

    ASSERT_TRUE(wizard_.Click(kBack));
    EXPECT_TRUE(ShowsLicensePage());
    EXPECT_TRUE(IsChecked(kAgree));
    EXPECT_FALSE(IsChecked(kDisagree));
    // On the license page Next follows Agree again, and Agree has kept its check, so the person
    // can go on without choosing anew.
    EXPECT_TRUE(IsEnabled(kNext));
    EXPECT_EQ(TextOf(kNext), kNextCaption);
    EXPECT_FALSE(IsEnabled(kBack));
    EXPECT_EQ(FocusedControl(), ControlName(kLicense));
    for (const int id : kDestinationPageControls)
    {
        EXPECT_FALSE(wizard_.Item(id).IsVisible()) << ControlName(id) << kPagesPlace;
    }

    ASSERT_TRUE(wizard_.Click(kNext));
    EXPECT_TRUE(ShowsDestinationPage());
    // Coming back must not restore the default folder or the options' starting state.
    EXPECT_EQ(TextOf(kDestination), "D:\\Elsewhere");
    ExpectOptions(false, true, false);
    EXPECT_EQ(TextOf(kNext), kInstallCaption);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// The two pages enable the same button by different rules, so each change of page has to work its
// state out again. Here it goes from disabled to enabled and back to disabled with no edit of the
// text in between.
TEST_F(PageFlowTest, BackToAnEmptyDestinationKeepsInstallDisabled)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, ""));
    ASSERT_TRUE(wizard_.Click(kBack));
    EXPECT_TRUE(IsEnabled(kNext)) << "the license page's rule applies again";
    ASSERT_TRUE(wizard_.Click(kNext));
    // The destination was emptied before the page was left, so no change of text happens now;
    // showing the page has to apply the rule by itself.
    EXPECT_FALSE(IsEnabled(kNext));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(PageFlowTest, EnterActsOnNextOnlyWhileItIsEnabled)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_TRUE(wizard_.PressKey(VK_RETURN));
    EXPECT_TRUE(ShowsLicensePage()) << "Enter with Next disabled";
    // Enter on a disabled default button must neither turn the page nor end the process.
    EXPECT_TRUE(app_.IsRunning());

    ASSERT_TRUE(wizard_.Click(kAgree));
    ASSERT_TRUE(wizard_.PressKey(VK_RETURN));
    EXPECT_TRUE(ShowsDestinationPage()) << "Enter with Next enabled";
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// The parameter picks the page: false stays on the license page, true goes on to the destination
// page first.
class CancelAnsweredNoTest : public PageFlowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CancelAnsweredNoTest, ChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    if (GetParam())
    {
        ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    }
    // Taken before the click on Cancel, while the focus is still elsewhere.
    const WizardState before = Snapshot(wizard_);
    // The click is posted because the confirmation is modal and the test itself has to find and
    // answer it.
    ASSERT_TRUE(wizard_.PostClick(kCancel));
    const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(box) << "no confirmation";
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->text, "Are you sure you wish to cancel OrrinvaleRostermind Setup?");
    EXPECT_EQ(box->buttons, (std::vector<int>{ IDYES, IDNO }));
    EXPECT_EQ(box->icon, ui::MessageBoxIcon::None) << ui::ToString(box->icon);
    ASSERT_TRUE(box->Answer(IDNO));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_TRUE(app_.IsRunning());
    // Compares the controls only and not the whole state: the click has moved the focus to Cancel,
    // so the focus differs from the earlier snapshot by design.
    EXPECT_EQ(Snapshot(wizard_).controls, before.controls);

    // The click left the focus on Cancel, so Enter is Cancel's: it asks again, it does not act on
    // Next and start the installation.
    ASSERT_EQ(FocusedControl(), ControlName(kCancel));
    ASSERT_TRUE(wizard_.PressKey(VK_RETURN));
    const std::optional<ui::MessageBoxInfo> again = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(again) << "Enter on the focused Cancel asked nothing";
    // Fatal, so that the No below is not given to some other message, such as one from an
    // installation that has started.
    ASSERT_EQ(again->text, box->text);
    ASSERT_TRUE(again->Answer(IDNO));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(Snapshot(wizard_).controls, before.controls);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(OnBothPages, CancelAnsweredNoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "DestinationPage" : "LicensePage"; });

// Yes is the confirmation's default button, so Enter there ends the wizard.
TEST_F(PageFlowTest, EnterInTheCancelConfirmationEndsTheWizard)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_TRUE(wizard_.PostClick(kCancel));
    const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(box) << "no confirmation";
    // The key closes the box, so the press may report failure merely because its window has gone.
    // That counts as success; a failed press with the box still there does not.
    ASSERT_TRUE(ui::PressKey(box->window, VK_RETURN) || !box->window.Exists());
    EXPECT_EQ(app_.WaitForExit(ui::kDefaultTimeoutMs), std::optional<DWORD>(0)) << "the wizard is still open";
}

TEST_F(PageFlowTest, CancelAnsweredYesEndsWithoutInstallingAnything)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
    // The check follows the end of the process, so nothing can still be written after it.
    EXPECT_FALSE(Exists(kDefaultDestination));
    EXPECT_FALSE(Exists("C:\\users\\Public\\Desktop\\OrrinvaleRostermind.lnk"));
    EXPECT_FALSE(Exists("C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\OrrinvaleRostermind"));
}

// A destination below a plain file cannot be created, so the run fails at once and its message
// keeps the wizard on the screen in the state the run left it.
TEST_F(PageFlowTest, InstallDisablesEverythingButCancelWhileItRuns)
{
    const ScratchFolder folder("C:\\wizardtest");
    const std::string blocker = folder / "blocker";
    // An empty file is enough: it takes the name that the installation would need as a folder.
    ASSERT_TRUE(WriteBytes(blocker, ""));

    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, blocker + "\\Orrinvale"));
    // Posted for the same reason as Cancel: the run ends in a modal message that this test has to
    // answer.
    ASSERT_TRUE(wizard_.PostClick(kNext));
    const std::optional<ui::MessageBoxInfo> result = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(result) << "no result message";
    EXPECT_EQ(result->icon, ui::MessageBoxIcon::Error) << result->text;
    // Read while the message is still open, because the wizard closes once it is answered.
    for (const int id :
         { kDestination, kBack, kNext, kBrowse, kDesktopShortcut, kStartMenuShortcut, kLaunch })
    {
        EXPECT_FALSE(IsEnabled(id)) << ControlName(id) << " (OnNext in Setup/WizardPages.cpp)";
    }
    EXPECT_TRUE(IsEnabled(kCancel));
    EXPECT_EQ(TextOf(kNext), kInstallCaption);
    ASSERT_TRUE(result->Answer(IDOK));
    // The process ends with status 0 although the installation failed; the failure shows only in
    // the message.
    EXPECT_EQ(app_.WaitForExit(ui::kDefaultTimeoutMs), std::optional<DWORD>(0));
    EXPECT_FALSE(Exists(blocker + "\\Orrinvale"));
}

}  // namespace
