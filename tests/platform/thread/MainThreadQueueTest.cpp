#include "platform/thread/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Diagnostics.h"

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

TEST(MainThreadQueue, PostedCallsKeepOrderAndWakeTheLoopOncePerBatch) {
  MainThreadQueue queue;
  std::atomic<int> wakeups{0};
  queue.setWakeup([&] { ++wakeups; });
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) queue.post([&order, i] { order.push_back(i); });
  });
  worker.join();
  // The pump the first wake-up causes drains all five.
  EXPECT_EQ(wakeups, 1);
  EXPECT_EQ(queue.pending(), 5u);
  EXPECT_EQ(queue.drain(), 5u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  std::thread([&] { queue.post([] {}); }).join();
  EXPECT_EQ(wakeups, 2) << "a call into the drained queue wakes again";
  queue.drain();
  // Calls that came before the pump existed wake it as it is set up.
  std::thread([&] { queue.post([] {}); }).join();
  std::atomic<int> spaet{0};
  queue.setWakeup([&] { ++spaet; });
  EXPECT_EQ(spaet, 1);
}

// What the platform reports while the object lives.
struct Berichte {
  struct Bericht {
    platform::Severity severity;
    std::string where, what;
  };
  std::vector<Bericht> liste;
  std::mutex mutex;
  Berichte() {
    platform::setDiagnosticSink([this](platform::Severity s, const std::string& where, const std::string& what) {
      std::lock_guard lock(mutex);
      liste.push_back({s, where, what});
    });
  }
  ~Berichte() { platform::setDiagnosticSink({}); }
};

TEST(MainThreadQueue, AFullQueueDropsPostsCountsThemAndReportsAtTheNextDrain) {
  MainThreadQueue queue(3);
  Berichte berichte;
  std::vector<int> ran;
  std::vector<bool> taken;
  std::atomic<bool> awaitedRan{false};
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) taken.push_back(queue.post([&ran, i] { ran.push_back(i); }));
    // A call its sender waits for is taken beyond the bound.
    queue.postAwaited([&] { awaitedRan = true; });
  });
  worker.join();
  EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(berichte.liste.empty()) << "reported on the main thread, at the drain";
  EXPECT_EQ(queue.drain(), 4u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(awaitedRan);
  ASSERT_EQ(berichte.liste.size(), 1u);
  EXPECT_EQ(berichte.liste[0].severity, platform::Severity::Warning);
  EXPECT_EQ(berichte.liste[0].what, "2 Aufträge an den Hauptthread verworfen");
  EXPECT_NE(berichte.liste[0].where.find("höchstens 3"), std::string::npos) << berichte.liste[0].where;
  // The count starts anew, and the drained queue takes calls again; a
  // synchronized call is never refused either.
  std::thread filler([&] {
    for (int i = 0; i < 3; ++i) queue.post([] {});
    queue.synchronize([&] { ran.push_back(9); });
  });
  while (ran.size() < 4) queue.waitAndDrain(std::chrono::milliseconds(10));
  filler.join();
  EXPECT_EQ(ran.back(), 9);
  EXPECT_EQ(berichte.liste.size(), 1u);
}

TEST(MainThreadQueue, ALaneRunsOnlyWhenItsOwnerDrainsItInOrder) {
  MainThreadQueue queue;
  Berichte berichte;
  std::vector<int> ran;
  {
    MainThreadQueue::Lane lane(queue, "Befehle", 4);
    EXPECT_TRUE(lane.post([&] { ran.push_back(0); })) << "queued on the main thread too, not run at once";
    std::thread worker([&] {
      for (int i = 1; i < 6; ++i) lane.post([&ran, i] { ran.push_back(i); });
      queue.post([&] { ran.push_back(100); });
    });
    worker.join();
    EXPECT_EQ(lane.pending(), 4u);
    EXPECT_EQ(queue.drain(), 1u) << "the pump leaves the lane alone";
    EXPECT_EQ(ran, (std::vector<int>{100}));
    EXPECT_EQ(lane.drain(), 4u);
    EXPECT_EQ(ran, (std::vector<int>{100, 0, 1, 2, 3}));
    ASSERT_EQ(berichte.liste.size(), 1u);
    EXPECT_EQ(berichte.liste[0].what, "2 Befehle verworfen");
    // What a closing lane still holds goes with it: its calls may refer to
    // its owner.
    lane.post([&] { ran.push_back(7); });
  }
  queue.drain();
  EXPECT_EQ(ran.size(), 5u);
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

TEST(MainThreadQueue, APostedCallThatThrowsIsReportedAndTheRestStillRun) {
  MainThreadQueue queue;
  Berichte berichte;
  std::vector<int> ran;
  std::thread worker([&] {
    queue.post([&] { ran.push_back(1); });
    queue.post([] { throw std::runtime_error("Datei fehlt"); });
    queue.post([&] { ran.push_back(2); });
  });
  worker.join();
  EXPECT_EQ(queue.drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  ASSERT_EQ(berichte.liste.size(), 1u);
  EXPECT_EQ(berichte.liste[0].severity, platform::Severity::Error);
  EXPECT_EQ(berichte.liste[0].what, "Datei fehlt");
  EXPECT_EQ(berichte.liste[0].where, "Aufträge an den Hauptthread");
}
