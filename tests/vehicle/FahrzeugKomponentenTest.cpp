/*
 * Checks base data, variant and external file components without a vehicle around them. A
 * TFahrzeugTestDatei stands for the file; Kreislauf loads a text into one holder, saves it and
 * loads the result into a second. Values are then read from the second holder, so they have passed
 * through both reader and writer, while the saved text shows order, precision and what is left
 * out. The last two tests need no file and cover the editor tree and the curve preset of the base
 * class.
 */
#include <gtest/gtest.h>

#include "FahrzeugTestDatei.h"
#include "MeldungsMitschnitt.h"
#include "foundation/RovuParsen.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugVariante.h"

using namespace fahrzeugtest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

class KomponentenTest : public ::testing::Test {
 protected:
  // The names have to be known before Laden, which creates components by element name.
  KomponentenTest() {
    datei_.Kennen<TFahrzeugGrunddaten>("FahrzeugGrunddaten");
    datei_.Kennen<TFahrzeugVariante>("FahrzeugVariante");
    datei_.Kennen<TExterneDatei>("ExterneDatei");
  }
  // Loads `inhalt`, saves it and loads the saved file into a second holder.
  std::string Kreislauf(const std::string& inhalt) {
    Laden(dir_, datei_, inhalt);
    const std::string text = Speichern(dir_, datei_);
    // ExterneDatei is not made known here. Those inside a variant are still read, because the
    // variant takes care of its own children.
    nochmal_.Kennen<TFahrzeugGrunddaten>("FahrzeugGrunddaten");
    nochmal_.Kennen<TFahrzeugVariante>("FahrzeugVariante");
    // The name is the one Speichern writes to, so the two must stay the same.
    nochmal_.LadenDatei(dir_.path().string() + "/", "s.fzg", nullptr);
    return text;
  }
  TempDir dir_;
  TFahrzeugTestDatei datei_;
  TFahrzeugTestDatei nochmal_;
};

TEST_F(KomponentenTest, BaseDataWithoutAttributesHasTheStartValues) {
  Laden(dir_, datei_, "<FahrzeugGrunddaten/>");
  auto* g = datei_.Komponente<TFahrzeugGrunddaten>();
  ASSERT_NE(g, nullptr);
  // 100 km/h in m/s, 100 / 3.6.
  EXPECT_FLOAT_EQ(g->spMax, 27.777779f);
  EXPECT_FLOAT_EQ(g->cwA, 1.0f);
  EXPECT_FLOAT_EQ(g->StromabnHoehe, 4.0f);
  EXPECT_EQ(g->Masse, 0.0f);
  EXPECT_EQ(g->Spurweite, 0);
  EXPECT_FALSE(g->HBLVorhanden);
  EXPECT_TRUE(g->InBetrieb);
  EXPECT_EQ(g->Bildindex, 5);
}

// Zeros are not written, so they come back as the start values; only where
// the start value is 0 does a 0 survive.
// Zeros whose field reads as something else when missing are written and
// come back as zeros; the others as zeros all the same.
TEST_F(KomponentenTest, ZeroBaseDataComesBackAsZero) {
  // cwA, spMax and StromabnHoehe start at 1, 27.78 and 4, so a 0 left out of the file would come
  // back as these. Masse starts at 0, where leaving it out makes no difference.
  Kreislauf("<FahrzeugGrunddaten cwA=\"0\" spMax=\"0\" StromabnHoehe=\"0\" Masse=\"0\" Laenge=\"0\"/>");
  auto* g = nochmal_.Komponente<TFahrzeugGrunddaten>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->cwA, 0.0f);
  EXPECT_EQ(g->spMax, 0.0f);
  EXPECT_EQ(g->StromabnHoehe, 0.0f);
  EXPECT_EQ(g->Masse, 0.0f);
  EXPECT_EQ(g->Laenge, 0.0f);
}

TEST_F(KomponentenTest, BaseDataAreWrittenInTheirOrderAndReadBack) {
  // The attributes are given in reverse, so the order in the saved line can come from the writer
  // alone.
  const std::string text = Kreislauf(
      "<FahrzeugGrunddaten StromabnHoehe=\"5.2\" FesselEnde=\"2.5\" FesselAnfg=\"2.25\" HBLVorhanden=\"1\" "
      "Neigewinkel=\"0.14\" spMax=\"44.444\" Laenge=\"26.4\" Rollwiderstand=\"1500\" cwA=\"1.5\" "
      "RotationsZuschlag=\"4000\" Achsstandsumme=\"19\" Spurweite=\"1\" Masse=\"84000\"/>");
  EXPECT_EQ(Zeile(text, "<FahrzeugGrunddaten"),
            "<FahrzeugGrunddaten Masse=\"84000\" Spurweite=\"1\" Achsstandsumme=\"19\" RotationsZuschlag=\"4000\" "
            "cwA=\"1.5\" Rollwiderstand=\"1500\" Laenge=\"26.4\" spMax=\"44.444\" Neigewinkel=\"0.14\" "
            "HBLVorhanden=\"1\" FesselAnfg=\"2.25\" FesselEnde=\"2.5\" StromabnHoehe=\"5.2\"/>");
  auto* g = nochmal_.Komponente<TFahrzeugGrunddaten>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Spurweite, 1);
  EXPECT_FLOAT_EQ(g->Masse, 84000.0f);
  EXPECT_FLOAT_EQ(g->Neigewinkel, 0.14f);
  EXPECT_TRUE(g->HBLVorhanden);
  EXPECT_FLOAT_EQ(g->FesselEnde, 2.5f);
}

