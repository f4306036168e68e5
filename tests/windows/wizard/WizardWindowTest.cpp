// The wizard window as it opens: its controls as the template lays them out, the etched rule
// above the buttons, its icon, its place on the screen, and the ways of closing that must not
// close it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DialogUnits.h"
#include "Files.h"
#include "PackageInputs.h"
#include "ProductVersion.h"
#include "WizardControls.h"
#include "WizardScenario.h"
#include "ui/Input.h"
#include "ui/Screen.h"

namespace
{

using namespace wizard;

// One row per control. The test walks this table and the wizard's children with the same index, so
// the order of the rows is itself part of what is tested.
struct TemplateControl
{
    int id;
    const char* className;
    LONG styles;       // beyond WS_CHILD | WS_VISIBLE, tab stop and group bits included
    // The members right and bottom hold a width and a height here, not edges, so the rectangle
    // must be converted before it is compared with a real one.
    RECT dialogUnits;  // x, y, width, height
    bool shownAtStart;
};

// The product's icon among the installer's resources.
constexpr int kProductIcon = 9;

// The banner bitmap's own size: the static shows it unscaled and takes its size.
constexpr SIZE kBannerPixels = { 561, 150 };
constexpr int kBannerBitmapId = 103;

// The styles are not compared as one value: the border goes through HasBorder, the window bits
// through kWindowBits, and the rest through TypeBits.
constexpr LONG kLicenseStyles = WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY;
constexpr LONG kDestinationStyles = WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;

// In template order, which is the tab order.
const TemplateControl kTemplate[] = {
    { kLicense, "Edit", kLicenseStyles, { 81, 112, 277, 76 }, true },
    { kAgree, "Button", BS_AUTORADIOBUTTON, { 80, 193, 208, 8 }, true },
    { kDisagree, "Button", BS_AUTORADIOBUTTON, { 79, 206, 223, 8 }, true },
    { kDestination, "Edit", kDestinationStyles, { 82, 118, 276, 12 }, false },
    { kBrowse, "Button", WS_TABSTOP | BS_PUSHBUTTON, { 308, 136, 50, 14 }, false },
    { kNote, "Static", WS_GROUP | SS_LEFT, { 82, 133, 211, 34 }, false },
    { kDesktopShortcut, "Button", WS_TABSTOP | BS_AUTOCHECKBOX, { 82, 179, 114, 8 }, false },
    { kStartMenuShortcut, "Button", WS_TABSTOP | BS_AUTOCHECKBOX, { 82, 192, 114, 8 }, false },
    { kLaunch, "Button", WS_TABSTOP | BS_AUTOCHECKBOX, { 82, 205, 172, 8 }, false },
    { kBack, "Button", WS_TABSTOP | BS_PUSHBUTTON, { 188, 233, 50, 14 }, true },
    { kNext, "Button", WS_TABSTOP | BS_DEFPUSHBUTTON, { 238, 233, 50, 14 }, true },
    { kCancel, "Button", WS_TABSTOP | BS_PUSHBUTTON, { 308, 233, 50, 14 }, true },
    { kBanner, "Static", SS_BITMAP | SS_REALSIZEIMAGE, { 0, 0, 374, 92 }, true },
    { kHeading, "Static", WS_GROUP | SS_LEFT, { 82, 99, 276, 10 }, true },
    { kVersion, "Static", WS_GROUP | SS_RIGHT, { 302, 99, 56, 10 }, true },
};

// The & of a mnemonic is part of a control's text, so it has to be written here too. A control
// without a row is not checked against the table.
struct TemplateText
{
    int id;
    const char* text;
};

// The texts at start; the license text and the version label are set on opening, from the
// license the build was configured with.
const TemplateText kTextsAtStart[] = {
    { kAgree, "I &agree to all of the terms in the above license agreement" },
    { kDisagree, "I &do not agree to all of the terms in the above license agreement" },
    { kDestination, kDefaultDestination },
    { kBrowse, "B&rowse..." },
    { kNote, "Note:  If OrrinvaleRostermind is to be run on multiple machines within the network, it is "
             "recommended that the installation be done on shared drive because settings are stored "
             "locally with the executable." },
    { kDesktopShortcut, "Create a Desktop Shortcut" },
    { kStartMenuShortcut, "Create a Start Menu Shortcut" },
    { kLaunch, "Launch OrrinvaleRostermind when installed" },
    { kBack, "< &Back" },
    { kNext, kNextCaption },
    { kCancel, "Cancel" },
    { kHeading, kLicenseHeading },
};

// The type of a control lives in the low bits of its style; what those bits mean differs per
// class, so each is compared whole.
LONG TypeBits(const std::string& className, LONG style)
{
    // A button's type is a number, not a set of flags: BS_DEFPUSHBUTTON is 1 and
    // BS_AUTORADIOBUTTON is 9, which share a bit. Masking out the type and comparing it whole
    // keeps them apart.
    if (className == "Button")
        return style & BS_TYPEMASK;
    // SS_REALSIZEIMAGE lies outside the type mask and has to be added to be compared.
    if (className == "Static")
        return style & (SS_TYPEMASK | SS_REALSIZEIMAGE);
    // For edits these are separate flags. ES_LEFT is zero, so left alignment shows only as the
    // absence of ES_CENTER and ES_RIGHT.
    return style & (ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_CENTER | ES_RIGHT);
}

// Bits that mean the same for each class of control. WS_BORDER is left out because the dialog may
// turn it into an extended style, which HasBorder allows for.
constexpr LONG kWindowBits = WS_TABSTOP | WS_GROUP | WS_VSCROLL | WS_HSCROLL;

// A dialog of 3D look draws a bordered edit's border as a sunken edge.
bool HasBorder(const ui::Window& control)
{
    return (control.Style() & WS_BORDER) != 0 ||
           (GetWindowLongA(control.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

RECT ExpectedPixels(const TemplateControl& control, const DialogUnits& units)
{
    // The banner's 374 by 92 units in the table are not used, since the static takes the size of
    // its bitmap.
    if (control.id != kBanner)
        return units.ToPixels(control.dialogUnits);
    return RECT{ 0, 0, kBannerPixels.cx, kBannerPixels.cy };
}

// Allows one pixel for rounding between dialog units and pixels. Each edge is checked on its own,
// so a failure shows which one is off.
void ExpectNear(const RECT& actual, const RECT& expected, const std::string& what)
{
    const int tolerance = 1;
    EXPECT_NEAR(actual.left, expected.left, tolerance) << what;
    EXPECT_NEAR(actual.top, expected.top, tolerance) << what;
    EXPECT_NEAR(actual.right, expected.right, tolerance) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance) << what;
}

class WizardWindowTest : public WizardScenario
{
};

TEST_F(WizardWindowTest, HasTheTemplatesSizeAtTheTemplatesFont)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    // The rectangle starts at 0, 0, so after the conversion its right and bottom edges are the
    // expected width and height of the client area.
    const std::optional<RECT> client = wizard_.MapDialogRect(RECT{ 0, 0, 374, 254 });
    ASSERT_TRUE(client) << "MapDialogRect in the wizard's process";
    EXPECT_EQ(wizard_.ClientSize().cx, client->right);
    EXPECT_EQ(wizard_.ClientSize().cy, client->bottom);
    // The units it converts at are those of "MS Shell Dlg" at 8 points.
    const DialogUnits units = DialogUnitsOfShellFont();
    // The first pair of checks ties the window to the dialog's own units, and this pair ties those
    // units to the font. With another font the first pair could still agree with itself.
    EXPECT_EQ(client->right, units.ToPixelsX(374));
    EXPECT_EQ(client->bottom, units.ToPixelsY(254));
}

// The banner bitmap that `program` carries, as pixels.
std::optional<ui::Image> BannerBitmapOf(const std::string& program)
{
    // Loaded as data only: the resources can be read, but none of the program's code runs in the
    // test.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return std::nullopt;
    // Zero for width and height keeps the bitmap's own size, and LR_CREATEDIBSECTION keeps its own
    // colours instead of matching them to the display.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(kBannerBitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The loaded bitmap is an object of its own, so the module can go at once, whether or not the
    // load succeeded.
    FreeLibrary(module);
    BITMAP size = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof size, &size) == 0)
        return std::nullopt;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.bmWidth;
    format.bmiHeader.biHeight = -size.bmHeight;  // rows from the top
    format.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so one DWORD per pixel makes the buffer exactly width
    // times height.
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> bits(static_cast<size_t>(size.bmWidth) * size.bmHeight);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, size.bmHeight, bits.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    // GetDIBits returns the number of rows it copied; fewer than asked for would leave part of the
    // buffer at zero, which reads as black.
    if (rows != size.bmHeight)
        return std::nullopt;
    ui::Image image{ size.bmWidth, size.bmHeight, {} };
    for (const DWORD pixel : bits)
    {
        // The bytes change places: a pixel here is 0x00RRGGBB, while a COLORREF is 0x00BBGGRR. For
        // example 0x00FF8000 gives red 255, green 128 and blue 0, stored as 0x000080FF.
        image.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    }
    return image;
}

