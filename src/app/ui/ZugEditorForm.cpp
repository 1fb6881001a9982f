/*
 * Builds the tabbed dialog that edits one train and carries the values between the train and the
 * controls. ZugBearbeiten drives it: the constructor creates the pages, Fuellen loads the train
 * into them, and Zurueckschreiben copies the fields back once the result is 1. Handlers in between
 * keep the controls consistent, deriving what is enabled from the current choices and resolving
 * the entry point to a track element and direction. Two flags matter to that flow: fuellt_ holds
 * back the entry point update while loading, and dllGeaendert_ tells a library chosen by the user
 * from one merely shown.
 */
#include "app/ui/ZugEditorForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/EditVk.h"
#include "app/ui/AktionsListe.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/StreckenplanZeichnen.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "network/ui/DLRZugInfoForm.h"
#include "platform/dynlib/DynamicLibrary.h"
#include "run/BuchfahrplanDll.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/EintragBaumAnsicht.h"
#include "run/ui/FahrplanWeitereEinstellungenForm.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Rovu3Strecke.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuBremseBasis.h"

namespace {

// Q and S convert between the train's std::string values and Qt's texts, in both directions as
// UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Put before a plain library name both when Fuellen compares the stored name and when
// Zurueckschreiben stores a new one, so a changed prefix would keep older trains from matching by
// path. The closing backslash is needed because the name is appended directly.
const char* const kBuchdllOrdner = "_InstSetup\\lib\\Buchfahrplan\\";

}  // namespace

// Creates dialogs and pages but reads nothing from the train; the controls keep their defaults
// until Fuellen runs.
TFormZugEditor::TFormZugEditor(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern)
    : QDialog(eltern), zug_(zug), umgebung_(umgebung), aktionen_(std::make_unique<TAktionsListe>()) {
  setObjectName(QStringLiteral("FormZugEditor"));
  setWindowTitle(QStringLiteral("Zug-Editor"));
  OpenDialogVkFahrzeug = std::make_unique<TOpenDialogVk>();
  // The mask has one bit per permitted filter number, and RovuFilterStart names one of them: here
  // bits 9 and 36 are set and 9 is the start. The shifted one must be 64 bits wide, since shifts
  // by 36 or 53 exceed a 32-bit int.
  OpenDialogVkFahrzeug->RovuFilter = (uint64_t{1} << 9) | (uint64_t{1} << 36);
  OpenDialogVkFahrzeug->RovuFilterStart = 9;
  OpenDialogVkFahrzeug->Mehrfachauswahl = true;
  OpenDialogVkZugverband = std::make_unique<TOpenDialogVk>();
  OpenDialogVkZugverband->RovuFilter = uint64_t{1} << 53;
  OpenDialogVkZugverband->RovuFilterStart = 53;
  SaveDialogVkZugverband = std::make_unique<TSaveDialogVk>();
  SaveDialogVkZugverband->RovuFilter = uint64_t{1} << 53;
  SaveDialogVkZugverband->RovuFilterStart = 53;
  OpenDialogVkDatei = std::make_unique<TOpenDialogVk>();
  // Held as a replaceable hook and looked up at the moment of the click, so assigning another
  // function after construction still takes effect on the vehicle page.
  KnotenEinstellungen = [this](TZugBaumKnoten& k) { return EintragEinstellungen(k, umgebung_.Datenordner, this); };
  WeitereEinstellungen = [this](TZug& z) { return FplWeitereEinstellungen(z, this); };
  Aufbauen();
  FormularSkalieren(this, 3);
}

// Defaulted here, where the includes make the types held by unique_ptr complete, as their deletion
// requires.
TFormZugEditor::~TFormZugEditor() = default;

// The name is the key by which Aktion finds the action again. BuchdllWaehlen and AufgleisOptionen
// use the same literals and dereference the result at once, so a rename has to be made in both
// places.
QAction* TFormZugEditor::NeueAktion(const char* name, const QString& text, std::function<void()> tun) {
  return aktionen_->Neu(this, name, text, std::move(tun));
}

QAction* TFormZugEditor::Aktion(const char* name) const { return aktionen_->Finden(name); }

void TFormZugEditor::Aufbauen() {
  auto* haupt = new QVBoxLayout(this);
  Seiten = new QTabWidget(this);
  Seiten->addTab(GrunddatenSeite(), QStringLiteral("Grunddaten"));
  Seiten->addTab(BuchfahrplanSeite(), QStringLiteral("Buchfahrplan"));
  Seiten->addTab(FahrzeugSeite(), QStringLiteral("Fahrzeuge"));
  Seiten->addTab(FahrplanSeite(), QStringLiteral("Fahrplan"));
  haupt->addWidget(Seiten);
  auto* fuss = OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen);
  QAction* dlr = NeueAktion("ActionDLRInfo", QStringLiteral("DLR-Zugdaten..."), [this] {
    DLRZugInfoBearbeiten(DLRZugInfo, this);
  });
  dlr->setVisible(false);
  fuss->insertWidget(0, AktionsKnopf(dlr, this));
  BitBtnStreckenplan2D = new QPushButton(QStringLiteral("Streckenplan..."), this);
  BitBtnStreckenplan2D->setObjectName(QStringLiteral("BitBtnStreckenplan2D"));
  connect(BitBtnStreckenplan2D, &QPushButton::clicked, this, [this] { StreckenplanZeigen(); });
  // Also inserted at position 0, which puts this button to the left of the DLR button added just
  // before.
  fuss->insertWidget(0, BitBtnStreckenplan2D);
  haupt->addLayout(fuss);
  Seiten->setCurrentIndex(0);
}

