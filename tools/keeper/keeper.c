/* Keeps the test desktop up for the whole run, as a machine's shell does. Wine ends its
   desktop when the last window on it closes and starts it again, about a second later, for
   the next program that opens one; this program's hidden window stays until the bed ends
   the wineserver. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    HWND window;
    MSG message;
    (void)previous;
    (void)commandLine;
    (void)show;
    window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, instance, NULL);
    if (window == NULL)
        return 1;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
