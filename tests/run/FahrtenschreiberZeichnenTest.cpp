#include <gtest/gtest.h>

#include <cmath>

#include "FahrtenschreiberTestUmgebung.h"
#include "run/Fahrtenschreiber.h"

using runtest::Messung;
using runtest::SimzeitUmgebung;

namespace {

// Records what is drawn, in pixels.
class Mitschrift : public TFahrtenschreiberZeichenflaeche {
 public:
  struct Strich {
    float x0, y0, x1, y1;
    uint32_t farbe;
  };
  struct Schrift {
    float x, y;
    std::string text;
    uint32_t farbe;
    float winkel;
  };
  int32_t Breite() const override { return 1000; }
  int32_t Hoehe() const override { return 400; }
  void RechteckFuellen(float x0, float y0, float x1, float y1, uint32_t farbe) override {
    rechtecke.push_back({x0, y0, x1, y1, farbe});
  }
  void Linie(float x0, float y0, float x1, float y1, uint32_t farbe) override {
    linien.push_back({x0, y0, x1, y1, farbe});
  }
  void Text(float x, float y, const std::string& text, uint32_t farbe, float winkel) override {
    texte.push_back({x, y, text, farbe, winkel});
  }
  std::vector<Strich> In(uint32_t farbe) const {
    std::vector<Strich> r;
    for (const auto& l : linien)
      if (l.farbe == farbe) r.push_back(l);
    return r;
  }
  std::vector<Strich> linien, rechtecke;
  std::vector<Schrift> texte;
};

// The view 0..1000 m, 0..400 km/h over 1000 x 400 pixels: one pixel is one
// metre and one km/h, with y downwards.
TFahrtenschrParameter Ansicht(uint8_t kurven) {
  TFahrtenschrParameter a;
  a.XMin = 0;
  a.XMax = 1000;
  a.YMin = 0;
  a.YMax = 400;
  a.Kurven = kurven;
  return a;
}

void ErwarteLinie(const Mitschrift::Strich& l, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(l.x0, x0, 1e-3);
  EXPECT_NEAR(l.y0, 400 - y0, 1e-3);
  EXPECT_NEAR(l.x1, x1, 1e-3);
  EXPECT_NEAR(l.y1, 400 - y1, 1e-3);
}

TEST(FahrtenschreiberZeichnen, EmptyRecorderGetsTheDefaultRangesAndTheGridOnly) {
  TFahrtenschreiber s;
  Mitschrift m;
  TFahrtenschrParameter a;
  a.Kurven = 15;
  s.Zeichnen(&m, a);
  EXPECT_EQ(a.XMin, 0);
  EXPECT_EQ(a.XMax, 50);
  EXPECT_EQ(a.YMin, 0);
  EXPECT_EQ(a.YMax, 20);
  ASSERT_FALSE(m.rechtecke.empty());
  EXPECT_EQ(m.rechtecke[0].farbe, 0xFFFFFFFFu);
  // Grid at 0 and 10 km/h, the axis and one distance mark.
  EXPECT_EQ(m.In(FarbeGitter).size(), 4u);
  EXPECT_TRUE(m.In(FarbeGefahren).empty());
  ASSERT_EQ(m.texte.size(), 3u);
  EXPECT_EQ(m.texte[0].text, "0");
  EXPECT_EQ(m.texte[1].text, "10");
  EXPECT_FLOAT_EQ(m.texte[1].y, 200.0f);
}

TEST(FahrtenschreiberZeichnen, AutomaticRangesFollowTheSelectedCurves) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 120.0f, 10.0f, 40.0f);
  Messung(s, u, 60, 2355.0f, 20.0f, 40.0f);
  Mitschrift m;
  TFahrtenschrParameter a;
  a.Kurven = KurveGefahren;
  s.Zeichnen(&m, a);
  EXPECT_EQ(a.XMin, 120.0f);
  EXPECT_EQ(a.XMax, 2400.0f);  // rnd(235.5 + 5) x 10: the half goes to the even 240
  EXPECT_EQ(a.YMax, 90.0f);    // rnd(72 / 10 + 1.5) x 10
  a = {};
  a.Kurven = KurveGefahren | KurveStrecke;
  s.Zeichnen(&m, a);
  EXPECT_EQ(a.YMax, 160.0f);  // rnd(144 / 10 + 1.5) x 10
  // A view given by the caller is kept.
  a = Ansicht(KurveGefahren);
  s.Zeichnen(&m, a);
  EXPECT_EQ(a.XMax, 1000.0f);
  EXPECT_EQ(a.YMax, 400.0f);
}

