#include "SetupModule.h"

#include <gtest/gtest.h>

#include "BuildTree.h"

std::string SetupExePath()
{
    return BuildPath("Setup.exe");
}

SetupModule::SetupModule()
    : m_module(::LoadLibraryExA(SetupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
{
    EXPECT_NE(nullptr, m_module) << SetupExePath();
}

SetupModule::~SetupModule()
{
    if (m_module != nullptr)
        ::FreeLibrary(m_module);
}

std::string SetupModule::Resource(LPCSTR type, WORD id) const
{
    const WORD kEnglishUK = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);
    HRSRC found = ::FindResourceExA(m_module, type, MAKEINTRESOURCEA(id), kEnglishUK);
    if (found == nullptr)
        return std::string();
    const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(m_module, found)));
    return bytes ? std::string(bytes, ::SizeofResource(m_module, found)) : std::string();
}
