#include "NetzwerkAngriffPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "GedrosseltLesen.h"
#include "VerbindungVon.h"
#include "network/RovuNetzwerkKontext.h"
#include "network/RovuTCPPaket.h"
#include "platform/net/Tcp.h"

namespace netzangriff {

namespace {

using Uhr = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;
using platform::net::TcpStream;

double Sekunden(Uhr::time_point start) { return std::chrono::duration<double>(Uhr::now() - start).count(); }

// ---- what the peers write ----

Bytes Schreiben(const TTCPPaketKnoten& k) {
  Bytes b;
  k.Schreiben(b);
  return b;
}

Bytes Hello(uint16_t typ, const std::string& name, uint16_t version = 2) {
  TTCPPaketKnoten w(1);
  TTCPPaketKnoten& h = w.KnotenHinzufuegen(1);
  h.AttributHinzufuegen(1).WordSetzen(version);
  h.AttributHinzufuegen(2).WordSetzen(typ);
  h.AttributHinzufuegen(3).StringSetzen(name);
  h.AttributHinzufuegen(4).StringSetzen("Angriff");
  return Schreiben(w);
}

// The needs of a desk (root 2) or a trainer station (root 3): a desk asks
// for these quantities, the cab operation and program data when `alles`.
Bytes Bedarf(uint16_t wurzel, const std::vector<uint16_t>& groessen, bool alles = false) {
  TTCPPaketKnoten w(wurzel);
  TTCPPaketKnoten& n = w.KnotenHinzufuegen(3);
  if (!groessen.empty()) {
    TTCPPaketKnoten& ftd = n.KnotenHinzufuegen(0x000A);
    for (uint16_t g : groessen) ftd.AttributHinzufuegen(1).WordSetzen(g);
  }
  if (alles) {
    n.KnotenHinzufuegen(0x000B);
    TTCPPaketKnoten& prog = n.KnotenHinzufuegen(0x000C);
    for (uint16_t i = 0; i <= 4; ++i) prog.AttributHinzufuegen(1).WordSetzen(i);
  }
  return Schreiben(w);
}

// A desk's program control: start the run of this train file.
Bytes Zugstart(const std::string& zugdatei) {
  TTCPPaketKnoten w(2);
  w.KnotenHinzufuegen(0x010B).KnotenHinzufuegen(3).AttributHinzufuegen(1).StringSetzen(zugdatei);
  return Schreiben(w);
}

// Input events of a command group the simulator does not have.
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

// ---- the peers ----

std::unique_ptr<TcpStream> Verbinden(uint16_t port) {
  std::string fehler;
  return TcpStream::connect("127.0.0.1", port, fehler);
}

// From the loopback address `n` of `adressen` (127.0.1.1 on; one: 127.0.0.1),
// with `puffer` bytes asked for the socket's receive buffer (0: none).
std::unique_ptr<TcpStream> VerbindenVon(uint16_t port, int n, int adressen, int puffer = 0) {
  const int k = adressen > 1 ? n % adressen : 0;
  const std::string von = adressen > 1 ? "127.0." + std::to_string(1 + k / 250) + "." + std::to_string(1 + k % 250)
                                       : std::string("127.0.0.1");
  return testclient::VerbindenVon(von.c_str(), port, puffer);
}

// Waits until the server closes the socket or `halt`; true when the server
// closed it. `lesen`: what the server sends is read and dropped; else
// nothing is read, and the close is seen by the socket's state alone.
bool WartenBisGeschlossen(TcpStream& s, const std::atomic<bool>& halt, bool lesen = true) {
  uint8_t puffer[4096];
  while (!halt) {
    pollfd p{s.fd(), static_cast<short>(lesen ? POLLIN : POLLRDHUP), 0};
    // Once halted, a socket shut down here is not the server's doing.
    if (::poll(&p, 1, 200) <= 0 || halt) continue;
    if (!lesen) return true;
    const ssize_t r = ::recv(s.fd(), puffer, sizeof puffer, MSG_DONTWAIT);
    if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return true;
  }
  return false;
}

void Pause(double sekunden, const std::atomic<bool>& halt) {
  const auto ende = Uhr::now() + std::chrono::duration<double>(sekunden);
  while (!halt && Uhr::now() < ende) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The link the hostile peers share: a bucket of bytes filled at its rate.
class Leitung {
 public:
  explicit Leitung(double bytesJeSekunde) : rate_(bytesJeSekunde) {}
  // Writes `b` as the link lets it go; false when the socket failed.
  bool Senden(TcpStream& s, const Bytes& b, const std::atomic<bool>& halt) {
    constexpr size_t stueck = 64 * 1024;
    for (size_t i = 0; i < b.size(); i += stueck) {
      const size_t n = std::min(stueck, b.size() - i);
      if (!Nehmen(n, halt) || !s.writeAll(b.data() + i, n)) return false;
    }
    return true;
  }

 private:
  bool Nehmen(size_t n, const std::atomic<bool>& halt) {
    if (rate_ <= 0) return true;
    while (!halt) {
      double fehlt;
      {
        std::lock_guard lock(mutex_);
        const auto jetzt = Uhr::now();
        guthaben_ = std::min(guthaben_ + rate_ * std::chrono::duration<double>(jetzt - zuletzt_).count(), rate_ / 50);
        zuletzt_ = jetzt;
        if (guthaben_ >= double(n)) {
          guthaben_ -= double(n);
          return true;
        }
        fehlt = double(n) - guthaben_;
      }
      std::this_thread::sleep_for(std::chrono::duration<double>(fehlt / rate_));
    }
    return false;
  }
  const double rate_;
  std::mutex mutex_;
  double guthaben_ = 0;
  Uhr::time_point zuletzt_ = Uhr::now();
};

// What the hostile peers did, and their sockets, so the end of the attack
// can cut them all off wherever they wait.
struct Feindzaehler {
  std::atomic<uint64_t> verbindungen{0}, getrennt{0};
  // Desks that read nothing: connected, and those the server cut off or
  // refused; the attack's second at which the last of them went.
  std::atomic<int> taubeVerbunden{0}, taubeWeg{0};
  std::atomic<double> taubeLetzte{-1};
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
// each time the server cuts it off, until `halt`. None waits for the
// network: each writes as fast as the server takes it.
void Feind(int art, int n, uint16_t port, int adressen, const std::atomic<bool>& halt, Leitung& leitung,
           Feindzaehler& z) {
  const uint16_t familie = n % 2 ? 3 : 2;
  const Bytes grosseNachricht = art == 1 ? Angefangen(familie, false, 15u << 20, 15u << 20) : Bytes{};
  const Bytes flut = FalscheEingaben(200);
  int versuch = 0;
  while (!halt) {
    auto s = VerbindenVon(port, n * 7 + versuch++, adressen);
    if (!s) {
      Pause(0.1, halt);
      continue;
    }
    ++z.verbindungen;
    z.Anmelden(s.get());
    bool ok = !halt;
    const auto senden = [&](const Bytes& b) { ok = ok && leitung.Senden(*s, b, halt); };
    bool lesen = true;
    switch (art) {
      case 0:  // stalled in the hello: 50,000 bytes of a name, then nothing
        senden(Angefangen(1, true, 60000, 50000));
        break;
      case 1:  // a desk or trainer station stalled after 15 MiB of one attribute
        senden(Hello(familie, "Stau " + std::to_string(n)));
        senden(Bedarf(familie, {}));
        senden(grosseNachricht);
        break;
      case 5:  // silent from the start
        break;
      case 7:  // the first bytes of a hello, then nothing
        senden(Angefangen(1, true, 40, 10));
        break;
      case 6:  // a refused hello, of the wrong version
        senden(Hello(2, "Alt " + std::to_string(n), 1));
        break;
      case 2: {  // silent after the hello: IFT clients, desks, trainer stations
        const uint16_t typ = n % 4 < 2 ? 255 : n % 4 == 2 ? 2 : 3;
        senden(Hello(typ, "Still " + std::to_string(n)));
        break;
      }
      default: {  // a desk flooding refused events, going after 1 to 4 s
        senden(Hello(2, "Flut " + std::to_string(n)));
        senden(Bedarf(2, {}));
        const auto ende = Uhr::now() + std::chrono::milliseconds(1000 + 750 * (n % 5));
        while (ok && !halt && Uhr::now() < ende) senden(flut);
        // Half of them close having read what came, the others leave it.
        lesen = n % 2 == 0;
        if (lesen) {
          uint8_t puffer[4096];
          while (::recv(s->fd(), puffer, sizeof puffer, MSG_DONTWAIT) > 0) {
          }
        }
        z.Abmelden(s.get());
        continue;  // closes and comes again at once
      }
    }
    if (WartenBisGeschlossen(*s, halt, lesen) || !ok) ++z.getrennt;
    z.Abmelden(s.get());
    s->shutdown();
  }
}

// A desk that asks for everything and then reads nothing, connected once.
void Taub(int n, uint16_t port, int puffer, const std::atomic<bool>& halt, Uhr::time_point angriff, Leitung& leitung,
          Feindzaehler& z) {
  auto s = VerbindenVon(port, 0, 1, puffer);
  if (!s) {
    ++z.taubeWeg;
    return;
  }
  ++z.verbindungen;
  ++z.taubeVerbunden;
  z.Anmelden(s.get());
  std::vector<uint16_t> alle(103);
  for (size_t i = 0; i < alle.size(); ++i) alle[i] = static_cast<uint16_t>(i);
  Bytes b = Hello(2, "Taub " + std::to_string(n));
  const Bytes bedarf = Bedarf(2, alle, true);
  b.insert(b.end(), bedarf.begin(), bedarf.end());
  const bool ok = leitung.Senden(*s, b, halt);
  if (WartenBisGeschlossen(*s, halt, false) || !ok) {
    ++z.getrennt;
    const double t = Sekunden(angriff);
    double alt = z.taubeLetzte;
    while (t > alt && !z.taubeLetzte.compare_exchange_weak(alt, t)) {
    }
    ++z.taubeWeg;
  }
  z.Abmelden(s.get());
}

// What one phase of an honest desk saw.
struct Phase {
  uint64_t werte = 0;
  // Frames drawn: the cab-function states come once a send cycle; the
  // values they and the value messages carried.
  uint64_t bilder = 0, wertAttribute = 0;
  uint64_t bytes = 0;
  double groessteLuecke = 0;  // s
  // When each second of the simulated clock came, less the seconds it
  // counted: the least of these is the desk's own offset, and each above it
  // how late that second came.
  std::vector<double> sekundenAnkunft;
};

// The plan's start, set once every honest desk has had a value.
struct Start {
  std::atomic<bool> gesetzt{false};
  Uhr::time_point zeit;
};

// An honest desk: connected before the attack, taking its values.
struct Ehrlich {
  std::unique_ptr<TcpStream> s;
  double rate = 0;  // bytes a second it takes (0: all that comes)
  std::thread leser;
  Phase phasen[3];
  std::atomic<bool> erster{false}, getrennt{false};
};

// The quantity "Uhrzeit Sekunde": the simulated clock's whole seconds.
constexpr uint16_t kUhrzeitSekunde = 18;

void EhrlichLesen(Ehrlich& e, const Start& start, const Zeitplan& plan) {
  testclient::GedrosseltLesen gedrosselt(*e.s, e.rate > 0 ? e.rate : 1e12);
  TTCPLeser leser(gedrosselt);
  // The simulated clock's seconds, counted on across the minute.
  double sekunde = -1, gezaehlt = 0;
  double letzte = -1;
  int letztePhase = -1;
  // The last of each value: a value message that brings none changed
  // (everything sent anew for a client that joined, or again to see whether
  // the desk reads) is not counted.
  std::map<uint16_t, TTCPNutzlast> zuletzt;
  for (;;) {
    TTCPPaketKnoten w;
    if (!w.Empfangen(leser, TNetzwerkRueckrufe{})) break;
    const size_t bytes = w.Umfang();
    // Changed values or cab-function states.
    bool wert = false, bild = false;
    size_t attribute = 0;
    for (const auto& k : w.Knoten) {
      if (k->Kennung != 0x000A) continue;
      // The states of a frame, with the values they carry.
      if (!k->Knoten.empty()) {
        bild = true;
        attribute += k->Attribute.size();
        continue;
      }
      for (const auto& a : k->Attribute) {
        auto [it, neu] = zuletzt.try_emplace(a->Kennung, a->Daten);
        if (!neu && it->second == a->Daten) continue;
        it->second = a->Daten;
        ++attribute;
        if (a->Kennung == kUhrzeitSekunde && start.gesetzt) {
          const double s = a->SingleLesen();
          if (sekunde >= 0) gezaehlt += s > sekunde ? s - sekunde : s + 60 - sekunde;
          sekunde = s;
          const double t = Sekunden(start.zeit);
          e.phasen[t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2].sekundenAnkunft.push_back(t - gezaehlt);
        }
      }
    }
    wert = bild || attribute > 0;
    if (start.gesetzt) {
      const double t = Sekunden(start.zeit);
      e.phasen[t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2].bytes += bytes;
    }
    if (!wert) continue;
    e.erster = true;
    if (!start.gesetzt) continue;
    const double t = Sekunden(start.zeit);
    const int p = t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2;
    if (p != letztePhase) letzte = -1;
    letztePhase = p;
    ++e.phasen[p].werte;
    e.phasen[p].bilder += bild;
    e.phasen[p].wertAttribute += attribute;
    if (letzte >= 0) e.phasen[p].groessteLuecke = std::max(e.phasen[p].groessteLuecke, t - letzte);
    letzte = t;
  }
  e.getrennt = true;
}

// A fresh desk: connects, says hello and its needs and waits for both
// acknowledgements; the seconds that took, or -1 when it was refused or not
// answered within 5 s.
double FrischerPult(uint16_t port, double warten) {
  const auto beginn = Uhr::now();
  auto s = Verbinden(port);
  if (!s) return -1;
  s->setReceiveTimeout(std::chrono::milliseconds(5000));
  if (warten > 0) std::this_thread::sleep_for(std::chrono::duration<double>(warten));
  Bytes b = Hello(2, "Frisch");
  const Bytes bedarf = Bedarf(2, {1});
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

// Fresh desks tried in one stretch of time.
struct Versuche {
  int ok = 0, fehl = 0;
  double summe = 0, maximum = 0;
  void Zaehlen(double d) {
    if (d < 0) {
      ++fehl;
      return;
    }
    ++ok;
    summe += d;
    maximum = std::max(maximum, d);
  }
};

}  // namespace

std::string PeersAusfuehren(uint16_t port, const Aufstellung& aufstellung, const Zeitplan& plan) {
  Start start;
  std::vector<std::unique_ptr<Ehrlich>> ehrliche;
  for (int i = 0; i < aufstellung.ehrlich; ++i) {
    auto e = std::make_unique<Ehrlich>();
    const auto& puffer = aufstellung.ehrlichPuffer;
    e->s = VerbindenVon(port, 0, 1, puffer.empty() ? 0 : puffer[static_cast<size_t>(i) % puffer.size()]);
    if (!e->s) return {};
    if (i + 1 == aufstellung.ehrlich) e->rate = aufstellung.ehrlichRate;
    // The speed, the vigilance device's lamp, the protection's states and
    // the clock's seconds: the states come every cycle.
    Bytes b = Hello(2, "Ehrlich " + std::to_string(i));
    const Bytes bedarf = Bedarf(2, {1, 18, 95, 101});
    b.insert(b.end(), bedarf.begin(), bedarf.end());
    if (i == 0 && !aufstellung.zugStart.empty()) {
      const Bytes z = Zugstart(aufstellung.zugStart);
      b.insert(b.end(), z.begin(), z.end());
    }
    if (!e->s->writeAll(b.data(), b.size())) return {};
    e->leser = std::thread(EhrlichLesen, std::ref(*e), std::cref(start), std::cref(plan));
    ehrliche.push_back(std::move(e));
  }
  const auto ehrlicheEnde = [&] {
    for (auto& e : ehrliche) e->s->shutdown();
    for (auto& e : ehrliche) e->leser.join();
  };
  const auto bereitBis = Uhr::now() + std::chrono::duration<double>(aufstellung.bereitSekunden);
  while (!std::all_of(ehrliche.begin(), ehrliche.end(), [](const auto& e) { return e->erster.load(); })) {
    if (Uhr::now() > bereitBis) {
      ehrlicheEnde();
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  start.zeit = Uhr::now();
  start.gesetzt = true;
  const auto phase = [&](int p) {
    if (aufstellung.Phase) aufstellung.Phase(p);
  };
  phase(0);

  std::atomic<bool> halt{false}, feindeHalt{false};
  Feindzaehler zaehler;
  Leitung leitung(aufstellung.leitung);
  // Fresh desks, twice a second through all phases; in the attack apart
  // before and after the desks that read nothing have all gone.
  Versuche frisch[3], ohneTaube;
  // The first fresh desk served in the attack, seconds into it.
  double frischErster = -1;
  std::thread frischThread([&] {
    int versuch = 0;
    while (!halt) {
      const double t = Sekunden(start.zeit);
      const int p = t < plan.AngriffBeginn() ? 0 : t < plan.AngriffEnde() ? 1 : 2;
      const bool taubeWeg = zaehler.taubeWeg == aufstellung.taube;
      const double d = FrischerPult(port, aufstellung.langsamesHello ? 0.1 + 0.1 * (versuch++ % 3) : 0);
      if (p == 1 && d >= 0 && frischErster < 0) frischErster = t - plan.AngriffBeginn();
      frisch[p].Zaehlen(d);
      if (p == 1 && taubeWeg) ohneTaube.Zaehlen(d);
      Pause(0.5, halt);
    }
  });
  while (Sekunden(start.zeit) < plan.AngriffBeginn()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto angriff = Uhr::now();
  phase(1);
  std::vector<std::thread> feindThreads;
  std::string arten;
  for (char c : aufstellung.arten.empty() ? std::string("0123") : aufstellung.arten)
    if (c != '4') arten += c;
  for (int i = 0; !arten.empty() && i < aufstellung.feinde; ++i) {
    const int art = arten[static_cast<size_t>(i) % arten.size()] - '0';
    feindThreads.emplace_back(Feind, art, i / static_cast<int>(arten.size()), port, aufstellung.adressen,
                              std::cref(feindeHalt), std::ref(leitung), std::ref(zaehler));
  }
  const bool taube = aufstellung.arten.empty() || aufstellung.arten.find('4') != std::string::npos;
  for (int i = 0; i < aufstellung.taube; ++i) {
    if (taube)
      feindThreads.emplace_back(Taub, i, port, aufstellung.taubePuffer, std::cref(feindeHalt), angriff, std::ref(leitung),
                                std::ref(zaehler));
    else ++zaehler.taubeWeg;
  }
  // The places the desks that read nothing hold, every 10 s of the attack.
  std::ostringstream gehalten;
  for (int naechste = 0; Sekunden(start.zeit) < plan.AngriffEnde();) {
    if (Sekunden(angriff) >= 10.0 * naechste) {
      gehalten << "taube_gehalten_" << 10 * naechste << "s " << zaehler.taubeVerbunden - zaehler.taubeWeg << "\n";
      ++naechste;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  feindeHalt = true;
  zaehler.AlleTrennen();
  for (auto& t : feindThreads) t.join();
  phase(2);
  while (Sekunden(start.zeit) < plan.Ende()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  phase(3);
  halt = true;
  frischThread.join();
  // Cut off by the server before the end: the honest desks' sockets are
  // still open on this side.
  int ehrlichGetrennt = 0;
  for (const auto& e : ehrliche) ehrlichGetrennt += e->getrennt.load();
  ehrlicheEnde();

  std::ostringstream o;
  const double dauer[3] = {plan.vorher, plan.angriff, plan.nachher};
  const char* name[] = {"vorher", "angriff", "nachher"};
  for (int p = 0; p < 3; ++p) {
    double minimum = 1e9, luecke = 0;
    for (const auto& e : ehrliche) {
      minimum = std::min(minimum, double(e->phasen[p].werte) / dauer[p]);
      luecke = std::max(luecke, e->phasen[p].groessteLuecke);
    }
    o << "werte_je_s_" << name[p] << " " << minimum << "\n";
    double bilder = 1e9, jeBild = 0;
    for (const auto& e : ehrliche) {
      bilder = std::min(bilder, double(e->phasen[p].bilder) / dauer[p]);
      if (e->phasen[p].bilder > 0) jeBild = std::max(jeBild, double(e->phasen[p].wertAttribute) / double(e->phasen[p].bilder));
    }
    o << "bilder_je_s_" << name[p] << " " << bilder << "\n";
    o << "werte_je_bild_" << name[p] << " " << jeBild << "\n";
    double bytes = 0;
    for (const auto& e : ehrliche) bytes = std::max(bytes, double(e->phasen[p].bytes) / dauer[p]);
    o << "bytes_je_s_" << name[p] << " " << bytes << "\n";
    o << "luecke_ms_" << name[p] << " " << luecke * 1000 << "\n";
    // How late each second came, over all honest desks, each against its
    // own earliest.
    std::vector<double> verzug;
    for (const auto& e : ehrliche) {
      double eigen = 1e9;
      for (const auto& ph : e->phasen)
        for (double a : ph.sekundenAnkunft) eigen = std::min(eigen, a);
      for (double a : e->phasen[p].sekundenAnkunft) verzug.push_back(a - eigen);
    }
    std::sort(verzug.begin(), verzug.end());
    o << "verzug_ms_median_" << name[p] << " " << (verzug.empty() ? -1 : verzug[verzug.size() / 2] * 1000) << "\n";
    o << "verzug_ms_max_" << name[p] << " " << (verzug.empty() ? -1 : verzug.back() * 1000) << "\n";
    o << "frisch_ok_" << name[p] << " " << frisch[p].ok << "\n";
    o << "frisch_fehl_" << name[p] << " " << frisch[p].fehl << "\n";
    o << "frisch_max_ms_" << name[p] << " " << frisch[p].maximum * 1000 << "\n";
    o << "frisch_mittel_ms_" << name[p] << " " << (frisch[p].ok ? frisch[p].summe / frisch[p].ok * 1000 : 0) << "\n";
  }
  o << "frisch_ok_ohne_taube " << ohneTaube.ok << "\n";
  o << "frisch_erster_ok_s " << frischErster << "\n";
  o << gehalten.str();
  o << "frisch_fehl_ohne_taube " << ohneTaube.fehl << "\n";
  o << "feind_verbindungen " << zaehler.verbindungen << "\n";
  o << "feind_getrennt " << zaehler.getrennt << "\n";
  o << "taube " << aufstellung.taube << "\n";
  o << "taube_verbunden " << zaehler.taubeVerbunden << "\n";
  o << "taube_weg " << zaehler.taubeWeg << "\n";
  o << "taube_letzte_s " << zaehler.taubeLetzte << "\n";
  int getrennt = 0;
  for (const auto& e : ehrliche) getrennt += e->getrennt && e->phasen[2].werte == 0;
  o << "ehrlich_verloren " << getrennt << "\n";
  o << "ehrlich_getrennt " << ehrlichGetrennt << "\n";
  return o.str();
}

}  // namespace netzangriff
