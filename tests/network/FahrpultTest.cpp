// The desk family over loopback: a test desk sends its needs, input events
// and program control byte by byte and reads what the simulator sends back
// with the packet reader.
#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "FifoZugriff.h"
#include "GedrosseltLesen.h"
#include "Globale.h"
#include "Leitungen.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "TestClient.h"
#include "VerbindungVon.h"
#include "Warten.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuTrainguard.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "network/RovuFahrpultProzess.h"
#include "network/RovuNetzwerk.h"
#include "platform/Diagnostics.h"
#include "platform/net/Tcp.h"
#include "run/RovuSpielSteuerung.h"
#include "run/RunVerzeichnisse.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;
using platform::net::TcpStream;
using testsupport::Warten;

void Word16(Bytes& b, uint16_t kennung, uint16_t wert) {
  Int32(b, 4);
  Word(b, kennung);
  Word(b, wert);
}
void Knoten(Bytes& b, uint16_t kennung) {
  Int32(b, 0);
  Word(b, kennung);
}
void Ende(Bytes& b) { Int32(b, -1); }

// root 0002 { 0003 { 000A { 1 = n... } 000B? 000C { 1 = i... } } }
Bytes Bedarf(const std::vector<uint16_t>& groessen, bool bedienung, const std::vector<uint16_t>& daten) {
  Bytes b;
  Knoten(b, 2);
  Knoten(b, 3);
  Knoten(b, 0x000A);
  for (uint16_t n : groessen) Word16(b, 1, n);
  Ende(b);
  if (bedienung) {
    Knoten(b, 0x000B);
    Ende(b);
  }
  Knoten(b, 0x000C);
  for (uint16_t i : daten) Word16(b, 1, i);
  Ende(b);
  Ende(b);
  Ende(b);
  return b;
}

struct Eingabe {
  int gruppe = -1, kommando = -1, aktion = -1;
  int16_t wert = 0;
  float param = 0;
};

Bytes Eingabebytes(const Eingabe& e) {
  Bytes b;
  Knoten(b, 2);
  Knoten(b, 0x010A);
  Knoten(b, 1);
  if (e.gruppe >= 0) Word16(b, 1, static_cast<uint16_t>(e.gruppe));
  if (e.kommando >= 0) Word16(b, 2, static_cast<uint16_t>(e.kommando));
  if (e.aktion >= 0) Word16(b, 3, static_cast<uint16_t>(e.aktion));
  Word16(b, 4, static_cast<uint16_t>(e.wert));
  Int32(b, 6);
  Word(b, 5);
  uint32_t p;
  std::memcpy(&p, &e.param, 4);
  Int32(b, static_cast<int32_t>(p));
  Ende(b);
  Ende(b);
  Ende(b);
  return b;
}

// root 0002 { 010B { node kennung { 1 = text } } }
Bytes Steuerung(uint16_t kennung, const char* text) {
  Bytes b;
  Knoten(b, 2);
  Knoten(b, 0x010B);
  Knoten(b, kennung);
  if (text) Text(b, 1, text);
  Ende(b);
  Ende(b);
  Ende(b);
  return b;
}

Bytes BedarfQuittung() {
  Bytes b;
  Int32(b, 0);
  Word(b, 2);
  Int32(b, 0);
  Word(b, 4);
  Int32(b, 3);
  Word(b, 1);
  b.push_back(0);
  Int32(b, -1);
  Int32(b, -1);
  return b;
}

struct Fahrpult : ::testing::Test {
  TRovuNetzwerk netz;
  TEingabegeraeteVerwaltung eingabe;
  TFuehrerstand fst;
  TSifaBasis* sifa = nullptr;
  TZug zug;
  TFahrzeugInfo info;
  std::vector<std::unique_ptr<TcpStream>> pulte;
  // The process of each connected desk, so that a test can close a frame's
  // messages with a marker of its own.
  std::mutex prozessMutex;
  std::vector<TClientProzess*> prozesse;
  std::map<const TcpStream*, TClientProzess*> prozessVon;

  void SetUp() override {
    netz.SendeIntervall = 0;
    netz.ProzessFabrik = [this, fabrik = netz.ProzessFabrik](uint8_t art) {
      std::unique_ptr<TClientProzess> p = fabrik(art);
      std::lock_guard lock(prozessMutex);
      prozesse.push_back(p.get());
      return p;
    };
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
    auto s = std::make_unique<TFstFunktionSifaZeitZeit>();
    sifa = s.get();
    fst.Funktionen.push_back(std::move(s));
    info.Fahrzeug = std::make_unique<TFahrzeug>();
    zug.Zusammenstellung.push_back(&info);
    zug.Nummer = "2701";
    netz.KontextSetzen(&fst, &zug, nullptr, &eingabe, nullptr, nullptr);
  }
  void TearDown() override {
    pulte.clear();
    netz.ServerStoppen();
  }
  // Connects a desk with these needs, from the address `von` to the server
  // at `ziel`; its acknowledgement is checked.
  TcpStream& Verbinden(const Bytes& bedarf, const char* von = "127.0.0.1", int empfangsPuffer = 0,
                       const char* name = "Pult", const char* ziel = "127.0.0.1") {
    auto s = VerbindenVon(von, netz.Port(), empfangsPuffer, ziel);
    EXPECT_TRUE(s) << von;
    s->setReceiveTimeout(testsupport::kFrist);
    const size_t vorher = netz.ClientListe().size();
    Bytes b = Hello(2, 2, name, "Test");
    b.insert(b.end(), bedarf.begin(), bedarf.end());
    EXPECT_TRUE(s->writeAll(b.data(), b.size()));
    Bytes q(Quittung(" 1.0.0.0").size()), bq(BedarfQuittung().size());
    EXPECT_TRUE(s->readExact(q.data(), q.size()));
    EXPECT_TRUE(s->readExact(bq.data(), bq.size()));
    EXPECT_EQ(bq, BedarfQuittung());
    EXPECT_TRUE(Warten([&] {
      netz.PaketeAusfuehren();
      return netz.ClientListe().size() == vorher + 1;
    }));
    {
      std::lock_guard lock(prozessMutex);
      prozessVon[s.get()] = prozesse.empty() ? nullptr : prozesse.back();
    }
    pulte.push_back(std::move(s));
    return *pulte.back();
  }
  void Senden(TcpStream& s, const Bytes& b) { ASSERT_TRUE(s.writeAll(b.data(), b.size())); }
  // One frame of the network: execute, then send. A root the sending thread's
  // busy queue refused goes with the next cycle, so cycles follow until none
  // waits: the frame's messages are then all on their way (a loaded or
  // sanitizer-slowed machine refuses often).
  void Bild() {
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    netz.BefehleAusfuehren();
    ASSERT_TRUE(Warten([&] {
      if (!netz.SendenWartet()) return true;
      netz.ZyklischSenden();
      return false;
    })) << "refused roots still wait";
  }
  // A root no family sends: it closes what a test reads of a frame.
  static constexpr uint16_t kMarke = 0x7E57;
  // The messages the desk's frames sent so far: a marker root is queued
  // behind them and everything before it is read. The send thread keeps the
  // order, so no pause on the wire is needed to tell a frame's end.
  std::vector<std::unique_ptr<TTCPPaketKnoten>> Lesen(TcpStream& s) {
    std::vector<std::unique_ptr<TTCPPaketKnoten>> liste;
    TClientProzess* p = nullptr;
    {
      std::lock_guard lock(prozessMutex);
      p = prozessVon[&s];
    }
    if (!p) {
      ADD_FAILURE() << "no process for this desk";
      return liste;
    }
    EXPECT_TRUE(p->Versenden(std::make_unique<TTCPPaketKnoten>(kMarke)));
    EXPECT_TRUE(Warten([&] { return !p->HatWartende() || !p->Versenden(nullptr); }));
    s.setReceiveTimeout(testsupport::kFrist);
    TTCPLeser leser(s);
    for (;;) {
      auto w = std::make_unique<TTCPPaketKnoten>();
      if (!w->Empfangen(leser, TNetzwerkRueckrufe{})) {
        ADD_FAILURE() << "the marker did not come";
        break;
      }
      if (w->Kennung == kMarke) break;
      liste.push_back(std::move(w));
    }
    return liste;
  }
};

// The value attributes (id, value) of the 0x000A messages.
std::vector<std::pair<uint16_t, float>> Werte(const std::vector<std::unique_ptr<TTCPPaketKnoten>>& liste) {
  std::vector<std::pair<uint16_t, float>> w;
  for (const auto& r : liste)
    for (const auto& k : r->Knoten)
      if (k->Kennung == 0x000A)
        for (const auto& a : k->Attribute) w.emplace_back(a->Kennung, a->SingleLesen());
  return w;
}

TEST_F(Fahrpult, QuantityOneIsSentOnceAtZeroThenOnlyOnChange) {
  TcpStream& s = Verbinden(Bedarf({1, 200}, false, {}));
  Bild();
  EXPECT_EQ(Werte(Lesen(s)), (std::vector<std::pair<uint16_t, float>>{{1, 0.0f}}));
  Bild();
  EXPECT_TRUE(Werte(Lesen(s)).empty());
  info.Fahrzeug->Groessen[1] = 12.5f;
  Bild();
  EXPECT_EQ(Werte(Lesen(s)), (std::vector<std::pair<uint16_t, float>>{{1, 12.5f}}));
  // A new player train or run start sends everything again.
  netz.AllesSenden();
  Bild();
  EXPECT_EQ(Werte(Lesen(s)), (std::vector<std::pair<uint16_t, float>>{{1, 12.5f}}));
  EXPECT_EQ(netz.AngeforderteDaten(0).find("phys_200"), std::string::npos);
}

