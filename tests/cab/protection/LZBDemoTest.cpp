// The LZB locomotive of RB 2705 on the demo route, headless, with the
// timetable's other trains and signal boxes around it: the player leaves
// Nordheim when the exit signal clears and enters the LZB section behind
// it. Under the automatic speed control the train follows the braking
// parabola to the 80 km/h restriction behind block signal 12; a driver who
// pulls on at full power past the permitted speed is braked; before the end
// of the section the end procedure asks for an acknowledgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuPZB_Prozess.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

constexpr double kBild = 0.1;  // s per frame
constexpr float kmh = 1.0f / 3.6f;
constexpr uint8_t kAFB = 3, kRichtung = 7, kFahrschalter = 1, kHauptschalter = 17, kStromabnehmer = 43;
constexpr uint8_t kAFBEinAusDown = 16, kAFBEinAusUp = 17, kPZB = 15, kSifa = 16, kSifaDown = 53, kSifaUp = 54;

class LZBDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
  }
  void TearDown() override {
    lauf_.Beenden();
  }

  // RB 2705 taken over at Nordheim's platform, ready to leave when the exit
  // signal has cleared: pantograph up, main switch on, forwards.
  void Abfahrbereit() {
    zug_ = lauf_.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", "2705");
    ASSERT_NE(zug_, nullptr);
    for (int i = 0; i < 20000 && !zug_->Aufgegleist(); ++i) lauf_.Bilder(1, kBild);
    ASSERT_TRUE(zug_->Aufgegleist());
    fst_ = dynamic_cast<TFuehrerstand*>(zug_->SteuerndesFahrzeug()->Fuehrerstand.get());
    ASSERT_NE(fst_, nullptr);
    for (const auto& f : fst_->Funktionen) {
      if (auto* l = dynamic_cast<TLZB80_I80*>(f.get())) lzb_ = l;
    }
    ASSERT_NE(lzb_, nullptr);
    TSignal* ausfahrt = Signal("Nordheim", "A");
    ASSERT_NE(ausfahrt, nullptr);
    for (int i = 0; i < 20000 && ausfahrt->Geschwindigkeit() == 0; ++i) lauf_.Bilder(1, kBild);
    ASSERT_NE(ausfahrt->Geschwindigkeit(), 0) << "the exit signal never cleared";
    // The block ahead free as well: when the train ahead is still in it (the
    // loading frames before the take-over vary with the machine), the nearest
    // target is block signal 12 at stop, not the restriction behind it.
    TSignal* block = Signal("Nordheim", "12");
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 20000 && block->Geschwindigkeit() == 0; ++i) lauf_.Bilder(1, kBild);
    ASSERT_NE(block->Geschwindigkeit(), 0) << "block signal 12 never cleared";
    Taste(kStromabnehmer, AktionAuf, AktionAuf + 1);
    Sekunden(5);
    Taste(kHauptschalter, AktionAuf, AktionAuf + 1);
    Sekunden(2);
    fst_->EingabeVerteilen(kRichtung, AktionZustand, 2, 0);
    Sekunden(1);
  }
  TSignal* Signal(const char* ort, const char* name) {
    TSignal* sig = nullptr;
    TStreckenelement* e = nullptr;
    bool r = true;
    return lauf_.Strecke && lauf_.Strecke->SignalSuchen(ort, name, sig, e, r) ? sig : nullptr;
  }
  void Taste(uint8_t gruppe, uint8_t druecken, uint8_t loslassen, uint8_t an = 0, uint8_t aus = 0) {
    fst_->EingabeVerteilen(gruppe, druecken, 0, an);
    Sekunden(kBild * 2);
    fst_->EingabeVerteilen(gruppe, loslassen, 0, aus);
    Sekunden(kBild);
  }
  // One frame; every 20 s the driver works the vigilance pedal, and he
  // acknowledges a 1000 Hz influence of the PZB part with Wachsam.
  void Bild() {
    lauf_.Bilder(1, kBild);
    for (const auto& p : lzb_->PZB->Prozesse) {
      auto* q = dynamic_cast<TIndusiI60R_1000HzProzess*>(p.get());
      if (!q || q->Quittiert) continue;
      fst_->EingabeVerteilen(kPZB, AktionAuf, 0, PZBWachsamDown);
      lauf_.Bilder(5, kBild);
      fst_->EingabeVerteilen(kPZB, AktionAuf + 1, 0, PZBWachsamUp);
      break;
    }
    if (++bilder_ % 200 == 0) {
      fst_->EingabeVerteilen(kSifa, AktionGedrueckt, 0, kSifaDown);
      lauf_.Bilder(1, kBild);
      fst_->EingabeVerteilen(kSifa, AktionGedrueckt + 1, 0, kSifaUp);
    }
  }
  void Sekunden(double s) {
    for (int i = 0; i < static_cast<int>(s / kBild + 0.5); ++i) Bild();
  }
  // Frames until guidance begins; false when it does not within 3 minutes.
  bool BisLZB() {
    for (int i = 0; i < 1800 && !lzb_->LZBAktiv; ++i) Bild();
    return lzb_->LZBAktiv;
  }
  std::string Anzeige(uint8_t instrument) const {
    auto* m = dynamic_cast<TMelderBasis*>(lzb_->Instr[instrument]);
    return m ? m->Text : "(nicht gebunden)";
  }
  const TLZBProzessInfo& Info() const { return *lzb_->LZBInfo; }
  uint8_t EndeModus() const { return static_cast<const TLZB80ProzessInfo&>(*lzb_->LZBInfo).EndeModus; }

  testsupport::ScopedRegistryFolder registry_;
  testsupport::VirtuellerLauf lauf_;
  TZug* zug_ = nullptr;
  TFuehrerstand* fst_ = nullptr;
  TLZB80_I80* lzb_ = nullptr;
  int bilder_ = 0;

 private:
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(LZBDemo, UnderSpeedControlTheTrainFollowsTheParabolaToTheRestrictionAndTheEndIsAcknowledged) {
  Abfahrbereit();
  // The set speed at 140 km/h, the speed control on, then the power
  // controller up: under the speed control it limits the tractive effort.
  fst_->EingabeVerteilen(kAFB, AktionZustand, 6, 0);
  Taste(kAFB, AktionGedrueckt, AktionGedrueckt + 1, kAFBEinAusDown, kAFBEinAusUp);
  fst_->EingabeVerteilen(kFahrschalter, AktionZustand, 5, 0);
  ASSERT_TRUE(BisLZB()) << "no guidance at " << zug_->Geschwindigkeit / kmh << " km/h after " << zug_->Weg
                        << " m, forced braking: " << lzb_->Zwangsbremsgrund();
  Sekunden(1);
  // The display: the restriction as the target with its distance; the
  // desk's readout shows the target speed.
  EXPECT_NEAR(Info().vZiel, 80 * kmh, 0.1f);
  EXPECT_GT(Info().Zielentfernung, 100.0f);
  EXPECT_LT(Info().Zielentfernung, 1200.0f);
  EXPECT_EQ(Anzeige(LZBInstrZielGeschw), " 80");
  ASSERT_NE(lzb_->Instr[LZBBalkenZielweg], nullptr);
  ASSERT_NE(lzb_->Instr[LZBInstrSollGeschw], nullptr);

  // On to the restriction: while the permitted speed falls along the
  // parabola towards 80 km/h the train brakes with it and never runs more
  // than 1 km/h above it. The speed control aims at the permitted speed
  // expected 10 s ahead, so the train runs below the parabola, and its
  // controller (which closes the gap over 50 m) follows that aim within a
  // few km/h once it has caught up with the aim's first drop.
  float groessteUeberschreitung = -1, groessteRegelabweichung = 0, vAmZiel = -1;
  float vSollVorher = Info().vSoll, vVorher = zug_->Geschwindigkeit;
  int langsamer = 0;
  int bremsschritte = 0;
  bool zielAchtzig = false;
  for (int i = 0; i < 3000; ++i) {
    Bild();
    const TLZBProzessInfo& m = Info();
    const float v = zug_->Geschwindigkeit;
    if (std::fabs(m.vZiel - 80 * kmh) < 0.1f) zielAchtzig = true;
    const bool parabel = zielAchtzig && m.vSoll < vSollVorher - 1e-3f && m.vSoll > 81 * kmh;
    vSollVorher = m.vSoll;
    if (parabel) {
      ++bremsschritte;
      langsamer += v < vVorher;
      groessteUeberschreitung = std::max(groessteUeberschreitung, v - m.vSoll);
      const float afbSoll = zug_->SteuerndesFahrzeug()->AntriebBremse.AFBSollGeschwindigkeit();
      // Past the first 3 s, in which the aim drops by the 10 s look-ahead at once.
      if (bremsschritte > 30) groessteRegelabweichung = std::max(groessteRegelabweichung, std::fabs(v - afbSoll));
    }
    vVorher = v;
    // The target reached: the next one is shown.
    if (zielAchtzig && std::fabs(m.vZiel - 80 * kmh) >= 0.1f) {
      vAmZiel = v;
      break;
    }
  }
  ASSERT_TRUE(zielAchtzig) << "the restriction was never the target";
  EXPECT_GT(bremsschritte, 50) << "the train never ran on the parabola";
  EXPECT_LE(groessteUeberschreitung, 1 * kmh) << groessteUeberschreitung / kmh << " km/h above the permitted speed";
  EXPECT_LE(groessteRegelabweichung, 3 * kmh) << groessteRegelabweichung / kmh << " km/h off the speed control's aim";
  EXPECT_GT(langsamer, bremsschritte * 3 / 4) << "the train did not brake along the parabola";
  EXPECT_GT(vAmZiel, 60 * kmh);
  EXPECT_LE(vAmZiel, 81 * kmh);
  EXPECT_EQ(lzb_->Zwangsbremscode, 0);
  EXPECT_FALSE(Info().Bremsanforderung);

  // The end procedure: the "Ende" lamp flashes until the driver acknowledges
  // with Frei, then it is lit.
  for (int i = 0; i < 3000 && EndeModus() != 2; ++i) Bild();
  ASSERT_EQ(EndeModus(), 2) << "the end procedure never asked";
  ASSERT_TRUE(lzb_->LZBAktiv);
  Sekunden(2);
  EXPECT_EQ(EndeModus(), 2);
  Taste(kPZB, AktionAuf, AktionAuf + 1, PZBFreiDown, PZBFreiUp);
  EXPECT_EQ(EndeModus(), 1);
}

TEST_F(LZBDemo, ADriverWhoExceedsThePermittedSpeedIsBraked) {
  Abfahrbereit();
  fst_->EingabeVerteilen(kFahrschalter, AktionZustand, 5, 0);
  ASSERT_TRUE(BisLZB()) << "at " << zug_->Geschwindigkeit / kmh << " km/h after " << zug_->Weg << " m" << ", forced braking: " << lzb_->Zwangsbremsgrund();
  bool gebremst = false;
  float vBeiAnforderung = 0, vSoll = 0;
  for (int i = 0; i < 3000 && !gebremst; ++i) {
    Bild();
    gebremst = Info().Bremsanforderung;
    vBeiAnforderung = zug_->Geschwindigkeit;
    vSoll = Info().vSoll;
  }
  ASSERT_TRUE(gebremst) << "never braked";
  // Beyond the warning margin of 5 km/h over the permitted speed.
  EXPECT_GT(vBeiAnforderung, vSoll + 5 * kmh);
  Sekunden(5);
  EXPECT_LT(zug_->Geschwindigkeit, vBeiAnforderung - 2 * kmh) << "the demand did not brake the train";
}

}  // namespace
