// The frame routine of the headless run on the demo timetable while network
// clients send at full rate: the same frames are stepped first without
// clients, then with them, and the ratio of the two frame times, the
// messages executed and the peak memory are reported. Each client sends
// messages as fast as its socket takes them and reads what the simulator
// sends back (a status message per client at the default interval, 1 s).
//   bench_netzwerk_last                        64 clients against none
//   ROVU_NETZ_DAUER=600 bench_netzwerk_last    the loaded phase runs 600 s,
//     memory sampled every 10 s (scripts/netzwerk-dauerlast.sh)
//   ROVU_NETZ_CLIENTS=0 ...                    another number of clients (0:
//     the run's own growth, to set the soak's against)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchGroessen.h"
#include "VirtuellerLauf.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "network/RovuNetzwerk.h"
#include "platform/net/Tcp.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<uint64_t> g_ausgefuehrt{0};

// A desk's input message, as a family that knows its items reads it.
struct LastKnoten : TTCPPaketKnoten {
  bool AttributAuswerten(const TTCPPaketAttribut&) override { return true; }
};
struct LastWurzel : LastKnoten {
  std::unique_ptr<TTCPPaketKnoten> KnotenKlasse(uint16_t) override { return std::make_unique<LastKnoten>(); }
  bool KnotenAuswerten(TTCPPaketKnoten&) override { return true; }
  void Ausfuehren(TNetzwerkKontext*) override { ++g_ausgefuehrt; }
};

// Counts what it receives and sends one status message per cycle.
struct LastProzess : TClientProzess {
  using TClientProzess::TClientProzess;
  bool Initialisieren(TEmpfangsThread& t, TFifo& f) override {
    TClientProzess::Initialisieren(t, f);
    t.WurzelKlasse = [] { return std::make_unique<LastWurzel>(); };
    return true;
  }
  void Senden(TNetzwerkKontext&) override {
    auto w = std::make_unique<TTCPPaketKnoten>(2);
    TTCPPaketKnoten& k = w->KnotenHinzufuegen(0x0010);
    for (uint16_t i = 1; i <= 8; ++i) k.AttributHinzufuegen(i).SingleSetzen(float(i));
    Versenden(std::move(w));
  }
};

std::vector<uint8_t> Bytes(const TTCPPaketKnoten& k) {
  std::vector<uint8_t> b;
  k.Schreiben(b);
  return b;
}

// One client: a writer at full rate and a reader of what comes back.
struct Client {
  std::unique_ptr<platform::net::TcpStream> s;
  std::thread schreiber, leser;
};

std::vector<std::unique_ptr<Client>> Verbinden(int anzahl, uint16_t port, std::atomic<bool>& halt) {
  TTCPPaketKnoten hello(1);
  TTCPPaketKnoten& h = hello.KnotenHinzufuegen(1);
  h.AttributHinzufuegen(1).WordSetzen(uint16_t{2});
  h.AttributHinzufuegen(2).WordSetzen(uint16_t{2});
  h.AttributHinzufuegen(3).StringSetzen("Last");
  h.AttributHinzufuegen(4).StringSetzen("Bench");
  TTCPPaketKnoten eingabe(2);
  TTCPPaketKnoten& e = eingabe.KnotenHinzufuegen(0x0101);
  e.AttributHinzufuegen(1).IntegerSetzen(42);
  e.AttributHinzufuegen(2).StringSetzen("Taste");
  const std::vector<uint8_t> helloBytes = Bytes(hello);
  std::vector<uint8_t> nachrichten;
  for (int i = 0; i < 16; ++i) {
    const std::vector<uint8_t> n = Bytes(eingabe);
    nachrichten.insert(nachrichten.end(), n.begin(), n.end());
  }
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < anzahl; ++i) {
    auto c = std::make_unique<Client>();
    std::string fehler;
    c->s = platform::net::TcpStream::connect("127.0.0.1", port, fehler);
    if (!c->s) break;
    platform::net::TcpStream* s = c->s.get();
    c->s->writeAll(helloBytes.data(), helloBytes.size());
    c->leser = std::thread([s] {
      uint8_t puffer[16384];
      while (s->readSome(puffer, sizeof puffer) > 0) {
      }
    });
    c->schreiber = std::thread([s, &halt, nachrichten] {
      while (!halt && s->writeAll(nachrichten.data(), nachrichten.size())) {
      }
    });
    clients.push_back(std::move(c));
  }
  return clients;
}

void Trennen(std::vector<std::unique_ptr<Client>>& clients, std::atomic<bool>& halt) {
  halt = true;
  for (auto& c : clients) c->s->shutdown();
  for (auto& c : clients) {
    c->schreiber.join();
    c->leser.join();
  }
  clients.clear();
}

double RssMiB() {
  std::ifstream f("/proc/self/statm");
  long seiten = 0, rss = 0;
  f >> seiten >> rss;
  return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double SpitzeMiB() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_maxrss) / 1024.0;
}

