// Browse on the destination page, with the shell's own folder picker.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Files.h"
#include "ScratchFolder.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/Find.h"
#include "ui/FolderPicker.h"
#include "ui/MessageBox.h"
#include "ui/Wait.h"

namespace
{

using namespace wizard;

constexpr char kPickerTitle[] = "Browse for install folder";

// The picker once it has finished opening: asking the tree for its selection while the picker
// still initialises can keep the requested selection from landing under Wine.
ui::FolderPicker WaitForPicker(const ui::Window& wizard)
{
    const ui::FolderPicker picker = ui::FolderPicker::WaitFor(wizard);
    return picker && picker.WaitForIdle() ? picker : ui::FolderPicker();
}

bool Shows(const ui::FolderPicker& picker, const std::string& itemText, DWORD timeoutMs = 3000)
{
    return ui::WaitUntil(
        [&]
        {
            const std::optional<ui::TreeItem> selected = picker.Selected();
            return selected && selected->text == itemText;
        },
        timeoutMs);
}

// Whether any control of `window` shows `text`.
bool ShowsText(const ui::Window& window, const std::string& text)
{
    for (const ui::Window& child : window.Children())
    {
        if (child.IsVisible() && child.Text() == text)
            return true;
    }
    return false;
}

class FolderBrowsingTest : public WizardScenario
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateFolders(pick_));
    }

    // Browse, and wait until the picker shows the folder the destination names. Under Wine the
    // first picker that a test program watches sometimes ignores the selection asked of it (it
    // then shows nothing or "My Computer" selected, and stays so); a person would close it and
    // browse again, once.
    // `goTo`, when given, is the folder the person then picks in the tree.
    ui::FolderPicker OpenPickerOnItsSelection(const std::string& itemText, const std::string& goTo = "")
    {
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            EXPECT_TRUE(wizard_.PostClick(kBrowse));
            const ui::FolderPicker picker = WaitForPicker(wizard_);
            if (!picker)
                break;
            EXPECT_TRUE(goTo.empty() || picker.SelectPath(goTo));
            if (Shows(picker, itemText))
                return picker;
            if (!picker.Cancel() || !ui::WaitUntilClosed(picker))
                break;
            EXPECT_TRUE(wizard_.WaitForIdle());
        }
        ADD_FAILURE() << "the picker did not select " << itemText;
        return ui::FolderPicker();
    }

    ScratchFolder folder_{ "C:\\wizardtest" };
    const std::string pick_ = folder_ / "pick";
};

TEST_F(FolderBrowsingTest, BrowseOpensThePickerOwnedByTheWizard)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.PostClick(kBrowse));
    const ui::FolderPicker picker = WaitForPicker(wizard_);
    ASSERT_TRUE(picker) << "no folder picker";
    EXPECT_EQ(picker.Text(), "Browse for Folder");
    EXPECT_EQ(picker.Owner().Handle(), wizard_.Handle());
    EXPECT_TRUE(ShowsText(picker, kPickerTitle));
    EXPECT_TRUE(picker.Tree());
    EXPECT_FALSE(wizard_.IsEnabled()) << "the picker is not modal";
    ASSERT_NO_FATAL_FAILURE(SaveScreenshotAs(picker, "wizard-picker.bmp"));
    ASSERT_TRUE(picker.Cancel());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(FolderBrowsingTest, ThePickerPreselectsTheDestinationAndOkKeepsItExactly)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, pick_));
    const ui::FolderPicker picker = OpenPickerOnItsSelection("pick");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker.Ok());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(TextOf(kDestination), pick_) << "no product folder appended";
    EXPECT_TRUE(IsEnabled(kNext));
    EXPECT_FALSE(ui::WaitForMessageBox(wizard_, 200)) << "a message after a good choice";
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(FolderBrowsingTest, CancelInThePickerLeavesEverythingAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, pick_));
    const WizardState before = Snapshot(wizard_);
    const ui::FolderPicker picker = OpenPickerOnItsSelection("pick");
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker.Cancel());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_FALSE(ui::WaitForMessageBox(wizard_, 200)) << "a message after Cancel";
    EXPECT_EQ(Snapshot(wizard_).controls, before.controls);

    // The click left the focus on Browse, so Enter is Browse's: the picker again, no installation.
    ASSERT_EQ(FocusedControl(), ControlName(kBrowse));
    ASSERT_TRUE(wizard_.PressKey(VK_RETURN));
    const ui::FolderPicker again = WaitForPicker(wizard_);
    ASSERT_TRUE(again) << "Enter on the focused Browse opened no picker";
    ASSERT_TRUE(again.Cancel());
    ASSERT_TRUE(ui::WaitUntilClosed(again));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(Snapshot(wizard_).controls, before.controls);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

TEST_F(FolderBrowsingTest, AFolderPickedForAnEmptyDestinationEnablesInstall)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, ""));
    ASSERT_FALSE(IsEnabled(kNext));
    const ui::FolderPicker picker = OpenPickerOnItsSelection("pick", pick_);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker.Ok());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(TextOf(kDestination), pick_);
    EXPECT_TRUE(IsEnabled(kNext));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

// "My Computer" holds drives but is no folder of the file system itself.
TEST_F(FolderBrowsingTest, ThePickerAcceptsFileSystemFoldersOnly)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    ASSERT_TRUE(wizard_.SetText(kDestination, pick_));
    const ui::FolderPicker picker = OpenPickerOnItsSelection("pick");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker.Item(IDOK).IsEnabled()) << "on a folder";
    const std::optional<ui::TreeItem> root = picker.Root();
    ASSERT_TRUE(root);
    const std::vector<ui::TreeItem> items = picker.Children(*root);
    const auto computer = std::find_if(items.begin(), items.end(),
                                       [](const ui::TreeItem& item) { return item.text == "My Computer"; });
    ASSERT_NE(computer, items.end());
    ASSERT_TRUE(picker.Select(*computer));
    EXPECT_FALSE(picker.Item(IDOK).IsEnabled()) << "on My Computer";
    ASSERT_TRUE(picker.Cancel());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));
    EXPECT_EQ(TextOf(kDestination), pick_);
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

}  // namespace
