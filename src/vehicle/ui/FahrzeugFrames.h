#pragma once
// The pages of the simple vehicle components: base data with the tail
// lamps, a variant with its files and period of use, an external vehicle
// file, an individual value.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vehicle/ui/KomponentenFrame.h"

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QPushButton;
class TComboBoxVk;
class TExterneDatei;
class TFahrzeugGrunddaten;
class TFahrzeugIndividuell;
class TFahrzeugVariante;
class TStringGridVk;
struct TSchlusslicht;

// How the editor asks the main window to open a data file (a name relative
// to the data folder); nothing happens while none is set.
using TDateiOeffnen = std::function<void(const std::string& dateiname)>;
extern TDateiOeffnen FahrzeugEditorDateiOeffnen;

// The grid of one end's tail lamps, with its pop-up menu.
class TSchlusslichtGitter {
 public:
  TSchlusslichtGitter(const QString& titel, std::vector<TSchlusslicht>& lampen, QWidget* eltern);
  void Fuellen();
  // Rows whose six cells are all filled; a row shown unchanged keeps its lamp.
  void Uebernehmen();
  void Kopieren();
  void Einfuegen();

  TStringGridVk* Gitter;
  QMenu* Menue;

 private:
  std::vector<TSchlusslicht>& lampen_;
  std::vector<TSchlusslicht> gezeigt_;
  std::vector<QStringList> gezeigtText_;
};

class TFrameRovuFahrzeugGrunddaten : public TKomponentenFrame {
 public:
  TFrameRovuFahrzeugGrunddaten(TFahrzeugGrunddaten& daten, QWidget* eltern = nullptr);
  ~TFrameRovuFahrzeugGrunddaten() override;
  void Fuellen() override;
  // "Rollwid. Vorschlagen": mass x 9.81 x 0.002.
  void RollwiderstandVorschlagen();

  TLabeledEditVk *EditHoechstgeschwindigkeit, *EditMasse, *EditRollwiderstand;
  QPushButton* ButtonRollwiderstand;
  std::unique_ptr<TSchlusslichtGitter> SchlussVorne, SchlussHinten;

 protected:
  void WerteUebernehmen() override;
  bool EintraegeVollstaendig() override;
};

class TFrameRovuFahrzeugVariante : public TKomponentenFrame {
 public:
  TFrameRovuFahrzeugVariante(TFahrzeugVariante& variante, QWidget* eltern = nullptr);
  void Fuellen() override;

  void FarbgebungWaehlen();
  void AussenansichtWaehlen();
  void FuehrerstandWaehlen();
  void KeinFuehrerstandKlick();
  // "Führerstand bearbeiten..." is enabled only with a cab editor and a cab file to open.
  void FuehrerstandKnopfFreigeben();
  void EinsatzKeineAngabe(int welche);
  void EintraegeEinfuegen();
  void ZeileLoeschen();
  void DateiAendern();
  void DateiImEditorOeffnen();

  TLabeledEditVk *EditBR, *EditBeschreibung, *EditFarbgebung, *EditAussenansicht, *EditFuehrerstand;
  QPushButton *ButtonFarbgebung, *ButtonAussenansicht, *ButtonFuehrerstand;
  // "Führerstand bearbeiten...": opens the cab file shown in the cab editor.
  QPushButton* ButtonFuehrerstandBearbeiten;
  // The cab editor above the vehicle installs itself here; without it the button is disabled.
  static inline std::function<void(const std::string& dateiname)> FuehrerstandBearbeiten;
  QCheckBox* CheckBoxKeinFuehrerstand;
  QDateTimeEdit* DatumEinsatz[2];   // "Einsatz ab", "Einsatz bis"
  QLabel* LabelEinsatz[2];
  QCheckBox* CheckBoxKeineAngabe[2];
  TComboBoxVk* ComboBoxTuersystem;
  TStringGridVk* GitterExterneDateien;
  QMenu* MenueExterneDateien;
  // The file dialogs (tests answer them); the chosen names with folders.
  std::function<QStringList(const QString& filter, bool mehrere)> DateienWaehlen;

 protected:
  void WerteUebernehmen() override;

 private:
  void ExterneDateienZeigen();
  TFahrzeugVariante& variante_;
  double gezeigtesDatum_[2] = {0, 0};
};

class TFrameRovuExterneDatei : public TKomponentenFrame {
 public:
  TFrameRovuExterneDatei(TExterneDatei& datei, QWidget* eltern = nullptr);
  void DateiWaehlen();

  TLabeledEditVk* EditDatei;  // "Externe Datei"
  QPushButton *ButtonDatei, *ButtonOeffnen;
  std::function<QString()> DateiDialog;
};

class TFrameRovuFahrzeugIndividuell : public TKomponentenFrame {
 public:
  TFrameRovuFahrzeugIndividuell(TFahrzeugIndividuell& individuell, QWidget* eltern = nullptr);
  TComboBoxVk* ComboBoxGroesse;  // "Physikalische Größe"
};

// Converts between the stored date-time (days since 1899-12-30) and Qt's.
class QDateTime;
QDateTime FahrzeugDatumAusTagen(double tage);
double TageAusDatumZeit(const QDateTime& zeit);
