// Waiting for another program's windows: poll a condition until a deadline.
#pragma once

#include <windows.h>

#include <functional>

namespace ui
{

// How often conditions are re-checked while waiting.
constexpr DWORD kPollIntervalMs = 20;

// Default deadline for things a person would see happen at once.
constexpr DWORD kDefaultTimeoutMs = 10000;

// Checks `condition` every kPollIntervalMs until it holds (true) or `timeoutMs` has passed
// (false). The condition is checked once more at the deadline.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace ui
