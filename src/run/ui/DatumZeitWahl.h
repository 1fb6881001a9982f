#pragma once
// A date picker and a time picker that together hold one date-time (days
// since 1899-12-30): the value is the date's whole days plus the time's
// fraction of a day. Disabled pickers take the button-face colour.
#include <QWidget>

class QDateEdit;
class QTimeEdit;

class TDatumZeitWahl : public QWidget {
 public:
  explicit TDatumZeitWahl(QWidget* eltern = nullptr);
  void Setzen(double tage);
  double Wert() const;
  // Both pickers and their colour.
  void Freigeben(bool an);

  QDateEdit* Datum;
  QTimeEdit* Zeit;
};

// Days since 1899-12-30 of a date, and a time's fraction of a day.
double TageAusDatum(const class QDate& datum);
double TagesanteilAusZeit(const class QTime& zeit);
