#pragma once
// The one way work reaches the main thread. A worker hands a call over and
// waits for it ("synchronised onto the main thread"), or posts it without
// waiting; the main thread runs what is waiting whenever it pumps. An owner
// that must run its calls at a point of its own (between frames, say) posts
// them into a lane of the queue and drains that lane there.
//
// Every lane is bounded, and a full lane has one rule: a posted call it
// cannot take is dropped and counted, and the count is reported (a warning
// through the platform's diagnostics, which the program shows) when the
// lane is next drained. Nothing is dropped unseen. Calls whose sender waits
// for them are never refused: each waiting thread holds at most one.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class MainThreadQueue {
 public:
  // How many posted calls wait at most for the main thread's pump.
  static constexpr size_t kCapacity = 4096;

  // The queue of the process. Its main thread is the one that started the
  // program, unless setMainThread names another.
  static MainThreadQueue& instance();

  explicit MainThreadQueue(size_t capacity = kCapacity);
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  void setMainThread(std::thread::id id = std::this_thread::get_id());
  bool isMainThread() const;

  // Runs `call` on the main thread and waits until it has run. Called on the
  // main thread it runs at once. An exception of the call is rethrown here.
  // Never refused.
  void synchronize(const std::function<void()>& call);

  // Queues `call` for the main thread without waiting (runs at once on it).
  // False when the queue was full and the call was dropped (and counted).
  bool post(std::function<void()> call);

  // Like post, for a sender that keeps at most one such call waiting (it
  // waits for it to run, or posts again only once it ran): never refused.
  void postAwaited(std::function<void()> call);

  // Runs every call waiting now, then reports what a full queue dropped
  // since the last drain; returns how many ran. A posted call that throws
  // is reported as an error (a synchronized one rethrows to its caller).
  // Main thread only.
  size_t drain();

  // Waits up to `timeout` for a call to arrive, then drains.
  size_t waitAndDrain(std::chrono::milliseconds timeout);

  // Called (from the handing thread) when a call arrives in an empty queue,
  // so that an event loop sleeping elsewhere can be woken to pump; the pump
  // drains all that came since. Called at once when calls already wait.
  void setWakeup(std::function<void()> wakeup);

  size_t pending() const;

  // Calls its owner runs when it chooses, by draining the lane on the main
  // thread; posting never runs them at once, not even on the main thread.
  // What the lane still holds when it closes is dropped with it: its calls
  // may refer to the owner.
  class Lane {
   public:
    // `name` says in the drop report what was dropped ("Befehle vom
    // Netzwerk"); `capacity` is the lane's bound.
    Lane(MainThreadQueue& queue, std::string name, size_t capacity);
    ~Lane();
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    // False when the lane was full and the call was dropped (and counted).
    bool post(std::function<void()> call);
    // Runs the lane's calls in order, then reports what it dropped since
    // the last drain; returns how many ran. Main thread only.
    size_t drain();
    size_t pending() const;

   private:
    MainThreadQueue& queue_;
    uint64_t id_;
  };

 private:
  struct Entry {
    std::function<void()> call;
    // Set for synchronized calls: the waiting thread's completion record.
    struct Completion* completion = nullptr;
  };
  struct LaneState {
    std::string name;
    size_t capacity = 0;
    std::deque<Entry> entries;
    uint64_t dropped = 0;
  };
  static constexpr uint64_t kPump = 0;

  // False when `bounded` and the lane is full.
  bool enqueue(uint64_t lane, Entry entry, bool bounded);
  size_t drainLane(uint64_t lane);
  uint64_t openLane(std::string name, size_t capacity);
  void closeLane(uint64_t lane);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<uint64_t, LaneState> lanes_;
  uint64_t nextLane_ = kPump + 1;
  std::thread::id mainThread_;
  std::function<void()> wakeup_;
};

}  // namespace platform
