#include "run/ui/DatumZeitAnzeige.h"

#include <cmath>

#include "foundation/RovuRunden.h"

QDateTime DatumZeitAusTagen(double tage) {
  if (!std::isfinite(tage) || std::fabs(tage) > 3.0e6) return {};
  const double ganz = std::floor(tage);
  const int64_t ms = RundenGanz64((tage - ganz) * 86400000.0);
  const QDate tag = QDate(1899, 12, 30).addDays(static_cast<qint64>(ganz));
  // The value is a local wall-clock reading already: kept in UTC, no
  // daylight-saving change moves its fields.
  return QDateTime(tag, QTime(0, 0), Qt::UTC).addMSecs(ms);
}

std::string AnzeigeDatum(double tage) {
  return DatumZeitAusTagen(tage).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

std::string AnzeigeZeit(double tage) {
  return DatumZeitAusTagen(tage).toString(QStringLiteral("HH:mm:ss")).toStdString();
}

std::string AnzeigeDatumZeit(double tage) {
  return DatumZeitAusTagen(tage).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).toStdString();
}
