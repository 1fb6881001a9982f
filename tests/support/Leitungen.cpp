/*
 * Builds a set of network namespaces joined by tun devices on short-lived threads, then leaves one
 * carrying thread to move packets between the two ends of each line. A packet read at one end
 * waits in a queue until it is due and is then written to the tun at the other end. Once that
 * thread runs, pulling, plugging in and loss reach it only through the atomics of each line. The
 * destructor stops and joins it before closing the descriptors it polls. InEigenemNamensraum
 * stands apart and reruns the test program through a shell.
 */
#include "Leitungen.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace testsupport {

namespace {

using Uhr = std::chrono::steady_clock;

std::string Fehlertext(const std::string& was) { return was + ": " + std::strerror(errno); }

bool Verweigert(int e) { return e == EPERM || e == EACCES; }

// Sets an interface's address (and the peer's on a point-to-point line) and
// switches it on, in the namespace of the calling thread.
bool Einrichten(const char* name, const char* adresse, const char* gegenueber, std::string& fehler) {
  // The socket only serves as a handle for the interface ioctls; no data passes through it.
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    fehler = Fehlertext("socket");
    return false;
  }
  const auto setzen = [&](unsigned long was, const char* a) {
    ifreq r{};
    std::snprintf(r.ifr_name, sizeof r.ifr_name, "%s", name);
    auto* sin = reinterpret_cast<sockaddr_in*>(&r.ifr_addr);
    sin->sin_family = AF_INET;
    inet_pton(AF_INET, a, &sin->sin_addr);
    return ::ioctl(s, was, &r) == 0;
  };
  // Without an address, as for "lo", only the flags below are set. The chain stops at the first
  // failure, so errno still belongs to that call when the text is made, before close could change
  // it.
  bool ok = !adresse || (setzen(SIOCSIFADDR, adresse) && setzen(SIOCSIFDSTADDR, gegenueber) &&
                         setzen(SIOCSIFNETMASK, "255.255.255.255"));
  ifreq r{};
  std::snprintf(r.ifr_name, sizeof r.ifr_name, "%s", name);
  // The present flags are read first so that switching the interface on keeps the others.
  ok = ok && ::ioctl(s, SIOCGIFFLAGS, &r) == 0;
  r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP | IFF_RUNNING);
  ok = ok && ::ioctl(s, SIOCSIFFLAGS, &r) == 0;
  if (!ok) fehler = Fehlertext(std::string("interface ") + name);
  ::close(s);
  return ok;
}

