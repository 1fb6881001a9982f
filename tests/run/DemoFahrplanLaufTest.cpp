// The demo timetable run headless from its start until every train has
// ended: the route built from its modules, the signal boxes from the route,
// the trains stepped frame by frame on a virtual clock, the interlocking
// after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuZufall.h"
#include "run/Buchfahrplan.h"
#include "run/Fahrtenschreiber.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Register.h"
#include "track/StwFahrstrasse.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace {

constexpr double Sekunde = 1.0 / 86400;
constexpr double Schritt = 0.25;  // s per frame

// A clock that moves only when told to.
class FahrplanUhr : public TZeitquelle {
 public:
  explicit FahrplanUhr(double start) : start_(start) {}
  bool ZaehlerFrequenz(int64_t& f) override { return f = 1000, true; }
  int64_t Zaehler() override { return ms_; }
  uint32_t Millisekunden() override { return static_cast<uint32_t>(ms_); }
  double Ortszeit() override { return start_ + static_cast<double>(ms_) / 86'400'000.0; }
  void Weiter(double s) { ms_ += static_cast<int64_t>(s * 1000); }

 private:
  double start_;
  int64_t ms_ = 0;
};

std::vector<TSignal*> Hauptsignale(const TStrecke& s) {
  std::vector<TSignal*> liste;
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    for (bool r : {true, false}) {
      const TInfoEineRichtung* info = s.Element(n) ? s.Element(n)->InfoRichtung(r) : nullptr;
      if (info && info->Signal && info->Signal->IstHsig(TypZugBit)) liste.push_back(info->Signal.get());
    }
  }
  return liste;
}

class DemoFahrplanLauf : public ::testing::Test {
 protected:
  DemoFahrplanLauf() {
    Registerliste.clear();
  }
  ~DemoFahrplanLauf() override {
    verwaltung_.reset();
    fahrplan_.reset();
    strecke_.reset();
    Registerliste.clear();
  }

