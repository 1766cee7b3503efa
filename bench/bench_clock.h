// Clock readings and the 60 Hz frame wait shared by the frame benchmark and its
// reference program, so both are timed and paced the same way.
#pragma once
#include <ctime>  // Required for: clock_gettime(), clock_nanosleep()

// Seconds on the given clock (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID, ...).
inline double secondsOf(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Sleeps until `interval` seconds after `previousStart`, then returns the time.
inline double waitFrame(double previousStart, double interval)
{
    double wake = previousStart + interval;
    if (secondsOf(CLOCK_MONOTONIC) < wake) {
        timespec at;
        at.tv_sec = time_t(wake);
        at.tv_nsec = long((wake - double(at.tv_sec)) * 1e9);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    }
    return secondsOf(CLOCK_MONOTONIC);
}
