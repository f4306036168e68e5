/*
 * Measures the font on the screen's device context, then restores and releases it.
 */
#include "DialogUnits.h"

DialogUnits DialogUnitsOfShellFont()
{
    DialogUnits units;
    HDC screen = GetDC(nullptr);
    // Negative asks for character height without internal leading: 8 points at 96 DPI give -11.
    const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                             "MS Shell Dlg");
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    // The average width of the 52 letters, rounded, as the dialog manager takes it.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent = {};
    GetTextExtentPoint32A(screen, kLetters, 52, &extent);
    // Dividing by 26 gives twice the average, so adding 1 before halving rounds: 338 gives 13,
    // then 7.
    units.baseX = (extent.cx / 26 + 1) / 2;
    units.baseY = metrics.tmHeight;
    // The font must be deselected before it can be deleted.
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return units;
}
