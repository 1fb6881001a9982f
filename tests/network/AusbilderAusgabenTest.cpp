// Trainer stations on the demo run over loopback: the files that describe
// the run once, switch and route reports on change, written orders and
// results while marked, and what each station was sent kept per station.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include <sys/socket.h>

#include "AusbilderStation.h"
#include "DemoLauf.h"
#include "FifoZugriff.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuVerzeichnisse.h"
#include "network/RovuAusbilderProzess.h"
#include "network/RovuNetzwerk.h"
#include "platform/fs/DataPath.h"
#include "run/RunVerzeichnisse.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

using namespace testclient;

// The demo data folder, the cab's services and a registry of the test's own.
class AusbilderDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    netz.SendeIntervall = 0;
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
  }
  void TearDown() override {
    netz.ServerStoppen();
  }
  // The switches of the route as a station's memory holds them.
  static std::vector<std::pair<TStreckenelement*, bool>> Weichen(const TStrecke& strecke) {
    std::vector<std::pair<TStreckenelement*, bool>> w;
    for (const auto& r : strecke.Referenzpunkte)
      if (r->RefTyp == 3 && strecke.Element(r->StrElement)) w.emplace_back(strecke.Element(r->StrElement), r->StrNorm);
    return w;
  }
  // Sets the first route that stands free and can be set.
  static TStwFahrstrasse* RouteStellen(const TStrecke& strecke) {
    for (const auto& f : strecke.Fahrstrassen)
      if (!f->Gestellt && f->FahrstrStart.Element && f->FahrstrasseStellen(false, 0, 0) == XMLErgebnisOK) return f.get();
    return nullptr;
  }
  static size_t NichtAufNull(const TStrecke& strecke) {
    size_t n = 0;
    for (auto [e, r] : Weichen(strecke)) n += e->Weichenlage(r) != 0;
    return n;
  }

  testsupport::ScopedRegistryFolder registry_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  TRovuNetzwerk netz;
};

