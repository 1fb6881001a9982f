#pragma once
// The ".x" import dialog ("x-Import"): which source axis feeds each axis of
// the program and with which sign (by hand or from the presets of common
// modelling programs), whether the triangles are turned round, and the mesh
// post-processing with its thresholds. Its last state is restored when it is
// shown and stored on OK. TXImportOberflaeche hands it, with message boxes,
// to the importer.
#include <QDialog>
#include <array>
#include <string>

#include "models/Rovu3DXImport.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// One preset of "Vorgabe": source axis (0 x, 1 y, 2 z) and sign of each
// target axis, and the reversal of the triangles.
struct TxImportInfo {
  const char* Name;
  std::array<uint8_t, 3> Quelle;
  std::array<bool, 3> Negieren;
  bool Umkehren;
};
// The five presets, in the order of "Vorgabe" after "Individuell".
const std::array<TxImportInfo, 5>& XImportVorgaben();

class TFormxImport : public QDialog {
 public:
  explicit TFormxImport(QWidget* eltern = nullptr);

  // The choices as the importer takes them (the angle in radians).
  TXImportEinstellungen Einstellungen() const;
  // Restores the stored state, as showing the dialog does; the import runs
  // this alone when it does not show the dialog.
  void Aktivieren();
  void accept() override;

  QButtonGroup* RadioGroupVorgabe;  // item 0 "Individuell", then the presets
  // Per target axis: the three source radio buttons and "Vorzeichen tauschen".
  std::array<std::array<QRadioButton*, 3>, 3> Achse{};
  std::array<QCheckBox*, 3> Vorzeichen{};
  QCheckBox* CheckBoxAusrichtung;
  QCheckBox* CheckBoxNormalen;
  QCheckBox* CheckBoxOptimieren;
  QLineEdit* LabeledEditVkMeshAbstand;  // "Vertexabstand [m]"
  QLineEdit* LabeledEditVkMeshUV;       // "u/v-Grenze"
  QLineEdit* LabeledEditVkMeshSmooth;   // "Grenzwinkel [°]"

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void VorgabeWaehlen(int item);
  void OptimierenUmschalten();
};

// The importer's user interface: the dialog above and message boxes.
class TXImportOberflaeche : public TXImportHost {
 public:
  explicit TXImportOberflaeche(QWidget* eltern = nullptr) : eltern_(eltern) {}
  bool DialogBestaetigen(bool zeigen, TXImportEinstellungen& einstellungen) override;
  void FehlerBox(const std::string& text) override;
  void InfoBox(const std::string& text) override;
  // Shows the texture and offers its conversion into a ".dds" texture.
  std::string TexturLaden(const std::string& pfad, const std::string& name) override;

 private:
  QWidget* eltern_;
};
