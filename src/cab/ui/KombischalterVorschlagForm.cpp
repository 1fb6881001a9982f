/*
 * Builds the dialog that gathers the inputs for a notch proposal and returns them as one value.
 * The constructor creates the inputs through small local lambdas and finally checks the first
 * radio button. Choosing a radio button runs Vorlage, which either frees the inputs or locks them
 * and writes a row of the preset table into them. Vorschlag then reads the widgets alone, so
 * presets and manual entries take the same path. A position in a function or coupling list doubles
 * as the stored code, so the order of those lists matters throughout.
 */
#include "cab/ui/KombischalterVorschlagForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuKombischalterFunktionen.h"
#include "foundation/RovuParsen.h"
#include "foundation/ui/LabeledEditVk.h"

namespace {

// One preset as Vorlage writes it. The three functions are positions in the function lists, and
// `federt` sets both spring-return boxes. Preset numbers start at 1 and rows at 0: number 1 reads
// row 0, which selects entries 51, 50 and 49 for lower, middle and upper range, ticks both boxes
// and starts at position 1.
struct TVorlage {
  uint8_t unten, mitte, oben;
  bool federt;
  int anfang;
};
// Main switch, direction switch, pantograph.
constexpr TVorlage kVorlagen[] = {{51, 50, 49, true, 1}, {35, 37, 38, false, 0}, {46, 47, 48, true, 1}};

}  // namespace

TFormKombischalterVorschlagen::TFormKombischalterVorschlagen(const QStringList& funktionen, QWidget* eltern)
    : QDialog(eltern) {
  setObjectName("FormKombischalterVorschlagen");
  setWindowTitle(QStringLiteral("Kombischalter vorschlagen"));
  auto* haupt = new QVBoxLayout(this);
  auto* vorlagen = new QHBoxLayout;
  const char* namen[] = {"Individuell", "Hauptschalter", "Richtungsschalter", "Stromabnehmer"};
  // The loop index becomes the number given to Vorlage, so these names must keep the order of
  // kVorlagen, with "Individuell" in front. The shared parent makes Qt treat the buttons as
  // mutually exclusive.
  for (int i = 0; i < 4; ++i) {
    Vorlagen[i] = new QRadioButton(namen[i], this);
    Vorlagen[i]->setObjectName(namen[i]);
    vorlagen->addWidget(Vorlagen[i]);
    connect(Vorlagen[i], &QRadioButton::toggled, this, [this, i](bool an) {
      // The signal also fires for the button being switched off; without this test one click would
      // apply the preset being left as well.
      if (an) Vorlage(i);
    });
  }
  haupt->addLayout(vorlagen);
  auto* form = new QFormLayout;
  // A number field, checked when left and on "OK" against its range.
  auto edit = [this, form](const QString& text, double wert, bool ganz, double min, double max) {
    auto* e = new TLabeledEditVk(text, this);
    e->setObjectName(text);
    if (ganz) e->SetInteger(static_cast<int32_t>(wert));
    else e->SetSingleNachkomma(static_cast<float>(wert), 2);
    e->Bereich(min, max, ganz);
    form->addRow(e->EditLabel(), e);
    return e;
  };
  // Wide enough to leave the two maximum values practically unbounded, since the field helper
  // needs a pair of limits.
  constexpr double kOffen = 1e12;
  auto funktionWahl = [this, form](const QString& text) {
    auto* c = new QComboBox(this);
    c->setObjectName(text);
    // Entries go in without gaps or sorting, so the index is the table position that Vorschlag
    // returns and the presets select. Filtering the list here would shift both.
    for (const auto& f : KombischalterFunktionen) c->addItem(QString::fromStdString(Mehrsprachig.Text(f.Name)));
    form->addRow(text, c);
    return c;
  };
  auto koppelart = [this, form](const QString& text) {
    auto* c = new QComboBox(this);
    c->setObjectName(text);
    for (int32_t i = 0; i < 3; ++i) c->addItem(QString::fromStdString(KoppelartText(i)));
    form->addRow(text, c);
    return c;
  };
  auto koppelschalter = [this, form, &funktionen](const QString& text) {
    auto* c = new QComboBox(this);
    c->setObjectName(text);
    c->setEditable(true);
    c->addItems(funktionen);
    // Adding items makes the first one current. Clearing the text starts without a coupled
    // controller, because Vorschlag reads the text and not the index.
    c->setCurrentText(QString());
    form->addRow(text, c);
    return c;
  };
  auto haken = [this, form](const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(text);
    form->addRow(c);
    return c;
  };
  EditAnzahlUnten = edit("Anzahl Stufen 1. Bereich", 0, true, 0, KombischalterVorschlagAnzahlMax);
  EditAnzahlOben = edit("Anzahl Stufen 2. Bereich", 10, true, 0, KombischalterVorschlagAnzahlMax);
  ComboFunktionUnten = funktionWahl("Funktion 1. Bereich");
  ComboFunktionMitte = funktionWahl("Funktion in Mittelstellung");
  ComboFunktionOben = funktionWahl("Funktion 2. Bereich");
  EditMaxUnten = edit("Max. Wert 1. Bereich", 1, false, -kOffen, kOffen);
  EditMaxOben = edit("Max. Wert 2. Bereich", 1, false, -kOffen, kOffen);
  ComboKoppelartUnten = koppelart("Koppelung 1. Bereich");
  ComboKoppelartOben = koppelart("Koppelung 2. Bereich");
  ComboKoppelschalterUnten = koppelschalter("Koppelschalter 1. Bereich");
  ComboKoppelschalterOben = koppelschalter("Koppelschalter 2. Bereich");
  CheckMitteUnten = haken("Wert in Mittelstellung eintragen (1. Bereich)");
  CheckMitteOben = haken("Wert in Mittelstellung eintragen (2. Bereich)");
  CheckFedertOben = haken("Oben zurückfedernd");
  CheckFedertUnten = haken("Unten zurückfedernd");
  // Positions count from 0: 499 lower notches, the middle one and 499 upper ones make 999, so 998
  // is the last. The limit is fixed and does not follow the counts entered above.
  EditAnfangsposition = edit("Anfangsposition", 0, true, 0, 2 * KombischalterVorschlagAnzahlMax);
  haupt->addLayout(form);
  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  knoepfe->button(QDialogButtonBox::Ok)->setText("OK");
  knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  // "OK" only once every field's text stands; a refused one shows its box.
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
    if (ZahlenfelderPruefen(this)) accept();
  });
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  haupt->addWidget(knoepfe);
  // Has to stay last: it calls Vorlage(0) at once, and that searches the dialog's children, which
  // must exist by then.
  Vorlagen[0]->setChecked(true);
}

