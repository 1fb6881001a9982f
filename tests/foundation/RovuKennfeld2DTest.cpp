/*
 * Checks a characteristic curve made of points and a list of steps. Wert interpolates y at x and
 * scales it by StufenFaktor, which maps a control position onto the step list; StufeSuchen goes
 * the other way, from a wanted value to a position. Further tests cover thinning the points,
 * proposing a curve from the owner's function, copying, and reading and writing the curve as an
 * element inside an owner's XML file. The helper Kurve builds curves for the numeric tests, and
 * Besitzer plays the owner for the file test.
 */
#include "foundation/RovuKennfeld2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"

namespace {

// The default list with the one step 0.0 has no interval, so with held ends the factor is the
// position itself, and a position of 1 leaves y as it is.
std::unique_ptr<TKennfeld2D> Kurve(std::vector<TKennfeldPunkt> punkte, std::vector<float> stufen = {0.0f}) {
  auto k = std::make_unique<TKennfeld2D>();
  k->Punkte = std::move(punkte);
  k->Stufen = std::move(stufen);
  return k;
}

}  // namespace

TEST(Kennfeld2D, ValuesInterpolateHoldOrDropTheEndsAndScaleBySteps) {
  const std::vector<TKennfeldPunkt> gerade{{0, 0}, {10, 100}};
  const std::vector<TKennfeldPunkt> doppeltesX{{0, 0}, {10, 5}, {10, 8}, {20, 10}};
  const std::vector<float> fuenf{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  const std::vector<float> vier{0.25f, 0.5f, 0.75f, 1.0f};
  struct Fall {
    const char* name;
    std::vector<TKennfeldPunkt> punkte;
    std::vector<float> stufen;
    float x;
    // Applies to x and to the step position alike: without holding, a value outside gives 0. That
    // is why the single point at x = 3 with the step list [0.0] yields 0 at position 1.
    bool halten;
    // With n steps the interval is s * (n - 1) - 0.5, rounded with halves going to the even
    // number, and the factor is its lower step plus the step difference divided by n - 1. Five
    // steps at 0.6: 1.9 rounds to 2, so 0.6 + 0.2 / 4 = 0.65. At 1.0, 3.5 rounds to 4, which is
    // past the last interval, so the position 1.0 itself counts. Four steps at 1.0: 2.5 rounds to
    // 2, giving 0.75 + 0.25 / 3.
    float stufe;
    float erwartet;
  } faelle[] = {
      {"between", gerade, {0.0f}, 5, true, 1, 50},
      {"below, first y held", gerade, {0.0f}, -1, true, 1, 0},
      {"above, last y held", gerade, {0.0f}, 20, true, 1, 100},
      {"above, not held", gerade, {0.0f}, 20, false, 1, 0},
      {"one point, any x", {{3, 7}}, {0.0f}, -100, true, 1, 7},
      {"one point, above the last step", {{3, 7}}, {0.0f}, 3, false, 1, 0},
      {"one point, step 1.0", {{3, 7}}, {1.0f}, 3, false, 1, 7},
      {"one point, outside", {{3, 7}}, {1.0f}, 2, false, 1, 0},
      {"duplicate x takes the first", doppeltesX, {0.0f}, 10, true, 1, 5},
      {"after the duplicate x", doppeltesX, {0.0f}, 15, true, 1, 9},
      {"five steps at 0.6", gerade, fuenf, 10, true, 0.6f, 65},
      {"five steps at 0.5, same interval", gerade, fuenf, 10, true, 0.5f, 65},
      {"five steps at 1.0, beyond the intervals", gerade, fuenf, 10, true, 1.0f, 100},
      {"four steps at 1.0", gerade, vier, 10, true, 1.0f, 100 * (0.75f + 0.25f / 3)},
      {"half way at position 0.5", gerade, {0.0f}, 5, true, 0.5f, 25},
      {"emptied step list counts as [0.0], held", gerade, {}, 5, true, 0.5f, 25},
      {"emptied step list counts as [0.0], not held", gerade, {}, 5, false, 1.0f, 0},
  };
  for (const auto& f : faelle) {
    const auto k = Kurve(f.punkte, f.stufen);
    EXPECT_NEAR(k->Wert(f.x, f.halten, f.stufe), f.erwartet, 1e-4) << f.name;
  }

  TKennfeld2D leer;
  leer.Leerwert = 1.0f;
  // Leerwert is returned as it is; the position 0.3 does not scale it.
  for (float x : {-5.0f, 0.0f, 1e6f}) EXPECT_EQ(leer.Wert(x, false, 0.3f), 1.0f);
  EXPECT_EQ(leer.MaxX(), 0.0f);
  EXPECT_EQ(leer.MinY(), 0.0f);
}

TEST(Kennfeld2D, StepFactorStaysInsideTheListForAnyPosition) {
  const auto k = Kurve({{0, 1}}, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f});
  struct Fall {
    float s;
    // A position that rounds into an interval takes its factor from there even if it is below the
    // first step value, as 0.0 is below 0.2. Holding comes into play outside the intervals, where
    // the factor is either the position or 0.
    bool halten;
    float f;
  } faelle[] = {
      {0.0f, false, 0.25f},    // -0.5 rounds to 0: the first interval
      {0.3f, true, 0.45f},     // 0.7 rounds to 1
      {-0.2f, true, -0.2f},    // below the intervals, held: the position
      {-0.2f, false, 0.0f},    // below the first step value
      {1.5f, false, 0.0f},     // above the last step value
      {1e30f, true, 1e30f},    // far beyond: the position itself
      {-1e30f, false, 0.0f},   // far below
      {NAN, true, 0.25f},      // rounds to 0
  };
  for (const auto& f : faelle) EXPECT_FLOAT_EQ(k->StufenFaktor(f.s, f.halten), f.f) << f.s << " " << f.halten;
}

