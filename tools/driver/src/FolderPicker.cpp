#include "ui/FolderPicker.h"

#include <shlobj.h>

#include "RemoteMemory.h"
#include "Send.h"
#include "ui/Find.h"

namespace ui
{
namespace
{

constexpr int kTreeId = 14145;
constexpr char kCaption[] = "Browse for Folder";
constexpr size_t kMaxItemText = 260;

}  // namespace

FolderPicker FolderPicker::WaitFor(const Window& owner, DWORD timeoutMs)
{
    WindowQuery query;
    query.className = "#32770";
    query.caption = kCaption;
    query.owner = owner.Handle();
    return FolderPicker(WaitForWindow(query, timeoutMs));
}

Window FolderPicker::Tree() const
{
    return Item(kTreeId);
}

HTREEITEM FolderPicker::Next(HTREEITEM from, UINT relation) const
{
    const std::optional<LRESULT> item =
        SendWithTimeout(Tree().Handle(), TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from));
    return item ? reinterpret_cast<HTREEITEM>(*item) : nullptr;
}

// The item's text lives in the picker's process: TVM_GETITEMA writes it there.
std::optional<TreeItem> FolderPicker::Describe(HTREEITEM handle) const
{
    if (handle == nullptr)
        return std::nullopt;
    RemoteMemory remote(ProcessId(), sizeof(TVITEMA) + kMaxItemText);
    if (!remote.IsValid())
        return std::nullopt;
    TVITEMA item = {};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = handle;
    item.pszText = static_cast<char*>(remote.Address()) + sizeof(TVITEMA);
    item.cchTextMax = kMaxItemText;
    char text[kMaxItemText] = "";
    if (!remote.Write(0, &item, sizeof item) ||
        SendWithTimeout(Tree().Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.Address())) !=
            TRUE ||
        !remote.Read(sizeof(TVITEMA), text, sizeof text))
    {
        return std::nullopt;
    }
    text[kMaxItemText - 1] = '\0';
    return TreeItem{ handle, text };
}

std::optional<TreeItem> FolderPicker::Root() const
{
    return Describe(Next(nullptr, TVGN_ROOT));
}

std::optional<TreeItem> FolderPicker::Selected() const
{
    return Describe(Next(nullptr, TVGN_CARET));
}

std::vector<TreeItem> FolderPicker::Children(const TreeItem& parent) const
{
    SendWithTimeout(Tree().Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent.handle));
    std::vector<TreeItem> children;
    for (HTREEITEM child = Next(parent.handle, TVGN_CHILD); child != nullptr; child = Next(child, TVGN_NEXT))
    {
        if (const std::optional<TreeItem> item = Describe(child))
            children.push_back(*item);
    }
    return children;
}

bool FolderPicker::Select(const TreeItem& item) const
{
    return SendWithTimeout(Tree().Handle(), TVM_SELECTITEM, TVGN_CARET,
                           reinterpret_cast<LPARAM>(item.handle)) == TRUE &&
           WaitForIdle();
}

bool FolderPicker::SelectPath(const std::string& path) const
{
    RemoteMemory remote(ProcessId(), path.size() + 1);
    return remote.Write(0, path.c_str(), path.size() + 1) &&
           SendWithTimeout(Handle(), BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(remote.Address())) &&
           WaitForIdle();
}

}  // namespace ui
