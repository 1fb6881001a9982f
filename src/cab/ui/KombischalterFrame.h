#pragma once
// Tab "Kombischalter": the notches of a combined controller with their
// assignments, time locks and couplings. The page edits a working copy; the
// controller changes only with the page's main "Übernehmen". A notch's local
// "Übernehmen" takes the grids into the working copy's selected notch.
#include <memory>
#include <vector>

#include "cab/ui/FstFunktionFrames.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFstFunktionKombischalter;
class TKombiSchalterRaste;

// The notch's assignment texts as the notch grid shows them.
QString RastenText(const TKombiSchalterRaste& raste);

class TFrameRovuFstFunktionalitaetKombischalter : public TFstFunktionFrame {
 public:
  // `kopie`: the working copy, kept by the editor for the function.
  TFrameRovuFstFunktionalitaetKombischalter(TFstFunktionKombischalter& schalter, TFstFunktionKombischalter& kopie,
                                            const TFstEditorListen& listen, QWidget* eltern = nullptr);

  void Fuellen() override;
  // Shows the notches of the working copy, selecting `zeile`.
  void RastenZeigen(int zeile);
  // Shows the selected notch's assignments and settings.
  void RasteZeigen();
  // The local "Übernehmen": grids and settings into the selected notch.
  void RasteUebernehmen();
  // "Vorschlagen...": the proposal replaces the working copy's notches.
  void Vorschlagen();

  QTableWidget* GridRasten;     // "Funktion", "Koppelung"
  QTableWidget* GridBelegung;   // function, value, meaning
  QLineEdit* EditSperrZeit;
  QCheckBox *CheckSperreRauf, *CheckSperreRunter;
  QComboBox *ComboKoppelSchalter, *ComboKoppelart;
  QLineEdit* EditRastenNummer;
  QPushButton *ButtonNeueRaste, *ButtonRasteLoeschen, *ButtonRasteHoch, *ButtonRasteRunter;
  QPushButton *ButtonBelegungNeu, *ButtonBelegungLoeschen, *ButtonRasteUebernehmen, *ButtonVorschlagen;
  TFstFunktionKombischalter& Kopie;

 protected:
  void WerteUebernehmen() override;

 private:
  void BelegungZeile(int zeile, uint8_t funktion, float parameter);
  void KoppelungFreigeben();
  TFstFunktionKombischalter& schalter_;
  // The values the assignment grid showed, so untouched rows keep them exactly.
  std::vector<std::pair<QString, float>> gezeigteWerte_;
};
