#include "platform/freed_memory.h"

#include <malloc.h>  // Required for: malloc_trim()

void releaseFreedMemory() { malloc_trim(0); }
