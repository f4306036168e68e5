// Thin wrappers of the standard controls: each forwards to the control's messages.
#pragma once

#include "Wnd.h"

class CStatic : public CWnd
{
};

class CEdit : public CWnd
{
public:
    void GetSel(int& start, int& end) const
    {
        DWORD first = 0;
        DWORD last = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
        start = static_cast<int>(first);
        end = static_cast<int>(last);
    }
    // Selects from start to end and, unless told not to, scrolls the caret into view.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
};

class CButton : public CWnd
{
public:
    int GetCheck() const
    {
        return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
    }
    void SetCheck(int state)
    {
        SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
    }
};
