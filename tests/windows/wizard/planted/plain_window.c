/* A program that makes one window and ends, with the system's DLL search as it comes: the
   premise of the planted DLL's test, that a program like it takes the planted DLL. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, instance, NULL);
    (void)previous;
    (void)commandLine;
    (void)show;
    if (window == NULL)
        return 1;
    DestroyWindow(window);
    return 0;
}
