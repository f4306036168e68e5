// The shell's own folder picker under code page 950, with a folder whose name that code page
// cannot spell: the ANSI path query answers with '?' in its place, which names no folder, so the
// choice counts as one without a path. The bed runs it under a locale of that code page
// (winebed.sh beside).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/Find.h"
#include "ui/FolderPicker.h"
#include "ui/MessageBox.h"
#include "ui/Utf8.h"
#include "ui/Wait.h"

namespace
{

using namespace wizard;

const std::string kUnspellable = u8"C:\\한국";

// The folder, made and removed through the wide calls, which spell it.
class UnspellableFolder
{
public:
    UnspellableFolder()
    {
        made_ = ::CreateDirectoryW(ui::Wide(kUnspellable).c_str(), nullptr) != FALSE;
    }
    ~UnspellableFolder()
    {
        if (made_)
            ::RemoveDirectoryW(ui::Wide(kUnspellable).c_str());
    }
    UnspellableFolder(const UnspellableFolder&) = delete;
    UnspellableFolder& operator=(const UnspellableFolder&) = delete;
    bool Made() const
    {
        return made_;
    }

private:
    bool made_ = false;
};

using CodePage950Browsing = WizardScenario;

TEST_F(CodePage950Browsing, AFolderTheCodePageCannotSpellLeavesTheDestinationAndIsReported)
{
    ASSERT_EQ(GetACP(), 950u) << "the bed runs this test under another code page";
    const UnspellableFolder folder;
    ASSERT_TRUE(folder.Made());
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());

    ASSERT_TRUE(wizard_.PostClick(kBrowse));
    // Found by its tree, not its caption, which the locale translates.
    ui::WindowQuery query;
    query.className = "#32770";
    query.owner = wizard_.Handle();
    query.accept = [](const ui::Window& window) { return ui::FolderPicker(window).Tree().IsVisible(); };
    const ui::FolderPicker picker(ui::WaitForWindow(query));
    ASSERT_TRUE(picker && picker.WaitForIdle()) << "no folder picker";
    // The person goes to C:\ and picks the folder among its children: the tree shows its name
    // in the code page as the ANSI calls give it.
    const std::string shown = ui::InCodePage(u8"한국");
    std::optional<ui::TreeItem> chosen;
    ASSERT_TRUE(ui::WaitUntil(
        [&]
        {
            if (!picker.SelectPath("C:\\"))
                return false;
            const std::optional<ui::TreeItem> drive = picker.Selected();
            if (!drive)
                return false;
            const std::vector<ui::TreeItem> children = picker.Children(*drive);
            const auto item = std::find_if(children.begin(), children.end(),
                                           [&](const ui::TreeItem& child) { return child.text == shown; });
            if (item != children.end())
                chosen = *item;
            return chosen.has_value();
        },
        5000))
        << "the picker shows no folder " << shown << " in C:";
    ASSERT_TRUE(picker.Select(*chosen));
    ASSERT_TRUE(picker.Ok());
    ASSERT_TRUE(ui::WaitUntilClosed(picker));

    const std::optional<ui::MessageBoxInfo> box = ui::WaitForMessageBox(wizard_);
    ASSERT_TRUE(box) << "no message; the destination reads " << TextOf(kDestination);
    EXPECT_EQ(box->caption, kCaption);
    EXPECT_EQ(box->text, "The selected path could not be validated as an accepted path.\n"
                         "Please check that if a remote location was selected that a share was also chosen.");
    EXPECT_EQ(box->icon, ui::MessageBoxIcon::Error) << ui::ToString(box->icon);
    ASSERT_TRUE(box->Answer(IDOK));
    ASSERT_TRUE(wizard_.WaitForIdle());
    EXPECT_EQ(TextOf(kDestination), kDefaultDestination);
    EXPECT_TRUE(IsEnabled(kNext));
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

}  // namespace
