#include "SetupModule.h"

#include <gtest/gtest.h>

#include "BuildTree.h"
#include "ProductNames.h"
#include "resource.h"

std::string SetupExePath()
{
    return BuildPath("Setup.exe");
}

namespace
{
// A windowed program with a program payload: an installer. The test programs that carry the
// package to run its routines in-process are console programs.
bool IsAnInstaller(const std::string& path)
{
    HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return false;
    // A module loaded as data is its file as it stands, at the handle without its low bits.
    const BYTE* file = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(module) & ~ULONG_PTR(3));
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        file + reinterpret_cast<const IMAGE_DOS_HEADER*>(file)->e_lfanew);
    const bool installer =
        headers->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI &&
        ::FindResourceA(module, MAKEINTRESOURCEA(IDR_PROGRAM), PAYLOAD_RESOURCE_TYPE) != nullptr;
    ::FreeLibrary(module);
    return installer;
}

// Adds the installers in `folder` and below it, but for what holds no output of the build: the
// Wine prefixes, CMake's own files, the pictures, the mutation runner's copies of the tree, the
// release tests' folders (their releases, made while this runs), and build trees of their own
// (the host tools', those the release tests make).
void AddInstallersIn(const std::string& folder, std::vector<std::string>& installers)
{
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
    {
        const std::string name = entry.cFileName;
        const std::string path = folder + "\\" + name;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        {
            if (name != "." && name != ".." && name != "wine" && name != "mutate" && name != "CMakeFiles" &&
                name != "screenshots" && name != "release" &&
                ::GetFileAttributesA((path + "\\CMakeCache.txt").c_str()) == INVALID_FILE_ATTRIBUTES)
                AddInstallersIn(path, installers);
        }
        else if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0 &&
                 path != SetupExePath() && IsAnInstaller(path))
        {
            installers.push_back(path);
        }
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
}
}  // namespace

std::vector<std::string> Installers()
{
    std::vector<std::string> installers = { SetupExePath() };
    AddInstallersIn(BuildPath("").substr(0, BuildPath("").size() - 1), installers);
    return installers;
}

SetupModule::SetupModule()
    : module_(::LoadLibraryExA(SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
{
    EXPECT_NE(nullptr, module_) << SetupExePath();
}

SetupModule::~SetupModule()
{
    if (module_ != nullptr)
        ::FreeLibrary(module_);
}

std::string SetupModule::Resource(LPCSTR type, WORD id) const
{
    const WORD kEnglishUK = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
    HRSRC found = ::FindResourceExA(module_, type, MAKEINTRESOURCEA(id), kEnglishUK);
    if (found == nullptr)
        return std::string();
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module_, found)));
    return bytes ? std::string(bytes, ::SizeofResource(module_, found)) : std::string();
}
