/*
 * Lets the user choose how the axes of an .x file are mapped and how the mesh is reworked, and
 * hands the choice over as TXImportEinstellungen. When the dialog is shown, stored control values
 * are loaded, the chosen preset is applied over them, and the dependent controls are enabled or
 * locked. OK stores the values again, and Einstellungen reads them straight from the controls.
 * TXImportOberflaeche wraps this for the import: it runs the dialog or takes the stored settings
 * without showing it, and it also supplies message boxes and texture conversion.
 */
#include "models/ui/XImportForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "foundation/RovuParsen.h"
#include "foundation/ui/Formular.h"
#include "models/ui/ImageDirectX.h"

namespace {

// The index serves as button id and as source number, and the texts also go into the object names,
// as in "RadioButtonxAusy".
constexpr const char* kAchsen[3] = {"x", "y", "z"};

QString Zahl(double wert) { return QString::number(wert, 'f', 4); }

double Grad(double radiant) { return radiant * 180.0 / std::numbers::pi; }

}  // namespace

// Each entry lists, for the targets x, y and z, the source axis (0 to 2) and whether its sign is
// swapped, and then whether the orientation is reversed. The first entry takes x from z, y from x
// with the sign swapped, and z from y, so the point (1, 2, 3) becomes (3, -1, 2).
const std::array<TxImportInfo, 5>& XImportVorgaben() {
  static const std::array<TxImportInfo, 5> vorgaben{{
      {".x-File-Standard", {2, 0, 1}, {false, true, false}, false},
      {"Blender (ohne Achsentausch)", {0, 1, 2}, {false, false, false}, true},
      {"3D-Studio-Standard", {0, 2, 1}, {false, false, false}, false},
      {"3D-Canvas-Standard", {0, 2, 1}, {true, true, false}, false},
      {"Maya-Standard", {0, 2, 1}, {false, false, false}, false},
  }};
  return vorgaben;
}

