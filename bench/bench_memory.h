// The benchmarks' memory steps: with VORLAK_BENCH_MEMORY set in the environment,
// noteMemory prints one line on standard error per step of a run, the resident
// size and its peak so far (VmRSS and VmHWM of /proc/self/status), so that the
// step where the peak is reached, and what each step adds, can be told.
#pragma once
#include <cstdio>   // Required for: fopen(), fgets(), sscanf(), fprintf()
#include <cstdlib>  // Required for: getenv()

inline void noteMemory(const char* step)
{
    if (!std::getenv("VORLAK_BENCH_MEMORY")) return;
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    long residentKb = 0, peakKb = 0;
    while (std::fgets(line, sizeof line, status)) {
        std::sscanf(line, "VmRSS: %ld", &residentKb);
        std::sscanf(line, "VmHWM: %ld", &peakKb);
    }
    std::fclose(status);
    std::fprintf(stderr, "memory %-18s resident %7.1f MB, peak %7.1f MB\n", step, residentKb / 1024.0,
                 peakKb / 1024.0);
}
