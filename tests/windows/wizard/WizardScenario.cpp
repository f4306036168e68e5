/*
 * Starts an installer for a test, moves its wizard from page to page and to its end, and records
 * what its controls show. StartWizard turns a path in the build tree into a whole one for
 * StartWizardAt, which fills setup_ and then wizard_; the other members work through these, so a
 * start has to come first. CancelConfirmed ends the process, so the wizard cannot be read after
 * it. A fatal check returns only from the helper it stands in, which is why callers wrap the calls
 * in ASSERT_NO_FATAL_FAILURE.
 */
#include "WizardScenario.h"

#include "WizardControls.h"
#include "ui/Find.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

namespace
{

// Snapshot reads the controls in this order, so two snapshots can be compared element by element.
const int kAllControls[] = { wizard::kLicense,
                             wizard::kAgree,
                             wizard::kDisagree,
                             wizard::kDestination,
                             wizard::kBrowse,
                             wizard::kNote,
                             wizard::kDesktopShortcut,
                             wizard::kStartMenuShortcut,
                             wizard::kLaunch,
                             wizard::kBack,
                             wizard::kNext,
                             wizard::kCancel,
                             wizard::kHeading,
                             wizard::kVersion };

}  // namespace

void SaveScreenshotAs(const ui::Window& window, const std::string& name)
{
    // Not fatal: a picture that cannot be saved fails the test but lets it go on.
    EXPECT_TRUE(ui::SaveScreenshot(window, BuildPath("screenshots\\" + name))) << name;
}

bool ControlState::operator==(const ControlState& other) const
{
    return id == other.id && text == other.text && visible == other.visible && enabled == other.enabled &&
           checked == other.checked;
}

std::ostream& operator<<(std::ostream& out, const WizardState& state)
{
    out << "focus " << wizard::ControlName(state.focusedId);
    for (const ControlState& control : state.controls)
    {
        out << "\n  " << wizard::ControlName(control.id) << " \"" << control.text << "\""
            << (control.visible ? " visible" : " hidden") << (control.enabled ? " enabled" : " disabled")
            << (control.checked ? " checked" : "");
    }
    return out;
}

WizardState Snapshot(const ui::Dialog& wizard)
{
    WizardState state;
    for (const int id : kAllControls)
    {
        const ui::Window control = wizard.Item(id);
        state.controls.push_back(
            { id, control.Text(), control.IsVisible(), control.IsEnabled(), control.IsChecked() });
    }
    state.focusedId = wizard.FocusedId();
    return state;
}

std::string WizardScenario::FocusedControl() const
{
    return wizard::ControlName(wizard_.FocusedId());
}

void WizardScenario::StartWizard(const std::string& program)
{
    StartWizardAt(BuildPath(program));
}

void WizardScenario::StartWizardAt(const std::string& path)
{
    // Replaces the fixture's empty session. The wizard can be asked for only after Start has
    // succeeded, hence the fatal check between the two.
    setup_ = scenario::SetupSession(path);
    ASSERT_TRUE(setup_.Start()) << setup_.Failure() << " (" << path << ")";
    wizard_ = setup_.Wizard();
    ASSERT_TRUE(wizard_.WaitForIdle());
}

void WizardScenario::GoToDestinationPage()
{
    ASSERT_TRUE(setup_.AgreeAndGoOn()) << setup_.Failure();
    ASSERT_TRUE(ShowsDestinationPage());
}

void WizardScenario::CancelConfirmed()
{
    ASSERT_TRUE(wizard_.PostClick(wizard::kCancel));
    const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(box) << "no confirmation";
    ASSERT_TRUE(box->Answer(IDYES));
    // Waits for the process to end before looking for windows, as one that is still closing would
    // be found otherwise.
    EXPECT_EQ(app_.WaitForExit(ui::kDefaultTimeoutMs), std::optional<DWORD>(0));
    ui::WindowQuery anyWindow;
    anyWindow.processId = app_.ProcessId();
    EXPECT_FALSE(ui::FindVisibleWindow(anyWindow)) << "a window is left";
}

bool WizardScenario::ShowsLicensePage() const
{
    // Needs three signs at once, so a page that is half switched, with both edits visible or the
    // old heading, counts as neither page.
    return wizard_.Item(wizard::kLicense).IsVisible() && !wizard_.Item(wizard::kDestination).IsVisible() &&
           TextOf(wizard::kHeading) == wizard::kLicenseHeading;
}

bool WizardScenario::ShowsDestinationPage() const
{
    return wizard_.Item(wizard::kDestination).IsVisible() && !wizard_.Item(wizard::kLicense).IsVisible() &&
           TextOf(wizard::kHeading) == wizard::kDestinationHeading;
}
