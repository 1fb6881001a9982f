#pragma once
// Waiting in tests: for a condition that another thread (or the event loop
// a caller pumps inside the condition) makes true, and for work that must
// end. The deadline is generous on purpose: only a hang reaches it, never a
// slow or loaded machine, so no test depends on how fast it runs.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace testsupport {

inline constexpr std::chrono::milliseconds kFrist{30000};

// Polls `bedingung` every 2 ms; false when `grenze` passed first.
template <class F>
bool Warten(F bedingung, std::chrono::milliseconds grenze = kFrist) {
  const auto ende = std::chrono::steady_clock::now() + grenze;
  while (!bedingung()) {
    if (std::chrono::steady_clock::now() > ende) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Runs `arbeit` on this thread while a watchdog waits for its end. Work that
// has not ended after `grenze` hangs: the test program is ended with a
// message naming `was`, since a thread stuck inside the work cannot be
// abandoned while it refers to the test's objects.
template <class F>
void EndetBinnen(const char* was, F&& arbeit, std::chrono::milliseconds grenze = kFrist) {
  std::mutex m;
  std::condition_variable cv;
  bool fertig = false;
  std::thread waechter([&] {
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, grenze, [&] { return fertig; })) {
      std::fprintf(stderr, "hang: %s did not end within %lld s\n", was,
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(grenze).count()));
      std::fflush(stderr);
      std::abort();
    }
  });
  std::forward<F>(arbeit)();
  {
    std::lock_guard lock(m);
    fertig = true;
  }
  cv.notify_one();
  waechter.join();
}

}  // namespace testsupport
