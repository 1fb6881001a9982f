#pragma once
// The run's environment in the program: the Qt event loop is the window
// system's message queue, the steady clock the monotonic one.
#include <memory>

#include "run/Rovu3Grafik.h"

std::unique_ptr<TLaufUmgebung> QtLaufUmgebung();
