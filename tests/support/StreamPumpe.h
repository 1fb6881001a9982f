#pragma once
// Works the main thread's queue off until every notification a streaming
// thread took is handled, as the run's main loop does between frames. False
// only when one stayed open until the deadline (a hang).
#include <chrono>

#include "Warten.h"
#include "sound/RovuSound2D.h"
#include "platform/thread/MainThreadQueue.h"

namespace testsupport {

inline bool StreamBenachrichtigungenAbarbeiten() {
  auto& q = platform::MainThreadQueue::instance();
  const bool fertig = Warten([&] {
    if (OffeneStreamBenachrichtigungen() == 0) return true;
    q.waitAndDrain(std::chrono::milliseconds(2));
    return false;
  });
  q.drain();
  return fertig;
}

}  // namespace testsupport
