#include "SetupModule.h"

#include <gtest/gtest.h>

#include "BuildTree.h"

std::string SetupExePath()
{
    return BuildPath("Setup.exe");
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
