/*
 * Builds and runs the timetable editor, a dialog with three tabs that works directly on the
 * TStwFahrplan passed in. Trains, modules, start time and the two file names are changed in the
 * timetable at once, so cancelling does not take them back; the UTM fields are copied into it by
 * Speichern. The handlers find the chosen train or module through the pointer stored in its tree
 * node, so the train tree is refilled whenever a train is added or deleted. Both ways of saving
 * end in Speichern, which checks and asks before it changes or writes anything.
 */
#include "app/ui/FahrplanEditorForm.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/ui/FahrplanBaumAnsicht.h"
#include "app/ui/ZugEditorForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "app/ui/AktionsListe.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/BuchfahrplanDll.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/ZugAssistentForm.h"
#include "platform/fs/DataPath.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
const char* const kBuchdllOrdner = "_InstSetup\\lib\\Buchfahrplan\\";
// The first day a timetable may start on, as the page says.
const QDate kErsterTag(1900, 1, 1);


// The range is symmetric, so a limit of 100 allows -100 to 100, and a value set from outside that
// range is cut to its nearest end.
TSpinEditVk* Zahl(const char* name, int bis, QWidget* eltern) {
  auto* s = new TSpinEditVk(eltern);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(-bis, bis);
  return s;
}

}  // namespace