TEST_F(AusbilderDemo, ReportsFollowTheRunCycleByCycleAndEachStationKeepsItsOwnMarks) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TStrecke& strecke = *lauf.Lauf.Strecke;
  TStwFahrplan& fahrplan = *lauf.Lauf.Fahrplan;
  netz.KontextSetzen(lauf.Fuehrerstand(), lauf.Zug, nullptr, &lauf.Geraete, &strecke, &fahrplan);
  // The run asks the network whether a station takes its orders and results.
  fahrplan.BefehleAnAusbilder = [this] { return netz.Befehlsausbilder() > 0; };
  fahrplan.ErgebnisseAnAusbilder = [this] { return netz.Ergebnisausbilder() > 0; };
  fahrplan.ErgebnisAnAusbilder = [this](TZug& z) { return netz.ErgebnisSenden(z); };

  // B connects only once A is the server's first client: the server numbers
  // its clients in the order it took them, and the marks are checked by number.
  AusbilderStation a(netz.Port(), "A", {0x000A, 0x000B, 0x000C, 0x000D, 0x000F, 0x0011, 0x0012, 0x0013});
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
  AusbilderStation b(netz.Port(), "B", {0x000D, 0x000E, 0x0010});
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 2; }));
  // One cycle; its last position shows that all of it arrived, since a
  // position goes behind everything queued before it. The main thread never
  // waits for a send thread: a root that finds the queue busy goes out with
  // the next cycle, and a cycle that left roots waiting may have sent no
  // position. Each position is awaited before the next cycle, since a newer
  // position takes the place of one still queued for a slow station.
  size_t positionen = 0;
  auto zyklus = [&] {
    netz.PaketeAusfuehren();
    do {
      netz.ZyklischSenden();
      if (netz.SendenWartet()) continue;
      ++positionen;
      ASSERT_TRUE(a.WartenAuf(0x000D, positionen));
      ASSERT_TRUE(b.WartenAuf(0x000D, positionen));
    } while (netz.SendenWartet());
  };
  zyklus();
  zyklus();
  EXPECT_EQ(netz.AngeforderteDaten(0), "a\r\nb\r\nc\r\nd\r\nf\r\n11\r\n12\r\n13\r\n");
  EXPECT_EQ(netz.AngeforderteDaten(1), "d\r\ne\r\n10\r\n");
  EXPECT_EQ(netz.Befehlsausbilder(), 1);

  // Files once: the modules, then every signal file once though signals share them.
  std::vector<std::string> module;
  for (const Ausgabe& m : a.Alle(0x000B)) module.push_back(m.Text(1));
  ASSERT_GE(module.size(), 3u);
  EXPECT_EQ(module[0], fahrplan.Moduldatei(0)->Datei.Dateiname);
  EXPECT_EQ(module[1], fahrplan.Moduldatei(1)->Datei.Dateiname);
  std::vector<std::string> signaldateien;
  for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n)
    for (bool r : {true, false})
      if (const TInfoEineRichtung* i = strecke.Element(n) ? strecke.Element(n)->InfoRichtung(r) : nullptr; i && i->Signal)
        i->Signal->DateienAuflisten(signaldateien);
  const std::set<std::string> einmal(signaldateien.begin(), signaldateien.end());
  ASSERT_LT(einmal.size(), signaldateien.size());  // the demo's signals do share files
  EXPECT_EQ(std::vector<std::string>(module.begin() + 2, module.end()),
            std::vector<std::string>(einmal.begin(), einmal.end()));
  std::ifstream erstes(platform::resolveDataPath(module[0], Datenverzeichnis), std::ios::binary);
  const std::string inhalt((std::istreambuf_iterator<char>(erstes)), std::istreambuf_iterator<char>());
  EXPECT_EQ(a.Alle(0x000B)[0].Text(2), inhalt);
  EXPECT_EQ(a.Anzahl(0x000C), fahrplan.Zuege.size());
  ASSERT_EQ(a.Anzahl(0x000A), 1u);
  EXPECT_EQ(a.Alle(0x000A)[0].Text(1), "Fahrplaene\\Demo\\Demo.fpn");
  const Ausgabe pos = a.Alle(0x000D).back();
  EXPECT_EQ(pos.Text(1), "2701");
  EXPECT_TRUE(std::isfinite(pos.Single(2)) && std::isfinite(pos.Single(4)));
  EXPECT_FLOAT_EQ(pos.Single(9) + pos.Single(10), static_cast<float>(SzenenTimer()->Simzeit()));
  // Switches not at 0 in the first cycle; routes standing are reported.
  const size_t weichen = NichtAufNull(strecke);
  ASSERT_GT(weichen, 0u);
  EXPECT_EQ(a.Anzahl(0x000F), weichen);
  size_t stehend = 0;
  for (const auto& f : strecke.Fahrstrassen) stehend += f->Gestellt;
  EXPECT_EQ(a.Anzahl(0x0011), stehend);
  // The view ahead: the train's limits and range, a point for each signal
  // and speed change ahead.
  ASSERT_GE(b.Anzahl(0x000E), 2u);
  const Ausgabe sicht = b.Alle(0x000E).back();
  EXPECT_EQ(sicht.Text(1), "2701");
  EXPECT_EQ(sicht.Single(5), -1.0f);
  EXPECT_GT(sicht.Single(6), 0.0f);
  EXPECT_GT(sicht.Kinder, 0u);
  // The station that wants 0x0010 gets nothing for it.
  EXPECT_EQ(b.Anzahl(0x0010), 0u);
  EXPECT_EQ(b.Anzahl(0x000F) + b.Anzahl(0x000B) + b.Anzahl(0x0011), 0u);
  EXPECT_EQ(a.Anzahl(0x000E), 0u);

  // Then one report per change, as a table of what each step adds.
  auto [weiche, richtung] = Weichen(strecke).front();
  TStwFahrstrasse* route = RouteStellen(strecke);
  ASSERT_NE(route, nullptr);
  route->Aufloesen();
  // Orders and results go through a temporary folder of the test's own.
  testsupport::TempDir tempDir;
  XMLObjektUmgebungSetzen({{}, [&] { return tempDir.path().string() + "/"; }});
  const std::string temp = RunTempVerzeichnis();
  testsupport::MeldungsMitschnitt meldungen;
  bool ergebnisGezeigt = false;
  lauf.Zug->FahrtEndeMelden = [&](TZug&, TErgebnisVerbleib v) { ergebnisGezeigt = v == TErgebnisVerbleib::Fenster; };
  struct Schritt {
    const char* was;
    std::function<void()> tun;
    uint16_t kennung;
    size_t dazu;
  } schritte[] = {
      {"nothing changed", [] {}, 0x000F, 0},
      {"a switch thrown", [&] { weiche->WeicheStellen(weiche->Weichenlage(richtung) == 1 ? 2 : 1, 0, richtung, true, true); },
       0x000F, 1},
      {"a route set twice", [&] { route->FahrstrasseStellen(false, 0, 0); route->FahrstrasseStellen(false, 0, 0); },
       0x0011, 1},
      {"the same route again", [] {}, 0x0011, 0},
      {"set after dissolving", [&] { route->Aufloesen(); route->FahrstrasseStellen(false, 0, 0); }, 0x0011, 1},
      {"a written order marked",
       [&] {
         std::ofstream(temp + "befehl.htm") << "<html>Befehl 2701</html>";
         ++lauf.Zug->AusbilderBefehle;
       },
       0x0012, 1},
      {"an order whose page is gone",
       [&] {
         std::filesystem::remove(temp + "befehl.htm");
         ++lauf.Zug->AusbilderBefehle;
       },
       0x0012, 0},
      {"the run ended", [&] { lauf.Zug->FahrtBeenden(); }, 0x0013, 1},
      {"a route change", [&] { netz.StreckenwechselMelden(); }, 0x000F, weichen},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.was);
    const size_t vorher = a.Anzahl(s.kennung);
    s.tun();
    zyklus();
    zyklus();
    EXPECT_EQ(a.Anzahl(s.kennung) - vorher, s.dazu);
  }
  const Ausgabe weicheMeldung = a.Alle(0x000F)[weichen];
  EXPECT_EQ(weicheMeldung.Attribute.at(3).at(0), static_cast<uint8_t>(weiche->Weichenlage(richtung)));
  Ausgabe routeMeldung;
  for (const Ausgabe& m : a.Alle(0x0011))
    if (m.Text(2) == route->FahrstrName) routeMeldung = m;
  ASSERT_EQ(routeMeldung.Text(2), route->FahrstrName);
  EXPECT_EQ(routeMeldung.Attribute.at(4), std::vector<uint8_t>{1});
  const TInfoEineRichtung* start = route->FahrstrStart.Element->InfoRichtung(route->FahrstrStart.Richtung);
  EXPECT_EQ(routeMeldung.Text(1), start && start->Signal ? start->Signal->Stellwerk : "");
  EXPECT_EQ(a.Alle(0x0012)[0].Text(1), "<html>Befehl 2701</html>");
  EXPECT_TRUE(meldungen.Enthaelt("Datei nicht an Ausbilderstation gesendet"));
  // The result went to the station instead of the result window.
  EXPECT_FALSE(ergebnisGezeigt);
  EXPECT_NE(a.Alle(0x0013)[0].Text(1).find("<?xml"), std::string::npos);
  // Said once they went, naming the station.
  EXPECT_TRUE(testsupport::Warten([&] { return meldungen.Enthaelt("das Ergebnis ging an die Ausbilderstation A (Ausbilder)"); }));
  EXPECT_EQ(a.Fremde.load() + b.Fremde.load(), 0);
  XMLObjektUmgebungSetzen({});
}

