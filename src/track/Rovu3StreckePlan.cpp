// The 2D track plan of a route.
#include <cmath>
#include <unordered_set>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuRunden.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/Streckenplan.h"

namespace {

// Draws a route's elements as a plan on a 2D surface. An axis of the view without extent is first
// filled from the drawn elements, then the view is widened to the surface's proportions;
// TPlanZeichner is built after that, because it fixes its scale when constructed. Grid, track
// lines, symbols and place names follow in this order, so later ones lie over earlier ones. Place
// names are gathered and averaged during the symbol pass and drawn at the end.
constexpr uint32_t Weiss = 0xffffffff, Schwarz = 0xff000000, Blass = 0x33000000;
constexpr uint32_t RasterFarbe = 0xffe0e0e0, RasterText = 0xffa0a0a0, OrtFarbe = 0xff00cc00;
constexpr uint32_t WeicheFarbe = 0xffffff80;
constexpr float MarkierLaenge = 25;  // m of an unset branch drawn faint
constexpr float Pi = 3.14159265358979f;

// Empty table slots and elements with FktBit1 set count neither for the extent nor for lines and
// symbols.
bool Gezeichnet(const TStreckenelement* e) { return e && !e->FktBit1(); }

// The grid's kilometre lines from the nearest kilometre to `von` up to `bis`.
// More lines than the surface has pixels could not be told apart and would
// only grey the plan: then there is no grid. Each value is computed from its
// index, so a view far beyond a float's kilometre resolution cannot stall.
std::vector<double> RasterWerte(double von, double bis, int32_t pixel) {
  constexpr double Abstand = 1000;
  std::vector<double> werte;
  // The first line may lie up to 500 m before `von`: for 1400 to 3200 it is 1000, the count is
  // ceil(2.2) = 3, and the lines are 1000, 2000 and 3000.
  const double erste = Abstand * RundenGerade(von / Abstand);
  const double anzahl = std::ceil((bis - erste) / Abstand);
  // Written as a negation so that a NaN count also gives no grid; the upper bound keeps the cast
  // to int32_t below in range.
  if (!(anzahl > 0 && anzahl <= pixel)) return werte;
  for (int32_t i = 0; i < static_cast<int32_t>(anzahl); ++i) {
    const double w = erste + Abstand * i;
    if (w < bis) werte.push_back(w);
  }
  return werte;
}

// World (route metres) to surface pixels for one drawing.
class TPlanZeichner {
 public:
  // Keeps references to the surface and the view, so both must outlive the drawing object. Both
  // axes of the view need an extent, or the scales divide by zero; PlanAnsichtAnpassen checks that
  // beforehand.
  TPlanZeichner(TPlanZeichenflaeche& f, const TStreckenplanAnsicht& a) : F(f), A(a) {
    const float w = static_cast<float>(f.Breite()), h = static_cast<float>(f.Hoehe());
    sx = w / (a.xMax - a.xMin);
    sy = h / (a.yMax - a.yMin);
    cosD = std::cos(a.Drehung * Pi / 180);
    sinD = std::sin(a.Drehung * Pi / 180);
  }
  // Turns the point about the world origin, not the view's centre, then shifts and scales it. The
  // y axis is flipped because surface rows count downwards: with yMin 0, yMax 100 and 200 pixels
  // of height, y = 100 lands on row 0 and y = 0 on row 200.
  void Geraet(float x, float y, float& dx, float& dy) const {
    const float rx = x * cosD - y * sinD, ry = x * sinD + y * cosD;
    dx = (rx - A.xMin) * sx;
    dy = static_cast<float>(F.Hoehe()) - (ry - A.yMin) * sy;
  }
  // Tests a symbol's anchor point alone, edges included; a symbol anchored just outside is left
  // out even if part of it would reach in.
  bool ImBild(float x, float y) const {
    float dx = 0, dy = 0;
    Geraet(x, y, dx, dy);
    return dx >= 0 && dy >= 0 && dx <= static_cast<float>(F.Breite()) && dy <= static_cast<float>(F.Hoehe());
  }
  // A world angle (radians, counter-clockwise) on the surface (degrees, clockwise).
  float Winkel(float a) const { return -(a * 180 / Pi + A.Drehung); }
  // The width is given in metres and scales with the view, but stays at least one pixel so that
  // track remains visible when zoomed far out: 1 m at 0.1 pixels per metre still gives 1.
  void Linie(float x1, float y1, float x2, float y2, uint32_t farbe, float breiteMeter) {
    float a = 0, b = 0, c = 0, d = 0;
    Geraet(x1, y1, a, b);
    Geraet(x2, y2, c, d);
    F.Linie(a, b, c, d, farbe, std::max(1.0f, breiteMeter * sx));
  }
  void RasterLinie(float x1, float y1, float x2, float y2) {
    float a = 0, b = 0, c = 0, d = 0;
    Geraet(x1, y1, a, b);
    Geraet(x2, y2, c, d);
    F.Linie(a, b, c, d, RasterFarbe, 1);
  }
  // Text with its top-left corner at a world point, turned by `winkel`
  // (degrees) less the view's rotation.
  void PlanTextZeichnen(const std::string& text, uint32_t farbe, float x, float y, float winkel) {
    float a = 0, b = 0;
    Geraet(x, y, a, b);
    F.Text(text, a, b, winkel - A.Drehung, farbe);
  }
  // A switch: a pale ellipse of 3 m x 1 m round its end point, along the heading.
  void PlanWeicheZeichnen(float x, float y, float h) {
    if (!ImBild(x, y)) return;
    float a = 0, b = 0;
    Geraet(x, y, a, b);
    F.Ellipse(a, b, 1.5f * sx, 0.5f * sx, Winkel(h), WeicheFarbe);
  }
  // A signal: a triangle pointing its way, coloured by its kind, with its name.
  void PlanSignalZeichnen(const TSignal& s, float x, float y, bool richtung, float h);

