#pragma once
// The signal placement assistant ("Signal-Assistent"): one form class for
// two pages. Page 1 asks the signal's operating point, signal box, name,
// where it stands relative to the track end and its type; page 2 holds one
// block per assistant entry of the signal file (a choice of variants with
// preview pictures, a check list of additions, or a text), built on the
// form at run time.
#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "track/Signal.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TFileLabel;
class TLabeledEditVk;

class TFormSignalassistent : public QDialog {
 public:
  explicit TFormSignalassistent(QWidget* eltern = nullptr);

  // "_" and the name counter, which then counts on.
  std::string NummerAnhaengen();
  // Client height: header picture, upper bevel, `hoehe`, lower bevel, bottom panel.
  void HoeheAnpassen(int hoehe);
  // A page-2 radio group's click: shows the preview of its selected option.
  void RadioGroupOptionClick(QButtonGroup* gruppe);
  void RadioGroupStandortClick();

  QLabel* ImageInfobildoben;
  QLabel* LabelSignalAssistent;
  QFrame* BevelOben;
  QFrame* BevelUnten;
  QWidget* PanelEingabe;
  QVBoxLayout* EingabeLayout;
  QWidget* PanelGrunddaten;
  QWidget* PanelUnten;
  TFileLabel* FileLabelDateiInfo;
  QPushButton* BitBtnWeiter;
  QPushButton* BitBtnEnde;
  QComboBox* ComboBoxBetrStelle;
  QComboBox* ComboBoxStw;
  TLabeledEditVk* LabeledEditVkSigName;
  TLabeledEditVk *LabeledEditVkx, *LabeledEditVky, *LabeledEditVkz;
  TLabeledEditVk *LabeledEditVkphix, *LabeledEditVkphiy, *LabeledEditVkphiz;
  QPushButton *SpeedButtonPktKopieren, *SpeedButtonPktEinfuegen, *SpeedButtonPhiKopieren, *SpeedButtonPhiEinfuegen,
      *SpeedButtonAnker;
  QGroupBox* RadioGroupStandort;
  QButtonGroup* StandortKnoepfe;  // item 0 "Individuell", 1 "Import an markierten Ankerpunkt", then the file's
  QGroupBox* RadioGroupSignaltyp;
  QButtonGroup* SignaltypKnoepfe;

  int32_t Namenszaehler = 0;
  std::vector<QButtonGroup*> Vorschaugruppen;
  std::vector<QLabel*> Vorschaubilder;
  std::vector<QStringList> Vorschaudateien;

 private:
  void AnkerpunktPruefen();
};

// Page 1 as the signal creation shows it: the route's operating points and
// signal boxes, the given names ("@" empties a field) and the options of the
// file's position entry after the two fixed items.
void SignalassistentSeite1Fuellen(TFormSignalassistent& f, const std::vector<std::string>& betriebsstellen,
                                  const std::vector<std::string>& stellwerke, const std::string& betriebsstelle,
                                  const std::string& stellwerk, const std::string& signalname,
                                  const TSignalAssistent& assistent, bool ankerMarkiert);

// What page 2 offers for each entry of the file other than the position
// entry, in file order.
struct TSignalassistentBlock {
  uint8_t Art = 0;
  QButtonGroup* Radio = nullptr;   // kind 1
  QListWidget* Liste = nullptr;    // kind 2
  QLabel* Text = nullptr;          // kind 3
};

// Builds page 2's blocks on `f` (file `signaldatei`, preview files relative
// to `datenordner`). A default option or mask bit beyond an entry's options
// is limited to them. The blocks in file order.
std::vector<TSignalassistentBlock> SignalassistentSeite2Aufbauen(TFormSignalassistent& f,
                                                                 const TSignalAssistent& assistent,
                                                                 const std::string& signaldatei,
                                                                 const std::string& datenordner);
// The answers of page 2: per block the chosen item (radio) or the check mask.
std::vector<int32_t> SignalassistentSeite2Auslesen(const std::vector<TSignalassistentBlock>& bloecke);
