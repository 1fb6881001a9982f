#pragma once
// "DirectInput Automatik-Zuordnung": the board check's bands, one per game
// controller (green: its board recognised, red: not, grey: no board axis),
// under "Ausgangszustand:" or "Ergebnis:", and the text "Neuzuordnung
// läuft" while the layouts are moved. Its pauses keep the window live.
#include <QDialog>

#include <vector>

#include "input/RovuGeraeteZuordnung.h"

class QLabel;
class QVBoxLayout;

class TFormAutozuordnung : public QDialog, public TAutozuordnungAnzeige {
 public:
  explicit TFormAutozuordnung(QWidget* eltern = nullptr);

  void Warten(int32_t ms) override;
  void PlatinenZeigen(bool vorher, const std::vector<TPlatinenBand>& baender) override;
  void NeuzuordnungZeigen() override;
  void Schliessen() override;

  // Scales every pause (tests shorten them).
  double Wartefaktor = 1.0;
  QLabel *LabelAusgangszustand, *LabelErgebnis, *LabelNeuzuordnung;
  std::vector<QLabel*> Baender;

 private:
  void BaenderEntfernen();
  QVBoxLayout* layout_;
};

// Waits `ms` milliseconds while the window messages are handled.
void WartenMitNachrichten(int32_t ms);
