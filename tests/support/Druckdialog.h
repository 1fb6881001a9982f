#pragma once
// The print dialog driven as a user would: once it opens, choose
// "Print to File (PDF)", type the file name and confirm.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>

#include <functional>

namespace testsupport {

// Waits (polling the event loop) for the next print dialog and prints into
// `datei`; `gesehen` is set when the dialog was met.
inline void DruckdialogInDatei(const QString& datei, bool& gesehen) {
  gesehen = false;
  auto* suche = new QTimer;
  suche->setInterval(10);
  QObject::connect(suche, &QTimer::timeout, [suche, datei, &gesehen] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    suche->stop();
    suche->deleteLater();
    gesehen = true;
    // The last entry of the printer list prints into a file.
    if (auto* drucker = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
      drucker->setCurrentIndex(drucker->count() - 1);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) name->setText(datei);
    dialog->accept();
  });
  suche->start();
}

}  // namespace testsupport
