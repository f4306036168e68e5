#include "interrupt_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace szdd
{
namespace
{

const int kInterruptions[] = { SIGINT, SIGTERM, SIGHUP };

// Read by the handler, which may only make async-signal-safe calls: a fixed buffer, no string.
char guardedPath[PATH_MAX];
volatile std::sig_atomic_t guarded = 0;

extern "C" void onInterruption(int signal)
{
    if (guarded)
    {
        ::unlink(guardedPath);
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

// Holds the interruptions off while the guarded path changes, so the handler never sees half of it.
class InterruptionsHeld
{
public:
    InterruptionsHeld()
    {
        sigset_t held;
        ::sigemptyset(&held);
        for (const int signal : kInterruptions)
        {
            ::sigaddset(&held, signal);
        }
        ::sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~InterruptionsHeld()
    {
        ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;

private:
    sigset_t previous_;
};

void installHandlers()
{
    static bool installed = false;
    if (installed)
    {
        return;
    }
    installed = true;
    for (const int signal : kInterruptions)
    {
        struct sigaction current = {};
        ::sigaction(signal, nullptr, &current);
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (current.sa_handler == SIG_IGN)
        {
            continue;
        }
        struct sigaction handler = {};
        handler.sa_handler = onInterruption;
        ::sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}

}  // namespace

int createRemovedOnInterrupt(const std::string& path)
{
    // A longer path cannot be created.
    if (path.size() >= sizeof guardedPath)
    {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Held off, an interruption comes before the file exists or after it is guarded.
    const InterruptionsHeld held;
    installHandlers();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor >= 0)
    {
        std::memcpy(guardedPath, path.c_str(), path.size() + 1);
        guarded = 1;
    }
    return descriptor;
}

void keepOnInterrupt()
{
    const InterruptionsHeld held;
    guarded = 0;
}

}  // namespace szdd
