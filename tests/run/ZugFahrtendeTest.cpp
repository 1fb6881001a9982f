// What the player's train leaves at the end of its run: the recorder's basic
// data, with the driver number the cab's train protection knows; and the
// physics text with the cab's protection status.
#include <gtest/gtest.h>

#include "ZugTestUmgebung.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace {

// Runs a one-vehicle train with a stub cab to its end and checks what the run leaves behind. The
// stub answers with empty or fixed values; its status text and driver number are distinctive, so
// both can be recognised in the train's output. The cab reaches the train through the factory,
// which therefore has to be set before the vehicles are created. FahrtBeenden then fills the
// recorder, and the physics text is read afterwards.
class Fuehrerstand : public TFuehrerstandBasis, public TZugFuehrerstand {
 public:
  void DateiLaden(const std::string&) override {}
  uint8_t TempomatTyp() override { return 0; }
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override { return {}; }
  void ZugartenAuflisten(TTextListe&) override {}
  void Deaktivieren() override {}
  void EreignisVerarbeiten(const TEreignis&) override {}
  void TuerenAnfordern(bool, bool, float) override {}
  bool TuerenGeschlossen() override { return true; }
  void ZugdatenSetzen(const std::string&, const TIndusiLZBParameter&, TFahrtenschreiber*, float, TStreckenvorschau*,
                      float, bool) override {}
  TFuehrerstandSchritt Berechnen(float, float, float, float, TStreckenvorschau*) override { return {}; }
  void AktivSetzen(bool, const TPhysikGroessen&) override {}
  std::string ZugsicherungStatustext() override { return "PZB 90: 1000 Hz\n\r"; }
  std::string TfNummer() override { return "4711"; }
};

TEST(ZugFahrtende, PlayersRunFillsTheRecordersBasicData) {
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
  // Cleared once the cab exists, so that later tests in the same process don't get this stub.
  FuehrerstandFabrikSetzen({});
  z.Spielerzug = true;
  z.FahrtBeenden();
  EXPECT_EQ(z.Fahrtenschreiber->Grunddaten.Zugnummer, "2701");
  EXPECT_EQ(z.Fahrtenschreiber->Grunddaten.TfNummer, "4711");
  // Only a lower bound: a date left at 0 fails, while the exact value stays open.
  EXPECT_GT(z.Fahrtenschreiber->Grunddaten.Datum, 40000.0);

  const std::string text = z.PhysikwerteText();
  // A search from position 0 backwards can match only at the start, so 0 means the text begins
  // with this block.
  EXPECT_EQ(text.rfind("----------------------------\n\rPZB 90: 1000 Hz\n\r----------------------------\n\r"
                       "Zug: RB 2701 (Güterzug)\n\r\n\r",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("80.000000 t (Masse)"), std::string::npos);
  EXPECT_NE(text.find("Summenwerte:\n\r"), std::string::npos);
}

}  // namespace
