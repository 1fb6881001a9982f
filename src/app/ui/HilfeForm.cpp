#include "app/ui/HilfeForm.h"

#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/RovuMeldungen.h"
#include "foundation/ui/Formular.h"

TFormHilfe::TFormHilfe(QWidget* eltern) : QWidget(eltern, Qt::Window) {
  setObjectName(QStringLiteral("FormHilfe"));
  setWindowTitle(QStringLiteral("Hilfe"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  Dokument = new QPdfDocument(this);
  Leser = new QPdfView(this);
  Leser->setObjectName(QStringLiteral("PdfLeser"));
  Leser->setDocument(Dokument);
  Leser->setPageMode(QPdfView::PageMode::MultiPage);
  Leser->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  layout->addWidget(Leser, 1);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch(1);
  ButtonSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonSchliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
  fuss->addWidget(ButtonSchliessen);
  fuss->addSpacing(4);
  layout->addLayout(fuss);
  connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(720, 820);
}

void TFormHilfe::HilfedateiLaden(const std::string& pfad) {
  if (!geladen_) geladen_ = Dokument->load(QString::fromStdString(pfad)) == QPdfDocument::Error::None;
  if (!geladen_) MeldungAusgeben("", "Hilfedatei " + pfad + " konnte nicht geladen werden", 2);
}

void TFormHilfe::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The reader takes the keyboard back after the window changed its size.
  if (Leser->hasFocus()) {
    ButtonSchliessen->setFocus();
    Leser->setFocus();
  }
}

void HilfefensterEinrichten(QWidget* eltern) {
  HandbuchFensterSetzen([eltern](const std::string& pfad) {
    static QPointer<TFormHilfe> fenster;
    if (!fenster) fenster = new TFormHilfe(eltern);
    fenster->show();
    fenster->raise();
    fenster->HilfedateiLaden(pfad);
  });
}
