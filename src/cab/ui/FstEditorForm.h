#pragma once
// The cab-file editor window: the functions and display elements of one cab
// file in a tree, the cab picture with the elements' previews (click to
// choose, drag to move), the pages of the chosen item, and saving the file.
#include <QWidget>
#include <memory>
#include <string>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/ui/FstFunktionFrames.h"

class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFuehrerstand;
class TFstEditorBild;
class TFstEditorSeitenQt;
class TInstrument;

class TFormFstEditor : public QWidget, public TFstFunktionBaum {
 public:
  explicit TFormFstEditor(QWidget* eltern = nullptr);
  ~TFormFstEditor() override;

  // Loads a cab file (a name relative to the data folder) with its functions
  // and pictures; false, reported, when it cannot be read.
  bool Laden(const std::string& dateiname);
  // Saves under the loaded name; false when that fails.
  bool Speichern();
  // Shows the pages of a function of the tree; none clears them.
  void FunktionZeigen(TFstFunktionBasis* funktion);
  // Shows the panels of the display element of a tree node and selects it
  // in the picture.
  void ElementZeigen(TFstBaumknoten* knoten);
  // The tree node of a display element; none for an element of no picture.
  QTreeWidgetItem* ElementKnoten(const TInstrument* element) const;

  TFstBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t bildindex, TFstFunktionBasis* funktion) override;
  void KnotenTextSetzen(TFstBaumknoten* knoten, const std::string& text) override;

  QTreeWidget* Baum;
  QTabWidget* Seiten;
  TFstEditorBild* Bild;
  QPushButton* ButtonSpeichern;
  std::unique_ptr<TFuehrerstand> Fuehrerstand;
  std::unique_ptr<TFstEditorSeitenQt> EditorSeiten;
  TFstEditorListen Listen;

 private:
  std::string dateiname_;
  QTreeWidgetItem* funktionen_ = nullptr;
  // While a click in the picture chooses the tree node: the picture keeps
  // the selection it made.
  bool ausBild_ = false;
};

// Lets the vehicle editor's cab-file button open a cab editor window.
void FuehrerstandEditorAnmelden();
