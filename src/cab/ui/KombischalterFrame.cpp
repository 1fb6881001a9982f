/*
 * Edits the notches of a combined controller on a working copy, Kopie, which reaches the
 * controller when WerteUebernehmen runs. RastenZeigen lists the copy's notches in the upper table
 * and then calls RasteZeigen, which loads the selected one into the lower part. Entries there go
 * into the copy through RasteUebernehmen, while adding, deleting and moving notches change the
 * copy directly. gezeigteWerte_ runs parallel to the rows of the assignment table and keeps the
 * exact parameters behind the rounded texts. The controller and the copy have to be two different
 * objects and outlive the panel.
 */
#include "cab/ui/KombischalterFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdio>

#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/ui/KombischalterVorschlagForm.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXMLIntern.h"
#include "foundation/RovuKombischalterFunktionen.h"
#include "foundation/RovuParsen.h"
#include "foundation/ui/LabeledEditVk.h"

namespace {

// The code is an index into the function table. One beyond its end is shown as a plain number
// instead of being looked up.
QString FunktionText(uint8_t code) {
  if (code >= KombischalterFunktionen.size()) return QString::number(code);
  return QText(Mehrsprachig.Text(KombischalterFunktionen[code].Name));
}

// The meaning of a code's value; empty when it has none.
QString Bedeutung(uint8_t code) {
  // A text equal to its own key counts as missing: code 5 asks for "Param_5", and getting
  // "Param_5" back means that the value has no meaning to show.
  const std::string key = "Param_" + std::to_string(code);
  const std::string text = Mehrsprachig.Text(key);
  return text == key ? QString() : QText(text);
}

// `format` must contain exactly one conversion for a double. With the formats used here even the
// largest float stays below 50 characters.
QString Formatiert(float wert, const char* format) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, format, static_cast<double>(wert));
  return QString::fromLatin1(puffer);
}

}  // namespace

// A value is added only for functions whose value has a meaning, giving for instance "A (0.50),
// B". A notch without assignments gives an empty text.
QString RastenText(const TKombiSchalterRaste& raste) {
  QStringList teile;
  for (const auto& b : raste.Belegungen) {
    QString t = FunktionText(b->Funktion);
    if (!Bedeutung(b->Funktion).isEmpty()) t += Formatiert(b->Parameter, " (%.2f)");
    teile << t;
  }
  return teile.join(", ");
}

