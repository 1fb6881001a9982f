// The 2D track plan: box fitting, grid, faint unset branches, switches,
// signals and place labels, recorded on a drawing surface.
#include <gtest/gtest.h>

#include "StreckenNetz.h"
#include "track/Streckenplan.h"

using namespace netztest;

namespace {

struct Aufruf {
  char Art;  // 'F' fill, 'L' line, 'E' ellipse, 'D' triangle, 'T' text
  float x = 0, y = 0, x2 = 0, y2 = 0;
  uint32_t Farbe = 0;
  std::string Text;
  float Winkel = 0;
};

class Aufzeichnung : public TPlanZeichenflaeche {
 public:
  Aufzeichnung(int w, int h) : w_(w), h_(h) {}
  int32_t Breite() const override { return w_; }
  int32_t Hoehe() const override { return h_; }
  void Fuellen(uint32_t f) override { A.push_back({'F', 0, 0, 0, 0, f, ""}); }
  void Linie(float x1, float y1, float x2, float y2, uint32_t f, float) override { A.push_back({'L', x1, y1, x2, y2, f, ""}); }
  void Ellipse(float x, float y, float rx, float ry, float w, uint32_t f) override {
    A.push_back({'E', x, y, rx, ry, f, "", w});
  }
  void Dreieck(const float (&x)[3], const float (&y)[3], uint32_t f) override { A.push_back({'D', x[0], y[0], 0, 0, f, ""}); }
  void Text(const std::string& t, float x, float y, float w, uint32_t f) override { A.push_back({'T', x, y, 0, 0, f, t, w}); }

  std::vector<Aufruf> Von(char art, uint32_t farbe = 0) const {
    std::vector<Aufruf> v;
    for (const Aufruf& a : A) {
      if (a.Art == art && (farbe == 0 || a.Farbe == farbe)) v.push_back(a);
    }
    return v;
  }
  std::vector<Aufruf> A;

