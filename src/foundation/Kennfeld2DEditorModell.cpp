/*
 * Keeps an edited curve, the texts of its tables and its graph view in step. Table texts reach the
 * curve through TabellenUebernehmen, and changes to the curve return through TabellenFuellen.
 * Mouse positions are turned into curve units by Kurvenwert, after which the handlers move the
 * view or change points and rebuild the tables. The curve and the mouse mapping work in curve
 * units, while tables and Ansicht hold display units, with xF and yF converting between them.
 * Nearly all methods dereference Kennfeld untested, so a curve must be set before they are called.
 */
#include "foundation/Kennfeld2DEditorModell.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"

namespace {

// More steps than any controller has; a larger count is a typing error.
constexpr int32_t kMaxStufen = 1000;
constexpr int32_t kRand = 10;  // pixels around the plotted area
constexpr int32_t kFang = 5;   // a point is hit below this distance in pixels

std::string Fest(double wert, int stellen) {
  // Fixed notation of the largest double takes 309 digits before the point, so 400 characters also
  // hold the sign and the 3 or 6 decimals asked for here.
  char text[400];
  const auto [ende, fehler] = std::to_chars(text, text + sizeof text, wert, std::chars_format::fixed, stellen);
  return fehler == std::errc() ? std::string(text, ende) : std::string("0");
}

double Faktor(float f) { return f != 0.0f ? static_cast<double>(f) : 1.0; }

}  // namespace

std::string TKennfeld2DEditorModell::Anzeige(double wert) { return Fest(wert, 3); }
double TKennfeld2DEditorModell::xF() const { return Faktor(Kennfeld->xFaktor); }
double TKennfeld2DEditorModell::yF() const { return Faktor(Kennfeld->yFaktor); }

void TKennfeld2DEditorModell::TabellenFuellen() {
  const TKennfeld2D& k = *Kennfeld;
  // One row more than there are points for the header, and never fewer than 2, so an empty curve
  // still shows a blank row to type into.
  PunktTabelle.assign(std::max<size_t>(k.Punkte.size() + 1, 2), {});
  PunktTabelle[0] = {"", k.xEinheitAnzeige, k.yEinheitAnzeige};
  for (size_t i = 0; i < k.Punkte.size(); ++i) {
    PunktTabelle[i + 1] = {std::to_string(i + 1), Anzeige(k.Punkte[i].x * xF()), Anzeige(k.Punkte[i].y * yF())};
  }
  StufenTabelle.assign(std::max<size_t>(k.Stufen.size() + 1, 2), {});
  StufenTabelle[0] = {"", "Stufen"};
  for (size_t i = 0; i < k.Stufen.size(); ++i) StufenTabelle[i + 1] = {std::to_string(i + 1), Anzeige(k.Stufen[i])};
  Stufenanzahl = std::to_string(k.Stufen.size());
  Bezeichnung = k.Beschreibung;
  Markiert.assign(k.Punkte.size(), false);
}

void TKennfeld2DEditorModell::TabellenUebernehmen() {
  TKennfeld2D& k = *Kennfeld;
  k.Punkte.clear();
  for (size_t r = 1; r < PunktTabelle.size(); ++r) {
    // Undoes the display factor applied in TabellenFuellen. Texts carry three decimals, so at
    // factor 1 a value of 0.12345 comes back as 0.123.
    k.Punkte.push_back({static_cast<float>(ReadSingle(PunktTabelle[r][1]) / xF()),
                        static_cast<float>(ReadSingle(PunktTabelle[r][2]) / yF())});
  }
  k.Beschreibung = Bezeichnung;
  k.Stufen.clear();
  for (size_t r = 1; r < StufenTabelle.size(); ++r) k.Stufen.push_back(ReadSingle(StufenTabelle[r][1]));
  Markiert.resize(k.Punkte.size(), false);
}

void TKennfeld2DEditorModell::BezeichnungUebernehmen() { Kennfeld->Beschreibung = Bezeichnung; }

