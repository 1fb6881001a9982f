#include "platform/thread/MainThreadQueue.h"

#include <exception>
#include <utility>

#include "platform/Diagnostics.h"

namespace platform {

struct Completion {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::exception_ptr error;
};

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

namespace {
std::string Fehlertext(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unbekannter Fehler";
  }
}

// The process's queue is made while the program starts, on its main thread.
// Made on first use, a worker that asked first would count as the main thread
// and run posted calls itself, and once it ended a new thread could get its id.
[[maybe_unused]] MainThreadQueue& g_prozessQueue = MainThreadQueue::instance();
}  // namespace

MainThreadQueue::MainThreadQueue(size_t capacity) : mainThread_(std::this_thread::get_id()) {
  LaneState& pump = lanes_[kPump];
  pump.name = "Aufträge an den Hauptthread";
  pump.capacity = capacity;
}

void MainThreadQueue::setMainThread(std::thread::id id) {
  std::lock_guard lock(mutex_);
  mainThread_ = id;
}

bool MainThreadQueue::isMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::setWakeup(std::function<void()> wakeup) {
  bool waiting = false;
  {
    std::lock_guard lock(mutex_);
    wakeup_ = std::move(wakeup);
    waiting = wakeup_ && !lanes_[kPump].entries.empty();
    if (waiting) wakeup = wakeup_;
  }
  // Calls that came before the pump was set up would otherwise wait for the
  // next arrival.
  if (waiting) wakeup();
}

bool MainThreadQueue::enqueue(uint64_t lane, Entry entry, bool bounded) {
  std::function<void()> wakeup;
  {
    std::lock_guard lock(mutex_);
    const auto it = lanes_.find(lane);
    if (it == lanes_.end()) return false;
    LaneState& state = it->second;
    if (bounded && state.entries.size() >= state.capacity) {
      ++state.dropped;
      return false;
    }
    // One wake-up per batch: the pump it causes drains all that follows.
    if (lane == kPump && state.entries.empty()) wakeup = wakeup_;
    state.entries.push_back(std::move(entry));
  }
  if (lane != kPump) return true;
  arrived_.notify_all();
  if (wakeup) wakeup();
  return true;
}

void MainThreadQueue::synchronize(const std::function<void()>& call) {
  if (isMainThread()) {
    call();
    return;
  }
  Completion completion;
  enqueue(kPump, Entry{call, &completion}, false);
  std::unique_lock lock(completion.mutex);
  completion.done.wait(lock, [&] { return completion.finished; });
  if (completion.error) std::rethrow_exception(completion.error);
}

bool MainThreadQueue::post(std::function<void()> call) {
  if (isMainThread()) {
    call();
    return true;
  }
  return enqueue(kPump, Entry{std::move(call), nullptr}, true);
}

void MainThreadQueue::postAwaited(std::function<void()> call) {
  if (isMainThread()) {
    call();
    return;
  }
  enqueue(kPump, Entry{std::move(call), nullptr}, false);
}

size_t MainThreadQueue::drainLane(uint64_t lane) {
  std::deque<Entry> batch;
  uint64_t dropped = 0;
  std::string name;
  size_t capacity = 0;
  {
    std::lock_guard lock(mutex_);
    const auto it = lanes_.find(lane);
    if (it == lanes_.end()) return 0;
    batch.swap(it->second.entries);
    dropped = std::exchange(it->second.dropped, 0);
    name = it->second.name;
    capacity = it->second.capacity;
  }
  for (Entry& entry : batch) {
    std::exception_ptr error;
    try {
      entry.call();
    } catch (...) {
      error = std::current_exception();
    }
    if (entry.completion) {
      std::lock_guard lock(entry.completion->mutex);
      entry.completion->error = error;
      entry.completion->finished = true;
      entry.completion->done.notify_all();
    } else if (error) {
      // Nobody waits to be told: the failure is reported, not lost.
      report(Severity::Error, name, Fehlertext(error));
    }
  }
  // What was dropped came after all that ran: the lane was full.
  if (dropped > 0)
    report(Severity::Warning, "Warteschlange des Hauptthreads voll, höchstens " + std::to_string(capacity),
           std::to_string(dropped) + " " + name + " verworfen");
  return batch.size();
}

size_t MainThreadQueue::drain() { return drainLane(kPump); }

size_t MainThreadQueue::waitAndDrain(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return !lanes_[kPump].entries.empty(); });
  }
  return drain();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return lanes_.at(kPump).entries.size();
}

uint64_t MainThreadQueue::openLane(std::string name, size_t capacity) {
  std::lock_guard lock(mutex_);
  const uint64_t id = nextLane_++;
  LaneState& state = lanes_[id];
  state.name = std::move(name);
  state.capacity = capacity;
  return id;
}

void MainThreadQueue::closeLane(uint64_t lane) {
  std::deque<Entry> rest;
  {
    std::lock_guard lock(mutex_);
    const auto it = lanes_.find(lane);
    if (it == lanes_.end()) return;
    rest.swap(it->second.entries);
    lanes_.erase(it);
  }
  // Destroyed outside the lock: what the calls hold may post again.
}

MainThreadQueue::Lane::Lane(MainThreadQueue& queue, std::string name, size_t capacity)
    : queue_(queue), id_(queue.openLane(std::move(name), capacity)) {}

MainThreadQueue::Lane::~Lane() { queue_.closeLane(id_); }

bool MainThreadQueue::Lane::post(std::function<void()> call) {
  return queue_.enqueue(id_, Entry{std::move(call), nullptr}, true);
}

size_t MainThreadQueue::Lane::drain() { return queue_.drainLane(id_); }

size_t MainThreadQueue::Lane::pending() const {
  std::lock_guard lock(queue_.mutex_);
  const auto it = queue_.lanes_.find(id_);
  return it == queue_.lanes_.end() ? 0 : it->second.entries.size();
}

}  // namespace platform
