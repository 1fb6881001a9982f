#include "platform/thread/StartThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Diagnostics.h"

namespace {

struct StartBerichte {
  std::vector<std::string> liste;
  std::mutex mutex;
  StartBerichte() {
    platform::setDiagnosticSink([this](platform::Severity s, const std::string& where, const std::string& what) {
      std::lock_guard lock(mutex);
      liste.push_back((s == platform::Severity::Warning ? "warning: " : "other: ") + what + " (" + where + ")");
    });
  }
  ~StartBerichte() { platform::setDiagnosticSink({}); }
};

}  // namespace

TEST(StartThread, ARefusedThreadIsReportedWithWhatGoesWithoutItAndNothingRuns) {
  StartBerichte berichte;
  std::atomic<bool> gelaufen{false};
  {
    platform::ThreadStartRefusal verweigert;
    std::thread t = platform::startThread("Probe", "es geht ohne sie weiter", [&] { gelaufen = true; });
    EXPECT_FALSE(t.joinable());
  }
  EXPECT_FALSE(gelaufen);
  ASSERT_EQ(berichte.liste.size(), 1u);
  EXPECT_EQ(berichte.liste[0],
            "warning: Thread \"Probe\" konnte nicht gestartet werden; es geht ohne sie weiter (Resource temporarily "
            "unavailable)");

  // Allowed again, the thread runs.
  std::thread t = platform::startThread("Probe", "", [&] { gelaufen = true; });
  ASSERT_TRUE(t.joinable());
  t.join();
  EXPECT_TRUE(gelaufen);
  EXPECT_EQ(berichte.liste.size(), 1u);
}

// The system's own refusal: a process whose user may run no further task.
TEST(StartThread, ATaskLimitOfTheSystemIsReportedNotThrown) {
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    // The limit binds no privileged user: the child gives the privilege up.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const rlimit keine{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &keine) != 0) ::_exit(2);
    bool berichtet = false;
    platform::setDiagnosticSink([&](platform::Severity, const std::string&, const std::string& what) {
      berichtet = what.find("\"Probe\" konnte nicht gestartet werden") != std::string::npos;
    });
    std::thread t = platform::startThread("Probe", "", [] {});
    if (t.joinable()) {
      t.join();
      ::_exit(3);
    }
    ::_exit(berichtet ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no way to limit the tasks here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the thread started despite the limit; 4: not reported";
}
