/*
 * Shows the progress of the automatic assignment: either a heading with one coloured band per
 * controller, or the text that the reassignment is running. PlatinenZeigen and NeuzuordnungZeigen
 * both drop the old bands, switch the three labels and then process events, so the window is
 * painted before the caller works on. Pauses run in a nested event loop instead of blocking the
 * thread.
 */
#include "input/ui/AutozuordnungForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kBandHoehe = 70;

QColor BandFarbe(TPlatinenZustand z) {
  switch (z) {
    case TPlatinenZustand::Erkannt: return QColor(0, 255, 0);
    case TPlatinenZustand::Falsch: return QColor(255, 0, 0);
    case TPlatinenZustand::Ohne: break;
  }
  return QColor(128, 128, 128);
}

}  // namespace

void WartenMitNachrichten(int32_t ms) {
  QApplication::processEvents();
  // Zero or negative times still get the one pass of event handling above.
  if (ms <= 0) return;
  // Slots and timers can run inside this loop while the caller is still waiting.
  QEventLoop schleife;
  QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
  schleife.exec();
}

TFormAutozuordnung::TFormAutozuordnung(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormAutozuordnung");
  setWindowTitle("Gamecontroller: automatische Zuordnung");
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  LabelAusgangszustand = new QLabel("Ausgangszustand:", this);
  LabelErgebnis = new QLabel("Ergebnis:", this);
  LabelNeuzuordnung = new QLabel("Neuzuordnung läuft", this);
  QFont gross = font();
  gross.setPointSize(20);
  for (QLabel* l : {LabelAusgangszustand, LabelErgebnis, LabelNeuzuordnung}) {
    l->setFont(gross);
    l->setAlignment(Qt::AlignCenter);
    l->hide();
    layout_->addWidget(l);
  }
  setMinimumWidth(500);
}

// The scaled time is cut to whole milliseconds: 500 with a factor of 0.01 waits 5.
void TFormAutozuordnung::Warten(int32_t ms) { WartenMitNachrichten(static_cast<int32_t>(ms * Wartefaktor)); }

void TFormAutozuordnung::BaenderEntfernen() {
  // Deleting a label also takes it out of the layout; the list must be cleared with it, or it
  // would hold dangling pointers.
  for (QLabel* b : Baender) delete b;
  Baender.clear();
}

void TFormAutozuordnung::PlatinenZeigen(bool vorher, const std::vector<TPlatinenBand>& baender) {
  BaenderEntfernen();
  LabelNeuzuordnung->hide();
  LabelAusgangszustand->setVisible(vorher);
  LabelErgebnis->setVisible(!vorher);
  QFont schrift("Verdana");
  schrift.setPointSize(30);
  for (size_t n = 0; n < baender.size(); ++n) {
    auto* band = new QLabel(QString::fromStdString(baender[n].Name), this);
    band->setObjectName(QStringLiteral("Label%1").arg(n));
    band->setAlignment(Qt::AlignCenter);
    band->setFixedHeight(kBandHoehe);
    band->setFont(schrift);
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, BandFarbe(baender[n].Zustand));
    band->setPalette(p);
    layout_->addWidget(band);
    Baender.push_back(band);
  }
  const QLabel* kopf = vorher ? LabelAusgangszustand : LabelErgebnis;
  // The width stays and the height follows the bands: three of them need 210 pixels plus the
  // heading.
  resize(width(), kopf->sizeHint().height() + kBandHoehe * static_cast<int>(baender.size()));
  show();
  QApplication::processEvents();
}

void TFormAutozuordnung::NeuzuordnungZeigen() {
  BaenderEntfernen();
  LabelAusgangszustand->hide();
  LabelErgebnis->hide();
  LabelNeuzuordnung->show();
  adjustSize();
  show();
  QApplication::processEvents();
}

void TFormAutozuordnung::Schliessen() { hide(); }
