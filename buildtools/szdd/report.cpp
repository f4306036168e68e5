#include "report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace szdd
{
namespace
{

// The line is built whole first, so that it reaches stderr in one write.
void printLine(const char* format, va_list arguments, const char* ending)
{
    char line[4096];
    const std::size_t prefix = sizeof "szdd: " - 1;
    std::memcpy(line, "szdd: ", prefix);
    const int written = std::vsnprintf(line + prefix, sizeof line - prefix, format, arguments);
    std::size_t length = prefix + (written > 0 ? static_cast<std::size_t>(written) : 0);
    if (length > sizeof line - 1)
    {
        length = sizeof line - 1;  // cut short: still one line
    }
    std::snprintf(line + length, sizeof line - length, "%s", ending);
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace

bool fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    printLine(format, arguments, "");
    va_end(arguments);
    return false;
}

bool failWithError(int error, const char* format, ...)
{
    char ending[256];
    std::snprintf(ending, sizeof ending, ": %s", std::strerror(error));
    va_list arguments;
    va_start(arguments, format);
    printLine(format, arguments, ending);
    va_end(arguments);
    return false;
}

}  // namespace szdd
