/*
 * Shows the RailDriver's live inputs and its settings above the common assignment page. The
 * constructor builds the indicators and gauges from the desk's list of input names, with the
 * levers taken out of the button display. After Binden the desk reaches the page through Seite,
 * sends button and lever values to it and reads the two settings back. The settings stay disabled
 * until EinstellungenFreigeben.
 */
#include "input/ui/FramePIRaildriver.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/RovuAufzaehlungen.h"
#include "foundation/ui/SteuerelementeVk.h"

namespace {

constexpr unsigned kRaildriverZeile = 31;  // "raildriver.xml" in the file-type table

bool IstHebel(size_t n) {
  return n >= static_cast<size_t>(RailDriverErsterHebel) &&
         n < static_cast<size_t>(RailDriverErsterHebel + RailDriverHebel);
}

}  // namespace

TFramePIRaildriver::TFramePIRaildriver(QWidget* eltern)
    : TFrameGeraet(eltern, "raildriver.xml", {kRaildriverZeile}, true) {
  setObjectName("FrmPIRaildriver");
  auto* test = new QHBoxLayout;
  auto* tasten = new QGridLayout;
  tasten->setSpacing(2);
  const std::vector<std::string>& namen = RailDriverEingangNamen();
  // One slot per input, so that an input number is also the index here; the levers' slots stay
  // null and must be tested before use.
  Lampen.assign(namen.size(), nullptr);
  int platz = 0;
  for (size_t n = 0; n < namen.size(); ++n) {
    if (IstHebel(n)) continue;
    Lampen[n] = LampeErzeugen(this, QString::fromStdString(namen[n]).simplified());
    // platz counts placed indicators, not inputs, so the levers leave no holes: the eighth one
    // (platz 7) goes to row 1, column 1.
    tasten->addWidget(Lampen[n], platz / 6, platz % 6);
    ++platz;
  }
  test->addLayout(tasten, 1);
  for (int h = 0; h < RailDriverHebel; ++h) {
    auto* spalte = new QVBoxLayout;
    Hebel[static_cast<size_t>(h)] = new QProgressBar(this);
    Hebel[static_cast<size_t>(h)]->setOrientation(Qt::Vertical);
    Hebel[static_cast<size_t>(h)]->setRange(0, 255);
    Hebel[static_cast<size_t>(h)]->setTextVisible(false);
    Hebel[static_cast<size_t>(h)]->setToolTip(
        QString::fromStdString(namen[static_cast<size_t>(RailDriverErsterHebel + h)]));
    HebelWerte[static_cast<size_t>(h)] = new QLabel("0", this);
    spalte->addWidget(Hebel[static_cast<size_t>(h)], 1, Qt::AlignHCenter);
    spalte->addWidget(HebelWerte[static_cast<size_t>(h)], 0, Qt::AlignHCenter);
    test->addLayout(spalte);
  }
  auto* l = static_cast<QVBoxLayout*>(layout());
  // Place 0 here and place 1 for the settings below give the order test display, settings, grid,
  // buttons.
  l->insertLayout(0, test);

  LabelAnzeige = new QLabel("Digitalanzeige", this);
  Digitalanzeige = new TComboBoxVk(this);
  Digitalanzeige->setObjectName("Digitalanzeige");
  TTextListe groessen;
  PhysikGroessenListe(groessen);
  for (const std::string& g : groessen) Digitalanzeige->addItem(QString::fromStdString(g));
  CheckLautsprecher = new QCheckBox("Lautsprecher aktiv", this);
  // Enabled by the capture, which also takes their choices into the desk.
  for (QWidget* w : {static_cast<QWidget*>(LabelAnzeige), static_cast<QWidget*>(Digitalanzeige),
                     static_cast<QWidget*>(CheckLautsprecher)})
    w->setEnabled(false);
  auto* einstellungen = new QHBoxLayout;
  einstellungen->addWidget(LabelAnzeige);
  einstellungen->addWidget(Digitalanzeige, 1);
  einstellungen->addWidget(CheckLautsprecher);
  l->insertLayout(1, einstellungen);
}

void TFramePIRaildriver::Binden(TPIRailDriver& pult) {
  // Set before the base class's Binden, which ends by calling the device's Anzeigen, so the desk
  // already knows its page by then.
  pult.Seite = this;
  TFrameGeraet::Binden(pult);
}

void TFramePIRaildriver::EinstellungenZeigen(int32_t ausgabeTyp, bool lautsprecher) {
  // The type is the position in the list from PhysikGroessenListe, so that list's order matters;
  // -1 means no choice, here and in AusgabeTypGewaehlt.
  Digitalanzeige->setCurrentIndex(ausgabeTyp);
  CheckLautsprecher->setChecked(lautsprecher);
}

int32_t TFramePIRaildriver::AusgabeTypGewaehlt() const { return Digitalanzeige->currentIndex(); }

bool TFramePIRaildriver::LautsprecherGewaehlt() const { return CheckLautsprecher->isChecked(); }

void TFramePIRaildriver::EinstellungenFreigeben() {
  LabelAnzeige->setEnabled(true);
  Digitalanzeige->setEnabled(true);
  CheckLautsprecher->setEnabled(true);
}

void TFramePIRaildriver::TastenZeigen(std::span<const int32_t> werte) {
  // A span shorter than the list leaves the remaining indicators as they were; the value 1 alone
  // counts as pressed.
  for (size_t n = 0; n < Lampen.size() && n < werte.size(); ++n)
    if (Lampen[n]) LampeSetzen(Lampen[n], werte[n] == 1);
}

void TFramePIRaildriver::HebelZeigen(int32_t hebel, int32_t wert) {
  if (hebel < 0 || hebel >= RailDriverHebel) return;
  // The bar ignores values outside 0 to 255 while the label shows them: at 300 the bar stays put
  // and the label reads 300.
  Hebel[static_cast<size_t>(hebel)]->setValue(wert);
  HebelWerte[static_cast<size_t>(hebel)]->setNum(wert);
}
