// The demo trains load with all their vehicles, and the demo's order
// configuration gives the template of its orders.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Befehl.h"
#include "run/Zug.h"

namespace {

class DemoZuege : public ::testing::Test {
 protected:
  DemoZuege() : alt_(Datenverzeichnis) { Datenverzeichnis = std::string(ROVU_DEMO) + "/"; }
  ~DemoZuege() override { Datenverzeichnis = alt_; }
  std::string alt_;
};

TEST_F(DemoZuege, EveryTrainLoadsWithItsVehicles) {
  struct Fall {
    const char* datei;
    size_t fahrzeuge;
    uint8_t zugtyp;
  };
  for (const Fall& f : {Fall{"RB2701.trn", 4, 1}, {"VT2803.trn", 2, 1}, {"GZ4711.trn", 7, 0}}) {
    SCOPED_TRACE(f.datei);
    testsupport::MeldungsMitschnitt m;
    TZug z;
    ASSERT_EQ(z.Laden(Datenverzeichnis, std::string("Fahrplaene\\Demo\\Demo\\") + f.datei), 0u);
    EXPECT_EQ(z.Zusammenstellung.size(), f.fahrzeuge);
    EXPECT_EQ(z.Zugtyp, f.zugtyp);
    EXPECT_GT(z.Masse, 0);
    EXPECT_GT(z.Laenge, 0);
    EXPECT_EQ(m.Anzahl(), 0u);
  }
}

TEST_F(DemoZuege, OrderConfigurationNamesAnExistingTemplate) {
  TBefehlskonfiguration k;
  ASSERT_EQ(k.LadenDatei(Datenverzeichnis, "Befehle\\Demo\\Demo.authority.xml", nullptr), 0u);
  const std::string vorlage = k.VorlageSuchen(0x01000101);
  EXPECT_EQ(vorlage, "Befehle\\Demo\\Befehl.htm");
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, vorlage));
  EXPECT_EQ(k.Signalbezeichnung(0), "Hauptsignal");
}

}  // namespace
