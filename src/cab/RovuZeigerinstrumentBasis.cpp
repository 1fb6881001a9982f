/*
 * Turns a value into the quad of a needle or bar. WertSetzen scales the value and passes it to
 * ZeigerSetzen, which damps the movement, asks Interpolieren for the shape at the damped value and
 * rewrites the vertices when the corners moved. Neuaufbau must have computed the pixel positions
 * of the support points first, since the interpolation works on those. Angezeigt carries the
 * needle's position from one step to the next, and LetztesViereck the corners last written.
 */
#include "cab/RovuZeigerinstrumentBasis.h"

#include <algorithm>
#include <cmath>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstTextur.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuRunden.h"

namespace {

float Linear(float a, float b, float f) { return a + (b - a) * f; }

// Per channel f * b + (1 - f) * a, f limited to 0..1.
uint32_t FarbeZwischen(uint32_t a, uint32_t b, float f) { return FarbeMischen(f, b, a); }

double Frametakt() {
  return SzenenFramezeit();
}

}  // namespace

TZeigerinstrumentBasis::TZeigerinstrumentBasis() { Name = "ZeigerInstrument"; }
TZeigerinstrumentBasis::~TZeigerinstrumentBasis() = default;

// ---- file ----

bool TZeigerinstrumentBasis::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    // Child nodes with another name belong to the base class.
    if (n != "ZeigerStuetzpunkt") return TInstrument::Lesen(item, daten);
    // Starts from the defaults, so an attribute absent from the node stays 0.
    TZeigerStuetzpunkt s;
    KnotenLesen(nullptr, [&s](const TParse& p, void*) {
      const std::string& a = p.Name;
      if (a == "ZeigerX") s.X = ReadSingle(p.Wert);
      else if (a == "ZeigerY") s.Y = ReadSingle(p.Wert);
      else if (a == "ZeigerLaenge") s.Laenge = ReadSingle(p.Wert);
      else if (a == "ZeigerBreite") s.Breite = ReadSingle(p.Wert);
      else if (a == "ZeigerWinkel") s.Winkel = ReadSingle(p.Wert);
      else if (a == "ZeigerWert") s.Wert = ReadSingle(p.Wert);
      else if (a == "ZeigerFarbe") s.Farbe = HexWertGeprueft(p.Wert);
      else return false;
      return true;
    });
    // File order is kept. Interpolieren searches the table in this order, so the values have to
    // run in one direction, rising or falling.
    Stuetzpunkte.push_back(s);
    return true;
  }
  if (n == "Zeigertyp") {
    ByteLesen(item, Zeigertyp);
  } else if (n == "Segmente") {
    Segmente = ReadInteger(item.Wert);
  } else if (n == "Balkenursprung") {
    Balkenursprung = ReadSingle(item.Wert);
  } else if (n == "Traegheit") {
    Traegheit = ReadSingle(item.Wert);
  } else {
    return TInstrument::Lesen(item, daten);
  }
  return true;
}

bool TZeigerinstrumentBasis::Schreiben(void* daten) {
  SchreibeInteger("Zeigertyp", Zeigertyp);
  SchreibeInteger("Segmente", Segmente);
  SchreibeSingle("Balkenursprung", Balkenursprung);
  SchreibeSingle("Traegheit", Traegheit);
  TInstrument::Schreiben(daten);
  // The computed pixel positions are left out, because Neuaufbau derives them again from X and Y.
  for (const TZeigerStuetzpunkt& s : Stuetzpunkte) {
    KnotenSchreiben("ZeigerStuetzpunkt", daten, [this, &s](void*) {
      SchreibeSingle("ZeigerX", s.X);
      SchreibeSingle("ZeigerY", s.Y);
      SchreibeFarbe("ZeigerFarbe", s.Farbe);
      SchreibeSingle("ZeigerLaenge", s.Laenge);
      SchreibeSingle("ZeigerBreite", s.Breite);
      SchreibeSingle("ZeigerWinkel", s.Winkel);
      SchreibeSingle("ZeigerWert", s.Wert);
      return false;
    });
  }
  return true;
}