// The action list is made in the initialiser because NeueAktion needs it for the first button. The
// tree adapters and most connections come last, once the widgets they refer to exist.
TFormFahrplanEditor::TFormFahrplanEditor(TStwFahrplan& fahrplan, TStrecke* strecke,
                                         TStwStellwerksVerwaltung* stellwerke, QWidget* eltern)
    : QDialog(eltern),
      fahrplan_(fahrplan),
      strecke_(strecke),
      stellwerke_(stellwerke),
      aktionen_(std::make_unique<TAktionsListe>()) {
  setObjectName(QStringLiteral("FormFahrplanEditor"));
  setWindowTitle(QStringLiteral("Fahrplan-Editor"));
  // A filter is a bit mask in which bit n stands for row n of the file types: 1 << 11 offers row
  // 11, and the start value 11 selects it. Bit 36 is added to each filter made here.
  auto datei = [](uint64_t filter, uint8_t start, bool mehrere) {
    auto d = std::make_unique<TOpenDialogVk>();
    d->RovuFilter = filter | (uint64_t{1} << 36);
    d->RovuFilterStart = start;
    d->Mehrfachauswahl = mehrere;
    return d;
  };
  OpenDialogVkZug = datei(uint64_t{1} << 11, 11, true);
  OpenDialogVkModul = datei(uint64_t{1} << 1, 1, true);
  // Shared by both file fields of the first page; DateiWaehlen sets its real filter before each
  // use.
  OpenDialogVkDatei = datei(0, 0, false);
  SaveDialogVkFahrplan = std::make_unique<TSaveDialogVk>();
  SaveDialogVkFahrplan->RovuFilter = uint64_t{1} << 12;
  SaveDialogVkFahrplan->RovuFilterStart = 12;
  // Reduces the dialog's result to two values: 1 for Accepted, 2 for anything else, which covers
  // the cancel button's done(2) as well as the 0 that Esc gives.
  FormZeigen = [](TFormFahrplanEditor& f) { return f.exec() == QDialog::Accepted ? 1 : 2; };
  FehlerZeigen = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

  auto* haupt = new QVBoxLayout(this);
  Seiten = new QTabWidget(this);
  haupt->addWidget(Seiten);

  // Basic settings.
  auto* grund = new QWidget(Seiten);
  auto* gf = new QFormLayout(grund);
  Startzeit = new TDatumZeitWahl(grund);
  Startzeit->setObjectName(QStringLiteral("Startzeit"));
  // The picker moves an earlier date up to this one, which is why AnfangsZeitSetzen replaces such
  // a value before it gets here.
  Startzeit->Datum->setMinimumDate(kErsterTag);
  gf->addRow(QStringLiteral("Datum / Uhrzeit"), Startzeit);
  gf->addRow(new QLabel(QStringLiteral("Datum und Uhrzeit, an dem die Fahrsimulation beginnen soll (ab 01.01.1900)"),
                        grund));
  LabeledEditVkBefehlskonfiguration = new TLabeledEditVk(QStringLiteral("Befehlskonfiguration"), grund);
  LabeledEditVkBefehlskonfiguration->setObjectName(QStringLiteral("LabeledEditVkBefehlskonfiguration"));
  gf->addRow(LabeledEditVkBefehlskonfiguration->EditLabel(), LabeledEditVkBefehlskonfiguration);
  // The choice is written into the field, and the field's textChanged connection further down
  // carries it into the timetable.
  gf->addRow(AktionsKnopf(NeueAktion("Action_GrundeinstBefehlskonfiguration", QStringLiteral("Befehlskonfiguration..."),
                              [this] { DateiWaehlen(LabeledEditVkBefehlskonfiguration, uint64_t{1} << 47, 47); }),
                   grund));
  LabeledEditVkBegruessungsdatei = new TLabeledEditVk(QStringLiteral("Begrüßungsdatei"), grund);
  LabeledEditVkBegruessungsdatei->setObjectName(QStringLiteral("LabeledEditVkBegruessungsdatei"));
  gf->addRow(LabeledEditVkBegruessungsdatei->EditLabel(), LabeledEditVkBegruessungsdatei);
  gf->addRow(AktionsKnopf(NeueAktion("Action_GrundeinstBegruessungsdatei", QStringLiteral("Begrüßungsdatei..."),
                              [this] { DateiWaehlen(LabeledEditVkBegruessungsdatei, uint64_t{1} << 42, 42); }),
                   grund));
  Seiten->addTab(grund, QStringLiteral("Grundeinstellungen"));

  // Trains.
  auto* zuege = new QWidget(Seiten);
  auto* zl = new QHBoxLayout(zuege);
  TreeViewZuege = new QTreeWidget(zuege);
  TreeViewZuege->setObjectName(QStringLiteral("TreeViewZuege"));
  TreeViewZuege->setHeaderHidden(true);
  // A train's line is never cut: the column is as wide as its longest line.
  TreeViewZuege->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // A stretched last section would be fitted to the view and ignore its contents; without
  // stretching, a long line makes the tree scroll sideways.
  TreeViewZuege->header()->setStretchLastSection(false);
  zl->addWidget(TreeViewZuege, 1);
  auto* zk = new QVBoxLayout;
  zk->addWidget(AktionsKnopf(NeueAktion("ActionZugBearbeiten", QStringLiteral("Zug bearbeiten"), [this] { ZugBearbeitenAktion(); }), zuege));
  zk->addWidget(AktionsKnopf(NeueAktion("ActionNeuerZug", QStringLiteral("Neuer Zug..."), [this] { NeuerZug(); }), zuege));
  zk->addWidget(AktionsKnopf(NeueAktion("ActionZugHinzufuegen", QStringLiteral("Zug hinzufuegen..."), [this] { ZuegeHinzufuegen(); }), zuege));
  zk->addWidget(AktionsKnopf(NeueAktion("ActionZugLoeschen", QStringLiteral("Zug löschen"), [this] { ZugLoeschen(); }), zuege));
  QAction* kopieren = NeueAktion("ActionZugKopieren", QStringLiteral("Zug kopieren und verschieben"), [] { QApplication::beep(); });
  kopieren->setVisible(false);
  zk->addWidget(AktionsKnopf(kopieren, zuege));
  auto* alle = new QGroupBox(QStringLiteral("Auf alle Züge anwenden"), zuege);
  auto* al = new QVBoxLayout(alle);
  ComboBoxVkBuchdllfplStil = new TComboBoxVk(alle);
  ComboBoxVkBuchdllfplStil->setObjectName(QStringLiteral("ComboBoxVkBuchdllfplStil"));
  // This entry takes index 0, so library i of the box is dllPfade_[i - 1]: the entry at index 1
  // belongs to dllPfade_[0].
  ComboBoxVkBuchdllfplStil->addItem(QStringLiteral("-"));
  al->addWidget(ComboBoxVkBuchdllfplStil);
  QAction* config = NeueAktion("ActionZugdllConfig", QStringLiteral("Eigenschaften..."), [this] {
    const int i = ComboBoxVkBuchdllfplStil->currentIndex();
    // The test keeps "-" (0) and an empty selection (-1) from being turned into an index below
    // zero.
    if (i > 0) BuchfahrplanDllKonfigurieren(dllPfade_[static_cast<size_t>(i) - 1], reinterpret_cast<void*>(winId()));
  });
  al->addWidget(AktionsKnopf(config, alle));
  al->addWidget(AktionsKnopf(NeueAktion("ActionZugBuchfpldllSetzen", QStringLiteral("Buchfahrplan-dll setzen"), [this] {
                        const int i = ComboBoxVkBuchdllfplStil->currentIndex();
                        // With "-" chosen the name is empty, and each train is given that empty
                        // name; otherwise it is the folder followed by the library's file name.
                        const std::string dll = i > 0 ? kBuchdllOrdner + dllPfade_[static_cast<size_t>(i) - 1] : "";
                        for (auto& z : fahrplan_.Zuege) z->BuchfahrplanDllSetzen(dll);
                      }), alle));
  QAction* roh = NeueAktion("ActionZugBuchfahrplaenegenerieren", QStringLiteral("Rohdatei jetzt erzeugen und speichern"), [this] {
    for (auto& z : fahrplan_.Zuege) z->BuchfahrplanGenerieren();
  });
  roh->setToolTip(QStringLiteral("Erzeugt die xml-Rohdatei, legt sie im Fahrplanverzeichnis ab und weist sie in den "
                                 "Zugeinstellungen zu"));
  al->addWidget(AktionsKnopf(roh, alle));
  QAction* ausStrecke = NeueAktion("ActionZugBuchfahrplanAusStrecke", QStringLiteral("Buchfahrplan aus Streckendaten generieren"), [this] {
    for (auto& z : fahrplan_.Zuege) z->BuchfahrplanAusStrecke();
  });
  ausStrecke->setToolTip(QStringLiteral("Stellt alle Züge so ein, dass sie beim Starten der Simulation die "
                                        "Buchfahrplanrohdatei neu berechnen"));
  al->addWidget(AktionsKnopf(ausStrecke, alle));
  zk->addWidget(alle);
  zk->addStretch();
  zl->addLayout(zk);
  Seiten->addTab(zuege, QStringLiteral("Züge"));

  // Route modules and the UTM point.
  auto* module = new QWidget(Seiten);
  auto* ml = new QHBoxLayout(module);
  TreeViewStreckenModule = new QTreeWidget(module);
  TreeViewStreckenModule->setObjectName(QStringLiteral("TreeViewStreckenModule"));
  TreeViewStreckenModule->setHeaderHidden(true);
  ml->addWidget(TreeViewStreckenModule, 1);
  auto* mk = new QVBoxLayout;
  mk->addWidget(AktionsKnopf(NeueAktion("ActionModulLaden", QStringLiteral("Modul laden..."), [this] { ModuleLaden(); }), module));
  mk->addWidget(AktionsKnopf(NeueAktion("ActionModulLoeschen", QStringLiteral("Modul löschen"), [this] {
                        // Null for an empty selection or a node without an object; the loop
                        // condition then ends the search before it starts.
                        auto* m = static_cast<TModuldatei*>(TFahrplanBaumAnsicht::Daten(TreeViewStreckenModule->currentItem()));
                        for (size_t i = 0; m && i < fahrplan_.Module.size(); ++i) {
                          if (fahrplan_.Module[i].get() == m) {
                            fahrplan_.ModulEntfernen(static_cast<int32_t>(i));
                            // The list may have changed with the removal, so the loop must not go
                            // on with its old index.
                            break;
                          }
                        }
                      }), module));
  auto* utm = new QGroupBox(QStringLiteral("Referenzpunkt in UTM"), module);
  auto* uf = new QFormLayout(utm);
  SpinEditVkUTM_NS = Zahl("SpinEditVkUTM_NS", 100000, utm);
  SpinEditVkUTM_WE = Zahl("SpinEditVkUTM_WE", 100000, utm);
  SpinEditVkUTM_Zone = Zahl("SpinEditVkUTM_Zone", 100, utm);
  // The fields count in thousands and the suffix supplies the last three digits: a value of 5500
  // is shown as "5500 000".
  SpinEditVkUTM_NS->setSuffix(QStringLiteral(" 000"));
  SpinEditVkUTM_WE->setSuffix(QStringLiteral(" 000"));
  LabeledEditVkUTMZone2 = new TLabeledEditVk(QStringLiteral("Kennung"), utm);
  LabeledEditVkUTMZone2->setObjectName(QStringLiteral("LabeledEditVkUTMZone2"));
  uf->addRow(QStringLiteral("UTM Nord"), SpinEditVkUTM_NS);
  uf->addRow(QStringLiteral("UTM Ost"), SpinEditVkUTM_WE);
  uf->addRow(QStringLiteral("UTM-Zone"), SpinEditVkUTM_Zone);
  uf->addRow(LabeledEditVkUTMZone2->EditLabel(), LabeledEditVkUTMZone2);
  uf->addRow(AktionsKnopf(NeueAktion("ActionModulOptimalerUTM", QStringLiteral("Optimalen UTM-Punkt ermitteln"), [this] {
                     // The result goes into the fields, where the user can still change it;
                     // Speichern reads it from there.
                     TUTMInfo u;
                     fahrplan_.UTMAusModulen(u);
                     UTMSetzen(u);
                   }), utm));
  mk->addWidget(utm);
  // The extra offset of one module: hidden, as the route places its modules itself.
  auto* versatz = new QGroupBox(QStringLiteral("Zusätzlicher Modulversatz"), module);
  versatz->setObjectName(QStringLiteral("GroupBoxModulversatz"));
  auto* vf = new QFormLayout(versatz);
  // The order matters: both handlers below take indices 0 to 2 as the offset and 3 to 5 as the
  // angles.
  const char* const namen[] = {"x [m]", "y [m]", "z [m]", "phi x [°]", "phi y [°]", "phi z [°]"};
  for (int i = 0; i < 6; ++i) {
    Versatz[i] = new TLabeledEditVk(QString::fromUtf8(namen[i]), versatz);
    vf->addRow(Versatz[i]->EditLabel(), Versatz[i]);
  }
  vf->addRow(AktionsKnopf(NeueAktion("ActionModulUebernehmen", QStringLiteral("Übernehmen"), [this] {
                            auto* m = static_cast<TModuldatei*>(TFahrplanBaumAnsicht::Daten(TreeViewStreckenModule->currentItem()));
                            // Without a chosen module there is nothing to write to, and the fields
                            // keep what was typed.
                            if (!m) return;
                            m->p = {Versatz[0]->GetSingle(), Versatz[1]->GetSingle(), Versatz[2]->GetSingle()};
                            // The fields are labelled in degrees, so angles go through GetWinkel
                            // here and SetWinkel below; one must not be changed without the other.
                            m->phi = {Versatz[3]->GetWinkel(), Versatz[4]->GetWinkel(), Versatz[5]->GetWinkel()};
                          }), versatz));
  versatz->setVisible(false);
  mk->addWidget(versatz);
  connect(TreeViewStreckenModule, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* k) {
    auto* m = static_cast<TModuldatei*>(TFahrplanBaumAnsicht::Daten(k));
    // A click on a node without a module leaves the fields as they are.
    if (!m) return;
    Versatz[0]->SetSingle(m->p.x);
    Versatz[1]->SetSingle(m->p.y);
    Versatz[2]->SetSingle(m->p.z);
    Versatz[3]->SetWinkel(m->phi.x);
    Versatz[4]->SetWinkel(m->phi.y);
    Versatz[5]->SetWinkel(m->phi.z);
  });
  // A picture timetable is not offered.
  NeueAktion("ActionBildfahrplan", QStringLiteral("Bildfahrplan"), [] {})->setVisible(false);
  mk->addStretch();
  ml->addLayout(mk);
  Seiten->addTab(module, QStringLiteral("Strecken-Module"));

  auto* fuss = new QHBoxLayout;
  fuss->addWidget(AktionsKnopf(NeueAktion("ActionSpeichern", QStringLiteral("Fahrplan speichern"), [this] {
                          // A timetable that has no file name yet has to ask for one. This button
                          // leaves the dialog open after saving, whereas SpeichernUnter closes it
                          // on success.
                          if (fahrplan_.Dateiname().empty()) SpeichernUnter();
                          else Speichern(fahrplan_.Dateiname());
                        }), this));
  fuss->addWidget(AktionsKnopf(NeueAktion("ActionSpeichernUnter", QStringLiteral("Speichern unter..."), [this] { SpeichernUnter(); }), this));
  fuss->addStretch();
  // 1 equals QDialog::Accepted, which FormZeigen tests for.
  fuss->addWidget(AktionsKnopf(NeueAktion("ActionOK", QStringLiteral("OK"), [this] { done(1); }), this));
  fuss->addWidget(AktionsKnopf(NeueAktion("ActionAbbrechen", QStringLiteral("Abbrechen"), [this] { done(2); }), this));
  haupt->addLayout(fuss);

  // The adapters hold references to the tree widgets, so they are made after them. As members they
  // are destroyed before the base class deletes the child widgets.
  zugbaum_ = std::make_unique<TFahrplanBaumAnsicht>(*TreeViewZuege);
  modulbaum_ = std::make_unique<TFahrplanBaumAnsicht>(*TreeViewStreckenModule);
  // On a group line GewaehlterZug returns null, so a double click there opens no editor.
  connect(TreeViewZuege, &QTreeWidget::itemDoubleClicked, this, [this] { ZugBearbeitenAktion(); });
  // Both pickers hold the one start time; the timetable takes it at once.
  connect(Startzeit->Datum, &QDateEdit::dateChanged, this, [this] { fahrplan_.AnfangsZeitSetzen(Startzeit->Wert()); });
  // Wert() combines date and time, so either picker alone can pass on the full start time.
  connect(Startzeit->Zeit, &QTimeEdit::timeChanged, this, [this] { fahrplan_.AnfangsZeitSetzen(Startzeit->Wert()); });
  // textChanged comes for typed text and for text set by the program, so a file picked in a dialog
  // arrives the same way as one typed in.
  connect(LabeledEditVkBefehlskonfiguration, &QLineEdit::textChanged, this,
          [this] { fahrplan_.BefehlsKonfiguration.Dateiname = LabeledEditVkBefehlskonfiguration->GetDateiname(); });
  connect(LabeledEditVkBegruessungsdatei, &QLineEdit::textChanged, this,
          [this] { fahrplan_.Begruessungsdatei.Dateiname = LabeledEditVkBegruessungsdatei->GetDateiname(); });

  // The booklet libraries: "-" first, the first library chosen when there is one.
  for (const TBuchfahrplanDll& d : BuchfahrplanDllsAuflisten()) {
    // The list and the box grow together, one entry each per library; the index shift of one
    // depends on it.
    dllPfade_.push_back(d.Datei);
    ComboBoxVkBuchdllfplStil->addItem(Q(d.Text + " (" + d.Datei + ")"));
  }
  // With no library the box holds just "-" and index 0 is chosen; with one library the count is 2
  // and index 1 is chosen.
  ComboBoxVkBuchdllfplStil->setCurrentIndex(ComboBoxVkBuchdllfplStil->count() < 2 ? 0 : 1);
  auto dllGewaehlt = [this, config] {
    const int i = ComboBoxVkBuchdllfplStil->currentIndex();
    // The first test must stay in front: for index 0 the subtraction would wrap round to a huge
    // position. An empty path for the chosen library also disables the button.
    config->setEnabled(i > 0 && !BuchfahrplanDllPfad(dllPfade_[static_cast<size_t>(i) - 1]).empty());
  };
  // Called once by hand, because activated is sent for the user's choice and not for
  // setCurrentIndex.
  dllGewaehlt();
  connect(ComboBoxVkBuchdllfplStil, &QComboBox::activated, this, dllGewaehlt);
  Seiten->setCurrentIndex(0);
  FormularSkalieren(this, 3);
}

