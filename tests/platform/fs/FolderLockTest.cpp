// The lock on a folder that keeps saves and loads of program instances
// apart: who holds it, one wait for one load, a read never given up while
// the thread asks to write, and a folder the system will not lock.
#include "platform/fs/FolderLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "SperreVerweigert.h"
#include "SpeichernAbbrechen.h"
#include "TempDir.h"
#include "platform/Diagnostics.h"

namespace fs = std::filesystem;
using platform::FolderLock;
using testsupport::OrdnerHaltendesProgramm;
using testsupport::TempDir;

namespace {

// The locks on a folder held for reading through the descriptors of process
// `pid`. Each descriptor's locks are listed whole under the file's own lock;
// the system-wide list is read a page at a time, so while other programs
// take and drop locks it can show a lock twice or miss it.
int LesesperrenVon(const fs::path& ordner, pid_t pid) {
  struct stat st {};
  if (::stat(ordner.c_str(), &st) != 0) return -1;
  int n = 0;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fdinfo", ec), ende; !ec && it != ende;
       it.increment(ec)) {
    std::ifstream info(it->path());
    std::string zeile;
    while (std::getline(info, zeile)) {
      // "lock:\t1: FLOCK  ADVISORY  READ 4711 fe:00:131 0 EOF"
      std::istringstream in(zeile);
      std::string kopf, nr, art, beratend, zugriff, geraet;
      long wer = 0;
      if (!(in >> kopf >> nr >> art >> beratend >> zugriff >> wer >> geraet) || kopf != "lock:" || art != "FLOCK") {
        continue;
      }
      unsigned major = 0, minor = 0;
      unsigned long long inode = 0;
      if (zugriff == "READ" && std::sscanf(geraet.c_str(), "%x:%x:%llu", &major, &minor, &inode) == 3 &&
          major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && inode == st.st_ino) {
        ++n;
      }
    }
  }
  return n;
}

// Counts the waits for another holder while it lives.
class Warten {
 public:
  Warten() {
    platform::setFolderLockWaitHook([this](const fs::path&) { ++anzahl; });
  }
  ~Warten() { platform::setFolderLockWaitHook({}); }
  std::atomic<int> anzahl{0};
};

}  // namespace

// A thread that reads in a folder and then asks to write there (a load
// whose nested load settles a cut save) cannot have both at once while
// another program reads there too: it is refused at once, and its read hold
// never leaves the folder meanwhile, so no program can save there in between.
TEST(FolderLock, AThreadThatReadsNeverGivesItsHoldUpWhenItAsksToWrite) {
  TempDir dir;
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(600));
  OrdnerHaltendesProgramm anderes(dir.path(), FolderLock::Mode::Read);
  ASSERT_TRUE(anderes.Haelt());
  const FolderLock lesen(dir.path(), FolderLock::Mode::Read);
  ASSERT_TRUE(lesen.held());
  ASSERT_EQ(LesesperrenVon(dir.path(), ::getpid()), 1);

  // A third program looks at this program's locks for a second: how often
  // is its read hold missing?
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const pid_t ich = ::getpid();
  const pid_t beobachter = ::fork();
  if (beobachter == 0) {
    int fehlend = 0;
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < ende) fehlend += LesesperrenVon(dir.path(), ich) == 0;
    [[maybe_unused]] const auto n = ::write(rohr[1], &fehlend, sizeof fehlend);
    ::_exit(0);
  }
  Warten gewartet;
  const FolderLock schreiben(dir.path(), FolderLock::Mode::Write);
  EXPECT_FALSE(schreiben.held());
  EXPECT_EQ(gewartet.anzahl, 0) << "the write was waited for with the read given up";
  int fehlend = -1;
  EXPECT_EQ(::read(rohr[0], &fehlend, sizeof fehlend), static_cast<ssize_t>(sizeof fehlend));
  ::close(rohr[0]);
  ::close(rohr[1]);
  int status = 0;
  ::waitpid(beobachter, &status, 0);
  // The system changes a lock by giving it up first: only that instant may
  // be met.
  EXPECT_LE(fehlend, 1) << "samples without this program's read hold";
  EXPECT_EQ(LesesperrenVon(dir.path(), ::getpid()), 1);
  // Alone there, the thread has the folder for writing at once.
  anderes.Beenden();
  EXPECT_TRUE(FolderLock(dir.path(), FolderLock::Mode::Write).held());
  EXPECT_EQ(LesesperrenVon(dir.path(), ::getpid()), 1);
}

