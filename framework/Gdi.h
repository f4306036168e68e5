// Painting: a pen object and the paint context of one WM_PAINT.
#pragma once

#include "Wnd.h"

class CPen
{
public:
    CPen(int style, int width, COLORREF colour) : m_hPen(::CreatePen(style, width, colour))
    {
    }
    CPen(const CPen&) = delete;
    CPen& operator=(const CPen&) = delete;
    ~CPen()
    {
        ::DeleteObject(m_hPen);
    }

    HPEN m_hPen;
};

class CPaintDC
{
public:
    explicit CPaintDC(CWnd* window) : m_hWnd(window->m_hWnd), m_hDC(::BeginPaint(m_hWnd, &m_ps))
    {
    }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC()
    {
        ::EndPaint(m_hWnd, &m_ps);
    }

    void SelectObject(CPen* pen)
    {
        ::SelectObject(m_hDC, pen->m_hPen);
    }
    void MoveTo(int x, int y)
    {
        ::MoveToEx(m_hDC, x, y, nullptr);
    }
    void LineTo(int x, int y)
    {
        ::LineTo(m_hDC, x, y);
    }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps;

public:
    HDC m_hDC;
};