TEST_F(WizardWindowTest, TheBannerMeetsBothEdgesOfTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    const std::optional<ui::Image> bitmap = BannerBitmapOf(BuildPath("Setup.exe"));
    ASSERT_TRUE(bitmap) << "the banner bitmap of Setup.exe";
    const SIZE client = wizard_.ClientSize();
    // The widths match when a horizontal base unit is 6 pixels: 374 units are 374 * 6 / 4 = 561
    // pixels, the bitmap's width. The check is fatal because the loop reads the last column of
    // both images with this width.
    ASSERT_EQ(client.cx, bitmap->width) << "the banner is as wide as the client area";

    const RECT banner = wizard_.Item(kBanner).RectIn(wizard_);
    // Stops at the smaller of the two heights, so that neither image is read below its last row.
    const int rows = std::min<int>(banner.bottom, bitmap->height);
    ASSERT_GT(rows, 0);
    // Waits for the painting to finish, since a capture taken earlier could show a half-drawn
    // banner.
    ASSERT_TRUE(ui::CaptureSettled(wizard_)) << "the wizard finishes painting";
    POINT origin = { 0, 0 };
    ClientToScreen(wizard_.Handle(), &origin);
    // The capture begins at the client area's corner, so x and y mean the same in the captured
    // image and in the bitmap.
    const std::optional<ui::Image> shown =
        ui::CaptureScreen(RECT{ origin.x, origin.y, origin.x + client.cx, origin.y + rows });
    ASSERT_TRUE(shown);
    for (int y = 0; y < rows; ++y)
    {
        // Only the first and last columns are compared, for 561 pixels x = 0 and x = 560: a gap or
        // a shift at either side shows there.
        ASSERT_EQ(shown->At(0, y), bitmap->At(0, y)) << "left edge, row " << y;
        ASSERT_EQ(shown->At(client.cx - 1, y), bitmap->At(client.cx - 1, y)) << "right edge, row " << y;
    }
}

