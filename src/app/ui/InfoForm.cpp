/*
 * Shows the program's name, version, folders, system and graphics as selectable text. The
 * constructor only creates and styles the empty labels; showEvent writes their texts each time the
 * window is shown. A caller that knows the graphics adapter therefore has to set Grafikkarte
 * before showing the dialog, since a later change appears only at the next show.
 */
#include "app/ui/InfoForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProgrammInfo.h"
#include "app/ui/SimHauptfensterForm.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Formular.h"

TFormInfo::TFormInfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormInfo"));
  setWindowTitle(QStringLiteral("Info"));
  auto* layout = new QVBoxLayout(this);
  // The labels stand from top to bottom in the order of these calls. Their text can be selected
  // with the mouse, so a path or version can be copied.
  const auto label = [this, layout](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(l);
    return l;
  };
  LabelEditorName = label("LabelEditorName");
  // font() and palette() are read and changed as copies, so nothing takes effect until they are
  // set back on the label. Doubling works on the point size: 9 points become 18.
  QFont gross = LabelEditorName->font();
  gross.setPointSizeF(gross.pointSizeF() * 2);
  gross.setBold(true);
  LabelEditorName->setFont(gross);
  QPalette farbe = LabelEditorName->palette();
  farbe.setColor(QPalette::WindowText, QColor(172, 130, 83));
  LabelEditorName->setPalette(farbe);
  LabelProgrammVersion = label("LabelProgrammVersion");
  LabelInstallpfad = label("LabelInstallpfad");
  LabelDatenpfad = label("LabelDatenpfad");
  LabelWinVersion = label("LabelWinVersion");
  LabelDirectXVersion = label("LabelDirectXVersion");
  auto* fuss = new QHBoxLayout;
  fuss->addStretch(1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ButtonOK"));
  ok->setDefault(true);
  fuss->addWidget(ok);
  layout->addLayout(fuss);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  FormularSkalieren(this, 0);
}

// The texts are in place before the base class handles the event, and showing the window again
// simply rewrites them.
void TFormInfo::showEvent(QShowEvent* e) {
  LabelEditorName->setText(QString::fromStdString(AnwendungsTitel));
  LabelProgrammVersion->setText(QString::fromStdString(ProgrammVersion()));
  LabelInstallpfad->setText(QStringLiteral("Programminstallation: %1").arg(QString::fromStdString(Programmverzeichnis)));
  LabelDatenpfad->setText(QStringLiteral("Daten: %1").arg(QString::fromStdString(Datenverzeichnis)));
  LabelWinVersion->setText(QString::fromStdString(WindowsVersion()));
  // The program draws with OpenGL; which adapter is known once the graphics were set up.
  LabelDirectXVersion->setText(Grafikkarte.empty() ? QStringLiteral("Grafik: OpenGL")
                                                   : QStringLiteral("Grafik: OpenGL, %1").arg(QString::fromStdString(Grafikkarte)));
  QDialog::showEvent(e);
}