void TFormKombischalterVorschlagen::Vorlage(int nummer) {
  // Numbers outside 1 to 3 count as "Individuell", which also keeps the table access below within
  // its three rows.
  const bool frei = nummer <= 0 || nummer > 3;
  // The search covers nested children too. Radio buttons and the OK and cancel buttons match none
  // of the three types, so they stay usable and the user can leave a preset again.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (dynamic_cast<QLineEdit*>(w) || dynamic_cast<QComboBox*>(w) || dynamic_cast<QCheckBox*>(w)) {
      // The edit of an editable choice follows its box.
      if (!dynamic_cast<QComboBox*>(w->parentWidget())) w->setEnabled(frei);
    }
  }
  // The contents stay as they are, so going from a preset back to "Individuell" leaves its values
  // as a starting point for editing.
  if (frei) return;
  const TVorlage& v = kVorlagen[nummer - 1];
  // One notch on each side of the middle, three in all. Disabled widgets still accept values set
  // from code.
  EditAnzahlUnten->setText("1");
  EditAnzahlOben->setText("1");
  EditMaxUnten->setText("0");
  EditMaxOben->setText("0");
  ComboFunktionUnten->setCurrentIndex(v.unten);
  ComboFunktionMitte->setCurrentIndex(v.mitte);
  ComboFunktionOben->setCurrentIndex(v.oben);
  ComboKoppelartUnten->setCurrentIndex(0);
  ComboKoppelartOben->setCurrentIndex(0);
  ComboKoppelschalterUnten->setCurrentText(QString());
  ComboKoppelschalterOben->setCurrentText(QString());
  CheckMitteUnten->setChecked(false);
  CheckMitteOben->setChecked(false);
  CheckFedertOben->setChecked(v.federt);
  CheckFedertUnten->setChecked(v.federt);
  EditAnfangsposition->setText(QString::number(v.anfang));
}

// Does no checking of its own; the ranges are tested when "OK" is pressed. Disabled inputs are
// read like enabled ones, which is how a preset reaches the result.
TKombischalterVorschlag TFormKombischalterVorschlagen::Vorschlag() const {
  auto ganz = [](const QLineEdit* e) { return ReadInteger(e->text().toStdString()); };
  auto zahl = [](const QLineEdit* e) { return ReadSingle(e->text().toStdString()); };
  // A list without a selection reports -1, which becomes code 0 instead of wrapping to 255 in the
  // cast.
  auto code = [](const QComboBox* c) { return static_cast<uint8_t>(std::max(0, c->currentIndex())); };
  TKombischalterVorschlag v;
  v.AnzahlUnten = ganz(EditAnzahlUnten);
  v.AnzahlOben = ganz(EditAnzahlOben);
  v.FunktionUnten = code(ComboFunktionUnten);
  v.FunktionMitte = code(ComboFunktionMitte);
  v.FunktionOben = code(ComboFunktionOben);
  v.MaxUnten = zahl(EditMaxUnten);
  v.MaxOben = zahl(EditMaxOben);
  v.KoppelartUnten = code(ComboKoppelartUnten);
  v.KoppelartOben = code(ComboKoppelartOben);
  v.KoppelschalterUnten = ComboKoppelschalterUnten->currentText().toStdString();
  v.KoppelschalterOben = ComboKoppelschalterOben->currentText().toStdString();
  v.MitteUntenEintragen = CheckMitteUnten->isChecked();
  v.MitteObenEintragen = CheckMitteOben->isChecked();
  v.FedertOben = CheckFedertOben->isChecked();
  v.FedertUnten = CheckFedertUnten->isChecked();
  v.Anfangsposition = ganz(EditAnfangsposition);
  return v;
}