TFrameRovuFstFunktionalitaetKombischalter::TFrameRovuFstFunktionalitaetKombischalter(TFstFunktionKombischalter& s,
                                                                                     TFstFunktionKombischalter& kopie,
                                                                                     const TFstEditorListen& listen,
                                                                                     QWidget* eltern)
    : TFstFunktionFrame(s, listen, eltern), Kopie(kopie), schalter_(s) {
  // The per-controller settings go into the working copy and from there,
  // with the notches, into the controller.
  Haken("FedertOben", kopie.FedertOben);
  Haken("FedertUnten", kopie.FedertUnten);
  ImBereich(Ganzzahl("Mittelposition", kopie.Mittelposition), 0, 1000);
  ImBereich(Ganzzahl("Startposition", kopie.Startposition), 0, 1000);

  GridRasten = new QTableWidget(0, 2, this);
  GridRasten->setObjectName("Rasten");
  GridRasten->setHorizontalHeaderLabels({"Funktion", "Koppelung"});
  // The upper table only displays: its texts are computed from the copy, so cells cannot be edited
  // and a click selects the whole notch.
  GridRasten->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridRasten->setSelectionMode(QAbstractItemView::SingleSelection);
  GridRasten->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridRasten->horizontalHeader()->setStretchLastSection(true);
  GridRasten->setColumnWidth(0, 320);
  GridRasten->setWordWrap(false);
  Spalte->addWidget(GridRasten);
  auto* rastenKnoepfe = new QHBoxLayout;
  auto knopf = [this](QHBoxLayout* l, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(text);
    l->addWidget(b);
    return b;
  };
  ButtonNeueRaste = knopf(rastenKnoepfe, "Neue Raste");
  ButtonRasteLoeschen = knopf(rastenKnoepfe, "Raste löschen");
  ButtonRasteHoch = knopf(rastenKnoepfe, "Raste nach oben");
  ButtonRasteRunter = knopf(rastenKnoepfe, "Raste nach unten");
  ButtonVorschlagen = knopf(rastenKnoepfe, "Vorschlagen...");
  Spalte->addLayout(rastenKnoepfe);

  GridBelegung = new QTableWidget(0, 3, this);
  GridBelegung->setObjectName("Belegung");
  GridBelegung->setHorizontalHeaderLabels({"Funktion", "Wert", "Bedeutung"});
  GridBelegung->horizontalHeader()->setStretchLastSection(true);
  GridBelegung->setColumnWidth(0, 220);
  Spalte->addWidget(GridBelegung);
  auto* raste = new QFormLayout;
  EditSperrZeit = new QLineEdit(this);
  EditSperrZeit->setObjectName("SperrZeit");
  raste->addRow("SperrZeit", EditSperrZeit);
  CheckSperreRauf = new QCheckBox("SperreRauf", this);
  CheckSperreRunter = new QCheckBox("SperreRunter", this);
  raste->addRow(CheckSperreRauf);
  raste->addRow(CheckSperreRunter);
  ComboKoppelart = new QComboBox(this);
  ComboKoppelart->setObjectName("Koppelart");
  // The position in the list is the coupling code: RasteZeigen selects by it and RasteUebernehmen
  // stores it. The entries must stay in the order of the codes.
  for (int32_t i = 0; i < 3; ++i) ComboKoppelart->addItem(QText(KoppelartText(i)));
  raste->addRow("Koppelart", ComboKoppelart);
  ComboKoppelSchalter = new QComboBox(this);
  ComboKoppelSchalter->setObjectName("Gekoppelter Schalter");
  // Editable, so that a switch name missing from the list can still be shown and typed in.
  ComboKoppelSchalter->setEditable(true);
  ComboKoppelSchalter->addItems(listen.Funktionen);
  raste->addRow("Gekoppelter Schalter", ComboKoppelSchalter);
  EditRastenNummer = new QLineEdit(this);
  EditRastenNummer->setObjectName("Rastennummer");
  raste->addRow("Rastennummer", EditRastenNummer);
  Spalte->addLayout(raste);
  auto* belegungKnoepfe = new QHBoxLayout;
  ButtonBelegungNeu = knopf(belegungKnoepfe, "Belegung anfügen");
  ButtonBelegungLoeschen = knopf(belegungKnoepfe, "Belegung löschen");
  ButtonRasteUebernehmen = knopf(belegungKnoepfe, "Raste übernehmen");
  Spalte->addLayout(belegungKnoepfe);

  // The signal also comes when only the column changes; each time the lower part is loaded anew
  // from the copy.
  connect(GridRasten, &QTableWidget::currentCellChanged, this, [this] { RasteZeigen(); });
  connect(ComboKoppelart, &QComboBox::currentIndexChanged, this, [this] { KoppelungFreigeben(); });
  connect(ButtonRasteUebernehmen, &QPushButton::clicked, this, [this] { RasteUebernehmen(); });
  connect(ButtonNeueRaste, &QPushButton::clicked, this, [this] {
    // The copy takes ownership of the empty notch. It is added at the end, so the last row is the
    // one to select.
    Kopie.RasteHinzufuegen(std::make_unique<TKombiSchalterRaste>());
    RastenZeigen(static_cast<int>(Kopie.Rasten.size()) - 1);
  });
  connect(ButtonRasteLoeschen, &QPushButton::clicked, this, [this] {
    const int z = GridRasten->currentRow();
    if (z < 0 || z >= static_cast<int>(Kopie.Rasten.size())) return;
    Kopie.Rasten.erase(Kopie.Rasten.begin() + z);
    // Erasing directly from the list bypasses the controller's own methods, so the count is set
    // here to match.
    Kopie.Anzahl = static_cast<int32_t>(Kopie.Rasten.size());
    // Selects the notch that moved up, or the new last one: deleting row 3 of rows 0 to 3 selects
    // row 2. When none is left this gives -1, and RastenZeigen selects nothing.
    RastenZeigen(std::min(z, static_cast<int>(Kopie.Rasten.size()) - 1));
  });
  auto verschieben = [this](int richtung) {
    const int z = GridRasten->currentRow();
    const int ziel = z + richtung;
    if (z < 0 || ziel < 0 || ziel >= static_cast<int>(Kopie.Rasten.size())) return;
    // Exchanges only the owning pointers; the notches themselves stay where they are in memory.
    std::swap(Kopie.Rasten[static_cast<size_t>(z)], Kopie.Rasten[static_cast<size_t>(ziel)]);
    RastenZeigen(ziel);
  };
  connect(ButtonRasteHoch, &QPushButton::clicked, this, [verschieben] { verschieben(-1); });
  connect(ButtonRasteRunter, &QPushButton::clicked, this, [verschieben] { verschieben(1); });
  connect(ButtonBelegungNeu, &QPushButton::clicked, this, [this] {
    // The row number equals the current count, which makes BelegungZeile add a row.
    BelegungZeile(GridBelegung->rowCount(), 0, 0);
    // The cell shows "0.0000", which differs from the remembered empty text, so its content is
    // read on take-over. A cell the user empties matches and gives 0.
    gezeigteWerte_.emplace_back(QString(), 0.0f);
  });
  connect(ButtonBelegungLoeschen, &QPushButton::clicked, this, [this] {
    const int z = GridBelegung->currentRow();
    if (z < 0) return;
    GridBelegung->removeRow(z);
    // Has to go together with the table row, or the rows below would be compared with the wrong
    // remembered values.
    gezeigteWerte_.erase(gezeigteWerte_.begin() + z);
  });
  connect(ButtonVorschlagen, &QPushButton::clicked, this, [this] { Vorschlagen(); });
  Fuellen();
}

