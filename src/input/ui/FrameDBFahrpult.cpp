/*
 * Shows the live state of a desk, with two lever bars, a lamp per button and the port choice,
 * above what the base frame lays out. Binden connects both directions: the desk gets a pointer to
 * this page, and a port picked by the user goes back to it through PortWaehlen. PortsZeigen,
 * TastenZeigen and HebelZeigen only change what is displayed.
 */
#include "input/ui/FrameDBFahrpult.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "foundation/ui/SteuerelementeVk.h"

namespace {

constexpr unsigned kDBFahrpultZeile = 44, kLinkZeile = 36;  // rows of the file-type table

QProgressBar* Anzeige(QWidget* eltern, const char* name) {
  auto* b = new QProgressBar(eltern);
  b->setObjectName(name);
  b->setOrientation(Qt::Vertical);
  b->setRange(0, 1000);  // the levers' 0..1000
  b->setTextVisible(false);
  return b;
}

}  // namespace

TFrameDB_LZBPZB_Fahrpult::TFrameDB_LZBPZB_Fahrpult(QWidget* eltern)
    : TFrameGeraet(eltern, "dbfahrpult.xml", {kDBFahrpultZeile, kLinkZeile}, false) {
  setObjectName("FrmDBPult");
  auto* test = new QHBoxLayout;
  Fahrschalter = Anzeige(this, "Fahrschalter");
  FbV = Anzeige(this, "FbV");
  LabelFahrschalter = new QLabel("0", this);
  LabelFbV = new QLabel("0", this);
  for (auto [anzeige, wert, name] : {std::tuple{Fahrschalter, LabelFahrschalter, "Fahrschalter"},
                                     std::tuple{FbV, LabelFbV, "FbV"}}) {
    auto* spalte = new QVBoxLayout;
    spalte->addWidget(new QLabel(name, this), 0, Qt::AlignHCenter);
    spalte->addWidget(anzeige, 1, Qt::AlignHCenter);
    spalte->addWidget(wert, 0, Qt::AlignHCenter);
    test->addLayout(spalte);
  }
  auto* tasten = new QGridLayout;
  // The order must match the values given to TastenZeigen, where the value for name i is at index
  // i + 2.
  const char* namen[] = {"Befehl", "Frei", "Wachsam", "Zugfunk", "Start", "Auswahl", "JA", "NEIN"};
  for (size_t i = 0; i < Lampen.size(); ++i) {
    Lampen[i] = LampeErzeugen(this, namen[i]);
    // Four lamps to a row: lamp 5, "Auswahl", lands in row 1, column 1.
    tasten->addWidget(Lampen[i], static_cast<int>(i / 4), static_cast<int>(i % 4));
  }
  test->addLayout(tasten, 1);
  // The cast relies on the base constructor having installed a QVBoxLayout; the test row and the
  // port row go in at 0 and 1, above its content.
  auto* l = static_cast<QVBoxLayout*>(layout());
  l->insertLayout(0, test);
  auto* port = new QHBoxLayout;
  port->addWidget(new QLabel("Anschluß", this));
  Anschluss = new TComboBoxVk(this);
  Anschluss->setObjectName("Anschluss");
  port->addWidget(Anschluss, 1);
  l->insertLayout(1, port);
}

// The desk is held by reference in the connection below, so it must outlive this page; the window
// deletes its pages before it frees the devices.
void TFrameDB_LZBPZB_Fahrpult::Binden(TDB_LZBPZB_Fahrpult& pult) {
  pult.Seite = this;
  TFrameGeraet::Binden(pult);
  // Only a port the user picks is a choice; the list filled by the desk is not.
  connect(Anschluss, &QComboBox::activated, this, [this, &pult](int) { pult.PortWaehlen(PortGewaehlt()); });
}

void TFrameDB_LZBPZB_Fahrpult::PortsZeigen(const std::vector<std::string>& ports, const std::string& port) {
  Anschluss->clear();
  for (const std::string& p : ports) Anschluss->addItem(QString::fromStdString(p));
  // A port the layout names that is not there now is still shown as chosen.
  if (!port.empty() && Anschluss->findText(QString::fromStdString(port)) < 0)
    Anschluss->addItem(QString::fromStdString(port));
  // With COM1 and COM3 present and COM7 named, COM7 is appended and index 2 chosen. If the port is
  // not in the list, findText gives -1 and nothing is selected.
  Anschluss->setCurrentIndex(Anschluss->findText(QString::fromStdString(port)));
}

std::string TFrameDB_LZBPZB_Fahrpult::PortGewaehlt() const { return Anschluss->currentText().toStdString(); }

void TFrameDB_LZBPZB_Fahrpult::TastenZeigen(std::span<const int32_t> werte) {
  // The first two values are not lamps. A short span stops the loop early: six values set lamps 0
  // to 3 and leave the rest as they were. Only the exact value 1 lights a lamp.
  for (size_t i = 0; i < Lampen.size() && i + 2 < werte.size(); ++i) LampeSetzen(Lampen[i], werte[i + 2] == 1);
}

void TFrameDB_LZBPZB_Fahrpult::HebelZeigen(int32_t fahrschalter, int32_t fbv) {
  // A QProgressBar ignores values outside its range, so at 1005 the bar keeps its last position
  // while the label below shows 1005.
  Fahrschalter->setValue(fahrschalter);
  FbV->setValue(fbv);
  LabelFahrschalter->setNum(fahrschalter);
  LabelFbV->setNum(fbv);
}