void TFormZugEditor::StreckenplanZeigen() {
  if (!Streckenplan) {
    // A window of its own that lives with the editor and stays usable while
    // the editor runs modally.
    Streckenplan = new TFormStreckenplan2D(this);
    Streckenplan->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The track pointer is read from umgebung_ at each drawing instead of being captured when the
    // window is created.
    Streckenplan->Zeichenroutine = [this](QImage& bild, TStreckenplanAnsicht& ansicht) {
      StreckenplanMitZuegenZeichnen(bild, ansicht, umgebung_.Strecke, nullptr, nullptr);
    };
  }
  // Runs on later clicks too: the window is created once, then shown, raised and set to the global
  // view again.
  Streckenplan->show();
  Streckenplan->raise();
  Streckenplan->Globalansicht();
}

QWidget* TFormZugEditor::GrunddatenSeite() {
  auto* seite = new QWidget(this);
  auto* l = new QHBoxLayout(seite);
  auto* f = new QFormLayout;
  // Takes the member pointer by reference and fills it in. The field brings its own label, so the
  // form row uses EditLabel() rather than creating a second one.
  auto edit = [&](TLabeledEditVk*& e, const char* name, const QString& text) {
    e = new TLabeledEditVk(text, seite);
    e->setObjectName(QString::fromLatin1(name));
    f->addRow(e->EditLabel(), e);
  };
  edit(LabeledEditVkZugGattung, "LabeledEditVkZugGattung", QStringLiteral("Gattung"));
  edit(LabeledEditVkZugNr, "LabeledEditVkZugNr", QStringLiteral("Zug-Nummer"));
  edit(LabeledEditVkZuglauf, "LabeledEditVkZuglauf", QStringLiteral("Zuglauf"));
  edit(LabeledEditVkPrio, "LabeledEditVkPrio", QStringLiteral("Zug-Priorität [m]"));
  // The look-ahead in metres: at least one, at most a thousand kilometres.
  LabeledEditVkPrio->Bereich(1, 1000000, true);
  ComboBoxVkFahrplangruppe = new TComboBoxVk(seite);
  ComboBoxVkFahrplangruppe->setObjectName(QStringLiteral("ComboBoxVkFahrplangruppe"));
  ComboBoxVkFahrplangruppe->setEditable(true);
  f->addRow(QStringLiteral("Fahrplangruppe"), ComboBoxVkFahrplangruppe);
  ComboBoxVkBremsstellungZug = new TComboBoxVk(seite);
  ComboBoxVkBremsstellungZug->setObjectName(QStringLiteral("ComboBoxVkBremsstellungZug"));
  // The list position is the stored value: Fuellen selects the entry by z.Bremsstellung and
  // Zurueckschreiben stores currentIndex. Entries must therefore stay in table order, without
  // sorting or extra rows. The name is passed with its length, so it needs no terminating zero.
  for (const TBremsstellung& b : TBremsstellungDef) {
    ComboBoxVkBremsstellungZug->addItem(QString::fromUtf8(b.Name.data(), static_cast<int>(b.Name.size())));
  }
  ComboBoxVkBremsstellungZug->setCurrentIndex(ComboBoxVkBremsstellungZug->count() - 1);
  f->addRow(QStringLiteral("Bremsstellung"), ComboBoxVkBremsstellungZug);
  edit(LabeledEditVkvMaxAnfang, "LabeledEditVkvMaxAnfang", QStringLiteral("Anfangs-Geschwindigkeit [km/h]"));
  // Shown in whole km/h, taken as typed: no train starts backwards or faster
  // than any rail vehicle runs.
  LabeledEditVkvMaxAnfang->Bereich(0, 1000, false);
  edit(LabeledEditVkAnfangsbefehl, "LabeledEditVkAnfangsbefehl", QStringLiteral("Anfangsbefehl"));
  f->addRow(QString(), AktionsKnopf(NeueAktion("ActionZugAnfangsbefehl", QStringLiteral("Anfangsbefehl..."), [this] {
              DateiWaehlen(LabeledEditVkAnfangsbefehl, (uint64_t{1} << 36) | (uint64_t{1} << 42), 42);
            }), seite));
  SpinEditVkSignalrekursionstiefe = new TSpinEditVk(seite);
  SpinEditVkSignalrekursionstiefe->setObjectName(QStringLiteral("SpinEditVkSignalrekursionstiefe"));
  SpinEditVkSignalrekursionstiefe->setRange(0, ZugSuchtiefeMax);
  SpinEditVkSignalrekursionstiefe->setValue(3);
  f->addRow(QStringLiteral("Signalrekursionstiefe"), SpinEditVkSignalrekursionstiefe);
  RadioGroupZugTyp = new QButtonGroup(this);
  auto* gueter = new QRadioButton(QStringLiteral("Güterzug"), seite);
  auto* reise = new QRadioButton(QStringLiteral("Reisezug"), seite);
  // The button ids are the values of the train's Zugtyp, so they cannot be renumbered freely.
  RadioGroupZugTyp->addButton(gueter, 0);
  RadioGroupZugTyp->addButton(reise, 1);
  f->addRow(QStringLiteral("Zugtyp"), gueter);
  f->addRow(QString(), reise);
  l->addLayout(f);

  auto* ein = new QGroupBox(QStringLiteral("Einsatzpunkt"), seite);
  auto* el = new QVBoxLayout(ein);
  RadioButtonAufgleisFahrstrasse = new QRadioButton(QStringLiteral("Definition über Fahrstrasse"), ein);
  RadioButtonAufgleisFahrstrasse->setObjectName(QStringLiteral("RadioButtonAufgleisFahrstrasse"));
  el->addWidget(RadioButtonAufgleisFahrstrasse);
  auto* fl = new QHBoxLayout;
  EditVkAufgleisFahrstrasse = new TEditVk(ein);
  EditVkAufgleisFahrstrasse->setObjectName(QStringLiteral("EditVkAufgleisFahrstrasse"));
  fl->addWidget(EditVkAufgleisFahrstrasse);
  // An empty name means no route is selected in the tree, and the field then keeps its text.
  // Changing the text by code runs none of the handlers connected on this page, hence the explicit
  // update of the entry point.
  QAction* fahrstr = NeueAktion("ActionZugFahrstrasse", QStringLiteral("<<"), [this] {
    const std::string name = GewaehlteFahrstrasse(*TreeViewEinsatzFahrstrasse);
    if (name.empty()) return;
    EditVkAufgleisFahrstrasse->setText(Q(name));
    AufgleispunktAktualisieren();
  });
  ButtonZugFahrstrasse = AktionsKnopf(fahrstr, ein);
  fl->addWidget(ButtonZugFahrstrasse);
  el->addLayout(fl);
  TreeViewEinsatzFahrstrasse = new QTreeWidget(ein);
  TreeViewEinsatzFahrstrasse->setObjectName(QStringLiteral("TreeViewEinsatzFahrstrasse"));
  TreeViewEinsatzFahrstrasse->setHeaderHidden(true);
  el->addWidget(TreeViewEinsatzFahrstrasse);
  RadioButtonAufgleisRefPkt = new QRadioButton(
      QStringLiteral("Definition über Aufgleispunkt (ohne Einbindung Rovu-Stellwerk und ohne Beachtung der "
                     "Gleisbelegung)"),
      ein);
  RadioButtonAufgleisRefPkt->setObjectName(QStringLiteral("RadioButtonAufgleisRefPkt"));
  el->addWidget(RadioButtonAufgleisRefPkt);
  auto* rf = new QFormLayout;
  ComboBoxVkAufgleisreferenzStr = new TComboBoxVk(ein);
  ComboBoxVkAufgleisreferenzStr->setObjectName(QStringLiteral("ComboBoxVkAufgleisreferenzStr"));
  ComboBoxVkAufgleisreferenzNr = new TComboBoxVk(ein);
  ComboBoxVkAufgleisreferenzNr->setObjectName(QStringLiteral("ComboBoxVkAufgleisreferenzNr"));
  rf->addRow(QStringLiteral("Streckenmodul"), ComboBoxVkAufgleisreferenzStr);
  rf->addRow(QStringLiteral("Referenz-Nr."), ComboBoxVkAufgleisreferenzNr);
  el->addLayout(rf);
  l->addWidget(ein);

  // Switching over makes both radio buttons emit toggled, so AufgleisOptionen runs twice. It works
  // purely from the current state, so the second run ends in the same result.
  connect(RadioButtonAufgleisFahrstrasse, &QRadioButton::toggled, this, [this] { AufgleisOptionen(); });
  connect(RadioButtonAufgleisRefPkt, &QRadioButton::toggled, this, [this] { AufgleisOptionen(); });
  connect(TreeViewEinsatzFahrstrasse, &QTreeWidget::itemSelectionChanged, this, [this] { AufgleisOptionen(); });
  // A disabled QAction ignores trigger, so the enabling done in AufgleisOptionen also governs the
  // double click.
  connect(TreeViewEinsatzFahrstrasse, &QTreeWidget::itemDoubleClicked, fahrstr, &QAction::trigger);
  // activated reports the user's choice and not setCurrentIndex, so Fuellen can select entries
  // without starting this handler. The points must be listed again before the update, which looks
  // up the chosen point by its row.
  connect(ComboBoxVkAufgleisreferenzStr, &QComboBox::activated, this, [this] {
    ReferenzpunkteFuellen();
    AufgleispunktAktualisieren();
  });
  connect(ComboBoxVkAufgleisreferenzNr, &QComboBox::activated, this, [this] { AufgleispunktAktualisieren(); });
  return seite;
}

