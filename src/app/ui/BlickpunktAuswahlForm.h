#pragma once
// The viewpoint selection of "Standort Streckenpunkt...": one node per merged
// module with its viewpoints below. The route fills it while its modules are
// merged and it is emptied when the route is freed, so a node never refers
// to a viewpoint that is gone.
#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
struct TStandort;

class TFormBlickpunktAuswahl : public QDialog {
 public:
  explicit TFormBlickpunktAuswahl(QWidget* eltern = nullptr);

  void StandorteHinzufuegen(const std::string& modul, const std::vector<const TStandort*>& standorte);
  void Leeren();
  // The viewpoint of the selected node; none for a module node or no selection.
  const TStandort* GewaehlterStandort() const;

  QTreeWidget* TreeViewBlickpunkte = nullptr;
  QPushButton* ButtonOK = nullptr;
  QPushButton* ButtonAbbrechen = nullptr;
};