TEST_F(KomponentenTest, TailLampsKeepFileOrderAndTheirPrecision) {
  // A rear lamp stands between the front ones: the two kinds go into separate lists, and each
  // keeps its own order.
  const std::string text = Kreislauf(
      "<FahrzeugGrunddaten>\n"
      "<SchlussVorne><p X=\"1\" Y=\"0.5\"/><phi Z=\"3.14159265\"/></SchlussVorne>\n"
      "<SchlussVorne><p X=\"2\"/></SchlussVorne>\n"
      "<SchlussHinten><p X=\"-1\"/></SchlussHinten>\n"
      "<SchlussVorne><p X=\"3\"/></SchlussVorne>\n"
      "</FahrzeugGrunddaten>");
  auto* g = nochmal_.Komponente<TFahrzeugGrunddaten>();
  ASSERT_NE(g, nullptr);
  // An assertion, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(g->SchlussVorne.size(), 3u);
  EXPECT_EQ(g->SchlussVorne[0].p.x, 1.0f);
  EXPECT_EQ(g->SchlussVorne[0].p.y, 0.5f);
  EXPECT_EQ(g->SchlussVorne[1].p.x, 2.0f);
  EXPECT_EQ(g->SchlussVorne[2].p.x, 3.0f);
  ASSERT_EQ(g->SchlussHinten.size(), 1u);
  EXPECT_EQ(g->SchlussHinten[0].p.x, -1.0f);
  // Positions with 4 decimals, angles with 6.
  EXPECT_EQ(Zeile(text, "<phi"), "<phi Z=\"3.141593\"/>");
  // Lines end in CR and LF, and a coordinate of 0 is left out, as Z is here.
  EXPECT_NE(text.find("<SchlussVorne>\r\n<p X=\"1\" Y=\"0.5\"/>"), std::string::npos);
}

TEST_F(KomponentenTest, BadNumbersAndUnknownNamesAreReportedAndSkipped) {
  MeldungsMitschnitt meldungen;
  // The bad first attribute must not stop the reading, so a good one follows it. 300 is too large
  // for Spurweite and is refused, leaving 0 and not the 44 that cutting it to 8 bits would give.
  Laden(dir_, datei_, "<FahrzeugGrunddaten Masse=\"viel\" Laenge=\"20\" Farbe=\"rot\" Spurweite=\"300\"/>");
  auto* g = datei_.Komponente<TFahrzeugGrunddaten>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Masse, 0.0f);
  EXPECT_EQ(g->Laenge, 20.0f);
  EXPECT_EQ(g->Spurweite, 0);
  EXPECT_TRUE(meldungen.Enthaelt("viel"));
  EXPECT_TRUE(meldungen.Enthaelt("Farbe"));
  EXPECT_TRUE(meldungen.Enthaelt("Spurweite 300"));
}

