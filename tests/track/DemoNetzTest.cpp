// The demo route merged into one network: linked without a message, walked
// across the module border, its station's interlocking routes set and
// dissolved, and a train's look-ahead before the exit signal.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"
#include "track/Streckenvorschau.h"
#include "track/StwFahrstrasse.h"

using streckentest::DatenOrdner;
using testsupport::MeldungsMitschnitt;

namespace {

class DemoNetz : public ::testing::Test {
 protected:
  DemoNetz() : ordner_(std::string(ROVU_DEMO) + "/") {
    Registerliste.clear();
    MeldungsMitschnitt m;
    s.UTMSetzen({5500, 500, 32, "U"});
    for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
      platform::gfx::Vector3 versatz;
      std::string landschaft;
      float radius = 0;
      EXPECT_EQ(s.ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius), 0u) << modul;
      EXPECT_GT(radius, 1000) << modul;
    }
    s.Init();
    for (const auto& e : m.Eintraege()) ADD_FAILURE() << e.text;
    // Every signal starts at its base aspect.
    for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
      for (bool r : {true, false}) {
        TInfoEineRichtung* info = s.Element(n) ? s.Element(n)->InfoRichtung(r, false) : nullptr;
        if (!info || !info->Signal) continue;
        info->Signal->ZeileStellen(-1);
        info->Signal->SpalteStellen(-1);
      }
    }
  }
  ~DemoNetz() override { Registerliste.clear(); }

  TSignal* Signal(const char* ort, const char* name) {
    TSignal* sig = nullptr;
    TStreckenelement* e = nullptr;
    bool r = true;
    EXPECT_TRUE(s.SignalSuchen(ort, name, sig, e, r)) << name;
    return sig;
  }

  DatenOrdner ordner_;
  TStrecke s;
};

TEST_F(DemoNetz, OneNetworkFromStationToTerminus) {
  const TReferenzPkt* start = s.ReferenzPunkt(2, "Strecken\\Demo\\Nordheim.st3");
  const TReferenzPkt* ziel = s.ReferenzPunkt(2, "Strecken\\Demo\\Suedtal.st3");
  ASSERT_TRUE(start && ziel);
  TStreckenelement* e = s.Element(start->StrElement);
  TGleisPosition p{e->g, e, true};
  int schritte = 0;
  for (bool ende = false; !ende && schritte < 1000; ++schritte) {
    const TGleisPosition q = GleisPositionVerschieben(p, true, 25, &ende);
    if (!ende) p = q;
  }
  EXPECT_EQ(p.Element, s.Element(ziel->StrElement));
  EXPECT_GT(schritte, 150);  // about 4 km
}

TEST_F(DemoNetz, RouteTakesTheSkyDomeAndNamesItsLandscape) {
  // Every picture of the dome exists, so the merged route draws the dome.
  EXPECT_EQ(s.Himmelsmodell, 2);
  for (const std::string& datei : s.SkyDome.Dateien) EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, datei)) << datei;
  TStrecke modul;
  platform::gfx::Vector3 versatz;
  ASSERT_EQ(modul.Laden("Strecken\\Demo\\Suedtal.st3", {}, false, versatz), 0u);
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, modul.Landschaft.Dateiname)) << modul.Landschaft.Dateiname;
}

TEST_F(DemoNetz, StationRoutesReserveTheirSections) {
  TStwFahrstrasse* einfahrt = s.Fahrstrasse("F-Gleis1");
  TStwFahrstrasse* ausfahrt = s.Fahrstrasse("A-12");
  TStwFahrstrasse* block = s.Fahrstrasse("12-Suedtal");
  ASSERT_TRUE(einfahrt && ausfahrt && block);
  // The entry: the section from F, the exit signal's element, the platform track.
  EXPECT_EQ(einfahrt->Register.size(), 3u);
  EXPECT_EQ(ausfahrt->Register.size(), 2u);
  EXPECT_EQ(block->Register.size(), 1u);
  // Both directions of the platform track hold one register record.
  const TStreckenelement* gleis = einfahrt->FahrstrRegister.at(2).Element;
  ASSERT_NE(gleis, nullptr);
  EXPECT_NE(gleis->InfoNorm->Register, nullptr);
  EXPECT_EQ(gleis->InfoNorm->Register, gleis->InfoGegen->Register);
  EXPECT_EQ(s.FahrstrasseSuchen("F", "Nordheim", 2, 0, "Suedtal - Nordheim"), einfahrt);

  TSignal* f = Signal("Nordheim", "F");
  TSignal* a = Signal("Nordheim", "A");
  TSignal* b12 = Signal("Nordheim", "12");
  TSignal* vf = Signal("Nordheim", "f");
  ASSERT_EQ(einfahrt->FahrstrasseStellen(false, 0, 0), 0u);
  EXPECT_NEAR(f->Geschwindigkeit() * 3.6f, 40, 1e-3);
  EXPECT_EQ(vf->AktSpalte, 2);
  // The exit shares the section between platform and entry signal.
  EXPECT_NE(ausfahrt->FahrstrasseStellen(false, 0, 0), 0u);
  einfahrt->Aufloesen();
  EXPECT_EQ(f->Geschwindigkeit(), 0);
  ASSERT_EQ(ausfahrt->FahrstrasseStellen(false, 0, 0), 0u);
  ASSERT_EQ(block->FahrstrasseStellen(false, 0, 0), 0u);
  EXPECT_EQ(a->Geschwindigkeit(), -1);
  EXPECT_EQ(b12->Geschwindigkeit(), -1);
  // A shows 12's aspect as its distant signal: expect proceed.
  ASSERT_GE(a->AktSpalte, 0);
  EXPECT_EQ(a->Spalten.at(static_cast<size_t>(a->AktSpalte)), -1.0f);
}

TEST_F(DemoNetz, LookAheadStopsBeforeTheExitSignal) {
  class Zug : public TStreckenvorschauZug {
    void BefehlErteilen(int32_t, const std::string&) override {}
  } zug;
  const TReferenzPkt* start = s.ReferenzPunkt(2, "Strecken\\Demo\\Nordheim.st3");
  TStreckenelement* e = s.Element(start->StrElement);
  TStreckenvorschau vs;
  vs.Zuruecksetzen({e->g, e, true}, 2, &zug, 40 / 3.6f);
  vs.Erweitern(0);
  std::string ort, name;
  float entfernung = 0;
  ASSERT_TRUE(vs.HaltzeigendesSignal(ort, name, entfernung));
  EXPECT_EQ(name, "A");
  EXPECT_TRUE(Signal("Nordheim", "A")->Angefordert());
  // At 11 m/s (below the station's 40 km/h) the signal 355 m ahead needs
  // about -0.18 m/s^2: it governs a train that brakes with up to 0.15.
  vs.Aktualisieren(100, 11, 0.1f, 0, -1);
  vs.ZielBerechnen(100, "", false, -0.15f, 11);
  EXPECT_EQ(vs.ZielGeschw, 0);
  EXPECT_FLOAT_EQ(vs.ZielEntfernung, entfernung);
  EXPECT_EQ(vs.FahrhinweisText("Nordheim", 100).rfind("  Halt in Nordheim nach ", 0), 0u);

  // With the exit set the scan runs on to block signal 12.
  ASSERT_EQ(s.Fahrstrasse("A-12")->FahrstrasseStellen(false, 0, 0), 0u);
  vs.Erweitern(0);
  ASSERT_TRUE(vs.HaltzeigendesSignal(ort, name, entfernung));
  EXPECT_EQ(name, "12");
}

}  // namespace
