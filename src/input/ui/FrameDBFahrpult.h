#pragma once
// The serial training desk's page: the two lever gauges, an indicator per
// button, the port choice "Anschluß", the assignment grid and its buttons.
#include <array>

#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/ui/FrameGeraet.h"

class QLabel;
class QProgressBar;
class TComboBoxVk;

class TFrameDB_LZBPZB_Fahrpult : public TFrameGeraet, public TDBFahrpultSeite {
 public:
  explicit TFrameDB_LZBPZB_Fahrpult(QWidget* eltern);

  void Binden(TDB_LZBPZB_Fahrpult& pult);

  void PortsZeigen(const std::vector<std::string>& ports, const std::string& port) override;
  std::string PortGewaehlt() const override;
  void TastenZeigen(std::span<const int32_t> werte) override;
  void HebelZeigen(int32_t fahrschalter, int32_t fbv) override;

  TComboBoxVk* Anschluss;
  std::array<QLabel*, 8> Lampen{};  // inputs 2..9
  QProgressBar *Fahrschalter, *FbV;
  QLabel *LabelFahrschalter, *LabelFbV;
};
