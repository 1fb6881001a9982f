#pragma once
// The assignment page of one device: its grid, the buttons that load, save,
// calibrate and (where the page has it) clear its layout, the Del key that
// clears a cell and the input menu on the right button.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "input/ui/ZuordnungsGitter.h"

class QFileDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TDateiDialogVk;

class TFrameGeraet : public QWidget {
 public:
  // `endung` is the layout files' ending (without the point) and `dateiTypen`
  // the rows of the file-type table the dialogs offer, the first preselected.
  TFrameGeraet(QWidget* eltern, std::string endung, std::initializer_list<unsigned> dateiTypen,
               bool mitLoeschen);
  ~TFrameGeraet() override;

  // Gives the device this page's grid and binds the buttons to it.
  void Binden(TEingabegeraet& geraet);
  void Laden();
  void Speichern();
  void Loeschen();

  TStringGridVk* Gitter;
  QPushButton *ButtonOeffnen, *ButtonSpeichern, *ButtonEigenschaften, *ButtonLoeschen = nullptr;
  // Asked before every assignment is cleared (tests answer it themselves).
  std::function<bool()> LoeschenBestaetigen;
  // How the load and save dialogs are shown; empty: modally.
  std::function<bool(QFileDialog&)> DialogZeigen;

 protected:
  bool eventFilter(QObject* ziel, QEvent* e) override;
  // The row of buttons, for a page to add its own controls to.
  QHBoxLayout* Knoepfe;

 private:
  void DialogEinrichten(TDateiDialogVk& d) const;

  std::string endung_;
  uint64_t dateiTypen_ = 0;
  unsigned startTyp_ = 0;
  std::unique_ptr<TGitterTabelle> tabelle_;
  TEingabegeraet* geraet_ = nullptr;
};

// The indicator of one button on a desk's test display: a small field in
// its own colour, red while the button is pressed.
QLabel* LampeErzeugen(QWidget* eltern, const QString& name);
void LampeSetzen(QLabel* lampe, bool an);