QWidget* TFormZugEditor::BuchfahrplanSeite() {
  auto* seite = new QWidget(this);
  auto* g = new QGridLayout(seite);
  CheckBoxBuchfahrplanAutom = new QCheckBox(QStringLiteral("Buchfahrplan aus Streckendaten generieren"), seite);
  CheckBoxBuchfahrplanAutom->setObjectName(QStringLiteral("CheckBoxBuchfahrplanAutom"));
  g->addWidget(CheckBoxBuchfahrplanAutom, 0, 0, 1, 3);
  CheckBoxBuchfahrplanEinfach = new QCheckBox(QStringLiteral("Buchfahrplan ohne Gegengleiserkennung erzeugen"), seite);
  CheckBoxBuchfahrplanEinfach->setObjectName(QStringLiteral("CheckBoxBuchfahrplanEinfach"));
  g->addWidget(CheckBoxBuchfahrplanEinfach, 1, 1, 1, 2);
  LabeledEditVkBuchfahrplanRohdatei = new TLabeledEditVk(QStringLiteral("Buchfahrplan-Rohdatei vorgeben"), seite);
  LabeledEditVkBuchfahrplanRohdatei->setObjectName(QStringLiteral("LabeledEditVkBuchfahrplanRohdatei"));
  g->addWidget(LabeledEditVkBuchfahrplanRohdatei->EditLabel(), 2, 0);
  g->addWidget(LabeledEditVkBuchfahrplanRohdatei, 2, 1);
  ButtonRohdatei = AktionsKnopf(NeueAktion("ActionZugBuchfahrplanRohdatei", QStringLiteral("..."), [this] {
                           DateiWaehlen(LabeledEditVkBuchfahrplanRohdatei, uint64_t{1} << 46, 46);
                         }), seite);
  g->addWidget(ButtonRohdatei, 2, 2);
  CheckBoxBuchfahrplanGrafikvorgeben = new QCheckBox(QStringLiteral("Buchfahrplan als fertige Grafik vorgeben"), seite);
  CheckBoxBuchfahrplanGrafikvorgeben->setObjectName(QStringLiteral("CheckBoxBuchfahrplanGrafikvorgeben"));
  g->addWidget(CheckBoxBuchfahrplanGrafikvorgeben, 3, 0, 1, 3);
  LabeledEditVkBuchfahrplanBMPdatei = new TLabeledEditVk(QStringLiteral("Buchfahrplan-Bilddatei vorgeben"), seite);
  LabeledEditVkBuchfahrplanBMPdatei->setObjectName(QStringLiteral("LabeledEditVkBuchfahrplanBMPdatei"));
  g->addWidget(LabeledEditVkBuchfahrplanBMPdatei->EditLabel(), 4, 0);
  g->addWidget(LabeledEditVkBuchfahrplanBMPdatei, 4, 1);
  ButtonBMPdatei = AktionsKnopf(NeueAktion("ActionZugBuchfahrplanBMPdatei", QStringLiteral("..."), [this] {
                           DateiWaehlen(LabeledEditVkBuchfahrplanBMPdatei, uint64_t{1} << 51, 51);
                         }), seite);
  g->addWidget(ButtonBMPdatei, 4, 2);
  LabelBuchdllfplStil = new QLabel(QStringLiteral("Buchfahrplan-Stil"), seite);
  ComboBoxVkBuchdllfplStil = new TComboBoxVk(seite);
  ComboBoxVkBuchdllfplStil->setObjectName(QStringLiteral("ComboBoxVkBuchdllfplStil"));
  g->addWidget(LabelBuchdllfplStil, 5, 0);
  g->addWidget(ComboBoxVkBuchdllfplStil, 5, 1);
  QAction* config = NeueAktion("ActionZugBuchfahrplandllEigenschaften", QStringLiteral("Eigenschaften..."), [this] {
    const int i = ComboBoxVkBuchdllfplStil->currentIndex();
    if (i >= 0 && static_cast<size_t>(i) < dllPfade_.size()) {
      BuchfahrplanDllKonfigurieren(dllPfade_[static_cast<size_t>(i)], reinterpret_cast<void*>(winId()));
    }
  });
  config->setEnabled(false);
  g->addWidget(AktionsKnopf(config, seite), 5, 2);
  g->setRowStretch(6, 1);
  // The path list, the text list and the combo box grow together, so one index serves all three.
  // Sorting or filtering the box alone would open the wrong library.
  for (const TBuchfahrplanDll& d : BuchfahrplanDllsAuflisten()) {
    dllPfade_.push_back(d.Datei);
    dllTexte_.push_back(d.Text);
    ComboBoxVkBuchdllfplStil->addItem(Q(d.Text + " (" + d.Datei + ")"));
    ComboBoxVkBuchdllfplStil->setCurrentIndex(0);
  }
  // Has to follow the creation of the settings action, which it fetches by name, and the filling
  // of the list, whose selection it checks.
  BuchdllWaehlen();
  connect(ComboBoxVkBuchdllfplStil, &QComboBox::activated, this, [this] {
    // Set only by the user's own selection, which is what allows Zurueckschreiben to replace the
    // stored name. Picking the entry already shown counts as a choice too.
    dllGeaendert_ = true;
    BuchdllWaehlen();
  });
  // clicked is used rather than toggled because BuchfahrplanOptionen unticks a box itself; that
  // emits toggled but not clicked, so the handler does not call itself again.
  connect(CheckBoxBuchfahrplanAutom, &QCheckBox::clicked, this, [this] { BuchfahrplanOptionen(); });
  connect(CheckBoxBuchfahrplanGrafikvorgeben, &QCheckBox::clicked, this, [this] { BuchfahrplanOptionen(); });
  return seite;
}