 private:
  int w_, h_;
};

TEST(Streckenplan, BoxTakesTheSurfaceShape) {
  TStreckenplanAnsicht a{0, 2000, 0, 1000};
  ASSERT_TRUE(PlanAnsichtAnpassen(a, 400, 400));
  EXPECT_FLOAT_EQ(a.xMin, 0);
  EXPECT_FLOAT_EQ(a.xMax, 2000);
  EXPECT_FLOAT_EQ(a.yMin, -500);
  EXPECT_FLOAT_EQ(a.yMax, 1500);
  TStreckenplanAnsicht hoch{0, 100, 0, 400};
  ASSERT_TRUE(PlanAnsichtAnpassen(hoch, 200, 400));
  EXPECT_FLOAT_EQ(hoch.xMax - hoch.xMin, 200);
  // No extent, no scale.
  TStreckenplanAnsicht leer{5, 5, 7, 7};
  EXPECT_FALSE(PlanAnsichtAnpassen(leer, 400, 400));
  EXPECT_FALSE(PlanAnsichtAnpassen(a, 0, 400));
}

TEST(Streckenplan, EmptyRouteDrawsAWhitePlanOnly) {
  TStrecke s;
  Aufzeichnung f(100, 100);
  TStreckenplanAnsicht a;
  s.PlanZeichnen(&f, a);
  ASSERT_EQ(f.A.size(), 1u);
  EXPECT_EQ(f.A[0].Art, 'F');
  // A single element of no length has no extent either.
  Gerade(s, 1, 5, 5, 5, 5);
  f.A.clear();
  s.PlanZeichnen(&f, a);
  EXPECT_EQ(f.A.size(), 1u);
  s.PlanZeichnen(nullptr, a);
}

TEST(Streckenplan, GridStartsAtTheNearestKilometre) {
  TStrecke s;
  Gerade(s, 1, 0, -1400, 0, 1600);
  Aufzeichnung f(300, 300);
  TStreckenplanAnsicht a{-1500, 1500, -1400, 1600};
  s.PlanZeichnen(&f, a);
  std::vector<std::string> texte;
  for (const Aufruf& t : f.Von('T', 0xffa0a0a0)) texte.push_back(t.Text);
  ASSERT_GE(texte.size(), 3u);
  EXPECT_EQ(texte[0], "-1000");
  EXPECT_EQ(texte[1], "0");
  EXPECT_EQ(texte[2], "1000");
  // y = -1000 lies 400 m above the bottom edge: 40 of 300 pixels.
  EXPECT_NEAR(f.Von('L', 0xffe0e0e0)[0].y, 300 - 40, 0.01);
}

// A route spanning more kilometres than the plan has pixels gets no grid;
// one beyond a float's kilometre resolution (where adding 1000 m changes
// nothing) used to draw forever.
TEST(Streckenplan, GridOnlyWhereItsLinesCanBeToldApart) {
  struct Fall {
    float Ausdehnung;
    size_t Linien;
  };
  for (const Fall fall : {Fall{5000, 25}, Fall{2e8f, 0}, Fall{1e30f, 0}}) {
    SCOPED_TRACE(fall.Ausdehnung);
    TStrecke s;
    Gerade(s, 1, 0, -fall.Ausdehnung, 0, fall.Ausdehnung);
    Aufzeichnung f(300, 200);
    TStreckenplanAnsicht a;
    s.PlanZeichnen(&f, a);
    EXPECT_EQ(f.Von('L', 0xffe0e0e0).size(), fall.Linien);
    EXPECT_EQ(f.Von('T', 0xffa0a0a0).size(), fall.Linien);
    EXPECT_EQ(f.Von('L', 0xff000000).size(), 1u);  // the track itself
  }
}

TEST(Streckenplan, UnsetBranchDrawnFaintForItsFirst25Metres) {
  TStrecke s;
  Kette(s, 4, 20);  // 1..4 straight, 20 m each
  TStreckenelement* a = Gerade(s, 5, 20, 0, 40, -5);
  TStreckenelement* b = Gerade(s, 6, 40, -5, 60, -10);
  TStreckenelement* c = Gerade(s, 7, 60, -10, 80, -15);
  Folgt(s.Element(1), a);
  Folgt(a, b);
  Folgt(b, c);
  TStreckenelement* versteckt = Gerade(s, 8, 0, 50, 10, 50);
  versteckt->Fkt = 2;
  s.NachfolgerVerknuepfen();
  const auto farben = [&s] {
    Aufzeichnung f(200, 200);
    TStreckenplanAnsicht v;
    v.Raster = false;
    s.PlanZeichnen(&f, v);
    EXPECT_LT(v.yMax, 50);  // the hidden element does not count for the box
    std::vector<uint32_t> l;
    for (const Aufruf& aufruf : f.Von('L')) l.push_back(aufruf.Farbe);
    EXPECT_EQ(f.Von('E').size(), 1u);  // the switch
    return l;
  };
  constexpr uint32_t S = 0xff000000, B = 0x33000000;
  EXPECT_EQ(farben(), (std::vector<uint32_t>{S, S, S, S, B, B, S}));
  s.Element(1)->WeicheStellen(2, 0, true, true, true);
  EXPECT_EQ(farben(), (std::vector<uint32_t>{S, B, B, S, S, S, S}));
}

TEST(Streckenplan, SignalsAndPlaceLabels) {
  TStrecke s;
  Kette(s, 3, 100);
  Hauptsignal(s.Element(1), true, "A", "Nordheim");
  Vorsignal(s.Element(2), true, "a", "Nordheim");
  s.Element(1)->InfoRichtung(false, true)->Ereignisse.push_back({1000012, 0, "Gleis 1"});
  s.Element(2)->InfoRichtung(true, true)->Ereignisse.push_back({1000009, 0, "Gleis 1"});
  s.NachfolgerVerknuepfen();
  Aufzeichnung f(300, 300);
  TStreckenplanAnsicht v;
  v.Raster = false;
  s.PlanZeichnen(&f, v);
  ASSERT_EQ(f.Von('D', 0xffff0000).size(), 1u);
  ASSERT_EQ(f.Von('D', 0xfffdc400).size(), 1u);
  const auto rot = f.Von('T', 0xffff0000);
  ASSERT_EQ(rot.size(), 1u);
  EXPECT_EQ(rot[0].Text, "A");
  EXPECT_TRUE(f.Von('T', 0xfffdc400).empty());
  // Labels, each once at the mean of its points (the box is 300 m wide in
  // 300 pixels): the platform at x = 0 and 200 m (found first: opposite
  // directions come first), the operating point at x = 100 and 200 m.
  const auto orte = f.Von('T', 0xff00cc00);
  ASSERT_EQ(orte.size(), 2u);
  EXPECT_EQ(orte[0].Text, "Gleis 1");
  EXPECT_NEAR(orte[0].x, 100, 0.01);
  EXPECT_EQ(orte[1].Text, "Nordheim");
  EXPECT_NEAR(orte[1].x, 150, 0.01);
  TKartenOrte k;
  KartenOrtHinzufuegen(k, "X", 0, 0);
  KartenOrtHinzufuegen(k, "X", 100, 10);
  KartenOrtHinzufuegen(k, "X", 200, 20);
  ASSERT_EQ(k.size(), 1u);
  EXPECT_FLOAT_EQ(k[0].x, 100);
  EXPECT_FLOAT_EQ(k[0].y, 10);
  EXPECT_EQ(k[0].Anzahl, 3);
}

}  // namespace