TEST(Kennfeld2D, StepSearchFindsThePositionOfAWantedValue) {
  const auto k = Kurve({{0, 100}, {10, 100}}, {0.5f, 1.0f});
  // The curve is 100 at x = 5, so a wanted 30 is met at position 0.3. If no step reaches the
  // wanted value, the result is the step count 2.0, which lies above both steps, so a caller must
  // check for it before using the result as a position.
  EXPECT_FLOAT_EQ(k->StufeSuchen(5, 30), 0.3f);
  EXPECT_FLOAT_EQ(k->StufeSuchen(5, 80), 0.8f);
  EXPECT_FLOAT_EQ(k->StufeSuchen(5, 0), 0.0f);
  EXPECT_FLOAT_EQ(k->StufeSuchen(5, 150), 2.0f);   // beyond every step: the step count
  EXPECT_FLOAT_EQ(k->StufeSuchen(20, 30), 2.0f);   // outside the x range the curve is 0
  EXPECT_FLOAT_EQ(Kurve({{0, 0}, {10, 0}}, {1.0f})->StufeSuchen(5, 0), 0.0f);  // empty interval
  EXPECT_FLOAT_EQ(TKennfeld2D().StufeSuchen(5, 30), 0.0f);
  EXPECT_FLOAT_EQ(Kurve({{0, 100}, {10, 100}}, {})->StufeSuchen(5, 30), 0.0f);  // no steps to search
}

TEST(Kennfeld2D, ThinningKeepsTheEndsAndRemovesTheLeastBentPoints) {
  auto k = Kurve({{0, 0}, {1, 1}, {2, 2}, {3, 0}});
  // A positive number says how many points to remove, a negative one how many to keep. (1, 1) goes
  // first because it lies on the line between its neighbours. Asked for five more, the curve gives
  // up its one inner point and stops at the two ends.
  k->PunkteSparen(1);
  EXPECT_EQ(k->Punkte, (std::vector<TKennfeldPunkt>{{0, 0}, {2, 2}, {3, 0}}));
  k->PunkteSparen(5);
  EXPECT_EQ(k->Punkte, (std::vector<TKennfeldPunkt>{{0, 0}, {3, 0}}));

  auto v = Kurve({{0, 0}, {1, 0}, {2, 0}, {3, 5}, {4, 5}, {5, 5}});
  v->PunkteSparen(-4);  // keep four: the straight stretches go, the knee stays
  EXPECT_EQ(v->Punkte, (std::vector<TKennfeldPunkt>{{0, 0}, {2, 0}, {3, 5}, {5, 5}}));
}

