/*
 * Connects the menu actions of a window to a recent-file list. RecentAktionenZuordnen collects the
 * actions whose object names start with the prefix and hands them over as adapters, through which
 * the list reads a name and sets visibility, state and texts.
 */
#include "foundation/ui/RecentAktionen.h"

#include <QAction>
#include <vector>

namespace {

// One action as the list sees it; a child of the action, so it goes with it.
class TQtRecentAktion : public QObject, public TRecentAktion {
 public:
  // With the action as QObject parent Qt deletes the adapter together with it, so aktion_ stays
  // valid and the list must not delete the adapter.
  explicit TQtRecentAktion(QAction* aktion) : QObject(aktion), aktion_(aktion) {}
  std::string Name() const override { return aktion_->objectName().toStdString(); }
  void Anzeigen(bool sichtbar, bool aktiv, const std::string& beschriftung, const std::string& hinweis) override {
    aktion_->setVisible(sichtbar);
    aktion_->setEnabled(aktiv);
    aktion_->setText(QString::fromStdString(beschriftung));
    aktion_->setToolTip(QString::fromStdString(hinweis));
    aktion_->setStatusTip(QString::fromStdString(hinweis));
  }

 private:
  QAction* aktion_;
};

}  // namespace

void RecentAktionenZuordnen(TRecentListe& liste, const std::string& aktionsname, int32_t maxAnzahl, QObject* besitzer) {
  std::vector<TRecentAktion*> aktionen;
  const QString praefix = QString::fromStdString("Action_Recent_" + aktionsname);
  // The search goes down through nested children; an empty result still reaches ActionsZuordnen.
  for (QAction* aktion : besitzer->findChildren<QAction*>()) {
    if (!aktion->objectName().startsWith(praefix)) continue;
    auto* gebunden = aktion->findChild<TQtRecentAktion*>(QString(), Qt::FindDirectChildrenOnly);
    aktionen.push_back(gebunden ? gebunden : new TQtRecentAktion(aktion));
  }
  liste.ActionsZuordnen(aktionsname, maxAnzahl, aktionen);
}
