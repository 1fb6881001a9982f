#pragma once
// How the C library's allocator serves the program's threads. It gives each
// thread that allocates an arena of its own, up to eight per core, and each
// arena keeps hundreds of KiB once its threads have ended. The network runs
// a thread per connection, so peers that come and go would leave the
// program's freed memory spread over every arena there is, and kept.

namespace platform {

// At most `arenas` arenas from now on; the threads share them. Called first
// thing in main, before any other thread allocates.
void limitAllocatorArenas(int arenas);

}  // namespace platform
