#include "platform/thread/MainThreadQueue.h"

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
// The process's queue is made while the program starts, on its main thread.
// Made on first use, a worker that asked first would count as the main thread
// and run posted calls itself, and once it ended a new thread could get its id.
[[maybe_unused]] MainThreadQueue& g_prozessQueue = MainThreadQueue::instance();
}  // namespace

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::setMainThread(std::thread::id id) {
  std::lock_guard lock(mutex_);
  mainThread_ = id;
}

bool MainThreadQueue::isMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::setWakeup(std::function<void()> wakeup) {
  std::lock_guard lock(mutex_);
  wakeup_ = std::move(wakeup);
}

void MainThreadQueue::enqueue(Entry entry) {
  std::function<void()> wakeup;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(entry));
    wakeup = wakeup_;
  }
  arrived_.notify_all();
  if (wakeup) wakeup();
}

void MainThreadQueue::synchronize(const std::function<void()>& call) {
  if (isMainThread()) {
    call();
    return;
  }
  Completion completion;
  enqueue(Entry{call, &completion});
  std::unique_lock lock(completion.mutex);
  completion.done.wait(lock, [&] { return completion.finished; });
  if (completion.error) std::rethrow_exception(completion.error);
}

void MainThreadQueue::post(std::function<void()> call) {
  if (isMainThread()) {
    call();
    return;
  }
  enqueue(Entry{std::move(call), nullptr});
}

size_t MainThreadQueue::drain() {
  std::deque<Entry> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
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
    }
  }
  return batch.size();
}

size_t MainThreadQueue::waitAndDrain(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return !queue_.empty(); });
  }
  return drain();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace platform
