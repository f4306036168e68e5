#include "ShortcutFile.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

namespace scenario {

std::optional<Shortcut> ReadShortcut(const std::string& linkPath) {
  // Balanced per call, so callers need not know about COM.
  const HRESULT com = CoInitialize(nullptr);
  std::optional<Shortcut> result;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      std::vector<WCHAR> widePath(linkPath.size() + 1);
      MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath.data(),
                          static_cast<int>(widePath.size()));
      char target[MAX_PATH] = "";
      char directory[MAX_PATH] = "";
      char description[MAX_PATH] = "";
      if (SUCCEEDED(file->Load(widePath.data(), STGM_READ)) &&
          SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
          SUCCEEDED(link->GetWorkingDirectory(directory, MAX_PATH)) &&
          SUCCEEDED(link->GetDescription(description, MAX_PATH))) {
        result = Shortcut{target, directory, description};
      }
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

std::string Describe(const Shortcut& shortcut) {
  return "target \"" + shortcut.target + "\", working directory \"" + shortcut.workingDirectory +
         "\", description \"" + shortcut.description + "\"";
}

}  // namespace scenario