// A load that may settle a save cut off in the folder holds it for writing
// from the start, before it reads anything, so that settling it (also from
// a load nested in this one) needs no change of the lock; elsewhere a load
// holds it for reading and lets other programs read too.
TEST(FolderLock, ALoadWhereACutSaveWaitsHoldsTheFolderForWritingFromTheStart) {
  TempDir dir;
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(200));
  {
    const FolderLock laden = FolderLock::forLoad(dir.path());
    ASSERT_TRUE(laden.held());
    EXPECT_TRUE(OrdnerHaltendesProgramm(dir.path(), FolderLock::Mode::Read).Haelt());
  }
  dir.write("haupt.xml.rovu-gruppe", "Rovu-Speichergruppe 3\n");
  {
    const FolderLock laden = FolderLock::forLoad(dir.path());
    ASSERT_TRUE(laden.held());
    EXPECT_FALSE(OrdnerHaltendesProgramm(dir.path(), FolderLock::Mode::Read).Haelt());
    Warten gewartet;
    EXPECT_TRUE(FolderLock(dir.path(), FolderLock::Mode::Write).held());
    EXPECT_EQ(gewartet.anzahl, 0);
  }
  fs::remove(dir / "haupt.xml.rovu-gruppe");
  const FolderLock laden = FolderLock::forLoad(dir.path());
  EXPECT_TRUE(OrdnerHaltendesProgramm(dir.path(), FolderLock::Mode::Read).Haelt());
}

// One load waits once for the folders another program holds; the rest of
// it tries each once, and says it once. A load that follows waits again.
TEST(FolderLock, OneLoadWaitsOnceForTheFoldersAnotherProgramHolds) {
  TempDir a, b;
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(300));
  OrdnerHaltendesProgramm haeltA(a.path(), FolderLock::Mode::Write), haeltB(b.path(), FolderLock::Mode::Write);
  ASSERT_TRUE(haeltA.Haelt() && haeltB.Haelt());
  Warten gewartet;
  {
    const platform::FolderWaitScope laden;
    {
      const platform::FolderWaitScope verschachtelt;
      EXPECT_FALSE(FolderLock(a.path(), FolderLock::Mode::Read).held());
      EXPECT_TRUE(platform::FolderWaitScope::firstBusyReport());
    }
    EXPECT_FALSE(FolderLock(b.path(), FolderLock::Mode::Read).held());
    EXPECT_FALSE(FolderLock(a.path(), FolderLock::Mode::Read).held());
    EXPECT_FALSE(platform::FolderWaitScope::firstBusyReport());
    EXPECT_EQ(gewartet.anzahl, 1);
  }
  EXPECT_FALSE(FolderLock(b.path(), FolderLock::Mode::Read).held());
  EXPECT_EQ(gewartet.anzahl, 2);
  EXPECT_TRUE(platform::FolderWaitScope::firstBusyReport());
  // Free folders are taken at once, in a scope that waited in vain too.
  haeltA.Beenden();
  const platform::FolderWaitScope laden;
  EXPECT_FALSE(FolderLock(b.path(), FolderLock::Mode::Read).held());
  EXPECT_TRUE(FolderLock(a.path(), FolderLock::Mode::Read).held());
}

