// A train on a small straight line: head and tail moving along the track and
// what they hand on, placement, the step's forces and integration, and stops.
#include <gtest/gtest.h>

#include "../track/StreckenNetz.h"
#include "../vehicle/FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "ZugTestUmgebung.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/SzenenZugriff.h"
#include "platform/Result.h"
#include "run/Befehl.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "track/Register.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFuehrerstandDienste.h"

using namespace zugtest;
using namespace netztest;
using testsupport::MeldungsMitschnitt;

namespace {

// Records what the train asks of its cab.
class FakeFuehrerstand : public TFuehrerstandBasis, public TZugFuehrerstand {
 public:
  static inline std::vector<TEreignis> Ereignisse;
  static inline std::vector<float> Tueren;
  static inline int Zugdaten = 0;
  static inline TIndusiLZBParameter Daten;
  void DateiLaden(const std::string&) override {}
  uint8_t TempomatTyp() override { return 0; }
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override { return {}; }
  void ZugartenAuflisten(TTextListe&) override {}
  void Deaktivieren() override {}
  void EreignisVerarbeiten(const TEreignis& e) override { Ereignisse.push_back(e); }
  bool TuerenAnfordern(bool, bool, float dauer) override {
    Tueren.push_back(dauer);
    return true;
  }
  bool TuerenGeschlossen() override { return true; }
  void ZugdatenSetzen(const std::string&, const TIndusiLZBParameter& d, TFahrtenschreiber*, float,
                      TStreckenvorschau*, float, bool) override {
    ++Zugdaten;
    Daten.Zuweisen(d);
  }
  TFuehrerstandSchritt Berechnen(float, float, float, float, TStreckenvorschau*, bool computer) override {
    ComputerImSchritt = computer;
    return {};
  }
  bool AktivSetzen(bool computer, const TPhysikGroessen&) override { return Computer = computer; }
  void BediendatenErmitteln(TBediendaten& bd) override { bd = Bediendaten; }
  void GroessenUebergeben(const TPhysikGroessen& g, uint8_t richtung) override {
    Zugkraft = g[9];
    Richtung = richtung;
  }
  std::string TfNummer() override { return "0815"; }
  static inline bool Computer = false;
  static inline bool ComputerImSchritt = false;
  static inline TBediendaten Bediendaten{};
  static inline float Zugkraft = 0;
  static inline uint8_t Richtung = 0;
};

// A line of `anzahl` elements of `laenge` m and a train of one vehicle with a cab.
class ZugFahrt : public ::testing::Test {
 protected:
  ZugFahrt() {
    FakeFuehrerstand::Ereignisse.clear();
    FakeFuehrerstand::Tueren.clear();
    FakeFuehrerstand::Zugdaten = 0;
    FakeFuehrerstand::Bediendaten = TBediendaten{};
    FakeFuehrerstand::Richtung = 0;
    FuehrerstandFabrikSetzen([] { return std::make_unique<FakeFuehrerstand>(); });
  }
  ~ZugFahrt() override { FuehrerstandFabrikSetzen({}); }

  void Linie(int anzahl, float laenge) {
    Kette(s, anzahl, laenge);
    s.NachfolgerVerknuepfen();
    z.Strecke = &s;
  }
  // One vehicle of `laenge` m and 100 t.
  void Fahrzeug(float laenge) {
    d.Fahrzeug("lok.fzg", 100000, laenge);
    auto f = std::make_unique<TFahrzeugInfo>();
    f->Datei.Dateiname = "lok.fzg";
    z.Wurzel.Fahrzeuge.push_back(std::move(f));
    z.FahrzeugeErzeugen(false);
  }
  // Head `x` m and tail `x - l` m along the line, in its normal direction.
  void Stellen(float x, float l) {
    const auto pos = [&](float at) {
      const int nr = static_cast<int>(at / s.Element(1)->Laenge()) + 1;
      return TGleisPosition{{at, 0, 0}, s.Element(nr), true};
    };
    z.ZugspitzeSetzen(pos(x));
    z.ZugschlussSetzen(pos(x - l));
  }
  TEreignisArray& Ereignisse(int element) { return s.Element(element)->InfoRichtung(true, true)->Ereignisse; }
  std::vector<std::string> Aufzeichnung(uint8_t typ) const {
    std::vector<std::string> t;
    for (const auto& e : z.Fahrtenschreiber->Eintraege) {
      if (e->FahrtTyp == typ) t.push_back(e->FahrtText);
    }
    return t;
  }
  void Platzieren(const std::string& fahrstrasse) {
    z.FahrstrName = fahrstrasse;
    z.Aufgleisreferenz = std::make_unique<TReferenzPkt>();
    z.Aufgleisreferenz->StrElement = 1;
    z.Aufgleisreferenz->StrNorm = true;
    z.AufgleisenAnfordern();
    z.Render();
  }
  // A 20 m train placed on a line of five 100 m elements and taken over by the player.
  void SpielerzugAufLinie() {
    Linie(5, 100);
    Fahrzeug(20);
    Platzieren("");
    ASSERT_NE(z.SpielerUebernahme(), nullptr);
  }