TEST_F(Fahrpult, SifaAndProtectionStatesComeInsteadOfValues) {
  TcpStream& s = Verbinden(Bedarf({95, 101}, false, {0}));
  sifa->Lampe = true;
  // The send thread holds its queue at the frame's first cycle, as on a busy
  // machine: the root waits, and the frame runs another cycle for it.
  TFifo* schlange = nullptr;
  {
    std::lock_guard lock(prozessMutex);
    schlange = TClientProzessZugriff::Sendeschlange(*prozessVon[&s]);
  }
  ASSERT_NE(schlange, nullptr);
  {
    TFifoHalten halten(*schlange);
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    ASSERT_TRUE(netz.SendenWartet());
  }
  Bild();
  auto liste = Lesen(s);
  // Only the function states: Sifa lamp 1 and state 0, no values, no program data.
  // Unless only changes are sent, every cycle sends the states again, and a
  // frame whose roots a busy send queue refused runs further cycles: each
  // message the frame sent is the same states message.
  ASSERT_FALSE(liste.empty());
  for (auto& wurzel : liste) {
    std::vector<std::unique_ptr<TTCPPaketKnoten>> eine;
    eine.push_back(std::move(wurzel));
    EXPECT_EQ(Werte(eine), (std::vector<std::pair<uint16_t, float>>{{95, 1.0f}, {96, 0.0f}}));
  }
}

// The nodes 101 of the 0x000A messages, in order.
std::vector<const TTCPPaketKnoten*> Knoten101(const std::vector<std::unique_ptr<TTCPPaketKnoten>>& liste) {
  std::vector<const TTCPPaketKnoten*> z;
  for (const auto& r : liste)
    for (const auto& k : r->Knoten)
      if (k->Kennung == 0x000A)
        for (const auto& n : k->Knoten)
          if (n->Kennung == 101) z.push_back(n.get());
  return z;
}
// The attribute `id` of the child reached through `pfad`; none when missing.
const TTCPPaketAttribut* Suchen(const TTCPPaketKnoten* k, std::initializer_list<uint16_t> pfad, uint16_t id) {
  for (uint16_t p : pfad) {
    const TTCPPaketKnoten* weiter = nullptr;
    for (const auto& c : k->Knoten)
      if (c->Kennung == p) weiter = c.get();
    if (!weiter) return nullptr;
    k = weiter;
  }
  for (const auto& a : k->Attribute)
    if (a->Kennung == id) return a.get();
  return nullptr;
}
bool Hat(const TTCPPaketKnoten* k, std::initializer_list<uint16_t> pfad, uint16_t id) {
  return Suchen(k, pfad, id) != nullptr;
}
// The same, reported as a failure and read as empty when missing.
const TTCPPaketAttribut& Attribut(const TTCPPaketKnoten* k, std::initializer_list<uint16_t> pfad, uint16_t id) {
  static const TTCPPaketAttribut leer = [] {
    TTCPPaketAttribut a;
    a.Daten.clear();
    return a;
  }();
  const TTCPPaketAttribut* a = Suchen(k, pfad, id);
  if (!a) ADD_FAILURE() << "attribute " << id << " missing";
  return a ? *a : leer;
}

TEST_F(Fahrpult, EachProtectionLevelWritesItsOwnNode101InFullThenOnlyOnChange) {
  TSimEinstellungen einstellungen;
  netz.Kontext.Einstellungen = &einstellungen;
  einstellungen.NetzwerkNurAenderungsenden = true;
  auto i60 = std::make_unique<TIndusiI60>();
  i60->Zugart = ZugartO;
  i60->LMZugartZustand = {1, 0, 0};
  i60->ZwangsbremsungSetzen(Zwangsbremsung500Hz, "500 Hz");
  auto i54 = std::make_unique<TIndusiI54>();
  i54->LMZugartZustand = 1;
  auto i60r = std::make_unique<TIndusiI60R>();
  i60r->AktiveDaten.TfNummer = "4711";
  i60r->AktiveDaten.Zugnummer = "2701";
  i60r->AktiveDaten.BRH = 150;
  i60r->AktiveDaten.Datenquelle = 2;
  i60r->Ersatzzugdaten.BRH = 65;
  i60r->LMZustand[PZBLampe500Hz] = 1;
  auto lzb = std::make_unique<TLZB80_I80>();
  lzb->AktiveDaten.VMZ = 160;
  auto* ende = dynamic_cast<TLZB80ProzessInfo*>(lzb->LZBInfo.get());
  ASSERT_NE(ende, nullptr);
  ende->EndeModus = LampeBlinkt;
  ende->EndeZustand = 1;
  lzb->LZBInfo->Zielentfernung = 1234.4f;
  TIndusiI60* relais = i60.get();
  for (auto* f : std::initializer_list<TFstFunktionBasis*>{i60.release(), i54.release(), i60r.release(), lzb.release()})
    fst.Funktionen.emplace_back(f);
  TcpStream& s = Verbinden(Bedarf({101}, false, {}));
  Bild();
  const auto voll = Lesen(s);
  const auto n = Knoten101(voll);
  // Base, PZB and kind level of each PZB, in order; the LZB's base and own
  // level, its PZB part's levels without a name, then its "Ende" lamp.
  ASSERT_EQ(n.size(), 14u);
  EXPECT_EQ(Attribut(n[0], {}, 1).StringLesen(), relais->Anzeigename());
  EXPECT_EQ(Attribut(n[1], {2}, 1).ByteLesen(), ZugartO);
  EXPECT_EQ(Attribut(n[1], {3}, 2).WordLesen(), ZugsicherungInBetrieb);
  EXPECT_EQ(Attribut(n[1], {3}, 3).WordLesen(), Zwangsbremsung500Hz);
  EXPECT_EQ(Attribut(n[1], {3}, 4).StringLesen(), "500 Hz");
  struct Lampe {
    size_t knoten;
    std::initializer_list<uint16_t> pfad;
    uint16_t id;
    uint8_t wert;
  } lampen[] = {
      {2, {3}, 6, 0}, {2, {3}, 7, 0}, {2, {3}, 8, 1},  // relay I60: O lit
      {5, {}, 6, 1},                                   // I54 without a train type: in the node itself
      {8, {3}, 10, 1}, {8, {3}, 11, 0},                // computer PZB: 500 Hz and Befehl
      {8, {2, 6}, 6, 6},                               // its active data are the train's own
      {10, {3}, 21, 1}, {13, {3}, 21, 1}, {13, {3, 14}, 1, LampeBlinkt},  // the LZB's "Ende" lamp
  };
  for (const Lampe& l : lampen) {
    SCOPED_TRACE(std::to_string(l.knoten) + "/" + std::to_string(l.id));
    EXPECT_EQ(Attribut(n[l.knoten], l.pfad, l.id).ByteLesen(), l.wert);
  }
  EXPECT_FALSE(Hat(n[4], {3}, 4));  // no reason without a forced braking
  EXPECT_FALSE(Hat(n[5], {3}, 6) || Hat(n[5], {3}, 7));
  EXPECT_EQ(Attribut(n[8], {2}, 2).StringLesen(), "4711");
  EXPECT_EQ(Attribut(n[8], {2}, 3).StringLesen(), "2701");
  EXPECT_EQ(Attribut(n[8], {2, 5}, 1).WordLesen(), 65);
  EXPECT_EQ(Attribut(n[8], {2, 6}, 1).WordLesen(), 150);
  EXPECT_EQ(Attribut(n[10], {2, 6}, 4).WordLesen(), 160);
  EXPECT_EQ(Attribut(n[10], {3}, 13).WordLesen(), 1);
  EXPECT_FLOAT_EQ(Attribut(n[10], {3}, 31).SingleLesen(), 1234.4f);
  EXPECT_FALSE(Hat(n[11], {}, 1));
  EXPECT_TRUE(Hat(n[11], {3}, 2) && Hat(n[12], {2, 6}, 6));

  // Only changes from now on: nothing while nothing changed, then the
  // changed function's state without its name and train type.
  Bild();
  EXPECT_TRUE(Knoten101(Lesen(s)).empty());
  relais->GeaendertSetzen(true);
  Bild();
  const auto geaendert = Lesen(s);
  const auto aenderung = Knoten101(geaendert);
  ASSERT_EQ(aenderung.size(), 2u);
  EXPECT_FALSE(Hat(aenderung[0], {}, 1) || Hat(aenderung[0], {2}, 1));
  EXPECT_EQ(Attribut(aenderung[0], {3}, 3).WordLesen(), Zwangsbremsung500Hz);
  EXPECT_EQ(Attribut(aenderung[1], {3}, 8).ByteLesen(), 1);
}

