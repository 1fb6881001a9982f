// The demo cabs with their vehicles: keys pressed on the demo keyboard layout
// reach the cab through the input-device manager, and the control record the
// cab collects reaches the vehicle. (The train that runs this loop every
// step, and with it the run of a whole train, comes with the train itself.)
#include <gtest/gtest.h>

#include "FstTestLauf.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "foundation/RovuPhysikGroessen.h"
#include "input/RovuEingabegeraete.h"
#include "platform/input/Keyboard.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

using platform::input::KeyboardFeed;

class DemoFuehrerstand : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    KeyboardFeed::focusLost();
  }
  void TearDown() override {
    KeyboardFeed::focusLost();
    FuehrerstandFabrikSetzen({});
  }

  TFuehrerstand& Laden(TFahrzeug& f, const std::string& datei) {
    EXPECT_EQ(f.LadenDatei(Datenverzeichnis, "Fahrzeuge\\Demo\\" + datei, nullptr), XMLErgebnisOK);
    f.VarianteWaehlen(0, 0);
    f.FuehrerstandErzeugen();
    auto* fst = dynamic_cast<TFuehrerstand*>(f.Fuehrerstand.get());
    EXPECT_NE(fst, nullptr);
    return *fst;
  }

  // One frame: the keyboard polled into the cab, then one step of the cab
  // driving the vehicle.
  TBediendaten Frame(TEingabegeraeteVerwaltung& geraete, TFuehrerstand& fst, TFahrzeug& f) {
    geraete.EingabenAbfragen(f.Groessen.data());
    TFstSchritt schritt;
    fst.Berechnen(schritt);
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    TMehrfachtraktionsdaten ergebnis;
    f.BediendatenSetzen(0, bd, ergebnis, 1.0f, -1.0f, 0.0f, TZugSummen{});
    fst.GroessenUebergeben(f.Groessen, bd.Richtungsschalter.Funktion);
    for (const TEingabeEreignis& e : geraete.Eingaben) {
      fst.EingabeVerteilen(e.Tastaturzuordnung, e.Aktion, e.Wert, e.TstKommando);
    }
    geraete.Eingaben.clear();
    lauf.Warten(0.1);
    return bd;
  }

  TBediendaten Taste(TEingabegeraeteVerwaltung& geraete, TFuehrerstand& fst, TFahrzeug& f, uint8_t taste) {
    KeyboardFeed::scanCode(taste, true);
    Frame(geraete, fst, f);
    KeyboardFeed::scanCode(taste, false);
    Frame(geraete, fst, f);
    return Frame(geraete, fst, f);
  }

  fsttest::TFstTestLauf lauf;
  testsupport::ScopedRegistryFolder registry;
  testsupport::Datenordner datenordner_{ROVU_DEMO};  // over the run's own folder
};

TEST_F(DemoFuehrerstand, TheLocomotivesKeysReachItsVehicle) {
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeug lok;
  TFuehrerstand& fst = Laden(lok, "Elektrolok.fzg");
  EXPECT_EQ(fst.Funktionen.size(), 15u);
  EXPECT_EQ(meldungen.Anzahl(), 0u) << meldungen.Eintraege().front().text;

  TEingabegeraeteVerwaltung geraete;
  geraete.JoysticksBenutzen = false;
  geraete.GeraeteEinrichten();
  ASSERT_EQ(geraete.Tastatur->LadenDatei(Datenverzeichnis, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr), 0u);

  TBediendaten bd = Frame(geraete, fst, lok);
  EXPECT_EQ(bd.Richtungsschalter.Funktion, 37);  // direction switch at 0
  EXPECT_EQ(bd.Fbv, (TBedienPaar{22, 5.0f}));   // brake valve in running position: 5 bar
  const uint8_t vorher = lok.Stromabnehmer;
  bd = Taste(geraete, fst, lok, 22);             // pantograph up: refused without a direction
  EXPECT_EQ(lok.Stromabnehmer, vorher);
  bd = Taste(geraete, fst, lok, 201);            // direction forwards
  EXPECT_EQ(bd.Richtungsschalter.Funktion, 35);
  KeyboardFeed::scanCode(22, true);
  bd = Frame(geraete, fst, lok);
  bd = Frame(geraete, fst, lok);
  EXPECT_EQ(bd.Stromabnehmer.Funktion, 48);
  EXPECT_EQ(lok.Stromabnehmer, 0x22);            // raised
  KeyboardFeed::scanCode(22, false);
  Frame(geraete, fst, lok);
  bd = Frame(geraete, fst, lok);
  EXPECT_EQ(bd.Stromabnehmer.Funktion, 47);      // the switch sprang back
  for (int i = 0; i < 2; ++i) bd = Taste(geraete, fst, lok, 17);  // two notches of power
  EXPECT_EQ(bd.Zugkraft, (TBedienPaar{16, 0.4f}));
  bd = Taste(geraete, fst, lok, 45);             // "Aus": back to 0
  EXPECT_EQ(bd.Zugkraft, (TBedienPaar{16, 0.0f}));
  for (int i = 0; i < 3; ++i) bd = Taste(geraete, fst, lok, 33);  // three brake steps
  EXPECT_EQ(bd.Fbv, (TBedienPaar{22, 3.5f}));
  for (int i = 0; i < 2; ++i) bd = Taste(geraete, fst, lok, 33);  // rapid braking ...
  EXPECT_EQ(bd.Fbv.Funktion, 25);
  bd = Taste(geraete, fst, lok, 19);  // ... is left only when the release is held
  EXPECT_EQ(bd.Fbv.Funktion, 25);
  KeyboardFeed::scanCode(19, true);
  for (int i = 0; i < 12; ++i) bd = Frame(geraete, fst, lok);
  KeyboardFeed::scanCode(19, false);
  EXPECT_EQ(bd.Fbv, (TBedienPaar{22, 3.5f}));
  bd = Taste(geraete, fst, lok, 44);             // sander
  EXPECT_EQ(bd.Sanden, 1);
}

TEST_F(DemoFuehrerstand, TheMultipleUnitShowsItsIndividualValue) {
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeug tw;
  TFuehrerstand& fst = Laden(tw, "Triebwagen.fzg");
  EXPECT_EQ(fst.Funktionen.size(), 13u);
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  fst.EingabeVerteilen(22, 7, 3, 0);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  TMehrfachtraktionsdaten ergebnis;
  tw.BediendatenSetzen(0, bd, ergebnis, 1.0f, -1.0f, 0.0f, TZugSummen{});
  tw.Render(0, 0.0f, 10.0f, 5.0f);
  EXPECT_EQ(tw.Groessen[PhysikGroesse::Individuell01], 3.0f);  // "Individuell 01" in the vehicle's quantities
}

}  // namespace
