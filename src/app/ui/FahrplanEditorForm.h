#pragma once
// "Fahrplan-Editor": the loaded timetable: its start time, order
// configuration and welcome page, its route modules and UTM origin, and its
// trains (added from files, made with the wizard, edited, deleted, given a
// booklet library). Trains and modules change at once; the file changes
// only by saving, and the main window reloads the timetable afterwards.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/StwFahrplan.h"
#include "run/ui/ZugEditorUmgebung.h"

class QAction;
class TAktionsListe;
class QTabWidget;
class QTreeWidget;
class TComboBoxVk;
class TDatumZeitWahl;
class TFahrplanBaumAnsicht;
class TFormZugAssistent;
class TFormZugEditor;
class TLabeledEditVk;
class TOpenDialogVk;
class TSaveDialogVk;
class TSpinEditVk;
class TZug;

class TFormFahrplanEditor : public QDialog, public TFahrplanEditor {
 public:
  TFormFahrplanEditor(TStwFahrplan& fahrplan, TStrecke* strecke, TStwStellwerksVerwaltung* stellwerke,
                      QWidget* eltern = nullptr);
  ~TFormFahrplanEditor() override;

  // --- The timetable's side ---
  void AnfangsZeitSetzen(double zeit) override;
  double AnfangsZeit() const override;
  void DateienSetzen(const TDatei& befehlsKonfiguration, const TDatei& begruessung) override;
  void DateienLesen(TDatei& befehlsKonfiguration, TDatei& begruessung) const override;
  TFahrplanBaum& Zugbaum() override;
  TFahrplanBaum& Modulbaum() override;
  void UTMSetzen(const TUTMInfo& utm) override;
  TUTMInfo UTMLesen() const override;
  int32_t Zeigen() override;

  QAction* Aktion(const char* name) const;

  QTabWidget* Seiten;
  TDatumZeitWahl* Startzeit;
  TLabeledEditVk* LabeledEditVkBefehlskonfiguration;
  TLabeledEditVk* LabeledEditVkBegruessungsdatei;
  TSpinEditVk* SpinEditVkUTM_NS;
  TSpinEditVk* SpinEditVkUTM_WE;
  TSpinEditVk* SpinEditVkUTM_Zone;
  TLabeledEditVk* LabeledEditVkUTMZone2;
  QTreeWidget* TreeViewZuege;
  QTreeWidget* TreeViewStreckenModule;
  TComboBoxVk* ComboBoxVkBuchdllfplStil;
  // "x [m]", "y [m]", "z [m]", "phi x [°]", "phi y [°]", "phi z [°]" of the selected module.
  TLabeledEditVk* Versatz[6];
  std::unique_ptr<TOpenDialogVk> OpenDialogVkZug;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkModul;
  std::unique_ptr<TOpenDialogVk> OpenDialogVkDatei;
  std::unique_ptr<TSaveDialogVk> SaveDialogVkFahrplan;
  // How the form itself, the wizard and the train editor are shown, and how
  // a failed save is told (tests answer them; the defaults are modal).
  std::function<int(TFormFahrplanEditor&)> FormZeigen;
  std::function<int(TFormZugAssistent&)> AssistentZeigen;
  std::function<int(TFormZugEditor&)> ZugEditorZeigen;
  std::function<void(const QString&)> FehlerZeigen;

 private:
  QAction* NeueAktion(const char* name, const QString& text, std::function<void()> tun);
  TZugEditorUmgebung Umgebung() const;
  TZug* GewaehlterZug() const;
  void ZugBearbeitenAktion();
  void NeuerZug();
  void ZuegeHinzufuegen();
  void ZugLoeschen();
  void ModuleLaden();
  bool Speichern(const std::string& name);
  void SpeichernUnter();
  void DateiWaehlen(TLabeledEditVk* edit, uint64_t filter, uint8_t start);
  // Widens the train list so that every line shows whole.
  void ZuglisteBreiteAnpassen();

  TStwFahrplan& fahrplan_;
  TStrecke* strecke_;
  TStwStellwerksVerwaltung* stellwerke_;
  std::unique_ptr<TFahrplanBaumAnsicht> zugbaum_, modulbaum_;
  std::unique_ptr<TAktionsListe> aktionen_;
  std::vector<std::string> dllPfade_;
};
