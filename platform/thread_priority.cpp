#include "platform/thread_priority.h"

#include <sys/resource.h>  // Required for: setpriority()
#include <sys/syscall.h>   // Required for: SYS_gettid
#include <unistd.h>        // Required for: syscall()

void platformLowerThreadPriority()
{
    // On Linux PRIO_PROCESS with a thread's id sets that thread's nice value alone.
    const id_t thread = id_t(syscall(SYS_gettid));
    (void)setpriority(PRIO_PROCESS, thread, 19);
}
