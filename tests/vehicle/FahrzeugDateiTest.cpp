/*
 * Checks how a vehicle is read from its file, written back and made ready to run. A test writes
 * .fzg files into a temporary folder, loads one into a TFahrzeug and then mostly calls
 * VarianteWaehlen, which picks the variant, merges external files and hands the components to the
 * coordinator AntriebBremse; loading has to come first. Komponentennamen reduces a saved file to
 * its top-level element names, so order and naming can be compared as a list. Further tests cover
 * turning, lights and the cab, which comes from a factory set by the test.
 */
#include <gtest/gtest.h>

#include "FahrzeugAttrappen.h"
#include "FahrzeugTestDatei.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/RovuFuehrerstandDienste.h"

using namespace fahrzeugtest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// Two brake and two drive kinds stand in for the real ones, a brake of
// another kind that has no name of its own, and the data folder in a
// temporary folder.
class FahrzeugDateiTest : public ::testing::Test {
 protected:
  FahrzeugDateiTest() {
    arten_.push_back(TArtRegistrierung::Fuer<TLuftbremseAttrappe>("Bremse_KE_GPR_Klotz"));
    arten_.push_back(TArtRegistrierung::Fuer<TLuftpresserAttrappe>("Luftpresser"));
    arten_.push_back(TArtRegistrierung::Fuer<TDynBremseAttrappe>("DynbremseElektrDrehstrom"));
    arten_.push_back(TArtRegistrierung::Fuer<TAntriebAttrappe>("AntriebsmodellEinfach"));
  }

  void Schreiben(const std::string& name, const std::string& inhalt) { dir_.write(name, Fahrzeugdatei(inhalt)); }
  // Writes to s.fzg, so the t.fzg that a test loads stays as it was.
  std::string Speichern(TFahrzeug& f) {
    f.SpeichernDatei(dir_.path().string() + "/", "s.fzg", nullptr);
    return testsupport::readFile(dir_ / "s.fzg");
  }
  void Laden(TFahrzeug& f, const std::string& name = "t.fzg") {
    f.LadenDatei(dir_.path().string() + "/", name, nullptr);
  }

  TempDir dir_;
  std::vector<TArtRegistrierung> arten_;
  // Initialised after dir_, whose path it needs, and destroyed before it, so the data folder does
  // not outlive the temporary one in between.
  testsupport::Datenordner datenordner_{dir_.path()};
};

// The names of the child elements of "Fahrzeug" in the saved text, in order.
std::vector<std::string> Komponentennamen(const std::string& text) {
  // Walks from one opening bracket to the next and counts the depth; names at depth 0 are the
  // direct children. In <A><B/></A>, A is taken at depth 0 and raises it to 1, B is passed over,
  // and the closing tag brings it back to 0. Attribute values must not contain angle brackets, as
  // these would be taken for tags.
  std::vector<std::string> namen;
  size_t p = text.find("<Fahrzeug>");
  // A text without the element, or with attributes on it, gives an empty list.
  if (p == std::string::npos) return namen;
  int tiefe = 0;
  while ((p = text.find('<', p + 1)) != std::string::npos) {
    if (text.compare(p, 11, "</Fahrzeug>") == 0) break;
    if (text[p + 1] == '/') {
      --tiefe;
      continue;
    }
    const size_t ende = text.find_first_of(" />\r\n", p + 1);
    const std::string name = text.substr(p + 1, ende - p - 1);
    const size_t schluss = text.find('>', p);
    if (tiefe == 0) namen.push_back(name);
    // A self-closing element has no closing tag to lower the depth again, so it must not raise it.
    if (text[schluss - 1] != '/') ++tiefe;
  }
  return namen;
}

TEST_F(FahrzeugDateiTest, OlderNamesComeBackUnderTheCurrentOnes) {
  struct Fall {
    std::string gelesen, geschrieben;
  };
  for (const Fall& f : {Fall{"Bremse_KE_GPR", "Bremse_KE_GPR_Klotz"}, {"Bremse_KE_GPR_Klotz", "Bremse_KE_GPR_Klotz"},
                        {"DynbremseElektr", "DynbremseElektrDrehstrom"},
                        {"DynbremseElektrDrehstrom", "DynbremseElektrDrehstrom"}}) {
    Schreiben("t.fzg", "<" + f.gelesen + "/>");
    TFahrzeug fz;
    Laden(fz);
    // The sum of both lists, because the air brake and the dynamic brake need not land in the same
    // one.
    EXPECT_EQ(fz.Bremsen.size() + fz.Antriebe.size(), 1u) << f.gelesen;
    EXPECT_EQ(Komponentennamen(Speichern(fz)), std::vector<std::string>{f.geschrieben}) << f.gelesen;
  }
}