  Datenordner d;
  TStrecke s;
  TZug z;
};

TEST_F(ZugFahrt, StepOfExactlyTheRestDeliversTheElementsEvents) {
  Linie(3, 100);
  Fahrzeug(20);
  Ereignisse(1).push_back({17, 50, ""});  // on-sight run, for the head
  Stellen(50, 20);
  z.ZugBewegen(50);
  EXPECT_EQ(z.Spitze->Element, s.Element(2));
  EXPECT_FLOAT_EQ(z.Spitze->Punkt.x, 100);
  EXPECT_FLOAT_EQ(z.FahrtAufSichtRest, 50);
  EXPECT_EQ(Aufzeichnung(6).size(), 1u);
  EXPECT_FLOAT_EQ(z.Weg, 50);
  // Backwards over the same element end delivers nothing again.
  z.FahrtAufSichtRest = -1;
  z.ZugBewegen(-60);
  EXPECT_FLOAT_EQ(z.Spitze->Punkt.x, 40);
  EXPECT_FLOAT_EQ(z.FahrtAufSichtRest, -1);
  EXPECT_FLOAT_EQ(z.Weg, -10);
}

TEST_F(ZugFahrt, EventsReachTheCabByEndAndSpeed) {
  Linie(3, 100);
  Fahrzeug(20);
  struct Fall {
    int32_t er;
    float wert, v;
    bool erreicht;
  };
  for (const Fall& f : {Fall{1000, 70, 20, true}, {1000, 70, 19, false}, {2000, 70, 20, true}, {500, 0, 1, true},
                        {1000000, 0, 1, false}}) {
    SCOPED_TRACE(f.er);
    FakeFuehrerstand::Ereignisse.clear();
    Ereignisse(1) = {{f.er, f.wert, ""}};
    Stellen(90, 20);
    z.Geschwindigkeit = f.v;
    z.ZugBewegen(20);  // the head passes the end of element 1, the tail does not
    EXPECT_EQ(FakeFuehrerstand::Ereignisse.size(), f.erreicht ? 1u : 0u);
  }
}

TEST_F(ZugFahrt, TwoMainSignalsInOneStepAreRecordedInPassingOrder) {
  Linie(4, 100);
  Fahrzeug(20);
  Hauptsignal(s.Element(1), true, "A")->ZeileStellen(-1);
  Hauptsignal(s.Element(2), true, "B", "Feld")->ZeileStellen(-1);
  Stellen(50, 20);
  z.ZugBewegen(200);
  EXPECT_EQ(Aufzeichnung(5), (std::vector<std::string>{"Ort A", "Feld B"}));
  EXPECT_EQ(z.LetztesHsigBetrst, "Feld");
}

TEST_F(ZugFahrt, HeadOccupiesRegistersAndTailReleasesThem) {
  Linie(3, 100);
  Fahrzeug(20);
  TRegister r;
  r.Zustand = RegisterReserviert;
  s.Element(1)->InfoRichtung(true, true)->Register = &r;
  Stellen(90, 20);
  z.ZugBewegen(20);
  EXPECT_EQ(r.Zustand, RegisterBefahren);
  EXPECT_EQ(r.Zug, &z);
  z.ZugBewegen(20);
  EXPECT_EQ(r.Zustand, RegisterVerlassen);
  // Backwards passes no register.
  r.Zustand = RegisterReserviert;
  z.ZugBewegen(-50);
  EXPECT_EQ(r.Zustand, RegisterReserviert);
}

TEST_F(ZugFahrt, AtTheEndOfTheTrackTheTrainStops) {
  Linie(2, 100);
  Fahrzeug(20);
  Stellen(190, 20);
  z.Geschwindigkeit = 15;
  MeldungsMitschnitt m;
  z.ZugBewegen(30);
  EXPECT_FLOAT_EQ(z.Spitze->Punkt.x, 190);
  EXPECT_FLOAT_EQ(z.Schluss->Punkt.x, 170);
  EXPECT_EQ(z.Geschwindigkeit, 0);
  EXPECT_FLOAT_EQ(z.Weg, 0);
  EXPECT_TRUE(m.Enthaelt("Streckenende"));
  // Standing there, or backing away, the run keeps that it ran into the end.
  z.ZugBewegen(0);
  z.ZugBewegen(-10);
  EXPECT_TRUE(z.StreckenendeAngefahren);
}

TEST_F(ZugFahrt, TailPassingTheStopsSignalAdvancesTheTimetable) {
  Linie(4, 100);
  Fahrzeug(20);
  for (const char* ort : {"Ort", "Feld", "Dorf"}) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = ort;
    e->Ank = 1;
    e->Signale = {"A"};
    z.Fahrplan.push_back(std::move(e));
  }
  z.NaechsterHalt = "Ort";
  Hauptsignal(s.Element(1), true, "B")->ZeileStellen(-1);  // not among the entry's signals
  Hauptsignal(s.Element(2), true, "A")->ZeileStellen(-1);
  Stellen(110, 20);
  z.ZugBewegen(50);
  EXPECT_EQ(z.NaechsterHalt, "Ort");
  Stellen(210, 20);
  z.ZugBewegen(50);
  EXPECT_EQ(z.NaechsterHalt, "Feld");
  EXPECT_EQ(z.HaltIndex, 1);
}

// A train that has stood at its stop is done with it when its head leaves
// the platform or passes the stop's signal: the next stop is the one ahead,
// and a dwell left early ends there. One that has not stood there yet, or
// only moves up along the platform, keeps the stop.
TEST_F(ZugFahrt, TheHeadLeavingAStopItStoodAtAdvancesTheTimetable) {
  Linie(4, 100);
  Fahrzeug(20);
  for (const char* ort : {"Ort", "Feld"}) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = ort;
    e->Ank = 1;
    if (e->Betrst == "Ort") e->Signale = {"A"};
    z.Fahrplan.push_back(std::move(e));
  }
  Ereignisse(2).push_back({1000009, 0, "Ort"});  // platform end
  Hauptsignal(s.Element(3), true, "A")->ZeileStellen(-1);
  struct Fall {
    bool gestanden;
    float kopf, weg;  // the tail stays short of the platform's end and of A
    const char* halt;
  };
  for (const Fall& f : {Fall{true, 150, 60, "Feld"}, {false, 150, 60, "Ort"}, {true, 110, 50, "Ort"},
                        {true, 250, 60, "Feld"}}) {
    SCOPED_TRACE(f.kopf + f.weg);
    z.HaltIndex = 0;
    z.NaechsterHalt = "Ort";
    z.PlanhaltBedient = f.gestanden;
    z.Haltezeit = 30;
    Stellen(f.kopf, 20);
    z.ZugBewegen(f.weg);
    EXPECT_EQ(z.NaechsterHalt, f.halt);
    EXPECT_EQ(z.Haltezeit, f.halt == std::string("Ort") ? 30 : 0);
  }
}