// Who holds a folder, as the system tells: another program saving there or
// loading from it, or this program itself in another of its threads.
TEST(FolderLock, SaysWhoHoldsAFolder) {
  TempDir dir;
  const testsupport::OrdnerWarten warten(std::chrono::milliseconds(100));
  using Who = platform::FolderHolder::Who;
  {
    OrdnerHaltendesProgramm anderes(dir.path(), FolderLock::Mode::Write);
    ASSERT_TRUE(anderes.Haelt());
    const platform::FolderHolder h = platform::folderHolder(dir.path());
    EXPECT_EQ(h.who, Who::OtherProgram);
    EXPECT_TRUE(h.writing);
    EXPECT_NE(h.pid, ::getpid());
    EXPECT_FALSE(h.program.empty());
    const std::string text = platform::folderBusyText(dir.path());
    EXPECT_EQ(text.rfind("another program is saving in \"" + dir.path().string() + "\" (process " +
                             std::to_string(h.pid),
                         0),
              0u)
        << text;
  }
  {
    OrdnerHaltendesProgramm anderes(dir.path(), FolderLock::Mode::Read);
    ASSERT_TRUE(anderes.Haelt());
    const platform::FolderHolder h = platform::folderHolder(dir.path());
    EXPECT_EQ(h.who, Who::OtherProgram);
    EXPECT_FALSE(h.writing);
    EXPECT_NE(platform::folderBusyText(dir.path()).find("another program is loading from"), std::string::npos);
  }
  // Another thread of this program saving there.
  std::mutex m;
  std::condition_variable cv;
  bool gehalten = false, fertig = false;
  std::thread faden([&] {
    const FolderLock schreiben(dir.path(), FolderLock::Mode::Write);
    std::unique_lock lock(m);
    gehalten = schreiben.held();
    cv.notify_all();
    cv.wait(lock, [&] { return fertig; });
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return gehalten; });
  }
  EXPECT_FALSE(FolderLock(dir.path(), FolderLock::Mode::Read).held());
  const platform::FolderHolder h = platform::folderHolder(dir.path());
  EXPECT_EQ(h.who, Who::ThisProgram);
  EXPECT_TRUE(h.writing);
  EXPECT_NE(platform::folderBusyText(dir.path()).find("this program itself is saving in"), std::string::npos);
  {
    std::lock_guard lock(m);
    fertig = true;
  }
  cv.notify_all();
  faden.join();
  EXPECT_EQ(platform::folderHolder(dir.path()).who, Who::Unknown);
}

// Where the system refuses to lock a folder (a network share, some FUSE
// mounts), the lock is had as without locks, and the program says once for
// the file system that two programs are not kept apart there.
TEST(FolderLock, AFolderTheSystemWillNotLockIsSaidOnceAndTakenAsHeld) {
  TempDir a, b;
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  const pid_t kind = ::fork();
  if (kind == 0) {
    // What the child found: "-" where the filter is not allowed, else for
    // each lock held/refused, and the number of reports.
    std::string befund;
    if (!testsupport::SperrenVerweigern()) {
      befund = "-";
    } else {
      std::atomic<int> gesagt{0};
      std::string text;
      platform::setDiagnosticSink([&](platform::Severity, const std::string&, const std::string& was) {
        ++gesagt;
        text = was;
      });
      for (const fs::path& ordner : {a.path(), a.path(), b.path()}) {
        for (const FolderLock::Mode wie : {FolderLock::Mode::Write, FolderLock::Mode::Read}) {
          const FolderLock l(ordner, wie);
          befund += std::string(l.held() ? "h" : "-") + (l.refused() ? "r" : "-") + " ";
        }
      }
      befund += std::to_string(gesagt.load()) + " " + text;
    }
    [[maybe_unused]] const auto n = ::write(rohr[1], befund.data(), befund.size());
    ::_exit(0);
  }
  ::close(rohr[1]);
  std::string befund;
  char puffer[512];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) befund.append(puffer, static_cast<size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(kind, &status, 0);
  if (befund == "-") GTEST_SKIP() << "this system does not let a test refuse its locks";
  EXPECT_EQ(befund.substr(0, 20), "hr hr hr hr hr hr 1 ") << befund;
  EXPECT_NE(befund.find("lässt sich nicht sperren"), std::string::npos) << befund;
  EXPECT_NE(befund.find(a.path().string()), std::string::npos) << befund;
}
