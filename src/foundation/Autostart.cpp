#include "foundation/Autostart.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/RovuMeldungen.h"

extern char** environ;

namespace {

// How long a program may take to end on its own before it is killed.
constexpr int kGnadenfristMs = 500;

// Process descriptors through the system calls themselves: the C library's
// header for them lacks C++ linkage in this version.
int PidfdOeffnen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
int PidfdSignal(int pidfd, int sig) { return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0)); }

bool IstLeerAutostart(char c) { return c == ' ' || c == '\t'; }

std::string OhneLeerzeichenAmEnde(std::string text) {
  while (!text.empty() && IstLeerAutostart(text.back())) text.pop_back();
  return text;
}

}  // namespace

TAutostartProzess::~TAutostartProzess() { Beenden(); }

TAutostartProzess::TAutostartProzess(TAutostartProzess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), pidfd_(std::exchange(other.pidfd_, -1)) {}

TAutostartProzess& TAutostartProzess::operator=(TAutostartProzess&& other) noexcept {
  if (this != &other) {
    Beenden();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
  }
  return *this;
}

bool TAutostartProzess::Starten(const std::string& programm, const std::vector<std::string>& argumente,
                                std::string& fehler) {
  Beenden();
  std::vector<char*> argv;
  argv.reserve(argumente.size() + 1);
  for (const auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t aktionen;
  posix_spawnattr_t attribute;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawnattr_init(&attribute);
  // Like a program started from the desktop: its own session (no signals of
  // our terminal reach it), default signal handling, nothing blocked, and
  // none of our open files.
  posix_spawn_file_actions_addclosefrom_np(&aktionen, 3);
  sigset_t keine;
  sigemptyset(&keine);
  posix_spawnattr_setsigmask(&attribute, &keine);
  sigset_t alle;
  sigfillset(&alle);
  sigdelset(&alle, SIGKILL);
  sigdelset(&alle, SIGSTOP);
  posix_spawnattr_setsigdefault(&attribute, &alle);
  posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const bool mitPfad = programm.find('/') != std::string::npos;
  const int rc = mitPfad ? posix_spawn(&pid, programm.c_str(), &aktionen, &attribute, argv.data(), environ)
                         : posix_spawnp(&pid, programm.c_str(), &aktionen, &attribute, argv.data(), environ);
  posix_spawn_file_actions_destroy(&aktionen);
  posix_spawnattr_destroy(&attribute);
  if (rc != 0) {
    fehler = std::strerror(rc);
    return false;
  }
  pid_ = pid;
  // The child stays ours until we collect it, so its id cannot be reused
  // before the descriptor is taken. Without descriptor support the id alone
  // serves, for the same reason.
  pidfd_ = PidfdOeffnen(pid);
  return true;
}

void TAutostartProzess::Beenden() {
  if (pid_ <= 0) return;
  const pid_t pid = std::exchange(pid_, -1);
  const int pidfd = std::exchange(pidfd_, -1);

  // Signals the program and, while it is not yet collected (so its id is
  // still reserved), the process group it leads.
  auto signal = [&](int sig) {
    if (pidfd >= 0) {
      if (PidfdSignal(pidfd, sig) != 0) return false;
    } else if (kill(pid, sig) != 0) {
      return false;
    }
    kill(-pid, sig);
    return true;
  };
  auto beendet = [&](int wartezeitMs) {
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      int rc;
      do rc = poll(&p, 1, wartezeitMs);
      while (rc < 0 && errno == EINTR);
      return rc > 0;
    }
    for (int gewartet = 0;; gewartet += 10) {
      siginfo_t info{};
      if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
      if (info.si_pid != 0) return true;
      if (gewartet >= wartezeitMs) return false;
      poll(nullptr, 0, 10);
    }
  };

  if (signal(SIGTERM)) {
    if (!beendet(kGnadenfristMs)) signal(SIGKILL);
    // Children of the program that outlived it go with their group.
    kill(-pid, SIGKILL);
    siginfo_t info{};
    int rc;
    do rc = pidfd >= 0 ? waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED)
                       : waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED);
    while (rc != 0 && errno == EINTR);
  }
  // A failed signal means someone else already collected the program.
  if (pidfd >= 0) close(pidfd);
}

std::string AutostartKommandozeile(const TAutostart& eintrag) {
  return "\"" + eintrag.Anwendung + "\" " + OhneLeerzeichenAmEnde(eintrag.Parameter);
}

std::vector<std::string> KommandozeileZerlegen(std::string_view zeile) {
  std::vector<std::string> argumente;
  size_t i = 0;
  while (i < zeile.size()) {
    while (i < zeile.size() && IstLeerAutostart(zeile[i])) ++i;
    if (i >= zeile.size()) break;
    std::string argument;
    bool inAnfuehrung = false;
    while (i < zeile.size() && (inAnfuehrung || !IstLeerAutostart(zeile[i]))) {
      if (zeile[i] == '\\') {
        size_t n = 0;
        while (i < zeile.size() && zeile[i] == '\\') ++n, ++i;
        if (i < zeile.size() && zeile[i] == '"') {
          argument.append(n / 2, '\\');
          if (n % 2 == 1) {
            argument += '"';
            ++i;
          }
        } else {
          argument.append(n, '\\');
        }
      } else if (zeile[i] == '"') {
        inAnfuehrung = !inAnfuehrung;
        ++i;
      } else {
        argument += zeile[i++];
      }
    }
    argumente.push_back(std::move(argument));
  }
  return argumente;
}

void AutostartStarten(TAutostartListe& liste) {
  for (auto& eintrag : liste) {
    if (eintrag.Passiv || eintrag.Prozess.Vorhanden()) continue;
    std::string fehler;
    const auto argumente = KommandozeileZerlegen(AutostartKommandozeile(eintrag));
    if (eintrag.Anwendung.empty() || !eintrag.Prozess.Starten(eintrag.Anwendung, argumente, fehler)) {
      MeldungAusgeben("", eintrag.Anwendung + " konnte nicht gestartet werden", 3);
    }
  }
}

void AutostartBeenden(TAutostartListe& liste) {
  for (auto& eintrag : liste) eintrag.Prozess.Beenden();
}

void AutostartUebernehmen(TAutostartListe& liste, TAutostartListe neu) {
  for (auto& eintrag : neu) {
    if (eintrag.Prozess.Vorhanden()) continue;
    for (auto& alt : liste) {
      if (alt.Prozess.Vorhanden() && alt.Anwendung == eintrag.Anwendung && alt.Parameter == eintrag.Parameter) {
        eintrag.Prozess = std::move(alt.Prozess);
        break;
      }
    }
  }
  AutostartBeenden(liste);
  liste = std::move(neu);
}