TEST_F(ZugFahrt, PlacementShortOfTheEntrySignal) {
  // 130 m + 130 m with the main signal on the second: 260 m walked.
  Linie(3, 130);
  Hauptsignal(s.Element(2), true, "A")->ZeileStellen(-1);
  Fahrzeug(250);
  MeldungsMitschnitt m;
  Platzieren("Einfahrt");
  ASSERT_TRUE(z.Aufgegleist());
  EXPECT_NEAR(z.Spitze->Punkt.x, 251, 1e-3);
  EXPECT_NEAR(z.Schluss->Punkt.x, 1, 1e-3);
  EXPECT_TRUE(m.Enthaelt("ist 9.000000 m zu lang zum Aufgleisen"));
  EXPECT_EQ(z.Zustand, ZugFern);
  EXPECT_EQ(FakeFuehrerstand::Zugdaten, 1);
  EXPECT_EQ(FakeFuehrerstand::Daten.ZL, 250);
  EXPECT_EQ(FakeFuehrerstand::Daten.BRA, 9);
  EXPECT_EQ(FakeFuehrerstand::Daten.Datenquelle, 2);
  EXPECT_EQ(FakeFuehrerstand::Daten.Vorausschauweite, 1500);
}

TEST_F(ZugFahrt, PlacementWithoutEntryRouteAndOnTooShortTrack) {
  Linie(3, 100);
  Fahrzeug(50);
  Platzieren("");
  EXPECT_NEAR(z.Spitze->Punkt.x, 51, 1e-3);
  EXPECT_NEAR(z.Schluss->Punkt.x, 1, 1e-3);

  // A train longer than the whole track is placed on what exists.
  TZug lang;
  TStrecke kurz;
  Kette(kurz, 1, 40);
  kurz.NachfolgerVerknuepfen();
  lang.Strecke = &kurz;
  lang.Zusammenstellung = z.Zusammenstellung;
  lang.Laenge = 50;
  lang.Aufgleisreferenz = std::make_unique<TReferenzPkt>();
  lang.Aufgleisreferenz->StrElement = 1;
  lang.Aufgleisreferenz->StrNorm = true;
  MeldungsMitschnitt m;
  lang.Aufgleisen();
  ASSERT_TRUE(lang.Aufgegleist());
  EXPECT_GT(lang.Spitze->Punkt.x, 39.9f);
  EXPECT_LE(lang.Spitze->Punkt.x, 40.0f);
  EXPECT_TRUE(m.Enthaelt("das Gleis reicht nur"));
  lang.Zusammenstellung.clear();
}

// A train placed on the line whose signal box has passed over the entries
// that name no signal: "Ort" lies behind it, but the halt "Feld", known by
// its platform alone, may lie ahead of it, before the box's entry "Dorf".
TEST_F(ZugFahrt, PlacementOnTheLineKeepsAHaltAheadThatNamesNoSignal) {
  Linie(6, 100);
  Fahrzeug(50);
  Hauptsignal(s.Element(4), true, "Z", "Dorf")->ZeileStellen(-1);
  for (const char* ort : {"Ort", "Feld", "Dorf"}) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = ort;
    e->Ank = 1;
    if (e->Betrst == "Dorf") e->Signale = {"Z"};
    z.Fahrplan.push_back(std::move(e));
  }
  struct Fall {
    int bahnsteig;  // element with Feld's platform start; 0: none
    const char* halt;
  };
  for (const Fall& f : {Fall{3, "Feld"}, {1, "Feld"}, {5, "Dorf"}, {0, "Dorf"}}) {
    SCOPED_TRACE(f.bahnsteig);
    for (int i = 1; i <= 6; ++i) Ereignisse(i).clear();
    if (f.bahnsteig) Ereignisse(f.bahnsteig).push_back({1000007, 0, "Feld"});
    z.Spitze.reset();
    z.Schluss.reset();
    z.Beendet = false;
    z.HaltIndex = 0;
    z.FahrstrIndex = 2;  // where the box left it
    z.NaechsterHalt.clear();
    Platzieren("");
    ASSERT_TRUE(z.Aufgegleist());
    EXPECT_EQ(z.NaechsterHalt, f.halt);
    EXPECT_EQ(z.AktuellerFplHalt(), z.Fahrplan[f.halt == std::string("Feld") ? 1 : 2].get());
  }
}

TEST_F(ZugFahrt, PlacementWithoutVehiclesEndsTheRun) {
  Linie(3, 100);
  MeldungsMitschnitt m;
  Platzieren("");
  EXPECT_TRUE(z.Aufgegleist());
  EXPECT_TRUE(z.Beendet);
  EXPECT_TRUE(m.Enthaelt("hat keine Fahrzeuge"));
  EXPECT_EQ(z.Render(), platform::kFail);
  // Such a train can never be driven: taking it over is refused with a warning.
  MeldungsMitschnitt uebernahme;
  EXPECT_EQ(z.SpielerUebernahme(), nullptr);
  ASSERT_EQ(uebernahme.Anzahl(), 1u);
  EXPECT_EQ(uebernahme.Eintraege()[0].schwere, 2);
}

