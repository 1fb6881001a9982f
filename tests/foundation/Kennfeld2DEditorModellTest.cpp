/*
 * Tests the model behind the curve editor without any window, by writing its fields and calling
 * its mouse methods with pixel positions. The model works on a curve it only points to: tables are
 * filled from the curve and taken back into it, while mouse actions change either the points or
 * the visible range, depending on Modus. Curve units, display units (curve value times factor) and
 * pixels are kept apart, and most expected numbers follow from the scale that Aufbau sets up. The
 * last test covers the separate target for debug lines.
 */
#include "foundation/Kennfeld2DEditorModell.h"

#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "foundation/DebugZeile.h"

namespace {

// A curve with a graph of 220 x 120 pixels showing x 0..100 and y 0..50:
// 2 pixels per unit across, 2 per unit upwards, origin at (10, 110).
struct Aufbau {
  explicit Aufbau(std::vector<TKennfeldPunkt> punkte, std::vector<float> stufen = {1.0f}) {
    k.Punkte = std::move(punkte);
    k.Stufen = std::move(stufen);
    m.Breite = 220;
    m.Hoehe = 120;
    m.TabellenFuellen();
    // The order is x from, x to, y from, y to. A margin of 10 pixels on each side leaves 200 x 100
    // pixels for 100 x 50 units.
    m.Ansicht = {0, 100, 0, 50};
  }
  TKennfeld2D k;
  // k is declared first because the model is given its address; it also outlives the model that
  // way.
  TKennfeld2DEditorModell m{&k};
};

}  // namespace

TEST(Kennfeld2DEditorModell, TablesShowDisplayValuesAndTakeBackThroughThreeDecimals) {
  TKennfeld2D k("km/h", "kN", 3.6f, 0.001f);
  k.Punkte = {{10, 2000}};
  k.Stufen = {0.5f, 1.0f};
  k.Beschreibung = "Zugkraft";
  TKennfeld2DEditorModell m(&k);
  m.TabellenFuellen();
  ASSERT_EQ(m.PunktTabelle.size(), 2u);
  EXPECT_EQ(m.PunktTabelle[0], (std::array<std::string, 3>{"", "km/h", "kN"}));
  // Row 0 holds the units, so point n is in row n. 10 * 3.6 shows as 36.000 and 2000 * 0.001 as
  // 2.000.
  EXPECT_EQ(m.PunktTabelle[1], (std::array<std::string, 3>{"1", "36.000", "2.000"}));
  EXPECT_EQ(m.StufenTabelle[2], (std::array<std::string, 2>{"2", "1.000"}));
  EXPECT_EQ(m.Bezeichnung, "Zugkraft");

  m.PunktTabelle[1][1] = "72,5";  // a comma is read too
  m.Bezeichnung = "neu";
  m.TabellenUebernehmen();
  // Input is divided by the factor again: 72.5 / 3.6 is about 20.139 in curve units.
  EXPECT_NEAR(k.Punkte[0].x, 72.5 / 3.6, 1e-4);
  EXPECT_NEAR(k.Punkte[0].y, 2000, 1e-2);
  EXPECT_EQ(k.Beschreibung, "neu");

  TKennfeld2D eins;
  eins.Punkte = {{12.3456f, 0}};
  TKennfeld2DEditorModell m1(&eins);
  m1.TabellenFuellen();
  // Filling and taking back without any edit already rounds the curve to the three decimals shown.
  m1.TabellenUebernehmen();
  EXPECT_FLOAT_EQ(eins.Punkte[0].x, 12.346f);
}

TEST(Kennfeld2DEditorModell, AnEmptyCurveShowsOneEmptyRowThatReadsBackAsOrigin) {
  TKennfeld2D k;
  TKennfeld2DEditorModell m(&k);
  m.TabellenFuellen();
  ASSERT_EQ(m.PunktTabelle.size(), 2u);
  EXPECT_EQ(m.PunktTabelle[1], (std::array<std::string, 3>{}));
  // The round trip is not neutral here: the curve had no point before and has one at the origin
  // afterwards.
  m.TabellenUebernehmen();
  ASSERT_EQ(k.Punkte.size(), 1u);
  EXPECT_EQ(k.Punkte[0], (TKennfeldPunkt{0, 0}));
}

