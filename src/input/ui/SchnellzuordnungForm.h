#pragma once
// "DirectInput Geräte-Schnellabfrage": asks the user to operate a control of
// the controller that the shown layout belongs to, says when the controller
// was recognised and when all layouts are placed; "Abbrechen" stops.
#include <QDialog>

#include "input/RovuGeraeteZuordnung.h"

class QLabel;
class QPushButton;

class TFormSchnellzuordnung : public QDialog, public TSchnellzuordnungAnzeige {
 public:
  explicit TFormSchnellzuordnung(QWidget* eltern = nullptr);

  void Warten(int32_t ms) override;
  void Zeigen() override;
  bool Abgebrochen() override { return FAbgebrochen; }
  void GeraetZeigen(const std::string& name, const std::string& belegung) override;
  void GeraetErkannt() override;
  void FertigZeigen() override;
  void Schliessen() override;

  double Wartefaktor = 1.0;
  bool FAbgebrochen = false;
  QLabel *LabelUeberschrift, *LabelGeraet, *LabelListe, *LabelErkannt, *LabelFertig;
  QPushButton* ButtonAbbrechen;

 protected:
  // Closing the window or Esc cancels like "Abbrechen".
  void closeEvent(QCloseEvent* e) override;
  void reject() override { FAbgebrochen = true; }
};
