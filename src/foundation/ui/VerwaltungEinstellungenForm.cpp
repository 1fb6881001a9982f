/*
 * Builds the settings dialog in code and moves values between its fields and a TBasisEinstellungen
 * object. AlsDialogEinsetzen registers the dialog and the style function as hooks of that class,
 * so the settings can open it without knowing the form. Fuellen copies the settings into the
 * fields, ModalZeigen waits for OK or Abbrechen, and Uebernehmen copies the fields back. The data
 * folder is not a member of the settings object but the shared Datenverzeichnis, which Uebernehmen
 * changes directly.
 */
#include "foundation/ui/VerwaltungEinstellungenForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <charconv>
#include <filesystem>

#include "foundation/RovuVerzeichnisse.h"

namespace {

// A name for the settings and the list only; MenuStilSetzen maps it to a real Qt style.
const char* const kStandardStil = "OfficeXP";

// Names a widget and hands it back, so creation and naming fit in one expression. The object name
// makes the widget findable with findChild.
template <typename T>
T* Benannt(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

QString MitTrenner(QString ordner, QChar trenner) {
  // Either kind of slash counts as an ending. An empty folder stays empty, because a lone
  // separator would turn it into the root.
  if (!ordner.isEmpty() && !ordner.endsWith('/') && !ordner.endsWith('\\')) ordner += trenner;
  return ordner;
}

// An edit with a "..." button beside it, as one form row.
QHBoxLayout* MitKnopf(QLineEdit* edit, QPushButton* knopf, QPushButton* zweiter = nullptr) {
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(edit, 1);
  zeile->addWidget(knopf);
  if (zweiter) zeile->addWidget(zweiter);
  return zeile;
}

// The whole text as an integer, else 0.
int32_t GanzzahlOderNull(const QString& text) {
  // The number must fill the trimmed text: " 12 " gives 12, while "12a", "+5" and a value too
  // large for 32 bits give 0.
  const std::string t = text.trimmed().toStdString();
  int32_t wert = 0;
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
  return fehler == std::errc() && ende == t.data() + t.size() ? wert : 0;
}

}  // namespace

std::vector<std::string> MenuStile() {
  // The default comes first because Fuellen falls back to index 0 when the stored style is not in
  // the list.
  std::vector<std::string> stile{kStandardStil};
  for (const QString& s : QStyleFactory::keys()) stile.push_back(s.toStdString());
  return stile;
}

void MenuStilSetzen(const std::string& stil) {
  // The default look is the toolkit's own style of this platform.
  const QString name = stil.empty() || stil == kStandardStil ? QString("Fusion") : QString::fromStdString(stil);
  // A style this Qt installation does not offer is ignored, and the current look stays.
  if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) QApplication::setStyle(name);
}