// Trainguard has no status level of its own: its node 101 carries only the
// protection base's display name, in full sends (every cycle unless only
// changes go out); its mode and targets stay on the cab's instruments.
TEST_F(Fahrpult, TrainguardSendsOnlyItsNameInANode101OfItsOwn) {
  struct Fall {
    bool nurAenderungen;
    size_t erst, danach, geaendert, alles;  // nodes 101 per cycle
  } faelle[] = {{true, 1, 0, 0, 1}, {false, 1, 1, 1, 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.nurAenderungen);
    TSimEinstellungen einstellungen;
    netz.Kontext.Einstellungen = &einstellungen;
    einstellungen.NetzwerkNurAenderungsenden = f.nurAenderungen;
    auto tg = std::make_unique<TTrainguard>();
    TTrainguard* trainguard = tg.get();
    fst.Funktionen.push_back(std::move(tg));
    TcpStream& s = Verbinden(Bedarf({101}, false, {}));
    auto zyklus = [&] {
      Bild();
      const auto liste = Lesen(s);
      return Knoten101(liste).size();
    };
    Bild();
    const auto voll = Lesen(s);
    const auto n = Knoten101(voll);
    // Full sends go out every cycle, so also in the cycles the connecting
    // took, however many a slow machine needed.
    if (f.nurAenderungen) ASSERT_EQ(n.size(), f.erst);
    else ASSERT_GE(n.size(), f.erst);
    EXPECT_EQ(Attribut(n[0], {}, 1).StringLesen(), trainguard->Anzeigename());
    EXPECT_FALSE(trainguard->Anzeigename().empty());
    EXPECT_EQ(n[0]->Attribute.size(), 1u);
    EXPECT_TRUE(n[0]->Knoten.empty());
    EXPECT_EQ(zyklus(), f.danach);
    TEreignis automodus;
    automodus.Er = 3050;
    trainguard->EreignisVerarbeiten(automodus);
    trainguard->GeaendertSetzen(true);
    EXPECT_EQ(zyklus(), f.geaendert);
    netz.AllesSenden();
    EXPECT_EQ(zyklus(), f.alles);
    pulte.clear();
    ASSERT_TRUE(Warten([&] {
      netz.PaketeAusfuehren();
      return netz.ClientListe().empty();
    }));
    fst.Funktionen.pop_back();
    netz.Kontext.Einstellungen = nullptr;
  }
}

TEST_F(Fahrpult, ADeskThatStopsReadingIsDroppedWithTheDiagnosticOfWhatCouldNotBeQueued) {
  // Only changes of the cab functions go out: the cab operation is what
  // meets the full queue.
  TSimEinstellungen einstellungen;
  netz.Kontext.Einstellungen = &einstellungen;
  einstellungen.NetzwerkNurAenderungsenden = true;
  netz.SendeKapazitaet = 2;
  TcpStream& s = Verbinden(Bedarf({}, true, {}));
  const int klein = 2048;
  ASSERT_EQ(setsockopt(s.fd(), SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein), 0);
  testsupport::MeldungsMitschnitt m;
  // Every cycle a big cab operation, until the socket and the queue are full.
  for (int i = 0; i < 2000 && netz.ClientListe().size() == 1; ++i) {
    eingabe.NetzEingaben.assign(20000, TEingabeEreignis{4, AktionZustand, 5, 300, 0.25f});
    Bild();
  }
  ASSERT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return netz.ClientListe().empty();
  }));
  // Reported once each: the dropped desk is not offered more until its
  // connection's thread has removed it.
  int gemeldet = 0, ueberlauf = 0;
  for (const auto& e : m.Eintraege()) {
    gemeldet += e.schwere == 5 && e.text == "TCP-Eintrag (Führerstandsbedienung) konnte nicht geschrieben werden";
    ueberlauf += e.text == "TCP-Client wegen Pufferüberlauf getrennt";
  }
  EXPECT_EQ(gemeldet, 1);
  EXPECT_EQ(ueberlauf, 1);
}