TEST_F(ZugFahrt, UnplacedTrainCannotDriveOn) {
  EXPECT_FALSE(z.FahrtMoeglich());
  Linie(3, 100);
  Fahrzeug(20);
  Platzieren("");
  EXPECT_TRUE(z.FahrtMoeglich());
}

TEST_F(ZugFahrt, PlayerTakesThePlacedTrainOnly) {
  Linie(3, 100);
  Fahrzeug(20);
  MeldungsMitschnitt m;
  EXPECT_EQ(z.SpielerUebernahme(), nullptr);
  // The run takes it over once it is placed: information, not a warning.
  ASSERT_EQ(m.Anzahl(), 1u);
  EXPECT_TRUE(m.Enthaelt("noch nicht aufgegleist"));
  EXPECT_EQ(m.Eintraege()[0].schwere, 3);
  Platzieren("");
  int32_t laenge = 0;
  z.ZugdatenfensterZeigen = [&](const std::string&, int32_t l, int32_t) { laenge = l; };
  EXPECT_NE(z.SpielerUebernahme(), nullptr);
  EXPECT_EQ(z.Zustand, ZugSpieler);
  EXPECT_FALSE(FakeFuehrerstand::Computer);
  EXPECT_EQ(laenge, 20);  // 20.5 rounded half to even
  EXPECT_FALSE(z.AutopilotSetzen(3));
  EXPECT_TRUE(z.AutopilotSetzen(2));
  EXPECT_EQ(z.Zustand, ZugNah);
  EXPECT_TRUE(FakeFuehrerstand::Computer);
  z.SpielerAbgabe();
  EXPECT_FALSE(z.Spielerzug);
}

class FakeBefehlsfenster : public TBefehlsanzeige {
 public:
  void VorlageLaden(const std::string& datei) override { Vorlage = datei; }
  void BefehlAnzeigen(const TBefehl& b) override {
    Befehl = b;
    Datei = "befehl.htm";
  }
  void DateiAnzeigen(const std::string& datei) override { Datei = datei; }
  std::string Seite() const override { return Datei; }
  void Zeigen() override {
    ++Gezeigt;
    Offen = true;
  }
  bool Sichtbar() const override { return Offen; }
  void Schliessen() override { Offen = false; }
  std::string Vorlage, Datei;
  TBefehl Befehl;
  int Gezeigt = 0;
  bool Offen = false;
};

TEST_F(ZugFahrt, WrittenOrderNamesTheNextSignalAndTheOneAfter) {
  Linie(4, 100);
  Fahrzeug(20);
  Hauptsignal(s.Element(2), true, "N1", "Ort")->ZeileStellen(-1);
  Hauptsignal(s.Element(4), true, "P2", "Feld")->ZeileStellen(-1);
  d.dir().write("b.authority.xml", Datei("authority", "<authority><Zuordnung IDStart=\"1\"><Datei "
                                                      "Dateiname=\"v.htm\"/></Zuordnung></authority>"));
  d.dir().write("seite.htm", "<html/>");
  z.Befehlskonfiguration.Dateiname = "b.authority.xml";
  FakeBefehlsfenster f;
  z.Befehlsfenster = &f;
  z.Vorschau->PunktHinzufuegen(VorschauSignal, true, "", "N1", s.Element(2), true, 0, false, 150);
  z.Nummer = "4711";
  z.BefehlErteilen(0, "102");
  EXPECT_EQ(f.Gezeigt, 0);  // not the player's train
  z.Spielerzug = true;
  z.BefehlErteilen(0, "102");
  EXPECT_EQ(f.Vorlage, "v.htm");
  EXPECT_EQ(f.Befehl.Nummer, 0x102u);
  EXPECT_EQ(f.Befehl.Teile[BefehlFormular][0], "4711");
  EXPECT_EQ(f.Befehl.Teile[BefehlStart][1], "N1");
  EXPECT_EQ(f.Befehl.Teile[BefehlWeg], (std::vector<std::string>{"Ort", "Feld"}));
  EXPECT_EQ(f.Befehl.Teile[BefehlZiel][0], "P2");
  // A text naming a file shows the file as it is.
  z.BefehlErteilen(5, "seite.htm");
  EXPECT_EQ(f.Datei, "seite.htm");
  EXPECT_EQ(f.Gezeigt, 2);
  EXPECT_EQ(z.AusbilderBefehle, 0u);
  // While a trainer station takes the orders the window stays hidden and
  // the order waits for the station.
  bool ausbilder = true;
  z.BefehleAnAusbilder = [&] { return ausbilder; };
  int sendungen = 0;
  z.AusbilderSendenAnfordern = [&] { ++sendungen; };
  z.BefehlErteilen(0, "102");
  EXPECT_EQ(f.Gezeigt, 2);
  EXPECT_EQ(z.AusbilderBefehle, 1u);
  EXPECT_EQ(z.AusbilderBefehlsseite, "befehl.htm");
  // A page of the timetable's own goes to the station as it is.
  z.BefehlErteilen(5, "seite.htm");
  EXPECT_EQ(f.Gezeigt, 2);
  EXPECT_EQ(z.AusbilderBefehle, 2u);
  EXPECT_EQ(z.AusbilderBefehlsseite, "seite.htm");
  EXPECT_EQ(sendungen, 2);
  ausbilder = false;
  z.BefehlErteilen(0, "102");
  EXPECT_EQ(f.Gezeigt, 3);
}