TEST_F(WizardWindowTest, OpensWithTheControlsOfTheTemplateInTabOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    const DialogUnits units = DialogUnitsOfShellFont();

    const std::vector<ui::Window> children = wizard_.Children();
    // Fatal, because the loop indexes the table with the number of children and would run past its
    // end if there were more of them.
    ASSERT_EQ(children.size(), std::size(kTemplate)) << "controls of IDD_SETUP in Setup/resources/Setup.rc";
    for (size_t i = 0; i < children.size(); ++i)
    {
        const TemplateControl& expected = kTemplate[i];
        const ui::Window& control = children[i];
        const std::string what = ControlName(expected.id) + ", control #" + std::to_string(i + 1) +
                                 " of IDD_SETUP in Setup/resources/Setup.rc";
        // Compares names instead of ids so that a failure says which control stands in the wrong
        // place.
        EXPECT_EQ(ControlName(control.Id()), ControlName(expected.id)) << what;
        // Window class names ignore case, so "Edit" and "EDIT" are the same class.
        EXPECT_EQ(_stricmp(control.ClassName().c_str(), expected.className), 0)
            << what << ": " << control.ClassName();
        const LONG style = control.Style();
        // This holds only while no radio button has been chosen: checking one gives it WS_TABSTOP,
        // which the table does not list for it.
        EXPECT_EQ(style & kWindowBits, expected.styles & kWindowBits) << what;
        EXPECT_EQ(HasBorder(control), (expected.styles & WS_BORDER) != 0) << what;
        EXPECT_EQ(TypeBits(expected.className, style), TypeBits(expected.className, expected.styles)) << what;
        EXPECT_EQ(control.IsVisible(), expected.shownAtStart) << what;
        ExpectNear(control.RectIn(wizard_), ExpectedPixels(expected, units), what);
    }
}

