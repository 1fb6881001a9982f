/*
 * Builds the dialog for picking a train and reads the choice back. The constructor leaves the
 * train tree empty and fills just the legend, so the caller has to fill the tree before the width
 * is fitted to it. The dialog closes with one of three results: accepted, rejected or the separate
 * one for deleting a train; the chosen train is then read from the tree's current node.
 */
#include "app/ui/ZugauswahlForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/FahrplanBaumAnsicht.h"
#include "foundation/ui/Formular.h"

TFormZugauswahl::TFormZugauswahl(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormZugauswahl"));
  setWindowTitle(QStringLiteral("Zugauswahl"));
  auto* layout = new QVBoxLayout(this);
  TreeViewZugauswahl = new QTreeWidget(this);
  TreeViewZugauswahl->setObjectName(QStringLiteral("TreeViewZugauswahl"));
  TreeViewZugauswahl->setHeaderHidden(true);
  // A train's line is never cut: the column is as wide as its longest line.
  TreeViewZugauswahl->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Otherwise the only column would be stretched to the viewport instead of keeping the width of
  // its contents.
  TreeViewZugauswahl->header()->setStretchLastSection(false);
  layout->addWidget(TreeViewZugauswahl, 1);

  TreeViewLegende = new QTreeWidget(this);
  TreeViewLegende->setObjectName(QStringLiteral("TreeViewLegende"));
  TreeViewLegende->setHeaderHidden(true);
  TreeViewLegende->setRootIsDecorated(false);
  // The legend is always shown whole: no scroll bars.
  TreeViewLegende->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TreeViewLegende->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TreeViewLegende->setSelectionMode(QAbstractItemView::NoSelection);
  TreeViewLegende->setFocusPolicy(Qt::NoFocus);
  // The order matters: each text's index also selects its icon through Bild.
  const char* const texte[] = {"Noch nicht in der Simulation", "Zug steht momentan", "Zug fährt momentan",
                               "Fahrt bereits beendet"};
  for (int i = 0; i < 4; ++i) {
    auto* k = new QTreeWidgetItem(TreeViewLegende);
    k->setText(0, QString::fromUtf8(texte[i]));
    k->setIcon(0, TFahrplanBaumAnsicht::Bild(i));
  }
  // Needs the rows in place, as the height is taken from row 0. With rows of 18 pixels and a frame
  // of 1 it is 72 + 2 + 2 = 76.
  TreeViewLegende->setFixedHeight(4 * TreeViewLegende->sizeHintForRow(0) + 2 * TreeViewLegende->frameWidth() + 2);
  layout->addWidget(TreeViewLegende);

  QHBoxLayout* knoepfe = OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen);
  ButtonZugLoeschen = new QPushButton(QStringLiteral("Zug löschen"), this);
  ButtonZugLoeschen->setObjectName(QStringLiteral("ButtonZugLoeschen"));
  knoepfe->insertWidget(0, ButtonZugLoeschen);
  layout->addLayout(knoepfe);

  connect(ButtonZugLoeschen, &QPushButton::clicked, this, [this] { done(ErgebnisZugLoeschen); });
  // A double click on a node without data, such as a group, leaves the dialog open.
  connect(TreeViewZugauswahl, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* k) {
    if (TFahrplanBaumAnsicht::Daten(k)) accept();
  });
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(420, 460);
}

// Call it after filling the tree. It only ever widens: with 40 pixels around the viewport, a
// scroll bar of 15, an indentation of 20 and a longest line of 500, the window needs 500 + 20 + 59
// = 579.
void TFormZugauswahl::BreiteAnpassen() {
  // Wide enough for the longest line, within the screen.
  const int rand = width() - TreeViewZugauswahl->viewport()->width() +
                   TreeViewZugauswahl->verticalScrollBar()->sizeHint().width() + 4;
  // The cast is needed because QTreeView makes sizeHintForColumn protected; being virtual, the
  // call still reaches the tree's own version.
  int breite = static_cast<QAbstractItemView*>(TreeViewZugauswahl)->sizeHintForColumn(0) + TreeViewZugauswahl->indentation() + rand;
  if (const QScreen* s = screen()) breite = std::min(breite, s->availableGeometry().width() * 9 / 10);
  if (breite > width()) resize(breite, height());
}

// The cast checks nothing, so whatever fills the tree must store TZug pointers as node data.
TZug* TFormZugauswahl::GewaehlterZug() const {
  return static_cast<TZug*>(TFahrplanBaumAnsicht::Daten(TreeViewZugauswahl->currentItem()));
}