  // Loads the timetable and its route as the main window does and starts the run.
  // `vorher` changes the loaded timetable before it starts.
  void Starten(const std::function<void(TStwFahrplan&)>& vorher = {}) {
    fahrplan_ = std::make_unique<TStwFahrplan>();
    ASSERT_EQ(fahrplan_->LadenDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Demo.fpn", nullptr), 0u);
    ASSERT_EQ(fahrplan_->Zuege.size(), 6u);
    if (vorher) vorher(*fahrplan_);
    strecke_ = std::make_unique<TStrecke>();
    strecke_->UTMSetzen(fahrplan_->UTM);
    for (const auto& m : fahrplan_->Module) {
      platform::gfx::Vector3 versatz;
      std::string landschaft;
      float radius = 0;
      ASSERT_EQ(strecke_->ModulHinzufuegen(m->Datei.Dateiname, true, m->p, m->phi, versatz, landschaft, radius), 0u);
    }
    strecke_->Init();
    auto uhr = std::make_unique<FahrplanUhr>(fahrplan_->AnfangsZeit());
    zeit_ = uhr.get();
    zentrale_.Timer = std::make_unique<TRovuTimer>(std::move(uhr));
    zentrale_.Timer->Starten(fahrplan_->AnfangsZeit());
    verwaltung_ = std::make_unique<TStwStellwerksVerwaltung>();
    verwaltung_->ZufallSetzen(&zufall_);
    verwaltung_->Aufbauen(*strecke_);
    fahrplan_->Zufall = &zufall_;
    fahrplan_->Starten(*strecke_);
    fahrplan_->ZuegeBerechnen();
  }

  // One frame: clock, trains, signal boxes. Signals a train's head passed in
  // this step must not show stop.
  void Frame() {
    zeit_->Weiter(Schritt);
    zentrale_.Timer->Aktualisieren();
    std::vector<size_t> vorher;
    for (const auto& z : fahrplan_->Zuege) vorher.push_back(z->Fahrtenschreiber ? z->Fahrtenschreiber->Eintraege.size() : 0);
    fahrplan_->ZuegeBerechnen();
    for (size_t i = 0; i < fahrplan_->Zuege.size(); ++i) {
      const TZug& z = *fahrplan_->Zuege[i];
      if (!z.Fahrtenschreiber) continue;
      for (size_t k = vorher[i]; k < z.Fahrtenschreiber->Eintraege.size(); ++k) {
        const auto& e = *z.Fahrtenschreiber->Eintraege[k];
        if (e.FahrtTyp != FahrtTypSignal) continue;
        vorbei_[z.Zugname()].push_back(e.FahrtText);
        const auto it = signale_.find(e.FahrtText);
        ASSERT_NE(it, signale_.end()) << e.FahrtText;
        EXPECT_NE(it->second->Geschwindigkeit(), 0) << z.Zugname() << " passed " << e.FahrtText << " at stop";
      }
    }
    verwaltung_->Berechnen();
    // A train that has ended leaves its recorder behind.
    for (const auto& z : fahrplan_->Zuege) {
      const std::string name = z->Gattung + z->Nummer + ".result.xml";
      if (!z->Beendet || std::count(gespeichert_.begin(), gespeichert_.end(), name)) continue;
      EXPECT_EQ(z->Fahrtenschreiber->SpeichernDatei(ausgabe_.path().string() + "/", name, nullptr), 0u) << name;
      gespeichert_.push_back(name);
    }
    for (const auto& [name, s] : signale_) {
      const bool frei = s->Geschwindigkeit() != 0;
      if (frei != offen_[name]) {
        stellungen_.push_back((frei ? "+" : "-") + name);
        offen_[name] = frei;
      }
    }
  }

  double Simzeit() const { return zentrale_.Timer->Simzeit(); }

  TZentralObjekt zentrale_;
  FahrplanUhr* zeit_ = nullptr;
  TStandardZufall zufall_{2701};
  std::unique_ptr<TStwFahrplan> fahrplan_;
  std::unique_ptr<TStrecke> strecke_;
  std::unique_ptr<TStwStellwerksVerwaltung> verwaltung_;
  testsupport::TempDir ausgabe_;
  std::vector<std::string> gespeichert_;
  std::map<std::string, TSignal*> signale_;
  std::map<std::string, bool> offen_;
  std::vector<std::string> stellungen_;  // "+Ort S" cleared, "-Ort S" back to stop, in order
  std::map<std::string, std::vector<std::string>> vorbei_;

 private:
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  testsupport::GlobalSetzen<TZentralObjekt*> zentraleSetzen_{ZentralObjekt, &zentrale_};
};

// Switch positions, signal rows and section states of the run.
std::vector<int32_t> Stellwerkszustand(const TStrecke& s) {
  std::vector<int32_t> z;
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    const TStreckenelement* e = s.Element(n);
    if (!e) continue;
    z.insert(z.end(), {e->AktivNorm, e->AktivGegen});
    for (bool r : {true, false}) {
      const TInfoEineRichtung* info = e->InfoRichtung(r);
      if (info && info->Signal) z.insert(z.end(), {info->Signal->AktZeile, info->Signal->AktSpalte});
    }
  }
  for (const auto& r : Registerliste) z.push_back(r ? static_cast<int32_t>(r->Zustand) : -1);
  return z;
}