TEST_F(ZugFahrt, NearTrainWaitsBeforeStartingAndFarOneStartsAtOnce) {
  Linie(3, 100);
  Fahrzeug(20);
  for (uint8_t zustand : {ZugNah, ZugFern}) {
    SCOPED_TRACE(static_cast<int>(zustand));
    z.Zustand = zustand;
    z.Anfahrverzoegerung = 0;
    z.Haltezeit = 5;  // dwelling: braking
    z.Computerfahrt(0.1f);
    z.Haltezeit = 0;
    z.ZielVerzoegerung = 0.3f;
    z.Computerfahrt(0.1f);
    const float rollen = z.FRollwiderstand;
    if (zustand == ZugNah) {
      EXPECT_FLOAT_EQ(z.Anfahrverzoegerung, 8.0f);
      EXPECT_FLOAT_EQ(z.Sollkraft, -0.5f * z.Masse + rollen);
    } else {
      EXPECT_FLOAT_EQ(z.Sollkraft, 0.3f * z.Masse + rollen);
    }
  }
}

TEST_F(ZugFahrt, StandstillOnAGradientHeldByTheBrakesDoesNotMove) {
  z.Masse = 100000;
  z.Geschwindigkeit = 0;
  z.FHangabtrieb = 20000;
  z.FDruckluftbremse = 50000;
  z.Integrieren(0.1f);
  EXPECT_EQ(z.Beschleunigung, 0.0f);
  EXPECT_EQ(z.Geschwindigkeit, 0.0f);
  // Without enough brake the train rolls away.
  z.FDruckluftbremse = 10000;
  z.Integrieren(0.1f);
  EXPECT_LT(z.Beschleunigung, 0.0f);
}

TEST_F(ZugFahrt, DwellTimeAtTheStop) {
  Linie(3, 100);
  Fahrzeug(20);
  constexpr double minute = 1.0 / 1440;
  struct Fall {
    double ank, abf;  // minutes from now
    double haltezeit;
    float tueren;
  };
  for (const Fall& f : {Fall{-3, -1, 60, 60}, {1, 3, 180, 150}, {-1, -1, 1.5259, 1.5259f}, {0, 10, 600, 150}}) {
    SCOPED_TRACE(f.abf);
    z.Fahrplan.clear();
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = "Ort";
    e->Ank = f.ank * minute;
    e->Abf = f.abf * minute;
    z.Fahrplan.push_back(std::move(e));
    z.HaltIndex = 0;
    z.NaechsterHalt = "Ort";
    z.Vorschau->Punkte.clear();
    z.Vorschau->PunktHinzufuegen(VorschauBahnsteigRechts, true, "", "Ort", nullptr, true, BahnsteigAnfang, false, -10);
    FakeFuehrerstand::Tueren.clear();
    z.HaltBearbeiten();
    EXPECT_NEAR(z.Haltezeit, f.haltezeit, 1e-3);
    ASSERT_EQ(FakeFuehrerstand::Tueren.size(), 1u);
    EXPECT_NEAR(FakeFuehrerstand::Tueren[0], f.tueren, 1e-3);
  }
  // A halt away from the stop only records it.
  z.Haltezeit = 0;
  z.Vorschau->Punkte.clear();
  z.HaltBearbeiten();
  EXPECT_EQ(z.Haltezeit, 0);
  EXPECT_EQ(Aufzeichnung(1).size(), 1u);
}

TEST_F(ZugFahrt, RouteEntryIndexRunsPastTheEnd) {
  for (int i = 0; i < 3; ++i) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    if (i != 1) e->Signale = {"A"};
    z.Fahrplan.push_back(std::move(e));
  }
  EXPECT_EQ(z.NaechsterFahrstrEintrag(), z.Fahrplan[2].get());
  z.FahrstrEintragWeiter();
  EXPECT_EQ(z.FahrstrIndex, 2);
  EXPECT_EQ(z.VorigerFahrstrEintrag(), z.Fahrplan[0].get());
  z.FahrstrEintragWeiter();
  EXPECT_EQ(z.FahrstrIndex, 3);
  EXPECT_EQ(z.AktuellerFplEintrag(), nullptr);
  EXPECT_EQ(z.VorigerFahrstrEintrag(), nullptr);
}

}  // namespace

namespace {

TEST_F(ZugFahrt, StepDrivesAFarTrainAlongAndStopsItWhenTheSpeedTurns) {
  fahrzeugtest::TTestLauf lauf(0.1f);
  Linie(20, 100);
  Fahrzeug(20);
  Platzieren("");
  ASSERT_EQ(z.Zustand, ZugFern);
  // The test vehicle has no drive: the totals stand in for one.
  z.MaxZugkraft = 200000;
  z.Leistung = 2.0e6f;
  const float start = z.Spitze->Punkt.x;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(z.Render(), 0u);
  EXPECT_GT(z.Geschwindigkeit, 0);
  EXPECT_NEAR(z.Spitze->Punkt.x - start, z.Weg, 1e-2);
  EXPECT_NEAR(z.Spitze->Punkt.x - z.Schluss->Punkt.x, 20, 1e-2);
  // Braking past standstill stops the train and handles a halt.
  z.Geschwindigkeit = 0.01f;
  z.FZugkraft = 0;
  z.FDruckluftbremse = 1.0e6f;
  const size_t halte = Aufzeichnung(1).size();
  z.Integrieren(0.1f);
  EXPECT_LT(z.Geschwindigkeit, 0);  // the integration alone turns the sign
  z.Geschwindigkeit = 0.01f;
  z.Haltezeit = 100;  // dwelling: the computer brakes
  z.Render();
  EXPECT_EQ(z.Geschwindigkeit, 0);
  EXPECT_EQ(Aufzeichnung(1).size(), halte + 1);
}

TEST_F(ZugFahrt, TrackSoundPlaysOnThePlayersTrainOnly) {
  fahrzeugtest::TTestLauf lauf;
  Linie(3, 100);
  Fahrzeug(20);
  Ereignisse(1) = {{31, 0, "Sound\\Glocke.wav"}};
  Stellen(90, 20);
  z.ZugBewegen(20);
  EXPECT_TRUE(lauf.Sounds.erzeugt.empty());
  z.Spielerzug = true;
  Stellen(90, 20);
  z.ZugBewegen(20);
  EXPECT_EQ(lauf.Sounds.erzeugt, (std::vector<std::string>{"Sound\\Glocke.wav"}));
  EXPECT_EQ(lauf.Sounds.gespielt.size(), 1u);
}

}  // namespace