void TKennfeld2DEditorModell::StufenanzahlAendern() {
  int32_t anzahl = ReadInteger(Stufenanzahl);
  if (anzahl < 0 || anzahl > kMaxStufen) {
    MeldungAusgeben(Stufenanzahl, "Stufenanzahl muss zwischen 0 und " + std::to_string(kMaxStufen) + " liegen", 2);
    // An entry out of range is reported but still carried out with the nearest limit: 1200 gives
    // 1000 steps.
    anzahl = std::clamp(anzahl, 0, kMaxStufen);
  }
  Kennfeld->Stufen.clear();
  // An entry of 4 gives 0.25, 0.5, 0.75 and 1. With 0 the loop never runs, so nothing is divided
  // by zero.
  for (int32_t i = 0; i < anzahl; ++i) Kennfeld->Stufen.push_back(static_cast<float>((i + 1.0) / anzahl));
  TabellenFuellen();
}

TKennfeldBereich TKennfeld2DEditorModell::Datenbereich(bool mitRand) const {
  TKennfeldBereich b;
  // The first value replaces the initial 0 of both limits; otherwise a curve lying wholly below
  // zero would get an upper limit of 0 even without `mitRand`.
  bool erster = true;
  for (const TKennfeldPunkt& p : Kennfeld->Punkte) {
    b.xMin = erster ? p.x : std::min<double>(b.xMin, p.x);
    b.xMax = erster ? p.x : std::max<double>(b.xMax, p.x);
    erster = false;
  }
  erster = true;
  // Each step scales the y of all points, so the limits span the whole family of curves. Without
  // steps both y limits stay 0.
  for (const float s : Kennfeld->Stufen) {
    for (const TKennfeldPunkt& p : Kennfeld->Punkte) {
      const double y = static_cast<double>(s) * p.y;
      b.yMin = erster ? y : std::min(b.yMin, y);
      b.yMax = erster ? y : std::max(b.yMax, y);
      erster = false;
    }
  }
  // Points from x = 20 to 100 give the range 0 to 100, and with `mitRand` 0 to 105.
  b.xMin = std::min(b.xMin, 0.0);
  b.yMin = std::min(b.yMin, 0.0);
  if (mitRand) {
    constexpr double kZugabe = 1.05;
    b.xMax = std::max(b.xMax, 0.0) * kZugabe;
    b.yMax = std::max(b.yMax, 0.0) * kZugabe;
    b.xMin *= kZugabe;
    b.yMin *= kZugabe;
  }
  return b;
}

void TKennfeld2DEditorModell::GlobaleAnsicht() {
  const TKennfeldBereich b = Datenbereich(false);
  Ansicht = {b.xMin * xF(), b.xMax * xF(), b.yMin * yF(), b.yMax * yF()};
}

TKennfeldBereich TKennfeld2DEditorModell::Sicht() const {
  return {Ansicht[0] / xF(), Ansicht[1] / xF(), Ansicht[2] / yF(), Ansicht[3] / yF()};
}

TPixelPunkt TKennfeld2DEditorModell::Pixel(double x, double y) const {
  const TKennfeldBereich s = Sicht();
  TPixelPunkt p;
  // With Breite 420 and a view from 0 to 100, x = 50 lands on 10 + 50 * 400 / 100 = 210. A view of
  // no width leaves the coordinate at 0 instead of dividing by zero.
  if (s.xMax != s.xMin) p.x = RundenGanz(kRand + (x - s.xMin) * (Breite - 2 * kRand) / (s.xMax - s.xMin));
  // Measured from the bottom edge, since pixel rows count downwards while y grows upwards.
  if (s.yMax != s.yMin) p.y = RundenGanz(Hoehe - kRand - (y - s.yMin) * (Hoehe - 2 * kRand) / (s.yMax - s.yMin));
  return p;
}

void TKennfeld2DEditorModell::Kurvenwert(TPixelPunkt p, double& x, double& y) const {
  const TKennfeldBereich s = Sicht();
  const int32_t w = Breite - 2 * kRand;
  const int32_t h = Hoehe - 2 * kRand;
  // The inverse of Pixel: column 210 in the same 420 pixel graph gives 200 * 100 / 400 = 50. A
  // graph just as wide as its two margins yields the lower limit.
  x = w != 0 ? s.xMin + static_cast<double>(p.x - kRand) * (s.xMax - s.xMin) / w : s.xMin;
  y = h != 0 ? s.yMin + static_cast<double>(Hoehe - kRand - p.y) * (s.yMax - s.yMin) / h : s.yMin;
}

