// The command line's complaints: one line on stderr each.
#pragma once

namespace szdd
{

// Prints "szdd: " and the formatted message as one line, and returns false, for the caller
// to pass on.
bool fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same, ending in ": " and the text of the system's error number `error`.
bool failWithError(int error, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace szdd
