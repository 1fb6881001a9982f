// Every value of a vehicle file set to 0 comes back as 0 through a save,
// also where a missing attribute reads as something else.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

std::string LadenSpeichern(const std::string& text) {
  testsupport::TempDir dir;
  dir.write("f.fzg", text);
  TFahrzeug f;
  f.LadenDatei(dir.path().string() + "/", "f.fzg", nullptr);
  f.SpeichernDatei(dir.path().string() + "/", "g.fzg", nullptr);
  return testsupport::readFile(dir / "g.fzg");
}

}  // namespace

TEST(FahrzeugNullwerte, EveryValueOfEveryComponentKindKeepsItsZero) {
  // Every component kind with its defaults, and the demo vehicles with theirs.
  std::string alle = "<?xml version=\"1.0\"?><Rovu><Info Version=\"A.1\"/><Fahrzeug>";
  for (const char* k : {"FahrzeugVariante", "FahrzeugGrunddaten", "FahrzeugSound", "FktIndividuell", "ExterneDatei",
                        "Luftpresser", "BremseLuftEinlWestinghouse", "Bremse_KE_GP", "Bremse_KE_GPR_Klotz",
                        "Bremse_KE_GPR_Scheibe", "Bremse_KE_Tm", "Bremse_KE_L2a", "Bremse_KE_L2d", "BremseLuftDirekt",
                        "MgBremse", "DynbremseHydrodynamisch", "DynbremseElektrDrehstrom",
                        "DynbremseElektrReihenschluss", "AntriebsmodellDieselMechanisch",
                        "AntriebsmodellDieselHydraulisch", "AntriebsmodellDieselElektrischDrehstrom",
                        "AntriebsmodellElektrischDrehstrom", "AntriebsmodellElektrischReihenschluss",
                        "AntriebsmodellEinfach"}) {
    alle += std::string("<") + k + "/>";
  }
  alle += "</Fahrzeug></Rovu>";
  struct Fall {
    std::string name, text;
  } faelle[] = {{"every kind", alle}};
  std::vector<Fall> alleFaelle(std::begin(faelle), std::end(faelle));
  for (const char* demo : {"Elektrolok.fzg", "Triebwagen.fzg", "Reisezugwagen.fzg", "Gueterwagen.fzg"}) {
    alleFaelle.push_back({demo, testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrzeuge/Demo/" + demo)});
  }
  testsupport::MeldungsMitschnitt meldungen;
  for (const Fall& f : alleFaelle) {
    SCOPED_TRACE(f.name);
    // A sound's speed flag follows its dependencies; a brake weight of 0
    // leaves its element out, and a missing one reads as 0; a volume of 0
    // is no volume and refused by the reader.
    const testsupport::NullWerteErgebnis e = testsupport::NullWertePruefen(
        f.text, LadenSpeichern,
        {"Sound.GeschwAendern", "BremseG", "BremseP", "BremseR", "*.VolumenZylinder", "*.VolumenA", "*.VolumenB",
         "*.VolumenR", "*.VolumenHB"});
    EXPECT_GT(e.geprueft, 20u);
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}