TPixelPunkt TKennfeld2DEditorModell::PunktPixel(size_t i) const {
  const float stufe = Kennfeld->Stufen.empty() ? 1.0f : Kennfeld->Stufen.back();
  const TKennfeldPunkt& p = Kennfeld->Punkte[i];
  return Pixel(p.x, static_cast<double>(p.y) * stufe);
}

int32_t TKennfeld2DEditorModell::PunktBei(TPixelPunkt p) const {
  for (size_t i = 0; i < Kennfeld->Punkte.size(); ++i) {
    const TPixelPunkt q = PunktPixel(i);
    // Widened to 64 bits before squaring, because points far outside the view would overflow 32
    // bits.
    const int64_t dx = static_cast<int64_t>(q.x) - p.x;
    const int64_t dy = static_cast<int64_t>(q.y) - p.y;
    // Compares squares, so no root is needed: an offset of (3, 3) gives 18 and hits, (3, 4) gives
    // 25 and misses.
    if (dx * dx + dy * dy < kFang * kFang) return static_cast<int32_t>(i);
  }
  return -1;
}

void TKennfeld2DEditorModell::Markieren(TPixelPunkt p) {
  Markiert.assign(Kennfeld->Punkte.size(), false);
  for (size_t i = 0; i < Kennfeld->Punkte.size(); ++i) {
    const TPixelPunkt q = PunktPixel(i);
    const int64_t dx = static_cast<int64_t>(q.x) - p.x;
    const int64_t dy = static_cast<int64_t>(q.y) - p.y;
    Markiert[i] = dx * dx + dy * dy < kFang * kFang;
  }
}

void TKennfeld2DEditorModell::PunktTabelleSortieren() {
  std::vector<std::pair<float, std::array<std::string, 3>>> zeilen;
  // The x text is parsed into a numeric key, as comparing texts would put "10.000" before "9.000".
  for (size_t r = 1; r < PunktTabelle.size(); ++r) zeilen.push_back({ReadSingle(PunktTabelle[r][1]), PunktTabelle[r]});
  std::stable_sort(zeilen.begin(), zeilen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t r = 1; r < PunktTabelle.size(); ++r) PunktTabelle[r] = zeilen[r - 1].second;
}

// After a point was added or moved: the table sorted by x, then the curve.
void TKennfeld2DEditorModell::NeuAufbauen() {
  // The sort works on table rows, so the changed curve must be written there first. The last fill
  // is needed because sorted rows carry their old numbers along.
  TabellenFuellen();
  PunktTabelleSortieren();
  TabellenUebernehmen();
  TabellenFuellen();
}

bool TKennfeld2DEditorModell::MausDruecken(TPixelPunkt p) {
  // Set in each mode, so the first move after a press measures its distance from the press.
  Druckpunkt = LetzterPunkt = p;
  switch (Modus) {
    case TKennfeldModus::Zoom:
      GummibandAktiv = true;
      GummibandEnde = p;
      return false;
    case TKennfeldModus::NeuerPunkt: {
      if (!Kennfeld->Bearbeitbar) return false;
      double x = 0, y = 0;
      Kurvenwert(p, x, y);
      Kennfeld->Punkte.push_back({static_cast<float>(x), static_cast<float>(y)});
      NeuAufbauen();
      return true;
    }
    case TKennfeldModus::Loeschen: {
      if (!Kennfeld->Bearbeitbar) return false;
      const int32_t i = PunktBei(p);
      if (i < 0) return false;
      // Row 0 is the header, so point i stands in row i + 1; this relies on the table matching the
      // curve.
      PunktTabelle.erase(PunktTabelle.begin() + 1 + i);
      if (PunktTabelle.size() < 2) PunktTabelle.push_back({});
      TabellenUebernehmen();
      TabellenFuellen();
      return true;
    }
    default:
      return false;
  }
}

