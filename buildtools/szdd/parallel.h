// Runs independent pieces of work on the hardware threads.
#pragma once

#include <cstddef>
#include <functional>

namespace szdd {

// Calls task(0) to task(count - 1), spread over the hardware threads, and returns when all
// are done. The tasks must not throw. The threads are started on first need and then kept
// for later calls: starting one costs more than the work of a small file's slice.
void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task);

// Starts the threads that a call with `count` tasks will use, for a caller with other work
// to do first: a new thread can take milliseconds to come in.
void startHelpers(std::size_t count);

}  // namespace szdd
