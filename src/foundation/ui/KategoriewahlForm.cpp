/*
 * Shows a category tree for picking, editing, loading and saving. The tree widget holds the only
 * lasting copy of the nodes: Laden reads a file into a TKategorieBaum and BaumSetzen turns that
 * into items, while Baum reads the items back for Speichern. Edits made in the tree therefore need
 * no further step before saving. Kategorie builds the result from the current selection.
 */
#include "foundation/ui/KategoriewahlForm.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Formular.h"
#include "platform/fs/DataPath.h"

namespace {

QTreeWidgetItem* NeuerKnoten(const std::string& text) {
  // The item belongs to no tree yet; the caller must attach it, which hands over its ownership.
  auto* k = new QTreeWidgetItem(QStringList(QString::fromStdString(text)));
  // Tree items are not editable by default, and editItem would then open no editor.
  k->setFlags(k->flags() | Qt::ItemIsEditable);
  return k;
}

// Recursive, with `anhaengen` deciding where a level goes: BaumSetzen passes addTopLevelItem for
// the roots, and each deeper level adds to the item made just before. The order of siblings is
// kept.
void Einfuegen(const TKategorieBaum& baum, const std::function<void(QTreeWidgetItem*)>& anhaengen) {
  for (const TKategorieKnoten& k : baum) {
    QTreeWidgetItem* knoten = NeuerKnoten(k.Text);
    anhaengen(knoten);
    Einfuegen(k.Kinder, [knoten](QTreeWidgetItem* kind) { knoten->addChild(kind); });
  }
}

// The reverse of Einfuegen: copies an item and everything below it. A leaf ends the recursion with
// empty Kinder.
TKategorieKnoten Knoten(const QTreeWidgetItem* k) {
  TKategorieKnoten knoten{k->text(0).toStdString(), {}};
  for (int i = 0; i < k->childCount(); ++i) knoten.Kinder.push_back(Knoten(k->child(i)));
  return knoten;
}

// The node the user picked; none when nothing is selected.
QTreeWidgetItem* Gewaehlt(const QTreeWidget* baum) {
  const QList<QTreeWidgetItem*> auswahl = baum->selectedItems();
  return auswahl.isEmpty() ? nullptr : auswahl.front();
}

QString Dateipfad(const std::string& dateiname) {
  return QString::fromStdString(platform::resolveDataPath(dateiname, Datenverzeichnis).string());
}

}  // namespace

TFormKategoriewahl::TFormKategoriewahl(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormKategoriewahl");
  setWindowTitle("Kategoriewahl");
  auto* haupt = new QVBoxLayout(this);
  TreeViewFarben = new QTreeWidget(this);
  TreeViewFarben->setObjectName("TreeViewFarben");
  TreeViewFarben->setColumnCount(1);
  TreeViewFarben->header()->hide();
  haupt->addWidget(TreeViewFarben, 1);
  auto* werkzeuge = new QHBoxLayout;
  ButtonFeldHinzufuegen = new QPushButton("Feld hinzufügen", this);
  ButtonAufklappen = new QPushButton("Alle aufklappen", this);
  ButtonZuklappen = new QPushButton("Alle zuklappen", this);
  ButtonLaden = new QPushButton("Laden...", this);
  ButtonSpeichern = new QPushButton("Speichern...", this);
  for (QPushButton* b : {ButtonFeldHinzufuegen, ButtonAufklappen, ButtonZuklappen, ButtonLaden, ButtonSpeichern}) {
    werkzeuge->addWidget(b);
  }
  haupt->addLayout(werkzeuge);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));

  connect(ButtonAufklappen, &QPushButton::clicked, TreeViewFarben, &QTreeWidget::expandAll);
  connect(ButtonZuklappen, &QPushButton::clicked, TreeViewFarben, &QTreeWidget::collapseAll);
  connect(ButtonFeldHinzufuegen, &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* neu = NeuerKnoten("");
    // With a node selected the new field becomes its child, and the parent is opened so that the
    // child can be seen and typed into. With none selected it becomes a new root.
    if (QTreeWidgetItem* gewaehlt = Gewaehlt(TreeViewFarben)) {
      gewaehlt->addChild(neu);
      gewaehlt->setExpanded(true);
    } else {
      TreeViewFarben->addTopLevelItem(neu);
    }
    // This also selects the new node, so pressing the button again adds a field below it rather
    // than beside it.
    TreeViewFarben->setCurrentItem(neu);
    TreeViewFarben->editItem(neu);
  });
  connect(ButtonLaden, &QPushButton::clicked, this, [this] {
    const QString datei =
        QFileDialog::getOpenFileName(this, "Laden", Dateipfad(dateiname_), "Textdateien (*.txt);;Alle Dateien (*)");
    // The name is empty when the user cancels. A file chosen here does not change dateiname_, so
    // the next dialog starts at the same place again.
    if (!datei.isEmpty()) Laden(datei.toStdString());
  });
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] {
    // A dialog object instead of the static getSaveFileName, because the default suffix can only
    // be set on an object: "farben" typed without an ending becomes "farben.txt".
    QFileDialog dialog(this, "Speichern", Dateipfad(dateiname_), "Textdateien (*.txt);;Alle Dateien (*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      Speichern(dialog.selectedFiles().front().toStdString());
    }
  });
  FormularSkalieren(this, 3);
}

bool TFormKategoriewahl::BaumLaden(int art) {
  // Set before loading, so the file dialogs start at this name even if the load fails.
  dateiname_ = KategorieDateiName(art);
  return Laden(dateiname_);
}

bool TFormKategoriewahl::Laden(const std::string& dateiname) {
  // Loaded into a local tree first, so a failed load leaves the shown one as it was.
  TKategorieBaum baum;
  if (!KategorieDateiLaden(Datenverzeichnis, dateiname, baum)) return false;
  BaumSetzen(baum);
  return true;
}

bool TFormKategoriewahl::Speichern(const std::string& dateiname) const {
  return KategorieDateiSpeichern(Datenverzeichnis, dateiname, Baum());
}

TKategorieBaum TFormKategoriewahl::Baum() const {
  TKategorieBaum baum;
  for (int i = 0; i < TreeViewFarben->topLevelItemCount(); ++i) baum.push_back(Knoten(TreeViewFarben->topLevelItem(i)));
  return baum;
}

void TFormKategoriewahl::BaumSetzen(const TKategorieBaum& baum) {
  // Deletes all items, so no pointer to a node may be kept across this call.
  TreeViewFarben->clear();
  Einfuegen(baum, [this](QTreeWidgetItem* k) { TreeViewFarben->addTopLevelItem(k); });
}

std::string TFormKategoriewahl::Kategorie() const {
  std::vector<std::string> teile;
  for (const QTreeWidgetItem* k = Gewaehlt(TreeViewFarben); k; k = k->parent()) {
    // Climbing yields the deepest name first, hence the insertion at the front: "Hell" below "Rot"
    // gives {"Rot", "Hell"} and so "\Rot\Hell".
    teile.insert(teile.begin(), k->text(0).toStdString());
  }
  return teile.empty() ? std::string() : KategoriePfad(teile);
}
