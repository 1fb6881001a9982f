#include "platform/thread/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using platform::MainThreadQueue;

TEST(MainThreadQueue, WorkerCallRunsOnTheMainThreadAndWaits) {
  MainThreadQueue queue;  // owned by this (the main) thread
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> workerDone{false};
  std::thread worker([&] {
    queue.synchronize([&] { ranOnMain = std::this_thread::get_id() == mainId; });
    // synchronize returned: the call has run.
    workerDone = ranOnMain.load();
  });
  while (!workerDone) queue.waitAndDrain(std::chrono::milliseconds(10));
  worker.join();
  EXPECT_TRUE(ranOnMain);
}

TEST(MainThreadQueue, MainThreadCallsRunAtOnce) {
  MainThreadQueue queue;
  int n = 0;
  queue.synchronize([&] { ++n; });  // would deadlock if it were queued
  queue.post([&] { ++n; });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueue, PostedCallsKeepOrderAndWakeTheLoop) {
  MainThreadQueue queue;
  std::atomic<int> wakeups{0};
  queue.setWakeup([&] { ++wakeups; });
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) queue.post([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_EQ(wakeups, 5);
  EXPECT_EQ(queue.pending(), 5u);
  EXPECT_EQ(queue.drain(), 5u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MainThreadQueue, ExceptionReachesTheWaitingWorker) {
  MainThreadQueue queue;
  std::atomic<bool> caught{false};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    try {
      queue.synchronize([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
    done = true;
  });
  while (!done) queue.waitAndDrain(std::chrono::milliseconds(10));
  worker.join();
  EXPECT_TRUE(caught);
}

// The process's queue belongs to the thread that started the program, even
// when a worker is the first to ask for it: a worker taken for the main
// thread would run posted calls itself (a stream thread then joined itself),
// and a later thread could inherit its id once it ended.
TEST(MainThreadQueue, TheProcessQueueBelongsToTheStartingThread) {
  bool workerIsMain = true;
  std::thread([&] { workerIsMain = MainThreadQueue::instance().isMainThread(); }).join();
  EXPECT_FALSE(workerIsMain);
  EXPECT_TRUE(MainThreadQueue::instance().isMainThread());
}
