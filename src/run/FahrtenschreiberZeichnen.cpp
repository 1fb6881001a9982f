// The speed-over-distance graph of the recorder: ranges, grid, marks and the
// four curves, drawn in world coordinates (metres, shown speed units) that are
// mapped onto the drawing surface.
#include "run/Fahrtenschreiber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "foundation/RovuRunden.h"

namespace {

// Grid lines and distance marks closer than a pixel show nothing more; the
// cap keeps a range typed or read absurdly large from stalling the window.
constexpr int32_t kMaxLinien = 10000;
// A protection speed change below this (m/s) is drawn sloped, else as a step.
constexpr float kZugsicherungStufe = 4.0f;

class TWeltAbbildung {
 public:
  TWeltAbbildung(TFahrtenschreiberZeichenflaeche& f, const TFahrtenschrParameter& a)
      : f_(f), a_(a), b_(static_cast<float>(f.Breite())), h_(static_cast<float>(f.Hoehe())) {}

  float X(float x) const { return b_ * (x - a_.XMin) / (a_.XMax - a_.XMin); }
  float Y(float y) const { return h_ - h_ * (y - a_.YMin) / (a_.YMax - a_.YMin); }
  float Hoehe() const { return h_; }

  void Linie(float x0, float y0, float x1, float y1, uint32_t farbe) { f_.Linie(X(x0), Y(y0), X(x1), Y(y1), farbe); }
  void Text(float x, float y, const std::string& text, uint32_t farbe, float winkel = -90.0f) {
    f_.Text(X(x), Y(y), text, farbe, winkel);
  }
  void Rechteck(float x0, float y0, float x1, float y1, uint32_t farbe) {
    f_.RechteckFuellen(X(x0), Y(y1), X(x1), Y(y0), farbe);
  }
  // A forced braking's label, reading upwards from the driven speed at x.
  // It stays on the sheet: where it would run over the top it starts lower,
  // and it stands beside a label it would cover.
  void Beschriftung(float x, float y, const std::string& text, uint32_t farbe) {
    const float laenge = f_.TextLaenge(text);
    float px = X(x);
    if (px < naechsteFrei_) px = naechsteFrei_;
    const float py = std::clamp(Y(y), std::min(laenge, h_), h_);
    f_.Text(px, py, text, farbe, -90.0f);
    naechsteFrei_ = px + kZeilenhoehe;
  }

 private:
  // The height of a label's line in pixels: labels closer than that would overlap.
  static constexpr float kZeilenhoehe = 12.0f;

  TFahrtenschreiberZeichenflaeche& f_;
  const TFahrtenschrParameter& a_;
  float b_, h_;
  float naechsteFrei_ = -1e30f;  // where the next label may stand
};

void AutomatischeBereiche(const std::vector<std::unique_ptr<TFahrtenschreiberEintrag>>& liste,
                          TFahrtenschrParameter& a, float faktor) {
  if (a.XMax - a.XMin <= 0) {
    if (!liste.empty()) {
      a.XMin = a.XMax = liste.front()->FahrtWeg;
      for (const auto& e : liste) {
        a.XMin = std::min(a.XMin, e->FahrtWeg);
        a.XMax = std::max(a.XMax, e->FahrtWeg);
      }
    }
    a.XMax = static_cast<float>(RundenGerade(a.XMax / 10.0 + 5.0) * 10.0);
  }
  if (a.YMax - a.YMin <= 0) {
    a.YMin = 0;
    float m = 0;
    for (const auto& e : liste) {
      if (a.Kurven & KurveGefahren) m = std::max(m, e->Fahrtsp);
      if (a.Kurven & KurveStrecke) m = std::max(m, e->FahrtspStrecke);
      if (a.Kurven & KurveSignal) m = std::max(m, e->FahrtspSignal);
      if (a.Kurven & KurveZugsicherung) m = std::max(m, e->FahrtspZugsicherung);
    }
    a.YMax = static_cast<float>(RundenGerade(static_cast<double>(m) * faktor / 10.0 + 1.5) * 10.0);
  }
}

// A limit that changes between a and b: the interval shows the higher value.
void Stufe(TWeltAbbildung& w, float xa, float va, float xb, float vb, uint32_t farbe) {
  if (va > vb) {
    w.Linie(xa, va, xb, va, farbe);
    w.Linie(xb, va, xb, vb, farbe);
  } else {
    w.Linie(xa, va, xa, vb, farbe);
    w.Linie(xa, vb, xb, vb, farbe);
  }
}

void Kurven(TWeltAbbildung& w, const TFahrtenschreiberEintrag& a, const TFahrtenschreiberEintrag& b, uint8_t kurven,
            float k) {
  const float xa = a.FahrtWeg, xb = b.FahrtWeg;
  if ((kurven & KurveZugsicherung) && a.FahrtspZugsicherung != FahrtKeinWert &&
      b.FahrtspZugsicherung != FahrtKeinWert) {
    const float va = a.FahrtspZugsicherung, vb = b.FahrtspZugsicherung;
    if (std::fabs(va - vb) < kZugsicherungStufe) {
      w.Linie(xa, va * k, xb, vb * k, FarbeZugsicherung);
    } else {
      Stufe(w, xa, va * k, xb, vb * k, FarbeZugsicherung);
    }
  }
  if ((kurven & KurveStrecke) && a.FahrtspStrecke != FahrtKeinWert && b.FahrtspStrecke != FahrtKeinWert) {
    const float va = a.FahrtspStrecke, vb = b.FahrtspStrecke;
    if (va == vb) {
      w.Linie(xa, va * k, xb, vb * k, FarbeStrecke);
    } else {
      Stufe(w, xa, va * k, xb, vb * k, FarbeStrecke);
    }
  }
  if (kurven & KurveSignal) {
    const bool hatA = a.FahrtspSignal != FahrtKeinWert, hatB = b.FahrtspSignal != FahrtKeinWert;
    if (hatA && hatB) {
      w.Linie(xa, a.FahrtspSignal * k, xb, b.FahrtspSignal * k, FarbeSignal);
    } else if (hatA) {
      w.Linie(xa, a.FahrtspSignal * k, xa, a.FahrtspStrecke * k, FarbeSignal);
    } else if (hatB) {
      w.Linie(xb, b.FahrtspStrecke * k, xb, b.FahrtspSignal * k, FarbeSignal);
    }
  }
  if (kurven & KurveGefahren) w.Linie(xa, a.Fahrtsp * k, xb, b.Fahrtsp * k, FarbeGefahren);
  // Every forced braking is labelled, one whose protection gave no reason too.
  if (b.FahrtTyp == FahrtTypZwangsbremsung) {
    w.Beschriftung(xb, b.Fahrtsp * k, b.FahrtText.empty() ? "Zwangsbremsung" : b.FahrtText, FarbeSignal);
  } else if (b.FahrtTyp == FahrtTypSifa) {
    w.Beschriftung(xb, b.Fahrtsp * k, b.FahrtText.empty() ? "Sifa" : b.FahrtText, FarbeSifaText);
  }
}

std::string GanzText(double wert) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "%.0f", wert);
  return puffer;
}

}  // namespace

