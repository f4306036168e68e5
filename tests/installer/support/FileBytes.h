// File contents and existence, for comparing what the installer wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Success when both hold the same bytes; otherwise says where they first differ.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);
// The same for two files.
::testing::AssertionResult SameFileContent(const std::string& expectedPath, const std::string& actualPath);
