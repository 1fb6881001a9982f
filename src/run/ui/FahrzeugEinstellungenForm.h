#pragma once
// "Fahrzeug-Einstellungen": one vehicle entry of a composition: its
// variant, its own brake position, its own train-protection kind and
// whether it runs turned. The lists come from the vehicle file; the train
// kinds follow the chosen variant through a callback.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class TComboBoxVk;
class TFahrzeugInfo;

class TFormFahrzeugEinstellungen : public QDialog {
 public:
  explicit TFormFahrzeugEinstellungen(QWidget* eltern = nullptr);
  // The variants' names, the brake positions the vehicle offers, and how
  // to list the train kinds of a variant index.
  void Anzeigen(const TFahrzeugInfo& info, const std::vector<std::string>& varianten,
                const std::vector<std::string>& bremsstellungen,
                std::function<std::vector<std::string>(int)> zugarten);
  void Uebernehmen(TFahrzeugInfo& info) const;

  TComboBoxVk* ComboBoxVkGrunddaten;
  QCheckBox* CheckBoxEigeneBremsstellung;
  QLabel* LabelBremsstellung;
  TComboBoxVk* ComboBoxVkBremsstellungFzg;
  QCheckBox* CheckBoxManuelleZugart;
  QLabel* LabelZugart;
  TComboBoxVk* ComboBoxVkZugartFzg;
  QCheckBox* CheckBoxGedreht;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;

 private:
  void Freigeben();
  void VarianteGewechselt();
  std::function<std::vector<std::string>(int)> zugarten_;
};

// The vehicle's brake positions, sorted, each once.
std::vector<std::string> BremsstellungenSortiert(std::vector<std::string> liste);