// Defined here because the unique_ptr members need their complete types in order to delete them.
TFormFahrplanEditor::~TFormFahrplanEditor() = default;

QAction* TFormFahrplanEditor::NeueAktion(const char* name, const QString& text, std::function<void()> tun) {
  return aktionen_->Neu(this, name, text, std::move(tun));
}

QAction* TFormFahrplanEditor::Aktion(const char* name) const { return aktionen_->Finden(name); }

void TFormFahrplanEditor::AnfangsZeitSetzen(double zeit) {
  // A new timetable has no start time yet (0, the day before the first the
  // picker offers): it starts today.
  if (zeit < TageAusDatum(kErsterTag)) zeit = TageAusDatum(QDate::currentDate()) + (zeit - std::floor(zeit));
  // A replaced value keeps its time of day: 0.25 becomes today at 06:00. Subtracting floor leaves
  // a fraction from 0 up to 1 even when the number is negative.
  Startzeit->Setzen(zeit);
}
double TFormFahrplanEditor::AnfangsZeit() const { return Startzeit->Wert(); }

// The counterpart of DateienLesen; both use the field's file name accessors rather than its bare
// text.
void TFormFahrplanEditor::DateienSetzen(const TDatei& befehl, const TDatei& begruessung) {
  LabeledEditVkBefehlskonfiguration->SetDateiname(befehl.Dateiname);
  LabeledEditVkBegruessungsdatei->SetDateiname(begruessung.Dateiname);
}

