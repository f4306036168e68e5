// Files and folders as the tools and the tests make them and read back what the installer left.
// Paths are UTF-8 (see ui/Utf8.h).
#pragma once

#include <set>
#include <string>

// Whether anything, a file only, or a folder only, lies at `path`.
bool Exists(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Waits until something lies at `path`, woken by each change of the names in its folder rather
// than by asking again and again; false when nothing came there within `timeoutMs`.
bool WaitUntilExists(const std::string& path, unsigned long timeoutMs);

// The whole content of a file; false when it cannot be read. ReadFileBytes gives it directly,
// empty when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// Creates or replaces a file holding `bytes`.
bool WriteBytes(const std::string& path, const std::string& bytes);

// The names directly in a folder (none when it is missing).
std::set<std::string> NamesIn(const std::string& folder);
// Every path below a folder, relative to it, folders included ("a", "a\b.txt").
std::set<std::string> TreeUnder(const std::string& folder);
// Creates every level of a folder path; true when the folder exists.
bool CreateFolders(const std::string& path);
// Removes a file or a folder with everything in it; true when it is gone.
bool RemoveTree(const std::string& path);
