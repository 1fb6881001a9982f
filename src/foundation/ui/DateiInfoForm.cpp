/*
 * Shows the information block of a data file for editing and returns the changed block.
 * FelderAnzeigen copies the block into felder_ and fills the widgets; FelderUebernehmen starts
 * from that copy and overwrites what the widgets can change. Authors are the exception:
 * AutorBearbeiten changes them in felder_ directly and the list is only redrawn from it. The
 * caller's record is written only after OK, so cancelling drops author changes as well.
 * DateiInfoDialogEinrichten registers this sequence as the program's info dialog.
 */
#include "foundation/ui/DateiInfoForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

#include "foundation/RovuParsen.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/ui/AutorabfrageForm.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/KategoriewahlForm.h"

namespace {

// Day 0 of the program's dates.
const QDate kNulltag(1899, 12, 30);

QString Q(const std::string& text) { return QString::fromStdString(text); }

QDate AlsDatum(double tage) {
  // The fraction of a day is dropped downwards: 2.75 gives day 2, 1 January 1900. NaN and infinity
  // have no integer value to cast to, so they show as day 0.
  return std::isfinite(tage) ? kNulltag.addDays(static_cast<qint64>(std::floor(tage))) : kNulltag;
}

char Dezimaltrenner() {
  const QString trenner = QLocale().decimalPoint();
  // AutorZeile is handed a single char, so a separator that is longer or outside ASCII falls back
  // to the point.
  return trenner.size() == 1 && trenner[0].unicode() < 0x80 ? static_cast<char>(trenner[0].unicode()) : '.';
}

// The memo's lines; an empty memo has none, and a final line break adds none.
std::vector<std::string> Zeilen(const QString& text) {
  std::vector<std::string> zeilen;
  // Splitting an empty string would still give one empty part, and so one empty line.
  if (text.isEmpty()) return zeilen;
  for (const QString& z : text.split('\n')) zeilen.push_back(z.toStdString());
  // "a\nb\n" splits into "a", "b" and "", and the last part goes. A lone "\n" leaves one empty
  // line.
  if (text.endsWith('\n')) zeilen.pop_back();
  return zeilen;
}

}  // namespace

