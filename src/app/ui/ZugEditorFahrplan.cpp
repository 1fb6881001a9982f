// The train editor's timetable page: the entries as a tree, the selected
// entry's operating point, times, signals, routes, events and substitute
// signal, and the actions that go straight to the train's entry list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/AktionsListe.h"
#include "app/ui/ZugEditorForm.h"
#include "app/ui/ZugEditorSuche.h"
#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuParsen.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/EintragBaumAnsicht.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

// Both directions convert as UTF-8, so names with umlauts survive the way into a widget and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }


// The list itself has no check boxes; Eintragen gives them to the items.
QListWidget* CheckListe(const char* name, QWidget* eltern) {
  auto* l = new QListWidget(eltern);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

// Passing the list to the constructor appends the item and makes the list its owner. The check
// state has to be set even when off, because an item without one shows no box.
void Eintragen(QListWidget& liste, const std::string& name, bool an) {
  auto* item = new QListWidgetItem(Q(name), &liste);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

// Moves the item of each given name, in order, to its index and checks it.
void Ordnen(QListWidget& liste, const std::vector<std::string>& namen) {
  int ziel = 0;
  for (const std::string& n : namen) {
    // A name that is not in the list is skipped without using up an index. With A, B, C, D and the
    // names C, X, A the result is C, A, B, D, with C and A checked.
    const auto gefunden = liste.findItems(Q(n), Qt::MatchExactly);
    if (gefunden.isEmpty()) continue;
    QListWidgetItem* item = liste.takeItem(liste.row(gefunden.front()));
    item->setCheckState(Qt::Checked);
    // takeItem has shortened the list and handed over the item, so it must be put back. The limit
    // matters when a name is given twice: with the single item A and the names A, A, the second
    // pass wants index 1 in a list that is empty by then.
    liste.insertItem(std::min(ziel++, liste.count()), item);
  }
}

// Returns the names from top to bottom, so the order in the list becomes the order stored in the
// entry.
std::vector<std::string> Angekreuzt(const QListWidget& liste) {
  std::vector<std::string> namen;
  for (int i = 0; i < liste.count(); ++i) {
    if (liste.item(i)->checkState() == Qt::Checked) namen.push_back(S(liste.item(i)->text()));
  }
  return namen;
}

}  // namespace

// Builds the widgets first and connects them last, so that setting the start values does not reach
// the handlers. The widgets are kept in members because the fill and apply methods below work on
// them; the actions are registered by name, and EintragGewaehlt finds them again by that name.
QWidget* TFormZugEditor::FahrplanSeite() {
  auto* seite = new QWidget(this);
  auto* l = new QHBoxLayout(seite);
  auto* links = new QVBoxLayout;
  TreeViewFahrplan = new QTreeWidget(seite);
  TreeViewFahrplan->setObjectName(QStringLiteral("TreeViewFahrplan"));
  TreeViewFahrplan->setHeaderHidden(true);
  links->addWidget(TreeViewFahrplan, 1);
  auto* knoepfe = new QGridLayout;
  const std::pair<const char*, std::pair<QString, std::function<void()>>> aktionen[] = {
      {"ActionFahrplanEintragAnfuegen", {QStringLiteral("Eintrag anfügen"), [this] {
         // Behind the selected entry (also when one of its signals or
         // routes is selected); at the end without a selection.
         const int index = EintragIndex();
         // The value -2 asks for a place at the end, where the new entry is then the last one.
         // Otherwise it stands right behind the selected one: with index 0 it is found at 1.
         zug_.FplEintragEinfuegen(index < 0 ? -2 : index, umgebung_.Startzeit);
         const size_t neu = index < 0 ? zug_.Fahrplan.size() - 1 : static_cast<size_t>(index) + 1;
         FahrplanNeu(zug_.Fahrplan[neu].get());
       }}},
      {"ActionFahrplanEintragLoeschen", {QStringLiteral("Eintrag löschen"), [this] {
         const int index = EintragIndex();
         if (index < 0) {
           QApplication::beep();
           return;
         }
         zug_.FplEintragLoeschen(index);
         // The entry no longer exists, so none is passed for selection.
         FahrplanNeu(nullptr);
       }}},
      {"ActionFahrplanRauf", {QStringLiteral("Eintrag nach oben verschieben"), [this] {
         const int index = EintragIndex();
         if (index < 0) return;
         // Fetched before the move, since afterwards the index can belong to another entry while
         // the pointer still names this one.
         TStwFahrplanEintrag* e = zug_.Fahrplan[static_cast<size_t>(index)].get();
         zug_.FplEintragHoch(index);
         FahrplanNeu(e);
       }}},
      {"ActionFahrplanRunter", {QStringLiteral("Eintrag nach unten verschieben"), [this] {
         const int index = EintragIndex();
         if (index < 0) return;
         TStwFahrplanEintrag* e = zug_.Fahrplan[static_cast<size_t>(index)].get();
         zug_.FplEintragRunter(index);
         FahrplanNeu(e);
       }}},
      {"ActionFahrplanWeiteres", {QStringLiteral("Weiteres..."), [this] {
         WeitereEinstellungen(zug_);
         FahrplanNeu(aktuell_);
       }}},
      {"ActionFahrplanAufklappen", {QStringLiteral("Aufklappen"), [this] { TreeViewFahrplan->expandAll(); }}},
      {"ActionFahrplanEinklappen", {QStringLiteral("Einklappen"), [this] { TreeViewFahrplan->collapseAll(); }}},
  };
  int n = 0;
  for (const auto& [name, a] : aktionen) {
    // Two buttons to a row: the action with n = 5 goes to row 2, column 1.
    knoepfe->addWidget(AktionsKnopf(NeueAktion(name, a.first, a.second), seite), n / 2, n % 2);
    ++n;
  }
  links->addLayout(knoepfe);
  l->addLayout(links, 1);

  auto* rechts = new QTabWidget(seite);
  auto* grund = new QWidget(rechts);
  auto* f = new QFormLayout(grund);
  ComboBoxVkBetrStelle = new TComboBoxVk(grund);
  ComboBoxVkBetrStelle->setObjectName(QStringLiteral("ComboBoxVkBetrStelle"));
  ComboBoxVkBetrStelle->setEditable(true);
  f->addRow(QStringLiteral("Betriebsstelle"), ComboBoxVkBetrStelle);
  CheckBoxDurchfahrt = new QCheckBox(QStringLiteral("Durchfahrt"), grund);
  CheckBoxDurchfahrt->setObjectName(QStringLiteral("CheckBoxDurchfahrt"));
  f->addRow(CheckBoxDurchfahrt);
  Ankunft = new TDatumZeitWahl(grund);
  Ankunft->setObjectName(QStringLiteral("Ankunft"));
  f->addRow(QStringLiteral("Ankunft"), Ankunft);
  Abfahrt = new TDatumZeitWahl(grund);
  Abfahrt->setObjectName(QStringLiteral("Abfahrt"));
  f->addRow(QStringLiteral("Abfahrt"), Abfahrt);
  SpinEditVkAufenthalt = new TSpinEditVk(grund);
  SpinEditVkAufenthalt->setObjectName(QStringLiteral("SpinEditVkAufenthalt"));
  SpinEditVkAufenthalt->setRange(0, 100000);
  SpinEditVkAufenthalt->setValue(1);
  f->addRow(QStringLiteral("Standard Aufenthalt [min]"), SpinEditVkAufenthalt);
  ComboBoxVkZielBetrStelle = new TComboBoxVk(grund);
  ComboBoxVkZielBetrStelle->setObjectName(QStringLiteral("ComboBoxVkZielBetrStelle"));
  f->addRow(QStringLiteral("Ziel-Betriebsstelle"), ComboBoxVkZielBetrStelle);
  SpinEditVkRekursionstiefeAkt = new TSpinEditVk(grund);
  SpinEditVkRekursionstiefeAkt->setObjectName(QStringLiteral("SpinEditVkRekursionstiefeAkt"));
  // This is the upper limit at the start; the connection at the end of this method can change it.
  SpinEditVkRekursionstiefeAkt->setRange(0, ZugSuchtiefeMax);
  SpinEditVkRekursionstiefeAkt->setValue(3);
  f->addRow(QStringLiteral("Suchtiefe"), SpinEditVkRekursionstiefeAkt);
  CheckListBoxSignale = CheckListe("CheckListBoxSignale", grund);
  f->addRow(QStringLiteral("Signale"), CheckListBoxSignale);
  auto* sk = new QHBoxLayout;
  sk->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanSignalRauf", QStringLiteral("Rauf"), [this] { SignalVerschieben(-1); }), grund));
  sk->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanSignalrunter", QStringLiteral("Runter"), [this] { SignalVerschieben(1); }), grund));
  f->addRow(sk);
  f->addRow(AktionsKnopf(NeueAktion("ActionFahrplanUebernehmenGrundaten", QStringLiteral("Übernehmen"),
                             [this] { GrunddatenUebernehmen(); }), grund));
  rechts->addTab(grund, QStringLiteral("Grunddaten"));

  auto* weg = new QWidget(rechts);
  auto* w = new QFormLayout(weg);
  CheckListBoxFahrstrassen = CheckListe("CheckListBoxFahrstrassen", weg);
  w->addRow(QStringLiteral("Fahrstraßen"), CheckListBoxFahrstrassen);
  StringGridVkEreignisse = new QTableWidget(2, 3, weg);
  StringGridVkEreignisse->setObjectName(QStringLiteral("StringGridVkEreignisse"));
  StringGridVkEreignisse->setHorizontalHeaderLabels({QStringLiteral("Ereignis"), QStringLiteral("Wert"),
                                                     QStringLiteral("Text")});
  StringGridVkEreignisse->verticalHeader()->hide();
  w->addRow(StringGridVkEreignisse);
  auto* ek = new QHBoxLayout;
  ek->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanErAnfuegen", QStringLiteral("Ereignis anfügen"), [this] {
                        if (!aktuell_) return;
                        // The empty event goes straight into the entry, and the refill that
                        // follows gives it a table row in which it can be filled in.
                        aktuell_->FEreignisse.push_back(TEreignis{});
                        FahrplanNeu(aktuell_);
                      }), weg));
  ek->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanErLoeschen", QStringLiteral("Ereignis löschen"),
                                 [] { QApplication::beep(); }), weg));
  w->addRow(ek);
  SpinEditVkErsatzsignal = new TSpinEditVk(weg);
  SpinEditVkErsatzsignal->setObjectName(QStringLiteral("SpinEditVkErsatzsignal"));
  SpinEditVkErsatzsignal->setRange(0, 1000);
  w->addRow(QStringLiteral("Ersatzsignal-Zeile + 1"), SpinEditVkErsatzsignal);
  w->addRow(AktionsKnopf(NeueAktion("ActionFahrplanUebernehmenFahrstrassen", QStringLiteral("Übernehmen"),
                             [this] { FahrstrassenUebernehmen(); }), weg));
  rechts->addTab(weg, QStringLiteral("Fahrweg (erweitert)"));
  rechts->addTab(FahrwegSeite(rechts), QStringLiteral("Fahrweg"));
  l->addWidget(rechts, 1);

  connect(TreeViewFahrplan, &QTreeWidget::itemSelectionChanged, this, [this] { EintragGewaehlt(); });
  // Reacts to the user's click, not to setChecked, so filling the page does not come through here.
  // The arrival takes over the departure and is locked; AnkunftGeaendert ignores this change
  // because the box is already checked.
  connect(CheckBoxDurchfahrt, &QCheckBox::clicked, this, [this] {
    if (CheckBoxDurchfahrt->isChecked()) Ankunft->Setzen(Abfahrt->Wert());
    Ankunft->Freigeben(!CheckBoxDurchfahrt->isChecked());
  });
  connect(Ankunft->Zeit, &QTimeEdit::timeChanged, this, [this] { AnkunftGeaendert(); });
  // The general search depth caps the one for the current entry. Lowering the maximum also lowers
  // the value: 3 becomes 2 when the limit drops to 2. This spin box is not created in this method
  // and must exist by now.
  connect(SpinEditVkSignalrekursionstiefe, &QSpinBox::valueChanged, this,
          [this](int v) { SpinEditVkRekursionstiefeAkt->setMaximum(std::max(v, 0)); });
  return seite;
}

