#include "FakeShellLink.h"

#include <cstdio>
#include <string>

#include "FakeShellLog.h"

namespace
{
void LogCall(const char* call, const char* argument)
{
    FakeShellLog((std::string(call) + "|" + (argument ? argument : "")).c_str());
}

std::string Narrow(LPCOLESTR wide)
{
    char text[MAX_PATH * 2];
    text[0] = '\0';
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

// Each interface's Release names that interface in the log, so the order of the two shows.
class LinkInterface : public IShellLinkA
{
public:
    ULONG STDMETHODCALLTYPE Release() final
    {
        return ReleaseThrough("Link.Release");
    }
    virtual ULONG ReleaseThrough(const char* call) = 0;
};

class FileInterface : public IPersistFile
{
public:
    ULONG STDMETHODCALLTYPE Release() final
    {
        return ReleaseThrough("PersistFile.Release");
    }
    virtual ULONG ReleaseThrough(const char* call) = 0;
};

// One object behind both interfaces, as the shell's own link object is; the log shows
// each Release with the count left, and "Link.Destroyed" when none is left.
class FakeShellLink final : public LinkInterface, public FileInterface
{
public:
    FakeShellLink(bool failQuery, bool failSave) : failQuery_(failQuery), failSave_(failSave)
    {
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IShellLinkA)
            *out = static_cast<IShellLinkA*>(this);
        else if (iid == IID_IPersistFile && !failQuery_)
            *out = static_cast<IPersistFile*>(this);
        LogCall("Link.QueryInterface", *out ? "ok" : "fail");
        if (*out == nullptr)
            return E_NOINTERFACE;
        ++count_;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return ++count_;
    }
    ULONG ReleaseThrough(const char* call) override
    {
        const ULONG left = --count_;
        LogCall(call, std::to_string(left).c_str());
        if (left == 0)
        {
            FakeShellLog("Link.Destroyed");
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE SetPath(LPCSTR path) override
    {
        return Record("Link.SetPath", path);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR dir) override
    {
        return Record("Link.SetWorkingDirectory", dir);
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR text) override
    {
        return Record("Link.SetDescription", text);
    }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR text) override
    {
        return Record("Link.SetArguments", text);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCSTR path, int) override
    {
        return Record("Link.SetIconLocation", path);
    }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCSTR path, DWORD) override
    {
        return Record("Link.SetRelativePath", path);
    }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override
    {
        return Record("Link.SetIDList", "");
    }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override
    {
        return Record("Link.SetHotkey", "");
    }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int) override
    {
        return Record("Link.SetShowCmd", "");
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPSTR, int, WIN32_FIND_DATAA*, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDescription(LPSTR, int) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR, int) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetArguments(LPSTR, int) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPSTR, int, int*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE IsDirty() override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR path, BOOL remember) override
    {
        LogCall("PersistFile.Save", (Narrow(path) + (remember ? "|TRUE" : "|FALSE")).c_str());
        return failSave_ ? STG_E_ACCESSDENIED : S_OK;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) override
    {
        return E_NOTIMPL;
    }

private:
    HRESULT Record(const char* call, LPCSTR argument)
    {
        LogCall(call, argument);
        return S_OK;
    }

    ULONG count_ = 1;
    bool failQuery_;
    bool failSave_;
};
}

IShellLinkA* NewFakeShellLink(bool failQuery, bool failSave)
{
    FakeShellLog("Link.Created");
    return new FakeShellLink(failQuery, failSave);
}
