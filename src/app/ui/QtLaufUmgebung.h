#pragma once
// The run's main loop on Qt's event loop: window messages are Qt's events
// (which also carry the calls handed to the main thread), time is the
// monotonic clock.
#include <memory>

#include "run/Rovu3Grafik.h"

std::unique_ptr<TLaufUmgebung> QtLaufUmgebung();