TEST_F(FahrzeugDateiTest, NamesAreComparedExactlyAndUnregisteredKindsAreUnknown) {
  MeldungsMitschnitt meldungen;
  // A wrong case, an intermediate class and a kind without registered class.
  Schreiben("t.fzg", "<bremse_ke_gpr/>\n<BremseLuftMehrlKE_X/>\n<MgBremse/>");
  const TKomponentenArt mg = FahrzeugKomponenteArt("MgBremse");
  // An empty kind takes the name out of use for this load. The former kind is put back right after
  // it, so later tests find the registration unchanged.
  FahrzeugKomponenteRegistrieren("MgBremse", {});
  TFahrzeug fz;
  Laden(fz);
  FahrzeugKomponenteRegistrieren("MgBremse", mg);
  EXPECT_TRUE(fz.Bremsen.empty());
  // One report for each of the three elements.
  EXPECT_EQ(meldungen.Anzahl(), 3u);
}

TEST_F(FahrzeugDateiTest, WriterOrdersComponentsByKind) {
  // The input is deliberately out of order. The dynamic brake is derived from the drive model and
  // is written among the drives, after AntriebsmodellEinfach, which stands before it in the file.
  Schreiben("t.fzg",
            "<FahrzeugSound/>\n<FktIndividuell PhysikGroesse=\"56\"/>\n<AntriebsmodellEinfach/>\n"
            "<Bremse_KE_GPR/>\n<FahrzeugGrunddaten Masse=\"80000\"/>\n<DynbremseElektr/>\n"
            "<Luftpresser/>\n<FahrzeugVariante BR=\"111\"/>\n<ExterneDatei/>");
  TFahrzeug fz;
  Laden(fz);
  // By kind first; brakes and drives each keep their own order.
  EXPECT_EQ(Komponentennamen(Speichern(fz)),
            (std::vector<std::string>{"FahrzeugVariante", "FahrzeugGrunddaten", "Bremse_KE_GPR_Klotz",
                                      "Luftpresser", "AntriebsmodellEinfach", "DynbremseElektrDrehstrom",
                                      "ExterneDatei", "FktIndividuell", "FahrzeugSound"}));
}

class TFremdeBremse : public TBremseLuftBasis {
 public:
  std::string BaumBeschriftung() override { return "?"; }
};

TEST_F(FahrzeugDateiTest, ABrakeOfAnotherKindIsLeftOutOfTheFile) {
  TFahrzeug fz;
  // Put into the list directly, since no element name leads to this class and a file could not
  // bring it in.
  fz.Bremsen.push_back(std::make_unique<TFremdeBremse>());
  // (Its report goes out at the severity that is discarded.)
  EXPECT_TRUE(Komponentennamen(Speichern(fz)).empty());
}

TEST_F(FahrzeugDateiTest, VariantIndexChoosesWithinTheList) {
  Schreiben("t.fzg", "<FahrzeugVariante BR=\"A\"/>\n<FahrzeugVariante BR=\"B\"/>\n<FahrzeugGrunddaten Laenge=\"20\"/>");
  struct Fall {
    int32_t index;
    std::string br;
  };
  // With two variants, 0 and 1 are valid. 2 is the first index past the end, and like 5 and -1 it
  // falls back to the first variant.
  for (const Fall& f : {Fall{0, "A"}, {1, "B"}, {5, "A"}, {2, "A"}, {-1, "A"}}) {
    TFahrzeug fz;
    Laden(fz);
    fz.VarianteWaehlen(f.index, 0);
    EXPECT_EQ(fz.BR(), f.br) << f.index;
  }
  TFahrzeug fz;
  Laden(fz);
  fz.VarianteWaehlen(1, 3);
  EXPECT_FLOAT_EQ(fz.Laenge(), 20);
  EXPECT_EQ(fz.AntriebBremse.Bremsstellung, 3);
  // The pipe volume follows from the length, 0.1267 per metre: 2.534 for 20 m.
  EXPECT_FLOAT_EQ(fz.AntriebBremse.VolumenHllEigen, 0.1267f * 20);
}