TEST_F(Fahrpult, InputEventsAreCheckedBeforeTheyReachTheFrameQueue) {
  TcpStream& s = Verbinden(Bedarf({}, false, {}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Fall {
    const char* was;
    Eingabe e;
    bool angenommen;
    uint8_t kommando;
  } faelle[] = {
      {"defaults: command value 5", {3, -1, 1, 1, 0.5f}, true, 5},
      {"only the low byte counts", {0x0103, 0x0107, 1, 1, 0}, true, 7},
      {"axis value beyond a byte", {3, 5, 8, -1000, 0}, true, 5},
      {"group beyond the table", {47, 5, 1, 1, 0}, false, 0},
      {"command value beyond the names", {3, 95, 1, 1, 0}, false, 0},
      {"command value 255", {3, 255, 1, 1, 0}, false, 0},
      {"unknown kind", {3, 5, 9, 1, 0}, false, 0},
      {"NaN parameter", {3, 5, 1, 1, nan}, false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    testsupport::MeldungsMitschnitt m;
    eingabe.Eingaben.clear();
    Senden(s, Eingabebytes(f.e));
    ASSERT_TRUE(Warten([&] {
      netz.PaketeAusfuehren();
      return !eingabe.Eingaben.empty() || m.Enthaelt("Fahrpult-Eingabe verworfen");
    }));
    ASSERT_EQ(eingabe.Eingaben.size(), f.angenommen ? 1u : 0u);
    if (f.angenommen) {
      EXPECT_EQ(eingabe.Eingaben[0].TstKommando, f.kommando);
      EXPECT_EQ(int32_t{eingabe.Eingaben[0].Wert}, f.e.wert);  // a copy: the record is packed
    }
  }
}

TEST_F(Fahrpult, CabOperationGoesOutWithTheLow16BitsOfEachValue) {
  TcpStream& mit = Verbinden(Bedarf({}, true, {}));
  TcpStream& ohne = Verbinden(Bedarf({}, false, {}));
  Bild();
  Lesen(mit);
  Lesen(ohne);
  eingabe.NetzEingaben.push_back({4, AktionZustand, 5, 300, 0.25f});
  eingabe.NetzEingaben.push_back({4, AktionZustand, 5, 70000, 0});
  Bild();
  EXPECT_TRUE(eingabe.NetzEingaben.empty());
  // Beside the (empty) function-state message, one cab-operation message.
  auto bedienung = [](const std::vector<std::unique_ptr<TTCPPaketKnoten>>& liste) {
    std::vector<const TTCPPaketKnoten*> b;
    for (const auto& r : liste)
      for (const auto& k : r->Knoten)
        if (k->Kennung == 0x000B) b.push_back(k.get());
    return b;
  };
  const auto liste = Lesen(mit);
  ASSERT_EQ(bedienung(liste).size(), 1u);
  const TTCPPaketKnoten& b = *bedienung(liste)[0];
  ASSERT_EQ(b.Knoten.size(), 2u);
  EXPECT_EQ(b.Knoten[0]->Attribute.at(0)->WordLesen(), 4);
  EXPECT_EQ(b.Knoten[0]->Attribute.at(3)->SmallintLesen(), 300);
  EXPECT_EQ(b.Knoten[0]->Attribute.at(4)->SingleLesen(), 0.25f);
  EXPECT_EQ(b.Knoten[1]->Attribute.at(3)->WordLesen(), 70000 & 0xFFFF);
  EXPECT_TRUE(bedienung(Lesen(ohne)).empty());
}

TEST_F(Fahrpult, ProgramControlRunsOnTheMainThreadAndPeerFileNamesStayInTheDataFolder) {
  std::vector<std::string> neustarts, zugstarts;
  int ende = 0, fahrplan = 0;
  netz.Neustart = [&](const std::string& z) { neustarts.push_back(z); };
  netz.ZugStart = [&](const std::string& z) { zugstarts.push_back(z); };
  netz.SimEnde = [&](uint8_t) { ++ende; };
  netz.FahrplanNeustart = [&] { ++fahrplan; };
  TSpielSteuerung steuerung;
  steuerung.Zugdatei = "Zuege\\RB 2701.zug";
  netz.SpielSteuerungSetzen(&steuerung);
  TcpStream& s = Verbinden(Bedarf({}, false, {}));
  testsupport::MeldungsMitschnitt m;
  for (const char* name : {"..\\..\\x", "/etc/passwd", "C:\\x.zug", "a\\..\\..\\b.zug", "\\x.zug"})
    Senden(s, Steuerung(3, name));
  Senden(s, Steuerung(2, "Zuege\\..\\..\\x.zug"));
  Senden(s, Steuerung(3, "Zuege\\RB 2701.zug"));
  Senden(s, Steuerung(2, nullptr));
  Senden(s, Steuerung(4, nullptr));
  Senden(s, Steuerung(5, nullptr));
  ASSERT_TRUE(Warten([&] {
    Bild();
    return fahrplan == 1;
  }));
  EXPECT_EQ(zugstarts, std::vector<std::string>{"Zuege\\RB 2701.zug"});
  // Without a name the game control's remembered train is restarted.
  EXPECT_EQ(neustarts, std::vector<std::string>{"Zuege\\RB 2701.zug"});
  EXPECT_EQ(ende, 1);
  int verworfen = 0;
  for (const auto& e : m.Eintraege()) verworfen += e.text.find("Zugdatei vom Netzwerk verworfen") != std::string::npos;
  EXPECT_EQ(verworfen, 6);
}

TEST_F(Fahrpult, ProgramDataOnChangeAndAnUnreadableBookletIsNotSent) {
  testsupport::TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  zug.BuchfahrplanRohDatei.Dateiname = "fehlt.txt";
  TcpStream& s = Verbinden(Bedarf({}, false, {0, 2, 4, 9}));
  testsupport::MeldungsMitschnitt m;
  Bild();
  auto items = [&] {
    std::vector<uint16_t> ids;
    for (const auto& r : Lesen(s))
      for (const auto& k : r->Knoten)
        if (k->Kennung == 0x000C)
          for (const auto& a : k->Attribute) ids.push_back(a->Kennung);
    return ids;
  };
  EXPECT_EQ(items(), std::vector<uint16_t>{2});
  EXPECT_TRUE(m.Enthaelt("Buchfahrplan nicht an Fahrpult gesendet"));
  Bild();
  EXPECT_TRUE(items().empty());
  zug.Nummer = "2703";
  dir.write("heft.txt", "Nordheim ab 8:00");
  zug.BuchfahrplanRohDatei.Dateiname = "heft.txt";
  Bild();
  EXPECT_EQ(items(), (std::vector<uint16_t>{2, 4}));
}

// A train builds its booklet when a desk first asks for it: a desk that
// wants no booklet leaves it unbuilt (building writes the search log).
TEST_F(Fahrpult, TheBookletIsBuiltOnlyWhenADeskAsksForIt) {
  TStrecke strecke;
  zug.Strecke = &strecke;
  const std::string log = RunTempVerzeichnis() + "2701.txt";
  std::filesystem::remove(log);
  TcpStream& ohne = Verbinden(Bedarf({}, false, {2}));
  Bild();
  Lesen(ohne);
  EXPECT_FALSE(std::filesystem::exists(log));
  Verbinden(Bedarf({}, false, {4}));
  Bild();
  EXPECT_TRUE(std::filesystem::exists(log));
  zug.Strecke = nullptr;
}

// What waits unread in a desk's receive buffer (-1 when it cannot be told).
int Ungelesen(TcpStream& s) {
  int n = 0;
  return ::ioctl(s.fd(), FIONREAD, &n) == 0 ? n : -1;
}

// A desk that stops taking what it is sent: when its system last took a byte
// (what waits unread changed), and when it was cut off.
struct Taub {
  TcpStream* s;
  std::string name;
  int gepuffert = -1;
  double genommen = 0, weg = -1;

  // One look, `jetzt` seconds into the test; `getrennt` says whether its
  // place is free.
  template <class Getrennt>
  void Beobachten(double jetzt, const Getrennt& getrennt) {
    if (weg >= 0) return;
    if (getrennt(name)) {
      weg = jetzt;
      return;
    }
    const int n = Ungelesen(*s);
    if (n != gepuffert) genommen = jetzt;
    gepuffert = n;
  }
};

}  // namespace

// A desk that takes nothing of what is sent to it holds its place only until
// its data has stalled for the limit; a desk that reads stays, however long
// it sends nothing.
// Desks that take nothing of what they are sent while their systems
// acknowledge every byte until their buffers are full: one that never reads
// (its system offers 1 MiB) and one that reads for 20 s and then hangs. Each
// loses its place, with the reason, once its system has taken nothing for
// the real 30 s, not before; a desk that reads stays, one with a 4 KiB
// buffer too. The stall clock is driven by the frames, 30 a second, each
// changing every value; the readers take each frame before the next.
TEST_F(Fahrpult, ADeskThatTakesNothingIsCutOffThirtySecondsAfterItsSystemStopsTakingWhileOnesThatReadStay) {
  using namespace std::chrono;
  std::atomic<int64_t> uhr{0};
  netz.SendeUhr = [&] { return steady_clock::time_point(steady_clock::duration(uhr.load())); };
  ASSERT_EQ(netz.SendeStillstand, 30000ms);
  // The frames come faster than a run's: the send queue's own bound, which
  // would cut them off first, is not what is looked at here.
  netz.SendeKapazitaet = 1 << 20;
  netz.SendeBytes = 64u << 20;
  std::vector<uint16_t> alle(PhysikGroesse::Anzahl);
  for (size_t i = 0; i < alle.size(); ++i) alle[i] = static_cast<uint16_t>(i);
  TcpStream& liest = Verbinden(Bedarf(alle, false, {}));
  TcpStream& klein = Verbinden(Bedarf(alle, false, {}), "127.0.0.1", 4096, "Klein");
  TcpStream& taub = Verbinden(Bedarf(alle, false, {}), "127.0.0.1", 512 << 10, "Taub");
  TcpStream& haengt = Verbinden(Bedarf(alle, false, {}), "127.0.0.1", 128 << 10, "Haengt");
  std::atomic<bool> haengen{false};
  std::vector<std::thread> leser;
  for (TcpStream* s : {&liest, &klein, &haengt})
    leser.emplace_back([s, &haengen, haengt = &haengt] {
      uint8_t b[65536];
      while (!(s == haengt && haengen) && s->readSome(b, sizeof b) > 0) {
      }
    });
  // Cut off: its place is free. (The reset need not reach a peer whose
  // window is shut: its system may take it for a segment out of order.)
  const auto getrennt = [&](const std::string& name) {
    const auto liste = netz.ClientListe();
    return std::find(liste.begin(), liste.end(), "Fahrpult  " + name + " (Test)") == liste.end();
  };
  std::vector<TFifo*> schlangen;
  for (TcpStream* s : {&liest, &klein}) schlangen.push_back(TClientProzessZugriff::Sendeschlange(*prozessVon[s]));
  testsupport::MeldungsMitschnitt m;
  float wert = 0;
  constexpr auto bild = duration_cast<steady_clock::duration>(duration<double>(1.0 / 30));
  const auto sekunden = [&] { return duration<double>(steady_clock::duration(uhr.load())).count(); };
  Taub taube[] = {{&taub, "Taub"}, {&haengt, "Haengt"}};
  // The frames run at most five times as fast as a run's: the send thread
  // looks at the stall once a real second, and frames left to run at the
  // machine's pace (30 simulated seconds in one real second under
  // ThreadSanitizer) would make each of its looks come a minute apart.
  constexpr double kZeitraffer = 5;
  const auto beginn = steady_clock::now();
  // Five minutes of frames at most.
  for (int i = 0; i < 300 * 30 && (taube[0].weg < 0 || taube[1].weg < 0); ++i) {
    std::this_thread::sleep_until(beginn + duration_cast<steady_clock::duration>(
                                               duration<double>(sekunden() / kZeitraffer)));
    if (sekunden() >= 20) haengen = true;
    info.Fahrzeug->Groessen.fill(++wert);
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    uhr += bild.count();
    ASSERT_TRUE(Warten([&] {
      return std::all_of(schlangen.begin(), schlangen.end(), [](TFifo* f) { return f->Anzahl() == 0; }) &&
             Ungelesen(liest) == 0 && Ungelesen(klein) == 0;
    })) << "the readers keep up";
    for (Taub& t : taube) t.Beobachten(sekunden(), getrennt);
  }
  for (const Taub& t : taube) {
    EXPECT_GE(t.genommen, 20.0) << "its system took what it did not read for a while";
    EXPECT_GE(t.weg, t.genommen + 29.9) << "not before its system has taken nothing for 30 s";
    EXPECT_LE(t.weg, t.genommen + 90.0) << "cut off at last";
  }
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return m.Enthaelt("Taub (Test): nimmt seit 30000 ms keine gesendeten Daten an") &&
           m.Enthaelt("Haengt (Test): nimmt seit 30000 ms keine gesendeten Daten an");
  }));
  RecordProperty("Messung", "taken for " + std::to_string(taube[0].genommen) + " and " +
                                std::to_string(taube[1].genommen) + " s, cut off at " + std::to_string(taube[0].weg) +
                                " and " + std::to_string(taube[1].weg) + " s");
  EXPECT_EQ(netz.ClientListe(), (std::vector<std::string>{"Fahrpult  Pult (Test)", "Fahrpult  Klein (Test)"}));
  for (TcpStream* s : {&liest, &klein}) s->shutdown();
  for (auto& t : leser) t.join();
}

// How a desk reads, with what buffer (SO_RCVBUF; 0: the system's own).
struct Leseweise {
  const char* name;
  int puffer;
  enum Art { Sofort, Takt, Stoesse, Rate, Nie, BisDann } art;
  // Takt and Stoesse: ms between reads; Rate: bytes a second; BisDann: s
  // until it hangs.
  double wert = 0;
};

