#include "app/ui/HilfeForm.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/RovuMeldungen.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/Formular.h"

TFormHilfe::TFormHilfe(QWidget* eltern) : QWidget(eltern, Qt::Window) {
  setObjectName(QStringLiteral("FormHilfe"));
  setWindowTitle(QStringLiteral("Hilfe"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  Leser = PdfLeserErzeugen(this, LeserFehler);
  if (Leser)
    layout->addWidget(Leser->Ansicht(), 1);
  else
    layout->addStretch(1);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch(1);
  ButtonSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonSchliessen->setObjectName(QStringLiteral("ButtonSchliessen"));
  fuss->addWidget(ButtonSchliessen);
  fuss->addSpacing(4);
  layout->addLayout(fuss);
  connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
  EscSchliesst(this, [this] { close(); });
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(720, 820);
}

void TFormHilfe::HilfedateiLaden(const std::string& pfad) {
  if (!geladen_ && Leser) geladen_ = Leser->Laden(pfad);
  if (!geladen_)
    MeldungAusgeben(LeserFehler, "Hilfedatei " + pfad + " konnte nicht geladen werden", 2);
}

void TFormHilfe::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The reader takes the keyboard back after the window changed its size.
  QWidget* ansicht = Leser ? Leser->Ansicht() : nullptr;
  if (ansicht && ansicht->hasFocus()) {
    ButtonSchliessen->setFocus();
    ansicht->setFocus();
  }
}

void HilfefensterEinrichten(QWidget* eltern) {
  HandbuchFensterSetzen([eltern](const std::string& pfad) {
    static QPointer<TFormHilfe> fenster;
    if (!fenster) fenster = new TFormHilfe(eltern);
    // Without a window manager it would stand where nothing put it, over the
    // main window's menu; it is read at its own size where the screen has it.
    if (!fenster->isVisible()) ArbeitsfensterPlatzieren(fenster);
    fenster->show();
    fenster->raise();
    TastaturUebernehmen(fenster);
    fenster->HilfedateiLaden(pfad);
  });
}