TEST_F(FahrzeugDateiTest, AFileWithoutVariantsOrBaseDataStillRuns) {
  Schreiben("t.fzg", "");
  TFahrzeug fz;
  Laden(fz);
  // Starts after loading, so the report checked below comes from choosing the variant.
  MeldungsMitschnitt meldungen;
  fz.VarianteWaehlen(0, 1);
  // Choosing makes an empty variant when the file has none, so callers can read names and files
  // without testing for null.
  ASSERT_NE(fz.GewaehlteVariante, nullptr);
  EXPECT_EQ(fz.BR(), "");
  EXPECT_EQ(fz.DateiAussenansicht().Dateiname, "");
  EXPECT_EQ(fz.Masse(), 0.0f);
  EXPECT_EQ(fz.spMax(), 0.0f);
  // Without base data a length of 10 m is assumed, which gives 1.267 and not an empty pipe.
  EXPECT_FLOAT_EQ(fz.AntriebBremse.VolumenHllEigen, 0.1267f * 10);
  EXPECT_TRUE(meldungen.Enthaelt("Keine Grunddaten ("));
  // The empty variant is not part of the file.
  EXPECT_TRUE(Komponentennamen(Speichern(fz)).empty());
}

TEST_F(FahrzeugDateiTest, ExternalFilesJoinTheVehicleAfterItsOwnComponents) {
  // The files form a chain: the variant names brems.fzg, and that names antrieb.fzg. No nie.fzg is
  // written, as the variant pointing to it is not the chosen one.
  Schreiben("brems.fzg", "<Bremse_KE_GPR_Klotz VolumenZylinder=\"9\"/>\n<ExterneDatei><Datei Dateiname=\"antrieb.fzg\"/></ExterneDatei>");
  Schreiben("antrieb.fzg",
            "<AntriebsmodellEinfach Antriebsachsen=\"6\"/>\n"
            "<FahrzeugVariante><ExterneDatei><Datei Dateiname=\"nie.fzg\"/></ExterneDatei></FahrzeugVariante>");
  Schreiben("t.fzg",
            "<FahrzeugVariante BR=\"X\"><ExterneDatei><Datei Dateiname=\"brems.fzg\"/></ExterneDatei>"
            "</FahrzeugVariante>\n<Bremse_KE_GPR_Klotz VolumenZylinder=\"7\"/>\n<Luftpresser/>");
  TFahrzeug fz;
  Laden(fz);
  fz.VarianteWaehlen(0, 1);
  ASSERT_EQ(fz.Bremsen.size(), 3u);
  // The list holds base pointers. The cast is valid because places 0 and 2 come from
  // Bremse_KE_GPR_Klotz elements; place 1 is the compressor.
  EXPECT_FLOAT_EQ(static_cast<TBremseLuftBasis&>(*fz.Bremsen[0]).VolumenZylinder, 7);
  EXPECT_FLOAT_EQ(static_cast<TBremseLuftBasis&>(*fz.Bremsen[2]).VolumenZylinder, 9);
  ASSERT_EQ(fz.Antriebe.size(), 1u);
  EXPECT_EQ(fz.Antriebe[0]->Antriebsachsen(), 6);
  EXPECT_TRUE(fz.ExterneDateien.empty());
  // The variant of an external file joins the list; its own external file is not followed.
  ASSERT_EQ(fz.Varianten.size(), 2u);
  EXPECT_EQ(fz.Varianten[1]->ExterneDateien.size(), 1u);
  // The coordinator has the merged components.
  EXPECT_EQ(fz.AntriebBremse.Bremsen.size(), 2u);
  EXPECT_NE(fz.AntriebBremse.Luftpresser, nullptr);
  EXPECT_EQ(fz.AntriebBremse.Antriebe.size(), 1u);
  // The name is that of the file loaded last, not of the one the vehicle began with.
  EXPECT_EQ(fz.Dateiname(), "antrieb.fzg");
}

