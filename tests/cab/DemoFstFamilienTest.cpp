// The vigilance device, the doors and the wheel-slip protection on the demo
// route, headless: a player who never works the pedal is stopped by it with
// one recorder entry; on a slippery rail the multiple unit's protection takes
// the power back; doors the player opens at the platform hold the train
// until they are closed and the selection is taken back; the autopilot's
// stop opens the platform side's doors and closes them again.
#include <gtest/gtest.h>

#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "support/VirtuellerLauf.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

constexpr double kFamilienBild = 0.1;  // s per frame
constexpr uint8_t kTueren = 10, kRichtung = 7, kFahrschalter = 1;

class DemoFstFamilien : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
  }
  void TearDown() override {
    lauf_.Beenden();
  }

  // The train of `nummer` taken over by the player (`spieler`) or left to
  // the computer; frames until it stands at its first platform, placed there
  // with its stop's dwell still to run. Its cab.
  TFuehrerstand* Starten(const std::string& nummer, bool spieler = true) {
    const std::string fpn = "Fahrplaene\\Demo\\Demo.fpn";
    if (spieler) {
      zug_ = lauf_.SpielerzugStarten(fpn, nummer);
    } else if (lauf_.FahrplanStarten(fpn) && lauf_.Beginnen() == 0) {
      zug_ = lauf_.Fahrplan->ZugSuchenNachNummer(nummer);
    }
    if (!zug_) return nullptr;
    for (int i = 0; i < 4000 && !zug_->Aufgegleist(); ++i) lauf_.Bilder(1, kFamilienBild);
    lauf_.Bilder(2, kFamilienBild);
    TFahrzeug* fz = zug_->Aufgegleist() ? zug_->SteuerndesFahrzeug() : nullptr;
    return fz ? dynamic_cast<TFuehrerstand*>(fz->Fuehrerstand.get()) : nullptr;
  }
  template <class T>
  static T* Funktion(TFuehrerstand& fst) {
    for (const auto& f : fst.Funktionen) {
      if (auto* t = dynamic_cast<T*>(f.get())) return t;
    }
    return nullptr;
  }
  void Sekunden(double s) { lauf_.Bilder(static_cast<int>(s / kFamilienBild + 0.5), kFamilienBild); }
  // Frames until the signal `name` of Suedtal shows proceed (the train
  // protection brakes a train that passes it at stop); false when it does
  // not within a quarter of an hour.
  bool BisFahrt(const char* name) {
    TSignal* sig = nullptr;
    TStreckenelement* e = nullptr;
    bool r = true;
    if (!lauf_.Strecke || !lauf_.Strecke->SignalSuchen("Suedtal", name, sig, e, r)) return false;
    for (int i = 0; i < 9000 && sig->Geschwindigkeit() == 0; ++i) lauf_.Bilder(1, kFamilienBild);
    return sig->Geschwindigkeit() != 0;
  }
  size_t SifaEintraege() const {
    size_t n = 0;
    for (const auto& e : zug_->Fahrtenschreiber->Eintraege) n += e->FahrtTyp == FahrtTypSifa;
    return n;
  }

  testsupport::ScopedRegistryFolder registry_;
  testsupport::VirtuellerLauf lauf_;
  TZug* zug_ = nullptr;

  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(DemoFstFamilien, APlayerWhoNeverWorksThePedalIsStoppedWithOneRecorderEntry) {
  TFuehrerstand* fst = Starten("2803");
  ASSERT_NE(fst, nullptr);
  TSifaBasis* sifa = Funktion<TSifaBasis>(*fst);
  ASSERT_NE(sifa, nullptr);
  ASSERT_TRUE(BisFahrt("N2"));
  fst->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);
  fst->EingabeVerteilen(kFahrschalter, AktionZustand, 4, 0);
  Sekunden(25);
  ASSERT_GT(zug_->Geschwindigkeit, 3.0f) << "the multiple unit did not pull away";
  EXPECT_FALSE(sifa->Lampe);
  Sekunden(8);
  EXPECT_TRUE(sifa->Lampe);
  float vBremsbeginn = 0;
  for (int i = 0; i < 100 && !sifa->Zwangsbremsung; ++i) {
    vBremsbeginn = zug_->Geschwindigkeit;
    Sekunden(kFamilienBild);
  }
  ASSERT_NE(sifa->Zwangsbremsung, 0);
  EXPECT_GT(vBremsbeginn, 5.0f);
  Sekunden(90);
  EXPECT_EQ(zug_->Geschwindigkeit, 0.0f) << "the forced braking did not stop the train";
  EXPECT_NE(sifa->Zwangsbremsung, 0);  // held at standstill until the pedal is worked
  EXPECT_EQ(SifaEintraege(), 1u);
  // The pedal releases the braking.
  fst->EingabeVerteilen(16, AktionGedrueckt, 0, 53);
  Sekunden(kFamilienBild);
  fst->EingabeVerteilen(16, AktionGedrueckt + 1, 0, 54);
  Sekunden(1);
  EXPECT_EQ(sifa->Zwangsbremsung, 0);
  EXPECT_EQ(SifaEintraege(), 1u);
}