// GZ 4711 has no booklet file: the timetable's start builds none, and one
// asked for once the train has passed the signal of its stop covers its
// way from where it was placed, and leaves the run's switches, signals and
// sections as they were.
TEST_F(DemoFahrplanLauf, ABookletAskedForDuringTheRunCoversTheWayAndLeavesTheInterlockingAlone) {
  const std::string datei = RunTempVerzeichnis() + "GZ4711.timetable.xml";
  std::filesystem::remove(datei);
  Starten();
  for (TSignal* s : Hauptsignale(*strecke_)) signale_[s->Bezeichnung()] = s;
  EXPECT_FALSE(std::filesystem::exists(datei));
  TZug* gz = fahrplan_->ZugSuchenNachNummer("4711");
  ASSERT_NE(gz, nullptr);
  const auto vorbei = [&] {
    const auto& v = vorbei_[gz->Zugname()];
    return std::find(v.begin(), v.end(), "Suedtal A") != v.end();
  };
  const double bis = Simzeit() + 3 * 60 * 60 * Sekunde;
  while (Simzeit() < bis && !vorbei() && !gz->Beendet) Frame();
  ASSERT_TRUE(vorbei());
  ASSERT_FALSE(gz->Beendet);

  const std::vector<int32_t> vorher = Stellwerkszustand(*strecke_);
  EXPECT_EQ(gz->BuchfahrplanRohPfad(), datei);
  EXPECT_EQ(Stellwerkszustand(*strecke_), vorher);
  TBuchfahrplan b;
  ASSERT_EQ(b.LadenDatei("", datei, nullptr), 0u);
  std::vector<std::string> namen;
  for (const auto& zeile : b.Zeilen) {
    if (!zeile->NameText().empty()) namen.push_back(zeile->NameText());
  }
  EXPECT_EQ(namen, std::vector<std::string>{"Suedtal"});
}

// What the cab's information line says of the next stop: RB 2705 stands at
// Nordheim's platform until its departure, serving that stop, and the line
// names Suedtal, also from the moment its head leaves the platform, though
// its tail is still at the platform for a hundred metres.
TEST_F(DemoFahrplanLauf, TheCabNamesTheStopAheadOnceTheHeadLeavesThePlatform) {
  Starten();
  for (TSignal* s : Hauptsignale(*strecke_)) signale_[s->Bezeichnung()] = s;
  TZug* rb = fahrplan_->ZugSuchenNachNummer("2705");
  ASSERT_NE(rb, nullptr);
  const double bis = Simzeit() + 60 * 60 * Sekunde;
  while (Simzeit() < bis && !(rb->Aufgegleist() && rb->Haltezeit > 0)) Frame();
  ASSERT_TRUE(rb->Aufgegleist());
  EXPECT_NE(rb->Schummelinfo().find("Nächster Halt: Suedtal"), std::string::npos) << rb->Schummelinfo();
  float bahnsteigende = -1;  // m ahead of the head
  for (const TVorschaupunktEintrag& p : rb->Vorschau->Punkte) {
    if (p.Name == "Nordheim" && p.Geschw == BahnsteigEnde) bahnsteigende = p.Entfernung;
  }
  ASSERT_GE(bahnsteigende, 0);
  while (Simzeit() < bis && rb->Geschwindigkeit <= 0) Frame();
  ASSERT_GT(rb->Geschwindigkeit, 0);
  const float ab = rb->Weg;
  std::vector<std::string> falsch;
  bool suedtal = false;
  while (Simzeit() < bis && rb->Weg < ab + 400 && !rb->Beendet) {
    Frame();
    const std::string text = rb->Schummelinfo();
    if (rb->Weg - ab > bahnsteigende + 0.5f && text.find("Nordheim") != std::string::npos) {
      falsch.push_back(std::to_string(rb->Weg - ab) + " m: " + text);
    }
    suedtal = suedtal || text.find("Nächster Halt: Suedtal") != std::string::npos;
  }
  EXPECT_TRUE(suedtal);
  EXPECT_TRUE(falsch.empty()) << "the platform ended " << bahnsteigende << " m ahead; " << falsch.size()
                              << " frames later, the first at " << falsch.front() << ", the last at " << falsch.back();
}

// RB 2701 stands at Nordheim's platform, its stopping point reached, until
// its departure: that stop is being served, and the information line names
// the next one, Suedtal. It named Nordheim, where the train stood.
TEST_F(DemoFahrplanLauf, AtTheStopItServesTheInformationLineNamesTheNextStop) {
  Starten();
  TZug* rb = fahrplan_->ZugSuchenNachNummer("2701");
  ASSERT_NE(rb, nullptr);
  const double bis = Simzeit() + 30 * 60 * Sekunde;
  while (Simzeit() < bis && !(rb->Aufgegleist() && rb->Haltezeit > 0)) Frame();
  ASSERT_TRUE(rb->Aufgegleist());
  for (int i = 0; i < 8; ++i) Frame();
  ASSERT_EQ(rb->Geschwindigkeit, 0.0f);
  const std::string text = rb->Schummelinfo();
  EXPECT_EQ(text.find("Nordheim"), std::string::npos) << text;
  EXPECT_NE(text.find("Nächster Halt: Suedtal"), std::string::npos) << text;
}