TFormxImport::TFormxImport(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormxImport");
  setWindowTitle("x-Import");
  auto* haupt = new QVBoxLayout(this);

  auto* vorgabe = new QGroupBox("Vorgabe", this);
  auto* vorgabeLayout = new QVBoxLayout(vorgabe);
  RadioGroupVorgabe = new QButtonGroup(this);
  RadioGroupVorgabe->setObjectName("RadioGroupVorgabe");
  auto knopf = new QRadioButton("Individuell", vorgabe);
  RadioGroupVorgabe->addButton(knopf, 0);
  vorgabeLayout->addWidget(knopf);
  for (size_t i = 0; i < XImportVorgaben().size(); ++i) {
    knopf = new QRadioButton(XImportVorgaben()[i].Name, vorgabe);
    // Id 0 is "Individuell", so a preset's id is its index plus one; VorgabeWaehlen subtracts it
    // again.
    RadioGroupVorgabe->addButton(knopf, int(i) + 1);
    vorgabeLayout->addWidget(knopf);
  }
  RadioGroupVorgabe->button(0)->setChecked(true);
  haupt->addWidget(vorgabe);

  auto* achsen = new QHBoxLayout;
  for (int ziel = 0; ziel < 3; ++ziel) {
    auto* gruppe = new QGroupBox(QString("%1-Achse wird importiert aus").arg(kAchsen[ziel]), this);
    auto* layout = new QVBoxLayout(gruppe);
    // Each target axis has its own exclusive choice of source.
    auto* auswahl = new QButtonGroup(gruppe);
    for (int quelle = 0; quelle < 3; ++quelle) {
      auto* r = new QRadioButton(QString("%1-Achse").arg(kAchsen[quelle]), gruppe);
      r->setObjectName(QString("RadioButton%1Aus%2").arg(kAchsen[ziel]).arg(kAchsen[quelle]));
      auswahl->addButton(r, quelle);
      layout->addWidget(r);
      Achse[size_t(ziel)][size_t(quelle)] = r;
    }
    // Each axis starts as its own source. As the groups are exclusive, one source per target is
    // checked from then on.
    Achse[size_t(ziel)][size_t(ziel)]->setChecked(true);
    Vorzeichen[size_t(ziel)] = new QCheckBox("Vorzeichen tauschen", gruppe);
    Vorzeichen[size_t(ziel)]->setObjectName(QString("CheckBoxVorzeichen%1").arg(kAchsen[ziel]));
    layout->addWidget(Vorzeichen[size_t(ziel)]);
    achsen->addWidget(gruppe);
  }
  haupt->addLayout(achsen);

  CheckBoxAusrichtung = new QCheckBox("Ausrichtung umkehren", this);
  CheckBoxAusrichtung->setObjectName("CheckBoxAusrichtung");
  haupt->addWidget(CheckBoxAusrichtung);

  auto* nach = new QGroupBox("Mesh-Nachbearbeitung", this);
  auto* nachLayout = new QFormLayout(nach);
  CheckBoxNormalen = new QCheckBox("Normalenvektoren neu berechnen", nach);
  CheckBoxNormalen->setObjectName("CheckBoxNormalen");
  CheckBoxNormalen->setChecked(true);
  nachLayout->addRow(CheckBoxNormalen);
  CheckBoxOptimieren = new QCheckBox("Mesh-Optimierung durchführen", nach);
  CheckBoxOptimieren->setObjectName("CheckBoxOptimieren");
  CheckBoxOptimieren->setChecked(true);
  nachLayout->addRow(CheckBoxOptimieren);
  // The angle is shown in degrees, here "4.0000", and Einstellungen turns it back into radians.
  LabeledEditVkMeshSmooth = new QLineEdit(Zahl(Grad(4.0 * std::numbers::pi / 180.0)), nach);
  LabeledEditVkMeshSmooth->setObjectName("LabeledEditVkMeshSmooth");
  nachLayout->addRow("Grenzwinkel [°]", LabeledEditVkMeshSmooth);
  LabeledEditVkMeshAbstand = new QLineEdit(Zahl(0.001), nach);
  LabeledEditVkMeshAbstand->setObjectName("LabeledEditVkMeshAbstand");
  nachLayout->addRow("Vertexabstand [m]", LabeledEditVkMeshAbstand);
  LabeledEditVkMeshUV = new QLineEdit(Zahl(0.02), nach);
  LabeledEditVkMeshUV->setObjectName("LabeledEditVkMeshUV");
  nachLayout->addRow("u/v-Grenze", LabeledEditVkMeshUV);
  haupt->addWidget(nach);

  QPushButton *ok, *abbrechen;
  haupt->addLayout(OkAbbrechenLeiste(this, ok, abbrechen));

  // idClicked comes only from a click by the user, not from setChecked. That is why Aktivieren
  // calls VorgabeWaehlen itself after loading.
  connect(RadioGroupVorgabe, &QButtonGroup::idClicked, this, [this](int item) { VorgabeWaehlen(item); });
  connect(CheckBoxOptimieren, &QCheckBox::toggled, this, [this] { OptimierenUmschalten(); });
  FormularSkalieren(this, 0);
}

// Locks the axis controls while a preset is chosen and sets them to its values; checking one
// source releases the other two of its group. An `item` of -1, which checkedId gives when no
// button is checked, counts as "Individuell".
void TFormxImport::VorgabeWaehlen(int item) {
  const bool individuell = item <= 0;
  for (int ziel = 0; ziel < 3; ++ziel) {
    for (QRadioButton* r : Achse[size_t(ziel)]) r->setEnabled(individuell);
    Vorzeichen[size_t(ziel)]->setEnabled(individuell);
  }
  CheckBoxAusrichtung->setEnabled(individuell);
  // "Individuell" keeps what the controls show, so a preset can be adjusted.
  if (individuell || size_t(item) > XImportVorgaben().size()) return;
  const TxImportInfo& v = XImportVorgaben()[size_t(item) - 1];
  for (size_t ziel = 0; ziel < 3; ++ziel) {
    Achse[ziel][v.Quelle[ziel]]->setChecked(true);
    Vorzeichen[ziel]->setChecked(v.Negieren[ziel]);
  }
  CheckBoxAusrichtung->setChecked(v.Umkehren);
}

