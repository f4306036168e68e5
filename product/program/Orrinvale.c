/* Stand-in for the OrrinvaleRostermind program: one window that reports
   its name, version and the working directory it was started in. */
#include <windows.h>
#include <stdio.h>

#define CLASS_NAME "OrrinvaleRostermindMain"
#define DISPLAY_NAME "OrrinvaleRostermind"
#define VERSION_TEXT "Version 1.2.5"

enum
{
    IDC_NAME = 101,
    IDC_VERSION = 102,
    IDC_WORKDIR = 103
};

static void AddLabel(HWND parent, int id, const char* text, int top)
{
    HWND label = CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT, 16, top, 560, 20, parent,
                                 (HMENU)(INT_PTR)id, GetModuleHandleA(NULL), NULL);
    SendMessageA(label, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
}

static void CreateLabels(HWND window)
{
    char dir[MAX_PATH];
    char line[MAX_PATH + 32];
    DWORD len = GetCurrentDirectoryA(sizeof dir, dir);

    /* A directory too long for the buffer is reported as empty, not cut. */
    if (len == 0 || len >= sizeof dir)
        dir[0] = '\0';
    snprintf(line, sizeof line, "Working directory: %s", dir);

    AddLabel(window, IDC_NAME, DISPLAY_NAME, 16);
    AddLabel(window, IDC_VERSION, VERSION_TEXT, 44);
    AddLabel(window, IDC_WORKDIR, line, 72);
}

static LRESULT CALLBACK MainProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg)
    {
    case WM_CREATE:
        CreateLabels(window);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, msg, wp, lp);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmdLine, int show)
{
    WNDCLASSA wc = { 0 };
    HWND window;
    MSG msg;

    (void)prev;
    (void)cmdLine;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(NULL, (LPCSTR)IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = CLASS_NAME;
    if (!RegisterClassA(&wc))
        return 1;

    window = CreateWindowExA(0, CLASS_NAME, DISPLAY_NAME, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             620, 160, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