  TPlanZeichenflaeche& F;
  const TStreckenplanAnsicht& A;
  float sx = 1, sy = 1, cosD = 1, sinD = 0;
};

// The first matching test decides the colour, so a signal that is both a train and a shunting main
// signal is red. A signal that matches no test is not drawn at all.
void TPlanZeichner::PlanSignalZeichnen(const TSignal& s, float x, float y, bool richtung, float h) {
  std::string text;
  uint32_t farbe = 0;
  if (s.IstHsig(TypZugBit | TypLZBBit)) farbe = 0xffff0000;
  else if (s.IstHsig(TypRangierBit)) farbe = 0xff0066ff;
  else if (s.IstHsig(TypFahrwegBit)) farbe = 0xff55aa55;
  else if (s.SignalTyp == 4) farbe = 0xff55aa55;
  else if (s.EreignisSuchen(500, text)) farbe = 0xffb4b44a;
  else if (s.IstVsig(0)) farbe = 0xfffdc400;
  else if (s.SignalTyp == 14) farbe = 0xff55aa55;
  else return;
  if (!ImBild(x, y)) return;
  // `f` points against the signal's direction, and the tip lies opposite at f + Pi. For the normal
  // direction with heading 0, f is Pi: the tip is 2.5 m ahead in x, the two rear corners about 1.8
  // m behind and to either side.
  const float f = richtung ? h + Pi : h;
  const float winkel[3] = {f + Pi, f + Pi / 4, f - Pi / 4};
  float dx[3], dy[3];
  for (int i = 0; i < 3; ++i) Geraet(x + 2.5f * std::cos(winkel[i]), y + 2.5f * std::sin(winkel[i]), dx[i], dy[i]);
  // Signals coloured by event 500 or as distant signals get the triangle without a name.
  if (farbe != 0xffb4b44a && farbe != 0xfffdc400) {
    PlanTextZeichnen(s.Signalname, farbe, x - 2 * std::sin(f), y + std::cos(f), -90 - f * 180 / Pi);
  }
  F.Dreieck(dx, dy, farbe);
}

}  // namespace

// Keeps one entry per exact text and moves it to the running mean of its points: an entry at x =
// 100 from two points, joined by one at 400, moves to (100 * 2 + 400) / 3 = 200.
void KartenOrtHinzufuegen(TKartenOrte& orte, const std::string& text, float x, float y) {
  for (TKartenOrt& o : orte) {
    if (o.Text != text) continue;
    const auto n = static_cast<float>(o.Anzahl);
    o.x = (o.x * n + x) / (n + 1);
    o.y = (o.y * n + y) / (n + 1);
    ++o.Anzahl;
    return;
  }
  orte.push_back({text, x, y, 1});
}

bool PlanAnsichtAnpassen(TStreckenplanAnsicht& a, int32_t w, int32_t h) {
  // The lower bound of 1 m keeps the ratios below finite when the track runs exactly along one
  // axis.
  const float dx = std::max(a.xMax - a.xMin, 1.0f), dy = std::max(a.yMax - a.yMin, 1.0f);
  // Without extent there is no scale: nothing to fit (or draw).
  if (w <= 0 || h <= 0 || !(a.xMax > a.xMin || a.yMax > a.yMin) || !std::isfinite(dx) || !std::isfinite(dy)) {
    return false;
  }
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Only the axis that is too short grows, equally on both sides, so the centre stays and nothing
  // leaves the view. A view of 100 m x 100 m on 200 x 100 pixels gets d = 50 and becomes 200 m
  // wide.
  if (dy / dx > fh / fw) {
    const float d = (fw * dy / fh - dx) / 2;
    a.xMin -= d;
    a.xMax += d;
  } else {
    const float d = (fh * dx / fw - dy) / 2;
    a.yMin -= d;
    a.yMax += d;
  }
  // Far from the origin a small widening can vanish in float rounding, so both extents are checked
  // again.
  return a.xMax > a.xMin && a.yMax > a.yMin;
}

