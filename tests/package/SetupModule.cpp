#include "SetupModule.h"

#include <gtest/gtest.h>

#include <cstring>

#include "BuildTree.h"

std::string SetupExePath()
{
    return BuildPath("Setup.exe");
}

namespace
{
std::string BuildFile(const std::string& relative)
{
    const std::string setup = SetupExePath();
    return setup.substr(0, setup.size() - strlen("Setup.exe")) + relative;
}
}  // namespace

// Setup.exe and every test build beside it: the executables that carry a program payload.
std::vector<std::string> Installers()
{
    std::vector<std::string> installers = { SetupExePath() };
    const std::string tests = BuildFile("tests\\");
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA((tests + "*.exe").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return installers;
    do
    {
        const std::string path = tests + entry.cFileName;
        HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (module == nullptr)
            continue;
        if (::FindResourceA(module, MAKEINTRESOURCEA(107), "ORRINVALE") != nullptr)
            installers.push_back(path);
        ::FreeLibrary(module);
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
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
