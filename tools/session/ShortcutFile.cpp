#include "ShortcutFile.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "ui/Utf8.h"

std::optional<Shortcut> ReadShortcut(const std::string& linkPath)
{
    // Balanced per call, so callers need not know about COM.
    const HRESULT com = CoInitialize(nullptr);
    std::optional<Shortcut> result;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))))
    {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
        {
            if (SUCCEEDED(file->Load(ui::Wide(linkPath).c_str(), STGM_READ)))
            {
                WCHAR text[MAX_PATH];
                Shortcut shortcut;
                if (link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH) == S_OK)
                    shortcut.target = ui::Utf8(text);
                if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
                    shortcut.workingDirectory = ui::Utf8(text);
                if (SUCCEEDED(link->GetDescription(text, MAX_PATH)))
                    shortcut.description = ui::Utf8(text);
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