// Enables the settings button only if the selected library exports a symbol named Config. The
// tests stop at the first failure: no selection, an empty path, a library that does not open or a
// missing symbol leave the button disabled.
void TFormZugEditor::BuchdllWaehlen() {
  QAction* a = Aktion("ActionZugBuchfahrplandllEigenschaften");
  const int i = ComboBoxVkBuchdllfplStil->currentIndex();
  bool config = false;
  if (i >= 0 && static_cast<size_t>(i) < dllPfade_.size()) {
    platform::DynamicLibrary lib;
    const std::string pfad = BuchfahrplanDllPfad(dllPfade_[static_cast<size_t>(i)]);
    config = !pfad.empty() && lib.open(pfad) && lib.symbol("Config");
  }
  a->setEnabled(config);
}

// Derives one of three modes: automatic, finished graphic, or raw file when neither box is ticked.
// Fields of an inactive mode are emptied as well as disabled, so no leftover file name is written
// back. Ticking automatic while graphic is on unticks graphic, which makes both grafik and roh
// false: both file fields end up empty and the style list stays usable.
void TFormZugEditor::BuchfahrplanOptionen() {
  const bool autom = CheckBoxBuchfahrplanAutom->isChecked();
  if (autom) CheckBoxBuchfahrplanGrafikvorgeben->setChecked(false);
  // Read after the line above, which may just have unticked the box; reading it earlier would
  // enable the image field in automatic mode.
  const bool grafik = CheckBoxBuchfahrplanGrafikvorgeben->isChecked();
  const bool roh = !autom && !grafik;
  LabeledEditVkBuchfahrplanRohdatei->setEnabled(roh);
  ButtonRohdatei->setEnabled(roh);
  if (!roh) LabeledEditVkBuchfahrplanRohdatei->clear();
  LabeledEditVkBuchfahrplanBMPdatei->setEnabled(grafik);
  ButtonBMPdatei->setEnabled(grafik);
  if (!grafik) LabeledEditVkBuchfahrplanBMPdatei->clear();
  CheckBoxBuchfahrplanEinfach->setEnabled(autom);
  LabelBuchdllfplStil->setEnabled(!grafik);
  ComboBoxVkBuchdllfplStil->setEnabled(!grafik);
  CheckBoxBuchfahrplanGrafikvorgeben->setEnabled(!autom);
}

