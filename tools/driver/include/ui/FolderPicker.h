// The shell's folder picker ("Browse for Folder"): a dialog owned by the program's window, with a
// folder tree (SysTreeView32, id 14145), OK (IDOK) and Cancel (IDCANCEL).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/Wait.h"

namespace ui
{

struct TreeItem
{
    HTREEITEM handle = nullptr;
    std::string text;
};

class FolderPicker : public Dialog
{
public:
    FolderPicker() = default;
    explicit FolderPicker(const Window& window) : Dialog(window)
    {
    }

    // Waits until the picker owned by `owner` is shown.
    static FolderPicker WaitFor(const Window& owner, DWORD timeoutMs = kDefaultTimeoutMs);

    Window Tree() const;
    std::optional<TreeItem> Root() const;
    std::optional<TreeItem> Selected() const;
    // The children of `parent`, expanded first as a person would.
    std::vector<TreeItem> Children(const TreeItem& parent) const;
    bool Select(const TreeItem& item) const;
    // Asks the picker to select the folder at `path`, as the program may do on start.
    bool SelectPath(const std::string& path) const;

    bool Ok() const
    {
        return PostClick(IDOK);
    }
    bool Cancel() const
    {
        return PostClick(IDCANCEL);
    }

private:
    std::optional<TreeItem> Describe(HTREEITEM handle) const;
    HTREEITEM Next(HTREEITEM from, UINT relation) const;
};

}  // namespace ui
