// The autopilot on the demo timetable, headless: each demo train taken over
// by the player, the time jump (F4) until it may go, then the autopilot (F3)
// from there to its last stop. The computer keeps to what the cab's train
// protection allows, so its recorder holds no forced braking; the drives are
// charged with the computer's traction, so the result shows what the run
// used, and the result says it was the computer's. GZ 4712, driven by hand
// past Suedtal N2 at stop and braked there, then handed to the autopilot,
// sees the track beyond and stops before the next signal at stop; the driver
// is told why the run goes no further.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuEingabeEreignis.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Bestenliste.h"
#include "run/Fahrtenschreiber.h"
#include "run/RovuSpielSteuerung.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "vehicle/RovuFahrzeug.h"

using testsupport::VirtuellerLauf;

namespace {

constexpr double kAutopilotBild = 0.1;  // s per frame
constexpr uint16_t kF3 = Taste::F1 + 2, kF4 = Taste::F1 + 3;
constexpr uint8_t kGruppeRichtung = 7, kGruppeFahrschalter = 1, kGruppeHauptschalter = 17,
                  kGruppeStromabnehmer = 43;

class AutopilotDemo : public ::testing::Test {
 protected:
  void SetUp() override { FuehrerstandDiensteEinrichten(); }
  void TearDown() override { lauf_.Beenden(); }

  TZug* Uebernehmen(const std::string& nummer) {
    zug_ = lauf_.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", nummer);
    return zug_;
  }
  TSpielSteuerung& Steuerung() { return *lauf_.Grafik->Steuerung; }
  void Taste(uint16_t taste) {
    Steuerung().TasteGedrueckt(taste);
    lauf_.Bilder(1, kAutopilotBild);
  }
  // Frames until `fertig` holds; false when it does not within `sekunden`.
  template <class F>
  bool Bis(F fertig, double sekunden) {
    for (int i = 0; i < static_cast<int>(sekunden / kAutopilotBild) && !fertig(); ++i) lauf_.Bilder(1, kAutopilotBild);
    return fertig();
  }
  std::vector<std::string> Zwangsbremsungen() const {
    std::vector<std::string> z;
    for (const auto& e : zug_->Fahrtenschreiber->Eintraege) {
      if (e->FahrtTyp == FahrtTypZwangsbremsung || e->FahrtTyp == FahrtTypSifa) {
        z.push_back(e->FahrtText + " at " + std::to_string(zug_->Weg));
      }
    }
    return z;
  }

  VirtuellerLauf lauf_;
  TZug* zug_ = nullptr;

 private:
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

class AutopilotDemoZug : public AutopilotDemo, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutopilotDemoZug, DrivesToTheLastStopWithoutAForcedBrakingAndItsResultCountsTheEnergy) {
  ASSERT_NE(Uebernehmen(GetParam()), nullptr);
  Taste(kF4);
  ASSERT_TRUE(Bis([&] { return !Steuerung().Zeitsprung; }, 4000));
  ASSERT_EQ(Steuerung().Spielerzug(), zug_);
  Taste(kF3);
  ASSERT_NE(zug_->Zustand, ZugSpieler) << "F3 did not hand the train to the computer";
  ASSERT_TRUE(Bis([&] { return zug_->Beendet; }, 2000))
      << zug_->Zugname() << " still running at " << zug_->Weg << " m, " << zug_->Geschwindigkeit * 3.6f << " km/h";