void TFormFahrplanEditor::DateienLesen(TDatei& befehl, TDatei& begruessung) const {
  befehl.Dateiname = LabeledEditVkBefehlskonfiguration->GetDateiname();
  begruessung.Dateiname = LabeledEditVkBegruessungsdatei->GetDateiname();
}

TFahrplanBaum& TFormFahrplanEditor::Zugbaum() { return *zugbaum_; }
TFahrplanBaum& TFormFahrplanEditor::Modulbaum() { return *modulbaum_; }

// Sets just the fields. UTMLesen reads the same four back, so a value that is to survive saving
// has to be handled in both.
void TFormFahrplanEditor::UTMSetzen(const TUTMInfo& u) {
  SpinEditVkUTM_NS->setValue(u.UTM_NS);
  SpinEditVkUTM_WE->setValue(u.UTM_WE);
  SpinEditVkUTM_Zone->setValue(u.UTM_Zone);
  LabeledEditVkUTMZone2->setText(Q(u.UTM_Zone2));
}

TUTMInfo TFormFahrplanEditor::UTMLesen() const {
  TUTMInfo u;
  u.UTM_NS = SpinEditVkUTM_NS->value();
  u.UTM_WE = SpinEditVkUTM_WE->value();
  u.UTM_Zone = SpinEditVkUTM_Zone->value();
  u.UTM_Zone2 = S(LabeledEditVkUTMZone2->text());
  return u;
}

