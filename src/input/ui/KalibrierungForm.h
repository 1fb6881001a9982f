#pragma once
// The calibration window of an axis device: one panel per axis that shows
// the live raw and command values and takes the calibration points, dead
// zone, curve mode, board assignment and curve; "OK" hands the edited
// values to the axes. And the step-count dialog of the curve proposal.
#include <QDialog>
#include <QFrame>

#include <functional>
#include <string>
#include <vector>

#include "input/RovuKalibrierung.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QPlainTextEdit;
class QTimer;
class TLabeledEditVk;
class TFahrpult;

class TFrameKalibrierung : public QFrame, public TKalibrierAnzeige {
 public:
  TFrameKalibrierung(QWidget* eltern, int nummer, const QString& achsname, std::function<void()> aktualisierung);

  TKalibrierung& Kopie() override { return Kalibrierung; }
  void WerteAnzeigen(int32_t stufe) override;
  void Aktualisieren() {
    if (Aktualisierung) Aktualisierung();
  }

  TKalibrierung Kalibrierung;
  std::function<void()> Aktualisierung;
  QLabel *LabelAchsenname, *LabelWert, *LabelUnten, *LabelMitte, *LabelOben, *LabelStufe;
  QProgressBar* Balken;
  QPushButton *ButtonUnten, *ButtonMitte, *ButtonOben, *ButtonKennlinie;
  TLabeledEditVk* EditTotbereich;
  QCheckBox *CheckKennlinienmodus, *CheckZuordnungsmodus;

 private:
  void ModusAnwenden();
};

class TFormKalibrierung : public QDialog {
 public:
  // One panel per axis of `geraet`, named by `achsnamen` in axis order.
  TFormKalibrierung(TEingabegeraetAchsen& geraet, const std::vector<std::string>& achsnamen,
                    const std::vector<std::string>& unbekannt, QWidget* eltern = nullptr);
  ~TFormKalibrierung() override;

  // The timer's work: every panel receives its axis's live value.
  void Aktualisieren();
  // "OK": the axes take their panels' values.
  void Uebernehmen();

  std::vector<TFrameKalibrierung*> Frames;
  QPlainTextEdit* MemoUnbekannt;
  QTimer* Timer;

 private:
  TEingabegeraetAchsen& geraet_;
};

// "Achsenkonfiguration": asks for the numbers of steps above and below the
// rest position; true on "OK" with both stored into the calibration.
bool StufenAbfragen(TKalibrierung& kalibrierung, QWidget* eltern);
// A desk's calibration (the RailDriver's and the DB desk's levers): the
// window with one panel per lever, named after its input; on "OK" every
// lever takes its panel's values.
void KalibrierungZeigen(TFahrpult& pult, QWidget* eltern);
// The device's calibration: the window for devices with axes, otherwise the
// note that the device needs none.
void GeraetKalibrieren(TEingabegeraet& geraet, QWidget* eltern);
