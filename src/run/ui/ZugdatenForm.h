#pragma once
// The train-data window: the player's timetable booklet as a picture made
// by a booklet library, and the train's length and brake percentage. It
// stays on top beside the run and hands the keyboard back to the main
// window whenever it is used, so that driving goes on.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <string>

class QAction;
class QLabel;
class QScrollArea;
class QTabWidget;
class TLabeledEditVk;

class TFormZugdaten : public QWidget {
 public:
  explicit TFormZugdaten(QWidget* eltern = nullptr);

  // Renders the raw booklet with the library `dll` under `name`; `bild` is
  // the picture written, empty when there is none.
  void BuchfahrplanErzeugen(const std::string& rohDatei, const std::string& dll, const std::string& name,
                            std::string& bild);
  // Shows the picture when the file exists (the window's width follows
  // it); otherwise the previous picture stays.
  void BuchfahrplanLaden(const std::string& bild);
  // What the train shows at take-over; `zeigen` false keeps the window hidden.
  void ZugdatenAnzeigen(const std::string& bild, int32_t zuglaenge, int32_t bremshundertstel, bool zeigen);
  void FarbenInvertieren();
  // Writes the picture as BMP in place of `datei`; a failure is reported and
  // leaves an older file of that name as it was.
  bool BuchfahrplanSpeichern(const std::string& datei) const;
  void BuchfahrplanKopieren() const;

  // The window the keyboard goes back to.
  void HauptfensterSetzen(QWidget* fenster) { Hauptfenster = fenster; }

  QImage Bild;
  QLabel* ImageBuchfahrplan = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QTabWidget* Seiten = nullptr;
  TLabeledEditVk* LabeledEditVkZuglaenge = nullptr;
  TLabeledEditVk* LabeledEditVkBrH = nullptr;
  QAction* ActionSpeichern = nullptr;
  QAction* ActionKopieren = nullptr;
  QAction* ActionInvertieren = nullptr;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void SpeichernUnter();
  void FokusZurueck();
  QPointer<QWidget> Hauptfenster;
};
