// A thread whose priority is lowered runs at nice 19 with the scheduler's
// shortest time slice where the kernel lets it choose one; the thread that
// lowered nothing keeps its own.
#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

// The kernel's struct sched_attr (its first version, 56 bytes); its header
// clashes with the C library's <sched.h>, which <thread> brings.
struct KernelSchedAttr {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtimeNs;
    uint64_t deadlineNs;
    uint64_t periodNs;
    uint32_t utilMin;
    uint32_t utilMax;
};

struct Scheduling {
    bool read = false;
    int nice = 0;
    unsigned long long sliceNs = 0;
};

Scheduling readScheduling()
{
    KernelSchedAttr attributes = {};
    Scheduling scheduling;
    scheduling.read = syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) == 0;
    scheduling.nice = attributes.nice;
    scheduling.sliceNs = attributes.runtimeNs;
    return scheduling;
}

// Linux 6.12 and later let a thread of the normal class choose its slice.
bool kernelTakesSlices()
{
    utsname name;
    int major = 0, minor = 0;
    if (uname(&name) != 0 || std::sscanf(name.release, "%d.%d", &major, &minor) != 2) return false;
    return major > 6 || (major == 6 && minor >= 12);
}

}  // namespace

TEST(ThreadPriority, LoweredThreadRunsAtNice19WithTheShortestSlice)
{
    const Scheduling before = readScheduling();
    Scheduling lowered;
    std::thread thread([&lowered] {
        platformLowerThreadPriority();
        lowered = readScheduling();
    });
    thread.join();
    ASSERT_TRUE(lowered.read);
    EXPECT_EQ(lowered.nice, 19);
    if (kernelTakesSlices()) {
        EXPECT_EQ(lowered.sliceNs, 100000u) << "0.1 ms, the scheduler's shortest slice";
    }
    const Scheduling after = readScheduling();
    EXPECT_EQ(after.nice, before.nice);
    EXPECT_EQ(after.sliceNs, before.sliceNs);
}