uint32_t TZeigerinstrumentBasis::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  const uint32_t ergebnis = TInstrument::LadenEingebettet(eltern, daten);
  TexturlisteAnzeigen();
  return ergebnis;
}

// ---- values ----

int32_t TZeigerinstrumentBasis::AktuellerWert() { return RundenGanz(Angezeigt); }
// Both limits follow table order, not size: a table falling from 100 to 0 gives 100 here and 0
// below.
int32_t TZeigerinstrumentBasis::MinWert() { return Stuetzpunkte.empty() ? 0 : RundenGanz(Stuetzpunkte.front().Wert); }
int32_t TZeigerinstrumentBasis::MaxWert() { return Stuetzpunkte.empty() ? 0 : RundenGanz(Stuetzpunkte.back().Wert); }

void TZeigerinstrumentBasis::WertSetzen(const std::string& text, float wert) { ZeigerSetzen(text, true, wert * Faktor); }

TZeigerStuetzpunkt TZeigerinstrumentBasis::Interpolieren(float v) const {
  // A table of fewer than two points has no direction: the needle stays at
  // the picture's origin.
  const size_t anzahl = Stuetzpunkte.size();
  if (anzahl < 2) return {};
  const auto& s = Stuetzpunkte;
  // The first two points decide the direction for the whole table.
  const bool steigend = s[0].Wert < s[1].Wert;
  const auto jenseits = [&](size_t i) { return steigend ? v > s[i].Wert : v < s[i].Wert; };
  // Finds the first point that v does not pass. With values 0, 50, 100 and v = 70 the search stops
  // at index 2, so the pair is 50 and 100 and f becomes 0.4.
  size_t i = 0;
  while (i < anzahl - 1 && jenseits(i)) ++i;
  // Index 0 means v lies at or before the first point; a point still passed here can just be the
  // last one.
  if (i == 0 || jenseits(i)) return s[i];  // the gauge stops at its end points
  const TZeigerStuetzpunkt& a = s[i - 1];
  const TZeigerStuetzpunkt& b = s[i];
  // The divisor cannot be zero: v has passed a but not b, so the two values differ and f lies
  // above 0 and at most at 1.
  const float f = (v - a.Wert) / (b.Wert - a.Wert);
  TZeigerStuetzpunkt p;
  // Pixels come from the file's fractions and may lie anywhere in the
  // integer range: their differences are taken as doubles.
  p.PixelX = RundenGanz(a.PixelX + (static_cast<double>(b.PixelX) - a.PixelX) * static_cast<double>(f));
  p.PixelY = RundenGanz(a.PixelY + (static_cast<double>(b.PixelY) - a.PixelY) * static_cast<double>(f));
  p.Winkel = Linear(a.Winkel, b.Winkel, f);
  p.Laenge = Linear(a.Laenge, b.Laenge, f);
  p.Breite = Linear(a.Breite, b.Breite, f);
  p.X = Linear(a.X, b.X, f);
  p.Y = Linear(a.Y, b.Y, f);
  p.Farbe = FarbeZwischen(a.Farbe, b.Farbe, f);
  p.Wert = v;
  return p;
}