// The three limits belong to the optimisation and are locked without it. Their texts stay, and
// Einstellungen reads them in either case.
void TFormxImport::OptimierenUmschalten() {
  const bool an = CheckBoxOptimieren->isChecked();
  for (QLineEdit* feld : {LabeledEditVkMeshAbstand, LabeledEditVkMeshUV, LabeledEditVkMeshSmooth})
    feld->setEnabled(an);
}

// Works from the axis controls and not from the preset, which is enough because VorgabeWaehlen
// copies a preset into them. A swapped sign becomes the factor -1, otherwise 1. The angle goes
// from degrees to radians: 90 gives about 1.5708.
TXImportEinstellungen TFormxImport::Einstellungen() const {
  TXImportEinstellungen e;
  for (size_t ziel = 0; ziel < 3; ++ziel) {
    for (uint8_t quelle = 0; quelle < 3; ++quelle)
      if (Achse[ziel][quelle]->isChecked()) e.Achsen.Quelle[ziel] = quelle;
    e.Achsen.Vorzeichen[ziel] = Vorzeichen[ziel]->isChecked() ? -1 : 1;
  }
  e.Ausrichtung = CheckBoxAusrichtung->isChecked();
  e.Normalen = CheckBoxNormalen->isChecked();
  e.Optimieren = CheckBoxOptimieren->isChecked();
  e.Abstand = ReadSingle(LabeledEditVkMeshAbstand->text().toStdString());
  e.UV = ReadSingle(LabeledEditVkMeshUV->text().toStdString());
  e.Smooth = float(ReadSingle(LabeledEditVkMeshSmooth->text().toStdString()) * std::numbers::pi / 180.0);
  return e;
}

// The order matters: loading brings back the chosen preset, whose values then replace the loaded
// axis settings, and the optimisation box must be loaded before its fields are enabled or locked.
void TFormxImport::Aktivieren() {
  FormularLaden(this, false);
  VorgabeWaehlen(RadioGroupVorgabe->checkedId());
  OptimierenUmschalten();
}

void TFormxImport::showEvent(QShowEvent* ereignis) {
  Aktivieren();
  QDialog::showEvent(ereignis);
}

// Saving happens only on this way out, so a cancelled dialog does not store its changes.
void TFormxImport::accept() {
  FormularSpeichern(this, false);
  QDialog::accept();
}

// Returns false only when the shown dialog is cancelled, and `einstellungen` is then left
// untouched. Without showing, no showEvent occurs, so Aktivieren has to be called here to load the
// stored values; otherwise the constructor's defaults would be returned.
bool TXImportOberflaeche::DialogBestaetigen(bool zeigen, TXImportEinstellungen& einstellungen) {
  TFormxImport dialog(eltern_);
  if (zeigen) {
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    dialog.Aktivieren();
  }
  einstellungen = dialog.Einstellungen();
  return true;
}

void TXImportOberflaeche::FehlerBox(const std::string& text) {
  QMessageBox::critical(eltern_, "Fehler", QString::fromStdString(text), QMessageBox::Ok);
}

void TXImportOberflaeche::InfoBox(const std::string& text) {
  QMessageBox::information(eltern_, "Information", QString::fromStdString(text), QMessageBox::Ok);
}

std::string TXImportOberflaeche::TexturLaden(const std::string& pfad, const std::string& name) {
  // The preview offers the conversion of a picture into a ".dds" texture
  // beside it; the name keeps the folder part the file gave.
  TImageDirectX vorschau(eltern_);
  std::string groesse, ergebnis;
  const std::filesystem::path p(pfad);
  // The folder and the bare file name are passed separately, so `ergebnis` can be compared with
  // the file name alone.
  vorschau.TexturLaden(p.parent_path().string(), p.filename().string(), groesse, ergebnis, true);
  // The same name back means there was no conversion, and the reference from the file is kept
  // exactly as it was written.
  if (ergebnis == p.filename().string()) return name;
  // Either kind of slash may end the folder part. With "tex\wand.bmp" and the result "wand.dds"
  // this gives "tex\wand.dds"; without a slash the result stands alone.
  const size_t ordner = name.find_last_of("\\/");
  return (ordner == std::string::npos ? std::string() : name.substr(0, ordner + 1)) + ergebnis;
}