void TFahrtenschreiber::Zeichnen(TFahrtenschreiberZeichenflaeche* flaeche, TFahrtenschrParameter& a) {
  Aufbereiten();
  if (!flaeche) return;
  const float k = FahrtenschreiberGeschwindigkeitsfaktor();
  const auto& liste = AufbereiteteEintraege;
  AutomatischeBereiche(liste, a, k);
  TWeltAbbildung w(*flaeche, a);

  flaeche->RechteckFuellen(0, 0, static_cast<float>(flaeche->Breite()), static_cast<float>(flaeche->Hoehe()),
                           0xFFFFFFFFu);

  int32_t n = 0;
  for (float y = a.YMin; y < a.YMax && n < kMaxLinien; y += 10.0f, ++n) {
    w.Linie(a.XMin, y, a.XMax, y, FarbeGitter);
    w.Text(a.XMin, y, GanzText(y), FarbeGitterText, 0.0f);
  }
  w.Linie(0, a.YMin, 0, a.YMax, FarbeGitter);

  for (const auto& e : liste) {
    if (e->FahrtTyp == FahrtTypHaltBahnhof || e->FahrtTyp == FahrtTypSignal) {
      w.Linie(e->FahrtWeg, a.YMin, e->FahrtWeg, a.YMax, FarbeGitterText);
      w.Text(e->FahrtWeg, 0, e->FahrtText, FarbeGitterText);
    }
  }

  n = 0;
  for (double x = RundenGerade(a.XMin / 1000.0) * 1000.0; x < a.XMax && n < kMaxLinien; x += 1000.0, ++n) {
    const float xf = static_cast<float>(x);
    w.Linie(xf, a.YMin, xf, a.YMin + 3, FarbeGitter);
    w.Text(xf, 0, GanzText(RundenGerade(x)), FarbeGitter);
  }

  // Walked backwards so that each start finds the first later end at once.
  // A section still open when the record ends runs to the end of the view.
  float ende = a.XMax;
  std::vector<std::pair<float, float>> sicht;
  for (size_t i = liste.size(); i-- > 0;) {
    if (liste[i]->FahrtTyp == FahrtTypSichtEnde) ende = liste[i]->FahrtWeg;
    if (liste[i]->FahrtTyp == FahrtTypSichtAnfang) sicht.emplace_back(liste[i]->FahrtWeg, ende);
  }
  for (size_t i = sicht.size(); i-- > 0;) w.Rechteck(sicht[i].first, a.YMin, sicht[i].second, a.YMax, FarbeSicht);

  for (size_t i = 1; i < liste.size(); ++i) Kurven(w, *liste[i - 1], *liste[i], a.Kurven, k);
}