bool TKennfeld2DEditorModell::MausBewegen(TPixelPunkt p, bool linkeTaste) {
  bool geaendert = false;
  const TPixelPunkt davor = LetzterPunkt;
  LetzterPunkt = p;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Both positions are converted before the view changes, so their difference is in one and the
  // same scale.
  Kurvenwert(davor, x0, y0);
  Kurvenwert(p, x1, y1);
  switch (Modus) {
    case TKennfeldModus::Zoom:
      if (linkeTaste && GummibandAktiv) GummibandEnde = p;
      break;
    case TKennfeldModus::Verschieben:
      // The limits move against the mouse, so the curve follows it.
      if (linkeTaste) {
        Ansicht[0] += (x0 - x1) * xF();
        Ansicht[1] += (x0 - x1) * xF();
        Ansicht[2] += (y0 - y1) * yF();
        Ansicht[3] += (y0 - y1) * yF();
      }
      break;
    case TKennfeldModus::PunktVerschieben:
      if (!Kennfeld->Bearbeitbar) break;
      if (!linkeTaste) {
        Markieren(p);
        break;
      }
      // The point is looked up again at the previous mouse position on each move, because sorting
      // may have given it another index.
      if (const int32_t i = PunktBei(davor); i >= 0) {
        TKennfeldPunkt& punkt = Kennfeld->Punkte[static_cast<size_t>(i)];
        punkt.x = static_cast<float>(punkt.x + (x1 - x0));
        punkt.y = static_cast<float>(punkt.y + (y1 - y0));
        // Refills Punkte, so the reference `punkt` must not be used after this call.
        NeuAufbauen();
        geaendert = true;
      }
      break;
    case TKennfeldModus::Loeschen:
      if (Kennfeld->Bearbeitbar) Markieren(p);
      break;
    case TKennfeldModus::NeuerPunkt:
      break;
  }
  return geaendert;
}

bool TKennfeld2DEditorModell::MausLoslassen(TPixelPunkt p) {
  if (Modus != TKennfeldModus::Zoom || !GummibandAktiv) return false;
  // Cleared before the size check, so a plain click also ends the rubber band.
  GummibandAktiv = false;
  // A band without width or height would give a view whose limits coincide.
  if (p.x == Druckpunkt.x || p.y == Druckpunkt.y) return false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Kurvenwert(Druckpunkt, x0, y0);
  Kurvenwert(p, x1, y1);
  // Dragged from upper left to lower right this gives an upright view.
  Ansicht = {x0 * xF(), x1 * xF(), y1 * yF(), y0 * yF()};
  return false;
}

std::vector<TGitterlinie> TKennfeld2DEditorModell::Gitter(double min, double max, double faktor) {
  std::vector<TGitterlinie> linien;
  const double a = std::min(min, max) * faktor;
  const double b = std::max(min, max) * faktor;
  const double spanne = b - a;
  // Written as a negation so that NaN is rejected too.
  if (!(spanne > 0) || !std::isfinite(spanne) || faktor == 0) return linien;
  // A span of 100 gives 2 + 0.4, rounded to 2, hence major lines every 10 and minor ones every 2.
  // A span of 200 gives about 2.7, rounded to 3, hence 100 and 20.
  const double haupt = std::pow(10.0, RundenGerade(std::log10(spanne) + 0.4) - 1);
  const double neben = haupt / 5;
  // Lines are counted as whole multiples of the minor spacing, so they fall on round values and no
  // error adds up. From -5 to 95 at spacing 2, k runs from -2 to 47.
  const double erste = std::ceil(a / neben);
  const double letzte = std::floor(b / neben);
  // The spacing keeps a few dozen lines in the span; the bound only guards
  // against rounding surprises.
  if (!(letzte - erste < 1000)) return linien;
  for (double k = erste; k <= letzte; ++k) {
    const double anzeige = k * neben;
    const bool istHaupt = std::fmod(k, 5.0) == 0;
    linien.push_back({anzeige / faktor, istHaupt, istHaupt ? Fest(anzeige, 6) : std::string()});
  }
  return linien;
}
