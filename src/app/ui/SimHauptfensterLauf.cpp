// What the main window shows of the run session: the file label and the
// recent list, the module and train trees, the info pane's pages and the
// lettering.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <algorithm>
#include <filesystem>

#include "app/Datenordner.h"
#include "app/ui/FahrplanBaumAnsicht.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/ZugauswahlForm.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/FileLabel.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

void TFormSimHauptfenster::DatenordnerFestlegenRufen() {
  demoDaten_ = DatenordnerFestlegen(SimEinstellungen && SimEinstellungen->iniDateiBenutzen);
}

std::string TFormSimHauptfenster::RelativZumDatenordner(const std::string& pfad) { return DatenordnerRelativ(pfad); }

void TFormSimHauptfenster::FahrplanFreigebenGlobal() {
  Sitzung.Fahrplan.reset();
}

void TFormSimHauptfenster::FahrplanAnzeigen(const std::string& name) {
  // Shown as paths are written here; the recent list keeps the stored form.
  FileLabelFahrplan->SetFileName(QString::fromStdString(name).replace('\\', '/'));
  if (RecentListe && !name.empty()) RecentListe->Hinzufuegen(name);
}

void TFormSimHauptfenster::ModulbaumFuellen() {
  TreeViewStreckenLaden->clear();
  int hoehe = 10;
  TreeViewStreckenLaden->setFixedHeight(hoehe);
  const int zeile = static_cast<int>(RundenGerade(1.5 * TreeViewStreckenLaden->fontMetrics().height()));
  for (const auto& m : Sitzung.Fahrplan->Module) {
    auto* knoten = new QTreeWidgetItem(TreeViewStreckenLaden);
    knoten->setText(0, QString::fromStdString(DateinameOhnePfad(m->Datei.Dateiname)));
    knoten->setIcon(0, TFahrplanBaumAnsicht::Bild(ModulNichtGeladen));
    hoehe = std::min(hoehe + zeile, height() / 5);
    TreeViewStreckenLaden->setFixedHeight(hoehe);
  }
}

void TFormSimHauptfenster::ZugbaeumeFuellen() {
  // The main window's tree keeps no selection signal while it is refilled.
  const QSignalBlocker sperre(TreeViewZugauswahl);
  TFahrplanBaumAnsicht baum(*TreeViewZugauswahl);
  Sitzung.Fahrplan->ZugbaumFuellen(0, baum);
  ZuglisteBreitenAnpassen();
  if (Zugauswahl) {
    TFahrplanBaumAnsicht dialogBaum(*Zugauswahl->TreeViewZugauswahl);
    Sitzung.Fahrplan->ZugbaumFuellen(1, dialogBaum);
  }
}

void TFormSimHauptfenster::ZugAuswahlZeigen(const TZug* zug) {
  const QSignalBlocker sperre(TreeViewZugauswahl);
  for (QTreeWidgetItemIterator i(TreeViewZugauswahl); *i; ++i) {
    if (TFahrplanBaumAnsicht::Daten(*i) == zug) {
      TreeViewZugauswahl->setCurrentItem(*i);
      return;
    }
  }
  TreeViewZugauswahl->setCurrentItem(nullptr);
}

void TFormSimHauptfenster::ZuglisteBreitenAnpassen() {
  // The list widens to show its longest line whole, up to half the window;
  // beyond that it scrolls.
  const QAbstractItemView& liste = *TreeViewZugauswahl;
  ListeGanzZeigen(teiler_, liste, liste.sizeHintForColumn(0) + TreeViewZugauswahl->indentation());
}

void TFormSimHauptfenster::ZugbaumGewaehlt() {
  Sitzung.ZugWaehlen(static_cast<TZug*>(TFahrplanBaumAnsicht::Daten(TreeViewZugauswahl->currentItem())));
}

void TFormSimHauptfenster::SeiteZeigen(const std::string& pfad) {
  // Every chosen train's page is written under the one name: the pane would
  // keep showing the page it has for a name it already shows, so that one
  // is read anew (its pictures too).
  const QUrl seite = QUrl::fromLocalFile(QString::fromStdString(pfad));
  if (WebBrowserInfo->source() == seite) WebBrowserInfo->reload();
  else WebBrowserInfo->setSource(seite);
}

void TFormSimHauptfenster::DateiNichtGeschrieben(const std::string& pfad) {
  QMessageBox::critical(this, windowTitle(),
                        QStringLiteral("Datei %1 konnte nicht geschrieben werden").arg(QString::fromStdString(pfad)),
                        QMessageBox::Ok);
}

void TFormSimHauptfenster::SchriftzugZeigen(bool sichtbar) { PanelSchriftzug->setVisible(sichtbar); }

void TFormSimHauptfenster::ModulZustand(int32_t index, int32_t icon) {
  QTreeWidgetItem* k = TreeViewStreckenLaden->topLevelItem(index);
  if (k) k->setIcon(0, TFahrplanBaumAnsicht::Bild(icon));
  if (k && icon == ModulLaedt) {
    TreeViewStreckenLaden->setCurrentItem(k);
    TreeViewStreckenLaden->scrollToItem(k);
  }
  // The tree shows each module's progress while the route loads.
  TreeViewStreckenLaden->repaint();
  QApplication::processEvents();
}

void TFormSimHauptfenster::Schliessen() { QTimer::singleShot(0, this, &QWidget::close); }