// A run's results find the station's send queue busy (its send thread holds
// it) as the run ends: they wait, and go out with the next send cycle, which
// between runs has no train, and the driver is told once they went. They
// waited for a cycle with a train, which never came after the run.
TEST_F(AusbilderDemo, ResultsABusyQueueRefusedGoOutWithTheNextCycleBetweenRuns) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  testsupport::TempDir tempDir;
  XMLObjektUmgebungSetzen({{}, [&] { return tempDir.path().string() + "/"; }});
  TAusbilderProzess* prozess = nullptr;
  const auto fabrik = netz.ProzessFabrik;
  netz.ProzessFabrik = [&](uint8_t art) {
    auto p = fabrik(art);
    if (auto* a = dynamic_cast<TAusbilderProzess*>(p.get())) prozess = a;
    return p;
  };
  AusbilderStation a(netz.Port(), "A", {0x0013});
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
  ASSERT_NE(prozess, nullptr);
  netz.PaketeAusfuehren();
  testsupport::MeldungsMitschnitt meldungen;
  {
    TFifoHalten halten(*TClientProzessZugriff::Sendeschlange(*prozess));
    lauf.Zug->ErgebnisFestschreiben();
    EXPECT_EQ(netz.ErgebnisSenden(*lauf.Zug), 1);
    EXPECT_TRUE(netz.SendenWartet());
  }
  // Between runs: no cab, no train.
  netz.KontextSetzen(nullptr, nullptr, nullptr, nullptr, lauf.Lauf.Strecke.get(), lauf.Lauf.Fahrplan.get());
  netz.PaketeAusfuehren();
  netz.ZyklischSenden();
  ASSERT_TRUE(a.WartenAuf(0x0013, 1)) << "the results never went";
  EXPECT_NE(a.Alle(0x0013)[0].Text(1).find("Zugnummer=\"2701\""), std::string::npos);
  EXPECT_TRUE(testsupport::Warten(
      [&] { return meldungen.Enthaelt("Fahrt von RB 2701 beendet: das Ergebnis ging an die Ausbilderstation A"); }));
  XMLObjektUmgebungSetzen({});
}