TEST_F(DemoFahrplanLauf, EveryTrainRunsToItsDestination) {
  testsupport::MeldungsMitschnitt meldungen;
  Starten();
  for (TSignal* s : Hauptsignale(*strecke_)) {
    signale_[s->Bezeichnung()] = s;
    offen_[s->Bezeichnung()] = false;
  }
  const double ende = fahrplan_->EndZeit() > 0 ? fahrplan_->EndZeit() : 0;
  double letzteAnkunft = 0;
  for (const auto& z : fahrplan_->Zuege) letzteAnkunft = std::max(letzteAnkunft, z->LetzterFplEintrag()->Ank);
  EXPECT_EQ(ende, 0);  // the last entries carry arrivals only
  const auto alleBeendet = [&] {
    return std::all_of(fahrplan_->Zuege.begin(), fahrplan_->Zuege.end(), [](const auto& z) { return z->Beendet; });
  };
  while (!alleBeendet() && Simzeit() < letzteAnkunft + 15 * 60 * Sekunde) Frame();
  for (const auto& z : fahrplan_->Zuege) {
    EXPECT_TRUE(z->Beendet) << z->Zugname() << " still running at " << (Simzeit() - fahrplan_->AnfangsZeit()) * 1440
                            << " min";
  }
  ASSERT_TRUE(alleBeendet());

  // Each passenger train stopped at both its stations; each train passed
  // its exit and the signals on its way, and nothing else.
  for (const auto& z : fahrplan_->Zuege) {
    SCOPED_TRACE(z->Zugname());
    std::vector<std::string> halte;
    for (const auto& e : z->Fahrtenschreiber->Eintraege) {
      if (e->FahrtTyp == FahrtTypHaltBahnhof) halte.push_back(e->FahrtText);
    }
    const std::string von = z->Fahrplan.front()->Betrst, nach = z->Fahrplan.back()->Betrst;
    const bool ostwaerts = nach == "Suedtal";
    if (z->Zugtyp == 1) {
      ASSERT_FALSE(halte.empty());
      EXPECT_EQ(halte.front(), von);
      EXPECT_EQ(halte.back(), nach);
    }
    const std::vector<std::string> weg =
        ostwaerts ? std::vector<std::string>{"Nordheim A", "Nordheim 12", "Suedtal A"}
                  : std::vector<std::string>{"Suedtal N" + z->FahrstrName.substr(z->FahrstrName.size() - 1),
                                             "Nordheim F"};
    std::vector<std::string> vorbei = vorbei_[z->Zugname()];
    if (z->FahrstrName.empty()) vorbei.insert(vorbei.begin(), {"Nordheim A", "Nordheim 12"});  // placed behind 12
    EXPECT_EQ(vorbei, weg);
  }

  // The trains met in Suedtal: VT 2803 left only after RB 2701 had arrived,
  // VT 2806 only after RB 2705.
  const auto index = [&](const std::string& eintrag) {
    return std::find(stellungen_.begin(), stellungen_.end(), eintrag) - stellungen_.begin();
  };
  const auto n = [&](const std::string& s, int mal) {
    int gefunden = 0;
    for (size_t i = 0; i < stellungen_.size(); ++i) {
      if (stellungen_[i] == s && ++gefunden == mal) return static_cast<std::ptrdiff_t>(i);
    }
    return static_cast<std::ptrdiff_t>(stellungen_.size());
  };
  EXPECT_LT(n("+Suedtal A", 1), index("+Suedtal N2"));  // RB 2701 in before VT 2803 out
  EXPECT_LT(n("-Suedtal A", 1), index("+Suedtal N2"));
  EXPECT_LT(n("+Suedtal A", 3), index("+Suedtal N1"));  // RB 2705 (after GZ 4711) in before VT 2806 out
  EXPECT_LT(n("-Suedtal A", 3), index("+Suedtal N1"));
  // Every signal cleared was put back to stop, every route dissolved.
  for (const auto& [name, s] : signale_) EXPECT_EQ(s->Geschwindigkeit(), 0) << name;
  for (const auto& r : Registerliste) {
    if (!r) continue;
    EXPECT_TRUE(r->Zustand == RegisterFrei || r->Zustand == RegisterTeilaufgeloest) << RegisterNummer(r.get());
  }
  for (const auto& box : verwaltung_->Stellwerke) EXPECT_TRUE(box->Meldungen.empty()) << box->Name();

  // Each train's recorder was saved and reads back.
  EXPECT_EQ(gespeichert_.size(), 6u);
  for (const std::string& name : gespeichert_) {
    TFahrtenschreiber f;
    EXPECT_EQ(f.LadenDatei(ausgabe_.path().string() + "/", name, nullptr), 0u) << name;
    EXPECT_FALSE(f.Eintraege.empty()) << name;
  }
  for (const auto& e : meldungen.Eintraege()) {
    EXPECT_GT(e.schwere, 2) << e.text;
  }
}