// Only builds and connects the widgets; the values come with Fuellen. The settings are held by
// reference and must outlive the dialog.
TFormVerwaltungEinstellungen::TFormVerwaltungEinstellungen(TBasisEinstellungen& einstellungen, QWidget* eltern)
    : QDialog(eltern), e_(einstellungen) {
  setObjectName("FormVerwaltungEinstellungen");
  setWindowTitle("Einstellungen");
  auto* layout = new QVBoxLayout(this);

  auto* temp = new QGroupBox(QString::fromUtf8("Temporäres Verzeichnis"), this);
  auto* tempForm = new QFormLayout(temp);
  RadioSystemTemp = Benannt(new QRadioButton("System-Verzeichnis benutzen", temp), "RadioSystemTemp");
  EditSystemTemp = Benannt(new QLineEdit(temp), "EditSystemTemp");
  // For display only: Uebernehmen does not write this field back.
  EditSystemTemp->setReadOnly(true);
  tempForm->addRow(RadioSystemTemp, EditSystemTemp);
  // Both radio buttons have the group box as parent, which makes Qt treat them as exclusive.
  RadioTempFestlegen = Benannt(new QRadioButton("Verzeichnis festlegen", temp), "RadioTempFestlegen");
  tempForm->addRow(RadioTempFestlegen);
  EditTempRelativ = Benannt(new QLineEdit(temp), "EditTempRelativ");
  ButtonTempWaehlen = new QPushButton("...", temp);
  tempForm->addRow("Pfad relativ zum Daten-Verzeichnis", MitKnopf(EditTempRelativ, ButtonTempWaehlen));
  layout->addWidget(temp);

  auto* ordner = new QFormLayout;
  EditDaten = Benannt(new QLineEdit(this), "EditDaten");
  ButtonDatenWaehlen = new QPushButton("...", this);
  ordner->addRow("Arbeitsverzeichnis Daten", MitKnopf(EditDaten, ButtonDatenWaehlen));
  const char* alternativen[] = {"Arbeitsverzeichnis Daten (Alternative A)", "Arbeitsverzeichnis Daten (Alternative B)",
                                "Arbeitsverzeichnis Daten (Alternative C)"};
  for (size_t i = 0; i < 3; ++i) {
    EditAlternative[i] = new QLineEdit(this);
    // Gives EditAlternativeA, EditAlternativeB and EditAlternativeC for i = 0, 1 and 2.
    EditAlternative[i]->setObjectName(QString("EditAlternative%1").arg(QChar('A' + static_cast<int>(i))));
    ButtonAlternativeWaehlen[i] = new QPushButton("...", this);
    ButtonSetzen[i] = new QPushButton("Setzen", this);
    ordner->addRow(alternativen[i], MitKnopf(EditAlternative[i], ButtonAlternativeWaehlen[i], ButtonSetzen[i]));
  }
  LabelProgramm = Benannt(new QLabel(this), "LabelProgramm");
  ordner->addRow("Arbeitsverzeichnis Programminstallation", LabelProgramm);
  ComboBoxMenuStil = Benannt(new QComboBox(this), "ComboBoxMenuStil");
  for (const auto& stil : MenuStile()) ComboBoxMenuStil->addItem(QString::fromStdString(stil));
  ordner->addRow(QString::fromUtf8("Menü-Stil"), ComboBoxMenuStil);
  EditEditor = Benannt(new QLineEdit(this), "EditEditor");
  ButtonEditorWaehlen = new QPushButton("...", this);
  ordner->addRow(QString::fromUtf8("Externer Editor für Doppelklick in Dateitabelle"),
                 MitKnopf(EditEditor, ButtonEditorWaehlen));
  layout->addLayout(ordner);

  auto* autor = new QGroupBox("Autorenangabe in neu erstellten Dateien", this);
  auto* autorForm = new QFormLayout(autor);
  EditAutorName = Benannt(new QLineEdit(autor), "EditAutorName");
  EditAutorEMail = Benannt(new QLineEdit(autor), "EditAutorEMail");
  EditAutorID = Benannt(new QLineEdit(autor), "EditAutorID");
  autorForm->addRow("Name", EditAutorName);
  autorForm->addRow("E-Mail", EditAutorEMail);
  autorForm->addRow("Autor-ID", EditAutorID);
  layout->addWidget(autor);
  CheckBoxIni = Benannt(new QCheckBox("Einstellungen in ini-Datei statt Registry speichern", this), "CheckBoxIni");
  layout->addWidget(CheckBoxIni);

  ButtonStandardwerte = Benannt(new QPushButton("Standardwerte", this), "ButtonStandardwerte");
  ButtonOK = Benannt(new QPushButton("OK", this), "ButtonOK");
  // Enter in a text field therefore triggers OK.
  ButtonOK->setDefault(true);
  ButtonAbbrechen = Benannt(new QPushButton("Abbrechen", this), "ButtonAbbrechen");
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(ButtonStandardwerte);
  knoepfe->addStretch(1);
  knoepfe->addWidget(ButtonOK);
  knoepfe->addWidget(ButtonAbbrechen);
  layout->addLayout(knoepfe);

  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonStandardwerte, &QPushButton::clicked, this, [this] {
    e_.StandardwerteSetzen();
    e_.DialogFuellen();
  });
  // One connection serves both buttons: choosing the other one unchecks this one, which also emits
  // toggled.
  connect(RadioSystemTemp, &QRadioButton::toggled, this, [this] { TempAuswahlAnwenden(); });
  // The signal activated comes only from a choice by the user, so filling the dialog does not
  // switch the style. A choice takes effect at once, before OK.
  connect(ComboBoxMenuStil, &QComboBox::activated, this,
          [this] { MenuStilSetzen(ComboBoxMenuStil->currentText().toStdString()); });
  for (size_t i = 0; i < 3; ++i) {
    // Copies the alternative into the data field only; Datenverzeichnis changes when Uebernehmen
    // runs.
    connect(ButtonSetzen[i], &QPushButton::clicked, this, [this, i] { EditDaten->setText(EditAlternative[i]->text()); });
    connect(ButtonAlternativeWaehlen[i], &QPushButton::clicked, this, [this, i] {
      const QString o = QFileDialog::getExistingDirectory(this, QString(), EditAlternative[i]->text());
      // A cancelled folder dialog returns an empty text and leaves the field as it was.
      if (!o.isEmpty()) EditAlternative[i]->setText(MitTrenner(o, '/'));
    });
  }
  connect(ButtonDatenWaehlen, &QPushButton::clicked, this, [this] {
    const QString o = QFileDialog::getExistingDirectory(this, QString(), EditDaten->text());
    if (!o.isEmpty()) EditDaten->setText(MitTrenner(o, '/'));
  });
  connect(ButtonTempWaehlen, &QPushButton::clicked, this, [this] {
    // Starts in the data folder, because the result is expressed relative to it.
    const QString o = QFileDialog::getExistingDirectory(this, QString(), EditDaten->text());
    if (o.isEmpty()) return;
    // Stored relative to the data folder, in the stored form of names.
    QString relativ = QString::fromStdString(
        std::filesystem::path(o.toStdString()).lexically_relative(EditDaten->text().toStdString()).string());
    // With the data folder "/d/daten/", choosing "/d/daten/tmp" stores "tmp\" and choosing
    // "/d/tmp" stores "..\tmp\". The relative path is worked out from the text in EditDaten, which
    // may not have been taken over yet.
    relativ.replace('/', '\\');
    EditTempRelativ->setText(MitTrenner(relativ, '\\'));
  });
  connect(ButtonEditorWaehlen, &QPushButton::clicked, this, [this] {
    const QString datei = QFileDialog::getOpenFileName(this, QString(), EditEditor->text(), "Programm (*)");
    if (!datei.isEmpty()) EditEditor->setText(datei);
  });
}