TEST_F(AusbilderDemo, TwoStationsAtOnceBothSeeRB2701AndGetTheSameReports) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  lauf.Lauf.Grafik->DiensteSetzen(&lauf.Geraete, &netz);
  ASSERT_TRUE(lauf.Beginnen());
  testsupport::TempDir tempDir;
  XMLObjektUmgebungSetzen({{}, [&] { return tempDir.path().string() + "/"; }});
  const std::vector<uint16_t> wuensche{0x000D, 0x000F, 0x0011, 0x0012};
  auto a = std::make_unique<AusbilderStation>(netz.Port(), "A", wuensche);
  AusbilderStation b(netz.Port(), "B", wuensche);
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 2; }));
  lauf.Lauf.Bilder(4, kBild);
  EXPECT_EQ(netz.Befehlsausbilder(), 2);

  // While both are connected: a route set, a switch thrown, an order marked.
  TStrecke& strecke = *lauf.Lauf.Strecke;
  TStwFahrstrasse* route = RouteStellen(strecke);
  ASSERT_NE(route, nullptr);
  std::ofstream(RunTempVerzeichnis() + "befehl.htm") << "<html>Ersatzsignal</html>";
  ++lauf.Zug->AusbilderBefehle;
  lauf.Lauf.Bilder(4, kBild);
  for (AusbilderStation* s : {a.get(), &b}) {
    ASSERT_TRUE(s->WartenAuf(0x0012, 1));
    ASSERT_TRUE(testsupport::Warten([&] {
      for (const Ausgabe& m : s->Alle(0x0011))
        if (m.Text(2) == route->FahrstrName) return true;
      return false;
    }));
    const Ausgabe pos = s->Alle(0x000D).back();
    EXPECT_EQ(pos.Text(1), "2701");
    const platform::gfx::Vector3 kopf = lauf.Zug->KopfPosition();
    EXPECT_FLOAT_EQ(pos.Single(2), kopf.x);
    EXPECT_FLOAT_EQ(pos.Single(4), kopf.z);
    EXPECT_EQ(s->Anzahl(0x0012), 1u);
  }
  EXPECT_EQ(a->Anzahl(0x000F), b.Anzahl(0x000F));
  EXPECT_GT(b.Anzahl(0x000F), 0u);
  EXPECT_EQ(a->Anzahl(0x0011), b.Anzahl(0x0011));

  // One leaves: orders still go to the other.
  a.reset();
  ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
  lauf.Lauf.Bilder(2, kBild);
  EXPECT_EQ(netz.Befehlsausbilder(), 1);
  ++lauf.Zug->AusbilderBefehle;
  lauf.Lauf.Bilder(2, kBild);
  EXPECT_TRUE(b.WartenAuf(0x0012, 2));
  netz.ServerStoppen();
  XMLObjektUmgebungSetzen({});
}

