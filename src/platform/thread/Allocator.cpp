/*
 * Caps the number of malloc arenas process-wide through glibc's mallopt.
 */
#include "platform/thread/Allocator.h"

#include <malloc.h>

namespace platform {

void limitAllocatorArenas(int arenas) { mallopt(M_ARENA_MAX, arenas); }

}  // namespace platform
