#include "ui/MessageBox.h"

#include <algorithm>
#include <cstdlib>

#include "Dib.h"
#include "Send.h"
#include "ui/Find.h"
#include "ui/Input.h"
#include "ui/Screen.h"
#include "ui/Wait.h"

namespace ui
{
namespace
{

constexpr int kIconStaticId = 0x440;
constexpr int kTextStaticId = 0xFFFF;
constexpr int kAnswerIds[] = { IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO };

// Share of a candidate icon's opaque pixels that must match the screen.
constexpr double kIconMatchShare = 0.9;

struct IconCandidate
{
    MessageBoxIcon icon;
    LPCSTR resource;
};

const IconCandidate kCandidates[] = { { MessageBoxIcon::Error, IDI_ERROR },
                                      { MessageBoxIcon::Warning, IDI_WARNING },
                                      { MessageBoxIcon::Information, IDI_INFORMATION },
                                      { MessageBoxIcon::Question, IDI_QUESTION } };

// Draws `icon` on a plain background of `background` colour.
Image Render(HICON icon, int width, int height, COLORREF background)
{
    const Dib canvas(nullptr, width, height);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all = { 0, 0, width, height };
    FillRect(canvas.Context(), &all, brush);
    DeleteObject(brush);
    DrawIconEx(canvas.Context(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    return canvas.ToImage();
}

bool Near(COLORREF a, COLORREF b)
{
    const int tolerance = 8;
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Share of the icon's opaque pixels (those drawn alike on black and on white) that the screen
// shows in the same colour.
double MatchShare(const Image& shown, HICON icon)
{
    const Image onBlack = Render(icon, shown.width, shown.height, RGB(0, 0, 0));
    const Image onWhite = Render(icon, shown.width, shown.height, RGB(255, 255, 255));
    size_t opaque = 0;
    size_t matching = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i)
    {
        if (onBlack.pixels[i] != onWhite.pixels[i])
            continue;
        ++opaque;
        if (Near(onBlack.pixels[i], shown.pixels[i]))
            ++matching;
    }
    return opaque == 0 ? 0.0 : static_cast<double>(matching) / opaque;
}

// The system icon that the screen shows in `rect`, if any.
MessageBoxIcon IconShownIn(const RECT& rect)
{
    const std::optional<Image> shown = CaptureScreen(rect);
    if (!shown)
        return MessageBoxIcon::Unknown;
    for (const IconCandidate& candidate : kCandidates)
    {
        if (MatchShare(*shown, LoadIconA(nullptr, candidate.resource)) >= kIconMatchShare)
        {
            return candidate.icon;
        }
    }
    return MessageBoxIcon::Unknown;
}

// The icon handle belongs to the other process and cannot be read here, so the system icons are
// drawn here and compared with what the screen shows. The screen shows a painted box only once
// its process has handed the painting on, which a busy machine delays past the box's idle
// moment: the screen is read again until an icon shows or the wait ends.
MessageBoxIcon IdentifyIcon(const Window& iconStatic)
{
    if (!iconStatic || !iconStatic.IsVisible() ||
        SendWithTimeout(iconStatic.Handle(), STM_GETICON, 0, 0).value_or(0) == 0)
    {
        return MessageBoxIcon::None;
    }
    RECT rect = iconStatic.ScreenRect();
    rect.right = std::min<LONG>(rect.right, rect.left + GetSystemMetrics(SM_CXICON));
    rect.bottom = std::min<LONG>(rect.bottom, rect.top + GetSystemMetrics(SM_CYICON));
    MessageBoxIcon icon = MessageBoxIcon::Unknown;
    WaitUntil([&] { return (icon = IconShownIn(rect)) != MessageBoxIcon::Unknown; });
    return icon;
}

// Tells a message box from other owned dialogs (the folder picker): it holds only statics and
// buttons.
bool IsMessageBox(const Window& window)
{
    for (const Window& child : window.Children())
    {
        const std::string name = child.ClassName();
        if (name != "Static" && name != "Button")
            return false;
    }
    return true;
}

}  // namespace

bool MessageBoxInfo::HasButton(int id) const
{
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

bool MessageBoxInfo::Answer(int id) const
{
    return HasButton(id) && PostClick(window.Item(id)) && WaitUntilClosed(window);
}

namespace
{

std::optional<MessageBoxInfo> WaitForMatchingBox(WindowQuery query, DWORD timeoutMs)
{
    query.className = "#32770";
    query.accept = IsMessageBox;
    const Window box = WaitForWindow(query, timeoutMs);
    if (!box || !box.WaitForIdle() || !FinishPainting(box))
        return std::nullopt;
    MessageBoxInfo info;
    info.window = box;
    info.caption = box.Text();
    info.text = box.Item(kTextStaticId).Text();
    info.icon = IdentifyIcon(box.Item(kIconStaticId));
    for (const int id : kAnswerIds)
    {
        const Window button = box.Item(id);
        if (button && button.IsVisible())
            info.buttons.push_back(id);
    }
    return info;
}

}  // namespace

std::optional<MessageBoxInfo> WaitForMessageBox(const Window& owner, DWORD timeoutMs)
{
    WindowQuery query;
    query.owner = owner.Handle();
    return WaitForMatchingBox(query, timeoutMs);
}

std::optional<MessageBoxInfo> WaitForProcessMessageBox(DWORD processId, DWORD timeoutMs)
{
    WindowQuery query;
    query.processId = processId;
    return WaitForMatchingBox(query, timeoutMs);
}

const char* ToString(MessageBoxIcon icon)
{
    switch (icon)
    {
    case MessageBoxIcon::None:
        return "none";
    case MessageBoxIcon::Error:
        return "error";
    case MessageBoxIcon::Warning:
        return "warning";
    case MessageBoxIcon::Information:
        return "information";
    case MessageBoxIcon::Question:
        return "question";
    case MessageBoxIcon::Unknown:
        return "unknown";
    }
    return "unknown";
}

}  // namespace ui