// Climbs from a signal, route or event line to its entry. The result is used as an index into
// zug_.Fahrplan, so the tree must hold one top-level item per entry in the same order. An item can
// be current without being selected, which counts as no selection and gives -1.
int TFormZugEditor::EintragIndex() const {
  QTreeWidgetItem* k = TreeViewFahrplan->currentItem();
  if (!k || !k->isSelected()) return -1;
  while (k->parent()) k = k->parent();
  return TreeViewFahrplan->indexOfTopLevelItem(k);
}

// Call this after a change to the train's entries. It rebuilds the tree and reloads the page from
// the entry, so inputs not yet applied are replaced.
void TFormZugEditor::FahrplanNeu(TStwFahrplanEintrag* auswahl) {
  FahrplanInBaum(zug_, *TreeViewFahrplan);
  EintragAuswaehlen(auswahl);
}

void TFormZugEditor::EintragAuswaehlen(TStwFahrplanEintrag* auswahl) {
  QTreeWidgetItem* gewaehlt = nullptr;
  // Compares entry pointers rather than texts, so two entries with the same operating point are
  // told apart. With a null selection the loop does not run.
  for (int i = 0; auswahl && i < TreeViewFahrplan->topLevelItemCount(); ++i) {
    if (TEintragBaumAnsicht::Eintrag(TreeViewFahrplan->topLevelItem(i)) == auswahl) {
      gewaehlt = TreeViewFahrplan->topLevelItem(i);
    }
  }
  if (gewaehlt) TreeViewFahrplan->setCurrentItem(gewaehlt);
  // Called directly because no selection signal comes when nothing was found or the item was
  // already selected. After a signal this fills the page a second time with the same data.
  EintragGewaehlt();
  TreeViewFahrplan->setFocus();
}

