// The scheduling priority of the calling thread (Linux, where each thread has a
// nice value of its own).
#pragma once

// The calling thread gives way to the program's other threads and to other
// programs whenever they want the processor: its nice value becomes 19, the
// lowest priority. Nothing else changes, and a refusal changes nothing.
void platformLowerThreadPriority();
