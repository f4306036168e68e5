#include "ui/Dialog.h"

#include "IdleWait.h"

#include "ui/Find.h"
#include "ui/Input.h"

namespace ui
{

Dialog Dialog::WaitFor(const std::string& caption, DWORD processId, DWORD timeoutMs)
{
    WindowQuery query;
    query.className = "#32770";
    query.caption = caption;
    query.processId = processId;
    return Dialog(WaitForWindow(query, timeoutMs));
}

bool Dialog::Click(int id) const
{
    return ui::Click(Item(id));
}
bool Dialog::PostClick(int id) const
{
    return ui::PostClick(Item(id));
}
bool Dialog::SetText(int id, const std::string& text) const
{
    return ui::SetText(Item(id), text);
}
bool Dialog::Type(const std::string& text) const
{
    return ui::Type(*this, text);
}
bool Dialog::PressKey(UINT virtualKey) const
{
    return ui::PressKey(*this, virtualKey);
}
bool Dialog::PressAltF4() const
{
    return ui::PressAltF4(*this);
}
bool Dialog::PressMnemonic(char letter) const
{
    return ui::PressMnemonic(*this, letter);
}
bool Dialog::CloseBox() const
{
    return ui::CloseBox(*this);
}

std::optional<RECT> Dialog::MapDialogRect(const RECT& units) const
{
    return MapDialogRectInItsProcess(Handle(), units, kDefaultTimeoutMs);
}

}  // namespace ui