int32_t TFormFahrplanEditor::Zeigen() {
  // The trees are filled from outside through Zugbaum and Modulbaum after construction, so the
  // width is measured here, right before the dialog is shown.
  ZuglisteBreiteAnpassen();
  return FormZeigen(*this);
}

void TFormFahrplanEditor::ZuglisteBreiteAnpassen() {
  // The list as wide as its longest line, up to half the screen; the window
  // grows with it.
  QTreeWidget& liste = *TreeViewZuege;
  // Sizes the columns now, since length() is read in the next step.
  liste.header()->resizeSections(QHeaderView::ResizeToContents);
  // Column, frame on both sides and room for the scroll bar: 600 + 2 * 1 + 17 gives 619, which a
  // screen 1000 wide then limits to 500.
  int breite = liste.header()->length() + 2 * liste.frameWidth() + liste.verticalScrollBar()->sizeHint().width();
  if (const QScreen* s = screen()) breite = std::min(breite, s->availableGeometry().width() / 2);
  // Set as a minimum, so the layout has to give the list this width; a later call with shorter
  // lines lowers it again.
  liste.setMinimumWidth(breite);
}

// Put together anew for each call, so the editor gets the start time and groups as they stand at
// that moment.
TZugEditorUmgebung TFormFahrplanEditor::Umgebung() const {
  TZugEditorUmgebung u;
  u.Strecke = strecke_;
  u.Stellwerke = stellwerke_;
  u.Startzeit = fahrplan_.AnfangsZeit();
  u.Gruppen = fahrplan_.Gruppen;
  u.Datenordner = Datenverzeichnis;
  return u;
}

