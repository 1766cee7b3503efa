// The benchmarks' memory steps: with VORLAK_BENCH_MEMORY set in the environment,
// noteMemory prints one line on standard error per step of a run, the resident
// size and its peak so far (VmRSS and VmHWM of /proc/self/status), so that the
// step where the peak is reached, and what each step adds, can be told. With
// VORLAK_BENCH_SMAPS set to a folder as well, each step also copies the
// process's /proc/self/smaps there, as PROGRAM.N.STEP.smaps (N the step's
// number), for bench/smaps_table.py to sum by mapping.
#pragma once
#include <cerrno>   // Required for: program_invocation_short_name
#include <cstdio>   // Required for: fopen(), fgets(), sscanf(), fprintf(), snprintf(), fread(), fwrite()
#include <cstdlib>  // Required for: getenv()

inline void copyMemoryMaps(const char* step)
{
    static int stepNumber = 0;
    const char* folder = std::getenv("VORLAK_BENCH_SMAPS");
    if (!folder) return;
    char path[512];
    std::snprintf(path, sizeof path, "%s/%s.%d.%s.smaps", folder, program_invocation_short_name, stepNumber++, step);
    for (char* c = path + std::snprintf(nullptr, 0, "%s/", folder); *c; c++)
        if (*c == ' ' || *c == '/') *c = '_';
    FILE* maps = std::fopen("/proc/self/smaps", "r");
    FILE* copy = std::fopen(path, "w");
    if (maps && copy) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, maps)) > 0) std::fwrite(buffer, 1, n, copy);
    }
    if (maps) std::fclose(maps);
    if (copy) std::fclose(copy);
}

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
    copyMemoryMaps(step);
}
