#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace szdd {
namespace {

// Threads that wait for calls of forEachInParallel and help with their tasks.
class Pool {
public:
    // Grows the pool towards `helpers` threads, and runs task(0) to task(count - 1) on them
    // and on the calling thread.
    void run(std::size_t helpers, std::size_t count, const std::function<void(std::size_t)>& task);

private:
    // Starts the helpers numbered [first, last) from the calling thread, a few at a time:
    // each new one starts half of the rest, so that they all run after a few start-ups.
    void start(std::size_t first, std::size_t last);
    void serve();
    void work();

    std::mutex mutex_;
    std::condition_variable jobPosted_;
    std::condition_variable helpersDone_;
    std::size_t started_ = 0;     // only the calling thread touches it
    unsigned long job_ = 0;       // numbers the calls, so a helper joins each once
    bool open_ = false;           // whether helpers may still join the current call
    std::size_t busy_ = 0;        // helpers inside the current call
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
};

void Pool::run(std::size_t helpers, std::size_t count, const std::function<void(std::size_t)>& task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        ++job_;
        open_ = true;
    }
    jobPosted_.notify_all();
    if (started_ < helpers) {
        start(started_, helpers);
        started_ = helpers;
    }
    work();
    std::unique_lock<std::mutex> lock(mutex_);
    open_ = false;
    helpersDone_.wait(lock, [&] { return busy_ == 0; });
}

void Pool::start(std::size_t first, std::size_t last) {
    while (first < last) {
        const std::size_t middle = first + 1 + (last - first - 1) / 2;
        try {
            std::thread([this, first, middle] {
                start(first + 1, middle);
                serve();
            }).detach();
        } catch (const std::system_error&) {
            return;  // fewer threads only means slower
        }
        first = middle;
    }
}

void Pool::serve() {
    unsigned long joined = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobPosted_.wait(lock, [&] { return open_ && job_ != joined; });
            joined = job_;
            ++busy_;
        }
        work();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        helpersDone_.notify_one();
    }
}

void Pool::work() {
    for (std::size_t i; (i = next_++) < count_;) {
        (*task_)(i);
    }
}

}  // namespace

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count <= 1) {
        // Not worth a thread, nor waking one.
        for (std::size_t i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    // Never destroyed: its helpers wait on it until the process ends.
    static Pool& pool = *new Pool;
    static std::mutex calls;  // one call at a time uses the pool
    const std::lock_guard<std::mutex> lock(calls);
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    pool.run(std::min(threads, count) - 1, count, task);
}

}  // namespace szdd