TEST(Kennfeld2DEditorModell, PixelMappingAndItsInverse) {
  Aufbau a({});
  // 10 + 50 * 2 = 110 across and 110 - 25 * 2 = 60 down, since pixel rows count downwards.
  EXPECT_EQ(a.m.Pixel(50, 25), (TPixelPunkt{110, 60}));
  EXPECT_EQ(a.m.Pixel(0, 0), (TPixelPunkt{10, 110}));
  double x = 0, y = 0;
  a.m.Kurvenwert({210, 10}, x, y);
  EXPECT_DOUBLE_EQ(x, 100);
  EXPECT_DOUBLE_EQ(y, 50);
  // The scale divides by the span, so an empty span needs its own answer.
  a.m.Ansicht = {5, 5, 0, 50};  // no x span: pixel 0
  EXPECT_EQ(a.m.Pixel(7, 25).x, 0);
  // Display factors: the limits are display values.
  a.k.xFaktor = 2;
  a.m.Ansicht = {0, 200, 0, 50};
  // The point x = 50 is displayed as 100, the middle of 0..200, and so lands on the same pixel as
  // before.
  EXPECT_EQ(a.m.Pixel(50, 25), (TPixelPunkt{110, 60}));
}

TEST(Kennfeld2DEditorModell, GlobalViewCoversEveryStepAndReachesZero) {
  Aufbau a({{10, 20}, {30, -40}}, {0.5f, 2.0f});
  a.k.yFaktor = 0.5f;
  a.m.GlobaleAnsicht();
  // The largest step, 2, doubles y to 40 and -80, and the factor 0.5 brings that to 20 and -40.
  // The points start at x = 10, but the view is widened to 0.
  EXPECT_EQ(a.m.Ansicht, (std::array<double, 4>{0, 30, -40, 20}));
  const TKennfeldBereich box = a.m.Datenbereich(true);
  // The box is in curve units and lies 5 % further out: 30 * 1.05 = 31.5 and -80 * 1.05 = -84,
  // without the display factor.
  EXPECT_DOUBLE_EQ(box.xMax, 31.5);
  EXPECT_DOUBLE_EQ(box.yMin, -84);
}

TEST(Kennfeld2DEditorModell, NewPointLandsBetweenItsNeighboursInTheTable) {
  Aufbau a({{0, 0}, {100, 50}});
  a.m.Modus = TKennfeldModus::NeuerPunkt;
  EXPECT_TRUE(a.m.MausDruecken({110, 60}));
  ASSERT_EQ(a.k.Punkte.size(), 3u);
  EXPECT_EQ(a.k.Punkte[1], (TKennfeldPunkt{50, 25}));
  EXPECT_EQ(a.m.PunktTabelle[2][0], "2");
  EXPECT_EQ(a.m.PunktTabelle[2][1], "50.000");
}

