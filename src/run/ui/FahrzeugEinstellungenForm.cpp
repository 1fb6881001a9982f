/*
 * Shows one vehicle entry of a composition in a dialog and writes the choices back. Anzeigen fills
 * the lists and check boxes from a TFahrzeugInfo, and Uebernehmen copies their state into one; the
 * dialog calls neither itself, so Anzeigen has to come before showing it and Uebernehmen after an
 * OK. In between, two check boxes enable the lists that belong to them, and a newly chosen variant
 * reloads the train kinds through the stored callback.
 */
#include "run/ui/FahrzeugEinstellungenForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ui/Formular.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/Zug.h"
#include "vehicle/RovuBremseBasis.h"

namespace {

void Fuellen(TComboBoxVk* combo, const std::vector<std::string>& liste) {
  combo->clear();
  for (const std::string& s : liste) combo->addItem(QString::fromStdString(s));
}

}  // namespace

std::vector<std::string> BremsstellungenSortiert(std::vector<std::string> liste) {
  std::sort(liste.begin(), liste.end());
  // unique() drops only neighbouring duplicates, so the sort has to come first: P, G, P becomes G,
  // P, P and then G, P.
  liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
  return liste;
}

TFormFahrzeugEinstellungen::TFormFahrzeugEinstellungen(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormFahrzeugEinstellungen"));
  setWindowTitle(QStringLiteral("Fahrzeug-Einstellungen"));
  auto* haupt = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  auto combo = [this](const char* name) {
    auto* c = new TComboBoxVk(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    return c;
  };
  ComboBoxVkGrunddaten = combo("ComboBoxVkGrunddaten");
  g->addWidget(new QLabel(QStringLiteral("Variante"), this), 0, 0);
  g->addWidget(ComboBoxVkGrunddaten, 0, 1);
  CheckBoxEigeneBremsstellung = new QCheckBox(QStringLiteral("Abweichende Bremsstellung"), this);
  CheckBoxEigeneBremsstellung->setObjectName(QStringLiteral("CheckBoxEigeneBremsstellung"));
  g->addWidget(CheckBoxEigeneBremsstellung, 1, 0, 1, 2);
  LabelBremsstellung = new QLabel(QStringLiteral("Bremsstellung"), this);
  ComboBoxVkBremsstellungFzg = combo("ComboBoxVkBremsstellungFzg");
  g->addWidget(LabelBremsstellung, 2, 0);
  g->addWidget(ComboBoxVkBremsstellungFzg, 2, 1);
  CheckBoxManuelleZugart = new QCheckBox(QStringLiteral("Zugsicherung manuell einstellen"), this);
  CheckBoxManuelleZugart->setObjectName(QStringLiteral("CheckBoxManuelleZugart"));
  g->addWidget(CheckBoxManuelleZugart, 3, 0, 1, 2);
  LabelZugart = new QLabel(QStringLiteral("Zugart "), this);
  ComboBoxVkZugartFzg = combo("ComboBoxVkZugartFzg");
  g->addWidget(LabelZugart, 4, 0);
  g->addWidget(ComboBoxVkZugartFzg, 4, 1);
  CheckBoxGedreht = new QCheckBox(QStringLiteral("Gedreht"), this);
  CheckBoxGedreht->setObjectName(QStringLiteral("CheckBoxGedreht"));
  g->addWidget(CheckBoxGedreht, 5, 0, 1, 2);
  haupt->addLayout(g);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  connect(CheckBoxEigeneBremsstellung, &QCheckBox::toggled, this, [this] { Freigeben(); });
  connect(CheckBoxManuelleZugart, &QCheckBox::toggled, this, [this] { Freigeben(); });
  // activated fires for a choice by the user and not for setCurrentIndex, so filling the form in
  // Anzeigen does not reload the train kinds a second time.
  connect(ComboBoxVkGrunddaten, &QComboBox::activated, this, [this] { VarianteGewechselt(); });
  FormularSkalieren(this, 3);
}

void TFormFahrzeugEinstellungen::Freigeben() {
  const bool b = CheckBoxEigeneBremsstellung->isChecked();
  LabelBremsstellung->setEnabled(b);
  ComboBoxVkBremsstellungFzg->setEnabled(b);
  const bool z = CheckBoxManuelleZugart->isChecked();
  LabelZugart->setEnabled(z);
  ComboBoxVkZugartFzg->setEnabled(z);
}

void TFormFahrzeugEinstellungen::VarianteGewechselt() {
  // Read before the list is refilled, which clears the text. The shown train kind stays chosen if
  // the new variant offers it too; otherwise findText gives -1 and nothing is selected.
  const QString gezeigt = ComboBoxVkZugartFzg->currentText();
  Fuellen(ComboBoxVkZugartFzg, zugarten_ ? zugarten_(ComboBoxVkGrunddaten->currentIndex()) : std::vector<std::string>{});
  ComboBoxVkZugartFzg->setCurrentIndex(ComboBoxVkZugartFzg->findText(gezeigt));
}

void TFormFahrzeugEinstellungen::Anzeigen(const TFahrzeugInfo& info, const std::vector<std::string>& varianten,
                                          const std::vector<std::string>& bremsstellungen,
                                          std::function<std::vector<std::string>(int)> zugarten) {
  // Stored first, since the train kinds are listed through it further down and again at each
  // change of variant. An empty callback gives an empty list.
  zugarten_ = std::move(zugarten);
  Fuellen(ComboBoxVkGrunddaten, varianten);
  // An index beyond the list selects nothing: with three variants, index 5 shows an empty box, and
  // Uebernehmen then leaves the 5 as it is.
  ComboBoxVkGrunddaten->setCurrentIndex(info.VariantenIndex < ComboBoxVkGrunddaten->count() ? info.VariantenIndex : -1);
  Fuellen(ComboBoxVkBremsstellungFzg, BremsstellungenSortiert(bremsstellungen));
  // The stored number is used as an index into the table, hence the range check. If the vehicle
  // does not offer the position of that name, the box shows no selection.
  if (info.Bremsstellung < TBremsstellungDef.size()) {
    const std::string_view name = TBremsstellungDef[info.Bremsstellung].Name;
    ComboBoxVkBremsstellungFzg->setCurrentIndex(
        ComboBoxVkBremsstellungFzg->findText(QString::fromUtf8(name.data(), static_cast<int>(name.size()))));
  }
  Fuellen(ComboBoxVkZugartFzg, zugarten_ ? zugarten_(info.VariantenIndex) : std::vector<std::string>{});
  ComboBoxVkZugartFzg->setCurrentIndex(ComboBoxVkZugartFzg->findText(QString::fromStdString(info.Zugart)));
  CheckBoxEigeneBremsstellung->setChecked(info.EigeneBremsstellung);
  CheckBoxManuelleZugart->setChecked(info.EigeneZugart);
  CheckBoxGedreht->setChecked(info.Gedreht);
  // toggled is not emitted when a box already has the wanted state, so the enabling is set here
  // once more. On a new form with both boxes off, this call is what disables the two lists.
  Freigeben();
}

void TFormFahrzeugEinstellungen::Uebernehmen(TFahrzeugInfo& info) const {
  if (ComboBoxVkGrunddaten->currentIndex() >= 0) info.VariantenIndex = ComboBoxVkGrunddaten->currentIndex();
  info.EigeneBremsstellung = CheckBoxEigeneBremsstellung->isChecked();
  // Without a brake position of its own the entry keeps its stored number, so the old choice is
  // there when the box is ticked again.
  if (info.EigeneBremsstellung) {
    // 0 remains when no table entry bears the chosen name, as with an empty selection.
    info.Bremsstellung = 0;
    const std::string gewaehlt = ComboBoxVkBremsstellungFzg->currentText().toStdString();
    for (const TBremsstellung& b : TBremsstellungDef) {
      if (b.Name == gewaehlt) info.Bremsstellung = static_cast<uint8_t>(b.Wert);
    }
  }
  info.EigeneZugart = CheckBoxManuelleZugart->isChecked();
  // Taken whether or not the box above is ticked; with nothing selected the text is empty.
  info.Zugart = ComboBoxVkZugartFzg->currentText().toStdString();
  info.Gedreht = CheckBoxGedreht->isChecked();
}
