#pragma once
// Waits for a condition that another thread makes true, polling every 2 ms;
// false when `grenze` passed first.
#include <chrono>
#include <thread>

namespace testsupport {

template <class F>
bool Warten(F bedingung, std::chrono::milliseconds grenze = std::chrono::milliseconds(5000)) {
  const auto ende = std::chrono::steady_clock::now() + grenze;
  while (!bedingung()) {
    if (std::chrono::steady_clock::now() > ende) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace testsupport