void TZeigerinstrumentBasis::ZeigerSetzen(const std::string&, bool bewegt, float ziel) {
  // A value that is no number would hold the needle there for good.
  if (!std::isfinite(ziel)) return;
  // Inertia: the needle closes 1/k of the gap per step.
  double k = 1.0;
  const double dt = Frametakt();
  // Without inertia, frame time or table, k stays 1 and the needle jumps straight to the target.
  if (Traegheit > 0 && dt > 0 && !Stuetzpunkte.empty()) {
    // Traegheit 3 at 0.02 s per frame gives s = 1.5; a table from 0 to 100 then gives k = 100 *
    // 1.5 / 30 = 5, a fifth of the gap in this step. The cap keeps k bounded when the frame time
    // is tiny.
    const double s = std::min(4000.0, Traegheit / dt / 1000.0 * 10.0);
    // A k below 1 would carry the needle past its target.
    k = std::max(1.0, std::fabs(Stuetzpunkte.front().Wert - Stuetzpunkte.back().Wert) * s / 30.0);
  }
  const float a = static_cast<float>(Angezeigt + (ziel - Angezeigt) / k);
  // These types have no quad, but the value is still tracked for AktuellerWert.
  if (Zeigertyp > 2) {
    Angezeigt = a;
    return;
  }
  TZeigerStuetzpunkt p = Interpolieren(a);
  int32_t n = 0;
  const bool balken = Zeigertyp == 1;
  // Snaps the bar to whole segments. With 10 segments, ends 100 pixels apart and the value 37
  // pixels from the start, 3.7 rounds to 4 and f is 0.4. Shape and colour are then taken between
  // the two end points, so points in between affect just the count.
  if (balken && Segmente > 0 && Stuetzpunkte.size() >= 2) {
    const TZeigerStuetzpunkt& erster = Stuetzpunkte.front();
    const TZeigerStuetzpunkt& letzter = Stuetzpunkte.back();
    const auto abstand = [](const TZeigerStuetzpunkt& von, const TZeigerStuetzpunkt& bis) {
      return std::hypot(static_cast<double>(bis.PixelX) - von.PixelX, static_cast<double>(bis.PixelY) - von.PixelY);
    };
    const double D = abstand(erster, letzter);
    const double d = abstand(erster, p);
    // A bar whose ends lie on one pixel lights no segment.
    n = D > 0 ? std::clamp(RundenGanz(d / D * Segmente), 0, Segmente) : 0;
    const float f = static_cast<float>(n) / static_cast<float>(Segmente);
    p.PixelX = RundenGanz(Linear(static_cast<float>(erster.PixelX), static_cast<float>(letzter.PixelX), f));
    p.PixelY = RundenGanz(Linear(static_cast<float>(erster.PixelY), static_cast<float>(letzter.PixelY), f));
    p.Winkel = Linear(erster.Winkel, letzter.Winkel, f);
    p.Laenge = Linear(erster.Laenge, letzter.Laenge, f);
    p.Breite = Linear(erster.Breite, letzter.Breite, f);
    p.Farbe = FarbeZwischen(erster.Farbe, letzter.Farbe, f);
  }
  LeuchtendeSegmente = n;
  const double W = Zeichenbreite();
  // f is the vector along the needle and c half its width at right angles to it. Angle 0 with
  // length 0.3 on a width of 200 gives f = (0, 60), straight down, as y grows downwards.
  const double fx = p.Laenge * W * -std::sin(p.Winkel), fy = p.Laenge * W * std::cos(p.Winkel);
  const double cx = p.Breite * W / 2 * std::cos(p.Winkel), cy = p.Breite * W / 2 * std::sin(p.Winkel);
  Texturfaktor = p.Farbe;
  const float ox = static_cast<float>(VersatzX());
  const float oy = static_cast<float>(VersatzY());
  // Corners are rounded to whole pixels before the offset is added, which also makes the exact
  // comparison with the last quad meaningful.
  const auto ecke = [&](double x, double y, float u, float v) {
    return FstVertex(static_cast<float>(RundenGerade(x)) + ox, static_cast<float>(RundenGerade(y)) + oy, u, v);
  };
  const double px = p.PixelX, py = p.PixelY;
  const TFstTexture* t = Texturen.empty() ? nullptr : Texturen.front().get();
  TRovuFstVertexArray q;
  if (balken) {
    // The bar spans from the value's point to the point of its origin, both edges shifted by the
    // same length vector. Along the bar u runs from 0 to the number of lit segments.
    const TZeigerStuetzpunkt o = Interpolieren(Balkenursprung);
    const float V = t ? t->V : 1.0f;
    const float N = static_cast<float>(n);
    q = {ecke(px, py, 0, 0), ecke(px + fx, py + fy, 0, V), ecke(o.PixelX + fx, o.PixelY + fy, N, V),
         ecke(o.PixelX, o.PixelY, N, 0)};
  } else if (t) {
    // With a picture the quad reaches the full length to both sides of the point, so the pivot
    // sits in the picture's centre. Without one it reaches from the point to one side.
    q = {ecke(px + fx + cx, py + fy + cy, 0, 0), ecke(px - fx + cx, py - fy + cy, 0, t->V),
         ecke(px - fx - cx, py - fy - cy, t->U, t->V), ecke(px + fx - cx, py + fy - cy, t->U, 0)};
  } else {
    q = {ecke(px + fx + cx, py + fy + cy, 0, 0), ecke(px + cx, py + cy, 0, 1), ecke(px - cx, py - cy, 1, 1),
         ecke(px + fx - cx, py + fy - cy, 1, 0)};
  }
  const bool gleich = std::equal(q.begin(), q.end(), LetztesViereck.begin(), [](const auto& neu, const auto& alt) {
    return neu.x == alt.x && neu.y == alt.y;
  });
  // Movement under a pixel leaves the corners equal and costs no buffer write. A rebuild passes
  // bewegt = false and writes in any case.
  if (!(bewegt && gleich)) {
    FGeaendert = true;
    VertexbufferFuellen(q);
    LetztesViereck = q;
    // The patch of the old rectangle erases the needle's previous position.
    VertexarrayErzeugen();
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const TRovuFstVertex& e : q) {
      minX = std::min(minX, e.x);
      maxX = std::max(maxX, e.x);
      minY = std::min(minY, e.y);
      maxY = std::max(maxY, e.y);
    }
    // The offset added to the corners is taken out again, and one pixel of margin is put around
    // the rectangle.
    const double ix = VersatzX(), iy = VersatzY();
    Rechteck = {RundenGanz(RundenGanz(minX + 0.5) - ix - 1), RundenGanz(RundenGanz(minY + 0.5) - iy - 1),
                RundenGanz(RundenGanz(maxX + 0.5) - ix + 1), RundenGanz(RundenGanz(maxY + 0.5) - iy + 1)};
    // A rebuild needs the patch a second time, now for the new rectangle.
    if (!bewegt) VertexarrayErzeugen();
  }
  Angezeigt = a;
}