namespace {

TEST_F(ZugFahrt, TrainGetsItsFramesWhenOneEndComesWithinRange) {
  fahrzeugtest::TTestLauf lauf(0);
  lauf.Einstellungen().VorladeSichtweite = 1000;
  Linie(3, 100);
  Fahrzeug(20);
  Platzieren("");  // head at 21 m, tail at 1 m
  ASSERT_EQ(z.Zustand, ZugFern);
  const float r = static_cast<float>(SzenenGrafik().VorladeSichtweite);
  TRovu3DKamera kamera;
  ZentralObjekt->Kamera = &kamera;
  kamera.WeltAuge = {1 - r + 0.5f, 0, 0};  // the tail within range, the head not
  z.Render();
  EXPECT_EQ(z.Zustand, ZugNah);
  kamera.WeltAuge = {21 + r, 0, 0};  // the head exactly at the range: nothing changes
  z.Render();
  EXPECT_EQ(z.Zustand, ZugNah);
  kamera.WeltAuge = {22 + r, 0, 0};
  z.Render();
  EXPECT_EQ(z.Zustand, ZugFern);
  ZentralObjekt->Kamera = nullptr;
}

// The tail lamp comes from the order configuration as it was read for the
// run: coming near again, or another train coming near, reads no file.
TEST_F(ZugFahrt, TheTailLampIsTakenFromTheConfigurationReadOncePerRun) {
  fahrzeugtest::TTestLauf lauf(0);
  lauf.Einstellungen().VorladeSichtweite = 1000;
  Linie(3, 100);
  Fahrzeug(20);
  Platzieren("");
  const auto schreiben = [&](const char* laterne) {
    d.dir().write("b.authority.xml", Datei("authority", std::string("<authority><ZugSchlussLaterne Dateiname=\"") +
                                                            laterne + "\"/></authority>"));
  };
  schreiben("a.ls3");
  z.Befehlskonfiguration.Dateiname = "b.authority.xml";
  z.GeleseneBefehle = BefehlskonfigurationLesen(z.Datenordner(), "b.authority.xml");
  schreiben("b.ls3");
  TRovu3DKamera kamera;
  ZentralObjekt->Kamera = &kamera;
  for (int mal = 0; mal < 2; ++mal) {
    kamera.WeltAuge = {0, 0, 0};
    z.Render();
    ASSERT_EQ(z.Zustand, ZugNah);
    EXPECT_EQ(z.Schlusslichtdatei, "a.ls3") << mal;
    kamera.WeltAuge = {5000, 0, 0};
    z.Render();
    ASSERT_EQ(z.Zustand, ZugFern);
  }
  // Another file named: read then, once.
  d.dir().write("c.authority.xml", Datei("authority", "<authority><ZugSchlussLaterne Dateiname=\"c.ls3\"/></authority>"));
  z.Befehlskonfiguration.Dateiname = "c.authority.xml";
  kamera.WeltAuge = {0, 0, 0};
  z.Render();
  EXPECT_EQ(z.Schlusslichtdatei, "c.ls3");
  ZentralObjekt->Kamera = nullptr;
}

// Near, a computer train's vehicles sound from outside; the player's train
// that the autopilot drives keeps the player's sounds. Far, all fall silent.
TEST_F(ZugFahrt, VehiclesSoundWhileTheirTrainIsNear) {
  fahrzeugtest::TTestLauf lauf(0);
  lauf.Einstellungen().VorladeSichtweite = 1000;
  Linie(3, 100);
  Fahrzeug(10);
  Fahrzeug(10);
  Platzieren("");
  ASSERT_EQ(z.Zustand, ZugFern);
  TRovu3DKamera kamera;
  ZentralObjekt->Kamera = &kamera;
  const auto rollen = [&] {
    std::vector<int> r;
    for (TFahrzeugInfo* f : z.Zusammenstellung) r.push_back(f->Fahrzeug->Rolle);
    return r;
  };
  EXPECT_EQ(rollen(), (std::vector<int>{RolleFern, RolleFern}));
  for (bool spieler : {false, true}) {
    SCOPED_TRACE(spieler);
    z.Spielerzug = spieler;
    kamera.WeltAuge = {0, 0, 0};
    z.Render();
    EXPECT_EQ(z.Zustand, ZugNah);
    const std::vector<int> nah = spieler ? std::vector<int>{RolleFuehrend, RolleSpielerzug}
                                         : std::vector<int>{RolleNah, RolleNah};
    EXPECT_EQ(rollen(), nah);
    kamera.WeltAuge = {5000, 0, 0};
    z.Render();
    EXPECT_EQ(z.Zustand, ZugFern);
    EXPECT_EQ(rollen(), (std::vector<int>{RolleFern, RolleFern}));
  }
  ZentralObjekt->Kamera = nullptr;
}

}  // namespace

