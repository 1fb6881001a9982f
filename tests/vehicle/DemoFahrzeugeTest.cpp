// The demo vehicles: each loads without a report, saves back byte for byte,
// and runs.
#include <gtest/gtest.h>

#include "FahrzeugTestLauf.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"

namespace {

class DemoFahrzeuge : public ::testing::TestWithParam<const char*> {
 protected:
  DemoFahrzeuge() : ordner_(std::string(ROVU_DEMO) + "/") {}
  std::string Name() const { return std::string("Fahrzeuge\\Demo\\") + GetParam(); }

  // Must stay declared before datenordner_, whose initialiser reads it; members are initialised in
  // declaration order.
  std::string ordner_;
  testsupport::Datenordner datenordner_{ordner_};
};

TEST_P(DemoFahrzeuge, LoadsWithoutReportAndSavesBackByteForByte) {
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeug f;
  ASSERT_EQ(f.LadenDatei(ordner_, Name(), nullptr), XMLErgebnisOK);
  // Saving goes to a temporary folder, so the demo files used for the comparison are never
  // overwritten.
  testsupport::TempDir dir;
  ASSERT_EQ(f.SpeichernDatei(dir.path().string() + "/", GetParam(), nullptr), XMLErgebnisOK);
  EXPECT_EQ(testsupport::readFile(dir / GetParam()),
            testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + GetParam()));
  for (const auto& e : meldungen.Eintraege()) ADD_FAILURE() << int(e.schwere) << " " << e.text;
}

// The vehicles themselves (not the external file they share).
using DemoFahrzeugLauf = DemoFahrzeuge;

TEST_P(DemoFahrzeugLauf, RunsWithItsVariantAndExternalFiles) {
  fahrzeugtest::TTestLauf lauf(0.025f);
  testsupport::MeldungsMitschnitt meldungen;
  TFahrzeug f;
  ASSERT_EQ(f.LadenDatei(ordner_, Name(), nullptr), XMLErgebnisOK);
  // The variant is chosen before the reset and the near state, so the ten frames that follow, 0.25
  // s in all, run with that variant's parts.
  f.VarianteWaehlen(1, 1);
  f.Zuruecksetzen();
  f.ZustandSetzen(RolleNah);
  for (int i = 0; i < 10; ++i) f.Render(1, 0, 10, 5);
  TPhysikGroessen g{};
  f.GroessenBerechnen(g, 0, 0, 0);
  EXPECT_GT(f.Masse(), 0.0f);
  // Every vehicle is heard from outside: rolling noise at least.
  EXPECT_FALSE(f.Sounds.empty());
  // The vehicle's own list is not enough: the run must also have recorded sounds that were
  // actually created.
  EXPECT_FALSE(lauf.Sounds.erzeugt.empty());
  for (const auto& e : meldungen.Eintraege()) ADD_FAILURE() << int(e.schwere) << " " << e.text;
}

INSTANTIATE_TEST_SUITE_P(Fahrzeuge, DemoFahrzeugLauf,
                         ::testing::Values("Elektrolok.fzg", "Triebwagen.fzg", "Reisezugwagen.fzg", "Gueterwagen.fzg"));
// GoogleTest attaches the parameters by suite name, and the alias above provides a second name for
// the same fixture. That is why Rollgeraeusch.fzg, listed only here, goes through loading and
// saving but is never run as a vehicle.
INSTANTIATE_TEST_SUITE_P(Alle, DemoFahrzeuge,
                         ::testing::Values("Elektrolok.fzg", "Triebwagen.fzg", "Reisezugwagen.fzg", "Gueterwagen.fzg",
                                           "Rollgeraeusch.fzg"));

}  // namespace