// Desks at a run's pace (30 frames a second, two values changing a frame)
// under the real 30-s limit: desks that read keep their place however small
// their buffer (2, 4 and 8 KiB, no window scaling to speak of), however they
// read (at once, every 25 or 100 ms, in bursts 20 s apart, at a steady rate
// just above their data), and get what the protocol sends, each value when
// it changes, without delay: a desk paced to 16 KB/s has each value within
// half a second. Desks that take nothing, with small buffers, go once their
// system has taken nothing for 30 s: one that never reads, one that asked
// for nothing (the cab-function states alone, some twenty bytes a frame),
// one that reads for 10 s and then hangs.
TEST_F(Fahrpult, DesksThatReadKeepTheirPlaceWhateverTheirBufferOrPaceWhileDesksThatTakeNothingGo) {
  using namespace std::chrono;
  ASSERT_EQ(netz.SendeStillstand, 30000ms);
  const std::vector<Leseweise> weisen = {
      {"Sofort2k", 2048, Leseweise::Sofort},       {"Sofort4k", 4096, Leseweise::Sofort},
      {"Sofort8k", 8192, Leseweise::Sofort},       {"Takt25ms2k", 2048, Leseweise::Takt, 25},
      {"Takt25ms4k", 4096, Leseweise::Takt, 25},   {"Takt25ms8k", 8192, Leseweise::Takt, 25},
      {"Takt100ms2k", 2048, Leseweise::Takt, 100}, {"Takt100ms4k", 4096, Leseweise::Takt, 100},
      {"Takt100ms8k", 8192, Leseweise::Takt, 100}, {"Stoesse20s", 64 << 10, Leseweise::Stoesse, 20000},
      {"Stoesse5s8k", 8192, Leseweise::Stoesse, 5000}, {"Rate2k", 4096, Leseweise::Rate, 2000},
      {"Rate16k", 0, Leseweise::Rate, 16000},      {"Taub4k", 4096, Leseweise::Nie},
      {"Haengt8k", 8192, Leseweise::BisDann, 10},
  };
  const std::vector<uint16_t> werte = {0, PhysikGroesse::Geschwindigkeit};
  std::vector<TcpStream*> desks;
  for (const Leseweise& w : weisen) desks.push_back(&Verbinden(Bedarf(werte, false, {}), "127.0.0.1", w.puffer, w.name));
  TcpStream& wenig = Verbinden(Bedarf({}, false, {}), "127.0.0.1", 4096, "Wenig4k");
  const auto beginn = steady_clock::now();
  const auto sekunden = [&] { return duration<double>(steady_clock::now() - beginn).count(); };
  std::atomic<bool> halt{false};
  // The lag of each value at the desk paced to 16 KB/s, and the messages
  // that brought no value changed.
  std::vector<double> verzug;
  std::atomic<int> wiederholt{0};
  std::atomic<uint64_t> sofortBytes{0};
  std::vector<std::thread> leser;
  for (size_t i = 0; i < weisen.size(); ++i) {
    const Leseweise w = weisen[i];
    TcpStream& s = *desks[i];
    s.setReceiveTimeout(0ms);
    if (w.art == Leseweise::Nie) continue;
    leser.emplace_back([&, w] {
      uint8_t b[65536];
      const auto alles = [&] {
        for (;;) {
          const ssize_t n = ::recv(s.fd(), b, sizeof b, MSG_DONTWAIT);
          if (n > 0) continue;
          return n < 0 && (errno == EAGAIN || errno == EINTR);
        }
      };
      switch (w.art) {
        case Leseweise::Sofort:
          for (size_t n; (n = s.readSome(b, sizeof b)) > 0;)
            if (w.puffer == 4096) sofortBytes += n;
          return;
        case Leseweise::BisDann:
          while (sekunden() < w.wert && s.readSome(b, sizeof b) > 0) {
          }
          return;
        case Leseweise::Takt:
        case Leseweise::Stoesse:
          while (!halt && alles()) {
            const auto bis = steady_clock::now() + duration<double, std::milli>(w.wert);
            while (!halt && steady_clock::now() < bis) std::this_thread::sleep_for(5ms);
          }
          return;
        default: {
          GedrosseltLesen gedrosselt(s, w.wert);
          TTCPLeser l(gedrosselt);
          std::map<uint16_t, TTCPNutzlast> zuletzt;
          for (;;) {
            TTCPPaketKnoten wurzel;
            if (!wurzel.Empfangen(l, TNetzwerkRueckrufe{})) return;
            const double jetzt = sekunden();
            // Values; the cab-function states come every cycle.
            bool werteNachricht = false, neu = false;
            for (const auto& k : wurzel.Knoten)
              for (const auto& a : k->Attribute) {
                werteNachricht = true;
                auto [it, erst] = zuletzt.try_emplace(a->Kennung, a->Daten);
                neu = neu || erst || it->second != a->Daten;
                it->second = a->Daten;
                if (a->Kennung == 0 && w.wert > 10000) verzug.push_back(jetzt - a->SingleLesen());
              }
            wiederholt += werteNachricht && !neu;
          }
        }
      }
    });
  }
  // Cut off: its place is free.
  const auto getrennt = [&](const std::string& name) {
    const auto liste = netz.ClientListe();
    return std::find(liste.begin(), liste.end(), "Fahrpult  " + name + " (Test)") == liste.end();
  };
  std::vector<Taub> taube = {{desks[13], weisen[13].name}, {desks[14], weisen[14].name}, {&wenig, "Wenig4k"}};
  testsupport::MeldungsMitschnitt m;
  auto naechstes = steady_clock::now();
  float wert = 0;
  // At least 45 s, past the limit for every reader; until the desks that
  // stop taking are gone, 150 s at most.
  while (sekunden() < 45 || (std::any_of(taube.begin(), taube.end(), [](const Taub& t) { return t.weg < 0; }) &&
                             sekunden() < 150)) {
    info.Fahrzeug->Groessen[0] = static_cast<float>(sekunden());
    info.Fahrzeug->Groessen[PhysikGroesse::Geschwindigkeit] = ++wert / 2;
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    for (Taub& t : taube) t.Beobachten(sekunden(), getrennt);
    naechstes += duration_cast<steady_clock::duration>(duration<double>(1.0 / 30));
    std::this_thread::sleep_until(naechstes);
  }
  const std::vector<std::string> liste = netz.ClientListe();
  halt = true;
  std::string messung;
  for (const Taub& t : taube) {
    EXPECT_GE(t.weg, t.genommen + 29.9) << t.name << ": not before its system has taken nothing for 30 s";
    EXPECT_LE(t.weg, t.genommen + 45.0) << t.name << ": cut off at last";
    messung += t.name + " taken until " + std::to_string(t.genommen) + " s, cut off at " + std::to_string(t.weg) + " s; ";
  }
  for (size_t i = 0; i < weisen.size(); ++i) {
    if (weisen[i].art == Leseweise::Nie || weisen[i].art == Leseweise::BisDann) continue;
    EXPECT_NE(std::find(liste.begin(), liste.end(), "Fahrpult  " + std::string(weisen[i].name) + " (Test)"), liste.end())
        << weisen[i].name << " reads and keeps its place";
  }
  EXPECT_EQ(liste.size(), weisen.size() - 2);
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return std::all_of(taube.begin(), taube.end(), [&](const Taub& t) {
      return m.Enthaelt(t.name + " (Test): nimmt seit 30000 ms keine gesendeten Daten an");
    });
  }));
  for (TcpStream* s : desks) s->shutdown();
  for (auto& t : leser) t.join();
  // Each value within half a second at the slow desk, nothing sent twice.
  ASSERT_GT(verzug.size(), 30u * 30);
  std::sort(verzug.begin(), verzug.end());
  const double median = verzug[verzug.size() / 2], p95 = verzug[verzug.size() * 95 / 100];
  EXPECT_LT(p95, 0.5) << "lag of the values at 16 KB/s, 95th percentile";
  EXPECT_EQ(wiederholt, 0) << "messages that changed no value";
  RecordProperty("Messung", messung + "lag at 16 KB/s: median " + std::to_string(median) + " s, 95th percentile " +
                                std::to_string(p95) + " s, most " + std::to_string(verzug.back()) + " s; a desk got " +
                                std::to_string(static_cast<double>(sofortBytes) / sekunden()) + " bytes a second");
}

