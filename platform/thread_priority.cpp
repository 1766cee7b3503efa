#include "platform/thread_priority.h"

#include <linux/sched.h>        // Required for: SCHED_NORMAL
#include <linux/sched/types.h>  // Required for: sched_attr
#include <sys/resource.h>       // Required for: setpriority()
#include <sys/syscall.h>        // Required for: SYS_gettid, SYS_sched_setattr
#include <unistd.h>             // Required for: syscall()

void platformLowerThreadPriority()
{
    // Nice 19, and the shortest time slice the scheduler grants. The scheduler
    // (EEVDF, Linux 6.6 and later) lets a running thread end its slice before a
    // thread that wakes on the same processor runs, whatever their priorities:
    // with the usual slice of 3 ms, the thread that opens the window waited up
    // to that long for this one at each of its wake-ups. Kernels before 6.12
    // take the nice value and leave the slice as it is.
    sched_attr attributes = {};
    attributes.size = sizeof attributes;
    attributes.sched_policy = SCHED_NORMAL;
    attributes.sched_nice = 19;
    attributes.sched_runtime = LOWERED_THREAD_SLICE_NS;
    if (syscall(SYS_sched_setattr, 0, &attributes, 0) == 0) return;
    // On Linux PRIO_PROCESS with a thread's id sets that thread's nice value alone.
    const id_t thread = id_t(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, thread, 19);
}