// A tun device of the calling thread's namespace carrying IPv4 packets
// without a header of its own.
int Tun(const std::string& name, const std::string& adresse, const std::string& gegenueber, std::string& fehler,
        bool& verweigert) {
  // Non-blocking, because Tragen reads each device until nothing is left; a blocking read would
  // hold up all lines.
  const int fd = ::open("/dev/net/tun", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    fehler = Fehlertext("/dev/net/tun");
    verweigert = Verweigert(errno);
    return -1;
  }
  ifreq r{};
  r.ifr_flags = IFF_TUN | IFF_NO_PI;
  std::snprintf(r.ifr_name, sizeof r.ifr_name, "%s", name.c_str());
  if (::ioctl(fd, TUNSETIFF, &r) != 0) {
    fehler = Fehlertext("TUNSETIFF " + name);
    verweigert = Verweigert(errno);
    ::close(fd);
    return -1;
  }
  if (!Einrichten(name.c_str(), adresse.c_str(), gegenueber.c_str(), fehler)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

struct Leitungen::Linie {
  std::chrono::milliseconds laufzeit{0};
  int ns = -1;
  int tunServer = -1, tunPult = -1;
  // Pulled towards the desk, towards the server.
  std::atomic<bool> gezogenZumPult{false}, gezogenZumServer{false};
  // Packets lost in a million, and the carrying thread's draw.
  std::atomic<uint32_t> verlust{0};
  uint64_t zufall = 0x9E3779B97F4A7C15u;
  // The delay of a line never changes, so each queue is ordered by due time and only its front
  // needs checking.
  struct Paket {
    Uhr::time_point faellig;
    std::vector<uint8_t> bytes;
  };
  // Only the carrying thread touches them.
  std::deque<Paket> zumPult, zumServer;
  ~Linie() {
    for (int fd : {ns, tunServer, tunPult})
      if (fd >= 0) ::close(fd);
  }
};

std::string Leitungen::ServerAdresse(size_t i) { return "10.91." + std::to_string(i + 1) + ".1"; }
std::string Leitungen::PultAdresse(size_t i) { return "10.91." + std::to_string(i + 1) + ".2"; }

std::unique_ptr<Leitungen> Leitungen::Aufbauen(const std::vector<std::chrono::milliseconds>& laufzeiten,
                                               std::string& fehler, bool& verweigert) {
  verweigert = false;
  fehler.clear();
  if (laufzeiten.size() > 250) {
    fehler = "at most 250 lines";
    return nullptr;
  }
  std::unique_ptr<Leitungen> l(new Leitungen);
  for (auto t : laufzeiten) {
    l->linien_.push_back(std::make_unique<Linie>());
    l->linien_.back()->laufzeit = t;
  }
  // A thread of its own enters each new namespace; the namespaces live on
  // through the descriptors kept of them.
  std::thread aufbau([&] {
    // unshare moves only the calling thread into the new namespace. The path must therefore be
    // thread-self, since /proc/self would name the main thread's namespace.
    const auto neu = [&](int& ns) {
      if (::unshare(CLONE_NEWNET) != 0) {
        fehler = Fehlertext("a network namespace (unshare)");
        verweigert = Verweigert(errno);
        return false;
      }
      ns = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
      if (ns < 0) fehler = Fehlertext("/proc/thread-self/ns/net");
      return ns >= 0 && Einrichten("lo", nullptr, nullptr, fehler);
    };
    if (!neu(l->serverNs_)) return;
    for (auto& linie : l->linien_)
      if (!neu(linie->ns)) return;
    // A device belongs to the namespace its maker is in, so the thread changes over before each
    // Tun. Server ends share one namespace and need distinct names (rovu1, rovu2, ...), while each
    // desk can call its own rovu0.
    for (size_t i = 0; i < l->linien_.size(); ++i) {
      Linie& linie = *l->linien_[i];
      if (::setns(l->serverNs_, CLONE_NEWNET) != 0) {
        fehler = Fehlertext("setns");
        return;
      }
      linie.tunServer = Tun("rovu" + std::to_string(i + 1), ServerAdresse(i), PultAdresse(i), fehler, verweigert);
      if (linie.tunServer < 0) return;
      if (::setns(linie.ns, CLONE_NEWNET) != 0) {
        fehler = Fehlertext("setns");
        return;
      }
      linie.tunPult = Tun("rovu0", PultAdresse(i), ServerAdresse(i), fehler, verweigert);
      if (linie.tunPult < 0) return;
    }
  });
  aufbau.join();
  // An empty `fehler` is the thread's sign of success. On failure the destructor closes whatever
  // was built so far, skipping descriptors still at -1.
  if (!fehler.empty()) return nullptr;
  l->wecker_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (l->wecker_ < 0) {
    fehler = Fehlertext("eventfd");
    return nullptr;
  }
  // Started last, since Tragen collects its descriptors once at the start.
  l->traeger_ = std::thread([p = l.get()] { p->Tragen(); });
  return l;
}

Leitungen::~Leitungen() {
  // The flag is set before the wake-up, so the thread sees it on leaving poll instead of sleeping
  // out its wait of up to a second.
  ende_ = true;
  if (wecker_ >= 0) {
    const uint64_t eins = 1;
    [[maybe_unused]] const ssize_t r = ::write(wecker_, &eins, sizeof eins);
  }
  if (traeger_.joinable()) traeger_.join();
  linien_.clear();
  if (serverNs_ >= 0) ::close(serverNs_);
  if (wecker_ >= 0) ::close(wecker_);
}

bool Leitungen::Im(size_t host, const std::function<void()>& f) {
  const int ns = host == kServer ? serverNs_ : linien_.at(host)->ns;
  bool drin = false;
  // The change of namespace ends with this thread, so the caller stays where it was.
  std::thread t([&] {
    drin = ::setns(ns, CLONE_NEWNET) == 0;
    if (drin) f();
  });
  t.join();
  return drin;
}

void Leitungen::Ziehen(size_t i, Richtung richtung) {
  // Each way is pulled unless only the other was asked for. A pull never restores a way pulled
  // earlier; Stecken does that for both.
  if (richtung != Richtung::ZumServer) linien_.at(i)->gezogenZumPult = true;
  if (richtung != Richtung::ZumPult) linien_.at(i)->gezogenZumServer = true;
}
void Leitungen::Stecken(size_t i) { linien_.at(i)->gezogenZumPult = linien_.at(i)->gezogenZumServer = false; }
void Leitungen::Verlust(size_t i, double anteil) {
  linien_.at(i)->verlust = static_cast<uint32_t>(std::clamp(anteil, 0.0, 1.0) * 1e6);
}

void Leitungen::Tragen() {
  std::vector<pollfd> fds{{wecker_, POLLIN, 0}};
  for (const auto& l : linien_) {
    fds.push_back({l->tunServer, POLLIN, 0});
    fds.push_back({l->tunPult, POLLIN, 0});
  }
  std::vector<uint8_t> puffer(65536);
  while (!ende_) {
    auto jetzt = Uhr::now();
    auto naechstes = jetzt + std::chrono::seconds(1);
    for (const auto& l : linien_)
      for (auto* schlange : {&l->zumPult, &l->zumServer}) {
        const int ziel = schlange == &l->zumPult ? l->tunPult : l->tunServer;
        while (!schlange->empty() && schlange->front().faellig <= jetzt) {
          // What was on the line when its cable was pulled is lost too.
          if (!(schlange == &l->zumPult ? l->gezogenZumPult : l->gezogenZumServer)) {
            const auto& b = schlange->front().bytes;
            [[maybe_unused]] const ssize_t r = ::write(ziel, b.data(), b.size());
          }
          schlange->pop_front();
        }
        if (!schlange->empty()) naechstes = std::min(naechstes, schlange->front().faellig);
      }
    // Rounded up: with 0.3 ms left, rounding down would give a wait of 0 and spin until the packet
    // is due.
    const auto warten = std::chrono::ceil<std::chrono::milliseconds>(naechstes - jetzt).count();
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(warten, 0))) < 0 && errno != EINTR) return;
    // Taken anew, because delays count from the arrival of a packet and not from the start of the
    // wait.
    jetzt = Uhr::now();
    if (fds[0].revents & POLLIN) {
      uint64_t n;
      [[maybe_unused]] const ssize_t r = ::read(wecker_, &n, sizeof n);
    }
    for (size_t i = 0; i < linien_.size(); ++i) {
      Linie& l = *linien_[i];
      for (size_t seite = 0; seite < 2; ++seite) {
        const pollfd& p = fds[1 + 2 * i + seite];
        if (!(p.revents & POLLIN)) continue;
        auto& schlange = seite == 0 ? l.zumPult : l.zumServer;
        for (;;) {
          const ssize_t n = ::read(p.fd, puffer.data(), puffer.size());
          if (n <= 0) break;
          // Packets are still read while the line is pulled; left in the device, they would cross
          // once it is plugged in again.
          if (seite == 0 ? l.gezogenZumPult : l.gezogenZumServer) continue;
          // Draws from the upper bits, as the low bits of such a generator repeat quickly. The
          // result is 0 to 999999, so a loss of 0 drops nothing, 250000 a quarter and 1000000
          // everything.
          l.zufall = l.zufall * 6364136223846793005u + 1442695040888963407u;
          if ((l.zufall >> 33) % 1000000 < l.verlust) continue;
          schlange.push_back({jetzt + l.laufzeit, std::vector<uint8_t>(puffer.begin(), puffer.begin() + n)});
        }
      }
    }
  }
}