// A desk that reads every byte, but more slowly than the run sends it (a
// small buffer on a poor link): it asked for every value and for the cab
// operation, and takes a quarter of what the run would send it. It keeps
// its place, the values it reads stay current to within seconds, and every
// command of the cab operation reaches it, in order: only values that newer
// ones of the same quantity replaced are left out. The bounds are small here
// (16 KiB of queue) so that the history, kept whole, fills them within
// seconds, as it fills the program's own within minutes.
TEST_F(Fahrpult, ADeskThatReadsMoreSlowlyThanTheRunSendsKeepsItsPlaceWithCurrentValuesAndEveryCommand) {
  using namespace std::chrono;
  netz.SendeBytes = 16u << 10;
  netz.SendePuffer = 4096;
  netz.SendeIntervall = 0.25 / 86400;
  std::vector<uint16_t> alle(PhysikGroesse::Anzahl);
  for (size_t i = 0; i < alle.size(); ++i) alle[i] = static_cast<uint16_t>(i);
  TcpStream& s = Verbinden(Bedarf(alle, true, {}), "127.0.0.1", 2048, "Langsam");
  const auto beginn = steady_clock::now();
  const auto sekunden = [&] { return duration<double>(steady_clock::now() - beginn).count(); };
  // What the desk read: the lag of value 0 (the time it was sent), and the
  // commands' numbers (their Param).
  std::mutex mutex;
  std::vector<std::pair<double, double>> verzug;
  std::vector<float> befehle;
  std::atomic<uint64_t> gelesen{0};
  std::thread leser([&] {
    s.setReceiveTimeout(0ms);
    GedrosseltLesen gedrosselt(s, 1000);
    TTCPLeser l(gedrosselt);
    for (;;) {
      TTCPPaketKnoten wurzel;
      if (!wurzel.Empfangen(l, TNetzwerkRueckrufe{})) return;
      gelesen += wurzel.Umfang();
      const double jetzt = sekunden();
      std::lock_guard lock(mutex);
      for (const auto& k : wurzel.Knoten) {
        for (const auto& a : k->Attribute)
          if (k->Kennung == 0x000A && a->Kennung == 0) verzug.emplace_back(jetzt, jetzt - a->SingleLesen());
        if (k->Kennung == 0x000B)
          for (const auto& e : k->Knoten) befehle.push_back(e->Attribute.at(4)->SingleLesen());
      }
    }
  });
  const auto getrennt = [&] { return netz.ClientListe().empty(); };
  testsupport::MeldungsMitschnitt m;
  float befehl = 0;
  auto naechstes = steady_clock::now();
  while (sekunden() < 25 && !getrennt()) {
    // Every value changes every frame; a command every 10 frames.
    const double t = sekunden();
    for (size_t i = 0; i < PhysikGroesse::Anzahl; ++i) info.Fahrzeug->Groessen[i] = static_cast<float>(t);
    if (static_cast<int>(t * 30) % 10 == 0) eingabe.NetzEingaben.push_back({4, AktionZustand, 5, 1, ++befehl});
    netz.PaketeAusfuehren();
    netz.ZyklischSenden();
    naechstes += duration_cast<steady_clock::duration>(duration<double>(1.0 / 30));
    std::this_thread::sleep_until(naechstes);
  }
  const double dauer = sekunden();
  EXPECT_FALSE(getrennt()) << "cut off after " << dauer << " s";
  // The rest reaches it once the run stops sending.
  EXPECT_TRUE(Warten([&] {
    std::lock_guard lock(mutex);
    return befehle.size() >= static_cast<size_t>(befehl);
  }, 60s)) << "every command reaches the desk";
  s.shutdown();
  leser.join();
  std::vector<float> erwartet(static_cast<size_t>(befehl));
  for (size_t i = 0; i < erwartet.size(); ++i) erwartet[i] = static_cast<float>(i + 1);
  EXPECT_EQ(befehle, erwartet) << "every command, once, in order";
  double spaet = 0;
  for (const auto& [wann, wie] : verzug)
    if (wann >= 10 && wann <= dauer) spaet = std::max(spaet, wie);
  EXPECT_LT(spaet, 15.0) << "the lag of the values stays bounded";
  const double rate = static_cast<double>(gelesen) / sekunden();
  RecordProperty("Messung", "read " + std::to_string(rate) + " bytes a second; worst lag after 10 s: " +
                                std::to_string(spaet) + " s");
  std::printf("slow desk: read %.0f bytes a second; worst lag after 10 s: %.1f s\n", rate, spaet);
}

// Desks on lines of their own (network namespaces joined by tun lines, the
// real kernels' TCP on both ends). Each line: its delay each way, the
// desk's receive buffer, how it reads, when its cable is pulled and put
// back, what share of the packets it loses.
struct Linie {
  std::string name;
  std::chrono::milliseconds laufzeit;
  int puffer = 0;          // SO_RCVBUF, 0: the system's own
  double lesen = 0;        // bytes a second it reads (0: at once, -1: never)
  double aus = -1, ein = -1;  // its link drops and comes back (-1: never)
  double verlust = 0;
  // Dead towards the desk only: the desk still sends now and then.
  bool einweg = false;
};

struct FahrpultLeitung : Fahrpult {
  std::unique_ptr<testsupport::Leitungen> leitungen;
  // When each desk lost its place, when it first read a value sent after its
  // link came back, and the lag of the values it read (when read, how old).
  std::vector<double> weg;
  std::vector<std::atomic<double>> wiederDa;
  std::vector<std::vector<std::pair<double, double>>> verzug;
  std::vector<std::string> adressen;

  // Lines of these delays, with the server listening on every one; none
  // when this machine gives none (the test is then skipped, or run again in
  // a user namespace of its own and its result taken).
  void Aufbauen(const std::vector<std::chrono::milliseconds>& laufzeiten) {
    std::string fehler;
    bool verweigert = false;
    leitungen = testsupport::Leitungen::Aufbauen(laufzeiten, fehler, verweigert);
    if (!leitungen) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string ausgabe;
      const int status = verweigert ? testsupport::InEigenemNamensraum(
                                          std::string(test->test_suite_name()) + "." + test->name(), ausgabe)
                                    : -1;
      if (status < 0) GTEST_SKIP() << "no hosts of its own on this machine: " << fehler << "; " << ausgabe;
      std::printf("%s", ausgabe.c_str());
      // Refused there too: skipped, not passed.
      if (status == 0 && ausgabe.find("[  SKIPPED ]") != std::string::npos)
        GTEST_SKIP() << "no hosts of its own on this machine, in a user namespace either";
      EXPECT_EQ(status, 0) << "the test in a user namespace of its own";
      return;
    }
    netz.ServerStoppen();
    adressen.clear();
    for (size_t i = 0; i < laufzeiten.size(); ++i) adressen.push_back(testsupport::Leitungen::ServerAdresse(i));
    bool ok = false;
    leitungen->Im(testsupport::Leitungen::kServer, [&] { ok = netz.ServerStarten(adressen, 0); });
    if (!ok) leitungen.reset();
    EXPECT_TRUE(ok);
  }

  // Connects a desk asking for values 0 (the time it was sent) and the
  // speed on line i.
  TcpStream& PultVerbinden(size_t i, const Linie& l) {
    const std::vector<uint16_t> werte = {0, PhysikGroesse::Geschwindigkeit};
    const std::string von = testsupport::Leitungen::PultAdresse(i), ziel = testsupport::Leitungen::ServerAdresse(i);
    TcpStream* s = nullptr;
    EXPECT_TRUE(leitungen->Im(i, [&] {
      s = &Verbinden(Bedarf(werte, false, {}), von.c_str(), l.puffer, l.name.c_str(), ziel.c_str());
    }));
    return *s;
  }

  bool Getrennt(const std::string& name) {
    const auto liste = netz.ClientListe();
    return std::find(liste.begin(), liste.end(), "Fahrpult  " + name + " (Test)") == liste.end();
  }

  // Runs a run's frames (30 a second, two values changing a frame) for the
  // desks of `linien`, pulling and putting back their cables, until `fertig`
  // says so or `hoechstens` seconds have passed. `taub`: desks that take
  // nothing, watched.
  template <class Fertig>
  void Fahren(const std::vector<Linie>& linien, double hoechstens, std::vector<Taub>& taub, const Fertig& fertig) {
    using namespace std::chrono;
    const size_t n = linien.size();
    std::vector<TcpStream*> desks(n);
    for (size_t i = 0; i < n; ++i) {
      desks[i] = &PultVerbinden(i, linien[i]);
      if (linien[i].verlust > 0) leitungen->Verlust(i, linien[i].verlust);
    }
    for (Taub& t : taub) {
      const auto it = std::find_if(linien.begin(), linien.end(), [&](const Linie& l) { return l.name == t.name; });
      t.s = desks[static_cast<size_t>(it - linien.begin())];
    }
    weg.assign(n, -1);
    wiederDa = std::vector<std::atomic<double>>(n);
    for (auto& w : wiederDa) w = -1;
    verzug.assign(n, {});
    std::vector<std::mutex> verzugMutex(n);
    const auto beginn = steady_clock::now();
    const auto sekunden = [&] { return duration<double>(steady_clock::now() - beginn).count(); };
    std::vector<std::thread> leser;
    for (size_t i = 0; i < n; ++i) {
      if (linien[i].lesen < 0) continue;
      leser.emplace_back([&, i] {
        TcpStream& s = *desks[i];
        s.setReceiveTimeout(0ms);
        GedrosseltLesen gedrosselt(s, linien[i].lesen);
        TTCPLeser l(linien[i].lesen > 0 ? static_cast<platform::net::Stream&>(gedrosselt) : s);
        for (;;) {
          TTCPPaketKnoten wurzel;
          if (!wurzel.Empfangen(l, TNetzwerkRueckrufe{})) return;
          const double jetzt = sekunden();
          for (const auto& k : wurzel.Knoten)
            for (const auto& a : k->Attribute) {
              if (a->Kennung != 0) continue;
              const double gesendet = a->SingleLesen();
              {
                std::lock_guard lock(verzugMutex[i]);
                verzug[i].emplace_back(jetzt, jetzt - gesendet);
              }
              if (linien[i].ein >= 0 && gesendet >= linien[i].ein && wiederDa[i] < 0) wiederDa[i] = jetzt;
            }
        }
      });
    }
    std::vector<bool> gezogen(n, false);
    std::vector<double> gesendet(n, 0);
    auto naechstes = steady_clock::now();
    float wert = 0;
    while (!fertig(sekunden()) && sekunden() < hoechstens) {
      const double t = sekunden();
      for (size_t i = 0; i < n; ++i) {
        const Linie& l = linien[i];
        if (l.aus >= 0 && t >= l.aus && !gezogen[i]) {
          leitungen->Ziehen(i, l.einweg ? testsupport::Leitungen::Richtung::ZumPult
                                        : testsupport::Leitungen::Richtung::Beide);
          gezogen[i] = true;
        }
        if (l.ein >= 0 && t >= l.ein) leitungen->Stecken(i);
        if (weg[i] < 0 && Getrennt(l.name)) weg[i] = t;
        // A message that asks for nothing: its segments reach the server.
        if (l.einweg && weg[i] < 0 && t >= gesendet[i] + 5) {
          gesendet[i] = t;
          Bytes leer;
          Knoten(leer, 2);
          Ende(leer);
          desks[i]->writeAll(leer.data(), leer.size());
        }
      }
      info.Fahrzeug->Groessen[0] = static_cast<float>(t);
      info.Fahrzeug->Groessen[PhysikGroesse::Geschwindigkeit] = ++wert / 2;
      netz.PaketeAusfuehren();
      netz.ZyklischSenden();
      for (Taub& tb : taub) tb.Beobachten(t, [&](const std::string& name) { return Getrennt(name); });
      naechstes += duration_cast<steady_clock::duration>(duration<double>(1.0 / 30));
      std::this_thread::sleep_until(naechstes);
    }
    for (TcpStream* s : desks) s->shutdown();
    for (auto& t : leser) t.join();
  }

  // The largest lag of what desk i read from `ab` seconds on.
  double GroessterVerzug(size_t i, double ab) const {
    double m = 0;
    for (const auto& [wann, wie] : verzug[i])
      if (wann >= ab) m = std::max(m, wie);
    return m;
  }
};

