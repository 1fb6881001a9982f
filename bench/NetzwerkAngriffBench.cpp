// The server under attack: 8 honest desks take their values every frame
// while hostile peers of four kinds come and come again: stalled in their
// hello, stalled in the middle of a 15 MiB message (sent at 2 MB/s each, 1
// Gbit/s in all), silent after the hello, and flooding refused input events
// (1000 a second each). The simulator's side runs in this process: the
// headless run of the demo timetable with RB 2701 taken over, and beside it
// the server, whose frames at 50 per second send the desks a value that
// changes every frame. The peers run in a child process of their own at a
// lower priority, so the memory measured is the simulator's alone and the
// peers' own work does not stand in its way.
//
// Three phases: the honest desks alone, the attack, the honest desks alone
// again. Figures: the frames per second, the values each honest desk got per
// second and the longest gap between two, a fresh desk's time to be
// accepted (tried twice a second), the memory (RSS) at the end of the first
// phase, at its highest during the attack and at the end, and the highest
// use of the budget of messages being read.
//   bench_netzwerk_angriff                              256 peers, 20 s attack
//   ROVU_NETZ_ANGRIFF_DAUER=300 bench_netzwerk_angriff   5 minutes of attack
//     (scripts/netzwerk-angriff.sh)
//   ROVU_NETZ_ANGRIFF_ARTEN=13 ...   only these kinds of peer (0 stalled in
//     the hello, 1 stalled in a message, 2 silent, 3 flooding)
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchGroessen.h"
#include "VirtuellerLauf.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"
#include "platform/thread/Allocator.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

using Uhr = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;
using platform::net::TcpStream;

constexpr double kBild = 0.02;  // s: 50 frames per second
constexpr int kEhrlich = 8;

// The phases, in seconds from the common start.
struct Zeitplan {
  double vorher = 10, angriff = 20, nachher = 10;
  double AngriffBeginn() const { return vorher; }
  double AngriffEnde() const { return vorher + angriff; }
  double Ende() const { return vorher + angriff + nachher; }
};

double Sekunden(Uhr::time_point start) { return std::chrono::duration<double>(Uhr::now() - start).count(); }

// ---- what the peers write ----

Bytes Schreiben(const TTCPPaketKnoten& k) {
  Bytes b;
  k.Schreiben(b);
  return b;
}

Bytes Hello(uint16_t typ, const std::string& name) {
  TTCPPaketKnoten w(1);
  TTCPPaketKnoten& h = w.KnotenHinzufuegen(1);
  h.AttributHinzufuegen(1).WordSetzen(uint16_t{2});
  h.AttributHinzufuegen(2).WordSetzen(typ);
  h.AttributHinzufuegen(3).StringSetzen(name);
  h.AttributHinzufuegen(4).StringSetzen("Angriff");
  return Schreiben(w);
}

// The needs of a desk (root 2) or a trainer station (root 3); a desk asks
// for the speed.
Bytes Bedarf(uint16_t wurzel, bool geschwindigkeit) {
  TTCPPaketKnoten w(wurzel);
  TTCPPaketKnoten& n = w.KnotenHinzufuegen(3);
  if (geschwindigkeit) n.KnotenHinzufuegen(0x000A).AttributHinzufuegen(1).WordSetzen(uint16_t{1});
  return Schreiben(w);
}

// An input event of a command group the simulator does not have.
Bytes FalscheEingaben(int anzahl) {
  TTCPPaketKnoten w(2);
  TTCPPaketKnoten& e = w.KnotenHinzufuegen(0x010A).KnotenHinzufuegen(1);
  e.AttributHinzufuegen(1).WordSetzen(uint16_t{250});
  e.AttributHinzufuegen(2).WordSetzen(uint16_t{5});
  e.AttributHinzufuegen(3).WordSetzen(uint16_t{1});
  const Bytes eins = Schreiben(w);
  Bytes b;
  for (int i = 0; i < anzahl; ++i) b.insert(b.end(), eins.begin(), eins.end());
  return b;
}

