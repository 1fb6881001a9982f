#pragma once
// The check every number field of the editors runs when the user leaves it or
// presses Enter: text that is no number, or a number outside the range the
// field allows, is refused in a box at the field, and the field shows the
// last value it held again; nothing is taken silently.
#include <QString>

#include <limits>

class QWidget;

struct TZahlenBereich {
  double Min = -std::numeric_limits<double>::max();
  double Max = std::numeric_limits<double>::max();
  bool Ganz = false;  // a whole number (of the 32-bit range)
  bool Hex = false;   // hexadecimal digits, at most eight
};

// Empty when `text` is a number of the kind and range; else why it is not.
QString ZahlPruefen(const QString& text, const TZahlenBereich& bereich);

// Shows `meldung` in a box over `feld`, whose label text (when it has one)
// names the field.
void ZahlFehlerZeigen(QWidget* feld, const QString& meldung);
