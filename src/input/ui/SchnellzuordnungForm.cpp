/*
 * Shows the progress of the quick assignment, which drives this window from outside: Zeigen opens
 * it, GeraetZeigen presents a layout, GeraetErkannt and FertigZeigen report success, and
 * Schliessen hides it. Cancelling does not close the window but sets a flag that the assignment
 * has to query through Abgebrochen. As the window runs no event loop of its own, several methods
 * process pending events so that changes become visible.
 */
#include "input/ui/SchnellzuordnungForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "input/ui/AutozuordnungForm.h"

TFormSchnellzuordnung::TFormSchnellzuordnung(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormSchnellzuordnung");
  setWindowTitle("Gamecontroller: Schnellabfrage");
  auto* l = new QVBoxLayout(this);
  LabelUeberschrift = new QLabel(
      "Betätigen Sie eine der folgenden Funktionen am Fahrpult/Eingabegerät, damit Rovu die Zuordnung "
      "identifizieren kann (Es sind Mehrfachnennungen möglich):",
      this);
  LabelUeberschrift->setWordWrap(true);
  LabelGeraet = new QLabel(this);
  LabelGeraet->setObjectName("LabelGeraet");
  LabelListe = new QLabel(this);
  LabelListe->setObjectName("LabelListe");
  LabelListe->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  QFont gross = font();
  gross.setPointSize(18);
  LabelErkannt = new QLabel("Gerät erkannt", this);
  LabelFertig = new QLabel("Fertig", this);
  for (QLabel* t : {LabelErkannt, LabelFertig}) {
    t->setFont(gross);
    t->setAlignment(Qt::AlignCenter);
    t->hide();
  }
  ButtonAbbrechen = new QPushButton("Abbrechen", this);
  for (QWidget* w : {static_cast<QWidget*>(LabelUeberschrift), static_cast<QWidget*>(LabelGeraet),
                     static_cast<QWidget*>(LabelListe), static_cast<QWidget*>(LabelErkannt),
                     static_cast<QWidget*>(LabelFertig)})
    l->addWidget(w);
  l->addStretch();
  l->addWidget(ButtonAbbrechen, 0, Qt::AlignRight);
  connect(ButtonAbbrechen, &QPushButton::clicked, this, [this] { FAbgebrochen = true; });
  resize(520, 420);
}

// Wartefaktor scales the pauses: 400 ms at 0.5 waits 200 ms. Fractions of a millisecond are cut
// off.
void TFormSchnellzuordnung::Warten(int32_t ms) { WartenMitNachrichten(static_cast<int32_t>(ms * Wartefaktor)); }

void TFormSchnellzuordnung::Zeigen() {
  // Cleared at the start, or a cancel from an earlier run would stop the new one at once.
  FAbgebrochen = false;
  show();
  QApplication::processEvents();
}

void TFormSchnellzuordnung::GeraetZeigen(const std::string& name, const std::string& belegung) {
  LabelGeraet->setText(QString::fromStdString(name));
  // The layout's lines end in CR LF.
  LabelListe->setText(QString::fromStdString(belegung).remove('\r'));
  // Undoes GeraetErkannt, so that the next layout's list takes the place of the message.
  LabelErkannt->hide();
  LabelListe->show();
}

void TFormSchnellzuordnung::GeraetErkannt() {
  QApplication::beep();
  LabelListe->hide();
  LabelErkannt->show();
  // Lets the message paint now; the caller may carry on without returning to the event loop.
  QApplication::processEvents();
}

void TFormSchnellzuordnung::FertigZeigen() {
  LabelListe->hide();
  LabelErkannt->hide();
  LabelFertig->show();
  QApplication::processEvents();
}

// hide sends no close event, so a regular end does not set the cancel flag as closeEvent does.
void TFormSchnellzuordnung::Schliessen() { hide(); }

void TFormSchnellzuordnung::closeEvent(QCloseEvent* e) {
  FAbgebrochen = true;
  e->ignore();  // the assignment closes the window when it stops
}
