// The server under attack in this process, beside the headless run of the
// demo timetable with RB 2701 taken over: the server's frames at 50 per
// second send the desks a value that changes every frame, while the peers of
// the attack soak (NetzwerkAngriffPeers.h) run in a child process of their
// own, so the memory measured is the simulator's alone. The soak itself,
// scripts/netzwerk-angriff.sh, attacks the program (netzwerk_angriff); this
// benchmark shows the network's side alone.
//
// Figures: besides the peers', the frames per second in each phase, the
// longest frame, the memory (RSS) at the end of the first phase, at its
// highest during the attack and at the end, and the highest use of the
// budget of messages being read.
//   bench_netzwerk_angriff                              256 peers, 20 s attack
//   ROVU_NETZ_ANGRIFF_DAUER=300 bench_netzwerk_angriff   5 minutes of attack
//   ROVU_NETZ_ANGRIFF_ARTEN=134 ...   only these kinds of peer (0 stalled in
//     the hello, 1 stalled in a message, 2 silent, 3 flooding, 4 reading
//     nothing, 5 silent from the start, 6 refused hellos)
//   ROVU_NETZ_ANGRIFF_ADRESSEN=500 ...   the hostile peers from 500 loopback
//     addresses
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
#include "NetzwerkAngriffPeers.h"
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
using netzangriff::Zeitplan;

constexpr double kBild = 0.02;  // s: 50 frames per second

double Sekunden(Uhr::time_point start) { return std::chrono::duration<double>(Uhr::now() - start).count(); }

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
      if (::read(hin[0], &port, sizeof port) != sizeof port) std::_Exit(1);
      // The peers would run on machines of their own: here they yield to
      // the server.
      [[maybe_unused]] const int nett = nice(10);
      netzangriff::Aufstellung aufstellung;
      aufstellung.feinde = feinde;
      aufstellung.taube = feinde / 2;
      if (const char* arten = std::getenv("ROVU_NETZ_ANGRIFF_ARTEN")) aufstellung.arten = arten;
      if (const char* a = std::getenv("ROVU_NETZ_ANGRIFF_ADRESSEN")) aufstellung.adressen = std::atoi(a);
      const std::string text = netzangriff::PeersAusfuehren(port, aufstellung, plan);
      const bool ok = !text.empty() && ::write(zurueck[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
      std::_Exit(ok ? 0 : 1);
    }
    close(hin[0]);
    close(zurueck[1]);
    WarnungsFensterSetzen([](const std::string&) {});
    // The lines the message list would get: warnings and errors.
    std::atomic<uint64_t> listenzeilen{0};
    MeldungsBeobachterSetzen([&listenzeilen](uint8_t schwere, const std::string&) {
      if (schwere <= 2) ++listenzeilen;
    });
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
      // Until the peers are done: their plan starts once the honest desks
      // have their first values, a little after this one.
      const auto peersFertig = [&] {
        pollfd f{zurueck[0], POLLIN, 0};
        return ::poll(&f, 1, 0) > 0;
      };
      for (double t = 0; t < plan.Ende() || !peersFertig(); t = Sekunden(start)) {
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
      MeldungsBeobachterSetzen(nullptr);
      state.counters["listenzeilen"] = double(listenzeilen);
      state.counters["listenzeilen_je_s"] = double(listenzeilen) / (plan.vorher + plan.angriff + plan.nachher);
      lauf.Beenden();
    }
  }
}
BENCHMARK(BM_NetzwerkAngriff)->Arg(256)->ArgName("feinde")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