// Route modules bigger together than the send queue: a station that reads
// gets them all; one that stops reading is waited for only so long, then
// dropped, and the main thread goes on.
TEST(AusbilderModule, BigModulesReachAReadingStationAndAStationThatDoesNotReadIsDropped) {
  testsupport::TempDir dir;
  const testsupport::Datenordner datenordner(dir.path());
  dir.write("Strecken/Gross.st3", std::string(4u << 20, 'x'));
  TStwFahrplan fahrplan;
  for (int i = 0; i < 8; ++i) {
    fahrplan.Module.push_back(std::make_unique<TModuldatei>());
    fahrplan.Module.back()->Datei.Dateiname = "Strecken\\Gross.st3";
  }
  TZug zug;
  {
    TRovuNetzwerk netz;
    netz.SendeIntervall = 0;
    netz.SendeKapazitaet = 4;
    // A reading station is given time even on a busy machine.
    std::chrono::milliseconds wartezeit{20000};
    netz.ProzessFabrik = [&netz, &wartezeit](uint8_t art) -> std::unique_ptr<TClientProzess> {
      if (art != ClientAusbilder) return std::make_unique<TClientProzess>(art, netz.SendeKapazitaet, netz.SendeBytes);
      auto p = std::make_unique<TAusbilderProzess>(netz.SendeKapazitaet, netz.SendeBytes);
      p->ModulWartezeit = wartezeit;
      return p;
    };
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
    netz.KontextSetzen(nullptr, &zug, nullptr, nullptr, nullptr, &fahrplan);
    {
      AusbilderStation liest(netz.Port(), "Liest", {0x000B});
      ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
      netz.PaketeAusfuehren();
      netz.ZyklischSenden();
      EXPECT_TRUE(liest.WartenAuf(0x000B, 8));
      EXPECT_EQ(liest.Alle(0x000B).back().Attribute.at(2).size(), 4u << 20);
    }
    ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().empty(); }));
    wartezeit = std::chrono::milliseconds(300);
    // A station with a tiny receive window that reads nothing after connecting.
    std::string fehler;
    auto s = platform::net::TcpStream::connect("127.0.0.1", netz.Port(), fehler);
    ASSERT_TRUE(s) << fehler;
    const int klein = 2048;
    ASSERT_EQ(setsockopt(s->fd(), SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein), 0);
    const Bytes b = AusbilderAnmeldung("Stumm", {0x000B});
    ASSERT_TRUE(s->writeAll(b.data(), b.size()));
    ASSERT_TRUE(testsupport::Warten([&] { return netz.ClientListe().size() == 1; }));
    testsupport::MeldungsMitschnitt meldungen;
    // Without the bounded wait for the station the cycle never returns. A
    // sanitizer build copying the 4 MiB modules takes seconds: the deadline
    // is a hang's, far beyond that.
    testsupport::EndetBinnen("the send cycle to a station that reads nothing", [&] {
      netz.PaketeAusfuehren();
      netz.ZyklischSenden();
    }, std::chrono::minutes(2));
    EXPECT_TRUE(meldungen.Enthaelt("Ausbilderstation liest nicht"));
    EXPECT_TRUE(testsupport::Warten([&] { return netz.ClientListe().empty(); }));
    s->shutdown();
  }
}

}  // namespace