TEST_F(KomponentenTest, VariantReadsItsFilesAndExternalFiles) {
  const std::string text = Kreislauf(
      "<FahrzeugVariante BR=\"218\" Beschreibung=\"Ost\" Farbgebung=\"rot\" EinsatzBis=\"1994-05-31 12:30:00\" "
      "Tuersystem=\"3\">\n"
      "<DateiAussenansicht Dateiname=\"Fahrzeuge\\218.ls3\"/>\n"
      "<DateiFuehrerstand Dateiname=\"Fst\\218.ftd\" NurInfo=\"1\"/>\n"
      "<ExterneDatei><Datei Dateiname=\"Fahrzeuge\\Bremse.fzg\"/></ExterneDatei>\n"
      "<ExterneDatei><Datei Dateiname=\"Antrieb.fzg\"/></ExterneDatei>\n"
      "</FahrzeugVariante>");
  auto* v = nochmal_.Komponente<TFahrzeugVariante>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->BR, "218");
  EXPECT_EQ(v->Tuersystem, 3);
  // A missing date reads as 0, which stands for no limit given and is left out again when saving.
  EXPECT_EQ(v->EinsatzAb, 0.0);
  EXPECT_DOUBLE_EQ(v->EinsatzBis, ReadDateTime("1994-05-31 12:30:00"));
  EXPECT_EQ(v->DateiAussenansicht.Dateiname, "Fahrzeuge\\218.ls3");
  EXPECT_TRUE(v->DateiFuehrerstand.NurInfo);
  ASSERT_EQ(v->ExterneDateien.size(), 2u);
  EXPECT_EQ(v->ExterneDateien[1]->Datei.Dateiname, "Antrieb.fzg");
  // A date of 0 is not written.
  EXPECT_EQ(Zeile(text, "<FahrzeugVariante"),
            "<FahrzeugVariante BR=\"218\" Beschreibung=\"Ost\" Farbgebung=\"rot\" EinsatzBis=\"1994-05-31 12:30:00\" "
            "Tuersystem=\"3\">");
  EXPECT_EQ(v->BaumBeschriftung(), "Variante (218, Ost, rot)");
  // The caption drops the folder and keeps the part after the last backslash.
  EXPECT_EQ(v->ExterneDateien[0]->BaumBeschriftung(), "Externe Datei: Bremse.fzg");
  // Comes last, because the entries read above no longer exist afterwards.
  v->ExterneDateienFreigeben();
  EXPECT_TRUE(v->ExterneDateien.empty());
}

TEST_F(KomponentenTest, EmptyVariantStillWritesItsFileElements) {
  const std::string text = Kreislauf("<FahrzeugVariante/>");
  // The tag stays open although no attribute is written, since the two file elements follow inside
  // it even when they are empty.
  EXPECT_EQ(Zeile(text, "<FahrzeugVariante"), "<FahrzeugVariante>");
  EXPECT_EQ(Zeile(text, "<DateiAussenansicht"), "<DateiAussenansicht/>");
  EXPECT_EQ(Zeile(text, "<DateiFuehrerstand"), "<DateiFuehrerstand/>");
}

// The editor tree: a node per component with its caption and icon, renamed
// when the caption changes.
class Baum : public TKomponentenBaum {
 public:
  TBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t bildindex,
                                 TFahrzeugBasisKomponente* komponente) override {
    texte.push_back(text);
    bilder.push_back(bildindex);
    komponenten.push_back(komponente);
    // The handle is the node's number counted from 1, cast to a pointer, so the first node is not
    // null. It is never dereferenced, merely turned back into a number.
    return reinterpret_cast<TBaumknoten*>(texte.size());
  }
  void KnotenTextSetzen(TBaumknoten* knoten, const std::string& text) override {
    // Handle 2 belongs to place 1. A handle that did not come from this tree would index outside
    // the list.
    texte[reinterpret_cast<size_t>(knoten) - 1] = text;
  }
  std::vector<std::string> texte;
  std::vector<int32_t> bilder;
  std::vector<TFahrzeugBasisKomponente*> komponenten;
};

TEST(KomponentenBaum, NodesCarryCaptionIconAndComponent) {
  Baum baum;
  TFahrzeugGrunddaten g;
  TFahrzeugVariante v;
  TExterneDatei e;
  e.Datei.Dateiname = "a\\b\\c.fzg";
  // The order of these calls fixes the places in the lists: base data 0, variant 1, external file
  // 2.
  g.BaumknotenErzeugen(baum);
  v.BaumknotenErzeugen(baum);
  e.BaumknotenErzeugen(baum);
  EXPECT_EQ(baum.texte, (std::vector<std::string>{"Grunddaten", "Variante (, , )", "Externe Datei: c.fzg"}));
  EXPECT_EQ(baum.bilder, (std::vector<int32_t>{5, 4, 0}));
  EXPECT_EQ(baum.komponenten[1], &v);
  v.BR = "103";
  // The new BR reaches the tree through this call. It takes no handle, so the component must have
  // kept its node from BaumknotenErzeugen.
  v.BaumBeschriftungAktualisieren();
  EXPECT_EQ(baum.texte[1], "Variante (103, , )");
}

TEST(KomponentenBasis, OffersNoCurvePreset) {
  TFahrzeugGrunddaten g;
  // The start values differ from the expected results, which shows that the call writes all four
  // even though it returns false.
  float von = 5, bis = 5;
  int32_t punkte = 0, stufen = 0;
  EXPECT_FALSE(g.KennfeldVorauswahl(von, bis, punkte, stufen));
  EXPECT_EQ(von, 0.0f);
  EXPECT_EQ(bis, 0.0f);
  EXPECT_EQ(punkte, 1);
  EXPECT_EQ(stufen, 1);
  EXPECT_EQ(g.KennfeldFunktion(3.0f), 0.0f);
}

}  // namespace
