/*
 * Evaluates, edits and stores a curve of points whose height is scaled by a step factor. Wert
 * multiplies the straight-line value from Basiswert by StufenFaktor, while StufeSuchen starts from
 * a wanted value and compares it with the same plain curve scaled by each step. DefaultVorschlagen
 * samples a proposal densely and lets PunkteSparen thin it out; both end by refreshing an attached
 * editor. Reading appends points in file order without sorting them, so ascending x has to come
 * from whoever fills the curve.
 */
#include "foundation/RovuKennfeld2D.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"

namespace {

// The step list as evaluated: an emptied list counts as [0.0], the state of
// a new curve, so nothing reads past it.
std::span<const float> StufenOderNull(const std::vector<float>& stufen) {
  // Static because the returned span only points at it; a plain local would be gone once the
  // function returns.
  static const float kNull = 0.0f;
  if (stufen.empty()) return {&kNull, 1};
  return stufen;
}

// Importance of inner point i: long, strongly bent stretches weigh most.
double Gewicht(const std::vector<TKennfeldPunkt>& p, size_t i) {
  // Needs a neighbour on both sides, so i runs from 1 to size - 2. For (0,0), (1,1), (2,2) both
  // angles are equal and the weight is 0: the middle point adds nothing to the line.
  const double dx = static_cast<double>(p[i + 1].x) - p[i - 1].x;
  const double dy = static_cast<double>(p[i + 1].y) - p[i - 1].y;
  const float w1 = static_cast<float>(std::atan2(static_cast<double>(p[i - 1].y) - p[i].y,
                                                 static_cast<double>(p[i - 1].x) - p[i].x));
  const float w2 = static_cast<float>(std::atan2(static_cast<double>(p[i].y) - p[i + 1].y,
                                                 static_cast<double>(p[i].x) - p[i + 1].x));
  return std::fabs(dx * dx * (static_cast<double>(w2) - w1) * dy * dy);
}

}  // namespace

TKennfeld2D::TKennfeld2D(std::string xEinheit, std::string yEinheit, float xF, float yF)
    : xEinheitAnzeige(std::move(xEinheit)), yEinheitAnzeige(std::move(yEinheit)), xFaktor(xF), yFaktor(yF) {}

TKennfeld2D::~TKennfeld2D() {
  // Editor is a borrowed pointer: a panel that goes before the curve has to reset it, or this call
  // would reach a freed object.
  if (Editor) Editor->KennfeldFreigegeben();
}

float TKennfeld2D::Basiswert(float x, bool EndwerteHalten) const {
  const size_t n = Punkte.size();
  if (!EndwerteHalten && (x < Punkte.front().x || x > Punkte.back().x)) return 0.0f;
  // Stops at the first point at or right of x, so of two points sharing an x the first one answers
  // there. The negated comparison sends a NaN to the end of the list, which yields the last y.
  size_t i = 0;
  while (i < n && !(Punkte[i].x >= x)) ++i;
  if (i == 0) return Punkte.front().y;
  if (i == n) return Punkte.back().y;
  // x(i-1) < x <= x(i): the divisor is never 0.
  const TKennfeldPunkt& a = Punkte[i - 1];
  const TKennfeldPunkt& b = Punkte[i];
  // Between (0,0) and (10,5), x = 4 gives 0 + 4 * 5 / 10 = 2.
  return static_cast<float>(a.y + (static_cast<double>(x) - a.x) * (static_cast<double>(b.y) - a.y) /
                                      (static_cast<double>(b.x) - a.x));
}

float TKennfeld2D::Wert(float x, bool EndwerteHalten, float stufe) const {
  // Leerwert is returned as it is, without the step factor. The check must come first because
  // Basiswert reads the front and back point.
  if (Punkte.empty()) return Leerwert;
  const float b = Basiswert(x, EndwerteHalten);
  const float f = StufenFaktor(stufe, EndwerteHalten);
  return static_cast<float>(static_cast<double>(b) * f);
}