// Keeps the selected notch across a refill; on the first call none is selected and row 0 is used.
void TFrameRovuFstFunktionalitaetKombischalter::Fuellen() {
  TKomponentenFrame::Fuellen();
  RastenZeigen(GridRasten->currentRow() >= 0 ? GridRasten->currentRow() : 0);
}

void TFrameRovuFstFunktionalitaetKombischalter::RastenZeigen(int zeile) {
  const int n = static_cast<int>(Kopie.Rasten.size());
  // Changing the row count or the current cell would call RasteZeigen while the table is still
  // being filled. The signals are held back, and RasteZeigen is called once at the end.
  GridRasten->blockSignals(true);
  GridRasten->setRowCount(n);
  for (int i = 0; i < n; ++i) {
    const TKombiSchalterRaste& r = *Kopie.Rasten[static_cast<size_t>(i)];
    GridRasten->setItem(i, 0, new QTableWidgetItem(RastenText(r)));
    const QString koppel =
        r.Koppelung.Koppelart != KoppelartNichts ? "->" + QText(r.Koppelung.NameGekoppelterSchalter) : QString();
    GridRasten->setItem(i, 1, new QTableWidgetItem(koppel));
  }
  // The check for an empty list also keeps std::clamp from getting an upper bound of -1 below its
  // lower bound of 0.
  if (n > 0) GridRasten->setCurrentCell(std::clamp(zeile, 0, n - 1), 0);
  GridRasten->blockSignals(false);
  RasteZeigen();
}

