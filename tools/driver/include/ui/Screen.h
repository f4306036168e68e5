// What another program's window shows on the screen. Reads the screen itself, so nothing may
// cover the window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/Window.h"

namespace ui
{

// Pixels of a screen rectangle, row by row from the top, as COLORREF values.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * width + x];
    }
};

// Copies a rectangle of the screen (in screen coordinates).
std::optional<Image> CaptureScreen(const RECT& screenRect);

// Returns once `window` and its children have painted what they still had to paint (a window is
// shown before it has painted).
bool FinishPainting(const Window& window);

// Makes `window` and its children paint themselves again, and returns when they have.
bool Repaint(const Window& window);

// What the screen shows of `window` (frame included) once it has finished painting: its thread
// idle and two captures in a row equal. Nothing when it did not settle.
std::optional<Image> CaptureSettled(const Window& window);

// Writes CaptureSettled(window) to a 24-bit .bmp file.
bool SaveScreenshot(const Window& window, const std::string& path);

}  // namespace ui
