// Static message maps: a table of entries per class, chained to the base's table.
#pragma once

#include <windows.h>

class CWnd;

typedef void (CWnd::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSG_ID)(UINT);

enum AfxSig
{
    AfxSig_end = 0,
    AfxSig_vv,  // void handler()
    AfxSig_vu,  // void handler(UINT id), for control ranges
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;
    UINT nCode;    // notification code, for WM_COMMAND
    UINT nID;      // first control id, for WM_COMMAND
    UINT nLastID;  // last control id of a range
    AfxSig nSig;
    AFX_PMSG pfn;       // AfxSig_vv
    AFX_PMSG_ID pfnId;  // AfxSig_vu
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
    const AFX_MSGMAP* theClass::GetMessageMap() const \
    {                                                 \
        return GetThisMessageMap();                   \
    }                                                 \
    const AFX_MSGMAP* theClass::GetThisMessageMap()   \
    {                                                 \
        typedef theClass ThisClass;                   \
        typedef baseClass TheBaseClass;               \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                        \
    {                                                                            \
        0, 0, 0, 0, AfxSig_end, nullptr, nullptr                                 \
    }                                                                            \
    }                                                                            \
    ;                                                                            \
    static const AFX_MSGMAP map = { &TheBaseClass::GetThisMessageMap, entries }; \
    return &map;                                                                 \
    }

#define AFX_VV(fn) static_cast<AFX_PMSG>(&ThisClass::fn), nullptr

#define ON_WM_PAINT() { WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_VV(OnPaint) },
#define ON_MESSAGE_VOID(message, fn) { (message), 0, 0, 0, AfxSig_vv, AFX_VV(fn) },
#define ON_COMMAND(id, fn) { WM_COMMAND, 0, (id), (id), AfxSig_vv, AFX_VV(fn) },
#define ON_CONTROL(code, id, fn) { WM_COMMAND, (code), (id), (id), AfxSig_vv, AFX_VV(fn) },
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    { WM_COMMAND, (code), (id), (idLast), AfxSig_vu, nullptr, static_cast<AFX_PMSG_ID>(&ThisClass::fn) },
