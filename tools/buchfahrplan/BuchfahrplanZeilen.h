#pragma once
// The rows of a raw booklet file ".timetable.xml" as our booklet table shows
// them: kilometre, permitted speed, names and the planned times, as texts.
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

namespace buchfahrplan {

struct Zeile {
  QString km, vmax, name, rechts, ank, abf;
  bool sprung = false;
};

struct Buchfahrplan {
  QString gattung, nummer, zuglauf, br;
  double masse = 0, spMax = 0;
  std::vector<Zeile> zeilen;
};

inline QString Zeit(const QString& datumZeit) { return datumZeit.section(' ', 1).left(5); }

inline QString Zahl(double wert, int stellen) { return QString::number(wert, 'f', stellen); }

// Every row shows its kilometre to the metre: two places of one hectometre
// (a 40 km/h switch of 25 m before a 60 km/h platform track) read apart, and
// a list whose rows showed some to the hectometre and some to the metre
// would not read in order ("13.455" before "13.5" on a falling line).
inline QString Kilometer(double km) { return Zahl(km, 3); }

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
        zeile->km = Kilometer(km) + " / " + Kilometer(a.value("FplkmNeu").toDouble());
      } else if (zeile->km.isEmpty()) {
        zeile->km = Kilometer(km);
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
  return !x.hasError() || !b.zeilen.empty();
}

}  // namespace buchfahrplan