// Loads the right-hand pages from the selected entry and sets aktuell_, on which the apply methods
// work. The order matters: the operating point is put into its combo box before the signal search
// reads it, and the signals are sorted before the routes are sought, since the first signal
// determines the routes.
void TFormZugEditor::EintragGewaehlt() {
  if (fuellt_ || !TreeViewFahrplan) return;
  QTreeWidgetItem* k = TreeViewFahrplan->currentItem();
  aktuell_ = k && k->isSelected() ? TEintragBaumAnsicht::Eintrag(k) : nullptr;
  const bool an = aktuell_ != nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBoxVkBetrStelle, CheckBoxDurchfahrt, Ankunft, Abfahrt,
                                                    CheckListBoxSignale, CheckListBoxFahrstrassen,
                                                    StringGridVkEreignisse, SpinEditVkErsatzsignal}) {
    w->setEnabled(an);
  }
  // Deleting and moving act on the entry of a selected signal, route or
  // event line too.
  for (const char* name : {"ActionFahrplanEintragLoeschen", "ActionFahrplanRauf", "ActionFahrplanRunter"}) {
    Aktion(name)->setEnabled(EintragIndex() >= 0);
  }
  for (const char* name : {"ActionFahrplanUebernehmenGrundaten", "ActionFahrplanUebernehmenFahrstrassen",
                           "ActionFahrplanErAnfuegen", "ActionFahrplanSignalRauf", "ActionFahrplanSignalrunter"}) {
    Aktion(name)->setEnabled(an);
  }
  // Cleared before the early return so that nothing remains of the entry shown before, and because
  // the fill methods only append.
  CheckListBoxSignale->clear();
  CheckListBoxFahrstrassen->clear();
  suchElement_ = nullptr;
  if (!aktuell_) {
    Ankunft->Freigeben(false);
    Abfahrt->Freigeben(false);
    return;
  }
  TStwFahrplanEintrag& e = *aktuell_;
  // While this is set, AnkunftGeaendert and EintragGewaehlt return at once, so loading values is
  // not mistaken for input by the user.
  fuellt_ = true;
  ComboBoxVkBetrStelle->setCurrentText(Q(e.Betrst));
  // An arrival of 0 stands for a train running through; GrunddatenUebernehmen writes the same
  // value back.
  CheckBoxDurchfahrt->setChecked(e.Ank == 0);
  Ankunft->Setzen(e.Ank);
  Abfahrt->Setzen(e.Abf);
  Ankunft->Freigeben(e.Ank != 0);
  Abfahrt->Freigeben(true);
  fuellt_ = false;

  // The signals of the operating point that can follow the entry before.
  TStrecke* strecke = umgebung_.Strecke;
  TSignal* erstes = nullptr;
  TStreckenelement* erstesElement = nullptr;
  bool erstesRichtung = true;
  // The signal and route lists come from searches on the track, so without a route they stay
  // empty.
  if (strecke) {
    // The search starts at the stored element and direction unless VorigesFplSignal puts another
    // position into start. If that call fails, its message is shown and no signals are sought;
    // without an element there is nothing to start from either.
    TGleisPosition start{{}, aufgleisElement_, aufgleisRichtung_};
    const int index = EintragIndex();
    std::string fehler;
    if (!zug_.VorigesFplSignal(index, start, fehler)) {
      QMessageBox::warning(this, windowTitle(), Q(fehler));
    } else if (start.Element) {
      SignallisteFuellen(*strecke, start);
    }
    // The search entered its finds unchecked; now the entry's own signals move to the top in their
    // stored order and are checked.
    Ordnen(*CheckListBoxSignale, e.Signale);
    if (CheckListBoxSignale->count() > 0) {
      // After the sorting, item 0 is the entry's first signal that was found, or else the first
      // find of the search. Signal, element and direction come back through the last three
      // arguments.
      strecke->SignalSuchen(S(ComboBoxVkBetrStelle->currentText()), S(CheckListBoxSignale->item(0)->text()),
                            erstes, erstesElement, erstesRichtung);
    }
    if (erstes && erstesElement) FahrstrassenlisteFuellen(*strecke, *erstes);
    Ordnen(*CheckListBoxFahrstrassen, e.Fahrstrassen);
  }
  // The events, one row each below an empty first row.
  const TEreignisArray& ereignisse = e.Ereignisse();
  // Removes the texts of the previous entry, since setRowCount keeps the contents of rows that
  // remain.
  StringGridVkEreignisse->clearContents();
  // No event or one event gives two rows, three events give four, so there is a free row to type
  // in even without events.
  StringGridVkEreignisse->setRowCount(std::max<int>(2, static_cast<int>(ereignisse.size()) + 1));
  for (size_t i = 0; i < ereignisse.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    StringGridVkEreignisse->setItem(r, 0, new QTableWidgetItem(Q(EreignisBezeichnung(ereignisse[i]))));
    StringGridVkEreignisse->setItem(r, 1, new QTableWidgetItem(Q(EreignisWertText(ereignisse[i]))));
    StringGridVkEreignisse->setItem(r, 2, new QTableWidgetItem(Q(ereignisse[i].Beschr)));
  }
  SpinEditVkErsatzsignal->setValue(e.FErsatzsignalzeilePlus1);
  // Element and direction have to be set as a pair. They come from the first signal if it was
  // found on the track, otherwise from the position stored for the train.
  if (erstes && erstesElement) {
    suchElement_ = erstesElement;
    suchRichtung_ = erstesRichtung;
  } else {
    suchElement_ = aufgleisElement_;
    suchRichtung_ = aufgleisRichtung_;
  }
}