namespace {

TEST_F(ZugFahrt, DestinationReachedShortOfTheLastStopsSignal) {
  Linie(3, 100);
  TSignal* sig = Hauptsignal(s.Element(3), true, "A", "Suedtal");
  sig->ZeileStellen(0);  // stop
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = "Suedtal";
  e->Signale = {"A"};
  z.Fahrplan.push_back(std::move(e));
  z.Vorschau->Abtastende = s.Element(3);
  z.Vorschau->AbtastendeRichtung = true;
  struct Fall {
    uint8_t zugtyp;
    float abstand;
    bool bahnsteig;
    bool amZiel;
  };
  for (const Fall& f : {Fall{0, 200, false, true}, {0, 300, false, false}, {1, 300, true, true}, {1, 300, false, false}}) {
    SCOPED_TRACE(f.abstand);
    z.Zugtyp = f.zugtyp;
    z.Vorschau->Abtastweite = f.abstand;
    z.Vorschau->Punkte.clear();
    if (f.bahnsteig) {
      z.Vorschau->PunktHinzufuegen(VorschauBahnsteigRechts, true, "", "Suedtal", nullptr, true, BahnsteigAnfang, false,
                                   -10);
    }
    EXPECT_EQ(z.AmZiel(), f.amZiel);
  }
  z.Geschwindigkeit = 1;
  EXPECT_FALSE(z.AmZiel());
}

}  // namespace

namespace {

TEST_F(ZugFahrt, OutsideCameraStandsWhereThePlayerPutsIt) {
  Linie(3, 100);
  Fahrzeug(20);
  TFahrzeug& fz = *z.SteuerndesFahrzeug();
  TRovu3DFrame frame;
  TRovu3DKamera kabine;
  kabine.Setzen({1, 0, 3}, {2, 0, 3}, {1, 0, 4}, {}, &frame);
  fz.Frame = &frame;
  fz.Kamerahalter = std::make_unique<TRovu3DKamera*>(&kabine);
  EXPECT_EQ(z.KameraBerechnen(0, 0, 0, 0), &kabine);
  struct Fall {
    int32_t winkel;  // rad / 10,000
    float abstand;
    int32_t hoehe;   // m / 10,000
    platform::gfx::Vector3 auge;
  };
  for (const Fall& f : {Fall{0, 50, 20000, {51, 0, 5}}, {15708, 10, 0, {1, 30, 3}}}) {
    TRovu3DKamera* k = z.KameraBerechnen(1, f.winkel, f.abstand, f.hoehe);
    ASSERT_NE(k, nullptr);
    platform::gfx::Vector3 auge, ziel, oben;
    k->Lesen(auge, ziel, oben);
    EXPECT_NEAR(auge.x, f.auge.x, 1e-3);
    EXPECT_NEAR(auge.y, f.auge.y, 1e-3);
    EXPECT_NEAR(auge.z, f.auge.z, 1e-3);
  }
  fz.Frame = nullptr;
  fz.Kamerahalter.reset();
}

}  // namespace

namespace {

TEST_F(ZugFahrt, PassengerTrainStandsAtThePlatformFreightTrainShortOfTheEnd) {
  Linie(5, 100);
  Fahrzeug(80);
  Ereignisse(2).push_back({1000007, 0, "Ort"});  // platform start, right
  Ereignisse(3).push_back({1000008, 0, "Ort"});  // middle
  Ereignisse(4).push_back({1000009, 0, "Ort"});  // end
  for (auto [zugtyp, kopf] : {std::pair<uint8_t, float>{1, 340}, {0, 481}}) {
    SCOPED_TRACE(static_cast<int>(zugtyp));
    z.Spitze.reset();
    z.Schluss.reset();
    z.Beendet = false;
    z.Zugtyp = zugtyp;
    Platzieren("Einfahrt");
    ASSERT_TRUE(z.Aufgegleist());
    EXPECT_NEAR(z.Spitze->Punkt.x, kopf, 1e-3);
    EXPECT_NEAR(z.Schluss->Punkt.x, kopf - 80, 1e-3);
  }
}

TEST_F(ZugFahrt, RelocationCloseToTheElementStartPutsTheTailBehind) {
  Linie(3, 100);
  Fahrzeug(80);
  z.PositionSetzen({{130, 0, 0}, s.Element(2), true}, true);
  EXPECT_NEAR(z.Spitze->Punkt.x, 130, 1e-3);
  EXPECT_EQ(z.Schluss->Element, s.Element(1));
  EXPECT_TRUE(z.Schluss->Richtung);
  EXPECT_NEAR(z.Schluss->Punkt.x, 50, 1e-3);
  EXPECT_EQ(FakeFuehrerstand::Zugdaten, 1);
  EXPECT_EQ(FakeFuehrerstand::Daten.Datenquelle, 0);  // the source stays unset
}

}  // namespace

