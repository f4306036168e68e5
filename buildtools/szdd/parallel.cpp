#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace szdd {

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < count;) {
            task(i);
        }
    };
    const std::size_t workers = std::min<std::size_t>(std::thread::hardware_concurrency(), count);
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads only means slower
        }
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace szdd