TEST(FahrtenschreiberZeichnen, SignalSpeedMissingOnOneSideDrawsAVerticalConnector) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 10.0f, 100 / 3.6f, 60 / 3.6f);
  Messung(s, u, 20, 200.0f, 10.0f, 100 / 3.6f, -1.0f);
  Messung(s, u, 40, 300.0f, 10.0f, 100 / 3.6f, 40 / 3.6f);
  Messung(s, u, 60, 400.0f, 10.0f, 100 / 3.6f, 40 / 3.6f);
  Mitschrift m;
  auto a = Ansicht(KurveSignal);
  s.Zeichnen(&m, a);
  const auto rot = m.In(FarbeSignal);
  ASSERT_EQ(rot.size(), 3u);
  ErwarteLinie(rot[0], 100, 60, 100, 100);  // down to none: up to the line speed at a
  ErwarteLinie(rot[1], 300, 100, 300, 40);  // back from none: from the line speed at b
  ErwarteLinie(rot[2], 300, 40, 400, 40);
}

TEST(FahrtenschreiberZeichnen, ProtectionSpeedStepsOnlyForLargeChanges) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 0.0f, -1, -1, 100 / 3.6f);
  Messung(s, u, 20, 200.0f, 0.0f, -1, -1, 90 / 3.6f);  // 2.8 m/s less: sloped
  Messung(s, u, 40, 300.0f, 0.0f, -1, -1, 40 / 3.6f);  // step down
  Messung(s, u, 60, 400.0f, 0.0f, -1, -1, 80 / 3.6f);  // step up
  Mitschrift m;
  auto a = Ansicht(KurveZugsicherung);
  s.Zeichnen(&m, a);
  const auto gruen = m.In(FarbeZugsicherung);
  ASSERT_EQ(gruen.size(), 5u);
  ErwarteLinie(gruen[0], 100, 100, 200, 90);
  ErwarteLinie(gruen[1], 200, 90, 300, 90);
  ErwarteLinie(gruen[2], 300, 90, 300, 40);
  ErwarteLinie(gruen[3], 300, 40, 300, 80);
  ErwarteLinie(gruen[4], 300, 80, 400, 80);
}

TEST(FahrtenschreiberZeichnen, MarksTextsAndDriveOnSightSections) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 20.0f);
  Messung(s, u, 1, 150.0f, 20.0f, -1, -1, -1, FahrtTypSignal, "N1");
  Messung(s, u, 2, 200.0f, 20.0f, -1, -1, -1, FahrtTypSichtAnfang);
  Messung(s, u, 3, 400.0f, 20.0f, -1, -1, -1, FahrtTypSichtEnde);
  u.Sekunden(4);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "1000 Hz");
  Messung(s, u, 5, 600.0f, 0.0f, -1, -1, -1, FahrtTypHaltBahnhof, "Bhf");
  Mitschrift m;
  auto a = Ansicht(KurveGefahren);
  s.Zeichnen(&m, a);
  ASSERT_EQ(m.rechtecke.size(), 2u);
  EXPECT_EQ(m.rechtecke[1].farbe, FarbeSicht);
  EXPECT_FLOAT_EQ(m.rechtecke[1].x0, 200);
  EXPECT_FLOAT_EQ(m.rechtecke[1].x1, 400);
  EXPECT_FLOAT_EQ(m.rechtecke[1].y0, 0);
  EXPECT_FLOAT_EQ(m.rechtecke[1].y1, 400);

  auto text = [&](const std::string& t) -> const Mitschrift::Schrift* {
    for (const auto& x : m.texte)
      if (x.text == t) return &x;
    return nullptr;
  };
  ASSERT_TRUE(text("N1"));
  EXPECT_FLOAT_EQ(text("N1")->x, 150);
  EXPECT_FLOAT_EQ(text("N1")->y, 400);
  EXPECT_EQ(text("N1")->winkel, -90.0f);
  ASSERT_TRUE(text("Bhf"));
  // The forced braking sits on the driven speed, halfway between its samples.
  ASSERT_TRUE(text("1000 Hz"));
  EXPECT_EQ(text("1000 Hz")->farbe, FarbeSignal);
  EXPECT_FLOAT_EQ(text("1000 Hz")->x, 500);
  EXPECT_FLOAT_EQ(text("1000 Hz")->y, 400 - 10 * 3.6f);
  // Distance marks every 1000 m from 0.
  ASSERT_TRUE(text("0"));
}

