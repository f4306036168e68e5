/* The floor of the start-up benchmark: the least a dialog program started the same way does, a
   minimal DialogBoxParam of one template with the installer's caption and a button, reading
   nothing else. */
#include <windows.h>

static INT_PTR CALLBACK FloorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)dialog, (void)wParam, (void)lParam;
    return message == WM_INITDIALOG;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)previous, (void)commandLine, (void)show;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(1), NULL, FloorProc, 0);
    return 0;
}
