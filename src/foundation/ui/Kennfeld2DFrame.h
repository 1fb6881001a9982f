#pragma once
// The curve editor panel: point table, step table, graph with zoom, pan and
// point editing by mouse, description and preset button. It keeps no data of
// its own: every event goes through the model into the curve.
#include <QDialog>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "foundation/Kennfeld2DEditorModell.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;

class TFrameRovuKennfeld2D : public QWidget, public TKennfeld2DEditor {
 public:
  TFrameRovuKennfeld2D(TKennfeld2D& kennfeld, QWidget* eltern);
  ~TFrameRovuKennfeld2D() override;

  // Binds the curve to a panel on `eltern` (a new one unless the curve has
  // one), stores the callbacks and the fixed-step choice, fills the tables,
  // shows all of the curve and applies whether it may be changed.
  static TFrameRovuKennfeld2D* FrameErzeugen(TKennfeld2D& kennfeld, QWidget* eltern, bool festeStufen,
                                             const std::string& titel, TKennfeldVorschlagsfunktion vorschlagsfunktion,
                                             TKennfeldVorauswahl vorauswahl);

  void Auffrischen() override;
  void BearbeitbarAnwenden(bool bearbeitbar) override;
  void KennfeldFreigegeben() override;

  TKennfeld2DEditorModell& Modell() { return modell_; }

  QLabel* LabelTitel;
  QWidget* Graph;
  QTableWidget* TabellePunkte;
  QTableWidget* TabelleStufen;
  QLineEdit* EditStufenanzahl;  // "Stufenanzahl ändern"
  QPushButton* ButtonVorschlagen;  // "Standard vorschlagen..."
  QLineEdit* EditBezeichnung;
  QToolBar* Menu;
  QAction* AktionGlobaleAnsicht;
  QAction *AktionZoom, *AktionVerschieben, *AktionNeuerPunkt, *AktionPunktVerschieben, *AktionLoeschen;
  QAction* AktionPunktSparen;
  std::array<QLineEdit*, 4> EditAnsicht;  // x from, x to, y from, y to

 private:
  class Zeichenflaeche;
  friend class Zeichenflaeche;

  // Runs one event: controls into the model, the step, and back.
  template <class F>
  void Ereignis(F&& schritt);
  void Einlesen();
  void TabellenAnzeigen();
  void AnsichtAnzeigen();
  void ModusSetzen(TKennfeldModus modus);

  TKennfeld2DEditorModell modell_;
  QWidget* stufenBereich_;
};

// The small form "Kennlinie" around one panel, for the curve of an input axis.
class TFormAchsenKennlinie : public QDialog {
 public:
  explicit TFormAchsenKennlinie(QWidget* eltern = nullptr);
  ~TFormAchsenKennlinie() override;

  // Edits a copy of `achse` with fixed steps; copies it back only on "OK".
  static bool Bearbeiten(TKennfeld2D& achse, QWidget* eltern = nullptr);

  TKennfeld2D& Kennfeld() { return *kennfeld_; }
  QWidget* Flaeche;
  QPushButton *ButtonOK, *ButtonAbbrechen;

 private:
  std::unique_ptr<TKennfeld2D> kennfeld_;
};