TEST_F(WizardWindowTest, OpensWithTheTemplateTextsAndTheVersionOfTheLicense)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    EXPECT_EQ(wizard_.Text(), kCaption);
    for (const TemplateText& expected : kTextsAtStart)
    {
        EXPECT_EQ(TextOf(expected.id), expected.text)
            << ControlName(expected.id) << " in IDD_SETUP, Setup/resources/Setup.rc";
    }
    const std::string license = ReadFileBytes(LICENSE_INPUT);
    // An unreadable file would give an empty text, and an empty license box would then match it.
    // Stopping here rules that out.
    ASSERT_FALSE(license.empty()) << LICENSE_INPUT;
    EXPECT_EQ(TextOf(kLicense), license);
    EXPECT_EQ(TextOf(kVersion), "Version " + ProductVersion());
    // STM_GETIMAGE returns the handle of the bitmap that the static shows, or zero when it has
    // none.
    EXPECT_NE(SendMessageA(wizard_.Item(kBanner).Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0), 0)
        << "the banner shows no bitmap";
    ASSERT_NO_FATAL_FAILURE(SaveScreenshotAs(wizard_, "wizard-license.bmp"));
}

TEST_F(WizardWindowTest, NextIsTheDefaultButton)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    // The answer packs two values: the high word says whether there is a default button at all,
    // and the low word carries its id.
    const LRESULT defaultId = SendMessageA(wizard_.Handle(), DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), kNext);
    // The dialog's default id decides what Enter does, while this style decides which button is
    // drawn as the default. They are kept separately, so both are checked.
    EXPECT_EQ(wizard_.Item(kNext).Style() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

TEST_F(WizardWindowTest, IsCentredOnTheWorkArea)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    RECT work = {};
    // The work area leaves out the taskbar, so the centre differs from that of the whole screen.
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const RECT window = wizard_.ScreenRect();
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // In a work area 1920 wide that starts at 0, a window 567 wide belongs at (1920 - 567) / 2 =
    // 676. Two pixels are allowed for rounding.
    EXPECT_NEAR(window.left, work.left + (work.right - work.left - width) / 2, 2);
    EXPECT_NEAR(window.top, work.top + (work.bottom - work.top - height) / 2, 2);
}

// Reads one row of the client area as the screen shows it.
std::vector<COLORREF> ClientRow(const ui::Window& window, int y)
{
    POINT origin = { 0, y };
    ClientToScreen(window.Handle(), &origin);
    const RECT row = { origin.x, origin.y, origin.x + window.ClientSize().cx, origin.y + 1 };
    const std::optional<ui::Image> image = ui::CaptureScreen(row);
    // A failed capture gives an empty row, which callers detect by comparing its size with the
    // client width before they index it.
    return image ? image->pixels : std::vector<COLORREF>();
}

