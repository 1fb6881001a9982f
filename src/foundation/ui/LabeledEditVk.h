#pragma once
// Labelled edits with the enabled colour; TLabeledEditVk reads and shows
// numbers in the units of the data (a display factor, degrees shown for
// radians, km/h shown for m/s, hexadecimal). Numbers are parsed tolerantly
// ("." or "," as decimal separator).
#include <QLineEdit>

#include <cstdint>
#include <string>

#include "foundation/ui/Zahlenfeld.h"

class QLabel;

class TLabeledEditVkAllg : public QLineEdit {
 public:
  explicit TLabeledEditVkAllg(const QString& beschriftung = {}, QWidget* eltern = nullptr);
  // The label that names the edit; the caller places it.
  QLabel* EditLabel() const { return label_; }
  // A data-file name shown in this system's form (with "/") and read back as
  // the files store it, whichever form the user typed.
  void SetDateiname(const std::string& gespeichert);
  std::string GetDateiname() const;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  QLabel* label_;
};

// Set through one of its number setters, the edit is a number field: what
// the user types is checked when the field is left or Enter is pressed (see
// Zahlenfeld.h), in the units shown.
class TLabeledEditVk : public TLabeledEditVkAllg {
 public:
  explicit TLabeledEditVk(const QString& beschriftung = {}, QWidget* eltern = nullptr);

  int32_t GetInteger() const;
  float GetSingle() const;
  float GetWinkel() const;
  float GetGeschwindigkeit() const;
  uint32_t GetHex() const;
  void SetInteger(int32_t wert);
  void SetSingle(float wert);
  void SetSingleNachkomma(float wert, int nachkomma);
  void SetWinkel(float radiant);
  void SetGeschwindigkeit(float ms);
  void SetHex(uint32_t wert);
  // The range allowed, in the units shown (a speed in km/h, an angle in
  // degrees, a factor shown in percent as that percentage).
  void Bereich(double min, double max);
  // The same, the kind fixed as well: whole numbers or not, whatever setter
  // shows the value.
  void Bereich(double min, double max, bool ganz);
  // The check of what the user typed; true when the text stands (also when
  // the edit is no number field or nothing was typed). A refused text is
  // replaced by the value shown before.
  bool Pruefen();

  float FloatFaktor = 1.0f;

 private:
  void AlsZahl(bool ganz, bool hex);

  bool zahl_ = false;
  bool artGesetzt_ = false;
  bool pruefend_ = false;
  TZahlenBereich bereich_;
  QString letzter_;
};

// `e` with the range set (Bereich), for forms built in one expression.
inline TLabeledEditVk* ImBereich(TLabeledEditVk* e, double min, double max) {
  e->Bereich(min, max);
  return e;
}

// Runs the check of every number field below `fenster` (for an OK that was
// pressed with Enter); false when one refused its text.
bool ZahlenfelderPruefen(QWidget* fenster);

// Any control's text as an integer (0 when it is none) and set from one.
int32_t GetControlInteger(const QWidget* steuerelement);
void SetControlInteger(QWidget* steuerelement, int32_t wert);
