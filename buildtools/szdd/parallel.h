// Runs independent pieces of work on the hardware threads.
#pragma once

#include <cstddef>
#include <functional>

namespace szdd {

// Calls task(0) to task(count - 1), spread over the hardware threads, and returns when all
// are done. The tasks must not throw. The threads are started on first need and then kept
// for later calls: starting one costs more than the work of a small file's slice.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

}  // namespace szdd