TEST(Kennfeld2D, ProposalSamplesTheOwnersFunctionAndThinsToTheWantedPoints) {
  struct Editor : TKennfeld2DEditor {
    int aufgefrischt = 0;
    bool bearbeitbar = true;
    void Auffrischen() override { ++aufgefrischt; }
    void BearbeitbarAnwenden(bool b) override { bearbeitbar = b; }
  } editor;
  TKennfeld2D k;
  k.Editor = &editor;
  k.Vorauswahl = [](float& a, float& e, int32_t& p, int32_t& s) {
    a = 0, e = 100, p = 10, s = 4;
    return true;
  };
  // The two branches meet at x = 20, where 6000 / 20 is 300, so the samples show a bend but no
  // jump.
  k.Vorschlagsfunktion = [](float x) { return x < 20 ? 300.0f : 6000.0f / x; };
  k.DefaultVorschlagen();
  ASSERT_EQ(k.Punkte.size(), 10u);
  EXPECT_EQ(k.Punkte.front(), (TKennfeldPunkt{0, 300}));
  EXPECT_EQ(k.Punkte.back(), (TKennfeldPunkt{100, 60}));
  // Thinning drops samples without moving the others, so the points that are left still lie on the
  // function.
  for (const auto& p : k.Punkte) EXPECT_NEAR(p.y, p.x < 20 ? 300.0f : 6000.0f / p.x, 1e-3) << p.x;
  EXPECT_EQ(k.Stufen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_GE(editor.aufgefrischt, 1);

  // No preset chosen: nothing changes.
  k.Vorauswahl = [](float&, float&, int32_t&, int32_t&) { return false; };
  const auto vorher = k.Punkte;
  k.DefaultVorschlagen();
  EXPECT_EQ(k.Punkte, vorher);

  k.SetzeBearbeitbar(false);
  EXPECT_FALSE(editor.bearbeitbar);
}

TEST(Kennfeld2D, CopyTakesTheCurveButNotTheOwnersSettings) {
  TKennfeld2D quelle("km/h", "kN", 3.6f, 0.001f);
  quelle.Punkte = {{1, 2}, {3, -4}};
  quelle.Stufen = {0.5f, 1.0f};
  quelle.xText = "v";
  quelle.Beschreibung = "Zugkraft";
  quelle.Bearbeitbar = false;
  quelle.Abtastfaktor = 7;
  quelle.Leerwert = 1.0f;
  quelle.FesteStufen = true;
  TKennfeld2D ziel;
  ziel.Kopieren(quelle);
  EXPECT_EQ(ziel.Punkte, quelle.Punkte);
  EXPECT_EQ(ziel.Stufen, quelle.Stufen);
  EXPECT_EQ(ziel.xEinheitAnzeige, "km/h");
  EXPECT_EQ(ziel.xText, "v");
  EXPECT_EQ(ziel.yFaktor, 0.001f);
  EXPECT_EQ(ziel.Beschreibung, "Zugkraft");
  EXPECT_FALSE(ziel.Bearbeitbar);
  EXPECT_EQ(ziel.Abtastfaktor, 7);
  // Leerwert and FesteStufen stay as the target had them, since they are settings of its owner and
  // not part of the curve.
  EXPECT_EQ(ziel.Leerwert, 0.0f);
  EXPECT_FALSE(ziel.FesteStufen);
  EXPECT_EQ(ziel.MaxX(), 3.0f);
  EXPECT_EQ(ziel.MaxY(), 2.0f);
  EXPECT_EQ(ziel.MinY(), -4.0f);
}

namespace {

// An owner file with one curve as its element "Kennlinie".
class Besitzer : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Antrieb"; }
  bool Lesen(const TParse& item, void* daten) override {
    // The curve takes over the node named Kennlinie, and true reports it as handled. Other items
    // have to go on to the base class. The daten pointer is passed through unchanged, here and
    // when writing.
    if (IstKnoten(item) && item.Name == "Kennlinie") {
      kurve.LadenEingebettet(this, daten);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  bool Schreiben(void* daten) override {
    kurve.SpeichernEingebettet("Kennlinie", this, daten);
    return true;
  }
  TKennfeld2D kurve{"km/h", "kN", 3.6f, 0.001f};
};

std::string Datei(const std::string& version, const std::string& kurve) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Antrieb\" Version=\"" + version +
         "\" MinVersion=\"" + version + "\"/>\n<Antrieb>\n" + kurve + "\n</Antrieb>\n</Rovu>\n";
}

}  // namespace

TEST(Kennfeld2D, ReadsAndWritesItsElement) {
  testsupport::TempDir dir;
  testsupport::MeldungsMitschnitt meldungen;
  struct Fall {
    const char* name;
    std::string version;
    std::string kurve;
    std::vector<TKennfeldPunkt> punkte;
    std::vector<float> stufen;
    // A Pkt without attributes reads as (0, 0), missing steps give the list [0.0], and xEinheit
    // fills xText where the element has no xText of its own. The A.0 case names the step value
    // Wert instead of StufenWert and has a decimal comma, 1,5 for 1.5.
    std::string xText;
  } faelle[] = {
      {"current version", "A.1",
       "<Kennlinie xText=\"v\" yEinheit=\"F\" Beschreibung=\"Zugkraft\">\n<Pkt PktX=\"10\" PktY=\"2.5\"/>\n<Pkt/>\n"
       "<Stufe StufenWert=\"0.5\"/>\n<Stufe StufenWert=\"1\"/>\n</Kennlinie>",
       {{10, 2.5f}, {0, 0}}, {0.5f, 1.0f}, "v"},
      {"no steps", "A.1", "<Kennlinie xEinheit=\"km/h\">\n<Pkt PktX=\"1\" PktY=\"1\"/>\n</Kennlinie>", {{1, 1}},
       {0.0f}, "km/h"},
      {"first version", "A.0", "<Kennlinie>\n<Pkt PktX=\"1,5\" PktY=\"3\"/>\n<Stufe Wert=\"0.25\"/>\n</Kennlinie>",
       {{1.5f, 3}}, {0.25f}, ""},
  };
  for (const auto& f : faelle) {
    dir.write("antrieb.xml", Datei(f.version, f.kurve));
    Besitzer b;
    ASSERT_EQ(b.LadenDatei(dir.path().string(), "antrieb.xml", nullptr), XMLErgebnisOK) << f.name;
    EXPECT_EQ(b.kurve.Punkte, f.punkte) << f.name;
    EXPECT_EQ(b.kurve.Stufen, f.stufen) << f.name;
    EXPECT_EQ(b.kurve.xText, f.xText) << f.name;
  }

  // What is written reads back the same.
  Besitzer b;
  b.kurve.Punkte = {{0, 0}, {12.5f, -300}, {80, 150.25f}};
  b.kurve.Stufen = {0.0f, 0.5f, 1.0f};
  b.kurve.xText = "v";
  b.kurve.yText = "F";
  // The angle brackets have to be escaped in the file, or this text would not survive the reading
  // back.
  b.kurve.Beschreibung = "Bremskraft <neu>";
  ASSERT_EQ(b.SpeichernDatei(dir.path().string(), "neu.xml", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(dir / "neu.xml");
  EXPECT_NE(text.find("<Pkt/>"), std::string::npos) << text;  // (0, 0) has no attributes
  EXPECT_NE(text.find("StufenWert=\"0.5\""), std::string::npos) << text;
  Besitzer wieder;
  ASSERT_EQ(wieder.LadenDatei(dir.path().string(), "neu.xml", nullptr), XMLErgebnisOK);
  EXPECT_EQ(wieder.kurve.Punkte, b.kurve.Punkte);
  EXPECT_EQ(wieder.kurve.Stufen, b.kurve.Stufen);
  EXPECT_EQ(wieder.kurve.yText, "F");
  EXPECT_EQ(wieder.kurve.Beschreibung, "Bremskraft <neu>");
  // The recorder has existed since the start of the test, so this covers the loads of the table as
  // well as the round trip.
  EXPECT_FALSE(meldungen.Enthaelt("Pkt")) << "no item of the curve is refused";
}
