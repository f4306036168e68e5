#include "ShortcutFile.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

std::optional<Shortcut> ReadShortcut(const std::string& linkPath)
{
    // Balanced per call, so callers need not know about COM.
    const HRESULT com = CoInitialize(nullptr);
    std::optional<Shortcut> result;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link))))
    {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
        {
            std::vector<WCHAR> widePath(linkPath.size() + 1);
            MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath.data(),
                                static_cast<int>(widePath.size()));
            if (SUCCEEDED(file->Load(widePath.data(), STGM_READ)))
            {
                char text[MAX_PATH];
                Shortcut shortcut;
                if (link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK)
                    shortcut.target = text;
                if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
                    shortcut.workingDirectory = text;
                if (SUCCEEDED(link->GetDescription(text, MAX_PATH)))
                    shortcut.description = text;
                result = shortcut;
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return result;
}

std::string Describe(const Shortcut& shortcut)
{
    return "target \"" + shortcut.target + "\", working directory \"" + shortcut.workingDirectory +
           "\", description \"" + shortcut.description + "\"";
}
