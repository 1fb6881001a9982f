#include "platform/thread/StartThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
// The limited process is this program started afresh, not a forked copy of
// it: a copy of a process that already runs threads may start none of its
// own under every runtime (ThreadSanitizer's refuses it outright).
constexpr const char* kGrenzKind = "ROVU_TEST_AUFGABENGRENZE";

TEST(StartThread, ATaskLimitOfTheSystemIsReportedNotThrown) {
  if (const char* kindLauf = std::getenv(kGrenzKind); kindLauf != nullptr && *kindLauf != '\0') {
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
  // Everything the child needs is made before the fork: between it and the
  // new program the copy only calls what is safe there.
  const std::string merkmal = std::string(kGrenzKind) + "=1";
  std::vector<char*> umgebung;
  for (char** e = environ; *e != nullptr; ++e) umgebung.push_back(*e);
  umgebung.push_back(const_cast<char*>(merkmal.c_str()));
  umgebung.push_back(nullptr);
  const char* argumente[] = {"/proc/self/exe", "--gtest_filter=StartThread.ATaskLimitOfTheSystemIsReportedNotThrown",
                             nullptr};
  const int stumm = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    if (stumm >= 0) ::dup2(stumm, STDOUT_FILENO);
    ::execve("/proc/self/exe", const_cast<char* const*>(argumente), umgebung.data());
    ::_exit(5);
  }
  if (stumm >= 0) ::close(stumm);
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no way to limit the tasks here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "3: the thread started despite the limit; 4: not reported; 5: the program could not be started again";
}
