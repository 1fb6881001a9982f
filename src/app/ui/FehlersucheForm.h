#pragma once
// "Info und Fehlersuche": the player's train (status, physics, timetable,
// vehicles), every train in one line, the physical-quantity table, the sound
// slots and the memory statistics, each on a page of its own.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TRovu3Grafik;
class TStwFahrplan;

class TFormFehlersuche : public QDialog {
 public:
  explicit TFormFehlersuche(QWidget* eltern = nullptr);

  // Fills the pages; the train pages stay empty without a run object or a player's train.
  void Fuellen(TRovu3Grafik* grafik, const TStwFahrplan* fahrplan);
  // The line of row `n` of the physical-quantity table.
  static QString PhysikZeile(int n);

  QTabWidget* PageControl = nullptr;
  QLabel* LabelZugdaten = nullptr;
  QLabel* LabelFahrdaten = nullptr;
  QPlainTextEdit* MemoFahrplan = nullptr;
  QPlainTextEdit* MemoFahrzeuge = nullptr;
  QPlainTextEdit* MemoSounds = nullptr;
  QPlainTextEdit* MemoSpeicher = nullptr;
  QPlainTextEdit* MemoZuguebersicht = nullptr;
  QPlainTextEdit* MemoPhys = nullptr;
};
