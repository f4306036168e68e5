#include "ui/Screen.h"

#include <cstdio>

#include "Dib.h"

namespace ui
{
namespace
{

// Bytes of one 24-bit .bmp row: three per pixel, padded to four.
size_t BmpRowSize(int width)
{
    return (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
}

bool WriteBmp(const Image& image, const std::string& path)
{
    const size_t rowSize = BmpRowSize(image.width);
    const DWORD headerSize = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = headerSize;
    file.bfSize = headerSize + static_cast<DWORD>(rowSize * image.height);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = image.width;
    info.biHeight = image.height;  // positive: rows stored from the bottom up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool written =
        std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1;
    std::vector<unsigned char> row(rowSize, 0);
    for (int y = image.height - 1; written && y >= 0; --y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            const COLORREF colour = image.At(x, y);
            row[x * 3 + 0] = GetBValue(colour);
            row[x * 3 + 1] = GetGValue(colour);
            row[x * 3 + 2] = GetRValue(colour);
        }
        written = std::fwrite(row.data(), 1, rowSize, out) == rowSize;
    }
    return std::fclose(out) == 0 && written;
}

}  // namespace

std::optional<Image> CaptureScreen(const RECT& screenRect)
{
    const int width = screenRect.right - screenRect.left;
    const int height = screenRect.bottom - screenRect.top;
    if (width <= 0 || height <= 0)
        return std::nullopt;
    HDC screen = GetDC(nullptr);
    std::optional<Image> image;
    {
        const Dib copy(screen, width, height);
        if (copy.IsValid() &&
            BitBlt(copy.Context(), 0, 0, width, height, screen, screenRect.left, screenRect.top, SRCCOPY))
        {
            image = copy.ToImage();
        }
    }
    ReleaseDC(nullptr, screen);
    return image;
}

// RDW_UPDATENOW sends WM_PAINT to the other thread for what needs painting and waits for it.
bool FinishPainting(const Window& window)
{
    return RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN) != FALSE;
}

// RDW_UPDATENOW sends WM_PAINT to the other thread and waits for it.
bool Repaint(const Window& window)
{
    return RedrawWindow(window.Handle(), nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW) &&
           window.WaitForIdle();
}

// A window goes on painting after it is shown: its children after it, and whatever the handled
// messages posted in turn. Only once its thread is idle and the screen stays the same is the
// picture the one a person sees.
std::optional<Image> CaptureSettled(const Window& window)
{
    constexpr int kMaxCaptures = 20;
    std::optional<Image> previous;
    for (int capture = 0; capture < kMaxCaptures; ++capture)
    {
        if (!FinishPainting(window) || !window.WaitForIdle())
            return std::nullopt;
        std::optional<Image> image = CaptureScreen(window.ScreenRect());
        if (!image)
            return std::nullopt;
        if (previous && previous->width == image->width && previous->height == image->height &&
            previous->pixels == image->pixels)
        {
            return image;
        }
        previous = std::move(image);
        Sleep(kPollIntervalMs);
    }
    return std::nullopt;
}

bool SaveScreenshot(const Window& window, const std::string& path)
{
    const std::optional<Image> image = CaptureSettled(window);
    return image && WriteBmp(*image, path);
}

}  // namespace ui
