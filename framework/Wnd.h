// CWnd: a window handle and the operations the application needs on it.
#pragma once

#include <windows.h>

#include "MessageMap.h"

class CWnd
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    BOOL EnableWindow(BOOL enable = TRUE)
    {
        return ::EnableWindow(m_hWnd, enable);
    }
    BOOL ShowWindow(int command)
    {
        return ::ShowWindow(m_hWnd, command);
    }
    void SetFocus()
    {
        ::SetFocus(m_hWnd);
    }
    void SetWindowText(LPCSTR text)
    {
        ::SetWindowTextA(m_hWnd, text);
    }
    int GetWindowText(LPSTR buffer, int maxCount) const
    {
        return ::GetWindowTextA(m_hWnd, buffer, maxCount);
    }
    int GetWindowTextLength() const
    {
        return ::GetWindowTextLengthA(m_hWnd);
    }
    void GetClientRect(LPRECT rect) const
    {
        ::GetClientRect(m_hWnd, rect);
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    int MessageBox(LPCSTR text, LPCSTR caption, UINT type)
    {
        return ::MessageBoxA(m_hWnd, text, caption, type);
    }

    HWND m_hWnd = nullptr;

protected:
    // The default handling of the message whose handler is running; 0 outside a handler.
    LRESULT Default();
    // The window's own default handling of a message: a plain window's DefWindowProcA.
    virtual LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);
    void OnPaint();

    // Runs the handler that the message maps of this class and its bases bind to the
    // message; FALSE when none does.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    struct Dispatch
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

private:
    // The message of the innermost handler running. A handler's own calls can dispatch
    // further messages to the window (a message box's modal loop does); each dispatch
    // keeps its message on its own frame, so the handler finds its own once they return.
    const Dispatch* m_currentDispatch = nullptr;
};
