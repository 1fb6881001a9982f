#pragma once
// The assignment grid of a device over the program's grid, and the input
// pop-up menu opened on it.
#include <QPoint>

#include "foundation/ui/StringGridVk.h"
#include "input/RovuEingabegeraet.h"

class TGitterTabelle : public TZuordnungsTabelle {
 public:
  explicit TGitterTabelle(TStringGridVk* gitter) : gitter_(gitter) {}
  void ZeilenzahlSetzen(int32_t zeilen) override;
  void ZelleSetzen(int32_t spalte, int32_t zeile, const std::string& text) override;
  int32_t AktuelleZeile() const override { return gitter_->CurrentRow(); }
  int32_t AktuelleSpalte() const override { return gitter_->CurrentCol(); }
  bool Aktiviert() const override { return gitter_->isEnabled(); }
  void Signalton() override;

 private:
  TStringGridVk* gitter_;
};

// A grid for the assignment table: the group column and `spalten` columns
// of sub-functions.
TStringGridVk* ZuordnungsGitterErzeugen(QWidget* eltern, int spalten);
// The device's input menu at `bildschirmPunkt`; the chosen item is assigned
// to the grid's current cell. Each 45th input starts a new section.
void EingangMenueZeigen(TEingabegeraet& geraet, const QPoint& bildschirmPunkt);
// For an event of the grid's viewport: a right button press marks the cell
// under the pointer and opens the input menu there; true when it did.
bool EingangMenueBeiRechtsklick(TStringGridVk* gitter, TEingabegeraet& geraet, QEvent* e);