// Every forced braking gets its label on the sheet: one at high speed whose
// reason is longer than the space above it starts lower, so that it ends at
// the top; one close behind another stands beside it; one without a reason
// says what it was.
TEST(FahrtenschreiberZeichnen, EveryForcedBrakingIsLabelledWithinTheSheet) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  const std::string lang = "Indusi angehängte Geschw.-Prüfung (max. 95 km/h)";
  Messung(s, u, 0, 100.0f, 105.0f);
  u.Sekunden(1);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, lang);
  Messung(s, u, 2, 200.0f, 105.0f);
  u.Sekunden(2.05);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "");
  u.Sekunden(2.1);
  s.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
  Messung(s, u, 3, 300.0f, 20.0f);
  Mitschrift m;
  auto a = Ansicht(KurveGefahren);
  s.Zeichnen(&m, a);
  std::vector<const Mitschrift::Schrift*> marken;
  for (const auto& t : m.texte)
    if (t.farbe == FarbeSignal || t.farbe == FarbeSifaText) marken.push_back(&t);
  ASSERT_EQ(marken.size(), 3u);
  EXPECT_EQ(marken[0]->text, lang);
  EXPECT_EQ(marken[1]->text, "Zwangsbremsung");
  EXPECT_EQ(marken[2]->text, "Sifa");
  for (const auto* t : marken) {
    SCOPED_TRACE(t->text);
    EXPECT_EQ(t->winkel, -90.0f);
    // Reading upwards from y: from y - its length up to y, all on the sheet.
    EXPECT_GE(t->y - 6.0f * static_cast<float>(t->text.size()), 0.0f);
    EXPECT_LE(t->y, 400.0f);
  }
  // The long label starts as low as it must, not lower: at its length (378 km/h is y 22).
  EXPECT_FLOAT_EQ(marken[0]->y, 6.0f * static_cast<float>(lang.size()));
  // The two close behind each other (205 and 210 m) stand a line apart.
  EXPECT_GE(marken[1]->x - marken[0]->x, 0.0f);
  EXPECT_GE(marken[2]->x - marken[1]->x, 12.0f);
}

TEST(FahrtenschreiberZeichnen, WithoutASurfaceOnlyPrepares) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 20.0f);
  TFahrtenschrParameter a;
  s.Zeichnen(nullptr, a);
  EXPECT_TRUE(s.Aufbereitet);
  EXPECT_EQ(a.XMax, 0.0f);
}

TEST(FahrtenschreiberZeichnen, AbsurdRangesDrawABoundedNumberOfLines) {
  TFahrtenschreiber s;
  Mitschrift m;
  TFahrtenschrParameter a;
  a.XMin = 0;
  a.XMax = 1e12f;
  a.YMin = 0;
  a.YMax = 1e9f;
  s.Zeichnen(&m, a);
  EXPECT_LE(m.linien.size(), 20001u);
}

}  // namespace

TEST(FahrtenschreiberZeichnen, LineSpeedChangeIsDrawnAsAStep) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 0.0f, 100 / 3.6f);
  Messung(s, u, 20, 200.0f, 0.0f, 100 / 3.6f);
  Messung(s, u, 40, 300.0f, 0.0f, 60 / 3.6f);  // falls: the interval keeps the higher value
  Messung(s, u, 60, 400.0f, 0.0f, 80 / 3.6f);  // rises: up at the start of the interval
  Mitschrift m;
  auto a = Ansicht(KurveStrecke);
  s.Zeichnen(&m, a);
  const auto blau = m.In(FarbeStrecke);
  ASSERT_EQ(blau.size(), 5u);
  ErwarteLinie(blau[0], 100, 100, 200, 100);
  ErwarteLinie(blau[1], 200, 100, 300, 100);
  ErwarteLinie(blau[2], 300, 100, 300, 60);
  ErwarteLinie(blau[3], 300, 60, 300, 80);
  ErwarteLinie(blau[4], 300, 80, 400, 80);
}

TEST(FahrtenschreiberZeichnen, DriveOnSightWithoutEndRunsToTheEndOfTheView) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 100.0f, 20.0f);
  Messung(s, u, 1, 200.0f, 20.0f, -1, -1, -1, FahrtTypSichtAnfang);
  Messung(s, u, 2, 300.0f, 20.0f, -1, -1, -1, FahrtTypSichtEnde);
  Messung(s, u, 3, 500.0f, 20.0f, -1, -1, -1, FahrtTypSichtAnfang);
  Messung(s, u, 4, 700.0f, 20.0f);
  Mitschrift m;
  auto a = Ansicht(KurveGefahren);
  s.Zeichnen(&m, a);
  ASSERT_EQ(m.rechtecke.size(), 3u);
  EXPECT_FLOAT_EQ(m.rechtecke[1].x0, 200);
  EXPECT_FLOAT_EQ(m.rechtecke[1].x1, 300);
  EXPECT_FLOAT_EQ(m.rechtecke[2].x0, 500);
  EXPECT_FLOAT_EQ(m.rechtecke[2].x1, 1000);
  EXPECT_EQ(m.rechtecke[2].farbe, FarbeSicht);
}