TEST_F(FahrzeugDateiTest, ASelfReferencingExternalFileStopsAtTheLimit) {
  Schreiben("kreis.fzg", "<Bremse_KE_GPR_Klotz/>\n<ExterneDatei><Datei Dateiname=\"kreis.fzg\"/></ExterneDatei>");
  Schreiben("t.fzg", "<ExterneDatei><Datei Dateiname=\"kreis.fzg\"/></ExterneDatei>");
  TFahrzeug fz;
  Laden(fz);
  MeldungsMitschnitt meldungen;
  fz.VarianteWaehlen(0, 1);
  // t.fzg has no brake and each load of kreis.fzg adds one, so the count of brakes is the count of
  // loads before the stop.
  EXPECT_EQ(fz.Bremsen.size(), 2000u);
  EXPECT_TRUE(meldungen.Enthaelt("Zirkelbezug in externen Dateien bei kreis.fzg"));
}

TEST_F(FahrzeugDateiTest, TurningAndLightsFollowTheVehicleEnds) {
  TFahrzeug fz;
  struct Fall {
    uint8_t setzen;
    bool gedreht;
  };
  // One vehicle runs through all rows, so their order matters: 2 turns the present state round,
  // from true to false and back, while 1 and 7 set it and 0 clears it.
  for (const Fall& f : {Fall{1, true}, {7, true}, {2, false}, {2, true}, {0, false}}) {
    fz.GedrehtSetzen(f.setzen);
    EXPECT_EQ(fz.Gedreht, f.gedreht) << int(f.setzen);
  }
  fz.LichterSetzen(true, false, true, false);  // first and last vehicle of a one-vehicle train
  EXPECT_EQ(fz.Lichter, 0b1001);
  fz.GedrehtSetzen(1);
  fz.LichterSetzen(true, false, true, false);
  // The same arguments now light the other two bits, because the ends have changed places.
  EXPECT_EQ(fz.Lichter, 0b0110);
}

// Notes the files it is told to load in a list owned by the test, which must outlive the cab.
// ZugartenAuflisten reads the last entry, so a file has to be loaded before it is called.
class TTestFuehrerstand : public TFuehrerstandBasis {
 public:
  explicit TTestFuehrerstand(std::vector<std::string>* geladen) : geladen_(geladen) {}
  void DateiLaden(const std::string& d) override { geladen_->push_back(d); }
  uint8_t TempomatTyp() override { return 2; }
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override { return {}; }
  void ZugartenAuflisten(TTextListe& l) override { l.push_back("Zugart " + geladen_->back()); }
  void Deaktivieren() override {}

 private:
  std::vector<std::string>* geladen_;
};

TEST_F(FahrzeugDateiTest, TheCabComesFromTheChosenVariant) {
  std::vector<std::string> geladen;
  FuehrerstandFabrikSetzen([&] { return std::make_unique<TTestFuehrerstand>(&geladen); });
  Schreiben("t.fzg",
            "<FahrzeugVariante><DateiFuehrerstand Dateiname=\"a.ftd\"/></FahrzeugVariante>\n"
            "<FahrzeugVariante><DateiFuehrerstand Dateiname=\"b.ftd\"/></FahrzeugVariante>");
  TFahrzeug fz;
  Laden(fz);
  fz.FuehrerstandErzeugen();  // no variant chosen yet: the first
  fz.VarianteWaehlen(1, 1);
  fz.FuehrerstandErzeugen();
  EXPECT_EQ(geladen, (std::vector<std::string>{"a.ftd", "b.ftd"}));
  EXPECT_EQ(fz.AntriebBremse.Tempomat.Typ, 2);
  TTextListe arten;
  // Index 0 loads the cab of the first variant although the second is chosen. Index 2 lies past
  // the end and adds nothing, so one entry is left.
  fz.ZugartenAuflisten(arten, 0);
  fz.ZugartenAuflisten(arten, 2);
  EXPECT_EQ(arten, TTextListe{"Zugart a.ftd"});
  // The factory refers to the local list geladen and must be gone before that goes out of scope.
  FuehrerstandFabrikSetzen({});
}

}  // namespace