// Needs a selected entry, because the operating point is read from aktuell_ and not from the combo
// box. Destination and search depth are read from their fields at the moment of filling.
void TFormZugEditor::SignallisteFuellen(TStrecke& strecke, const TGleisPosition& start) {
  const std::string ziel = S(ComboBoxVkZielBetrStelle->currentText());
  for (const std::string& s : SignaleSuchen(strecke, zug_, start.Element, start.Richtung, aktuell_->Betrst, ziel,
                                            SpinEditVkRekursionstiefeAkt->value())) {
    Eintragen(*CheckListBoxSignale, s, false);
  }
}

// Lists the routes found from the given signal, narrowed by the chosen destination. They are
// entered unchecked, and the caller then checks those of the entry.
void TFormZugEditor::FahrstrassenlisteFuellen(TStrecke& strecke, TSignal& signal) {
  const std::string ziel = S(ComboBoxVkZielBetrStelle->currentText());
  for (const std::string& f : FahrstrassenSuchen(strecke, zug_, signal, ziel)) {
    Eintragen(*CheckListBoxFahrstrassen, f, false);
  }
}

void TFormZugEditor::AnkunftGeaendert() {
  if (fuellt_ || !aktuell_ || CheckBoxDurchfahrt->isChecked()) return;
  // On the whole date-time: a stay that crosses midnight moves the date too.
  const double ank = Ankunft->Wert();
  // Times are counted in days, so minutes are divided by 1440. With a stay of 2 minutes, an
  // arrival at 12:00 and a departure at 11:50, the departure moves to 12:02; a departure already
  // later than the arrival is left alone.
  if (Abfahrt->Wert() <= ank) Abfahrt->Setzen(ank + SpinEditVkAufenthalt->value() / 1440.0);
}

