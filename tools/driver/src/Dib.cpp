#include "Dib.h"

namespace ui
{

Dib::Dib(HDC compatible, int width, int height)
    : width_(width), height_(height), context_(CreateCompatibleDC(compatible))
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // negative: rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    if (context_ != nullptr)
    {
        bitmap_ = CreateDIBSection(context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    if (bitmap_ != nullptr)
    {
        previous_ = SelectObject(context_, bitmap_);
        bits_ = static_cast<const DWORD*>(bits);
    }
}

Dib::~Dib()
{
    if (bitmap_ != nullptr)
    {
        SelectObject(context_, previous_);
        DeleteObject(bitmap_);
    }
    if (context_ != nullptr)
        DeleteDC(context_);
}

Image Dib::ToImage() const
{
    GdiFlush();
    Image image{ width_, height_, {} };
    const size_t count = static_cast<size_t>(width_) * height_;
    image.pixels.reserve(count);
    for (size_t i = 0; i < count && bits_ != nullptr; ++i)
    {
        // A DIB keeps blue in the low byte, a COLORREF red.
        image.pixels.push_back(RGB((bits_[i] >> 16) & 0xFF, (bits_[i] >> 8) & 0xFF, bits_[i] & 0xFF));
    }
    return image;
}

}  // namespace ui