TEST_F(WizardWindowTest, DrawsTheEtchedRuleAboveTheButtonsAfterEveryRepaint)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    const SIZE client = wizard_.ClientSize();
    const COLORREF grey = RGB(128, 128, 128);
    const COLORREF white = RGB(255, 255, 255);
    // Repeated because the rule is drawn by the window's own painting and must come out the same
    // each time, not only when the window first opens.
    for (int paint = 1; paint <= 3; ++paint)
    {
        ASSERT_TRUE(ui::Repaint(wizard_));
        // The rows are counted from the bottom edge. In a client area 412 high the grey line is
        // row 362 and the white one row 363.
        const std::vector<COLORREF> greyRow = ClientRow(wizard_, client.cy - 50);
        const std::vector<COLORREF> whiteRow = ClientRow(wizard_, client.cy - 49);
        ASSERT_EQ(greyRow.size(), static_cast<size_t>(client.cx));
        ASSERT_EQ(whiteRow.size(), static_cast<size_t>(client.cx));
        for (int x = 0; x < client.cx; ++x)
        {
            ASSERT_EQ(greyRow[x], grey) << "paint " << paint << ", x " << x;
        }
        // The white line starts one pixel further right than the grey one, so its first pixel
        // still shows the dialog's face.
        EXPECT_EQ(whiteRow[0], GetSysColor(COLOR_BTNFACE)) << "paint " << paint;
        for (int x = 1; x < client.cx; ++x)
        {
            ASSERT_EQ(whiteRow[x], white) << "paint " << paint << ", x " << x;
        }
    }
    // Each line is one pixel high (pens of width 1, in OnPaint in Setup/SetupDlg.cpp): the
    // rows on either side of the rule are the dialog's face.
    for (const int y : { client.cy - 51, client.cy - 48 })
    {
        const std::vector<COLORREF> row = ClientRow(wizard_, y);
        ASSERT_EQ(row.size(), static_cast<size_t>(client.cx));
        for (int x = 0; x < client.cx; ++x)
        {
            ASSERT_EQ(row[x], GetSysColor(COLOR_BTNFACE))
                << "row " << client.cy - y << " from the bottom, x " << x;
        }
    }
}

// `icon` drawn at `size` over black, and its mask (black where the icon is opaque).
struct DrawnIcon
{
    // Both vectors run row by row from the top, so the pixel at x, y has the index y * size + x in
    // either.
    std::vector<COLORREF> colours;
    std::vector<bool> opaque;
};

DrawnIcon Draw(HICON icon, int size)
{
    DrawnIcon drawn;
    HDC screen = GetDC(nullptr);
    HDC context = CreateCompatibleDC(screen);
    // Made to match the screen and not the memory context, which starts out monochrome and would
    // give a bitmap without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    const HGDIOBJ previous = SelectObject(context, bitmap);
    const RECT all = { 0, 0, size, size };
    // The mask is drawn in the first pass and the icon in the second, each filling its own vector.
    for (const UINT part : { DI_MASK, DI_NORMAL })
    {
        // Clears what the previous pass left, so that each part is read over plain black.
        FillRect(context, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawIconEx(context, 0, 0, icon, size, size, 0, nullptr, part);
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const COLORREF colour = GetPixel(context, x, y);
                if (part == DI_MASK)
                {
                    drawn.opaque.push_back(colour == RGB(0, 0, 0));
                }
                else
                {
                    drawn.colours.push_back(colour);
                }
            }
        }
    }
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(context, previous);
    DeleteObject(bitmap);
    DeleteDC(context);
    ReleaseDC(nullptr, screen);
    return drawn;
}

// Whether the opaque pixels of `icon` appear somewhere in `area`, exactly.
bool Shows(const ui::Image& area, const DrawnIcon& icon, int size)
{
    // Tries each position at which the whole icon fits. An area smaller than the icon gives no
    // position, and the result is false.
    for (int top = 0; top + size <= area.height; ++top)
    {
        for (int left = 0; left + size <= area.width; ++left)
        {
            bool all = true;
            for (int i = 0; all && i < size * size; ++i)
            {
                // The index i is split into a column and a row: with size 16, i = 35 is column 3
                // of row 2. Transparent pixels count as matching, because the title bar shows
                // through them. The first mismatch ends the inner loop.
                all = !icon.opaque[i] || area.At(left + i % size, top + i / size) == icon.colours[i];
            }
            if (all)
                return true;
        }
    }
    return false;
}

