// Measures the wizard's version label as the dialog manager lays it out from Setup.exe's own
// template: the label's width in pixels and the advance of every printable ASCII character in
// the label's font. It prints the table the build's input check warns from.
//   measure_label_font.exe SETUP_EXE
#include <windows.h>

#include <cstdio>

#include "resource.h"

namespace
{

INT_PTR CALLBACK Ignore(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: measure_label_font.exe SETUP_EXE\n");
        return 2;
    }
    HMODULE setup = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC found = setup ? FindResourceA(setup, MAKEINTRESOURCEA(IDD_SETUP), MAKEINTRESOURCEA(5)) : nullptr;
    if (!found)
    {
        std::fprintf(stderr, "measure_label_font: no wizard template in %s\n", argv[1]);
        return 1;
    }
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(setup, found)));
    HWND wizard = CreateDialogIndirectParamA(setup, dialogTemplate, nullptr, Ignore, 0);
    HWND label = wizard ? GetDlgItem(wizard, IDC_VERSION) : nullptr;
    if (!label)
    {
        std::fprintf(stderr, "measure_label_font: the template gave no version label\n");
        return 1;
    }
    RECT client{};
    GetClientRect(label, &client);
    HDC dc = GetDC(label);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    INT advance[0x7F - 0x20] = {};
    GetCharWidth32A(dc, 0x20, 0x7E, advance);
    ReleaseDC(label, dc);
    DestroyWindow(wizard);

    std::printf("// The wizard's version label as the test bed lays it out: its width in pixels and the\n");
    std::printf("// advance in pixels of each character from 0x20 to 0x7E in its font. Written by\n");
    std::printf("// tools/labelfont/measure_label_font.exe; a test compares it with a fresh measurement.\n");
    std::printf("#pragma once\n\nnamespace inputs {\n\n");
    std::printf("constexpr int kVersionLabelPixels = %ld;\n\n",
                static_cast<long>(client.right - client.left));
    std::printf("constexpr unsigned char kLabelFontAdvance[%d] = {", 0x7F - 0x20);
    for (int i = 0; i < 0x7F - 0x20; ++i)
    {
        std::printf("%s%d,", i % 16 == 0 ? "\n    " : " ", advance[i]);
    }
    std::printf("\n};\n\n}  // namespace inputs\n");
    return 0;
}