// Writes one assignment row and adds table rows if `zeile` lies beyond the end. gezeigteWerte_ is
// not touched here; both callers add the matching entry themselves.
void TFrameRovuFstFunktionalitaetKombischalter::BelegungZeile(int zeile, uint8_t funktion, float parameter) {
  if (GridBelegung->rowCount() <= zeile) GridBelegung->setRowCount(zeile + 1);
  auto* c = new QComboBox(GridBelegung);
  c->setEditable(true);
  // Typed text must not become a list entry: the entries stand for the codes by position, and
  // RasteUebernehmen recognises an unknown function by its absence from the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  for (size_t i = 0; i < KombischalterFunktionen.size(); ++i) c->addItem(FunktionText(static_cast<uint8_t>(i)));
  // Set before the signal is connected, because the handler writes to the third cell, which does
  // not exist yet. A code beyond the table selects entry 0.
  c->setCurrentIndex(funktion < KombischalterFunktionen.size() ? funktion : 0);
  GridBelegung->setCellWidget(zeile, 0, c);
  GridBelegung->setItem(zeile, 1, new QTableWidgetItem(Formatiert(parameter, "%.4f")));
  auto* bedeutung = new QTableWidgetItem(Bedeutung(funktion).isEmpty() ? QString() : "(" + Bedeutung(funktion) + ")");
  bedeutung->setFlags(bedeutung->flags() & ~Qt::ItemIsEditable);
  GridBelegung->setItem(zeile, 2, bedeutung);
  // Searches for the row by its combo box, since deleting a row above shifts the numbers and a
  // captured row would then be wrong.
  connect(c, &QComboBox::currentIndexChanged, this, [this, c](int code) {
    for (int z = 0; z < GridBelegung->rowCount(); ++z) {
      if (GridBelegung->cellWidget(z, 0) != c) continue;
      const QString b = code >= 0 ? Bedeutung(static_cast<uint8_t>(code)) : QString();
      GridBelegung->item(z, 2)->setText(b.isEmpty() ? QString() : "(" + b + ")");
    }
  });
}

// Empties the table and the remembered values together, then loads the selected notch from the
// copy. Entries in the lower part that were not taken over are replaced.
void TFrameRovuFstFunktionalitaetKombischalter::RasteZeigen() {
  GridBelegung->setRowCount(0);
  gezeigteWerte_.clear();
  const int z = GridRasten->currentRow();
  const bool gueltig = z >= 0 && z < static_cast<int>(Kopie.Rasten.size());
  // The switch name and the notch number are missing from this list because they also depend on
  // the kind of coupling; KoppelungFreigeben handles them.
  for (QWidget* w : std::initializer_list<QWidget*>{GridBelegung, EditSperrZeit, CheckSperreRauf, CheckSperreRunter,
                                                    ComboKoppelart, ButtonBelegungNeu, ButtonBelegungLoeschen,
                                                    ButtonRasteUebernehmen}) {
    w->setEnabled(gueltig);
  }
  if (!gueltig) {
    KoppelungFreigeben();
    return;
  }
  const TKombiSchalterRaste& r = *Kopie.Rasten[static_cast<size_t>(z)];
  for (size_t i = 0; i < r.Belegungen.size(); ++i) {
    BelegungZeile(static_cast<int>(i), r.Belegungen[i]->Funktion, r.Belegungen[i]->Parameter);
    // Remembers the text exactly as the cell shows it, next to the unrounded parameter.
    gezeigteWerte_.emplace_back(GridBelegung->item(static_cast<int>(i), 1)->text(), r.Belegungen[i]->Parameter);
  }
  EditSperrZeit->setText(QString::number(static_cast<double>(r.SperrZeit)));
  CheckSperreRauf->setChecked(r.SperreRauf);
  CheckSperreRunter->setChecked(r.SperreRunter);
  ComboKoppelart->setCurrentIndex(r.Koppelung.Koppelart);
  ComboKoppelSchalter->setCurrentText(QText(r.Koppelung.NameGekoppelterSchalter));
  EditRastenNummer->setText(QString::number(r.Koppelung.RastenNummer));
  // Needed although the combo box is connected to it: selecting the same index again sends no
  // signal.
  KoppelungFreigeben();
}

// Goes by the combo box, not by the stored notch, so the fields react before anything is taken
// over. The switch name needs some coupling; the notch number needs KoppelartMitnehmen.
void TFrameRovuFstFunktionalitaetKombischalter::KoppelungFreigeben() {
  const bool raste = GridRasten->currentRow() >= 0 && GridRasten->currentRow() < static_cast<int>(Kopie.Rasten.size());
  const int art = ComboKoppelart->currentIndex();
  ComboKoppelSchalter->setEnabled(raste && art > 0);
  EditRastenNummer->setEnabled(raste && art == KoppelartMitnehmen);
}