QWidget* TFormZugEditor::FahrzeugSeite() {
  auto* seite = new QWidget(this);
  auto* l = new QHBoxLayout(seite);
  TreeViewFzg = new TZugverbandBaum(seite);
  TreeViewFzg->setObjectName(QStringLiteral("TreeViewFzg"));
  l->addWidget(TreeViewFzg, 1);
  auto* k = new QVBoxLayout;
  // Shared by the button and the double click. Without a node, or when the hook returns false, the
  // item's display is not refreshed; the focus goes back to the tree in either case.
  auto einstellungen = [this] {
    QTreeWidgetItem* item = TreeViewFzg->currentItem();
    TZugBaumKnoten* knoten = TZugverbandBaum::Knoten(item);
    if (knoten && KnotenEinstellungen(*knoten)) TZugverbandBaum::Auffrischen(item);
    TreeViewFzg->setFocus();
  };
  // One row per button, in the order shown: action name, caption and command. The loop below turns
  // each row into an action with its button.
  const std::pair<const char*, std::pair<QString, std::function<void()>>> aktionen[] = {
      {"ActionFahrzeugAnfuegen", {QStringLiteral("Fahrzeug anfügen..."), [this] {
         TOpenDialogVk& d = *OpenDialogVkFahrzeug;
         // A folder already set is kept, unlike in DateiWaehlen, which starts from the data folder
         // on every call.
         if (d.InitialDir.isEmpty()) d.InitialDir = Q(umgebung_.Datenordner);
         if (d.Execute(this)) {
           // Multiple selection is switched on for this dialog, so each chosen file becomes a node
           // of its own, with its path taken relative to the data folder.
           for (const QString& datei : d.Files) {
             auto knoten = std::make_unique<TZugBaumKnoten>();
             knoten->Fahrzeug = std::make_unique<TFahrzeugInfo>();
             knoten->Fahrzeug->Datei.Dateiname = DatenordnerRelativ(S(datei));
             TreeViewFzg->Anfuegen(std::move(knoten));
           }
         }
         TreeViewFzg->setFocus();
       }}},
      {"ActionFahrzeugLoeschen", {QStringLiteral("Fahrzeug löschen"), [this] { TreeViewFzg->Loeschen(); }}},
      {"ActionFahrzeugKopieren", {QStringLiteral("Fahrzeug kopieren"), [this] { TreeViewFzg->Kopieren(); }}},
      {"ActionFahrzeugNeueGruppe", {QStringLiteral("Neue Gruppe..."), [this] { TreeViewFzg->NeueGruppe(); }}},
      {"ActionFahrzeugnachOben", {QStringLiteral("Nach oben"), [this] { TreeViewFzg->NachOben(); }}},
      {"ActionFahrzeugnachUnten", {QStringLiteral("Nach unten"), [this] { TreeViewFzg->NachUnten(); }}},
      {"ActionFahrzeugEinstellungen", {QStringLiteral("Einstellungen..."), einstellungen}},
      {"ActionFahrzeugZugverbandSpeichern", {QStringLiteral("Zugverband speichern..."), [this] {
         TSaveDialogVk& d = *SaveDialogVkZugverband;
         if (d.InitialDir.isEmpty()) d.InitialDir = Q(umgebung_.Datenordner);
         // A composition file read only in part is written over only when the
         // user agrees; a save that fails says so, the old file stays.
         const std::string datei = d.Execute(this) ? DatenordnerRelativ(S(d.FileName)) : std::string();
         // Cancelling yields an empty name and ends the chain before anything is asked or written.
         // What gets saved is the tree as it stands now, read by Lesen, not the vehicles the train
         // held when the editor opened. A non-zero result brings up the error message.
         if (!datei.empty() && UeberschreibenErlaubt(this, zug_.Wurzel, datei) &&
             zug_.ZugverbandSpeichern(umgebung_.Datenordner, datei, TreeViewFzg->Lesen()) != 0)
           SpeicherfehlerZeigen(this, datei, zug_.Wurzel.Speicherfehler);
         TreeViewFzg->setFocus();
       }}},
      {"ActionFahrzeugZugverbandOeffnen", {QStringLiteral("Zugverband laden..."), [this] {
         TOpenDialogVk& d = *OpenDialogVkZugverband;
         if (d.InitialDir.isEmpty()) d.InitialDir = Q(umgebung_.Datenordner);
         if (d.Execute(this))
           ZugverbandLadenZeigen(zug_, umgebung_.Datenordner, DatenordnerRelativ(S(d.FileName)), *TreeViewFzg, this);
         TreeViewFzg->setFocus();
       }}},
  };
  for (const auto& [name, a] : aktionen) k->addWidget(AktionsKnopf(NeueAktion(name, a.first, a.second), seite));
  k->addStretch();
  l->addLayout(k);
  connect(TreeViewFzg, &QTreeWidget::itemDoubleClicked, this, [einstellungen] { einstellungen(); });
  return seite;
}