void TZeigerinstrumentBasis::TexturlisteAnzeigen() {
  TInstrument::TexturlisteAnzeigen();
  HatTexturen = !Texturen.empty();
}

void TZeigerinstrumentBasis::EditorSeiteErzeugen(TInstrumentSeiten& seiten) {
  TInstrument::EditorSeiteErzeugen(seiten);
  Zeigerseite = seiten.ZeigerSeite(*this);
}

void TZeigerinstrumentBasis::EditorUebernehmen() {
  TInstrument::EditorUebernehmen();
  // The page pointer is borrowed and becomes null again when KindSeiteLoesen reports the page
  // gone.
  if (Zeigerseite) Zeigerseite->WerteUebernehmen();
}

void TZeigerinstrumentBasis::Neuaufbau() {
  Pkt1X = RundenGanz(static_cast<double>(Zeichenbreite()) * X1);
  Pkt1Y = RundenGanz(static_cast<double>(Zeichenhoehe()) * Y1);
  TInstrument::Neuaufbau();
  const double W = Zeichenbreite();
  for (TZeigerStuetzpunkt& s : Stuetzpunkte) {
    // Both directions scale with the width, so the shape keeps its proportions: X = 0.25 on a
    // width of 200 lies 50 pixels right of the first point.
    s.PixelX = RundenGanz(Pkt1X + static_cast<double>(RundenGanz(W * s.X)));
    s.PixelY = RundenGanz(Pkt1Y + static_cast<double>(RundenGanz(W * s.Y)));
  }
  // Has to follow the loop, as it reads the new pixel positions. The target equals the present
  // value, so inertia has no gap to close and the needle stays put.
  ZeigerSetzen("", false, Angezeigt);
}
