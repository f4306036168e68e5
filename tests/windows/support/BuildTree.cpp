/*
 * Prefixes paths with TEST_BUILD_DIR, or with "." when unset or empty.
 */
#include "BuildTree.h"

#include <cstdlib>

std::string BuildPath(const std::string& relative)
{
    const char* root = std::getenv("TEST_BUILD_DIR");
    return std::string(root != nullptr && root[0] != '\0' ? root : ".") + "\\" + relative;
}