// RB 2701, the player's train, held back half an hour at Nordheim and run
// at the normal pace, comes to Suedtal's entry signal while both of
// Suedtal's tracks are held (as by trains placed there since, which wait for
// the single line it stands on). Its run ends there, with a word, once it
// has stood three minutes; before, it stood without end and without a word.
TEST_F(DemoFahrplanLauf, APlayersTrainHalfAnHourLateEndsItsRunBeforeItsLastStationWithAWord) {
  testsupport::MeldungsMitschnitt meldungen;
  Starten([](TStwFahrplan& f) {
    TZug* rb = f.ZugSuchenNachNummer("2701");
    ASSERT_NE(rb, nullptr);
    rb->Spielerzug = true;
  });
  for (TSignal* s : Hauptsignale(*strecke_)) signale_[s->Bezeichnung()] = s;
  // Every route from Suedtal's entry signal into the station finds its tracks held.
  size_t gesperrt = 0;
  for (const auto& f : strecke_->Fahrstrassen) {
    const TSignal* start = TStwFahrstrasse::SignalVon(f->FahrstrStart);
    if (!start || start->Bezeichnung() != "Suedtal A") continue;
    for (TRegister* r : f->Register)
      if (r) r->Zustand = RegisterBefahren;
    ++gesperrt;
  }
  ASSERT_GE(gesperrt, 2u);
  TZug* rb = fahrplan_->ZugSuchenNachNummer("2701");
  const double ankunft = rb->LetzterFplEintrag()->Ank;
  const double weiter = ankunft + 22 * 60 * Sekunde;
  double stand = 0;  // when it came to a stand before Suedtal
  while (!rb->Beendet && Simzeit() < ankunft + 90 * 60 * Sekunde) {
    Frame();
    // Its stop at Nordheim lasts until then.
    if (Simzeit() < weiter && rb->Aufgegleist()) rb->Haltezeit = std::max(rb->Haltezeit, 1.0);
    if (rb->Geschwindigkeit > 0 || Simzeit() < weiter) stand = 0;
    else if (stand == 0) stand = Simzeit();
  }
  std::string betrst, name;
  float entfernung = 0;
  ASSERT_TRUE(rb->Vorschau->HaltzeigendesSignal(betrst, name, entfernung));
  ASSERT_TRUE(rb->Beendet) << "RB 2701 still stands at " << (Simzeit() - fahrplan_->AnfangsZeit()) * 1440
                           << " min, " << entfernung << " m before " << betrst << " " << name;
  // Half an hour late, ended before Suedtal's entry after three minutes' stand.
  EXPECT_GT(Simzeit(), ankunft + 25 * 60 * Sekunde);
  EXPECT_NEAR((Simzeit() - stand) / Sekunde, TZug::ZielWartezeit, 2.0);
  EXPECT_EQ(betrst + " " + name, "Suedtal A");
  EXPECT_TRUE(meldungen.Enthaelt("RB 2701 kann nicht in Suedtal einfahren")) << meldungen.Anzahl();
}

}  // namespace
