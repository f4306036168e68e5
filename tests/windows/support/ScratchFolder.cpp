/*
 * Clears and creates the folder on construction and removes it on destruction; the default
 * constructor delegates to the one taking a path.
 */
#include "ScratchFolder.h"

#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "Files.h"

namespace
{

std::string InTemporaryFolder()
{
    static unsigned counter = 0;
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof temp, temp);
    EXPECT_TRUE(length > 0 && length < sizeof temp);
    char name[64];
    // The counter separates folders within one process, the process id those of concurrent ones.
    snprintf(name, sizeof name, "test-%lu-%u", GetCurrentProcessId(), ++counter);
    return std::string(temp) + name;
}

}  // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(InTemporaryFolder())
{
}

ScratchFolder::ScratchFolder(const std::string& path)
    : path_(!path.empty() && path.back() == '\\' ? path : path + "\\")
{
    // Leftovers of an interrupted run go first.
    RemoveTree(path_);
    EXPECT_TRUE(CreateFolders(path_)) << path_;
}

ScratchFolder::~ScratchFolder()
{
    RemoveTree(path_);
}