TFormDateiInfo::TFormDateiInfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormDateiInfo");
  setWindowTitle("Datei-Information");
  auto* form = new QFormLayout(this);
  auto feld = [&](const char* name, const char* text, bool nurAnzeige) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(nurAnzeige);
    form->addRow(text, e);
    return e;
  };
  LabeledEditVkVersion = feld("LabeledEditVkVersion", "Dateiformat-Version", true);
  LabeledEditVkDateiname = feld("LabeledEditVkDateiname", "Dateiname", true);
  LabeledEditVkObjektID = feld("LabeledEditVkObjektID", "Objekt-ID", false);
  ComboBoxVkLizenz = new QComboBox(this);
  ComboBoxVkLizenz->setObjectName("ComboBoxVkLizenz");
  // The position in LizenzTexte is the licence number itself: FelderAnzeigen selects by it and
  // FelderUebernehmen reads it back, so the order must not change.
  for (const char* text : LizenzTexte) ComboBoxVkLizenz->addItem(QString::fromUtf8(text));
  form->addRow("Lizenz", ComboBoxVkLizenz);
  MemoBeschreibung = new QPlainTextEdit(this);
  MemoBeschreibung->setObjectName("MemoBeschreibung");
  MemoBeschreibung->setMaximumHeight(80);
  form->addRow("Kurze Beschreibung", MemoBeschreibung);

  // Builds one date row. Label and check box go out through the reference parameters because
  // DatumAnwenden later needs them together with the returned date field.
  auto datum = [&](const char* name, const char* boxName, const char* text, QLabel*& label, QCheckBox*& box) {
    auto* d = new QDateEdit(this);
    d->setObjectName(name);
    d->setDisplayFormat("dd.MM.yyyy");
    // By default a QDateEdit starts in 1752 and would move earlier dates up to that limit.
    d->setMinimumDate(QDate(100, 1, 1));
    d->setCalendarPopup(true);
    box = new QCheckBox("Keine Angabe", this);
    box->setObjectName(boxName);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(d, 1);
    zeile->addWidget(box);
    label = new QLabel(text, this);
    form->addRow(label, zeile);
    return d;
  };
  DateTimePickerEinsatzAb =
      datum("DateTimePickerEinsatzAb", "CheckBoxEinsatzAbKeineAngabe", "Einsetzbar ab", labelAb_, CheckBoxEinsatzAbKeineAngabe);
  DateTimePickerEinsatzBis = datum("DateTimePickerEinsatzBis", "CheckBoxEinsatzbisKeineAngabe", "Einsetzbar bis",
                                   labelBis_, CheckBoxEinsatzbisKeineAngabe);

  LabeledEditVkKategorie = new QLineEdit(this);
  LabeledEditVkKategorie->setObjectName("LabeledEditVkKategorie");
  BitBtnFarbe = new QPushButton("...", this);
  BitBtnFarbe->setObjectName("BitBtnFarbe");
  auto* kategorie = new QHBoxLayout;
  kategorie->addWidget(LabeledEditVkKategorie, 1);
  kategorie->addWidget(BitBtnFarbe);
  form->addRow("Kategorie", kategorie);

  ListBoxAutoren = new QListWidget(this);
  ListBoxAutoren->setObjectName("ListBoxAutoren");
  ListBoxAutoren->setContextMenuPolicy(Qt::ActionsContextMenu);
  AktionAutorAnfuegen = new QAction("Autor anfügen...", ListBoxAutoren);
  AktionEMail = new QAction("E-Mail an Autoren", ListBoxAutoren);
  ListBoxAutoren->addAction(AktionAutorAnfuegen);
  ListBoxAutoren->addAction(AktionEMail);
  form->addRow("Autoren", ListBoxAutoren);

  form->addRow(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));

  // clicked fires for the user only, not for setChecked. Code that sets a box itself must
  // therefore call DatumAnwenden afterwards, as FelderAnzeigen does.
  connect(CheckBoxEinsatzAbKeineAngabe, &QCheckBox::clicked, this,
          [this] { DatumAnwenden(CheckBoxEinsatzAbKeineAngabe, DateTimePickerEinsatzAb, labelAb_); });
  connect(CheckBoxEinsatzbisKeineAngabe, &QCheckBox::clicked, this,
          [this] { DatumAnwenden(CheckBoxEinsatzbisKeineAngabe, DateTimePickerEinsatzBis, labelBis_); });
  connect(BitBtnFarbe, &QPushButton::clicked, this, &TFormDateiInfo::KategorieWaehlen);
  connect(AktionAutorAnfuegen, &QAction::triggered, this, [this] { AutorBearbeiten(-1); });
  // List rows equal indices into felder_.Autoren, since AutorenAnzeigen adds one line per author
  // in order.
  connect(ListBoxAutoren, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* zeile) { AutorBearbeiten(ListBoxAutoren->row(zeile)); });
  FormularSkalieren(this, 3);
}

void TFormDateiInfo::FelderAnzeigen(const TDateiInfoFelder& felder) {
  // Has to come before AutorenAnzeigen, which reads felder_ and not the parameter.
  felder_ = felder;
  LabeledEditVkVersion->setText(Q(felder.Version));
  LabeledEditVkDateiname->setText(Q(felder.Dateiname));
  LabeledEditVkObjektID->setText(QString::number(felder.ObjektID));
  // A licence number beyond the four labels shows none and is kept.
  ComboBoxVkLizenz->setCurrentIndex(felder.Lizenz >= 0 && felder.Lizenz < ComboBoxVkLizenz->count() ? felder.Lizenz
                                                                                                      : -1);
  QStringList zeilen;
  for (const std::string& z : felder.Beschreibung) zeilen << Q(z);
  MemoBeschreibung->setPlainText(zeilen.join('\n'));
  DateTimePickerEinsatzAb->setDate(AlsDatum(felder.EinsatzAb));
  DateTimePickerEinsatzBis->setDate(AlsDatum(felder.EinsatzBis));
  // Exactly 0 stands for "no date given"; the calls of DatumAnwenden at the end then grey out the
  // row.
  CheckBoxEinsatzAbKeineAngabe->setChecked(felder.EinsatzAb == 0);
  CheckBoxEinsatzbisKeineAngabe->setChecked(felder.EinsatzBis == 0);
  LabeledEditVkKategorie->setText(Q(felder.Kategorie));
  AutorenAnzeigen();
  DatumAnwenden(CheckBoxEinsatzAbKeineAngabe, DateTimePickerEinsatzAb, labelAb_);
  DatumAnwenden(CheckBoxEinsatzbisKeineAngabe, DateTimePickerEinsatzBis, labelBis_);
}

