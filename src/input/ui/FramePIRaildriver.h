#pragma once
// The RailDriver's page: its test display (an indicator per button, a gauge
// per lever), the display choice "Digitalanzeige", the check box
// "Lautsprecher aktiv", the assignment grid and its buttons.
#include <array>
#include <vector>

#include "input/PIRailDriver.h"
#include "input/ui/FrameGeraet.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class TComboBoxVk;

class TFramePIRaildriver : public TFrameGeraet, public TRailDriverSeite {
 public:
  explicit TFramePIRaildriver(QWidget* eltern);

  void Binden(TPIRailDriver& pult);

  void EinstellungenZeigen(int32_t ausgabeTyp, bool lautsprecher) override;
  int32_t AusgabeTypGewaehlt() const override;
  bool LautsprecherGewaehlt() const override;
  void EinstellungenFreigeben() override;
  void TastenZeigen(std::span<const int32_t> werte) override;
  void HebelZeigen(int32_t hebel, int32_t wert) override;

  QLabel* LabelAnzeige;
  TComboBoxVk* Digitalanzeige;
  QCheckBox* CheckLautsprecher;
  std::vector<QLabel*> Lampen;  // by input number; none for the levers
  std::array<QProgressBar*, RailDriverHebel> Hebel{};
  std::array<QLabel*, RailDriverHebel> HebelWerte{};
};
