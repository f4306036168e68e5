// Reading the pixels of a top-down 32-bit DIB section.
#pragma once

#include <windows.h>

#include "ui/Screen.h"

namespace ui
{

// A 32-bit, top-down bitmap with its memory; empty when it could not be made.
class Dib
{
public:
    Dib(HDC compatible, int width, int height);
    ~Dib();
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    bool IsValid() const
    {
        return bitmap_ != nullptr;
    }
    // A memory context with the bitmap selected, to draw into or copy into.
    HDC Context() const
    {
        return context_;
    }
    Image ToImage() const;

private:
    int width_;
    int height_;
    HDC context_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const DWORD* bits_ = nullptr;
};

}  // namespace ui
