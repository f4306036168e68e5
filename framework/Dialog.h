// CDialog: a modal dialog built from a template resource, its controls bound once
// through DoDataExchange, its commands and notifications dispatched by message map.
#pragma once

#include "Wnd.h"

class CDataExchange
{
public:
    explicit CDataExchange(CWnd* dialog) : m_pDlgWnd(dialog)
    {
    }

    CWnd* m_pDlgWnd;
};

// Binds a wrapper to the dialog's control of that id; a wrapper is bound only once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

class CDialog : public CWnd
{
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; gives EndDialog's result, or -1 when the
    // dialog could not be created.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int result);
    // Moves the focus to `control` as the Tab key does: a push button given the focus so also
    // becomes the default one, which Enter acts on, and looks it.
    void GotoDlgCtrl(CWnd* control);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    // A dialog's default handling is the dialog manager's.
    LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void CentreIfUnplaced();

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    // The message handed to the dialog manager, until it has asked the dialog procedure.
    const Dispatch* m_handedToManager = nullptr;
};
