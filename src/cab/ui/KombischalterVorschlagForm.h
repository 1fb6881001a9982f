#pragma once
// The notch proposal of a combined controller: two ranges of notches around
// a middle notch, each with its function, maximum and coupling, or one of the
// presets for the main switch, the direction switch and the pantograph.
#include <QDialog>
#include <QStringList>

#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "foundation/ui/LabeledEditVk.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// Notches of each range: the two and the middle stay within the 1000
// positions a switch may have.
inline constexpr int32_t KombischalterVorschlagAnzahlMax = 499;

class TFormKombischalterVorschlagen : public QDialog {
 public:
  // `funktionen`: the cab's function names, offered as coupled controllers.
  explicit TFormKombischalterVorschlagen(const QStringList& funktionen, QWidget* eltern = nullptr);

  // The inputs as they stand.
  TKombischalterVorschlag Vorschlag() const;
  // A preset (0 "Individuell", 1 "Hauptschalter", 2 "Richtungsschalter",
  // 3 "Stromabnehmer"): fills the inputs and disables them, or frees them.
  void Vorlage(int nummer);

  QRadioButton* Vorlagen[4];
  // Number fields: each notch count 0..KombischalterVorschlagAnzahlMax, the
  // start position a notch of the most a controller can have.
  TLabeledEditVk *EditAnzahlUnten, *EditAnzahlOben, *EditMaxUnten, *EditMaxOben, *EditAnfangsposition;
  QComboBox *ComboFunktionUnten, *ComboFunktionMitte, *ComboFunktionOben;
  QComboBox *ComboKoppelartUnten, *ComboKoppelartOben, *ComboKoppelschalterUnten, *ComboKoppelschalterOben;
  QCheckBox *CheckMitteUnten, *CheckMitteOben, *CheckFedertOben, *CheckFedertUnten;
};
