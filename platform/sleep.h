// The one way this program sleeps a thread: nanosleep for a number of
// milliseconds, resumed after a signal until the whole time has passed. The
// platform's system service (platformSleepMs) and the native window's waits
// both call it.
#pragma once
#include <errno.h>  // Required for: errno, EINTR
#include <time.h>   // Required for: nanosleep(), timespec

// Durations of 0 or less (and NaN) return at once.
inline void sleepThreadMs(double durationMs)
{
    if (!(durationMs > 0)) return;
    timespec wait;
    wait.tv_sec = time_t(durationMs / 1000);
    wait.tv_nsec = long((durationMs - double(wait.tv_sec) * 1000) * 1000000);
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
