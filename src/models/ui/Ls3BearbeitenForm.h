#pragma once
// The property dialog of a landscape file ("ls3-Datei bearbeiten"): its
// linked files with placement and visibility, its mesh subsets, animations,
// anchor points and (hidden) 3D sounds, all as text grids. The landscape
// object fills the grids, installs the callbacks and converts the text back
// on OK; the dialog itself validates nothing. With it: the link dialog, the
// coordinate dialog of "Alle verschieben..." and the key-point dialog.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TFrameSoundBearbeiten;
class TLabeledEditVk;
class TStringGridVk;

// Columns of the links grid.
namespace Ls3Spalte {
inline constexpr int Datei = 1, X = 2, PhiX = 5, LOD = 8, Radius = 9, SichtbarVon = 10, SichtbarBis = 11,
                     Billboard = 12, Schreibschutz = 13, SkalX = 14, Vorladen = 17, Kachel = 18, Detailkachel = 19,
                     Helligkeit = 20, Gruppe = 21, Einbinden = 22, Anzahl = 23;
}

class TFormls3Bearbeiten : public QDialog {
 public:
  explicit TFormls3Bearbeiten(QWidget* eltern = nullptr);

  void NurLesenSetzen(bool nurLesen);
  bool NurLesen() const { return nurLesen_; }
  // Fills a new row at the current row with the defaults for `datei`.
  void DateiZeileEinfuegen(const QString& datei);
  // Enables "Datei bei OK einbinden" for a row whose file is a landscape file.
  void EinbindenPruefen();

  QTabWidget* Seiten;
  TStringGridVk* StringGridVkVerknuepfungen;
  TStringGridVk* StringGridVkMeshes;
  TStringGridVk* StringGridVkAnimationen;
  TStringGridVk* StringGridVkVerknAnimation;
  TStringGridVk* StringGridVkMeshAnimation;
  TStringGridVk* StringGridVkAnker;
  TStringGridVk* StringGridVkSounds;
  TFrameSoundBearbeiten* FrameSound;  // bound to the selected sound
  TLabeledEditVk* LabeledEditVkDateiname;
  QLabel* LabelDreiecke;
  std::vector<std::string> Kategorien, Arten, AniFunktionen;

  QAction *ActionDateiHinzufuegen, *ActionDateiLoeschen, *ActionAlleLoeschen, *ActionDateiEinbinden,
      *ActionAlleEinbinden, *Action_SortierenDatei, *Action_SortierenX, *Action_SortierenY, *Action_SortierenZ,
      *ActionNachOben, *ActionNachUnten, *ActionVerknBearbeiten, *ActionPunktKopieren, *ActionPunktEinfuegen,
      *ActionKOverschieben, *ActionXImport, *ActionMeshBearbeiten, *ActionMeshNachOben, *ActionMeshNachUnten,
      *ActionAnimationNeueZeile, *ActionAnimationNeueSpalte, *ActionAnimationZeileLoeschen, *ActionMeshAnimation,
      *ActionVerknAnimation, *ActionMeshAnimationNeu, *ActionVerknAnimationNeu, *ActionMeshAnimationLoeschen,
      *ActionVerknAnimationLoeschen, *ActionAnkerNeu, *ActionAnkerLoeschen, *ActionAnkerNachOben,
      *ActionAnkerNachUnten, *ActionAnkerPunktKopieren, *ActionAnkerPunktEinfuegen, *ActionAnkerKopieren,
      *ActionAnkerEinfuegen, *ActionAnkerNeueDatei, *ActionSoundNeu, *ActionSoundLoeschen, *Action_DateiInfo,
      *ActionDateiName, *ActionOK, *ActionAbbrechen;

  // The landscape object's callbacks; each may be empty.
  std::function<void(const std::string& datei)> XImportieren;
  std::function<int32_t(int32_t subset, bool nurLesen)> SubsetBearbeiten;
  std::function<int32_t(bool verknuepfung, int32_t index, bool nurLesen)> AnimationBearbeiten;
  std::function<void(bool verknuepfung)> AnimationNeu;
  std::function<void(bool verknuepfung, int32_t index)> AnimationLoeschen;
  std::function<void()> AnimationsGridsFuellen;
  std::function<void(int32_t index)> SoundWaehlen;
  std::function<void()> SoundNeu;
  std::function<void()> SoundLoeschen;
  std::function<void(int32_t index)> SoundGeaendert;
  std::function<void()> DateiInfo;
  // How the file dialogs ask (tests answer them): the chosen files relative
  // to the data folder; empty when cancelled.
  std::function<std::vector<std::string>(const QString& titel, bool mehrere)> DateienWaehlen;

 private:
  QAction* Aktion(const char* name, const QString& text);
  // Row actions need a chosen row (`index` counts from the first data row);
  // without one the user is told so and nothing is called.
  bool ZeileGewaehlt(int index);
  void Verschieben();
  void VerknuepfungBearbeiten();
  void PunktKopieren(TStringGridVk& g);
  void PunktEinfuegen(TStringGridVk& g);
  void AnkerKopieren();
  void AnkerEinfuegen();

  bool nurLesen_ = false;
};

// "Koordinaten": x and y of a move (the UTM/module choice is hidden by the caller).
class TFormKOAbfrage : public QDialog {
 public:
  explicit TFormKOAbfrage(QWidget* eltern = nullptr);
  TLabeledEditVk* LabeledEditVkx;
  TLabeledEditVk* LabeledEditVky;
  QComboBox* RadioGroupArt;  // "UTM-Koordinate", "Modulkoordinate"
  QPushButton* ButtonOK;
};

// "Verknüpfung bearbeiten": one row of the links grid.
class TFormls3VerknBearbeiten : public QDialog {
 public:
  explicit TFormls3VerknBearbeiten(QWidget* eltern = nullptr);
  // From and to row `zeile` of the grid.
  void Fuellen(const TStringGridVk& g, int zeile);
  void Zurueckschreiben(TStringGridVk& g, int zeile) const;
  void NurLesenSetzen(bool nurLesen);

  // One edit per text column (1-7, 9-11, 14-17, 20); check boxes for 12, 13, 18, 19, 22.
  std::array<TLabeledEditVk*, Ls3Spalte::Anzahl> Edits{};
  std::array<QCheckBox*, Ls3Spalte::Anzahl> Haken{};
  QListWidget* CheckListBoxLOD;
  QComboBox* ComboBoxVkGruppe;
  QPushButton* ButtonOK;
  QPushButton* SpeedButton180Grad;
  // Position and angles (as shown, in degrees) to and from the clipboard as vectors.
  QPushButton *SpeedButtonPktKopieren, *SpeedButtonPktEinfuegen, *SpeedButtonPhiKopieren, *SpeedButtonPhiEinfuegen;
  QPushButton* ButtonDatei;
  // How the browse button chooses a file (relative to the data folder; empty when cancelled).
  std::function<std::string()> DateiWaehlen;
};

// "Animation bearbeiten": the key points of one mesh or link animation.
class TFormAnimationBearbeiten : public QDialog {
 public:
  explicit TFormAnimationBearbeiten(QWidget* eltern = nullptr);
  TLabeledEditVk* LabeledEditVkAniNr;   // "Animations-Nr."
  TLabeledEditVk* LabeledEditVkGeschw;  // "Geschwindigkeit"
  TLabeledEditVk* LabeledEditVkIndex;   // "Zeilenindex"
  TStringGridVk* StringGridVkAnimation;
};
