// Times a program's start until its window shows, run after run, as a
// person waits for it: from the start of the process until the X server
// maps a top-level window with the given title. The process is then ended
// and what it used until then is read from the system: CPU time in user and
// system mode and page faults. Minimum, median and maximum of each over the
// runs.
//
//   startzeit [-n runs] [-t title] -- program [arguments]
//
// Needs an X server (scripts/mit-xvfb.sh gives one of its own).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Uhr = std::chrono::steady_clock;

struct Lauf {
  double wand = 0, benutzer = 0, system = 0;
  long seitenfehler = 0, seitenfehlerPlatte = 0;
};

double Sekunden(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Whether `fenster` carries the title (or any title when none is asked for).
bool Gesucht(Display* x, Window fenster, const std::string& titel) {
  char* name = nullptr;
  if (!XFetchName(x, fenster, &name) || !name) return false;
  const bool ja = titel.empty() || std::strstr(name, titel.c_str()) != nullptr;
  XFree(name);
  return ja;
}

// Starts the program and waits up to `grenze` seconds for its window; false when none came.
bool Einmal(Display* x, char** programm, const std::string& titel, double grenze, Lauf& lauf) {
  while (XPending(x)) {
    XEvent alt;
    XNextEvent(x, &alt);
  }
  const auto start = Uhr::now();
  const pid_t kind = fork();
  if (kind < 0) return false;
  if (kind == 0) {
    execvp(programm[0], programm);
    std::perror(programm[0]);
    _exit(127);
  }
  bool gezeigt = false;
  const int verbindung = ConnectionNumber(x);
  while (!gezeigt) {
    const double vergangen = std::chrono::duration<double>(Uhr::now() - start).count();
    if (vergangen > grenze) break;
    if (!XPending(x)) {
      pollfd p{verbindung, POLLIN, 0};
      poll(&p, 1, 50);
      if (waitpid(kind, nullptr, WNOHANG) == kind) return false;
      continue;
    }
    XEvent e;
    XNextEvent(x, &e);
    if (e.type == MapNotify && !e.xmap.override_redirect && Gesucht(x, e.xmap.window, titel)) gezeigt = true;
  }
  lauf.wand = std::chrono::duration<double>(Uhr::now() - start).count();
  kill(kind, SIGKILL);
  int status = 0;
  rusage ru{};
  wait4(kind, &status, 0, &ru);
  lauf.benutzer = Sekunden(ru.ru_utime);
  lauf.system = Sekunden(ru.ru_stime);
  lauf.seitenfehler = ru.ru_minflt;
  lauf.seitenfehlerPlatte = ru.ru_majflt;
  return gezeigt;
}

template <class T>
void Zeile(const char* name, std::vector<T> werte, const char* format) {
  std::sort(werte.begin(), werte.end());
  std::printf("%-16s", name);
  for (T w : {werte.front(), werte[werte.size() / 2], werte.back()}) std::printf(format, w);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int laeufe = 9;
  std::string titel;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
      laeufe = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc) {
      titel = argv[++i];
    } else {
      std::fprintf(stderr, "usage: startzeit [-n runs] [-t title] -- program [arguments]\n");
      return 2;
    }
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: startzeit [-n runs] [-t title] -- program [arguments]\n");
    return 2;
  }
  Display* x = XOpenDisplay(nullptr);
  if (!x) {
    std::fprintf(stderr, "startzeit: no X display\n");
    return 1;
  }
  // The program started must not inherit this connection.
  fcntl(ConnectionNumber(x), F_SETFD, FD_CLOEXEC);
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  std::vector<double> wand, benutzer, system;
  std::vector<long> fehler, fehlerPlatte;
  for (int n = 0; n < laeufe; ++n) {
    Lauf l;
    if (!Einmal(x, argv + i + 1, titel, 60, l)) {
      std::fprintf(stderr, "startzeit: run %d showed no window \"%s\" within 60 s\n", n + 1, titel.c_str());
      XCloseDisplay(x);
      return 1;
    }
    std::printf("run %2d: %.3f s wall, %.3f s user, %.3f s system, %ld page faults (%ld from disk)\n", n + 1, l.wand,
                l.benutzer, l.system, l.seitenfehler, l.seitenfehlerPlatte);
    wand.push_back(l.wand);
    benutzer.push_back(l.benutzer);
    system.push_back(l.system);
    fehler.push_back(l.seitenfehler);
    fehlerPlatte.push_back(l.seitenfehlerPlatte);
  }
  std::printf("%-16s%10s%10s%10s\n", "", "min", "median", "max");
  Zeile("wall s", wand, "%10.3f");
  Zeile("user s", benutzer, "%10.3f");
  Zeile("system s", system, "%10.3f");
  Zeile("page faults", fehler, "%10ld");
  Zeile("from disk", fehlerPlatte, "%10ld");
  XCloseDisplay(x);
  return 0;
}
