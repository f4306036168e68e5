#include "ScratchFolder.h"

#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

ScratchFolder::ScratchFolder()
{
    static unsigned counter = 0;
    char temp[MAX_PATH];
    const DWORD length = ::GetTempPathA(sizeof temp, temp);
    EXPECT_TRUE(length > 0 && length < sizeof temp);
    char name[64];
    snprintf(name, sizeof name, "installer-test-%lu-%u\\", ::GetCurrentProcessId(), ++counter);
    m_path = std::string(temp) + name;
    RemoveTree(m_path);
    EXPECT_TRUE(::CreateDirectoryA(m_path.c_str(), nullptr)) << m_path;
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(m_path);
}

void RemoveTree(const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA((base + "*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(base + name);
            else
                ::DeleteFileA((base + name).c_str());
        } while (::FindNextFileA(search, &entry));
        ::FindClose(search);
    }
    ::RemoveDirectoryA(base.c_str());
}
