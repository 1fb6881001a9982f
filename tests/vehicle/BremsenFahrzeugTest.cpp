// The brake kinds inside a real vehicle: created by element name through the
// component factory, written back under their current names, and stepped by
// the coordinator with the compressor's valve driving the brake pipe.
#include <gtest/gtest.h>

#include <cmath>

#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuBremseMg.h"
#include "vehicle/RovuDynBremsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuLuftpresserFbV.h"

using namespace fahrzeugtest;
namespace bf = Bedienfunktion;

namespace {

// A single locomotive body that carries the brake kinds under test. Four elements,
// BremseLuftMehrl, Bremse_KE_GPR, BremseLuftEinl and DynbremseElektr, use names the loader accepts
// but the saver replaces, so loading and saving are both exercised. The forces expected below come
// from these numbers: FBremsuebersetzung 20000 at 1.7 bar gives 34000 N, and the magnetic brake's
// BremsGewicht 20000 gives 2074 N.
const char* kLok =
    "<FahrzeugGrunddaten Masse=\"80000\" Laenge=\"20\"/>\n"
    "<Luftpresser LeistungPresser=\"2000\" VolumenHB=\"1000\"/>\n"
    "<BremseLuftMehrl VolumenA=\"8\"/>\n"
    "<Bremse_KE_GPR FBremsuebersetzung=\"20000\"><BremseR BremsGewicht=\"100000\"/></Bremse_KE_GPR>\n"
    "<BremseLuftEinl/>\n"
    "<BremseLuftDirekt Haltebremse=\"1\"/>\n"
    "<MgBremse BremsGewicht=\"20000\"/>\n"
    "<DynbremseHydrodynamisch MaxLeistung=\"1000000\"/>\n"
    "<DynbremseElektr Volt=\"2\"/>\n"
    "<DynbremseElektrReihenschluss/>";

class BremsenFahrzeugTest : public ::testing::Test {
 protected:
  // The result of the load is not checked here, so callers notice a failed load only through their
  // own expectations on the vehicle. The file name is fixed, so a second call in one test
  // overwrites the first file.
  void Laden(TFahrzeug& f, const std::string& inhalt) {
    dir_.write("t.fzg", Fahrzeugdatei(inhalt));
    f.LadenDatei(dir_.path().string() + "/", "t.fzg", nullptr);
  }
  std::string Speichern(TFahrzeug& f, const std::string& name) {
    f.SpeichernDatei(dir_.path().string() + "/", name, nullptr);
    return testsupport::readFile(dir_ / name);
  }
  // Returns the first entry of Bremsen that is a T or derives from it, or null when there is none.
  // The vehicle keeps ownership, so the pointer must not outlive it. Dynamic brakes are not found
  // this way, because they are loaded into Antriebe.
  template <class T>
  T* Bremse(TFahrzeug& f) {
    for (auto& b : f.Bremsen) {
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
  }

  // The pipe test depends on this step length: its step counts are multiples of 0.05 s, and it
  // passes the same 0.05 to Leitungsdruck. Change them together.
  TTestLauf lauf_{0.05f};
  testsupport::TempDir dir_;
};

TEST_F(BremsenFahrzeugTest, KindsAreCreatedByNameAndWrittenUnderTheirCurrentNames) {
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeug f;
  Laden(f, kLok);
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  EXPECT_NE(Bremse<TLuftpresserFbV>(f), nullptr);
  EXPECT_NE(Bremse<TBremseLuftMehrlKE_GP>(f), nullptr);
  ASSERT_NE(Bremse<TBremseLuftMehrlKE_GPR_Klotz>(f), nullptr);
  // The weight sits in a nested BremseR element, so this shows that the child is read as well as
  // the attributes of the brake itself.
  EXPECT_EQ(Bremse<TBremseLuftMehrlKE_GPR_Klotz>(f)->BremseR, 100000);
  EXPECT_NE(Bremse<TBremseLuftEinlWestinghouse>(f), nullptr);
  EXPECT_NE(Bremse<TBremseLuftDirekt>(f), nullptr);
  EXPECT_NE(Bremse<TBremseMg>(f), nullptr);
  // The dynamic brakes arrive in Antriebe in the order of the file. The count is asserted because
  // the next lines index the list directly.
  ASSERT_EQ(f.Antriebe.size(), 3u);
  EXPECT_NE(dynamic_cast<TDynBremseHydrodynamisch*>(f.Antriebe[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TDynBremseElektrDrehstrom*>(f.Antriebe[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<TDynBremseElektrReihenschluss*>(f.Antriebe[2].get()), nullptr);

  const std::string text = Speichern(f, "s.fzg");
  // The trailing space matters where one name begins another: "<Bremse_KE_GP " does not match
  // inside "<Bremse_KE_GPR_Klotz". Two names are searched without it, so those elements may also
  // be closed right after the name.
  for (const char* name : {"<Luftpresser ", "<Bremse_KE_GP ", "<Bremse_KE_GPR_Klotz ", "<BremseLuftEinlWestinghouse",
                           "<BremseLuftDirekt ", "<MgBremse ", "<DynbremseHydrodynamisch ",
                           "<DynbremseElektrDrehstrom ", "<DynbremseElektrReihenschluss"}) {
    EXPECT_NE(text.find(name), std::string::npos) << name;
  }
  TFahrzeug wieder;
  wieder.LadenDatei(dir_.path().string() + "/", "s.fzg", nullptr);
  // The second save is compared with the first one, not with kLok, because the first save has
  // already replaced the older names. From then on the text must stay the same.
  EXPECT_EQ(Speichern(wieder, "w.fzg"), text);

  // The train editor's choice of positions.
  TTextListe liste;
  f.BremsstellungenAuflisten(liste);
  for (const char* s : {"R", "P+Mg", "R+Mg"}) EXPECT_NE(std::find(liste.begin(), liste.end(), s), liste.end()) << s;
}

TEST_F(BremsenFahrzeugTest, ValveEmptiesAndRefillsThePipeThroughTheCoordinator) {
  TFahrzeug f;
  Laden(f, kLok);
  // The position decides two later results: the magnetic brake acts only in a Mg position, and the
  // GPR brake reaches only 1.7 bar outside R.
  f.VarianteWaehlen(0, 2);  // P+Mg
  f.Zuruecksetzen();
  f.AntriebBremse.Zuruecksetzen();
  auto* lp = Bremse<TLuftpresserFbV>(f);
  auto* ke = Bremse<TBremseLuftMehrlKE_GP>(f);
  auto* einl = Bremse<TBremseLuftEinlWestinghouse>(f);
  auto* direkt = Bremse<TBremseLuftDirekt>(f);
  ASSERT_TRUE(lp && ke && einl && direkt);
  // The lambda below computes the pipe pressure from lp, which is meaningful only if the
  // coordinator works with that same compressor.
  ASSERT_EQ(f.AntriebBremse.Luftpresser, lp);

  TAntriebBremse& ab = f.AntriebBremse;
  float entnahme = 0;
  // One pass feeds the controls in, derives the new pipe pressure from the valve and the previous
  // pressures, and renders the vehicle with it. Since entnahme is captured by reference, the air
  // drawn in one step burdens the next, even across separate calls.
  auto schritte = [&](const TBediendaten& bd, int n) {
    for (int i = 0; i < n; ++i) {
      TMehrfachtraktionsdaten mt;
      f.BediendatenSetzen(0, bd, mt, 1.0f, -1.0f, 0.0f, TZugSummen{});
      const float ziel =
          TLuftpresserFbV::Leitungsdruck(ab.DruckHll(), lp->FbvDruck, 0.05f, f.Laenge(), lp->Schnellbremsung(), ab.DruckHBL());
      f.Render(0, entnahme, ab.DruckHBL(), ziel);
      entnahme = ab.LuftstromHll;
      for (float w : {ab.DruckHll(), ab.DruckHBL(), ab.DruckZylinder(), ab.Druckluftbremskraft(), ab.MgBremskraft(),
                      ab.DynBremskraft()}) {
        // Checked in each step, so that a NaN is caught where it first appears. ASSERT leaves only
        // the lambda here; the test itself goes on.
        ASSERT_TRUE(std::isfinite(w));
      }
    }
  };
  TBediendaten bd{};
  bd.Fbv.Funktion = bf::HllMittel;
  bd.Zbv.Funktion = bf::ZbvLoesen;
  schritte(bd, 20);
  EXPECT_NEAR(ab.DruckHll(), 5.0f, 0.05f);
  EXPECT_LT(ab.DruckZylinder(), 0.01f);

  bd.Fbv.Funktion = bf::HllBremsen;
  bd.Zbv.Funktion = bf::ZbvBremsen;
  bd.MgBremse = 1;
  schritte(bd, 200);  // 10 s
  EXPECT_LT(ab.DruckHll(), 0.1f);
  EXPECT_NEAR(ke->Zylinderdruck, 3.8f, 0.1f);
  EXPECT_NEAR(einl->Zylinderdruck, 3.5f, 0.1f);
  EXPECT_NEAR(direkt->Zylinderdruck, 4.1f, 0.05f);
  // The largest air-brake force: the GPR block brake, 1.7 bar outside R.
  EXPECT_NEAR(ab.Druckluftbremskraft(), 1.7f * 20000.0f, 400.0f);
  // The command bit alone switches this brake on, whatever the speed: 20000 * 0.1037 = 2074 N.
  EXPECT_NEAR(ab.MgBremskraft(), 20000 * 0.1037f, 0.1f);

  // Filling the pipe again releases the indirect brakes; the main reservoir
  // pays for it and the compressor runs.
  bd.Fbv.Funktion = bf::HllFuellen;
  bd.Zbv.Funktion = bf::ZbvLoesen;
  bd.MgBremse = 0;
  schritte(bd, 100);
  // After 5 s of filling, the valve is switched to regulate towards the pressure in Wert, so the
  // pipe is expected to settle at 5 bar.
  bd.Fbv.Funktion = bf::HllDruck;
  bd.Fbv.Wert = 5.0f;
  schritte(bd, 1200);  // 60 s
  EXPECT_NEAR(ab.DruckHll(), 5.0f, 0.1f);
  EXPECT_LT(ke->Zylinderdruck, 0.05f);
  EXPECT_LT(einl->Zylinderdruck, 0.05f);
  EXPECT_LT(direkt->Zylinderdruck, 0.05f);
  EXPECT_EQ(ab.MgBremskraft(), 0.0f);
}

}  // namespace

namespace {

// The demo locomotive brakes electrically; only with the pipe below 3 bar
// does its air brake help, while the electric brake keeps half its force.
TEST(DemoBremsen, LocomotiveBrakesElectricallyAndAddsAirBelowThreeBar) {
  TTestLauf lauf(0.05f);
  const std::string ordner = std::string(ROVU_DEMO) + "/";
  TFahrzeug f;
  {
    // Lives only for the load; the rest of the test works on the vehicle already in memory.
    const testsupport::Datenordner datenordner(ordner);
    ASSERT_EQ(f.LadenDatei(ordner, "Fahrzeuge\\Demo\\Elektrolok.fzg", nullptr), XMLErgebnisOK);
  }
  f.VarianteWaehlen(0, 1);
  f.Zuruecksetzen();
  ASSERT_EQ(f.AntriebBremse.DynBremsen.size(), 1u);
  auto* e = dynamic_cast<TDynBremseElektrDrehstrom*>(f.AntriebBremse.DynBremsen[0]);
  ASSERT_NE(e, nullptr);
  // Brakes with full demand at 20 m/s for 200 steps of 0.05 s, so the force has 10 s to settle.
  // Calls share the same brake, so each one starts from the state the last one left.
  auto bremsen = [&](float hll) {
    TAntriebsschrittDaten d;
    d.Geschwindigkeit = 20;
    d.Geschwindigkeitsanteil = 20 / 38.9f;
    d.DruckHll = hll;
    d.Stromabnehmerfaktor = 1;
    e->ZugkraftAnfordern(1.0f);
    for (int i = 0; i < 200; ++i) e->Berechnen(0, d);
    return e->AktuelleZugkraft();
  };
  const float voll = bremsen(5.0f);
  EXPECT_GT(voll, 100000.0f);
  // At 5 bar no help from the air brake is wanted, which is reported as -1 rather than 0. The
  // value belongs to the latest bremsen call, so each check has to follow its own call.
  EXPECT_EQ(e->Ergaenzungsbremsdruck(), -1.0f);
  EXPECT_NEAR(bremsen(2.5f), voll / 2, 1.0f);
  EXPECT_FLOAT_EQ(e->Ergaenzungsbremsdruck(), 1.2f);
}

}  // namespace