// One dialog serves several fields, so mask, start filter, folder and file name are set anew for
// each call; otherwise the previous field's file would still be entered. Cancelling leaves the
// field as it was.
void TFormZugEditor::DateiWaehlen(TLabeledEditVk* edit, uint64_t filter, uint8_t start) {
  TOpenDialogVk& d = *OpenDialogVkDatei;
  d.RovuFilter = filter;
  d.RovuFilterStart = start;
  d.InitialDir = Q(umgebung_.Datenordner);
  d.FileName.clear();
  if (d.Execute(this)) edit->SetDateiname(DatenordnerRelativ(S(d.FileName)));
}

// Route and reference point exclude each other, so one group of controls is enabled at a time. The
// point lists additionally need a track, and the take-over button needs a route selected in the
// tree.
void TFormZugEditor::AufgleisOptionen() {
  const bool fahrstr = RadioButtonAufgleisFahrstrasse->isChecked();
  EditVkAufgleisFahrstrasse->setEnabled(fahrstr);
  TreeViewEinsatzFahrstrasse->setEnabled(fahrstr);
  Aktion("ActionZugFahrstrasse")->setEnabled(fahrstr && !GewaehlteFahrstrasse(*TreeViewEinsatzFahrstrasse).empty());
  const bool ref = !fahrstr && umgebung_.Strecke;
  ComboBoxVkAufgleisreferenzStr->setEnabled(ref);
  ComboBoxVkAufgleisreferenzNr->setEnabled(ref);
  // Fuellen ticks a radio button while still loading, which leads here; the update is skipped then
  // and made up for by Fuellen's own call after it clears the flag.
  if (!fuellt_) AufgleispunktAktualisieren();
}

// Lists the entry points of the selected module. The box is cleared first, so without a track or a
// reference administration it ends up empty instead of keeping old rows.
void TFormZugEditor::ReferenzpunkteFuellen() {
  ComboBoxVkAufgleisreferenzNr->clear();
  if (!umgebung_.Strecke || !umgebung_.Strecke->ReferenzVerwaltung) return;
  std::vector<std::string> liste;
  const std::string modul = DateinameSpeichern(S(ComboBoxVkAufgleisreferenzStr->currentText()));
  // The mask selects a single kind of reference point. Rows must be added in the order of liste,
  // because a row number is later passed to ListenEintrag and the result of ListenIndex is used as
  // a row.
  umgebung_.Strecke->ReferenzVerwaltung->Auflisten(modul, 1u << RefAufgleisPkt, liste);
  // Each line names its module: as the user writes paths.
  for (const std::string& s : liste) ComboBoxVkAufgleisreferenzNr->addItem(Q(DateinameAnzeigen(s)));
}

// Resolves the chosen route or reference point to an element and direction. The element is reset
// first, so a name or row that is not found leaves it null; the direction keeps its old value then
// and means something only together with an element. A route that is not found does not fall back
// to the reference point.
void TFormZugEditor::AufgleispunktAktualisieren() {
  aufgleisElement_ = nullptr;
  TStrecke* strecke = umgebung_.Strecke;
  if (strecke && RadioButtonAufgleisFahrstrasse->isChecked()) {
    if (const TStwFahrstrasse* f = strecke->Fahrstrasse(S(EditVkAufgleisFahrstrasse->text()))) {
      aufgleisElement_ = f->FahrstrStart.Element;
      aufgleisRichtung_ = f->FahrstrStart.Richtung;
    }
  } else if (strecke && strecke->ReferenzVerwaltung) {
    if (const TReferenzPkt* r =
            strecke->ReferenzVerwaltung->ListenEintrag(ComboBoxVkAufgleisreferenzNr->currentIndex())) {
      aufgleisElement_ = strecke->Element(r->StrElement);
      aufgleisRichtung_ = r->StrNorm;
    }
  }
  EintragGewaehlt();
}