// Desks on lines of round trips of 0.2 and 0.6 s, reading every value of a
// run's frames, whose links drop for about 40 s: the server's own system,
// backing off its retransmissions, would try again only 10 to 35 s after
// such a link came back, and a desk that only reads tells it nothing. Each
// keeps its place and, where the system lets the server bound its retry
// interval, has values again within 5 s of its link's return; one with a 2
// KiB buffer read slowly too. A desk with a 4 KiB buffer on a line of 0.4 s
// that loses a tenth of its packets keeps its place with values of bounded
// lag. A desk whose link stays down goes 2 minutes after it last took
// anything; so does one whose link is dead towards it only, though its own
// messages still reach the server; one whose system answers but that takes
// nothing goes, as everywhere, 30 s after its system stopped taking.
TEST_F(FahrpultLeitung, DesksWhoseLinksDropKeepTheirPlaceAndGetValuesSoonAfterWhileUnreachableOnesGo) {
  using namespace std::chrono;
  const std::vector<Linie> linien = {
      {"Liest200", 100ms, 0, 0, 5, 45},          {"Liest600", 300ms, 0, 0, 5, 47},
      {"Klein200", 100ms, 2048, 16000, 5, 44},   {"Verlust400", 200ms, 4096, 0, -1, -1, 0.1},
      {"Weg600", 300ms, 0, 0, 5, -1},            {"Einweg600", 300ms, 0, 0, 5, -1, 0, true},
      {"Taub600", 300ms, 4096, -1, -1, -1},
  };
  std::vector<milliseconds> laufzeiten;
  for (const Linie& l : linien) laufzeiten.push_back(l.laufzeit);
  Aufbauen(laufzeiten);
  if (!leitungen) return;
  ASSERT_EQ(netz.SendeStillstand, 30000ms);
  ASSERT_EQ(netz.SendeUnerreichbar, 120000ms);
  const bool begrenzt = TcpStream::retryIntervalBounded();
  std::vector<Taub> taub = {{nullptr, "Taub600"}};
  testsupport::MeldungsMitschnitt m;
  Fahren(linien, 200, taub, [&](double t) {
    for (size_t i : {0u, 1u, 2u})
      if (weg[i] < 0 && (wiederDa[i] < 0 || t < wiederDa[i] + 5)) return false;
    return weg[4] >= 0 && weg[5] >= 0 && taub[0].weg >= 0;
  });
  std::string messung;
  for (size_t i : {0u, 1u, 2u}) {
    const Linie& l = linien[i];
    EXPECT_LT(weg[i], 0.0) << l.name << " cut off " << weg[i] - l.ein << " s after its link came back";
    EXPECT_GE(wiederDa[i], 0.0) << l.name << " gets the values again once its link is back";
    if (begrenzt) {
      EXPECT_LT(wiederDa[i] - l.ein, 5.0) << l.name << ": values again within 5 s of its link's return";
    }
    messung += l.name + " down " + std::to_string(l.ein - l.aus) + " s, values again " +
               std::to_string(wiederDa[i] - l.ein) + " s after its link came back; ";
  }
  EXPECT_LT(weg[3], 0.0) << "the desk on the lossy line keeps its place";
  const double verlustVerzug = GroessterVerzug(3, 20);
  EXPECT_LT(verlustVerzug, 30.0) << "the lag of the desk on the lossy line stays bounded";
  for (size_t i : {4u, 5u}) {
    EXPECT_GE(weg[i], linien[i].aus + 119.9) << linien[i].name << ": not before 2 minutes without taking anything";
    EXPECT_LE(weg[i], linien[i].aus + 130.0) << linien[i].name << ": cut off at last";
  }
  EXPECT_GE(taub[0].weg, taub[0].genommen + 29.9) << "not before its system has taken nothing for 30 s";
  EXPECT_LE(taub[0].weg, taub[0].genommen + 45.0) << "cut off at last";
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return m.Enthaelt("Weg600 (Test): seit 120000 ms nicht erreichbar") &&
           m.Enthaelt("Einweg600 (Test): seit 120000 ms nicht erreichbar") &&
           m.Enthaelt("Taub600 (Test): nimmt seit 30000 ms keine gesendeten Daten an");
  }, 2000ms));
  messung += "lossy line: worst lag " + std::to_string(verlustVerzug) + " s; unreachable ones cut off " +
             std::to_string(weg[4] - linien[4].aus) + " and " + std::to_string(weg[5] - linien[5].aus) +
             " s after their links dropped; one that takes nothing cut off " +
             std::to_string(taub[0].weg - taub[0].genommen) + " s after its system stopped taking" +
             (begrenzt ? "" : " (this system does not let the server bound its retry interval)");
  RecordProperty("Messung", messung);
  std::printf("%s\n", messung.c_str());
}

// When every desk place is held and holders leave the server unanswered (their
// links are down), a newcomer takes the place of the one unanswered longest
// once it has been so for 30 s; until then newcomers are refused, and a
// holder whose link comes back within the 30 s keeps its place and its values.
TEST_F(FahrpultLeitung, ANewcomerTakesThePlaceOfTheDeskUnansweredLongestPastThirtySeconds) {
  using namespace std::chrono;
  netz.Plaetze.Fahrpulte = 2;
  const std::vector<Linie> linien = {
      {"Halter1", 100ms, 0, 0, 1, -1}, {"Halter2", 100ms, 0, 0, 12, 38},
      {"Frueh", 100ms},                {"Spaet", 100ms},
  };
  std::vector<milliseconds> laufzeiten;
  for (const Linie& l : linien) laufzeiten.push_back(l.laufzeit);
  Aufbauen(laufzeiten);
  if (!leitungen) return;
  ASSERT_EQ(netz.Plaetze.Unbeantwortet, 30000ms);
  testsupport::MeldungsMitschnitt m;
  std::vector<Taub> keine;
  // A newcomer's hello and needs: refused while the holders are within the
  // grace, taken once the first has left the server unanswered past it.
  const auto neu = [&](size_t i) {
    const std::string von = testsupport::Leitungen::PultAdresse(i), ziel = testsupport::Leitungen::ServerAdresse(i);
    std::unique_ptr<TcpStream> s;
    leitungen->Im(i, [&] { s = VerbindenVon(von.c_str(), netz.Port(), 0, ziel.c_str()); });
    if (!s) return s;
    Bytes b = Hello(2, 2, linien[i].name, "Test");
    const Bytes bedarf = Bedarf({0}, false, {});
    b.insert(b.end(), bedarf.begin(), bedarf.end());
    s->writeAll(b.data(), b.size());
    return s;
  };
  std::unique_ptr<TcpStream> frueh, spaet;
  bool fruehAbgewiesen = false;
  // Where the system backs its retries off, the second holder is found again
  // only at its next try, up to half a minute after its link came back.
  Fahren({linien[0], linien[1]}, 150, keine, [&](double t) {
    netz.BefehleAusfuehren();
    if (t >= 20 && !frueh) frueh = neu(2);
    if (frueh && !fruehAbgewiesen)
      fruehAbgewiesen = m.Enthaelt("Frueh (Test): alle 2 Plätze für Fahrpulte belegt");
    if (t >= 34 && !spaet) spaet = neu(3);
    return spaet && !Getrennt("Spaet") && wiederDa[1] >= 0 && t > wiederDa[1] + 2;
  });
  EXPECT_TRUE(fruehAbgewiesen) << "refused while both holders are within the grace";
  EXPECT_FALSE(Getrennt("Spaet")) << "the newcomer past the grace has a place";
  EXPECT_GE(weg[0], 0.0) << "the desk unanswered longest gave its place";
  EXPECT_LT(weg[1], 0.0) << "the desk whose link came back within the grace kept its place";
  EXPECT_GE(wiederDa[1], 0.0) << "and gets its values again";
  EXPECT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return m.Enthaelt("Halter1 (Test): verdrängt, alle 2 Plätze für Fahrpulte belegt, seit mindestens 30000 ms "
                      "nicht erreichbar");
  }, 2000ms));
}

