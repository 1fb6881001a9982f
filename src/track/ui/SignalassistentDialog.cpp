/*
 * Runs the two pages of the assistant as modal forms and turns what was entered into the caller's
 * data. Each call builds its own form, has the page functions fill it, waits in exec() and reads
 * the widgets back only when the form ended with result 1. With another result it returns false
 * and leaves the caller's values as they were.
 */
#include "track/ui/SignalassistentDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <algorithm>
#include <QComboBox>

#include "foundation/ui/LabeledEditVk.h"
#include "track/ui/SignalassistentForm.h"

bool TSignalassistentDialog::Grunddaten(const std::vector<std::string>& betriebsstellen,
                                        const std::vector<std::string>& stellwerke, const TSignalAssistent& assistent,
                                        bool ankerMarkiert, TSignalGrunddaten& d) {
  TFormSignalassistent f(FEltern);
  SignalassistentSeite1Fuellen(f, betriebsstellen, stellwerke, d.Betriebsstelle, d.Stellwerk, d.Signalname, assistent,
                               ankerMarkiert);
  // A stored type beyond the last button falls back to button 0, since button() would give null
  // for it.
  f.SignaltypKnoepfe->button(d.SignalTyp < f.SignaltypKnoepfe->buttons().size() ? d.SignalTyp : 0)->setChecked(true);
  if (f.exec() != 1) return false;
  d.Betriebsstelle = f.ComboBoxBetrStelle->currentText().toStdString();
  d.Stellwerk = f.ComboBoxStw->currentText().toStdString();
  d.Signalname = f.LabeledEditVkSigName->text().toStdString();
  // The id is 0 or 1 for the two fixed choices and 2 onwards for options from the signal file.
  d.Standort = f.StandortKnoepfe->checkedId();
  d.Platzierung.p = {f.LabeledEditVkx->GetSingle(), f.LabeledEditVky->GetSingle(), f.LabeledEditVkz->GetSingle()};
  d.Platzierung.phi = {f.LabeledEditVkphix->GetWinkel(), f.LabeledEditVkphiy->GetWinkel(),
                       f.LabeledEditVkphiz->GetWinkel()};
  // checkedId() is -1 with nothing selected, which the cast would turn into 255.
  d.SignalTyp = static_cast<uint8_t>(std::max(0, f.SignaltypKnoepfe->checkedId()));
  return true;
}

bool TSignalassistentDialog::Optionen(const TSignalAssistent& assistent, const std::string& signaldatei,
                                      std::vector<int32_t>& antworten) {
  TFormSignalassistent f(FEltern);
  const std::vector<TSignalassistentBlock> bloecke = SignalassistentSeite2Aufbauen(
      f, assistent, signaldatei, FDatenordner);
  if (f.exec() != 1) return false;
  antworten = SignalassistentSeite2Auslesen(bloecke);
  return true;
}