void TFormZugEditor::SignalVerschieben(int richtung) {
  const int r = CheckListBoxSignale->currentRow();
  const int ziel = r + richtung;
  // Row -1 means no signal is selected; at either end of the list the move is ignored.
  if (r < 0 || ziel < 0 || ziel >= CheckListBoxSignale->count()) return;
  QListWidgetItem* item = CheckListBoxSignale->takeItem(r);
  // The target index fits the shortened list in both directions: moving A down in A, B, C leaves
  // B, C, and inserting at 1 gives B, A, C. The entry takes over the new order when the basic data
  // are applied.
  CheckListBoxSignale->insertItem(ziel, item);
  CheckListBoxSignale->setCurrentRow(ziel);
}

void TFormZugEditor::GrunddatenUebernehmen() {
  if (!aktuell_) return;
  // Refers to the entry in the train, not to a tree item, so it stays usable while FahrplanNeu
  // rebuilds the tree and resets aktuell_.
  TStwFahrplanEintrag& e = *aktuell_;
  e.Betrst = S(ComboBoxVkBetrStelle->currentText());
  e.Ank = CheckBoxDurchfahrt->isChecked() ? 0 : Ankunft->Wert();
  e.Abf = Abfahrt->Wert();
  // Stores the checked signals in list order, so the topmost one is the signal from which the
  // routes are sought when the page reloads.
  e.Signale = Angekreuzt(*CheckListBoxSignale);
  FahrplanNeu(&e);
}