float TKennfeld2D::StufenFaktor(float s, bool EndwerteHalten) const {
  const auto S = StufenOderNull(Stufen);
  const int64_t m = static_cast<int64_t>(S.size());
  // Taking off 0.5 before rounding selects the interval that s falls into, with 0 to 1 spanning
  // the whole list. For three steps and s = 0.8 this is 1.6 - 0.5 = 1.1, so lo = 1.
  const int64_t lo = RundenGanz64(static_cast<double>(m - 1) * s - 0.5);
  // hi = lo + 1 must lie in the list too (compared so that a clamped lo
  // cannot overflow).
  if (lo >= 0 && lo < m - 1) {
    const int64_t hi = lo + 1;
    // The fraction of s inside the interval is not used: the factor is
    // constant over each interval.
    return static_cast<float>(S[lo] + (static_cast<double>(S[hi]) - S[lo]) / static_cast<double>(m - 1));
  }
  // Without an interval the position itself serves as factor. A list of one step always ends here:
  // with [0.0], s = 0.7 gives 0.7 when the ends are held and 0 otherwise.
  if (EndwerteHalten) return s;
  if (S.front() > s || S.back() < s) return 0.0f;
  return s;
}

float TKennfeld2D::StufeSuchen(float x, float wunsch) const {
  if (Punkte.empty() || Stufen.empty()) return 0.0f;
  const float b = Basiswert(x, false);
  const auto& S = Stufen;
  for (size_t k = 0; k < S.size(); ++k) {
    // Each step covers the values from the step before it up to its own, the first one starting at
    // 0. With b = 100 and steps 0.5 and 1.0 the ranges are 0 to 50 and 50 to 100; a wish of 50 is
    // met by the first.
    const float unten = k == 0 ? 0.0f : static_cast<float>(static_cast<double>(b) * S[k - 1]);
    const float oben = static_cast<float>(static_cast<double>(b) * S[k]);
    if (unten <= wunsch && wunsch <= oben) {
      const double d = static_cast<double>(oben) - unten;
      // Also covers a curve that is 0 at x: both bounds are then 0, so the division by b is not
      // reached.
      if (d == 0) return 0.0f;
      return static_cast<float>((unten + (static_cast<double>(wunsch) - unten) / d * d) / b);
    }
  }
  return static_cast<float>(S.size());
}

float TKennfeld2D::MaxX() const {
  if (Punkte.empty()) return 0.0f;
  float m = Punkte.front().x;
  // Looks at every point, since the last one holds the largest x only in an ascending curve.
  for (const auto& p : Punkte) m = std::max(m, p.x);
  return m;
}

float TKennfeld2D::MaxY() const {
  if (Punkte.empty()) return 0.0f;
  float m = Punkte.front().y;
  for (const auto& p : Punkte) m = std::max(m, p.y);
  return m;
}

float TKennfeld2D::MinY() const {
  if (Punkte.empty()) return 0.0f;
  float m = Punkte.front().y;
  for (const auto& p : Punkte) m = std::min(m, p.y);
  return m;
}

void TKennfeld2D::Kopieren(const TKennfeld2D& quelle) {
  // The editor is not told about the copy, neither of new points nor of a changed Bearbeitbar; a
  // caller with an open panel has to refresh it.
  if (&quelle == this) return;
  Punkte = quelle.Punkte;
  Stufen = quelle.Stufen;
  xEinheitAnzeige = quelle.xEinheitAnzeige;
  yEinheitAnzeige = quelle.yEinheitAnzeige;
  xText = quelle.xText;
  yText = quelle.yText;
  xFaktor = quelle.xFaktor;
  yFaktor = quelle.yFaktor;
  Bearbeitbar = quelle.Bearbeitbar;
  Beschreibung = quelle.Beschreibung;
  Abtastfaktor = quelle.Abtastfaktor;
}

void TKennfeld2D::SetzeBearbeitbar(bool wert) {
  Bearbeitbar = wert;
  if (Editor) Editor->BearbeitbarAnwenden(wert);
}

void TKennfeld2D::DefaultVorschlagen() {
  float a = 0, e = 0;
  int32_t p = 0, k = 0;
  if (Vorauswahl && Vorauswahl(a, e, p, k)) {
    // At least two samples keep the divisor n - 1 above 0. Ten points at an Abtastfaktor of 40
    // make 400 samples, the first at a and the last at e.
    const int64_t n = std::max<int64_t>(2, static_cast<int64_t>(p) * Abtastfaktor);
    Punkte.assign(static_cast<size_t>(n), {});
    for (int64_t j = 0; j < n; ++j) {
      const float x =
          static_cast<float>(a + static_cast<double>(j) / static_cast<double>(n - 1) * (static_cast<double>(e) - a));
      Punkte[static_cast<size_t>(j)] = {x, Vorschlagsfunktion ? Vorschlagsfunktion(x) : 0.0f};
    }
    Stufen.clear();
    // Four steps become 0.25, 0.5, 0.75 and 1.0; with k = 0 the list stays empty and is evaluated
    // as [0.0].
    for (int32_t i = 0; i < k; ++i) Stufen.push_back(static_cast<float>((i + 1.0) / k));
    PunkteSparen(-p);
  }
  EditorAuffrischen();
}

