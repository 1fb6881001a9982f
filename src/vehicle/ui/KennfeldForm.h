#pragma once
// The modal curve editor window "Kennfeld bearbeiten", and a curve page
// that edits its own copy of a component's curve until the page is taken over.
#include <QDialog>
#include <memory>
#include <string>

#include "foundation/RovuKennfeld2D.h"

class QPushButton;
class TFrameRovuKennfeld2D;

class TFormRovuKennfeld2D : public QDialog {
 public:
  explicit TFormRovuKennfeld2D(QWidget* eltern = nullptr);
  ~TFormRovuKennfeld2D() override;

  // Edits a copy of `kennfeld` under `titel`; copies it back only on "OK".
  static bool Bearbeiten(TKennfeld2D& kennfeld, const std::string& titel, QWidget* eltern = nullptr);

  TKennfeld2D& Kennfeld() { return *kennfeld_; }
  QWidget* PanelKennfeld;
  QPushButton *ButtonOK, *ButtonAbbrechen;

 private:
  std::unique_ptr<TKennfeld2D> kennfeld_;
};

// A copy of a curve shown in a curve panel on `panel`.
class TKennfeldKopie {
 public:
  TKennfeldKopie(const TKennfeld2D& vorlage, QWidget* panel, const std::string& titel,
                 TKennfeldVorschlagsfunktion vorschlag = {}, TKennfeldVorauswahl vorauswahl = {});
  ~TKennfeldKopie();
  void Fuellen(const TKennfeld2D& quelle);
  void Uebernehmen(TKennfeld2D& ziel) const { ziel.Kopieren(*kopie_); }
  TKennfeld2D& Kennfeld() { return *kopie_; }
  TFrameRovuKennfeld2D* Frame;

 private:
  std::unique_ptr<TKennfeld2D> kopie_;
};