// Appends to the combo boxes for groups, modules and stations without clearing them, so it is
// meant for one call per form, as ZugBearbeiten makes it.
void TFormZugEditor::Fuellen() {
  fuellt_ = true;
  TZug& z = zug_;
  setWindowTitle(Q("Zug-Editor (" + z.Gattung + " " + z.Nummer + ")"));
  LabeledEditVkZugGattung->setText(Q(z.Gattung));
  LabeledEditVkZugNr->setText(Q(z.Nummer));
  LabeledEditVkZuglauf->setText(Q(z.Zuglauf));
  LabeledEditVkPrio->SetInteger(z.Prio);
  for (const std::string& g : umgebung_.Gruppen) ComboBoxVkFahrplangruppe->addItem(Q(g));
  ComboBoxVkFahrplangruppe->setCurrentText(Q(z.FahrplanGruppe));
  // A stored value beyond the table selects nothing rather than a wrong entry.
  ComboBoxVkBremsstellungZug->setCurrentIndex(z.Bremsstellung < TBremsstellungDef.size() ? z.Bremsstellung : -1);
  LabeledEditVkvMaxAnfang->SetInteger(static_cast<int32_t>(RundenGerade(z.spAnfang * 3.6)));
  LabeledEditVkAnfangsbefehl->SetDateiname(z.Anfangsbefehl.Dateiname);
  SpinEditVkSignalrekursionstiefe->setValue(z.Rekursionstiefe);
  SpinEditVkRekursionstiefeAkt->setValue(z.Rekursionstiefe);
  RadioGroupZugTyp->button(z.Zugtyp == 1 ? 1 : 0)->setChecked(true);
  // The train's mode is worked out from its file names: both empty means automatic, an image name
  // means finished graphic, and a raw file name alone leaves both boxes unticked.
  CheckBoxBuchfahrplanAutom->setChecked(z.BuchfahrplanRohDatei.Dateiname.empty() &&
                                        z.BuchfahrplanBMPDatei.Dateiname.empty());
  CheckBoxBuchfahrplanGrafikvorgeben->setChecked(!z.BuchfahrplanBMPDatei.Dateiname.empty());
  CheckBoxBuchfahrplanEinfach->setChecked(z.BuchfahrplanEinfach);
  BuchfahrplanOptionen();
  // The names are entered after BuchfahrplanOptionen, since that call empties the fields of
  // inactive modes.
  LabeledEditVkBuchfahrplanRohdatei->SetDateiname(z.BuchfahrplanRohDatei.Dateiname);
  LabeledEditVkBuchfahrplanBMPdatei->SetDateiname(z.BuchfahrplanBMPDatei.Dateiname);
  // The library the train names, by its path below the program folder or,
  // as the trains also store it, by its plain file name.
  ComboBoxVkBuchdllfplStil->setCurrentIndex(-1);
  const QString gewaehlt = Q(Programmverzeichnis + z.Buchfahrplandll).toUpper();
  for (size_t i = 0; i < dllPfade_.size(); ++i) {
    // Compared in upper case, so spelling differences in the path do not matter. For a listed
    // Abc.dll, both the name with the folder prefix and a plain abc.dll match. If nothing matches,
    // the box stays at -1 and the stored name survives as long as the user chooses nothing.
    if (Q(Programmverzeichnis + kBuchdllOrdner + dllPfade_[i]).toUpper() == gewaehlt ||
        Q(dllPfade_[i]).toUpper() == Q(z.Buchfahrplandll).toUpper()) {
      ComboBoxVkBuchdllfplStil->setCurrentIndex(static_cast<int>(i));
    }
  }
  dllGeaendert_ = false;
  BuchdllWaehlen();
  // Kept to recognise an untouched field later. A stored 22.3 m/s is shown as 80 km/h; converting
  // that back would give 22.22 and alter the train without any input.
  vAnfangText_ = LabeledEditVkvMaxAnfang->text();
  // The entry point: the modules of the route's reference points with the
  // train's module and point selected; the signal boxes with their routes.
  if (umgebung_.Strecke && umgebung_.Strecke->ReferenzVerwaltung) {
    std::vector<std::string> module;
    umgebung_.Strecke->ReferenzVerwaltung->ModuleAuflisten(module);
    for (const std::string& m : module) ComboBoxVkAufgleisreferenzStr->addItem(Q(DateinameAnzeigen(m)));
    // Qt selects the first entry added to an empty combo box. Without this reset, a train whose
    // module is not listed would appear to start in the first one.
    ComboBoxVkAufgleisreferenzStr->setCurrentIndex(-1);
    for (int i = 0; i < ComboBoxVkAufgleisreferenzStr->count(); ++i) {
      const QString m = ComboBoxVkAufgleisreferenzStr->itemText(i);
      // Either the full displayed path or the bare file name may match, both regardless of case.
      // The loop runs to the end, so the last match wins.
      if (m.compare(Q(DateinameAnzeigen(z.AufgleisModul.Dateiname)), Qt::CaseInsensitive) == 0 ||
          Q(DateinameOhnePfad(S(m))).compare(Q(DateinameOhnePfad(z.AufgleisModul.Dateiname)), Qt::CaseInsensitive) == 0) {
        ComboBoxVkAufgleisreferenzStr->setCurrentIndex(i);
      }
    }
    // Needs the module selected above, since it reads the box's current text, and must come before
    // the row of the train's point is set.
    ReferenzpunkteFuellen();
    const int32_t index = umgebung_.Strecke->ReferenzVerwaltung->ListenIndex(z.ReferenzNr);
    // Number 0 stands for no reference point; Zurueckschreiben stores it when a route defines the
    // entry point.
    ComboBoxVkAufgleisreferenzNr->setCurrentIndex(z.ReferenzNr != 0 ? index : -1);
  }
  FahrstrassenBaumFuellen(*TreeViewEinsatzFahrstrasse, umgebung_.Stellwerke);
  TreeViewEinsatzFahrstrasse->expandAll();
  EditVkAufgleisFahrstrasse->setText(Q(z.FahrstrName));
  (z.ReferenzNr != 0 ? RadioButtonAufgleisRefPkt : RadioButtonAufgleisFahrstrasse)->setChecked(true);
  if (umgebung_.Strecke) {
    std::vector<std::string> stellen;
    umgebung_.Strecke->BetriebsstellenAuflisten(stellen);
    for (const std::string& s : stellen) {
      ComboBoxVkBetrStelle->addItem(Q(s));
      ComboBoxVkZielBetrStelle->addItem(Q(s));
    }
  }
  TZugBaum baum;
  z.VariantenInBaum(baum);
  TreeViewFzg->Fuellen(std::move(baum));
  // Offers the station of the last timetable entry as target; FahrwegBaumAufbauen reads this box
  // when it builds the way tree.
  if (!z.Fahrplan.empty()) ComboBoxVkZielBetrStelle->setCurrentText(Q(z.Fahrplan.back()->Betrst));
  // The flag must be cleared before the next call, so that AufgleisOptionen now resolves the entry
  // point with the lists complete.
  fuellt_ = false;
  AufgleisOptionen();
  FahrplanNeu(nullptr);
}