TEST_F(DemoFstFamilien, OnASlipperyRailTheWheelSlipProtectionTakesThePowerBack) {
  lauf_.Einstellungen.mueHaftreibungSchiene = 0.03f;
  TFuehrerstand* fst = Starten("2803");
  ASSERT_NE(fst, nullptr);
  auto* schutz = Funktion<TFstFunktionSchleuderschutzElektronisch>(*fst);
  ASSERT_NE(schutz, nullptr);
  fst->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);
  fst->EingabeVerteilen(kFahrschalter, AktionZustand, 4, 0);
  bool gewirkt = false, zurueckgenommen = false;
  float rad = 0, v = 0;
  for (int i = 0; i < 300 && !zurueckgenommen; ++i) {
    Sekunden(kFamilienBild);
    if (!schutz->Aktiv) continue;
    gewirkt = true;
    rad = zug_->SteuerndesFahrzeug()->Radgeschwindigkeit();
    v = zug_->Geschwindigkeit;
    TBediendaten bd;
    fst->BediendatenErmitteln(bd);
    zurueckgenommen = bd.Fahrschalter.Funktion == Bedienfunktion::FahrstufeAb;
  }
  ASSERT_TRUE(gewirkt) << "the wheels never spun";
  EXPECT_TRUE(zurueckgenommen);
  EXPECT_GT(rad, v + 0.5f);
}

TEST_F(DemoFstFamilien, DoorsOpenedAtTheStopHoldTheTrainUntilClosedAndDeselected) {
  TFuehrerstand* fst = Starten("2803");
  ASSERT_NE(fst, nullptr);
  auto* tueren = Funktion<TFstFunktionTuerSystem2seitig>(*fst);
  ASSERT_NE(tueren, nullptr);
  // The platform's side was asked for when the train was placed.
  ASSERT_NE(tueren->AnforderungLinks, tueren->AnforderungRechts);
  const bool links = tueren->AnforderungLinks;
  uint8_t& tuer = links ? tueren->TuerLinks : tueren->TuerRechts;
  const uint8_t andere = links ? tueren->TuerRechts : tueren->TuerLinks;
  Sekunden(2);
  EXPECT_EQ(tuer, TuerZu);  // nothing opens without a selection
  fst->EingabeVerteilen(kTueren, AktionAuf, 0, links ? 57 : 59);
  Sekunden(5);
  ASSERT_EQ(tuer, TuerOffen);
  EXPECT_EQ(andere, TuerZu);
  EXPECT_FALSE(fst->TuerenGeschlossen());
  // Power on: the open doors hold the train.
  fst->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);
  fst->EingabeVerteilen(kFahrschalter, AktionZustand, 4, 0);
  const float weg = zug_->Weg;
  Sekunden(10);
  EXPECT_EQ(zug_->Geschwindigkeit, 0.0f);
  // The door button closes them; the selection still holds the train.
  fst->EingabeVerteilen(kTueren, AktionGedrueckt, 0, 55);
  Sekunden(kFamilienBild * 2);
  fst->EingabeVerteilen(kTueren, AktionGedrueckt + 1, 0, 56);
  Sekunden(7);
  EXPECT_EQ(tuer, TuerZu);
  EXPECT_TRUE(fst->TuerenGeschlossen());
  EXPECT_EQ(zug_->Geschwindigkeit, 0.0f);
  EXPECT_EQ(zug_->Weg, weg);
  // Taking the selection back (the other side's key steps it to none) lets it pull.
  fst->EingabeVerteilen(kTueren, AktionAuf, 0, links ? 59 : 57);
  ASSERT_EQ(tueren->Seitenwahl, TuerseiteKeine);
  Sekunden(10);
  EXPECT_GT(zug_->Geschwindigkeit, 1.0f);
  EXPECT_GT(zug_->Weg, weg + 5.0f);
}

TEST_F(DemoFstFamilien, TheAutopilotsStopOpensAndClosesThePlatformSideAndLeaves) {
  // The computer drives RB 2701: its cab runs under the autopilot.
  TFuehrerstand* fst = Starten("2701", false);
  ASSERT_NE(fst, nullptr);
  ASSERT_NE(zug_->Zustand, ZugSpieler);
  EXPECT_TRUE(fst->Autopilot);
  auto* tueren = Funktion<TFstFunktionTuerSystem2seitig>(*fst);
  ASSERT_NE(tueren, nullptr);
  // Placed at Nordheim's platform: the autopilot opens its side at once.
  ASSERT_NE(tueren->AnforderungLinks, tueren->AnforderungRechts);
  const bool links = tueren->AnforderungLinks;
  const uint8_t& tuer = links ? tueren->TuerLinks : tueren->TuerRechts;
  const uint8_t& andere = links ? tueren->TuerRechts : tueren->TuerLinks;
  EXPECT_EQ(tuer, TuerOeffnet);
  Sekunden(4);
  EXPECT_EQ(tuer, TuerOffen);
  // They stay open, close before the departure and the train leaves.
  bool andereOffen = false, zuVorAbfahrt = false;
  double offenBis = 0;
  for (int i = 0; i < 3000 && zug_->Geschwindigkeit == 0; ++i) {
    lauf_.Bilder(1, kFamilienBild);
    andereOffen = andereOffen || andere != TuerZu;
    if (tuer == TuerOffen) offenBis = i * kFamilienBild;
    zuVorAbfahrt = tuer == TuerZu;
  }
  EXPECT_GT(offenBis, 60.0);
  EXPECT_FALSE(andereOffen);
  EXPECT_TRUE(zuVorAbfahrt);
  EXPECT_GT(zug_->Geschwindigkeit, 0.0f) << "the autopilot did not leave";
  EXPECT_EQ(tueren->Seitenwahl, TuerseiteKeine);
  Sekunden(40);
  EXPECT_EQ(tuer, TuerZu);
  EXPECT_GT(zug_->Geschwindigkeit, 3.0f);
  EXPECT_EQ(SifaEintraege(), 0u);  // the autopilot needs no pedal
}

}  // namespace