  EXPECT_EQ(Zwangsbremsungen(), std::vector<std::string>{});
  std::string letzterHalt;
  for (const auto& e : zug_->Fahrtenschreiber->Eintraege) {
    if (e->FahrtTyp == FahrtTypHaltBahnhof) letzterHalt = e->FahrtText;
  }
  EXPECT_EQ(letzterHalt, zug_->LetzterFplEintrag()->Betrst);
  // The computer pulled the train the whole way: the run used energy, and
  // its result is the computer's.
  const TBesteneintrag e = BesteneintragAusFahrt(*zug_->Fahrtenschreiber);
  EXPECT_GT(zug_->Fahrtenschreiber->Grunddaten.Energiebedarf, 1000.0) << "Wh";
  EXPECT_GT(e.Verbrauch, 0.1f) << "l";
  EXPECT_GT(e.Computeranteil, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Demo, AutopilotDemoZug, ::testing::Values("2701", "2705", "2803", "2806", "4711", "4712"));

// A stretch driven by hand and one by the autopilot: both count, the
// computer's no more than its own traction (not the force the player last
// set, kept by the drives), and the result knows the computer's share.
TEST_F(AutopilotDemo, EnergyOfTheHandAndTheComputerStretchesAddUp) {
  ASSERT_NE(Uebernehmen("4711"), nullptr);
  ASSERT_TRUE(Bis([&] { return zug_->Aufgegleist(); }, 4000));
  lauf_.Bilder(5, kAutopilotBild);
  auto* fst = dynamic_cast<TFuehrerstand*>(zug_->SteuerndesFahrzeug()->Fuehrerstand.get());
  ASSERT_NE(fst, nullptr);
  // GZ 4711 enters rolling, with its pantograph up and its main switch on:
  // the player pulls on for 600 m and hands over with the power still on.
  fst->EingabeVerteilen(kGruppeRichtung, AktionZustand, 2, 0);
  fst->EingabeVerteilen(kGruppeFahrschalter, AktionZustand, 3, 0);
  const float ab = zug_->Weg;
  ASSERT_TRUE(Bis([&] { return zug_->Weg > ab + 600; }, 300));
  double vonHand = 0;
  for (const TFahrzeugInfo* f : zug_->Zusammenstellung) vonHand += f->Fahrzeug->AntriebBremse.Energiebedarf();
  ASSERT_GT(vonHand, 0);
  Taste(kF3);
  ASSERT_TRUE(Bis([&] { return zug_->Beendet; }, 2000));
  EXPECT_EQ(Zwangsbremsungen(), std::vector<std::string>{});
  const double computer = zug_->Fahrtenschreiber->Grunddaten.Energiebedarf - vonHand;
  const float anteil = zug_->Fahrtenschreiber->Computeranteil();
  EXPECT_GT(anteil, 0.5f);
  EXPECT_LT(anteil, 0.95f);
  lauf_.Beenden();

  // The same train driven by the autopilot from its entry: the computer's
  // part of the run above used less.
  double ganzComputer = 0;  // Wh
  {
    VirtuellerLauf lauf;
    TZug* z = lauf.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", "4711");
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 40000 && !z->Aufgegleist(); ++i) lauf.Bilder(1, kAutopilotBild);
    lauf.Grafik->Steuerung->TasteGedrueckt(kF3);
    for (int i = 0; i < 20000 && !z->Beendet; ++i) lauf.Bilder(1, kAutopilotBild);
    ASSERT_TRUE(z->Beendet);
    ganzComputer = z->Fahrtenschreiber->Grunddaten.Energiebedarf;
  }
  EXPECT_GT(computer, 1000) << "Wh";
  EXPECT_LT(computer, ganzComputer) << "Wh; by hand " << vonHand << " Wh";
  std::printf("hand %.0f Wh, computer part %.0f Wh, whole computer run %.0f Wh, share %.2f\n", vonHand, computer, ganzComputer, static_cast<double>(anteil));
}

// GZ 4712 driven by hand past Suedtal N2 at stop: the PZB brakes it at the
// signal. Handed to the autopilot there, it drives on by what it sees ahead
// (its line speeds, Nordheim's signals), never past a signal at stop nor into
// the end of the track, and stops before Nordheim's entry signal, which no
// signal box clears for it; the driver is told so once.
TEST_F(AutopilotDemo, AfterAPassAtDangerTheAutopilotStopsBeforeTheNextSignalAtStopAndSaysWhy) {
  testsupport::MeldungsMitschnitt meldungen;
  ASSERT_NE(Uebernehmen("4712"), nullptr);
  ASSERT_TRUE(Bis([&] { return zug_->Aufgegleist(); }, 4000));
  lauf_.Bilder(5, kAutopilotBild);
  auto* fst = dynamic_cast<TFuehrerstand*>(zug_->SteuerndesFahrzeug()->Fuehrerstand.get());
  ASSERT_NE(fst, nullptr);
  const auto taste = [&](uint8_t gruppe) {
    fst->EingabeVerteilen(gruppe, AktionAuf, 0, 0);
    lauf_.Bilder(2, kAutopilotBild);
    fst->EingabeVerteilen(gruppe, AktionAuf + 1, 0, 0);
    lauf_.Bilder(1, kAutopilotBild);
  };
  taste(kGruppeStromabnehmer);
  lauf_.Bilder(50, kAutopilotBild);
  taste(kGruppeHauptschalter);
  lauf_.Bilder(20, kAutopilotBild);
  fst->EingabeVerteilen(kGruppeRichtung, AktionZustand, 2, 0);
  fst->EingabeVerteilen(kGruppeFahrschalter, AktionZustand, 5, 0);
  ASSERT_TRUE(Bis([&] { return !Zwangsbremsungen().empty(); }, 300));
  ASSERT_EQ(zug_->HaltUeberfahren, "Suedtal N2");
  fst->EingabeVerteilen(kGruppeFahrschalter, AktionZustand, 0, 0);
  ASSERT_TRUE(Bis([&] { return zug_->Geschwindigkeit == 0; }, 300));
  const size_t vorher = zug_->Fahrtenschreiber->Eintraege.size();
  Taste(kF3);

  const auto gesagt = [&] { return meldungen.Enthaelt("Der Autopilot hält GZ 4712 vor Nordheim F"); };
  ASSERT_TRUE(Bis([&] { return gesagt() || zug_->StreckenendeAngefahren; }, 1800))
      << "at " << zug_->Weg << " m, " << zug_->Geschwindigkeit * 3.6f << " km/h";
  EXPECT_FALSE(zug_->StreckenendeAngefahren);
  EXPECT_EQ(zug_->Geschwindigkeit, 0);
  EXPECT_EQ(zug_->Zustand, ZugNah);
  // It stopped (kind 1) before the entry signal: no signal passed, no braking.
  std::vector<std::string> danach;
  for (size_t i = vorher; i < zug_->Fahrtenschreiber->Eintraege.size(); ++i) {
    const auto& e = *zug_->Fahrtenschreiber->Eintraege[i];
    if (e.FahrtTyp != FahrtTypMessung && e.FahrtTyp != FahrtTypHalt) {
      danach.push_back(std::to_string(e.FahrtTyp) + " " + e.FahrtText);
    }
  }
  EXPECT_EQ(danach, std::vector<std::string>{});
  EXPECT_TRUE(std::any_of(zug_->Fahrtenschreiber->Eintraege.begin() + static_cast<std::ptrdiff_t>(vorher),
                          zug_->Fahrtenschreiber->Eintraege.end(), [](const auto& e) { return e->FahrtTyp == FahrtTypHalt; }));
  // Said once, while the train stands on.
  lauf_.Bilder(1200, kAutopilotBild);
  const auto alle = meldungen.Eintraege();
  EXPECT_EQ(std::count_if(alle.begin(), alle.end(),
                          [](const auto& m) { return m.text.find("Der Autopilot hält") != std::string::npos; }),
            1);
}

}  // namespace
