#pragma once
// "Zug-Editor": one train of the timetable: its base data, where it enters
// the route, its booklet options, its composition and its timetable. Base
// data, entry point and composition are copied into the form and written
// back only on OK; every timetable action goes straight to the train, so
// those changes stand even when the editor is cancelled.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/ui/ZugEditorUmgebung.h"

class QAction;
class TAktionsListe;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TComboBoxVk;
class TDatumZeitWahl;
class TEditVk;
class TFormStreckenplan2D;
class TLabeledEditVk;
class TOpenDialogVk;
class TSaveDialogVk;
class TSpinEditVk;
class TTreeViewCheckBox;
class TSignal;
class TStreckenelement;
struct TGleisPosition;
class TStwFahrplanEintrag;
class TZug;
class TZugverbandBaum;
struct TDLR_ZugInfo;

class TFormZugEditor : public QDialog {
 public:
  TFormZugEditor(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern = nullptr);
  ~TFormZugEditor() override;

  // Fills the controls from the train; takes them back (on OK).
  void Fuellen();
  void Zurueckschreiben();
  void AufgleispunktAktualisieren();
  // The selection handling of the timetable tree.
  void EintragGewaehlt();
  TStwFahrplanEintrag* AktuellerEintrag() const { return aktuell_; }
  TStreckenelement* Aufgleiselement() const { return aufgleisElement_; }

  // --- Base data ---
  QTabWidget* Seiten;
  TLabeledEditVk* LabeledEditVkZugGattung;
  TLabeledEditVk* LabeledEditVkZugNr;
  TLabeledEditVk* LabeledEditVkZuglauf;
  TLabeledEditVk* LabeledEditVkPrio;
  TComboBoxVk* ComboBoxVkFahrplangruppe;
  TComboBoxVk* ComboBoxVkBremsstellungZug;
  TLabeledEditVk* LabeledEditVkvMaxAnfang;
  TLabeledEditVk* LabeledEditVkAnfangsbefehl;
  TSpinEditVk* SpinEditVkSignalrekursionstiefe;
  QButtonGroup* RadioGroupZugTyp;
  QRadioButton* RadioButtonAufgleisFahrstrasse;
  TEditVk* EditVkAufgleisFahrstrasse;
  QTreeWidget* TreeViewEinsatzFahrstrasse;
  QPushButton* ButtonZugFahrstrasse;
  QRadioButton* RadioButtonAufgleisRefPkt;
  TComboBoxVk* ComboBoxVkAufgleisreferenzStr;
  TComboBoxVk* ComboBoxVkAufgleisreferenzNr;
  // --- Booklet ---
  QCheckBox* CheckBoxBuchfahrplanAutom;
  TLabeledEditVk* LabeledEditVkBuchfahrplanRohdatei;
  QPushButton* ButtonRohdatei;
  QCheckBox* CheckBoxBuchfahrplanGrafikvorgeben;
  TLabeledEditVk* LabeledEditVkBuchfahrplanBMPdatei;
  QPushButton* ButtonBMPdatei;
  QCheckBox* CheckBoxBuchfahrplanEinfach;
  QLabel* LabelBuchdllfplStil;
  TComboBoxVk* ComboBoxVkBuchdllfplStil;
  // --- Composition ---
  TZugverbandBaum* TreeViewFzg;
  // --- Timetable ---
  QTreeWidget* TreeViewFahrplan;
  TComboBoxVk* ComboBoxVkBetrStelle;
  QCheckBox* CheckBoxDurchfahrt;
  TDatumZeitWahl* Ankunft;
  TDatumZeitWahl* Abfahrt;
  TSpinEditVk* SpinEditVkAufenthalt;
  TComboBoxVk* ComboBoxVkZielBetrStelle;
  TSpinEditVk* SpinEditVkRekursionstiefeAkt;
  QListWidget* CheckListBoxSignale;
  QListWidget* CheckListBoxFahrstrassen;
  QTableWidget* StringGridVkEreignisse;
  TSpinEditVk* SpinEditVkErsatzsignal;
  TTreeViewCheckBox* TreeViewCheckBoxFahrplanBaum;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;
  // "Streckenplan...": the route's 2D plan beside the editor, made on first use.
  QPushButton* BitBtnStreckenplan2D;
  TFormStreckenplan2D* Streckenplan = nullptr;

  // Every action of the form by its name ("ActionFahrzeugAnfuegen", ...).
  QAction* Aktion(const char* name) const;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkFahrzeug;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkZugverband;
  std::unique_ptr<TSaveDialogVk> SaveDialogVkZugverband;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkDatei;
  // The research interface's record of the train (none: its action does nothing).
  TDLR_ZugInfo* DLRZugInfo = nullptr;
  // How the node dialogs and the further settings are shown (tests answer
  // them; the defaults run them modally). True when the node changed.
  std::function<bool(TZugBaumKnoten&)> KnotenEinstellungen;
  std::function<bool(TZug&)> WeitereEinstellungen;

 private:
  void Aufbauen();
  void StreckenplanZeigen();
  QWidget* GrunddatenSeite();
  QWidget* BuchfahrplanSeite();
  QWidget* FahrzeugSeite();
  QWidget* FahrplanSeite();
  QAction* NeueAktion(const char* name, const QString& text, std::function<void()> tun);
  void BuchfahrplanOptionen();
  void AufgleisOptionen();
  void ReferenzpunkteFuellen();
  void BuchdllWaehlen();
  void DateiWaehlen(TLabeledEditVk* edit, uint64_t filter, uint8_t start);
  // Timetable actions.
  int EintragIndex() const;
  // The timetable tree rebuilt, then the entry chosen again.
  void FahrplanNeu(TStwFahrplanEintrag* auswahl);
  // Selects the node carrying the entry, shows the entry and focuses the tree.
  void EintragAuswaehlen(TStwFahrplanEintrag* auswahl);
  // The signals of the current entry's operating point that can follow the
  // search start, and the train routes of a signal that lead on to the
  // target operating point.
  void SignallisteFuellen(TStrecke& strecke, const TGleisPosition& start);
  void FahrstrassenlisteFuellen(TStrecke& strecke, TSignal& signal);
  void GrunddatenUebernehmen();
  void FahrstrassenUebernehmen();
  void AnkunftGeaendert();
  void SignalVerschieben(int richtung);
  // The way tree from the search start, and taking its checked nodes over.
  QWidget* FahrwegSeite(QWidget* eltern);
  void FahrwegBaumAufbauen();
  void FahrwegUebernehmen();

  TZug& zug_;
  TZugEditorUmgebung umgebung_;
  TStwFahrplanEintrag* aktuell_ = nullptr;
  TStreckenelement* aufgleisElement_ = nullptr;
  bool aufgleisRichtung_ = true;
  TStreckenelement* suchElement_ = nullptr;
  bool suchRichtung_ = true;
  bool fuellt_ = false;
  std::vector<std::string> dllPfade_, dllTexte_;
  bool dllGeaendert_ = false;
  QString vAnfangText_;
  std::unique_ptr<TAktionsListe> aktionen_;
};

// Runs the editor on the train (the timetable's groups and start time in
// `umgebung`); its modal result: 1 OK, 2 cancelled. `zeigen` shows the form
// (the default runs it modally).
int ZugBearbeiten(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern = nullptr,
                  std::function<int(TFormZugEditor&)> zeigen = {});