void TFormZugEditor::FahrstrassenUebernehmen() {
  if (!aktuell_) return;
  TStwFahrplanEintrag& e = *aktuell_;
  e.Fahrstrassen = Angekreuzt(*CheckListBoxFahrstrassen);
  // The table replaces the events as a whole; they are built anew from its rows.
  e.FEreignisse.clear();
  auto zelle = [this](int r, int c) {
    // A cell that was never filled has no item and counts as empty text.
    const QTableWidgetItem* i = StringGridVkEreignisse->item(r, c);
    return i ? S(i->text()) : std::string();
  };
  // Starts at 1 because row 0 holds no event.
  for (int r = 1; r < StringGridVkEreignisse->rowCount(); ++r) {
    TEreignis er;
    er.Er = EreignisNummer(zelle(r, 0));
    // Rows whose text yields no event number are left out, among them the spare row at the end.
    if (er.Er == 0) continue;
    const std::string wert = zelle(r, 1);
    er.Wert = wert.empty() ? 0.0f : ReadSingle(wert);
    // Works on the event as a whole, so number and value have to be set before it.
    EreignisWertUmrechnen(er);
    er.Beschr = zelle(r, 2);
    e.FEreignisse.push_back(er);
  }
  e.FErsatzsignalzeilePlus1 = SpinEditVkErsatzsignal->value();
  FahrplanNeu(&e);
}