TDateiInfoFelder TFormDateiInfo::FelderUebernehmen() const {
  // Starting from the copy carries over what has no editable widget, such as version and file
  // name, and the authors already changed in felder_.
  TDateiInfoFelder f = felder_;
  f.ObjektID = ReadInteger(LabeledEditVkObjektID->text().toStdString());
  // With no label selected the index is -1, and the number from felder_ stays.
  if (ComboBoxVkLizenz->currentIndex() >= 0) f.Lizenz = ComboBoxVkLizenz->currentIndex();
  f.Beschreibung = Zeilen(MemoBeschreibung->toPlainText());
  // The date field knows whole days only: a stored 2.75 comes back from it as 2. The stored value
  // is therefore passed along with the picked day.
  f.EinsatzAb = CheckBoxEinsatzAbKeineAngabe->isChecked()
                    ? 0
                    : DatumUebernehmen(felder_.EinsatzAb, kNulltag.daysTo(DateTimePickerEinsatzAb->date()));
  f.EinsatzBis = CheckBoxEinsatzbisKeineAngabe->isChecked()
                     ? 0
                     : DatumUebernehmen(felder_.EinsatzBis, kNulltag.daysTo(DateTimePickerEinsatzBis->date()));
  f.Kategorie = LabeledEditVkKategorie->text().toStdString();
  return f;
}

// Brings the author list and both date rows in line with felder_ and the check boxes each time the
// dialog is shown, before the base class handles the event.
void TFormDateiInfo::showEvent(QShowEvent* e) {
  AutorenAnzeigen();
  DatumAnwenden(CheckBoxEinsatzAbKeineAngabe, DateTimePickerEinsatzAb, labelAb_);
  DatumAnwenden(CheckBoxEinsatzbisKeineAngabe, DateTimePickerEinsatzBis, labelBis_);
  QDialog::showEvent(e);
}

void TFormDateiInfo::AutorenAnzeigen() {
  // The list is rebuilt from scratch, so a selection in it is lost.
  ListBoxAutoren->clear();
  const char trenner = Dezimaltrenner();
  for (const TAutor& a : felder_.Autoren) ListBoxAutoren->addItem(Q(AutorZeile(a, trenner)));
}

void TFormDateiInfo::DatumAnwenden(QCheckBox* keineAngabe, QDateEdit* datum, QLabel* beschriftung) {
  const bool ohne = keineAngabe->isChecked();
  datum->setEnabled(!ohne);
  beschriftung->setEnabled(!ohne);
  // The date shown before is overwritten with day 0, so unticking the box again offers 30.12.1899
  // and not the earlier date.
  if (ohne) datum->setDate(kNulltag);
}

// Row -1 appends a new entry for the current author; any other row edits
// that entry.
void TFormDateiInfo::AutorBearbeiten(int zeile) {
  // The size is cast to int because in an unsigned comparison -1 would become a huge number and
  // appending would always end here.
  if (zeile >= static_cast<int>(felder_.Autoren.size())) return;
  TAutor autor;
  if (zeile < 0) {
    // A new entry takes over who the current author is, but effort and remark start empty for this
    // file.
    AktuellenAutorHolen(autor);
    autor.AutorAufwand = 0;
    autor.AutorBeschreibung.clear();
  } else {
    autor = felder_.Autoren[static_cast<size_t>(zeile)];
  }
  TFormAutorabfrage dialog(this);
  AutorInDialog(dialog, autor);
  // felder_ has not been touched up to here, so cancelling leaves the authors as they were.
  if (dialog.exec() != QDialog::Accepted) return;
  if (zeile < 0) {
    felder_.Autoren.push_back(AutorAusDialog(dialog));
  } else {
    felder_.Autoren[static_cast<size_t>(zeile)] = AutorAusDialog(dialog);
  }
  AutorenAnzeigen();
}

void TFormDateiInfo::KategorieWaehlen() {
  TFormKategoriewahl dialog(this);
  // When the category tree cannot be loaded, no dialog appears and the field keeps its text.
  if (!dialog.BaumLaden(KategorieDateiKategorien)) return;
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string kategorie = dialog.Kategorie();
  // Accepting without a category does not clear the field.
  if (!kategorie.empty()) LabeledEditVkKategorie->setText(Q(kategorie));
}

void DateiInfoDialogEinrichten() {
  InfoDialogSetzen([](TDateiInfoFelder& felder) {
    // Each call gets a fresh dialog, so nothing carries over from one file to the next. Without an
    // active window the parent is null and the dialog stands alone.
    TFormDateiInfo dialog(QApplication::activeWindow());
    dialog.FelderAnzeigen(felder);
    // On false the caller's felder is unchanged.
    if (dialog.exec() != QDialog::Accepted) return false;
    felder = dialog.FelderUebernehmen();
    return true;
  });
}
