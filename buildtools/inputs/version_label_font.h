// The wizard's version label as the test bed lays it out: its width in pixels and the
// advance in pixels of each character from 0x20 to 0x7E in its font. Written by
// tools/labelfont/measure_label_font.exe; a test compares it with a fresh measurement.
#pragma once

namespace inputs {

constexpr int kVersionLabelPixels = 84;

constexpr unsigned char kLabelFontAdvance[95] = {
    3, 3, 5, 8, 6, 12, 8, 3, 4, 4, 7, 9, 3, 4, 3, 4,
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 3, 4, 8, 8, 8, 5,
    10, 7, 7, 7, 7, 6, 6, 7, 8, 4, 5, 7, 6, 9, 8, 8,
    6, 8, 7, 6, 7, 7, 7, 10, 6, 7, 7, 4, 4, 4, 8, 6,
    6, 7, 6, 6, 7, 7, 4, 7, 7, 3, 3, 6, 3, 9, 7, 6,
    6, 7, 4, 5, 4, 7, 5, 8, 5, 5, 6, 5, 5, 5, 9,
};

}  // namespace inputs