// Has to run before the settings want to show their dialog or apply a style, since both hooks are
// set here. Each call of the factory makes a new dialog that belongs to the caller.
void TFormVerwaltungEinstellungen::AlsDialogEinsetzen() {
  TBasisEinstellungen::DialogFabrik = [](TBasisEinstellungen& e) -> std::unique_ptr<TEinstellungenDialog> {
    return std::make_unique<TFormVerwaltungEinstellungen>(e);
  };
  TBasisEinstellungen::MenuStilAnwenden = MenuStilSetzen;
}

// Blocks until the dialog is closed and is true only for OK. The fields are not copied into the
// settings here; that is left to Uebernehmen.
bool TFormVerwaltungEinstellungen::ModalZeigen() { return exec() == QDialog::Accepted; }

void TFormVerwaltungEinstellungen::TempAuswahlAnwenden() {
  // Enables only the fields of the chosen variant. The other text is kept, so switching back and
  // forth loses nothing.
  EditSystemTemp->setEnabled(RadioSystemTemp->isChecked());
  EditTempRelativ->setEnabled(!RadioSystemTemp->isChecked());
  ButtonTempWaehlen->setEnabled(!RadioSystemTemp->isChecked());
}

void TFormVerwaltungEinstellungen::Fuellen() {
  (e_.SystemTempBenutzen ? RadioSystemTemp : RadioTempFestlegen)->setChecked(true);
  // Called explicitly because toggled may not fire: in a new dialog RadioSystemTemp is already
  // unchecked, and checking the other button does not change it.
  TempAuswahlAnwenden();
  EditSystemTemp->setText(QString::fromStdString(e_.SystemTempVerzeichnis));
  EditTempRelativ->setText(QString::fromStdString(e_.TempVerzeichnisRelativ));
  EditDaten->setText(QString::fromStdString(Datenverzeichnis));
  const std::string* alternativen[] = {&e_.ArbeitsverzeichnisA, &e_.ArbeitsverzeichnisB, &e_.ArbeitsverzeichnisC};
  for (size_t i = 0; i < 3; ++i) EditAlternative[i]->setText(QString::fromStdString(*alternativen[i]));
  LabelProgramm->setText(QString::fromStdString(Programmverzeichnis));
  // The match ignores case. A stored style that is missing or unknown here shows the first entry,
  // which Uebernehmen would then store.
  const int stil = ComboBoxMenuStil->findText(QString::fromStdString(e_.MenuStil), Qt::MatchFixedString);
  ComboBoxMenuStil->setCurrentIndex(stil >= 0 ? stil : 0);
  EditEditor->setText(QString::fromStdString(e_.ExternerEditor));
  EditAutorName->setText(QString::fromStdString(e_.AutorName));
  EditAutorEMail->setText(QString::fromStdString(e_.AutorEMail));
  EditAutorID->setText(QString::number(e_.AutorID));
  CheckBoxIni->setChecked(e_.iniDateiBenutzen);
}

void TFormVerwaltungEinstellungen::Uebernehmen() {
  e_.SystemTempBenutzen = RadioSystemTemp->isChecked();
  // An emptied folder would put temporary files into the data folder's
  // root; loading refuses an empty value too, so the one in use stays.
  if (!EditTempRelativ->text().trimmed().isEmpty()) e_.TempVerzeichnisRelativ = EditTempRelativ->text().toStdString();
  // Normalised to end in a separator: " /daten " becomes "/daten/". A blank field keeps the folder
  // in use.
  if (!EditDaten->text().trimmed().isEmpty()) Datenverzeichnis = MitTrenner(EditDaten->text().trimmed(), '/').toStdString();
  std::string* alternativen[] = {&e_.ArbeitsverzeichnisA, &e_.ArbeitsverzeichnisB, &e_.ArbeitsverzeichnisC};
  // Unlike the data folder, the alternatives are taken exactly as typed, and an emptied field
  // clears the stored one.
  for (size_t i = 0; i < 3; ++i) *alternativen[i] = EditAlternative[i]->text().toStdString();
  e_.MenuStil = ComboBoxMenuStil->currentText().toStdString();
  e_.ExternerEditor = EditEditor->text().toStdString();
  e_.AutorName = EditAutorName->text().toStdString();
  e_.AutorEMail = EditAutorEMail->text().toStdString();
  // Text that is no whole number is stored as 0 without a message.
  e_.AutorID = GanzzahlOderNull(EditAutorID->text());
  e_.iniDateiBenutzen = CheckBoxIni->isChecked();
}
