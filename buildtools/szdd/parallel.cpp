#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace szdd {
namespace {

// How long a helper keeps watching for the next call before it goes to sleep. A call
// follows the last one within a fraction of this when a file is compressed, and a sleeping
// thread can take a millisecond to wake: longer than a small file's whole work.
constexpr std::chrono::milliseconds kWatchTime{5};

// Threads that wait for calls of forEachInParallel and help with their tasks.
class Pool {
public:
    // Grows the pool towards `helpers` threads, and runs task(0) to task(count - 1) on them
    // and on the calling thread.
    void run(std::size_t helpers, std::size_t count, const std::function<void(std::size_t)>& task);
    // Starts threads until there are `helpers`, or as many as the system gives.
    void grow(std::size_t helpers);

private:
    // Starts the helpers numbered [first, last), a few at a time: each new one starts half
    // of the rest, so that they all run after a few start-ups, each of which can take a
    // millisecond.
    void start(std::size_t first, std::size_t last);
    void serve();
    bool join(unsigned long& seen);
    void work();

    std::mutex mutex_;
    std::condition_variable jobPosted_;
    std::size_t started_ = 0;              // only the calling thread touches it
    std::atomic<unsigned long> job_{0};    // numbers the calls, so a helper sees each once
    bool open_ = false;                    // whether helpers may still join the current call
    std::atomic<std::size_t> busy_{0};     // helpers inside the current call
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
        open_ = true;
        ++job_;
    }
    jobPosted_.notify_all();
    grow(helpers);
    work();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    // The helpers still inside are finishing their last task: waiting for them without
    // sleeping spares the wake-up.
    while (busy_.load(std::memory_order_acquire) != 0) {
        std::this_thread::yield();
    }
}

void Pool::grow(std::size_t helpers) {
    if (started_ < helpers) {
        start(started_, helpers);
        started_ = helpers;
    }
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

// Joins the current call unless the helper has seen it before or it has closed; either way,
// the helper has seen it now.
bool Pool::join(unsigned long& seen) {
    const bool joins = open_ && job_ != seen;
    seen = job_;
    if (joins) {
        busy_.fetch_add(1, std::memory_order_relaxed);
    }
    return joins;
}

void Pool::serve() {
    unsigned long seen = 0;
    for (;;) {
        bool joining = false;
        const auto watchEnd = std::chrono::steady_clock::now() + kWatchTime;
        while (!joining && std::chrono::steady_clock::now() < watchEnd) {
            if (job_.load(std::memory_order_relaxed) != seen) {
                const std::lock_guard<std::mutex> lock(mutex_);
                joining = join(seen);
            }
            if (!joining) {
                std::this_thread::yield();
            }
        }
        if (!joining) {
            std::unique_lock<std::mutex> lock(mutex_);
            jobPosted_.wait(lock, [&] { return join(seen); });
        }
        work();
        busy_.fetch_sub(1, std::memory_order_release);
    }
}

void Pool::work() {
    for (std::size_t i; (i = next_++) < count_;) {
        (*task_)(i);
    }
}

// Never destroyed: its helpers wait on it until the process ends.
Pool& pool() {
    static Pool& pool = *new Pool;
    return pool;
}
std::mutex calls;  // one call at a time uses the pool

std::size_t helpersFor(std::size_t count) {
    // Asked once: the system reads it from a file each time.
    static const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    return std::min(threads, count) - 1;
}

}  // namespace

void startHelpers(std::size_t count) {
    if (count > 1) {
        const std::lock_guard<std::mutex> lock(calls);
        pool().grow(helpersFor(count));
    }
}

void forEachInParallel(std::size_t count, const std::function<void(std::size_t)>& task) {
    if (count <= 1) {
        // Not worth a thread, nor waking one.
        for (std::size_t i = 0; i < count; ++i) {
            task(i);
        }
        return;
    }
    const std::lock_guard<std::mutex> lock(calls);
    pool().run(helpersFor(count), count, task);
}

}  // namespace szdd