// Measurements for outages of desks on lines of their own, run by
// scripts/netzwerk-ausfall.sh: ROVU_AUSFALL_PULTE desks (8), their links
// down ROVU_AUSFALL_SEKUNDEN (60; 0: never), on lines of 0.2, 0.4 and 0.6 s
// round trips losing ROVU_AUSFALL_VERLUST of their packets (0), with
// receive buffers of ROVU_AUSFALL_PUFFER bytes (0: the system's own), for
// ROVU_AUSFALL_DAUER seconds at least (the outage and 30 s). With
// ROVU_AUSFALL_SYSTEMABSTAND the server leaves its system's retry interval
// as the system has it, as on systems that cannot bound it.
TEST_F(FahrpultLeitung, Ausfallmessung) {
  using namespace std::chrono;
  const auto zahl = [](const char* name, double vorgabe) {
    const char* w = std::getenv(name);
    return w ? std::atof(w) : vorgabe;
  };
  if (!std::getenv("ROVU_AUSFALL_PULTE")) GTEST_SKIP() << "a measurement: scripts/netzwerk-ausfall.sh runs it";
  if (std::getenv("ROVU_AUSFALL_SYSTEMABSTAND")) netz.Wiederholabstand = 0ms;
  const auto n = static_cast<size_t>(zahl("ROVU_AUSFALL_PULTE", 8));
  const double aus = zahl("ROVU_AUSFALL_SEKUNDEN", 60), verlust = zahl("ROVU_AUSFALL_VERLUST", 0);
  const int puffer = static_cast<int>(zahl("ROVU_AUSFALL_PUFFER", 0));
  const double dauer = std::max(zahl("ROVU_AUSFALL_DAUER", 0), aus + 35);
  std::vector<Linie> linien;
  std::vector<milliseconds> laufzeiten;
  for (size_t i = 0; i < n; ++i) {
    const milliseconds laufzeit(100 * (1 + i % 3));
    // The links drop a little apart, as they do.
    const double ab = 5 + 0.1 * static_cast<double>(i);
    linien.push_back({"Pult" + std::to_string(i), laufzeit, puffer, 0, aus > 0 ? ab : -1, aus > 0 ? ab + aus : -1,
                      verlust});
    laufzeiten.push_back(laufzeit);
  }
  Aufbauen(laufzeiten);
  if (!leitungen) return;
  std::vector<Taub> keine;
  Fahren(linien, dauer, keine, [](double) { return false; });
  std::vector<double> zurueck, verzugEnde;
  size_t getrennt = 0;
  for (size_t i = 0; i < n; ++i) {
    if (weg[i] >= 0) ++getrennt;
    if (aus > 0 && wiederDa[i] >= 0) zurueck.push_back(wiederDa[i] - linien[i].ein);
    verzugEnde.push_back(GroessterVerzug(i, aus > 0 ? linien[i].ein + 5 : 20));
  }
  std::sort(zurueck.begin(), zurueck.end());
  std::sort(verzugEnde.begin(), verzugEnde.end());
  std::printf("Ausfallmessung: %zu desks, links down %.0f s, loss %.2f, buffer %d: %zu cut off; values again "
              "after their links came back: %zu desks, min %.1f s, median %.1f s, max %.1f s; worst lag once back "
              "(or after 20 s): median %.1f s, max %.1f s\n",
              n, aus, verlust, puffer, getrennt, zurueck.size(), zurueck.empty() ? -1.0 : zurueck.front(),
              zurueck.empty() ? -1.0 : zurueck[zurueck.size() / 2], zurueck.empty() ? -1.0 : zurueck.back(),
              verzugEnde[verzugEnde.size() / 2], verzugEnde.back());
  EXPECT_EQ(getrennt, 0u);
}

// Desks sending refused events without pause: each peer address gets a few
// reports a second and all of them together a few more, the rest counted in
// one line when the second is over; a peer that connects anew goes on where
// its address stood.
TEST_F(Fahrpult, RefusedEventsAreReportedAFewPerPeerAddressAndSecondAndTheRestCounted) {
  double uhr = 1.0;
  netz.Echtzeit = [&] { return uhr; };
  const auto flut = [](int n) {
    Bytes bytes;
    for (int i = 0; i < n; ++i) {
      const Bytes e = Eingabebytes({250, 5, 1, 1, 0});
      bytes.insert(bytes.end(), e.begin(), e.end());
    }
    return bytes;
  };
  testsupport::MeldungsMitschnitt m;
  const auto zaehlen = [&](const std::string& text) {
    int n = 0;
    for (const auto& e : m.Eintraege()) n += e.text.find(text) != std::string::npos;
    return n;
  };
  // Sends `n` refused events from a new desk and executes them.
  const auto fluten = [&](const char* von, int n) {
    TcpStream& s = Verbinden(Bedarf({}, false, {}), von);
    Senden(s, flut(n));
    EXPECT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == static_cast<size_t>(n); }));
    netz.PaketeAusfuehren();
    return &s;
  };
  TcpStream* a = fluten("127.0.0.1", 40);
  EXPECT_EQ(zaehlen("Fahrpult-Eingabe verworfen"), 8);
  EXPECT_EQ(zaehlen("Befehlsgruppe 250 unbekannt"), 8);
  // The desk goes and comes again: its address has had its share.
  std::erase_if(pulte, [&](const auto& p) { return p.get() == a; });
  ASSERT_TRUE(Warten([&] { return netz.ClientListe().empty(); }));
  fluten("127.0.0.1", 20);
  EXPECT_EQ(zaehlen("Fahrpult-Eingabe verworfen"), 8) << "a new connection does not start afresh";
  // Another host has its own; a third finds the share of all taken.
  fluten("127.0.0.2", 20);
  EXPECT_EQ(zaehlen("Fahrpult-Eingabe verworfen"), 16);
  fluten("127.0.0.3", 20);
  EXPECT_EQ(zaehlen("Fahrpult-Eingabe verworfen"), 16);
  EXPECT_EQ(zaehlen("unterdrückt"), 0) << "the count waits for the second to end";
  uhr += 0.5 / 86400.0;
  netz.PaketeAusfuehren();
  EXPECT_EQ(zaehlen("unterdrückt"), 0);
  uhr += 0.5 / 86400.0;
  netz.PaketeAusfuehren();
  const auto warnungen = m.Eintraege();
  EXPECT_EQ(std::count_if(warnungen.begin(), warnungen.end(), [](const auto& e) { return e.schwere == 2; }), 17);
  EXPECT_TRUE(m.Enthaelt(
      "84 weitere Meldungen zu TCP-Nachrichten unterdrückt (3 Adressen, die meisten von Fahrpult  Pult (Test), 127.0.0.1: 52)"));
  // The next second reports anew.
  TcpStream& b = *pulte.back();
  Senden(b, flut(1));
  ASSERT_TRUE(Warten([&] {
    netz.PaketeAusfuehren();
    return zaehlen("Fahrpult-Eingabe verworfen") == 17;
  }));
}

// Commands the connections hand to the main thread beyond what it keeps
// between two frames are dropped, and counted once per drain.
TEST_F(Fahrpult, CommandsBeyondWhatAFrameKeepsAreCountedOncePerDrain) {
  int enden = 0;
  netz.SimEnde = [&](uint8_t) { ++enden; };
  TcpStream& s = Verbinden(Bedarf({}, false, {}));
  Bytes b;
  for (int i = 0; i < 300; ++i) {
    const Bytes n = Steuerung(4, nullptr);
    b.insert(b.end(), n.begin(), n.end());
  }
  Senden(s, b);
  ASSERT_TRUE(Warten([&] { return netz.Fifo->Anzahl() == 300; }));
  // The main thread's queue reports the drop through the platform's
  // diagnostics, which the program routes into the message output.
  PlattformMeldungenUmleiten();
  testsupport::MeldungsMitschnitt m;
  netz.PaketeAusfuehren();
  EXPECT_EQ(enden, 0) << "commands wait for the point between frames";
  netz.BefehleAusfuehren();
  platform::setDiagnosticSink({});
  EXPECT_EQ(enden, 256);
  ASSERT_EQ(m.Anzahl(), 1u);
  EXPECT_NE(m.Eintraege()[0].text.find("44 Befehle vom Netzwerk verworfen"), std::string::npos);
  netz.PaketeAusfuehren();
  netz.BefehleAusfuehren();
  EXPECT_EQ(m.Anzahl(), 1u);
  EXPECT_EQ(enden, 256);
}

// Commands act in the order the peer sent them, and without a frame: a paused
// run executes no messages, yet a train start sent before a timetable restart
// must not be overtaken by it.
TEST_F(Fahrpult, ProgramControlKeepsThePeersOrderWhileNoFrameRuns) {
  std::vector<std::string> folge;
  netz.ZugStart = [&](const std::string& z) { folge.push_back("ZugStart " + z); };
  netz.SimEnde = [&](uint8_t) { folge.push_back("SimEnde"); };
  netz.FahrplanNeustart = [&] { folge.push_back("FahrplanNeustart"); };
  TSpielSteuerung steuerung;
  netz.SpielSteuerungSetzen(&steuerung);
  TcpStream& s = Verbinden(Bedarf({}, false, {}));
  Senden(s, Steuerung(3, "Zuege\\RB 2701.zug"));
  Senden(s, Steuerung(4, nullptr));
  Senden(s, Steuerung(5, nullptr));
  // Only the main thread's queue is worked off; no message is executed.
  ASSERT_TRUE(Warten([&] {
    netz.BefehleAusfuehren();
    return folge.size() == 3;
  }));
  EXPECT_EQ(folge, (std::vector<std::string>{"ZugStart Zuege\\RB 2701.zug", "SimEnde", "FahrplanNeustart"}));
}
