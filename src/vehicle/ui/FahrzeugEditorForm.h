#pragma once
// The vehicle editor window: the components of one vehicle file in a tree,
// the pages of the chosen component beside it, and saving the file.
#include <QWidget>
#include <memory>
#include <string>

#include "vehicle/RovuFahrzeugBasisKomponente.h"

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFahrzeug;
class TFahrzeugEditorSeiten;

class TFormFahrzeugEditor : public QWidget, public TKomponentenBaum {
 public:
  explicit TFormFahrzeugEditor(QWidget* eltern = nullptr);
  ~TFormFahrzeugEditor() override;

  // Loads a vehicle file (a name relative to the data folder); false, reported, when it cannot be read.
  bool Laden(const std::string& dateiname);
  // Saves under the loaded name, asking first when the file was read only in
  // part; a failure is shown in a box. False when nothing was saved.
  bool Speichern();
  // Shows the pages of a component of the tree.
  void KomponenteZeigen(TFahrzeugBasisKomponente* komponente);

  TBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t bildindex,
                                 TFahrzeugBasisKomponente* komponente) override;
  void KnotenTextSetzen(TBaumknoten* knoten, const std::string& text) override;

  QTreeWidget* Baum;
  QTabWidget* Seiten;
  QPushButton* ButtonSpeichern;
  std::unique_ptr<TFahrzeug> Fahrzeug;
  std::unique_ptr<TFahrzeugEditorSeiten> EditorSeiten;

 private:
  std::string dateiname_;
  QTreeWidgetItem* wurzel_ = nullptr;
};