// The start of a message (root `wurzel`, or of a hello's node) whose one
// attribute claims `laenge` bytes, followed by `gesendet` of them.
Bytes Angefangen(uint16_t wurzel, bool imHello, uint32_t laenge, size_t gesendet) {
  Bytes b;
  const auto int32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  const auto word = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  int32(0);
  word(wurzel);
  if (imHello) {
    int32(0);
    word(1);
  }
  int32(static_cast<int32_t>(laenge + 2));
  word(imHello ? 3 : 1);
  b.resize(b.size() + gesendet, 'x');
  return b;
}

// ---- the peers (child process) ----

std::unique_ptr<TcpStream> Verbinden(uint16_t port) {
  std::string fehler;
  return TcpStream::connect("127.0.0.1", port, fehler);
}

// Waits until the server closes the socket (what it sends is dropped) or
// `halt`; true when the server closed it.
bool WartenBisGeschlossen(TcpStream& s, const std::atomic<bool>& halt) {
  uint8_t puffer[4096];
  while (!halt) {
    pollfd p{s.fd(), POLLIN, 0};
    if (::poll(&p, 1, 200) <= 0) continue;
    const ssize_t r = ::recv(s.fd(), puffer, sizeof puffer, MSG_DONTWAIT);
    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
  return false;
}

void Pause(double sekunden, const std::atomic<bool>& halt) {
  const auto ende = Uhr::now() + std::chrono::duration<double>(sekunden);
  while (!halt && Uhr::now() < ende) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// What the hostile peers did, and their sockets, so the end of the attack
// can cut them all off wherever they wait.
struct Feindzaehler {
  std::atomic<uint64_t> verbindungen{0}, getrennt{0};
  std::mutex mutex;
  std::vector<TcpStream*> offen;
  void Anmelden(TcpStream* s) {
    std::lock_guard lock(mutex);
    offen.push_back(s);
  }
  void Abmelden(TcpStream* s) {
    std::lock_guard lock(mutex);
    std::erase(offen, s);
  }
  void AlleTrennen() {
    std::lock_guard lock(mutex);
    for (TcpStream* s : offen) s->shutdown();
  }
};

// One hostile peer of kind `art` (0..3) and number `n`, connecting again
// each time the server cuts it off, until `halt`.
void Feind(int art, int n, uint16_t port, const std::atomic<bool>& halt, Feindzaehler& z) {
  const Bytes grosseNachricht = art == 1 ? Angefangen(n % 2 ? 3 : 2, false, 15u << 20, 15u << 20) : Bytes{};
  const Bytes flut = FalscheEingaben(20);
  while (!halt) {
    auto s = Verbinden(port);
    if (!s) {
      Pause(0.5, halt);
      continue;
    }
    ++z.verbindungen;
    z.Anmelden(s.get());
    bool ok = !halt;
    const auto senden = [&](const Bytes& b) { ok = ok && s->writeAll(b.data(), b.size()); };
    double pause = 0.2;
    switch (art) {
      case 0:  // stalled in the hello: 50,000 bytes of a name, then nothing
        senden(Angefangen(1, true, 60000, 50000));
        break;
      case 1: {  // a desk or trainer station stalled after 15 MiB of one attribute
        senden(Hello(n % 2 ? 3 : 2, "Stau " + std::to_string(n)));
        senden(Bedarf(n % 2 ? 3 : 2, false));
        // 2 MB a second each, 1 Gbit/s all together: what a network gives;
        // loopback would give more and take the server's cores for it.
        constexpr size_t stueck = 64 * 1024;
        for (size_t i = 0; ok && !halt && i < grosseNachricht.size(); i += stueck) {
          ok = s->writeAll(grosseNachricht.data() + i, std::min(stueck, grosseNachricht.size() - i));
          std::this_thread::sleep_for(std::chrono::milliseconds(32));
        }
        pause = 2;
        break;
      }
      case 2: {  // silent after the hello: IFT clients, desks, trainer stations
        const uint16_t typ = n % 4 < 2 ? 255 : n % 4 == 2 ? 2 : 3;
        senden(Hello(typ, "Still " + std::to_string(n)));
        break;
      }
      default:  // a desk flooding refused events, 1000 a second
        senden(Hello(2, "Flut " + std::to_string(n)));
        senden(Bedarf(2, false));
        while (ok && !halt) {
          senden(flut);
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        break;
    }
    if (WartenBisGeschlossen(*s, halt) || !ok) ++z.getrennt;
    z.Abmelden(s.get());
    s->shutdown();
    Pause(pause, halt);
  }
}

// What one phase of an honest desk saw.
struct Phase {
  uint64_t werte = 0;
  double groessteLuecke = 0;  // s
};

// An honest desk: connected before the attack, taking its values.
struct Ehrlich {
  std::unique_ptr<TcpStream> s;
  std::thread leser;
  Phase phasen[3];
  std::atomic<bool> getrennt{false};
};

void EhrlichLesen(Ehrlich& e, Uhr::time_point start, const Zeitplan& plan) {
  TTCPLeser leser(*e.s);
  double letzte = -1;
  int letztePhase = -1;
  for (;;) {
    TTCPPaketKnoten w;
    if (!w.Empfangen(leser, TNetzwerkRueckrufe{})) break;
    bool wert = false;
    for (const auto& k : w.Knoten) wert = wert || (k->Kennung == 0x000A && !k->Attribute.empty());
    if (!wert) continue;
    const double t = Sekunden(start);
    const int p = t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2;
    if (p != letztePhase) letzte = -1;
    letztePhase = p;
    ++e.phasen[p].werte;
    if (letzte >= 0) e.phasen[p].groessteLuecke = std::max(e.phasen[p].groessteLuecke, t - letzte);
    letzte = t;
  }
  e.getrennt = true;
}

// A fresh desk: connects, says hello and its needs and waits for both
// acknowledgements; the seconds that took, or -1 when it was refused or not
// answered within 5 s.
double FrischerPult(uint16_t port) {
  const auto beginn = Uhr::now();
  auto s = Verbinden(port);
  if (!s) return -1;
  s->setReceiveTimeout(std::chrono::milliseconds(5000));
  Bytes b = Hello(2, "Frisch");
  const Bytes bedarf = Bedarf(2, true);
  b.insert(b.end(), bedarf.begin(), bedarf.end());
  if (!s->writeAll(b.data(), b.size())) return -1;
  // Two acknowledgements: the hello's (its version text is the program's)
  // and the needs' of 23 bytes; the first values may follow at once.
  TTCPLeser leser(*s);
  TTCPPaketKnoten q1, q2;
  if (!q1.Empfangen(leser, TNetzwerkRueckrufe{}) || !q2.Empfangen(leser, TNetzwerkRueckrufe{})) return -1;
  if (q1.Kennung != 1 || q2.Kennung != 2 || q2.Knoten.empty() || q2.Knoten[0]->Kennung != 4) return -1;
  return std::chrono::duration<double>(Uhr::now() - beginn).count();
}

// The child: runs the peers along the plan and writes its figures as
// "name value" lines to `aus`.
int Peers(uint16_t port, int feinde, const Zeitplan& plan, Uhr::time_point start, int aus) {
  std::vector<std::unique_ptr<Ehrlich>> ehrliche;
  for (int i = 0; i < kEhrlich; ++i) {
    auto e = std::make_unique<Ehrlich>();
    e->s = Verbinden(port);
    if (!e->s) return 1;
    Bytes b = Hello(2, "Ehrlich " + std::to_string(i));
    const Bytes bedarf = Bedarf(2, true);
    b.insert(b.end(), bedarf.begin(), bedarf.end());
    if (!e->s->writeAll(b.data(), b.size())) return 1;
    e->leser = std::thread(EhrlichLesen, std::ref(*e), start, std::cref(plan));
    ehrliche.push_back(std::move(e));
  }
  std::atomic<bool> halt{false}, feindeHalt{false};
  Feindzaehler zaehler;
  // Fresh desks, twice a second through all phases.
  double frischMax[3] = {0, 0, 0}, frischSumme[3] = {0, 0, 0};
  int frischOk[3] = {0, 0, 0}, frischFehl[3] = {0, 0, 0};
  std::thread frisch([&] {
    while (!halt) {
      const double t = Sekunden(start);
      const int p = t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2;
      const double d = FrischerPult(port);
      if (d < 0) {
        ++frischFehl[p];
      } else {
        ++frischOk[p];
        frischSumme[p] += d;
        frischMax[p] = std::max(frischMax[p], d);
      }
      Pause(0.5, halt);
    }
  });
  while (Sekunden(start) < plan.AngriffBeginn()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The kinds of peer (0 hello, 1 message, 2 silent, 3 flood; all by default).
  const char* arten = std::getenv("ROVU_NETZ_ANGRIFF_ARTEN");
  std::vector<std::thread> feindThreads;
  for (int i = 0; i < feinde; ++i)
    if (!arten || std::strchr(arten, '0' + i % 4))
      feindThreads.emplace_back(Feind, i % 4, i / 4, port, std::cref(feindeHalt), std::ref(zaehler));
  while (Sekunden(start) < plan.AngriffEnde()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  feindeHalt = true;
  zaehler.AlleTrennen();
  for (auto& t : feindThreads) t.join();
  while (Sekunden(start) < plan.Ende()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  halt = true;
  frisch.join();
  for (auto& e : ehrliche) e->s->shutdown();
  for (auto& e : ehrliche) e->leser.join();

  std::ostringstream o;
  const double dauer[3] = {plan.vorher, plan.angriff, plan.nachher};
  for (int p = 0; p < 3; ++p) {
    const char* name[] = {"vorher", "angriff", "nachher"};
    double minimum = 1e9, luecke = 0;
    for (const auto& e : ehrliche) {
      minimum = std::min(minimum, double(e->phasen[p].werte) / dauer[p]);
      luecke = std::max(luecke, e->phasen[p].groessteLuecke);
    }
    o << "werte_je_s_" << name[p] << " " << minimum << "\n";
    o << "luecke_ms_" << name[p] << " " << luecke * 1000 << "\n";
    o << "frisch_ok_" << name[p] << " " << frischOk[p] << "\n";
    o << "frisch_fehl_" << name[p] << " " << frischFehl[p] << "\n";
    o << "frisch_max_ms_" << name[p] << " " << frischMax[p] * 1000 << "\n";
    o << "frisch_mittel_ms_" << name[p] << " " << (frischOk[p] ? frischSumme[p] / frischOk[p] * 1000 : 0) << "\n";
  }
  o << "feind_verbindungen " << zaehler.verbindungen << "\n";
  o << "feind_getrennt " << zaehler.getrennt << "\n";
  int getrennt = 0;
  for (const auto& e : ehrliche) getrennt += e->getrennt && e->phasen[2].werte == 0;
  o << "ehrlich_verloren " << getrennt << "\n";
  const std::string text = o.str();
  return ::write(aus, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}

// ---- the server (this process) ----

double RssMiB() {
  std::ifstream f("/proc/self/statm");
  long seiten = 0, rss = 0;
  f >> seiten >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the memory is made of (ROVU_NETZ_ANGRIFF_SPEICHER).
void SpeicherZeigen() {
  std::ifstream status("/proc/self/status");
  for (std::string zeile; std::getline(status, zeile);)
    if (zeile.rfind("Rss", 0) == 0 || zeile.rfind("Threads", 0) == 0) std::printf("%s\n", zeile.c_str());
  const struct mallinfo2 m = mallinfo2();
  std::printf("heap: %zu in use, %zu free, %zu releasable\n", m.uordblks, m.fordblks, m.keepcost);
  // The anonymous mappings that hold pages: arenas, stacks, payloads.
  std::ifstream smaps("/proc/self/smaps");
  std::string kopf;
  for (std::string zeile; std::getline(smaps, zeile);) {
    if (zeile.find('-') < 16 && zeile.find(' ') > zeile.find('-')) kopf = zeile;
    if (zeile.rfind("Rss:", 0) == 0) {
      const long kb = std::atol(zeile.c_str() + 4);
      if (kb >= 128 && kopf.find('/') == std::string::npos) std::printf("%6ld kB  %s\n", kb, kopf.c_str());
    }
  }
  std::fflush(stdout);
}

void BM_NetzwerkAngriff(benchmark::State& state) {
  Zeitplan plan;
  if (const char* d = std::getenv("ROVU_NETZ_ANGRIFF_DAUER")) plan.angriff = std::atof(d);
  const int feinde = static_cast<int>(BenchGroesse(state.range(0), 16));
  if (BenchRauchlauf()) plan = {1, 3, 1};

  for (auto _ : state) {
    // Two pipes: the port to the child, its figures back.
    int hin[2], zurueck[2];
    if (pipe(hin) != 0 || pipe(zurueck) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    // The child is made before any thread of this process exists.
    const pid_t kind = fork();
    if (kind == 0) {
      close(hin[1]);
      close(zurueck[0]);
      uint16_t port = 0;
      const bool gelesen = ::read(hin[0], &port, sizeof port) == sizeof port;
      const auto start = Uhr::now();
      // The peers would run on machines of their own: here they yield to
      // the server.
      [[maybe_unused]] const int nett = nice(10);
      std::_Exit(gelesen ? Peers(port, feinde, plan, start, zurueck[1]) : 1);
    }
    close(hin[0]);
    close(zurueck[1]);
    WarnungsFensterSetzen([](const std::string&) {});
    // The allocator as the program sets it up.
    platform::limitAllocatorArenas(4);
    // The demo data folder while the run lives.
    struct Ordner {
      std::string daten = Datenverzeichnis, programm = Programmverzeichnis;
      ~Ordner() {
        Datenverzeichnis = daten;
        Programmverzeichnis = programm;
      }
    } ordner;
    Datenverzeichnis = Programmverzeichnis = std::string(ROVU_DEMO) + "/";
    {
      // The run the simulator has going; its own frames step beside the server's.
      testsupport::VirtuellerLauf lauf;
      if (!lauf.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", "2701")) {
        state.SkipWithError("demo run did not start");
        kill(kind, SIGKILL);
        waitpid(kind, nullptr, 0);
        break;
      }
      lauf.Bilder(20);
      TRovuNetzwerk netz;
      netz.SendeIntervall = 0;
      TEingabegeraeteVerwaltung eingabe;
      TFuehrerstand fst;
      TZug zug;
      TFahrzeugInfo info;
      info.Fahrzeug = std::make_unique<TFahrzeug>();
      zug.Zusammenstellung.push_back(&info);
      zug.Nummer = "2701";
      netz.KontextSetzen(&fst, &zug, nullptr, &eingabe, nullptr, nullptr);
      netz.FifoErzeugen();
      if (!netz.ServerStarten({"127.0.0.1"}, 0)) {
        state.SkipWithError("server did not start");
        kill(kind, SIGKILL);
        waitpid(kind, nullptr, 0);
        break;
      }
      const uint16_t port = netz.Port();
      const auto start = Uhr::now();
      if (::write(hin[1], &port, sizeof port) != sizeof port) state.SkipWithError("no port to the peers");
      close(hin[1]);

      double rssVorher = 0, rssHoechst = 0, budgetHoechst = 0, bildHoechst = 0, ausfuehrenHoechst = 0,
             sendenHoechst = 0, verspaetungHoechst = 0;
      uint64_t bilder[3] = {0, 0, 0};
      size_t clientsHoechst = 0, clientsNachher = 0;
      double naechsteProbe = 0;
      auto naechstesBild = Uhr::now();
      for (double t; (t = Sekunden(start)) < plan.Ende();) {
        const int p = t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2;
        const auto b0 = Uhr::now();
        if (p == 1) verspaetungHoechst = std::max(verspaetungHoechst, std::chrono::duration<double>(b0 - naechstesBild).count());
        // A value that changes every frame, so every frame sends one.
        info.Fahrzeug->Groessen[PhysikGroesse::Geschwindigkeit] = static_cast<float>(bilder[0] + bilder[1] + bilder[2]);
        lauf.Bilder(1, kBild);
        netz.PaketeAusfuehren();
        const auto b1 = Uhr::now();
        netz.ZyklischSenden();
        const auto b2 = Uhr::now();
        netz.BefehleAusfuehren();
        ++bilder[p];
        const auto b3 = Uhr::now();
        if (p == 1) {
          bildHoechst = std::max(bildHoechst, std::chrono::duration<double>(b3 - b0).count());
          ausfuehrenHoechst = std::max(ausfuehrenHoechst, std::chrono::duration<double>(b1 - b0).count());
          sendenHoechst = std::max(sendenHoechst, std::chrono::duration<double>(b2 - b1).count());
        }
        budgetHoechst = std::max(budgetHoechst, double(netz.BudgetBelegt()) / (1024.0 * 1024.0));
        if (t >= naechsteProbe) {
          naechsteProbe += 1;
          const double rss = RssMiB();
          if (p == 0) rssVorher = rss;
          if (p == 0 && t + 1 >= plan.AngriffBeginn() && std::getenv("ROVU_NETZ_ANGRIFF_SPEICHER")) SpeicherZeigen();
          if (p == 1) rssHoechst = std::max(rssHoechst, rss);
          if (p == 2) clientsNachher = netz.ClientListe().size();
          clientsHoechst = std::max(clientsHoechst, netz.ClientListe().size());
          if (static_cast<int>(t) % 10 == 0) {
            std::printf("angriff: %5.0f s, Phase %d, RSS %.1f MiB, Budget %.1f MiB, %zu Clients, %zu Anmeldungen\n", t,
                        p, rss, double(netz.BudgetBelegt()) / (1024.0 * 1024.0), netz.ClientListe().size(),
                        netz.Anmeldungen());
            std::fflush(stdout);
          }
        }
        naechstesBild += std::chrono::duration_cast<Uhr::duration>(std::chrono::duration<double>(kBild));
        if (naechstesBild > Uhr::now()) std::this_thread::sleep_until(naechstesBild);
        else naechstesBild = Uhr::now();
      }
      const double rssNachher = RssMiB();
      if (std::getenv("ROVU_NETZ_ANGRIFF_SPEICHER")) SpeicherZeigen();
      const struct mallinfo2 speicher = mallinfo2();
      // The child's figures, once it has finished.
      std::string text;
      char puffer[4096];
      for (ssize_t n; (n = ::read(zurueck[0], puffer, sizeof puffer)) > 0;) text.append(puffer, static_cast<size_t>(n));
      close(zurueck[0]);
      int status = 0;
      waitpid(kind, &status, 0);
      netz.ServerStoppen();
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        state.SkipWithError("the peers failed");
        break;
      }
      std::istringstream zeilen(text);
      std::string name;
      double wert;
      while (zeilen >> name >> wert) state.counters[name] = wert;
      state.counters["bilder_je_s_vorher"] = double(bilder[0]) / plan.vorher;
      state.counters["bilder_je_s_angriff"] = double(bilder[1]) / plan.angriff;
      state.counters["bilder_je_s_nachher"] = double(bilder[2]) / plan.nachher;
      state.counters["bild_hoechst_ms"] = bildHoechst * 1000;
      state.counters["ausfuehren_hoechst_ms"] = ausfuehrenHoechst * 1000;
      state.counters["senden_hoechst_ms"] = sendenHoechst * 1000;
      state.counters["verspaetung_hoechst_ms"] = verspaetungHoechst * 1000;
      state.counters["clients_nachher"] = double(clientsNachher);
      state.counters["heap_belegt_MiB"] = double(speicher.uordblks) / (1024.0 * 1024.0);
      state.counters["heap_frei_MiB"] = double(speicher.fordblks) / (1024.0 * 1024.0);
      state.counters["heap_abgebildet_MiB"] = double(speicher.hblkhd) / (1024.0 * 1024.0);
      rusage kinder{};
      getrusage(RUSAGE_CHILDREN, &kinder);
      state.counters["peers_cpu_s"] = double(kinder.ru_utime.tv_sec + kinder.ru_stime.tv_sec) +
                                      double(kinder.ru_utime.tv_usec + kinder.ru_stime.tv_usec) / 1e6;
      rusage selbst{};
      getrusage(RUSAGE_SELF, &selbst);
      state.counters["server_cpu_s"] = double(selbst.ru_utime.tv_sec + selbst.ru_stime.tv_sec) +
                                       double(selbst.ru_utime.tv_usec + selbst.ru_stime.tv_usec) / 1e6;
      state.counters["RSS_vorher_MiB"] = rssVorher;
      state.counters["RSS_hoechst_MiB"] = rssHoechst;
      state.counters["RSS_nachher_MiB"] = rssNachher;
      state.counters["budget_hoechst_MiB"] = budgetHoechst;
      state.counters["budget_MiB"] = double(netz.NachrichtenBudget) / (1024.0 * 1024.0);
      state.counters["clients_hoechst"] = double(clientsHoechst);
      lauf.Beenden();
    }
  }
}
BENCHMARK(BM_NetzwerkAngriff)->Arg(256)->ArgName("feinde")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
