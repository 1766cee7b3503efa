// Priorities of our own worker threads, on Linux's per-thread nice values, and
// the processors they can count on.
#pragma once

// Lowers the calling thread's scheduling priority (nice 10), so that work done
// ahead on a spare core never holds back the main thread or the X server when
// cores are few. Nothing happens if the system refuses.
void lowerThisThreadPriority();
// The processors this process may run on (its affinity), at least 1.
int usableProcessorCount();
