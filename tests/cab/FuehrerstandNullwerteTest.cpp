// Every value of a cab file set to 0 comes back as 0 through a save, also
// where a missing attribute reads as something else (a horn's volume, an
// instrument's factor).
#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

// Read as the cab editor reads it (functions, then pictures) and saved.
std::string LadenSpeichern(const std::string& text) {
  testsupport::TempDir dir;
  dir.write("f.ftd", text);
  // Declared after `dir`, so the data folder setting is undone before the folder itself is
  // removed.
  const testsupport::Datenordner datenordner(dir.path());
  TFuehrerstand f;
  bool nurGrafik = false;
  f.LadenDatei(Datenverzeichnis, "f.ftd", &nurGrafik);
  // Laden is given no file name, so the name has to stand in Info before the second read.
  f.Info.Dateiname = "f.ftd";
  f.Laden(true);
  f.SpeichernDatei(Datenverzeichnis, "g.ftd", nullptr);
  return testsupport::readFile(dir / "g.ftd");
}

}  // namespace

// LadenSpeichern is passed as the round trip to NullWertePruefen, which reports how many values it
// checked and which of them were lost.
TEST(FuehrerstandNullwerte, EveryValueOfEveryFunctionAndElementKeepsItsZero) {
  std::string alle = "<?xml version=\"1.0\"?><Rovu><Info Version=\"A.1\"/><Fuehrerstand><Funktionalitaeten>";
  // These are 34 names, the count the factory test expects. A kind added to the factory belongs
  // here too, or its zeros go unchecked.
  for (const char* k : {"IndusiI54", "IndusiI60", "PZB60", "IndusiI60M", "IndusiI60DR", "IndusiI60R", "LZB80_I80",
                        "Trainguard", "Textmelder", "Sifa_RZM", "Sifa_ZeitZeit", "Sifa_ZeitWeg", "Sifa66", "Sifa86",
                        "TuerenTB0", "TuerenSAT", "TuerenICE", "TuerenTAV", "TuerenSST", "Kombischalter",
                        "MgBremseManuell", "Sander", "LokbremseEntlueften", "Pfeife", "Luefter",
                        "Schleuderschutzbremse", "SchleuderschutzDrosselung", "SchleuderschutzElektr", "AFBEinAus",
                        "TempomatEinAus", "FtdIndividuell", "Angleicher", "LuftpresserAus", "FuehrerstandSound"}) {
    alle += std::string("<") + k + "/>";
  }
  // One picture holds both kinds of display element, so their values are covered along with those
  // of the functions.
  alle += "</Funktionalitaeten><Grafik><Zeigerinstrument/><Melder/></Grafik></Fuehrerstand></Rovu>";
  struct Fall {
    std::string name, text;
  };
  std::vector<Fall> faelle{{"every kind", alle}};
  for (const char* demo : {"Elektrolok.ftd", "ElektrolokLZB.ftd", "Triebwagen.ftd"}) {
    // The demo cabs add nested content, which the bare elements above do not have.
    faelle.push_back({demo, testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + demo)});
  }
  testsupport::MeldungsMitschnitt meldungen;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const testsupport::NullWerteErgebnis e = testsupport::NullWertePruefen(f.text, LadenSpeichern);
    // Guards against an empty success: a file that yields no values would also have none to lose.
    EXPECT_GT(e.geprueft, 20u);
    // Adds one failure for each lost value without stopping, so a single run names them all.
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}
