// The scheduling priority of the calling thread (Linux, where each thread has a
// nice value of its own).
#pragma once

// The time slice asked for a thread of lowered priority: the scheduler's
// shortest (0.1 ms), so that a thread that wakes does not wait for it long.
constexpr unsigned long long LOWERED_THREAD_SLICE_NS = 100 * 1000;

// The calling thread gives way to the program's other threads and to other
// programs whenever they want the processor: its nice value becomes 19, the
// lowest priority, and its time slice LOWERED_THREAD_SLICE_NS where the kernel
// lets a thread choose it (Linux 6.12 and later). Nothing else changes, and a
// refusal changes nothing.
void platformLowerThreadPriority();