TZug* TFormFahrplanEditor::GewaehlterZug() const {
  QTreeWidgetItem* k = TreeViewZuege->currentItem();
  // Trains hang below group nodes, so a node without a parent is not a train.
  if (!k || !k->parent()) return nullptr;
  auto* z = static_cast<TZug*>(TFahrplanBaumAnsicht::Daten(k));
  for (const auto& t : fahrplan_.Zuege) {
    // The stored pointer is compared with the timetable's trains before it is handed out, so a
    // node whose train is no longer in the list gives null instead of a dangling pointer.
    if (t.get() == z) return z;
  }
  return nullptr;
}

void TFormFahrplanEditor::ZugBearbeitenAktion() {
  TZug* z = GewaehlterZug();
  if (!z) return;
  ZugBearbeiten(*z, Umgebung(), this, ZugEditorZeigen);
  // The group may have been changed in the editor, so the timetable is told of it here.
  fahrplan_.GruppeHinzufuegen(z->FahrplanGruppe);
}

void TFormFahrplanEditor::NeuerZug() {
  auto z = std::make_unique<TZug>();
  const TZugEditorUmgebung u = Umgebung();
  // The assistant works on the new train first and the full editor then continues with the same
  // object and the same surroundings.
  AssistentStarten(*z, u, this, AssistentZeigen);
  ZugBearbeiten(*z, u, this, ZugEditorZeigen);
  // Must come before the next line, which moves the train away and leaves z null.
  fahrplan_.GruppeHinzufuegen(z->FahrplanGruppe);
  fahrplan_.ZugHinzufuegen(std::move(z));
  // The tree does not follow the train list by itself; its nodes are made again from the list.
  fahrplan_.ZugbaumFuellen(0, *zugbaum_);
  ZuglisteBreiteAnpassen();
}