void TFrameRovuFstFunktionalitaetKombischalter::RasteUebernehmen() {
  const int z = GridRasten->currentRow();
  if (z < 0 || z >= static_cast<int>(Kopie.Rasten.size())) return;
  TKombiSchalterRaste& r = *Kopie.Rasten[static_cast<size_t>(z)];
  // The old assignments can go first, because the table and gezeigteWerte_ hold their own copies
  // of everything read below.
  r.Belegungen.clear();
  for (int i = 0; i < GridBelegung->rowCount(); ++i) {
    auto* c = static_cast<QComboBox*>(GridBelegung->cellWidget(i, 0));
    const QString text = c->currentText();
    // Searches for the visible text, because in an editable combo box typed text need not match
    // the current index.
    int code = c->findText(text);
    if (code < 0) {
      const std::string t = text.toStdString();
      // An unknown function is reported and stored as code 0; the loop then goes on, so the other
      // rows are still taken over.
      MeldungAusgeben("",
                      TextFormatieren(RovuXMLIntern::Text("RovuFstFunktionalitaetKombiRasteBelegung.ParserRastenbelegung",
                                                          "Unbekannte Kombischalter-Funktion \"%s\""),
                                      {t}),
                      2);
      code = 0;
    }
    const QString wertText = GridBelegung->item(i, 1)->text();
    const auto& gezeigt = gezeigteWerte_[static_cast<size_t>(i)];
    // A parameter of 0.33333 shows as 0.3333. If the text is unchanged, the remembered 0.33333 is
    // stored again, not the rounded number.
    const float wert = wertText == gezeigt.first ? gezeigt.second : ReadSingle(wertText.toStdString());
    r.BelegungHinzufuegen(static_cast<uint8_t>(code), wert);
  }
  const float sperr = ReadSingle(EditSperrZeit->text().toStdString());
  // The same care for the time: it is replaced only if the text differs from how the stored value
  // is displayed.
  if (EditSperrZeit->text() != QString::number(static_cast<double>(r.SperrZeit))) r.SperrZeit = sperr;
  r.SperreRauf = CheckSperreRauf->isChecked();
  r.SperreRunter = CheckSperreRunter->isChecked();
  // No selection gives index -1, which is stored as 0.
  r.Koppelung.Koppelart = static_cast<uint8_t>(std::max(0, ComboKoppelart->currentIndex()));
  // Name and notch number are written only for a coupling that uses them; otherwise the notch
  // keeps its earlier ones.
  if (r.Koppelung.Koppelart != KoppelartNichts) {
    r.Koppelung.NameGekoppelterSchalter = ComboKoppelSchalter->currentText().toStdString();
  }
  if (r.Koppelung.Koppelart == KoppelartMitnehmen) r.Koppelung.RastenNummer = ReadInteger(EditRastenNummer->text().toStdString());
  // Updates the notch's line in the upper table and reloads the lower part, which also renews the
  // remembered values.
  RastenZeigen(z);
}

void TFrameRovuFstFunktionalitaetKombischalter::WerteUebernehmen() {
  // Has to come first: it writes the bound fields into Kopie, from where the lines below pass them
  // on to the controller.
  TKomponentenFrame::WerteUebernehmen();
  schalter_.Rasten.clear();
  // Each notch is duplicated, so the controller and the working copy share none and the copy can
  // be edited further.
  for (const auto& r : Kopie.Rasten) schalter_.RasteHinzufuegen(r->Kopie());
  schalter_.FedertOben = Kopie.FedertOben;
  schalter_.FedertUnten = Kopie.FedertUnten;
  schalter_.Mittelposition = Kopie.Mittelposition;
  schalter_.Startposition = Kopie.Startposition;
}

void TFrameRovuFstFunktionalitaetKombischalter::Vorschlagen() {
  TFormKombischalterVorschlagen form(Listen.Funktionen, this);
  // Cancelling leaves the working copy as it was. An accepted proposal goes into the copy, not yet
  // into the controller.
  if (form.exec() != QDialog::Accepted) return;
  KombischalterVorschlagen(form.Vorschlag(), Kopie);
  // Calls the base version to refresh the bound fields, because this class's own would keep the
  // current row; after a proposal the first notch is to be selected.
  TKomponentenFrame::Fuellen();
  RastenZeigen(0);
}