void TKennfeld2D::PunkteSparen(int32_t anzahl) {
  // r is the number of removals: with 400 points, -10 asks for 390 and 0 for all 400, which the
  // loop cuts short once two points are left.
  int64_t r = anzahl >= 1 ? anzahl : static_cast<int64_t>(Punkte.size()) + anzahl;
  if (r > 0 && Punkte.size() >= 3) {
    // Weights of the inner points; a removal changes only its two neighbours.
    std::vector<double> w(Punkte.size(), 0.0);
    for (size_t i = 1; i + 1 < Punkte.size(); ++i) w[i] = Gewicht(Punkte, i);
    for (; r > 0 && Punkte.size() >= 3; --r) {
      size_t best = 1;
      for (size_t i = 2; i + 1 < Punkte.size(); ++i) {
        if (w[i] < w[best]) best = i;
      }
      Punkte.erase(Punkte.begin() + static_cast<std::ptrdiff_t>(best));
      w.erase(w.begin() + static_cast<std::ptrdiff_t>(best));
      // After the erase, index best holds the former right neighbour. Both neighbours now span a
      // wider stretch and are weighed again, except the end points, which are never candidates.
      if (best - 1 >= 1) w[best - 1] = Gewicht(Punkte, best - 1);
      if (best + 1 < Punkte.size()) w[best] = Gewicht(Punkte, best);
    }
  }
  EditorAuffrischen();
}

void TKennfeld2D::EditorAuffrischen() {
  if (Editor) Editor->Auffrischen();
}

// ---- reading and writing ----------------------------------------------------

namespace {

bool PunktAttributLesen(const TParse& a, TKennfeldPunkt& p) {
  if (a.Name == "PktX") {
    p.x = ReadSingle(a.Wert);
    return true;
  }
  if (a.Name == "PktY") {
    p.y = ReadSingle(a.Wert);
    return true;
  }
  return false;
}

}  // namespace

bool TKennfeld2D::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "Pkt") {
      TKennfeldPunkt p;
      KnotenLesen(&p, [](const TParse& a, void* d) { return PunktAttributLesen(a, *static_cast<TKennfeldPunkt*>(d)); });
      Punkte.push_back(p);
      return true;
    }
    if (item.Name == "Stufe") {
      // Files of the first version call the step value "Wert".
      const std::string name = Info.Version == "A.0" ? "Wert" : "StufenWert";
      float wert = 0.0f;
      KnotenLesen(&wert, [&name](const TParse& a, void* d) {
        if (IstKnoten(a) || a.Name != name) return false;
        *static_cast<float*>(d) = ReadSingle(a.Wert);
        return true;
      });
      Stufen.push_back(wert);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  // Both spellings fill the same text, but Schreiben puts out only "xText".
  if (item.Name == "xText" || item.Name == "xEinheit") {
    xText = item.Wert;
    return true;
  }
  if (item.Name == "yText" || item.Name == "yEinheit") {
    yText = item.Wert;
    return true;
  }
  if (item.Name == "Beschreibung") {
    Beschreibung = item.Wert;
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TKennfeld2D::Schreiben(void* daten) {
  SchreibeString("xText", xText);
  SchreibeString("yText", yText);
  SchreibeString("Beschreibung", Beschreibung);
  // The texts are attributes and belong in the start tag, so they go out before any child element.
  // The result tells whether children were written.
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  for (const TKennfeldPunkt& p : Punkte) {
    KnotenSchreiben("Pkt", daten, [this, &p](void*) {
      SchreibeSingle("PktX", p.x);
      SchreibeSingle("PktY", p.y);
      return false;
    });
    kinder = true;
  }
  for (const float s : Stufen) {
    KnotenSchreiben("Stufe", daten, [this, s](void*) {
      SchreibeSingle("StufenWert", s);
      return false;
    });
    kinder = true;
  }
  return kinder;
}

uint32_t TKennfeld2D::LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) {
  // Drops the default [0.0] first; otherwise steps 0.5 and 1.0 from the file would end up as [0.0,
  // 0.5, 1.0].
  Stufen.clear();
  const uint32_t ergebnis = TRovuXMLObjekt::LadenEingebettet(eltern, daten);
  if (Stufen.empty()) Stufen = {0.0f};
  return ergebnis;
}
