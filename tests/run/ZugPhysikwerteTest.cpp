// The physics text of the diagnostics: the cab's train-protection status,
// the controlling vehicle's values and the train's totals.
#include <gtest/gtest.h>

#include "ZugTestUmgebung.h"
#include "run/Zug.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace {

// Checks the physics text of a train right after its vehicles are created, without a run or an end
// of run. The stub cab supplies a recognisable protection status and otherwise neutral answers,
// including an empty driver number. It gets into the train through the factory during
// FahrzeugeErzeugen, and PhysikwerteText then joins its status with the train's name and the
// vehicle's values.
class Fuehrerstand : public TFuehrerstandBasis, public TZugFuehrerstand {
 public:
  void DateiLaden(const std::string&) override {}
  uint8_t TempomatTyp() override { return 0; }
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override { return {}; }
  void ZugartenAuflisten(TTextListe&) override {}
  void Deaktivieren() override {}
  void EreignisVerarbeiten(const TEreignis&) override {}
  bool TuerenAnfordern(bool, bool, float) override { return true; }
  bool TuerenGeschlossen() override { return true; }
  void ZugdatenSetzen(const std::string&, const TIndusiLZBParameter&, TFahrtenschreiber*, float, TStreckenvorschau*,
                      float, bool) override {}
  TFuehrerstandSchritt Berechnen(float, float, float, float, TStreckenvorschau*, bool) override { return {}; }
  bool AktivSetzen(bool computer, const TPhysikGroessen&) override { return computer; }
  void BediendatenErmitteln(TBediendaten&) override {}
  void GroessenUebergeben(const TPhysikGroessen&, uint8_t) override {}
  std::string ZugsicherungStatustext() override { return "PZB 90: 1000 Hz\n\r"; }
  std::string TfNummer() override { return {}; }
};

TEST(ZugPhysikwerte, CabStatusVehicleValuesAndTotals) {
  zugtest::Datenordner d;
  FuehrerstandFabrikSetzen([] { return std::make_unique<Fuehrerstand>(); });
  d.Fahrzeug("lok.fzg", 80000, 20);
  TZug z;
  z.Gattung = "RB";
  z.Nummer = "2701";
  auto f = std::make_unique<TFahrzeugInfo>();
  f->Datei.Dateiname = "lok.fzg";
  z.Wurzel.Fahrzeuge.push_back(std::move(f));
  z.FahrzeugeErzeugen(false);
  // The train keeps the cab it already has; clearing the factory only affects vehicles created
  // later.
  FuehrerstandFabrikSetzen({});
  const std::string text = z.PhysikwerteText();
  // The stub's status must appear unchanged between the two rules, followed by Gattung and Nummer
  // joined as "RB 2701". On a mismatch the whole text is printed.
  EXPECT_EQ(text.rfind("----------------------------\n\rPZB 90: 1000 Hz\n\r----------------------------\n\r"
                       "Zug: RB 2701 (Güterzug)\n\r\n\r",
                       0),
            0u)
      << text;
  // The vehicle file's 80000 kg come out as 80 t.
  EXPECT_NE(text.find("80.000000 t (Masse)"), std::string::npos);
  // Only the heading of the totals is checked, not their values.
  EXPECT_NE(text.find("Summenwerte:\n\r"), std::string::npos);
}

}  // namespace
