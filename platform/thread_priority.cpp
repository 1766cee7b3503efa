#include "platform/thread_priority.h"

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