void TFormZugEditor::Zurueckschreiben() {
  // OK pressed with Enter in a field that was not left: its text is checked
  // here, a refused one gives way to the old value.
  ZahlenfelderPruefen(this);
  TZug& z = zug_;
  z.Gattung = S(LabeledEditVkZugGattung->text());
  z.Nummer = S(LabeledEditVkZugNr->text());
  z.Zuglauf = S(LabeledEditVkZuglauf->text());
  z.FahrplanGruppe = S(ComboBoxVkFahrplangruppe->currentText());
  // Without a selection the index is -1, which is stored as 0 instead of wrapping round to 255.
  z.Bremsstellung = static_cast<uint8_t>(std::max(0, ComboBoxVkBremsstellungZug->currentIndex()));
  // Shown rounded to whole km/h: an untouched speed keeps its stored value.
  if (LabeledEditVkvMaxAnfang->text() != vAnfangText_) {
    z.spAnfang = static_cast<float>(LabeledEditVkvMaxAnfang->GetSingle() / 3.6);
  }
  z.Prio = LabeledEditVkPrio->GetInteger();
  z.Anfangsbefehl.Dateiname = LabeledEditVkAnfangsbefehl->GetDateiname();
  z.BuchfahrplanRohDatei.Dateiname = LabeledEditVkBuchfahrplanRohdatei->GetDateiname();
  z.BuchfahrplanBMPDatei.Dateiname = LabeledEditVkBuchfahrplanBMPdatei->GetDateiname();
  z.BuchfahrplanEinfach = CheckBoxBuchfahrplanEinfach->isChecked();
  // A library chosen here is stored by its path below the program folder;
  // an untouched choice keeps the name as the train stored it (also one
  // that is not installed here).
  const int dll = ComboBoxVkBuchdllfplStil->currentIndex();
  // Once the user has chosen, an index outside the list stores an empty name.
  if (dllGeaendert_) {
    z.Buchfahrplandll = dll >= 0 && static_cast<size_t>(dll) < dllPfade_.size()
                            ? kBuchdllOrdner + dllPfade_[static_cast<size_t>(dll)]
                            : std::string();
  }
  z.Rekursionstiefe = SpinEditVkSignalrekursionstiefe->value();
  z.FahrstrName = S(EditVkAufgleisFahrstrasse->text());
  z.Zugtyp = RadioGroupZugTyp->checkedId() == 1 ? 1 : 0;
  z.VariantenAusBaum(TreeViewFzg->Lesen());
  // With a route the selected reference point; none selected leaves the
  // stored one as it was rather than writing an empty module with number 0.
  if (umgebung_.Strecke && umgebung_.Strecke->ReferenzVerwaltung) {
    if (const TReferenzPkt* r =
            umgebung_.Strecke->ReferenzVerwaltung->ListenEintrag(ComboBoxVkAufgleisreferenzNr->currentIndex())) {
      z.AufgleisModul.Dateiname = DateinameSpeichern(S(ComboBoxVkAufgleisreferenzStr->currentText()));
      z.ReferenzNr = r->ReferenzNr;
    }
  }
  // Must come after the block above, which stores a selected point even in route mode. With a
  // route chosen and point 12 still selected, 12 is written first and then reset to 0 here. Just
  // one definition remains, and Fuellen later picks the radio button by whether the number is 0.
  if (RadioButtonAufgleisFahrstrasse->isChecked()) {
    z.AufgleisModul.Dateiname.clear();
    z.ReferenzNr = 0;
  } else {
    z.FahrstrName.clear();
  }
}

// Runs one editing session and returns 1 for accepted; the built-in dialog gives 2 for everything
// else. A caller may pass zeigen to replace the modal run, and its result decides in the same way
// whether the fields are written back. The track is attached to the train before the form exists
// and stays attached after a cancel.
int ZugBearbeiten(TZug& zug, const TZugEditorUmgebung& umgebung, QWidget* eltern,
                  std::function<int(TFormZugEditor&)> zeigen) {
  zug.Strecke = umgebung.Strecke;
  TFormZugEditor form(zug, umgebung, eltern);
  form.Fuellen();
  const int ergebnis = zeigen ? zeigen(form) : (form.exec() == QDialog::Accepted ? 1 : 2);
  if (ergebnis == 1) form.Zurueckschreiben();
  return ergebnis;
}
