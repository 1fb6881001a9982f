#pragma once
// The window "Eingabegeräte": the keyboard layout choice with its grid and
// on-screen keyboard, one page per game controller, the use of the device
// families, reconnecting, and capturing inputs into the grids. It owns the
// input-device manager for the whole program run; closing it saves the
// layouts and the choices.
#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "input/RovuEingabegeraete.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TComboBoxVk;
class TFrameJoystick;
class TGitterTabelle;
class TStringGridVk;

class TFormEingabegeraete : public QDialog {
 public:
  // `iniBenutzen` says whether the desk libraries keep their use flags in
  // the ini file (none: in the registry), as the program's settings choose.
  // `geraeteSpaeter`: the game controllers and desks are set up by
  // GeraeteNachholen (at the latest when the window shows or a run polls),
  // not here: the program's start leaves them until its main window shows.
  explicit TFormEingabegeraete(QWidget* eltern = nullptr, std::function<bool()> iniBenutzen = {},
                               bool geraeteSpaeter = false);
  ~TFormEingabegeraete() override;

  // The keyboard layout choice (item n of "Vorauswahl").
  void VorauswahlGewaehlt(int n);
  // Frees and sets up every device again.
  void GeraeteNeuVerbinden();
  // The game controllers and desks the constructor left, with their pages;
  // nothing when it left none.
  void GeraeteNachholen();
  // The capture timer's work.
  void ZuordnungErfassen();
  void TastaturLaden();
  void TastaturSpeichern();
  void Drucken();
  // The key label of a scan code, or nullptr.
  TTastenSteuerelement* TastenSteuerelementSuchen(int32_t scancode);
  // The automatic and the quick assignment of the game controllers'
  // layouts, each in its window over this one's parent.
  void Autozuordnung();
  void Schnellzuordnung();
  // Scales the pauses of the two assignments (tests shorten them).
  double ZuordnungWartefaktor = 1.0;

  TEingabegeraeteVerwaltung Verwaltung;
  QTabWidget *PageControl, *JoystickSeiten, *FahrpultSeiten;
  TComboBoxVk* Vorauswahl;
  TStringGridVk* TastaturGitter;
  QWidget* Tastenfeld;
  QLabel* LabelBericht;
  QPushButton *ButtonLaden, *ButtonSpeichern, *ButtonDrucken, *ButtonNeuVerbinden, *ButtonSchliessen;
  QCheckBox *CheckJoysticks, *CheckFahrpulte, *CheckJoystickErfassen, *CheckFahrpultErfassen;
  QTimer* Timer;
  std::vector<TFrameJoystick*> JoystickFrames;
  // One page per desk, in the order of the manager's desks.
  std::vector<QWidget*> FahrpultFrames;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  void Einrichten();
  void Freigeben();
  // Saves the layouts; those that could not be written are named in one box.
  void LayoutsSpeichern();

  // Called for a desk before it is opened and after.
  void FahrpultSeiteAnlegen(TFahrpult& pult);
  void FahrpultSeiteFertig(TFahrpult& pult, bool behalten);

  std::unique_ptr<TGitterTabelle> tastaturTabelle_;
  // The key labels by scan code: the keyboard is shown anew key by key, and
  // a search by name among the labels for each would grow with their square.
  std::array<TTastenSteuerelement*, 256> tastenNachCode_{};
  QWidget* neueFahrpultSeite_ = nullptr;
  int naechsteDllNummer_ = 0;
  bool gezeigt_ = false;
  bool geraeteSpaeter_ = false;
};
