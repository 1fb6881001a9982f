#pragma once
// An edit for a number in base units shown divided by a display factor
// (or plain text), with its text alignment; leaving it takes the typed
// number back times the factor.
#include <QLineEdit>

#include <cstdint>

enum class TInhalt { Zeichen, ZahlSingle, ZahlInteger };

class TEditVk : public QLineEdit {
 public:
  explicit TEditVk(QWidget* eltern = nullptr);

  void SetInhalt(TInhalt inhalt);
  TInhalt Inhalt() const { return inhalt_; }
  void SetValue(double wert);
  double Value() const { return value_; }
  void SetValueInt(int32_t wert);
  int32_t ValueInt() const { return valueInt_; }
  void SetFaktor(double faktor);
  double Faktor() const { return faktor_; }
  // Left, right or centre; the text is drawn by the edit itself.
  void SetAlignment(Qt::Alignment a) { setAlignment(a); }

 protected:
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Zeigen();

  TInhalt inhalt_ = TInhalt::Zeichen;
  double value_ = 0.0;
  int32_t valueInt_ = 0;
  double faktor_ = 1.0;
};
