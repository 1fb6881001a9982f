/*
 * Splits a day count into a date edit and a time edit and joins them again on reading: 1.25 shows
 * as 31.12.1899 06:00:00 and reads back as 1.25.
 */
#include "run/ui/DatumZeitWahl.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QTimeEdit>

#include "run/ui/DatumZeitAnzeige.h"

double TageAusDatum(const QDate& datum) { return static_cast<double>(QDate(1899, 12, 30).daysTo(datum)); }

double TagesanteilAusZeit(const QTime& zeit) { return zeit.msecsSinceStartOfDay() / 86400000.0; }

TDatumZeitWahl::TDatumZeitWahl(QWidget* eltern) : QWidget(eltern) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  Datum = new QDateEdit(this);
  Datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  Datum->setMinimumDate(QDate(1899, 12, 30));
  Datum->setCalendarPopup(true);
  Zeit = new QTimeEdit(this);
  Zeit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  l->addWidget(Datum);
  l->addWidget(Zeit);
}

void TDatumZeitWahl::Setzen(double tage) {
  const QDateTime dt = DatumZeitAusTagen(tage);
  // A value DatumZeitAusTagen rejects, such as NaN, shows as day 0 at midnight, and Wert() then
  // gives 0.
  Datum->setDate(dt.isValid() ? dt.date() : QDate(1899, 12, 30));
  Zeit->setTime(dt.isValid() ? dt.time() : QTime(0, 0));
}

// Whole days and fraction simply add up, because the time part stays below 1.
double TDatumZeitWahl::Wert() const { return TageAusDatum(Datum->date()) + TagesanteilAusZeit(Zeit->time()); }

void TDatumZeitWahl::Freigeben(bool an) {
  for (QWidget* w : {static_cast<QWidget*>(Datum), static_cast<QWidget*>(Zeit)}) {
    w->setEnabled(an);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, an ? QColor(Qt::white) : p.color(QPalette::Button));
    w->setPalette(p);
  }
}
