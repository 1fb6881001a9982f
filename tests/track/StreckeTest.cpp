/*
 * Loads small route files written to a temporary folder and checks the TStrecke they produce. Many
 * cases wrap XML fragments into a file, read it through LadenDatei and then query the route by
 * element number, reference point or signal name. The cases that depend on the data folder or on a
 * UTM origin call Laden instead, with the data folder pointed at the temporary one first. A
 * message recorder, created before loading, catches the reports about refused input. The last case
 * places signals by hand, because its searches depend on their names and row types.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "track/ReferenzPunktIndex.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

using namespace streckentest;
using platform::gfx::Vector3;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// The table is indexed by element number, so a single element numbered 5 makes six slots, 0 to 5,
// and the gaps below it stay null.
TEST(Strecke, ElementTableFollowsTheNumbers) {
  TempDir dir;
  TStrecke s;
  EXPECT_EQ(s.ElementAnzahl(), 1) << "a new route starts with the empty slot 0";
  Laden(dir, s, Element(5, 0, 0, 10, 0));
  EXPECT_EQ(s.ElementAnzahl(), 6);
  // The probes cover a negative number, unfilled slots and 6, the first number past the end; each
  // must give null rather than read outside the table.
  for (int n : {-1, 0, 1, 4, 6}) EXPECT_EQ(s.Element(n), nullptr) << n;
  ASSERT_NE(s.Element(5), nullptr);
  // The element points back to its route, so the route must stay at its address while its elements
  // are in use.
  EXPECT_EQ(s.Element(5)->Strecke, &s);
}

// Six elements go in and two survive. The two without Nr both read as number 0, so the second of
// them is a duplicate just like the second number 2. The numbers -3 and 2147483647 must not reach
// the table, whose size is the highest number plus one.
TEST(Strecke, DuplicateAndImpossibleNumbersAreRefused) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  Vector3 versatz;
  // Laden is given no folder, so the name is looked up in the data folder; this object has to
  // exist before the call and outlive it.
  DatenOrdner ordner(dir.path().string() + "/");
  dir.write("d.st3", Streckendatei(Element(2, 0, 0, 10, 0) + Element(2, 0, 0, 99, 0) +
                                   "<StrElement><b X=\"1\"/></StrElement><StrElement><b X=\"2\"/></StrElement>" +
                                   Element(-3, 0, 0, 1, 0) + Element(2147483647, 0, 0, 1, 0)));
  s.Laden("d.st3", {}, false, versatz);
  ASSERT_NE(s.Element(2), nullptr);
  EXPECT_EQ(s.Element(2)->b.x, 10) << "the first element of a number wins";
  ASSERT_NE(s.Element(0), nullptr) << "after loading the table has no reserved slot 0";
  EXPECT_EQ(s.Element(0)->b.x, 1);
  // Slots 0 to 2, with 1 empty: the refused numbers have not enlarged the table.
  EXPECT_EQ(s.ElementAnzahl(), 3);
  EXPECT_TRUE(m.Enthaelt("Element Nr. 2 kommt mehrfach in der Datei vor!"));
  EXPECT_TRUE(m.Enthaelt("Element Nr. 0 kommt mehrfach in der Datei vor!"));
  EXPECT_TRUE(m.Enthaelt("Element Nr. -3"));
  EXPECT_TRUE(m.Enthaelt("Element Nr. 2147483647"));
}

// UTM values are in kilometres and positions in metres. The origin is given as north first, then
// east: east 502 - 500 gives x = 2000, north 4999 - 5000 gives y = -1000.
TEST(Strecke, UtmOriginMovesTheModule) {
  TempDir dir;
  DatenOrdner ordner(dir.path().string() + "/");
  dir.write("Strecken/Zwei.st3",
            Streckendatei("<UTM UTM_WE=\"502\" UTM_NS=\"4999\" UTM_Zone=\"32\" UTM_Zone2=\"U\"/>" +
                          Element(1, 0, 0, 10, 0) +
                          "<StreckenStandort StrInfo=\"Blick\"><p X=\"1\"/><lookat X=\"2\"/><up Z=\"1\"/></StreckenStandort>"));
  TStrecke s;
  Vector3 versatz;
  EXPECT_EQ(s.Laden("Strecken\\Zwei.st3", {5000, 500, 32, "U"}, true, versatz), 0u);
  EXPECT_EQ(versatz, (Vector3{2000, -1000, 0}));
  EXPECT_EQ(s.Element(1)->g, (Vector3{2000, -1000, 0}));
  EXPECT_EQ(s.Element(1)->b, (Vector3{2010, -1000, 0}));
  ASSERT_EQ(s.Standorte.size(), 1u);
  // The up vector is stored as a point, not as a direction, so it takes the same shift as the
  // position: (0, 0, 1) becomes (2000, -1000, 1).
  EXPECT_EQ(s.Standorte[0]->up, (Vector3{2000, -1000, 1}));
  EXPECT_EQ(s.Verzeichnis.Dateiname, "Strecken\\");
  // A new origin moves everything by its difference to the module's own.
  s.UTMSetzen({5000, 503, 32, "U"});
  // The shift is taken from the module's own 502/4999 and added to the position already reached: x
  // = 2000 + (502 - 503) * 1000 = 1000 and y = -1000 + (4999 - 5000) * 1000 = -2000.
  EXPECT_EQ(s.Element(1)->g, (Vector3{1000, -2000, 0}));
  EXPECT_EQ(s.UTM().UTM_WE, 503);
}

// Version A.0 keeps the height in Y. The new x is the old Z, the new y is the negated old X and
// the new z is the old Y, so (3, 4, 5) becomes (5, -3, 4). Coordinates missing from the file count
// as 0.
TEST(Strecke, OlderViewpointMapsTheAxes) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s, "<StreckenStandort StrX=\"3\" StrY=\"4\" StrZ=\"5\" StrLookAtX=\"1\" StrUpY=\"7\" StrInfo=\"a\"/>",
        "A.0");
  ASSERT_EQ(s.Standorte.size(), 1u);
  EXPECT_EQ(s.Standorte[0]->p, (Vector3{5, -3, 4}));
  EXPECT_EQ(s.Standorte[0]->lookat, (Vector3{0, -1, 0}));
  EXPECT_EQ(s.Standorte[0]->up, (Vector3{0, 0, 7}));
  EXPECT_EQ(s.Standorte[0]->StrInfo, "a");
}

TEST(Strecke, ReferencePointsByNumberAndModule) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s,
        "<ReferenzElemente ReferenzNr=\"1\" StrElement=\"4\" StrNorm=\"1\" RefTyp=\"1\" Info=\"Grenze\"/>"
        "<ReferenzElemente ReferenzNr=\"1\" StrElement=\"9\" RefTyp=\"0\" Info=\"Gleis 1\"/>"
        "<ReferenzElemente ReferenzNr=\"2\" StrElement=\"7\" RefTyp=\"0\" Info=\"Gleis 2\"/>");
  // Read into the route itself: no module name, found by the own file name.
  const TReferenzPkt* r = s.ReferenzPunkt(1, "t.st3");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->StrElement, 4);
  EXPECT_TRUE(r->StrNorm);
  // A negative number finds nothing, even with a module name that fits.
  EXPECT_EQ(s.ReferenzPunkt(-1, "t.st3"), nullptr);
  // Module names as the merge sets them: exact here, any case in the manager.
  s.Referenzpunkte[1]->Modul = "Strecken\\Nord.st3";
  s.Referenzpunkte[2]->Modul = "Strecken\\Nord.st3";
  // The route compares module names exactly, while the manager below ignores case; callers of the
  // route's own search must pass the stored spelling.
  EXPECT_EQ(s.ReferenzPunkt(1, "strecken\\nord.st3"), nullptr);
  ASSERT_NE(s.ReferenzPunkt(1, "Strecken\\Nord.st3"), nullptr);
  EXPECT_EQ(s.ReferenzPunkt(1, "Strecken\\Nord.st3")->StrElement, 9);
  TReferenzPunktVerwaltung& v = *s.ReferenzVerwaltung;
  ASSERT_NE(v.Suchen("STRECKEN\\NORD.ST3", 2), nullptr);
  EXPECT_EQ(v.Suchen("STRECKEN\\NORD.ST3", 2)->StrElement, 7);

  std::vector<std::string> liste;
  // Each reference type is one bit of the mask, so several types can be listed in one call. The
  // result replaces the content of the list.
  v.Auflisten("strecken\\nord.st3", 1u << RefAufgleisPkt, liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"Gleis 1 (Ref. 1, Strecken\\Nord.st3)", "Gleis 2 (Ref. 2, Strecken\\Nord.st3)"}));
  // ListenIndex turns a reference number into a row of the latest listing and ListenEintrag turns
  // a row into its point. Both depend on the last Auflisten call.
  EXPECT_EQ(v.ListenIndex(2), 1);
  EXPECT_EQ(v.ListenEintrag(1)->StrElement, 7);
  v.Auflisten("", 1u << RefAufgleisPkt, liste);
  EXPECT_TRUE(liste.empty()) << "the own file's boundary point is no entry point";
  // The empty listing has replaced the earlier one, so number 1 no longer has a row; the -1
  // returned for it can be passed to ListenEintrag, which answers null.
  EXPECT_EQ(v.ListenIndex(1), -1);
  EXPECT_EQ(v.ListenEintrag(-1), nullptr);
  v.ModuleAuflisten(liste);
  // Each module is named once although two points share the second one; the empty name stands for
  // the route's own file.
  EXPECT_EQ(liste, (std::vector<std::string>{"", "Strecken\\Nord.st3"}));
  EXPECT_EQ(ReferenzTypText(RefModulGrenze), "Modul-Schnittstelle");
}

// The index that linking uses must answer exactly as the walk over the
// points: first point in order, exact module names, a point without module
// answering to the route's own file, negative numbers never.
TEST(Strecke, ReferencePointIndexAnswersAsTheWalk) {
  TempDir dir;
  TStrecke s;
  std::string punkte;
  // Number, element, module: duplicates under each rule, in both orders.
  const std::vector<std::tuple<int, int, std::string>> tabelle{
      {1, 1, ""},    {1, 2, "t.st3"}, {2, 3, "t.st3"}, {2, 4, ""},  {3, 5, "Strecken\\Nord.st3"},
      {3, 6, "strecken\\nord.st3"}, {3, 7, ""},      {-1, 8, ""}, {4, 9, "Strecken\\Nord.st3"}};
  for (const auto& [nr, element, modul] : tabelle) {
    punkte += "<ReferenzElemente ReferenzNr=\"" + std::to_string(nr) + "\" StrElement=\"" + std::to_string(element) +
              "\" RefTyp=\"0\"/>";
  }
  Laden(dir, s, punkte);
  ASSERT_EQ(s.Referenzpunkte.size(), tabelle.size());
  // Points are loaded in file order, so row i of the table belongs to point i. The names are set
  // before the index is built, so that both searches start from the same data.
  for (size_t i = 0; i < tabelle.size(); ++i) s.Referenzpunkte[i]->Modul = std::get<2>(tabelle[i]);
  const TReferenzPunktIndex index(s);
  // The range includes numbers without a point (-2, 0 and 5) and -1, which has a point that must
  // still not be found.
  for (int nr = -2; nr <= 5; ++nr) {
    for (const std::string modul : {"", "t.st3", "T.st3", "Strecken\\Nord.st3", "strecken\\nord.st3", "x.st3"}) {
      EXPECT_EQ(index.Suchen(nr, modul), s.ReferenzPunkt(nr, modul)) << nr << " " << modul;
    }
  }
  // Guards against both searches agreeing just because they return null. Number 1 has element 1
  // without a module and element 2 under "t.st3"; both match, and the first in order wins.
  ASSERT_NE(index.Suchen(1, "t.st3"), nullptr);
  EXPECT_EQ(index.Suchen(1, "t.st3")->StrElement, 1);
}

TEST(Strecke, WrittenAndReadBack) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  Laden(dir, s,
        "<Datei Dateiname=\"L\\a.ls3\"/><Kachelpfad Dateiname=\"K\"/><Beschreibung Beschreibung=\"Zeile 1\"/>"
        "<Beschreibung Beschreibung=\"Zeile 2\"/><UTM UTM_WE=\"500\" UTM_NS=\"5500\"/>"
        "<Huellkurve/><Huellkurve><PunktXYZ X=\"1\" Y=\"2\" Z=\"3\"/></Huellkurve>"
        "<Skybox><Skybox2 Dateiname=\"s2.dds\"/></Skybox><SkyDome><MondTex Dateiname=\"m.tga\"/></SkyDome>"
        "<ModulDateien><Datei Dateiname=\"B.st3\"/></ModulDateien>"
        "<ReferenzElemente ReferenzNr=\"3\" StrElement=\"1\" RefTyp=\"4\" Info=\"S\"/>" +
            Element(1, 0, 0, 10, 0) + Element(2, 10, 0, 20, 0, "", "Fkt=\"2\"") + "",
        "A.1");
  s.Himmelsmodell = 2;
  s.RekTiefe = 3;
  // Handed over by pointer as the selector for saving; element 2 carries Fkt 2 and is the one left
  // out.
  uint8_t ohneBausatz = 2;
  s.SpeichernDatei(dir.path().string() + "/", "s.st3", &ohneBausatz);
  TStrecke w;
  w.LadenDatei(dir.path().string() + "/", "s.st3", nullptr);
  // Counts the messages of the first load, the save and the second load together.
  EXPECT_EQ(m.Anzahl(), 0u);
  EXPECT_EQ(w.Landschaft.Dateiname, "L\\a.ls3");
  EXPECT_EQ(w.Kachelpfad.Dateiname, "K");
  EXPECT_EQ(w.Beschreibung, (std::vector<std::string>{"Zeile 1", "Zeile 2"}));
  EXPECT_EQ(w.UTM().UTM_NS, 5500);
  ASSERT_EQ(w.Huellkurven.size(), 2u);
  EXPECT_TRUE(w.Huellkurven[0]->Punkte.empty()) << "an empty envelope curve stays";
  EXPECT_EQ(w.Huellkurven[1]->Punkte, (std::vector<Vector3>{{1, 2, 3}}));
  EXPECT_EQ(w.SkyboxTextur(2), "s2.dds");
  // A texture that the file does not name reads as an empty string, whereas a missing sky dome
  // texture keeps its preset file name, as entry 3 below shows.
  EXPECT_EQ(w.SkyboxTextur(6), "");
  EXPECT_EQ(w.SkyDome.Dateien[4], "m.tga");
  EXPECT_EQ(w.SkyDome.Dateien[3], "_Setup\\himmel\\sonne_Horizont.tga");
  EXPECT_EQ(w.ModulDateien, (std::vector<std::string>{"B.st3"}));
  ASSERT_EQ(w.Referenzpunkte.size(), 1u);
  EXPECT_EQ(w.Referenzpunkte[0]->RefTyp, 4);
  EXPECT_EQ(w.Himmelsmodell, 2);
  EXPECT_EQ(w.RekTiefe, 3);
  EXPECT_NE(w.Element(1), nullptr);
  EXPECT_EQ(w.Element(2), nullptr) << "selector 2 leaves kit elements out";
}

}  // namespace

namespace {

// Element n gets in `richtung` a signal of operating point `ort`, name `name`
// and box `stellwerk` with one row of `typen`.
void SignalSetzen(TStrecke& s, int n, bool richtung, const std::string& ort, const std::string& name,
                  const std::string& stellwerk, uint32_t typen) {
  // The single row carries the type bits that the signal search looks at. Element n must already
  // be in the route, since the pointer is used unchecked; the direction record is created if
  // missing.
  auto signal = std::make_unique<TSignal>();
  signal->NameBetriebsstelle = ort;
  signal->Signalname = name;
  signal->Stellwerk = stellwerk;
  signal->Zeilen = {{typen, 0}};
  s.Element(n)->InfoRichtung(richtung, true)->Signal = std::move(signal);
}

TEST(Strecke, SignalsAndOperatingPointsByName) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s,
        Element(1, 0, 0, 10, 0, "<InfoNormRichtung><Ereignis Er=\"1000008\" Beschr=\"suedtal\"/></InfoNormRichtung>") +
            Element(2, 10, 0, 20, 0, "<InfoGegenRichtung><Ereignis Er=\"1000011\"/></InfoGegenRichtung>") +
            Element(3, 20, 0, 30, 0));
  SignalSetzen(s, 1, true, "Nordheim", "A", "Nf", TypFahrwegBit);
  SignalSetzen(s, 2, true, "Nordheim", "A", "Nf", TypZugBit);
  SignalSetzen(s, 2, false, "Nordheim", "A", "Nf", TypRangierBit);
  SignalSetzen(s, 3, false, "Suedtal", "F", "-/-", TypZugBit);
  SignalSetzen(s, 3, true, "-/-", "G", "Sf", TypZugBit);

  TSignal* signal = nullptr;
  TStreckenelement* element = nullptr;
  bool richtung = false;
  ASSERT_TRUE(s.SignalSuchen("Nordheim", "A", signal, element, richtung));
  EXPECT_EQ(element, s.Element(2)) << "a signal only for switch positions does not count";
  EXPECT_TRUE(richtung) << "both directions match: the normal one";
  EXPECT_EQ(signal, s.Element(2)->InfoRichtung(true)->Signal.get());
  // Names are compared with case, and a failed search clears the signal left over from the search
  // before.
  EXPECT_FALSE(s.SignalSuchen("nordheim", "A", signal, element, richtung));
  EXPECT_EQ(signal, nullptr);

  std::vector<std::string> liste;
  s.BetriebsstellenAuflisten(liste);
  // Signal F's "Suedtal" and the event text "suedtal" count as one place, and the spelling on the
  // lower-numbered element stays. The placeholder "-/-" and the event without a text add nothing.
  EXPECT_EQ(liste, (std::vector<std::string>{"Nordheim", "suedtal"}));
  s.StellwerkeAuflisten(liste);
  EXPECT_EQ(liste, (std::vector<std::string>{"Nf", "Sf"}));
}

}  // namespace
