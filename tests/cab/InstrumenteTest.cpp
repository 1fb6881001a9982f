// Indicators and gauges: value mapping, text, hit test, geometry, needle
// interpolation and inertia, and what reaches the vertex buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "FstGrafikTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "foundation/RovuEreignisTexte.h"
#include "platform/gfx/VertexBuffer.h"

namespace {

using fsttest::TFstGrafikTestLauf;
using fsttest::TFstTestLauf;
constexpr float kPi = std::numbers::pi_v<float>;

// With a range, the value's share of it is scaled to the picture numbers: 55 of 100 over 10
// pictures gives 5.5, shown as 6. With a middle picture, each side of zero is scaled separately.
// For 75 in -50..150 the upper side gives 75 / 150 * 15 = 7.5, rounded to 8 and added to 5, hence
// 13. The expected numbers fit rounding halves to the even neighbour, as 2.5 becomes 2.
TEST(Melder, TheValueChoosesThePicture) {
  const struct {
    float min, max;
    int32_t maxBild, mitte;
    float wert;
    int32_t bild;
  } faelle[] = {
      {0, 100, 10, 0, 55, 6},  {0, 100, 10, 0, 120, 10},  {0, 100, 10, 0, -5, 0},
      {-50, 150, 20, 5, -25, 2}, {-50, 150, 20, 5, 75, 13}, {0, 0, 10, 0, 2.5f, 2},
      {0, 0, 10, 0, 3, 3},     {0, 0, 1, 0, 1, 1},        {0, 0, 1, 0, 0, 0},
      // A middle picture with no range above zero (maximum 0) or below it
      // (minimum 0): the value 0 shows the middle, values beyond the end
      // picture of their side, never a division by zero.
      {-50, 0, 10, 5, 20, 10}, {-50, 0, 10, 5, 0, 5},     {-50, 0, 10, 5, -25, 2},
      {0, 100, 10, 5, -20, 0}, {0, 100, 10, 5, 50, 7},
  };
  for (const auto& f : faelle) {
    TMelderDX m;
    m.FMinWert = f.min;
    m.FMaxWert = f.max;
    m.MaxBildNr = f.maxBild;
    m.MittelNr = f.mitte;
    m.WertSetzen("@@", f.wert);
    EXPECT_EQ(m.Bild, f.bild) << f.min << ".." << f.max << " Mitte " << f.mitte << " Wert " << f.wert;
    // For a picture indicator the current value is the picture number, not the quantity that was
    // passed in.
    EXPECT_EQ(m.AktuellerWert(), f.bild);
  }
  TMelderDX m;
  // The factor is applied before the picture is chosen: 1.5 * 2 = 3. Wert keeps the scaled number,
  // not the raw input.
  m.Faktor = 2;
  m.MaxBildNr = 4;
  m.WertSetzen("@@", 1.5f);
  EXPECT_EQ(m.Bild, 3);
  EXPECT_EQ(m.Wert, 3.0f);
  EXPECT_EQ(m.MinWert(), 0);
  EXPECT_EQ(m.MaxWert(), 4);  // the highest picture without a range
  // Changes are reported through a flag that stays set until someone clears it, so it has to be
  // cleared before checking that a repeated value does not raise it.
  m.GeaendertSetzen(false);
  m.WertSetzen("@@", 1.5f);
  EXPECT_FALSE(m.Geaendert());  // the same picture
}

TEST(Melder, ATextIndicatorPadsTheValueToItsWidth) {
  // The decimal sign is asked for at run time instead of being written as a literal, so the
  // expectation holds whichever sign the program uses.
  const std::string komma(1, DezimalTrennzeichen());
  const struct {
    int32_t vorkomma, nachkomma;
    std::string text;
    float wert;
    // "@@" asks for the number itself. With three places before the separator and one after it,
    // 7.6 fills five characters, two of them leading blanks; without decimals it rounds to 8. Any
    // other text, such as the time, is shown as it stands, even when it is longer than the width.
    std::string gezeigt;
  } faelle[] = {{3, 0, "@@", 7.6f, "  8"},
                {3, 1, "@@", 7.6f, "  7" + komma + "6"},
                {2, 0, "12:34:56", 0.5f, "12:34:56"},
                {2, 0, "", 3, "  "}};
  for (const auto& f : faelle) {
    TMelderDX m;
    m.Font.Dateiname = "Ziffern.font.xml";
    m.Vorkomma = f.vorkomma;
    m.Nachkomma = f.nachkomma;
    m.GeaendertSetzen(false);
    m.WertSetzen(f.text, f.wert);
    EXPECT_EQ(m.Text, f.gezeigt);
    EXPECT_TRUE(m.Geaendert());
    // Repeating the same text and value must leave the flag down, since the shown string is the
    // same.
    m.GeaendertSetzen(false);
    m.WertSetzen(f.text, f.wert);
    EXPECT_FALSE(m.Geaendert());
  }
}

TEST(Melder, TheHitTestIsStrictAndIndicatorsStayInsideThePicture) {
  TMelderDX m;
  m.PunktSetzen(0, 0.1f, 0.1f);
  m.PunktSetzen(1, 0.1f, 0.2f);
  m.PunktSetzen(2, 0.2f, 0.2f);
  m.PunktSetzen(3, 0.2f, 0.1f);
  m.Neuaufbau();  // 1024 x 768 without settings
  // The corners are fractions of the picture and are rounded to whole pixels: 0.1 * 1024 = 102.4
  // gives 102, and 0.1 * 768 = 76.8 gives 77.
  EXPECT_EQ(m.Pixelpunkte[0], (std::array<int32_t, 2>{102, 77}));
  EXPECT_EQ(m.Pixelpunkte[2], (std::array<int32_t, 2>{205, 154}));
  // The enclosing rectangle is one pixel larger than the corners on each side checked here: 102
  // becomes 101 on the left, and 154 becomes 155 at the bottom.
  EXPECT_EQ(m.Rechteck.Links, 101);
  EXPECT_EQ(m.Rechteck.Unten, 155);
  // A point on the border itself does not count as a hit. Between the edges 102 and 205 the first
  // column that answers is 103 and the last is 204; the rows 77 and 154 are outside in the same
  // way.
  for (const auto& [x, y, treffer] : {std::tuple{102, 100, false}, std::tuple{103, 100, true},
                                      std::tuple{205, 100, false}, std::tuple{204, 153, true},
                                      std::tuple{150, 77, false}, std::tuple{150, 154, false}}) {
    EXPECT_EQ(m.Treffer(x, y), treffer) << x << "," << y;
  }
  const struct {
    // The shift is the distance by which an edge sticks out. -0.1..0.2 moves right by 0.1 to
    // 0..0.3, and 0.9..1.2 moves left by 0.2 to 0.7..1.0.
    float von, bis, verschoben;
  } lagen[] = {{-0.1f, 0.2f, 0.1f}, {0.9f, 1.2f, -0.2f}, {0.3f, 0.6f, 0.0f},
               // Wider than the picture: it cannot fit, its left edge is kept at 0
               // (moved back and forth it would change with every load and save).
               {0.0f, 1.1f, 0.0f}, {-0.1f, 1.0f, 0.1f}, {-0.3f, 1.2f, 0.3f}};
  for (const auto& l : lagen) {
    TMelderDX r;
    r.PunktSetzen(0, l.von, 0.5f);
    r.PunktSetzen(1, l.von, 0.6f);
    r.PunktSetzen(2, l.bis, 0.6f);
    r.PunktSetzen(3, l.bis, 0.5f);
    r.Initialisieren();
    EXPECT_NEAR(r.Punkt(0).X, l.von + l.verschoben, 1e-6);
    EXPECT_NEAR(r.Punkt(2).X, l.bis + l.verschoben, 1e-6);  // moved, never resized
    EXPECT_NEAR(r.Punkt(1).Y, 0.6f, 1e-6);
    r.Initialisieren();  // in place: a second time moves nothing
    EXPECT_NEAR(r.Punkt(0).X, l.von + l.verschoben, 1e-6);
  }
}

TEST(Melder, AQuantityOutsideTheTableIsIgnoredWithAWarning) {
  TFstTestLauf lauf;
  // The recorder has to exist before the cab is loaded, or the warning would be given before
  // anyone is listening.
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst, "", "<Grafik><Melder InstrName=\"A\" PhysikGroesse=\"103\"/><Melder InstrName=\"B\" PhysikGroesse=\"22\"/></Grafik>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  ASSERT_EQ(fst.AktuelleGrafik->Elemente.size(), 2u);
  // An unusable number becomes 0, yet the indicator stays in the list, so one bad entry does not
  // cost the cab an instrument. The second indicator shows that 22 is accepted unchanged.
  EXPECT_EQ(fst.AktuelleGrafik->Elemente[0]->PhysikGroesse, 0);
  EXPECT_EQ(fst.AktuelleGrafik->Elemente[1]->PhysikGroesse, 22);
  EXPECT_TRUE(meldungen.Enthaelt("Physikalische Größe 103 außerhalb Bereich (test.ftd)"));
}

// Support points at the picture's origin with the given values and angles.
void Stuetzen(TZeigerinstrumentBasis& z, std::initializer_list<std::pair<float, float>> wertWinkel) {
  for (const auto& [wert, winkel] : wertWinkel) {
    TZeigerStuetzpunkt s;
    s.Wert = wert;
    s.Winkel = winkel;
    s.Laenge = 0.05f;
    s.Breite = 0.01f;
    // Points are appended in the order given and are not sorted here, so a test can also build a
    // scale whose values fall.
    z.Stuetzpunkte.push_back(s);
  }
}

TEST(Zeigerinstrument, SupportPointsAreInterpolatedAndTheEndsHold) {
  TZeigerinstrumentDX z;
  Stuetzen(z, {{0, 0}, {100, kPi}});
  // Between two points the angle grows linearly: 50 lies halfway from 0 to 100 and gives half of
  // pi. Beyond the ends the nearest point's angle is kept instead of being extended.
  EXPECT_FLOAT_EQ(z.Interpolieren(50).Winkel, kPi / 2);  // pointing left
  EXPECT_FLOAT_EQ(z.Interpolieren(150).Winkel, kPi);
  EXPECT_FLOAT_EQ(z.Interpolieren(-10).Winkel, 0);
  EXPECT_EQ(z.MinWert(), 0);
  EXPECT_EQ(z.MaxWert(), 100);
  TZeigerinstrumentDX fallend;
  Stuetzen(fallend, {{100, 0}, {0, 1}});
  // On a falling scale the share is measured from the first point: 30 lies 0.7 of the way from 100
  // down to 0, so the angle is 0.7 of the way from 0 to 1.
  EXPECT_FLOAT_EQ(fallend.Interpolieren(30).Winkel, 0.7f);
  // Colours blend per channel.
  z.Stuetzpunkte[0].Farbe = 0xFF000000u;
  z.Stuetzpunkte[1].Farbe = 0xFFFF0000u;
  // Only the red byte differs, and halfway between 00 and FF it comes to 80. Blending the colour
  // as a single integer would let one channel spill into its neighbour.
  EXPECT_EQ(z.Interpolieren(50).Farbe, 0xFF800000u);
}

TEST(Zeigerinstrument, InertiaClosesAFractionOfTheGapPerStep) {
  TFstTestLauf lauf;
  // The inertia depends on the frame time, so it is fixed here; otherwise the expected fractions
  // would not hold.
  ZentralObjekt->Timer->FFramezeit = 0.025f;
  TZeigerinstrumentDX z;
  Stuetzen(z, {{0, 0}, {120, kPi}});
  z.Traegheit = 2;  // s = 0.8, k = 3.2
  z.WertSetzen("@@", 100);
  // Each call closes 1 / 3.2 of the remaining gap. From 0 towards 100 the first gives 31.25; the
  // second adds 68.75 / 3.2 and reaches about 52.73.
  EXPECT_FLOAT_EQ(z.Angezeigt, 100 / 3.2f);
  z.WertSetzen("@@", 100);
  EXPECT_FLOAT_EQ(z.Angezeigt, 100 / 3.2f + (100 - 100 / 3.2f) / 3.2f);
  z.Traegheit = 0;
  z.WertSetzen("@@", 42);
  EXPECT_FLOAT_EQ(z.Angezeigt, 42);  // without inertia the needle jumps
}

TEST(Zeigerinstrument, ABarLightsWholeSegments) {
  TFstTestLauf lauf;
  TZeigerinstrumentDX z;
  z.Zeigertyp = 1;
  z.Segmente = 10;
  Stuetzen(z, {{0, 0}, {100, 0}});
  z.Stuetzpunkte[1].X = 100.0f / 1024;  // 100 pixels to the right
  // The rebuild turns the fractions into pixels, so it has to follow the change of X above.
  z.Neuaufbau();
  z.WertSetzen("@@", 47);
  // The lit share is rounded to the nearest whole segment: 47 of 100 over ten segments is 4.7 and
  // lights five, while 44 gives 4.4 and lights four.
  EXPECT_EQ(z.LeuchtendeSegmente, 5);
  z.WertSetzen("@@", 44);
  EXPECT_EQ(z.LeuchtendeSegmente, 4);
}

TEST(Zeigerinstrument, PointsFarBeyondThePictureStayAtItsFarEdgeInsteadOfWrappingAround) {
  TFstTestLauf lauf;
  // Fractions of the picture so large that their pixels pass the integer
  // range: first point and support points add up beyond it.
  for (const float weit : {3e6f, -3e6f, -2147483648.0f}) {
    // At a width of 1024 pixels, 3e6 becomes about 3.07e9, beyond the 32-bit limit of 2147483647.
    // The trace names the value that failed.
    SCOPED_TRACE(weit);
    TZeigerinstrumentDX z;
    z.Zeigertyp = 1;
    z.Segmente = 10;
    z.X1 = weit;
    z.Y1 = weit;
    Stuetzen(z, {{0, 0}, {100, 0}});
    z.Stuetzpunkte[0].X = weit;
    z.Stuetzpunkte[1].X = -weit;
    z.Stuetzpunkte[1].Y = weit;
    z.Neuaufbau();
    // The sign is compared because a wrapped integer would flip it and put the point on the
    // opposite side of the picture.
    EXPECT_EQ(z.Stuetzpunkte[0].PixelX > 0, weit > 0);
    EXPECT_EQ(z.Stuetzpunkte[1].PixelY > 0, weit > 0);
    z.WertSetzen("@@", 50);
    EXPECT_LE(z.Rechteck.Links, z.Rechteck.Rechts);
    EXPECT_LE(z.Rechteck.Oben, z.Rechteck.Unten);
    // The number of lit segments depends on the value's share of the scale, so even this extreme
    // geometry has to light half of ten.
    EXPECT_EQ(z.LeuchtendeSegmente, 5);
  }
}

TEST(Zeigerinstrument, AStillNeedleAndATableOfFewerThanTwoPointsWriteNothing) {
  TFstGrafikTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "",
             "<Grafik>"
             "<Zeigerinstrument InstrName=\"Tacho\" Traegheit=\"0.5\"><InstrPkt1 X=\"0.5\" Y=\"0.5\"/>"
             "<ZeigerStuetzpunkt ZeigerWert=\"0\" ZeigerLaenge=\"0.1\" ZeigerBreite=\"0.01\" ZeigerFarbe=\"0FFFFFFFF\"/>"
             "<ZeigerStuetzpunkt ZeigerWert=\"100\" ZeigerWinkel=\"3.14159\" ZeigerLaenge=\"0.1\" ZeigerBreite=\"0.01\"/>"
             "</Zeigerinstrument>"
             "<Zeigerinstrument InstrName=\"Einer\" Traegheit=\"1\"><ZeigerStuetzpunkt ZeigerWert=\"5\"/></Zeigerinstrument>"
             "<Zeigerinstrument InstrName=\"Keiner\" Traegheit=\"1\"/>"
             "</Grafik>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  fst.Anordnen(0, 256, 192, 0, 0);
  auto& elemente = fst.AktuelleGrafik->Elemente;
  ASSERT_EQ(elemente.size(), 3u);
  TPhysikGroessen g{};
  // All three gauges are set to quantity 1, so a single entry in the table drives them together.
  for (const auto& e : elemente) e->PhysikGroesse = 1;
  g[1] = 50;
  // Inertia leaves a gap that shrinks with each step. Many steps are needed before the needle is
  // still enough for the following checks to mean anything.
  for (int i = 0; i < 200; ++i) fst.GroessenUebergeben(g, 0);  // the needle settles
  fst.Zeichnen();
  std::vector<uint64_t> versionen;
  for (const auto& e : elemente) {
    ASSERT_TRUE(e->Elementpuffer);
    EXPECT_FALSE(e->Geaendert());
    // The buffer's version changes when it is written. Remembering it lets the test notice a write
    // even if the new vertices were equal to the old ones.
    versionen.push_back(e->Elementpuffer->version());
  }
  for (int i = 0; i < 20; ++i) fst.GroessenUebergeben(g, 0);
  for (size_t i = 0; i < elemente.size(); ++i) {
    EXPECT_EQ(elemente[i]->Elementpuffer->version(), versionen[i]) << elemente[i]->Name;
    EXPECT_FALSE(elemente[i]->Geaendert()) << elemente[i]->Name;
  }
  auto* einer = dynamic_cast<TZeigerinstrumentBasis*>(elemente[1].get());
  EXPECT_EQ(einer->MinWert(), 5);
  // With a single support point there is nothing to interpolate between, and a value below it
  // yields that point's own angle.
  EXPECT_EQ(einer->Interpolieren(3).Winkel, 0.0f);
  g[1] = 80;
  fst.GroessenUebergeben(g, 0);
  // This guards against an empty proof: the version does move as soon as the needle does, so the
  // equal versions above really mean that nothing was written.
  EXPECT_NE(elemente[0]->Elementpuffer->version(), versionen[0]);  // the speedometer moves
  EXPECT_TRUE(elemente[0]->Geaendert());
}

TEST(Instrument, OnlyFourVerticesFitTheElementBuffer) {
  TFstGrafikTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst, "", "<Grafik><Melder InstrName=\"Lampe\"/></Grafik>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  TInstrument& e = *fst.AktuelleGrafik->Elemente.at(0);
  ASSERT_TRUE(e.Elementpuffer);
  const uint64_t vorher = e.Elementpuffer->version();
  std::vector<TRovuFstVertex> fuenf(5);
  e.VertexbufferFuellen(fuenf);
  EXPECT_TRUE(meldungen.Enthaelt("Führerstandsinstrument: Vertexbufferlänge ungleich 4"));
  // The wrong length is reported and the buffer stays untouched, with no partial write of the
  // first four vertices. The call with exactly four then shows that the buffer was writable all
  // along.
  EXPECT_EQ(e.Elementpuffer->version(), vorher);
  std::vector<TRovuFstVertex> vier(4);
  e.VertexbufferFuellen(vier);
  EXPECT_NE(e.Elementpuffer->version(), vorher);
}

}  // namespace
