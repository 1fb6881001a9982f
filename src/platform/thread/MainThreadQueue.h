#pragma once
// Calls that must run on the main thread: a worker hands a call over and waits
// for it ("synchronised onto the main thread"), or posts it without waiting;
// the main thread runs what is waiting whenever it pumps.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class MainThreadQueue {
 public:
  // The queue of the process. Its main thread is the one that started the
  // program, unless setMainThread names another.
  static MainThreadQueue& instance();

  MainThreadQueue();

  void setMainThread(std::thread::id id = std::this_thread::get_id());
  bool isMainThread() const;

  // Runs `call` on the main thread and waits until it has run. Called on the
  // main thread it runs at once. An exception of the call is rethrown here.
  void synchronize(const std::function<void()>& call);

  // Queues `call` for the main thread without waiting (runs at once on it).
  void post(std::function<void()> call);

  // Runs every call waiting now; returns how many ran. Main thread only.
  size_t drain();

  // Waits up to `timeout` for a call to arrive, then drains.
  size_t waitAndDrain(std::chrono::milliseconds timeout);

  // Called (from the handing thread) whenever a call is queued, so that an
  // event loop sleeping elsewhere can be woken to pump.
  void setWakeup(std::function<void()> wakeup);

  size_t pending() const;

 private:
  struct Entry {
    std::function<void()> call;
    // Set for synchronized calls: the waiting thread's completion record.
    struct Completion* completion = nullptr;
  };

  void enqueue(Entry entry);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Entry> queue_;
  std::thread::id mainThread_;
  std::function<void()> wakeup_;
};

}  // namespace platform
