/*
 * Shows the frames of a scene as a tree, filtered by three check boxes, and saves that tree as
 * text. The caller runs Fuellen and then shows the dialog. The dialog does not keep the scene's
 * root, so it cannot rebuild the tree itself: a clicked check box updates the filter and ends the
 * dialog with ErgebnisNeuAufbauen, which asks the caller to fill and show it again.
 */
#include "app/ui/ObjektBaumForm.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine3d/Rovu3DFrames.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Formular.h"
#include "platform/fs/AtomicSave.h"

TFormObjektBaum::TFormObjektBaum(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormObjektBaum"));
  setWindowTitle(QStringLiteral("Objektbaum"));
  auto* layout = new QVBoxLayout(this);
  TreeViewObjekte = new QTreeWidget(this);
  TreeViewObjekte->setObjectName(QStringLiteral("TreeViewObjekte"));
  TreeViewObjekte->setHeaderHidden(true);
  layout->addWidget(TreeViewObjekte, 1);
  auto* fuss = new QHBoxLayout;
  const auto kasten = [this, fuss](const char* name, const char* text) {
    auto* k = new QCheckBox(QString::fromUtf8(text), this);
    k->setObjectName(QString::fromLatin1(name));
    k->setChecked(true);
    fuss->addWidget(k);
    // A changed filter closes the dialog so that the caller builds the tree anew.
    connect(k, &QCheckBox::clicked, this, [this] {
      FilterBerechnen();
      done(ErgebnisNeuAufbauen);
    });
    return k;
  };
  CheckBoxGerenderte = kasten("CheckBoxGerenderte", "Gerenderte");
  CheckBoxGeladene = kasten("CheckBoxGeladene", "Geladene");
  CheckBoxSonstige = kasten("CheckBoxSonstige", "Sonstige");
  fuss->addStretch(1);
  ButtonSpeichern = new QPushButton(QStringLiteral("Speichern unter..."), this);
  ButtonSpeichern->setObjectName(QStringLiteral("ButtonSpeichern"));
  fuss->addWidget(ButtonSpeichern);
  layout->addLayout(fuss);
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] {
    TSaveDialogVk dialog;
    // Bits 36 and 37 lie beyond a 32-bit integer, hence the 64-bit ones. The start value is the
    // plain number 37, not a mask.
    dialog.RovuFilter = (uint64_t{1} << 36) | (uint64_t{1} << 37);
    dialog.RovuFilterStart = 37;
    dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
    // Cancelling skips the save and reports nothing; only a failed write brings up the message. A
    // relative file name is taken from the dialog's folder, an absolute one stays as it is.
    if (dialog.Execute(this) && !Speichern(QDir(dialog.InitialDir).filePath(dialog.FileName)))
      QMessageBox::critical(this, windowTitle(),
                            QStringLiteral("Datei %1 konnte nicht geschrieben werden").arg(dialog.FileName));
  });
  // setChecked emits no clicked signal, so the filter must be worked out once here. With all three
  // boxes checked it becomes 7; otherwise it would still be 0.
  FilterBerechnen();
  FormularSkalieren(this, 3);
  // A size to start with; the contents alone would make it small.
  resize(560, 560);
}

// Adds one bit per checked box: "Gerenderte" and "Sonstige" without "Geladene" give 4 + 1 = 5.
void TFormObjektBaum::FilterBerechnen() {
  filter_ = static_cast<uint8_t>((CheckBoxGerenderte->isChecked() ? 4 : 0) |
                                 (CheckBoxGeladene->isChecked() ? 2 : 0) | (CheckBoxSonstige->isChecked() ? 1 : 0));
}

// A null root leaves the tree empty. Repainting is off while the nodes are added, so each way out
// must pass the line that turns it on again.
void TFormObjektBaum::Fuellen(TRovu3DFrame* wurzel, const platform::gfx::Vector3& kamera) {
  TreeViewObjekte->setUpdatesEnabled(false);
  TreeViewObjekte->clear();
  if (wurzel) {
    wurzel->StatusText(
        filter_, kamera,
        [this](void* eltern, const std::string& text) -> void* {
          // A null parent makes a top-level node. Any other value is cast back to a tree item, so
          // it must be a pointer this callback returned during the same fill; clear() deletes the
          // older ones.
          auto* k = eltern ? new QTreeWidgetItem(static_cast<QTreeWidgetItem*>(eltern))
                           : new QTreeWidgetItem(TreeViewObjekte);
          k->setText(0, QString::fromStdString(text));
          return k;
        },
        nullptr);
  }
  TreeViewObjekte->setUpdatesEnabled(true);
}

// expandAll reaches only nodes that already exist, so the tree has to be filled before the dialog
// is shown.
void TFormObjektBaum::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  TreeViewObjekte->expandAll();
}

// Writes each node before its children, including collapsed ones. A node "A" with a child "B"
// gives "A", a line end, a tab, "B" and a line end. The function is held in a std::function so
// that it can call itself.
QString TFormObjektBaum::BaumText() const {
  QString text;
  const std::function<void(const QTreeWidgetItem*, int)> zeile = [&](const QTreeWidgetItem* k, int tiefe) {
    text += QString(tiefe, QLatin1Char('\t')) + k->text(0) + QLatin1String("\r\n");
    for (int i = 0; i < k->childCount(); ++i) zeile(k->child(i), tiefe + 1);
  };
  for (int i = 0; i < TreeViewObjekte->topLevelItemCount(); ++i) zeile(TreeViewObjekte->topLevelItem(i), 0);
  return text;
}

bool TFormObjektBaum::Speichern(const QString& datei) const {
  return platform::atomicSave(datei.toStdString(), BaumText().toStdString());
}