void BM_NetzwerkLast(benchmark::State& state) {
  const char* clientsText = std::getenv("ROVU_NETZ_CLIENTS");
  const int anzahl = clientsText ? std::atoi(clientsText) : static_cast<int>(state.range(0));
  const char* dauerText = std::getenv("ROVU_NETZ_DAUER");
  const double dauer = dauerText ? std::atof(dauerText) : 0.0;
  const int bilder = static_cast<int>(BenchGroesse(2000, 20));
  WarnungsFensterSetzen([](const std::string&) {});
  const std::string alt = Datenverzeichnis, altProgramm = Programmverzeichnis;
  Datenverzeichnis = Programmverzeichnis = std::string(ROVU_DEMO) + "/";
  {
    TRovuNetzwerk netz;
    netz.ProzessFabrik = [&netz](uint8_t art) {
      return std::make_unique<LastProzess>(art, netz.SendeKapazitaet, netz.SendeBytes);
    };
    netz.Plaetze.Fahrpulte = std::max<size_t>(netz.Plaetze.Fahrpulte, static_cast<size_t>(anzahl) + 8);
    netz.FifoErzeugen();
    testsupport::VirtuellerLauf lauf;
    if (!netz.ServerStarten({"127.0.0.1"}, 0)) {
      state.SkipWithError("server did not start");
    } else if (!lauf.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", "2701")) {
      state.SkipWithError("demo run did not start");
    } else {
      lauf.Grafik->DiensteSetzen(nullptr, &netz);
      lauf.Bilder(20);
      const auto messen = [&](int n) {
        const auto t0 = Clock::now();
        lauf.Bilder(n);
        return std::chrono::duration<double>(Clock::now() - t0).count() / n;
      };
      for (auto _ : state) {
        const double ohne = messen(bilder);
        std::atomic<bool> halt{false};
        auto clients = Verbinden(anzahl, netz.Port(), halt);
        // A starved machine takes its time to accept 64 clients: the
        // deadline only ends a hang.
        const auto bereit = Clock::now() + std::chrono::seconds(60);
        while (netz.ClientListe().size() < clients.size() && Clock::now() < bereit) lauf.Bilder(1);
        const uint64_t vorher = g_ausgefuehrt;
        const double mit = messen(bilder);
        // The few frames of a smoke run can pass before the first message
        // gets through the connection threads of a starved machine: the
        // frames go on (untimed) until one has, or a hang's deadline.
        for (const auto frist = Clock::now() + std::chrono::seconds(60);
             anzahl > 0 && g_ausgefuehrt == vorher && Clock::now() < frist;) {
          lauf.Bilder(1);
        }
        const uint64_t ausgefuehrt = g_ausgefuehrt - vorher;
        if (dauer > 0) {
          // The soak: the loaded phase runs on, memory sampled as it goes.
          const auto ende = Clock::now() + std::chrono::duration<double>(dauer);
          const double anfang = RssMiB();
          double hoechst = anfang;
          uint64_t gesamt = 0;
          for (auto naechste = Clock::now() + std::chrono::seconds(10); Clock::now() < ende;) {
            lauf.Bilder(100);
            gesamt += 100;
            if (Clock::now() >= naechste) {
              naechste += std::chrono::seconds(10);
              hoechst = std::max(hoechst, RssMiB());
              std::printf("dauerlast: %llu Bilder, %zu Clients, RSS %.1f MiB, %llu Nachrichten\n",
                          static_cast<unsigned long long>(gesamt), netz.ClientListe().size(), RssMiB(),
                          static_cast<unsigned long long>(g_ausgefuehrt.load()));
              std::fflush(stdout);
            }
          }
          state.counters["RSS_anfang_MiB"] = anfang;
          state.counters["RSS_ende_MiB"] = RssMiB();
          state.counters["RSS_hoechst_MiB"] = hoechst;
        }
        const size_t verbunden = netz.ClientListe().size();
        Trennen(clients, halt);
        // Both phases stepped the same number of frames of the same run;
        // the loaded one must really have carried the clients' messages.
        if (anzahl > 0 && (ausgefuehrt == 0 || verbunden != static_cast<size_t>(anzahl))) {
          state.SkipWithError("the clients' messages were not executed");
          break;
        }
        state.counters["ohne_us"] = ohne * 1e6;
        state.counters["mit_us"] = mit * 1e6;
        state.counters["Verhaeltnis"] = mit / ohne;
        state.counters["Nachrichten_je_Bild"] = double(ausgefuehrt) / bilder;
        state.counters["Spitze_MiB"] = SpitzeMiB();
      }
      lauf.Beenden();
    }
    netz.ServerStoppen();
  }
  Datenverzeichnis = alt;
  Programmverzeichnis = altProgramm;
}
BENCHMARK(BM_NetzwerkLast)->Arg(64)->ArgName("clients")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