namespace {

TEST_F(ZugFahrt, PlayersStepCollectsTheCabsRecordAndShowsItTheQuantities) {
  fahrzeugtest::TTestLauf lauf(0.1f);
  ASSERT_NO_FATAL_FAILURE(SpielerzugAufLinie());
  FakeFuehrerstand::Bediendaten.Richtungsschalter = {Bedienfunktion::RischaM, 0};
  z.Render();
  EXPECT_EQ(z.BediendatenByte, Bedienfunktion::RischaM);
  EXPECT_EQ(FakeFuehrerstand::Richtung, Bedienfunktion::RischaM);
  // The autopilot drives the player's train: the cab shows its force, forwards.
  z.AutopilotSetzen(1);
  z.MaxZugkraft = 200000;
  z.Leistung = 2.0e6f;
  z.ZielVerzoegerung = 0.3f;
  FakeFuehrerstand::Richtung = 0;
  for (int i = 0; i < 100 && z.FZugkraft == 0; ++i) z.Render();
  EXPECT_EQ(FakeFuehrerstand::Richtung, 35);
  EXPECT_GT(z.FZugkraft, 0.0f);
  EXPECT_EQ(FakeFuehrerstand::Zugkraft, z.FZugkraft);
}

// The order window closes once the player's train moves off (faster than
// 0.1 m/s) or rolls back; standing or creeping it stays.
TEST_F(ZugFahrt, TheOrderWindowClosesWhenThePlayersTrainMoves) {
  fahrzeugtest::TTestLauf lauf(0.1f);
  ASSERT_NO_FATAL_FAILURE(SpielerzugAufLinie());
  FakeBefehlsfenster f;
  z.Befehlsfenster = &f;
  const struct {
    float v;
    bool offen;
  } faelle[] = {{0.0f, true}, {0.1f, true}, {0.2f, false}, {-0.01f, false}};
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.v);
    f.Offen = true;
    z.Geschwindigkeit = fall.v;
    z.Render();
    EXPECT_EQ(f.Offen, fall.offen);
  }
}

TEST_F(ZugFahrt, ReplayedRunMovesThePlayersTrainByTheRecord) {
  fahrzeugtest::TTestLauf lauf(0.1f);
  ASSERT_NO_FATAL_FAILURE(SpielerzugAufLinie());
  TRovuTimer& uhr = *ZentralObjekt->Timer;
  uhr.Wiedergabe = true;
  uhr.Aufzeichnung = {1.5f, 2.5f};
  const float start = z.Weg;
  for (int i = 0; i < 3; ++i) z.Render();  // the third step finds the record used up
  EXPECT_FLOAT_EQ(z.Weg - start, 4.0f);
  EXPECT_EQ(z.Geschwindigkeit, 0.0f);
}

// The end of the player's run is told in every case, with where its results
// went: to the trainer stations that take them (handed to them at once),
// else to the window, shown paused, also when no station could take them
// after all; none with the setting on. A station that takes only the
// written orders takes no results.
TEST_F(ZugFahrt, EndOfThePlayersRunIsToldWithWhereItsResultsWent) {
  fahrzeugtest::TTestLauf lauf;
  Linie(3, 100);
  Fahrzeug(20);
  Platzieren("");
  std::vector<int32_t> ablauf;
  z.Programmfunktion = [&](int32_t f) { ablauf.push_back(f); };
  z.FahrtEndeMelden = [&](TZug&, TErgebnisVerbleib v) { ablauf.push_back(99 + static_cast<int32_t>(v)); };
  z.FahrtBeenden();
  EXPECT_TRUE(ablauf.empty());  // not the player's train
  TZug spieler;
  spieler.Wurzel.Fahrzeuge.push_back(std::make_unique<TFahrzeugInfo>());
  spieler.Wurzel.Fahrzeuge.back()->Datei.Dateiname = "lok.fzg";
  spieler.FahrzeugeErzeugen(false);
  spieler.Spielerzug = true;
  spieler.Programmfunktion = z.Programmfunktion;
  spieler.FahrtEndeMelden = z.FahrtEndeMelden;
  int sendungen = 0;
  uint16_t genommen = 0;
  spieler.ErgebnisAnAusbilder = [&](TZug&) {
    ++sendungen;
    return genommen;
  };
  const int32_t fenster = 99 + static_cast<int32_t>(TErgebnisVerbleib::Fenster);
  const int32_t ausbilder = 99 + static_cast<int32_t>(TErgebnisVerbleib::Ausbilder);
  const int32_t unterdrueckt = 99 + static_cast<int32_t>(TErgebnisVerbleib::Unterdrueckt);
  struct Fall {
    const char* was;
    bool befehle, ergebnisse, unterdruecken;
    uint16_t genommen;  // stations that took the results handed to them
    std::vector<int32_t> ablauf;
    uint32_t markiert;
  } faelle[] = {
      {"alone", false, false, false, 0, {1, fenster, 0}, 0},
      {"a station for the orders only", true, false, false, 0, {1, fenster, 0}, 0},
      {"a station for the results only", false, true, false, 1, {ausbilder}, 1},
      {"a station for both", true, true, false, 1, {ausbilder}, 1},
      {"a station for the results that could not take them", false, true, false, 0, {1, fenster, 0}, 1},
      {"suppressed, a station for the results", false, true, true, 1, {unterdrueckt}, 0},
      {"suppressed, alone", false, false, true, 0, {unterdrueckt}, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ablauf.clear();
    sendungen = 0;
    spieler.AusbilderErgebnisse = 0;
    genommen = f.genommen;
    spieler.BefehleAnAusbilder = [&] { return f.befehle; };
    spieler.ErgebnisseAnAusbilder = [&] { return f.ergebnisse; };
    spieler.BewertungUnterdruecken = [&] { return f.unterdruecken; };
    spieler.FahrtBeenden();
    EXPECT_EQ(ablauf, f.ablauf);
    EXPECT_EQ(spieler.AusbilderErgebnisse, f.markiert);
    EXPECT_EQ(sendungen, static_cast<int>(f.markiert));
    EXPECT_EQ(spieler.Fahrtenschreiber->Grunddaten.TfNummer, "0815");
  }
}

}  // namespace
