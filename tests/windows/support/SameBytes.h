// Two byte strings or two files compared, saying where they first differ.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Success when both hold the same bytes; otherwise says where they first differ.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);
// The same for two files.
::testing::AssertionResult SameFileContent(const std::string& expectedPath, const std::string& actualPath);
