// Dialog units of the wizard's font ("MS Shell Dlg", 8 points) in pixels, computed here as the
// dialog manager computes them for the template's font.
#pragma once

#include <windows.h>

struct DialogUnits
{
    int baseX = 0;  // average character width
    int baseY = 0;  // character height

    int ToPixelsX(int units) const
    {
        return MulDiv(units, baseX, 4);
    }
    int ToPixelsY(int units) const
    {
        return MulDiv(units, baseY, 8);
    }
    // `rect` holds x, y, width and height; the result is left, top, right and bottom.
    RECT ToPixels(const RECT& rect) const
    {
        const int left = ToPixelsX(rect.left);
        const int top = ToPixelsY(rect.top);
        return RECT{ left, top, left + ToPixelsX(rect.right), top + ToPixelsY(rect.bottom) };
    }
};

DialogUnits DialogUnitsOfShellFont();
