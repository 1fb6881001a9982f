#pragma once
// The on-screen keyboard of the manager: one label per key of a 105-key
// keyboard, named "StaticText_Tast_" and the three-digit scan code, showing
// the key name (whole, wrapped and smaller where the key is small) and the
// colour of the group the key is assigned to.
#include <QLabel>

#include <functional>

#include "input/RovuTastatur.h"

class TTastenLabel : public QLabel, public TTastenSteuerelement {
 public:
  TTastenLabel(int32_t scancode, QWidget* eltern);
  void Darstellen(const std::string& beschriftung, const std::string& hinweis, uint32_t farbe, bool klickbar) override;
  uint32_t Farbe() const { return farbe_; }
  int32_t Scancode() const { return scancode_; }
  // Called with the key's colour when a clickable key is clicked.
  std::function<void(uint32_t)> Geklickt;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // The name wraps between its words and takes the largest font up to 7
  // points in which it fits the key.
  void SchriftEinpassen();
  int32_t scancode_;
  uint32_t farbe_ = 0xC0C0C0;
  bool klickbar_ = false;
  bool gestaltet_ = false;  // colour and cursor set
  bool einpassen_ = false;  // the name changed since its font was fitted
};

// Creates the keys on `flaeche` and sizes it to them.
void TastenfeldErzeugen(QWidget* flaeche);
// The key labels below `fenster`, and the one of a scan code (nullptr when
// there is none). The labels carry no meta-object of their own, so Qt's
// typed child search cannot tell them from other labels.
QList<TTastenLabel*> Tastenlabels(QWidget* fenster);
TTastenLabel* TastenlabelSuchen(QWidget* fenster, int32_t scancode);
