#pragma once
// A frame that edits one ARGB colour (0xAARRGGBB): a swatch that opens the
// colour dialog, spin edits for A, R, G and B, a hexadecimal edit with copy
// and paste. Each control follows the others when one is changed.
#include <QFrame>
#include <cstdint>

#include "platform/gfx/Types.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class TLabeledEditVk;

class TFrameD3DColor : public QFrame {
 public:
  explicit TFrameD3DColor(QWidget* eltern = nullptr);

  uint32_t Farbe() const { return farbe_; }
  void SetFarbe(uint32_t farbe);
  // From channels 0..1; each is limited to that range so that no channel
  // spills into its neighbour.
  void SetColorValue(float r, float g, float b, float a);
  void SetColorValue(const platform::gfx::ColorValue& c) { SetColorValue(c.r, c.g, c.b, c.a); }
  platform::gfx::ColorValue ColorValue() const;
  QString Titel() const;
  void SetTitel(const QString& titel);
  // The colour as the desktop names it (0x00BBGGRR).
  uint32_t WindowsFarbe() const;
  // The swatch's click: the colour dialog; the chosen colour has alpha 255.
  void FarbeWaehlen();

  QGroupBox* GroupBox;
  QPushButton* ShapeFarbe;
  QSpinBox* SpinEdit_A;
  QSpinBox* SpinEdit_R;
  QSpinBox* SpinEdit_G;
  QSpinBox* SpinEdit_B;
  TLabeledEditVk* LabeledEditVkHex;

 private:
  void Anzeigen(bool spins, bool hex);
  void SpinGeaendert();
  void HexGeaendert();

  uint32_t farbe_ = 0xFF000000;
  bool fuellen_ = false;
};