TEST(Kennfeld2DEditorModell, DeleteAndDragActOnThePointUnderTheMouse) {
  Aufbau a({{0, 0}, {50, 25}, {100, 50}});
  a.m.Modus = TKennfeldModus::Loeschen;
  EXPECT_FALSE(a.m.MausDruecken({110, 65}));  // 5 pixels away: not hit
  // Moving without a button only marks. The middle point is drawn at (110, 60), so 2 pixels off in
  // each direction is still a hit.
  a.m.MausBewegen({112, 62}, false);
  EXPECT_EQ(a.m.Markiert, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(a.m.MausDruecken({112, 62}));
  EXPECT_EQ(a.k.Punkte, (std::vector<TKennfeldPunkt>{{0, 0}, {100, 50}}));

  a.m.Modus = TKennfeldModus::PunktVerschieben;
  a.m.MausDruecken({210, 10});
  EXPECT_TRUE(a.m.MausBewegen({190, 30}, true));
  // (190 - 10) / 2 = 90 and (110 - 30) / 2 = 40.
  EXPECT_EQ(a.k.Punkte[1], (TKennfeldPunkt{90, 40}));
  // The next move picks the point up again where it now is.
  EXPECT_TRUE(a.m.MausBewegen({200, 40}, true));
  EXPECT_EQ(a.k.Punkte[1], (TKennfeldPunkt{95, 35}));
}

TEST(Kennfeld2DEditorModell, ReadOnlyCurveIgnoresEditingButStillZoomsAndPans) {
  Aufbau a({{0, 0}, {100, 50}});
  a.k.Bearbeitbar = false;
  const auto vorher = a.k.Punkte;
  for (TKennfeldModus modus : {TKennfeldModus::NeuerPunkt, TKennfeldModus::Loeschen, TKennfeldModus::PunktVerschieben}) {
    a.m.Modus = modus;
    // (10, 110) is exactly where the point (0, 0) is drawn, so only the read-only flag can keep it
    // from being deleted or dragged.
    EXPECT_FALSE(a.m.MausDruecken({10, 110}));
    EXPECT_FALSE(a.m.MausBewegen({40, 80}, true));
    EXPECT_EQ(a.k.Punkte, vorher);
  }
  a.m.Modus = TKennfeldModus::Verschieben;
  a.m.MausDruecken({100, 60});
  a.m.MausBewegen({120, 50}, true);  // 10 units right, 5 up: the view goes the other way
  EXPECT_EQ(a.m.Ansicht, (std::array<double, 4>{-10, 90, -5, 45}));

  a.m.Modus = TKennfeldModus::Zoom;
  a.m.Ansicht = {0, 100, 0, 50};
  a.m.MausDruecken({30, 50});
  a.m.MausBewegen({70, 90}, true);
  EXPECT_TRUE(a.m.GummibandAktiv);
  a.m.MausLoslassen({70, 90});
  // The corners (30, 50) and (70, 90) are x 10 to 30 and y 30 down to 10; the limits are stored in
  // ascending order.
  EXPECT_EQ(a.m.Ansicht, (std::array<double, 4>{10, 30, 10, 30}));
  // A rectangle without height changes nothing.
  a.m.MausDruecken({30, 50});
  a.m.MausLoslassen({90, 50});
  EXPECT_EQ(a.m.Ansicht, (std::array<double, 4>{10, 30, 10, 30}));
}

TEST(Kennfeld2DEditorModell, StepCountGivesEvenStepsAndRejectsAbsurdCounts) {
  Aufbau a({{0, 0}});
  a.m.Stufenanzahl = "4";
  a.m.StufenanzahlAendern();
  EXPECT_EQ(a.k.Stufen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(a.m.StufenTabelle.size(), 5u);

  testsupport::MeldungsMitschnitt meldungen;
  a.m.Stufenanzahl = "-2";
  a.m.StufenanzahlAendern();
  // A negative count leaves no steps at all, whereas a huge one is cut to 1000.
  EXPECT_TRUE(a.k.Stufen.empty());
  a.m.Stufenanzahl = "99999999";
  a.m.StufenanzahlAendern();
  EXPECT_EQ(a.k.Stufen.size(), 1000u);
  EXPECT_EQ(meldungen.Anzahl(), 2u);
}

TEST(Kennfeld2DEditorModell, GridSpacingFollowsTheSpanInDisplayUnits) {
  // Span 105: major lines every 10, minor every 2, from 0 on.
  const auto linien = TKennfeld2DEditorModell::Gitter(-5, 100, 1);
  ASSERT_FALSE(linien.empty());
  EXPECT_DOUBLE_EQ(linien.front().Wert, -4);
  EXPECT_DOUBLE_EQ(linien.back().Wert, 100);
  size_t haupt = 0;
  for (const auto& l : linien) haupt += l.Haupt;
  EXPECT_EQ(haupt, 11u);
  EXPECT_EQ(linien[2].Beschriftung, "0.000000");
  // A factor of 3.6: lines at round display values, placed in curve units.
  const auto kmh = TKennfeld2DEditorModell::Gitter(0, 10, 3.6);
  // The display runs from 0 to 36 with a minor line every 2, so index 5 is the display value 10,
  // stored as 10 / 3.6.
  EXPECT_DOUBLE_EQ(kmh[5].Wert * 3.6, 10);
  EXPECT_TRUE(kmh[5].Haupt);
  EXPECT_TRUE(TKennfeld2DEditorModell::Gitter(3, 3, 1).empty());
}

TEST(DebugZeile, LinesGoToTheRegisteredTargetOnly) {
  EXPECT_EQ(DebugFenster(), nullptr);
  // With no target the line is dropped; it does not turn up once a window is registered.
  DebugZeileAnhaengen(DebugFenster(), "verloren");
  TDebugFenster fenster;
  DebugFensterSetzen(&fenster);
  DebugZeileAnhaengen(DebugFenster(), "Getriebedrehzahl 12.5 %");
  DebugZeileAnhaengen(DebugFenster(), "zwei");
  // The window is a local variable, so the global pointer must be cleared before it goes out of
  // scope.
  DebugFensterSetzen(nullptr);
  EXPECT_EQ(fenster.Text, "Getriebedrehzahl 12.5 %\r\nzwei\r\n");
}
