#pragma once
// Plain POSIX, shared with the Seismic Unix stand-in modules (which do not link Qt).

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace suite {

// Holds back SIGPIPE (a FIFO whose reader went away) and SIGXFSZ (the file
// size limit) on this thread while a write runs, so that the write fails with
// EPIPE or EFBIG instead of the signal ending the program; a signal the write
// raised is taken off again before the mask is put back.
class HeldWriteSignals {
public:
    HeldWriteSignals()
    {
        sigemptyset(&held_);
        sigaddset(&held_, SIGPIPE);
        sigaddset(&held_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held_, &old_);
        sigpending(&before_);
    }
    ~HeldWriteSignals()
    {
        sigset_t now;
        sigpending(&now);
        for (int sig : {SIGPIPE, SIGXFSZ}) {
            if (!sigismember(&now, sig) || sigismember(&before_, sig))
                continue;
            sigset_t one;
            sigemptyset(&one);
            sigaddset(&one, sig);
            const timespec none{0, 0};
            while (sigtimedwait(&one, nullptr, &none) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    HeldWriteSignals(const HeldWriteSignals&) = delete;
    HeldWriteSignals& operator=(const HeldWriteSignals&) = delete;

private:
    sigset_t held_, old_, before_;
};

} // namespace suite