int InEigenemNamensraum(const std::string& name, std::string& ausgabe) {
  ausgabe.clear();
  // Set for the rerun below, this keeps a test refused there as well from starting itself over and
  // over.
  if (std::getenv("ROVU_EIGENER_NAMENSRAUM")) {
    ausgabe = "the test runs in a user namespace of its own already";
    return -1;
  }
  const auto ausfuehren = [&](const std::string& befehl) {
    FILE* p = ::popen((befehl + " 2>&1").c_str(), "r");
    if (!p) {
      ausgabe = Fehlertext("popen");
      return -1;
    }
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, p)) > 0;) ausgabe.append(b, n);
    const int status = ::pclose(p);
    // A signal is reported as 128 plus its number, as shells do, so it cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  };
  // A trial with `true` tells a system that refuses user namespaces from a test that fails inside
  // one.
  if (ausfuehren("unshare --user --map-root-user true") != 0) {
    ausgabe = "no user namespace of one's own: " + ausgabe;
    return -1;
  }
  char programm[4096];
  const ssize_t n = ::readlink("/proc/self/exe", programm, sizeof programm - 1);
  if (n <= 0) {
    ausgabe = Fehlertext("/proc/self/exe");
    return -1;
  }
  std::string pfad(programm, static_cast<size_t>(n)), zitiert = "'";
  // Quoted for the shell: a quote in the path closes the string, adds an escaped quote and opens
  // it again, so it's becomes 'it'\''s'.
  for (char c : pfad) zitiert += c == '\'' ? std::string("'\\''") : std::string(1, c);
  zitiert += "'";
  ausgabe.clear();
  return ausfuehren("ROVU_EIGENER_NAMENSRAUM=1 unshare --user --map-root-user " + zitiert + " --gtest_color=no '--gtest_filter=" +
                    name + "'");
}

}  // namespace testsupport