TEST_F(WizardWindowTest, ShowsTheProductIconInItsTitleBar)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_TRUE(ui::FinishPainting(wizard_));
    const HMODULE setup = LoadLibraryExA(BuildPath("Setup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(setup, nullptr);
    // The title bar uses the small icon size, and the expected icon has to be loaded at that same
    // size for an exact match.
    const int size = GetSystemMetrics(SM_CXSMICON);
    const HICON product = static_cast<HICON>(
        LoadImageA(setup, MAKEINTRESOURCEA(kProductIcon), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(product, nullptr);
    const DrawnIcon expected = Draw(product, size);
    // The icon was loaded without LR_SHARED, so it belongs to the test. Its pixels have been
    // copied by now, and neither the icon nor the module is needed any more.
    DestroyIcon(product);
    FreeLibrary(setup);

    // The left end of the title bar, from the window's top edge down to its client area.
    const RECT window = wizard_.ScreenRect();
    POINT client = { 0, 0 };
    ClientToScreen(wizard_.Handle(), &client);
    // The strip is three icons wide, 48 pixels for an icon of 16, which leaves room for the
    // window's frame and margin to the left of the icon.
    const std::optional<ui::Image> titleBar =
        ui::CaptureScreen({ window.left, window.top, window.left + 3 * size, client.y });
    ASSERT_TRUE(titleBar);
    EXPECT_TRUE(Shows(*titleBar, expected, size));
}

struct CloseAttempt
{
    const char* name;
    // Returns whether the attempt was carried out, not whether the wizard closed. The test checks
    // the latter itself, so an attempt that never arrived cannot pass as one that was ignored.
    std::function<bool(const ui::Dialog&)> attempt;
};

// The close box and the system menu's Close both come as SC_CLOSE.
const CloseAttempt kCloseAttempts[] = {
    { "Esc", [](const ui::Dialog& d) { return d.PressKey(VK_ESCAPE); } },
    { "Alt+F4", [](const ui::Dialog& d) { return d.PressAltF4(); } },
    { "close box", [](const ui::Dialog& d) { return d.CloseBox(); } },
    { "system menu Close", [](const ui::Dialog& d)
      { return PostMessageA(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0) && d.WaitForIdle(); } },
};

// The parameter picks the page as in the Cancel tests: false for the license page, true for the
// destination page.
class WizardCloseTest : public WizardScenario, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WizardCloseTest, EscAltF4AndTheCloseBoxLeaveTheWizardOpenAndUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    if (GetParam())
    {
        ASSERT_NO_FATAL_FAILURE(GoToDestinationPage());
    }
    // Taken once, before the loop, so each attempt is compared with the untouched wizard and small
    // changes cannot add up unnoticed.
    const WizardState before = Snapshot(wizard_);
    for (const CloseAttempt& close : kCloseAttempts)
    {
        ASSERT_TRUE(close.attempt(wizard_)) << close.name;
        EXPECT_TRUE(app_.IsRunning()) << close.name;
        EXPECT_TRUE(wizard_.IsVisible()) << close.name;
        // Compares the whole state, the focus included: unlike a click on Cancel, these attempts
        // must not move it.
        EXPECT_EQ(Snapshot(wizard_), before) << close.name;
    }
    // A wizard that ignores closing still has to obey Cancel, and this also ends the process.
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

INSTANTIATE_TEST_SUITE_P(OnBothPages, WizardCloseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "DestinationPage" : "LicensePage"; });

// The checks are in CancelConfirmed: the exit status and the absence of any window left behind.
TEST_F(WizardWindowTest, EndsWithStatusZeroAfterAConfirmedCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartWizard());
    ASSERT_NO_FATAL_FAILURE(CancelConfirmed());
}

}  // namespace