// `ansicht` is changed in place: the caller gets back the view actually drawn, with filled and
// widened limits.
void TStrecke::PlanZeichnen(TPlanZeichenflaeche* flaeche, TStreckenplanAnsicht& ansicht) const {
  if (!flaeche) return;
  // With nothing to draw the minimum stays above the maximum, which the two conditions below use
  // to leave the view alone.
  float xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
  for (const auto& e : FElemente) {
    if (!Gezeichnet(e.get())) continue;
    for (const platform::gfx::Vector3* p : {&e->g, &e->b}) {
      xMin = std::min(xMin, p->x);
      xMax = std::max(xMax, p->x);
      yMin = std::min(yMin, p->y);
      yMax = std::max(yMax, p->y);
    }
  }
  if (!(ansicht.xMax - ansicht.xMin > 0) && xMin <= xMax) {
    ansicht.xMin = xMin;
    ansicht.xMax = xMax;
  }
  if (!(ansicht.yMax - ansicht.yMin > 0) && yMin <= yMax) {
    ansicht.yMin = yMin;
    ansicht.yMax = yMax;
  }
  flaeche->Fuellen(Weiss);
  if (!PlanAnsichtAnpassen(ansicht, flaeche->Breite(), flaeche->Hoehe())) return;
  TPlanZeichner z(*flaeche, ansicht);
  const TStreckenplanAnsicht& a = ansicht;

  if (a.Raster) {
    const int32_t pixel = std::max(flaeche->Breite(), flaeche->Hoehe());
    for (const double y : RasterWerte(a.yMin, a.yMax, pixel)) {
      const float yf = static_cast<float>(y);
      z.RasterLinie(a.xMin, yf, a.xMax, yf);
      z.PlanTextZeichnen(std::to_string(RundenGanz(y)), RasterText, a.xMin, yf, 0);
    }
    for (const double x : RasterWerte(a.xMin, a.xMax, pixel)) {
      const float xf = static_cast<float>(x);
      z.RasterLinie(xf, a.yMin, xf, a.yMax);
      z.PlanTextZeichnen(std::to_string(RundenGanz(x)), RasterText, xf, a.yMin, -90);
    }
  }

  // Elements on the branch of a switch set the other way, up to 25 m back
  // from the switch, are drawn faint.
  std::unordered_set<const TStreckenelement*> blass;
  for (const auto& ep : FElemente) {
    const TStreckenelement* e = ep.get();
    if (!Gezeichnet(e)) continue;
    for (bool d : {true, false}) {
      bool sr = d;
      const TStreckenelement* s = NachfolgerElement(e, d, sr);
      bool vr = !sr;
      // If the way back from the element ahead does not lead to `e`, the switch there is set to
      // another branch and `e` lies on the unset one.
      if (!s || VorgaengerElement(s, sr, vr) == e) continue;
      const TStreckenelement* aktuell = e;
      bool richtung = !d;
      float laenge = e->Laenge();
      blass.insert(aktuell);
      // The length is tested before each step, so the element that crosses the limit is still
      // faint: with 10 m elements the sums 10, 20 and 30 mark three. The step limit ends the walk
      // on rings of zero-length elements.
      for (int32_t schritte = 0; laenge <= MarkierLaenge && schritte < MaxSchritteAufStrecke; ++schritte) {
        bool nr = richtung;
        const TStreckenelement* n = NachfolgerElement(aktuell, richtung, nr);
        // An element with several successors towards the way just walked also serves another
        // branch, so the faint stretch ends before it.
        if (!n || AnzahlNachfolger(n, !nr) > 1) break;
        blass.insert(n);
        laenge += n->Laenge();
        aktuell = n;
        richtung = nr;
      }
    }
  }
  for (const auto& e : FElemente) {
    if (Gezeichnet(e.get())) z.Linie(e->g.x, e->g.y, e->b.x, e->b.y, blass.count(e.get()) ? Blass : Schwarz, 1);
  }

  TKartenOrte orte;
  for (const auto& ep : FElemente) {
    const TStreckenelement* e = ep.get();
    if (!Gezeichnet(e)) continue;
    const float h = e->Richtungswinkel();
    for (bool d : {false, true}) {
      const platform::gfx::Vector3& p = e->EndPunkt(d);
      const TInfoEineRichtung* info = e->InfoRichtung(d);
      // An end with several successors is drawn as a switch; a signal standing there is then
      // neither drawn nor used for place names.
      if (AnzahlNachfolger(e, d) > 1) {
        z.PlanWeicheZeichnen(p.x, p.y, h);
      } else if (info && info->Signal) {
        // Place names are gathered even when the view hides signals.
        if (!info->Signal->NameBetriebsstelle.empty()) KartenOrtHinzufuegen(orte, info->Signal->NameBetriebsstelle, p.x, p.y);
        if (a.Signale) z.PlanSignalZeichnen(*info->Signal, p.x, p.y, d, h);
      }
      for (int32_t nr = 1000007; nr <= 1000012; ++nr) {
        int32_t index = 0, id = 0;
        float wert = 0;
        std::string text;
        if (e->EreignisAbfragen(d, nr, index, wert, text, id) && !text.empty()) KartenOrtHinzufuegen(orte, text, p.x, p.y);
      }
    }
  }
  // PlanTextZeichnen subtracts the view's rotation, so passing it here cancels it and the names
  // stay level on the surface.
  for (const TKartenOrt& o : orte) z.PlanTextZeichnen(o.Text, OrtFarbe, o.x, o.y, a.Drehung);
}
