// The build tree as the tests see it under Wine: TEST_BUILD_DIR names its root.
#pragma once

#include <string>

// `relative` inside the build tree, such as "Setup.exe" or "tests\SetupWithFakeShell.exe".
std::string BuildPath(const std::string& relative);
