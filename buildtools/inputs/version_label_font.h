// The wizard's version label as the test bed lays it out: its width in pixels and the
// advance in pixels of each character from 0x20 to 0x7E in its font. Written by
// tests/labelfont/measure_label_font.exe; a test compares it with a fresh measurement.
#pragma once

namespace inputs {

constexpr int kVersionLabelPixels = 98;

constexpr unsigned char kLabelFontAdvance[95] = {
    4, 4, 5, 9, 7, 10, 9, 3, 4, 4, 6, 9, 4, 4, 4, 4,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 4, 4, 9, 9, 9, 6,
    11, 8, 8, 8, 8, 7, 6, 9, 8, 3, 3, 7, 6, 9, 8, 9,
    7, 9, 8, 7, 7, 8, 8, 11, 8, 7, 8, 4, 4, 4, 9, 6,
    6, 7, 7, 6, 7, 7, 4, 7, 7, 3, 3, 6, 3, 11, 7, 7,
    7, 7, 5, 6, 4, 7, 7, 9, 7, 7, 6, 7, 4, 7, 9,
};

}  // namespace inputs
