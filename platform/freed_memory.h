// Giving the heap's freed pages back to the system (glibc).
#pragma once

// Returns to the system every whole page of memory that has been freed but is
// still held by the C library's heaps; what is in use stays where it is.
void releaseFreedMemory();
