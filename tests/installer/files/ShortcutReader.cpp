#include "ShortcutReader.h"

#include <windows.h>
#include <shlobj.h>

SavedShortcut ReadShortcut(const std::string& linkPath)
{
    SavedShortcut saved;
    IShellLinkA* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link))))
        return saved;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
    {
        WCHAR widePath[MAX_PATH];
        ::MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, MAX_PATH);
        if (SUCCEEDED(file->Load(widePath, STGM_READ)))
        {
            char text[MAX_PATH];
            saved.loaded = true;
            if (link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH) == S_OK)
                saved.target = text;
            if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text)))
                saved.workingDirectory = text;
            if (SUCCEEDED(link->GetDescription(text, sizeof text)))
                saved.description = text;
        }
        file->Release();
    }
    link->Release();
    return saved;
}
