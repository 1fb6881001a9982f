#pragma once
// The rows of a raw booklet file ".timetable.xml" as our booklet table shows
// them: kilometre, permitted speed, names and the planned times, as texts.
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

namespace buchfahrplan {

struct Zeile {
  QString km, vmax, name, rechts, ank, abf;
  bool sprung = false;
  bool hatKm = false;
  double kmWert = 0;
};

struct Buchfahrplan {
  QString gattung, nummer, zuglauf, br;
  double masse = 0, spMax = 0;
  std::vector<Zeile> zeilen;
};

inline QString Zeit(const QString& datumZeit) { return datumZeit.section(' ', 1).left(5); }

inline QString Zahl(double wert, int stellen) { return QString::number(wert, 'f', stellen); }

// A kilometre is shown to the hectometre. Two neighbouring rows at different
// places of one hectometre (a 40 km/h switch of 25 m before a 60 km/h
// platform track) would both read "13.5", and a driver could not tell which
// speed holds where: such rows show their kilometre to the metre.
inline void KilometerBeschriften(std::vector<Zeile>& zeilen) {
  std::vector<Zeile*> mitKm;
  for (Zeile& z : zeilen) {
    if (z.hatKm && !z.sprung) mitKm.push_back(&z);
  }
  const auto metre = [](const Zeile* z) { return std::llround(z->kmWert * 1000.0); };
  std::vector<bool> genau(mitKm.size(), false);
  for (size_t i = 0; i + 1 < mitKm.size(); ++i) {
    if (Zahl(mitKm[i]->kmWert, 1) == Zahl(mitKm[i + 1]->kmWert, 1) && metre(mitKm[i]) != metre(mitKm[i + 1])) {
      genau[i] = genau[i + 1] = true;
    }
  }
  for (size_t i = 0; i < mitKm.size(); ++i) mitKm[i]->km = Zahl(mitKm[i]->kmWert, genau[i] ? 3 : 1);
}

inline bool Lesen(const QString& datei, Buchfahrplan& b) {
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader x(&f);
  Zeile* zeile = nullptr;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = x.attributes();
    const auto n = x.name();
    if (n == QLatin1String("Buchfahrplan")) {
      b.gattung = a.value("Gattung").toString();
      b.nummer = a.value("Nummer").toString();
      b.zuglauf = a.value("Zuglauf").toString();
      b.br = a.value("BR").toString();
      b.masse = a.value("Masse").toDouble();
      b.spMax = a.value("spMax").toDouble();
    } else if (n == QLatin1String("FplZeile")) {
      zeile = &b.zeilen.emplace_back();
    } else if (!zeile) {
      continue;
    } else if (n == QLatin1String("Fplkm")) {
      const double km = a.value("km").toDouble();
      if (a.value("FplSprung") == QLatin1String("1")) {
        zeile->sprung = true;
        zeile->km = Zahl(km, 1) + " / " + Zahl(a.value("FplkmNeu").toDouble(), 1);
      } else if (!zeile->hatKm && !zeile->sprung) {
        zeile->hatKm = true;
        zeile->kmWert = km;
      }
    } else if (n == QLatin1String("FplvMax")) {
      zeile->vmax = Zahl(a.value("vMax").toDouble() * 3.6, 0);
    } else if (n == QLatin1String("FplName")) {
      zeile->name = a.value("FplNameText").toString();
    } else if (n == QLatin1String("FplNameRechts")) {
      zeile->rechts = a.value("FplNameText").toString();
    } else if (n == QLatin1String("FplTunnel")) {
      const QString t = a.value("FplNameText").toString();
      zeile->rechts = a.value("FplTunnelAnfang") == QLatin1String("1") ? "Tunnel " + t : "Tunnelende";
    } else if (n == QLatin1String("FplAnk")) {
      zeile->ank = Zeit(a.value("Ank").toString());
    } else if (n == QLatin1String("FplAbf")) {
      zeile->abf = Zeit(a.value("Abf").toString());
    }
  }
  KilometerBeschriften(b.zeilen);
  return !x.hasError() || !b.zeilen.empty();
}

}  // namespace buchfahrplan
