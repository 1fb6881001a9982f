#pragma once
// The desktop's message bus. Qt's accessibility bridge connects to it as the
// application starts. Where the environment names no bus and the user's
// runtime folder holds none, the bus library forks the program to start one
// with dbus-launch; without that tool the fork can only fail, and on a busy
// machine it cost a start a fifth of its page faults and a good part of its
// time. Nothing then reaches a bus either way, so the library is told so at
// once.

namespace platform {

// Whether a connection to the session bus can only fail: no address given,
// no bus socket in the runtime folder and no dbus-launch on the search path.
// Each argument is the environment variable's value, or null when unset.
bool sessionBusUnreachable(const char* address, const char* runtimeDir, const char* searchPath);

// Tells the bus library there is no session bus where it cannot be reached,
// before the application connects. Called first thing in main.
void skipUnreachableSessionBus();

}  // namespace platform
