#pragma once
// A desk plug-in's page: the library's path, and once it loaded the check
// box "Benutzen", the button "Eigenschaften..." (the library's own
// configuration) and its name, version and author.
#include <QWidget>

#include "input/RovuFahrpultDll.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class TFrameFahrpultDll : public QWidget, public TFahrpultDllSeite {
 public:
  TFrameFahrpultDll(QWidget* eltern, int nummer);

  // The page of `dll`, before it is loaded onto it.
  void Binden(TFahrpultDll& dll);
  void PfadZeigen(const std::string& pfad) override;
  void Aufbauen(bool benutzen, const std::string& text) override;

  QLabel *LabelPfad = nullptr, *LabelText = nullptr;
  QCheckBox* CheckBenutzen = nullptr;
  QPushButton* ButtonEigenschaften = nullptr;

 private:
  QVBoxLayout* layout_;
  TFahrpultDll* dll_ = nullptr;
};
