#include "Wnd.h"

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, AfxSig_end, nullptr, nullptr } };
    static const AFX_MSGMAP map = { nullptr, entries };
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

LRESULT CWnd::Default()
{
    if (m_currentDispatch == nullptr)
        return 0;
    return DefaultHandling(m_currentDispatch->message, m_currentDispatch->wParam, m_currentDispatch->lParam);
}

LRESULT CWnd::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

void CWnd::OnPaint()
{
    Default();
}

static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    for (; map != nullptr; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry)
        {
            if (entry->nMessage != message)
                continue;
            if (message != WM_COMMAND || (entry->nCode == code && id >= entry->nID && id <= entry->nLastID))
                return entry;
        }
    }
    return nullptr;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT code = message == WM_COMMAND ? HIWORD(wParam) : 0;
    const UINT id = message == WM_COMMAND ? LOWORD(wParam) : 0;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message, code, id);
    if (entry == nullptr)
        return FALSE;

    const Dispatch dispatch = { message, wParam, lParam };
    const Dispatch* outer = m_currentDispatch;
    m_currentDispatch = &dispatch;
    if (entry->nSig == AfxSig_vu)
        (this->*entry->pfnId)(id);
    else
        (this->*entry->pfn)();
    m_currentDispatch = outer;
    return TRUE;
}