void TFormFahrplanEditor::ZuegeHinzufuegen() {
  TOpenDialogVk& d = *OpenDialogVkZug;
  // Set just for the first use; after that the dialog keeps the folder it has.
  if (d.InitialDir.isEmpty()) d.InitialDir = Q(Datenverzeichnis);
  if (!d.Execute(this)) return;
  // Names are stored relative to the data folder. The tree is refilled once after the loop rather
  // than for each file.
  for (const QString& datei : d.Files) fahrplan_.ZugDateiHinzufuegen(DatenordnerRelativ(S(datei)), true);
  fahrplan_.ZugbaumFuellen(0, *zugbaum_);
  ZuglisteBreiteAnpassen();
}

void TFormFahrplanEditor::ZugLoeschen() {
  TZug* z = GewaehlterZug();
  if (!z) return;
  auto& liste = fahrplan_.Zuege;
  // Erasing destroys the train, so z and the pointer in its tree node are invalid from here on.
  // The refill has to follow before anything reads the tree. The train is taken from the list; its
  // file is not touched here.
  liste.erase(std::remove_if(liste.begin(), liste.end(), [z](const auto& t) { return t.get() == z; }), liste.end());
  fahrplan_.ZugbaumFuellen(0, *zugbaum_);
  ZuglisteBreiteAnpassen();
}

void TFormFahrplanEditor::ModuleLaden() {
  TOpenDialogVk& d = *OpenDialogVkModul;
  if (d.InitialDir.isEmpty()) d.InitialDir = Q(Datenverzeichnis);
  if (!d.Execute(this)) return;
  // Several modules can be picked at once, and each is added under its name relative to the data
  // folder.
  for (const QString& datei : d.Files) fahrplan_.ModulHinzufuegen(DatenordnerRelativ(S(datei)));
}

void TFormFahrplanEditor::DateiWaehlen(TLabeledEditVk* edit, uint64_t filter, uint8_t start) {
  TOpenDialogVk& d = *OpenDialogVkDatei;
  // One dialog serves two fields, so filter, folder and file name are set afresh each time;
  // otherwise the choice made for one field would be offered for the other. Unlike the train and
  // module dialogs, it starts in the data folder on each call.
  d.RovuFilter = filter | (uint64_t{1} << 36);
  d.RovuFilterStart = start;
  d.InitialDir = Q(Datenverzeichnis);
  d.FileName.clear();
  // A cancelled dialog leaves the field, and with it the timetable, unchanged.
  if (d.Execute(this)) edit->SetDateiname(DatenordnerRelativ(S(d.FileName)));
}

