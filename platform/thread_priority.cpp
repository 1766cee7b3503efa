#include "platform/thread_priority.h"

#include <sched.h>         // Required for: sched_getaffinity(), CPU_COUNT
#include <sys/resource.h>  // Required for: setpriority()
#include <sys/syscall.h>   // Required for: SYS_gettid
#include <unistd.h>        // Required for: syscall()

constexpr int WORKER_NICE = 10;

void lowerThisThreadPriority()
{
    // On Linux a thread id given to PRIO_PROCESS names that thread alone.
    const id_t thread = static_cast<id_t>(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, thread, WORKER_NICE);
}

int usableProcessorCount()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) != 0) return 1;
    const int count = CPU_COUNT(&processors);
    return count > 0 ? count : 1;
}
