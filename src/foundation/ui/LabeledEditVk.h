#pragma once
// Labelled edits with the enabled colour; TLabeledEditVk reads and shows
// numbers in the units of the data (a display factor, degrees shown for
// radians, km/h shown for m/s, hexadecimal). Numbers are parsed tolerantly
// ("." or "," as decimal separator).
#include <QLineEdit>

#include <cstdint>

class QLabel;

class TLabeledEditVkAllg : public QLineEdit {
 public:
  explicit TLabeledEditVkAllg(const QString& beschriftung = {}, QWidget* eltern = nullptr);
  // The label that names the edit; the caller places it.
  QLabel* EditLabel() const { return label_; }

 protected:
  void changeEvent(QEvent* e) override;

 private:
  QLabel* label_;
};

class TLabeledEditVk : public TLabeledEditVkAllg {
 public:
  using TLabeledEditVkAllg::TLabeledEditVkAllg;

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

  float FloatFaktor = 1.0f;
};

// Any control's text as an integer (0 when it is none) and set from one.
int32_t GetControlInteger(const QWidget* steuerelement);
void SetControlInteger(QWidget* steuerelement, int32_t wert);
