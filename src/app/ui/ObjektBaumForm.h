#pragma once
// The object tree: one node per frame of the scene with its load state and
// distance to the camera, filtered by load state; it can be saved as text.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class TRovu3DFrame;
namespace platform::gfx {
struct Vector3;
}

class TFormObjektBaum : public QDialog {
 public:
  // The result that asks the caller to fill the tree anew (a filter changed).
  static constexpr int ErgebnisNeuAufbauen = 4;

  explicit TFormObjektBaum(QWidget* eltern = nullptr);

  // The filter bits of the check boxes: "Gerenderte" 4, "Geladene" 2, "Sonstige" 1.
  uint8_t Filter() const { return filter_; }
  // Empties the tree and adds the frames below `wurzel` that pass the filter.
  void Fuellen(TRovu3DFrame* wurzel, const platform::gfx::Vector3& kamera);
  // The tree as text: one node per line, one tab per level.
  QString BaumText() const;
  bool Speichern(const QString& datei) const;

  QTreeWidget* TreeViewObjekte = nullptr;
  QCheckBox* CheckBoxGerenderte = nullptr;
  QCheckBox* CheckBoxGeladene = nullptr;
  QCheckBox* CheckBoxSonstige = nullptr;
  QPushButton* ButtonSpeichern = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FilterBerechnen();
  uint8_t filter_ = 0;
};
