/*
 * Binds a list of recent files to six menu actions found by object name and checks that their text
 * and state follow the list.
 */
#include "foundation/ui/RecentAktionen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QWidget>

#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

TEST(RecentAktionen, TheMenuActionsShowTheList) {
  QtAnwendung();
  testsupport::TempDir daten;
  const testsupport::Datenordner datenordner(daten.path());
  // Of the two names added below, only this one has a file.
  daten.write("da.fpn", "x");

  QWidget fenster;
  std::vector<QAction*> aktionen;
  for (int i = 0; i < 6; ++i) {
    aktionen.push_back(new QAction(&fenster));
    aktionen.back()->setObjectName(QString("Action_Recent_Fahrplan_%1").arg(i));
  }
  TRecentListe liste("Rorezar");
  RecentAktionenZuordnen(liste, "Fahrplan", 6, &fenster);
  liste.Hinzufuegen("weg.fpn");
  liste.Hinzufuegen("da.fpn");

  EXPECT_TRUE(aktionen[0]->isVisible());
  EXPECT_TRUE(aktionen[0]->isEnabled());
  // The entry added last comes first; the & makes its number the menu shortcut.
  EXPECT_EQ(aktionen[0]->text().toStdString(), "&1 da.fpn");
  EXPECT_TRUE(aktionen[1]->isVisible());
  EXPECT_FALSE(aktionen[1]->isEnabled());  // the file is gone
  EXPECT_EQ(aktionen[1]->toolTip().toStdString(), "weg.fpn");
  EXPECT_FALSE(aktionen[2]->isVisible());

  // Binding again reuses the actions' bindings.
  RecentAktionenZuordnen(liste, "Fahrplan", 6, &fenster);
  // A second child here would mean that the action was bound twice.
  EXPECT_EQ(aktionen[0]->children().size(), 1);
}