namespace {

// The trains go into a folder named after the timetable, which names them by
// that folder: a line break in it does not read back (a file's lines are
// read as one), so the reopened timetable would find none of them. Such a
// name is refused with a box.
bool OhneZeilenumbruch(const std::string& name, const std::function<void(const QString&)>& zeigen) {
  // Either character alone is enough to refuse the name.
  if (name.find_first_of("\r\n") == std::string::npos) return true;
  std::string gezeigt = DateinameAnzeigen(name);
  for (char& c : gezeigt) {
    // Only the text for the box is altered, so that it stays on one line: a name with a break
    // between "A" and "B" is shown as "A B".
    if (c == '\r' || c == '\n') c = ' ';
  }
  zeigen(Q("Der Name „" + gezeigt + "“ enthält einen Zeilenumbruch; unter ihm fände der Fahrplan seine Züge nicht "
           "wieder. Es wurde nichts gespeichert; bitte einen Namen ohne Zeilenumbruch wählen."));
  return false;
}

}  // namespace

// Works in a fixed order: refuse a bad name, ask about files read in part, take over the fields,
// write. A false from the first two steps leaves the timetable as it was, and the dialog stays
// open.
bool TFormFahrplanEditor::Speichern(const std::string& name) {
  if (!OhneZeilenumbruch(name, FehlerZeigen)) return false;
  // Saved over itself, the timetable also writes its trains over their
  // files: one of them read only in part is written over only when the user
  // agrees.
  const auto pfad = [](const std::string& n) {
    // Both names are resolved and normalised, so two spellings of one file count as saving over
    // itself.
    return platform::resolveDataPath(n, Datenverzeichnis).lexically_normal();
  };
  if (!fahrplan_.Dateiname().empty() && pfad(name) == pfad(fahrplan_.Dateiname())) {
    // Collects names and reasons for a single question, the timetable first and then its trains.
    // If the timetable is whole and trains X and Y are not, the names read "X, Y" and their
    // reasons stand on separate lines.
    std::string teilweise = fahrplan_.Unvollstaendig ? fahrplan_.Dateiname() : "";
    std::string gruende = fahrplan_.Unvollstaendig ? fahrplan_.Lesemeldung : "";
    for (const auto& z : fahrplan_.Zuege) {
      if (!z->Unvollstaendig) continue;
      teilweise += (teilweise.empty() ? "" : ", ") + z->Dateiname();
      if (!z->Lesemeldung.empty()) gruende += (gruende.empty() ? "" : "\n") + z->Lesemeldung;
    }
    // With no name collected the user is not asked; declining ends the save before anything is
    // written.
    if (!teilweise.empty() && !TeilweiseGelesenUeberschreiben(this, teilweise, gruende)) return false;
  }
  // This is where the UTM fields reach the timetable. Start time and file names normally arrived
  // through their signals already; reading them again makes sure that what is saved is what the
  // fields show.
  fahrplan_.UTM = UTMLesen();
  fahrplan_.AnfangsZeitSetzen(Startzeit->Wert());
  DateienLesen(fahrplan_.BefehlsKonfiguration, fahrplan_.Begruessungsdatei);
  // SpeichernDatei reports success with 0; any other result goes on to the message.
  if (fahrplan_.SpeichernDatei(Datenverzeichnis, name, nullptr) == 0) return true;
  // The old file stays as it was; say so rather than leave it to the message list.
  FehlerZeigen(Q("Der Fahrplan " + DateinameAnzeigen(name) +
                 " konnte nicht gespeichert werden; die alten Dateien sind unverändert.\n\n" + fahrplan_.Speicherfehler));
  return false;
}

void TFormFahrplanEditor::SpeichernUnter() {
  TSaveDialogVk& d = *SaveDialogVkFahrplan;
  if (d.InitialDir.isEmpty()) d.InitialDir = Q(Datenverzeichnis);
  if (!d.Execute(this)) return;
  const std::string name = DatenordnerRelativ(S(d.FileName));
  // Tested on the name as entered, before DateinameBereinigen could drop the break and save under
  // a name the user did not type. The dialog closes only when Speichern succeeds, so after a
  // refusal or a failure the user can try again.
  if (!OhneZeilenumbruch(name, FehlerZeigen)) return;
  // Saved under the name its file gets (umlauts written out, characters no
  // file name takes dropped): the timetable the main window loads under it
  // then is the file written, and its trains lie in the folder of that name.
  if (Speichern(DateinameBereinigen(name))) done(1);
}
