/*
 * Keeps one packed ARGB value and shows it in a swatch, four spin boxes and a hexadecimal edit.
 * Every change, from the program, the dialog or a control, writes the packed value first and then
 * calls one display routine. While that routine fills the controls a flag is set and the change
 * handlers return at once, so that a refresh does not come back as an edit. The kind of control
 * being edited is left out of the refresh, which keeps its text and cursor as they are.
 */
#include "models/ui/D3DColorFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "foundation/RovuRunden.h"
#include "foundation/ui/LabeledEditVk.h"

namespace {

// Limited before scaling, so the result fits its eight bits: 1.5 gives 255, -0.2 gives 0.
uint32_t Kanal(float wert) { return uint32_t(RundenGanz(double(std::clamp(wert, 0.0f, 1.0f)) * 255.0)); }

}  // namespace

TFrameD3DColor::TFrameD3DColor(QWidget* eltern) : QFrame(eltern) {
  setObjectName("FrameD3DColor");
  auto* aussen = new QGridLayout(this);
  aussen->setContentsMargins(0, 0, 0, 0);
  GroupBox = new QGroupBox("Farbe", this);
  aussen->addWidget(GroupBox);
  auto* raster = new QGridLayout(GroupBox);
  ShapeFarbe = new QPushButton(GroupBox);
  ShapeFarbe->setObjectName("ShapeFarbe");
  ShapeFarbe->setFixedSize(40, 40);
  ShapeFarbe->setFlat(true);
  ShapeFarbe->setAutoFillBackground(true);
  raster->addWidget(ShapeFarbe, 0, 0, 4, 1);
  const char* namen[4] = {"A", "R", "G", "B"};
  QSpinBox** spins[4] = {&SpinEdit_A, &SpinEdit_R, &SpinEdit_G, &SpinEdit_B};
  for (int k = 0; k < 4; ++k) {
    auto* s = new QSpinBox(GroupBox);
    s->setObjectName(QString("SpinEdit_") + namen[k]);
    s->setRange(0, 255);
    raster->addWidget(new QLabel(namen[k], GroupBox), k, 1);
    raster->addWidget(s, k, 2);
    *spins[k] = s;
    // The handler reads all four boxes and refreshes the hexadecimal edit, which do not all exist
    // yet, so no value may be set before the constructor's last line.
    connect(s, &QSpinBox::valueChanged, this, [this] { SpinGeaendert(); });
  }
  LabeledEditVkHex = new TLabeledEditVk("Hexadezimal", GroupBox);
  LabeledEditVkHex->setObjectName("LabeledEditVkHex");
  raster->addWidget(LabeledEditVkHex->EditLabel(), 4, 0);
  raster->addWidget(LabeledEditVkHex, 4, 1, 1, 2);
  auto* kopieren = new QPushButton("Kopieren", GroupBox);
  kopieren->setObjectName("SpeedButtonKopieren");
  auto* einfuegen = new QPushButton("Einfügen", GroupBox);
  einfuegen->setObjectName("SpeedButtonEinfuegen");
  raster->addWidget(kopieren, 5, 1);
  raster->addWidget(einfuegen, 5, 2);
  // Copy and paste are the hexadecimal edit's own.
  connect(kopieren, &QPushButton::clicked, this, [this] {
    if (LabeledEditVkHex->hasSelectedText()) LabeledEditVkHex->copy();
    else QApplication::clipboard()->setText(LabeledEditVkHex->text());
  });
  // Pasted text goes in at the cursor or over the selection and reaches the colour through
  // textChanged below.
  connect(einfuegen, &QPushButton::clicked, LabeledEditVkHex, &QLineEdit::paste);
  connect(LabeledEditVkHex, &QLineEdit::textChanged, this, [this] { HexGeaendert(); });
  connect(ShapeFarbe, &QPushButton::clicked, this, [this] { FarbeWaehlen(); });
  Anzeigen(true, true);
}

void TFrameD3DColor::SetFarbe(uint32_t farbe) {
  farbe_ = farbe;
  Anzeigen(true, true);
}

void TFrameD3DColor::SetColorValue(float r, float g, float b, float a) {
  // Opaque red, r = 1 and a = 1 with the rest 0, packs to 0xFFFF0000.
  SetFarbe(Kanal(a) << 24 | Kanal(r) << 16 | Kanal(g) << 8 | Kanal(b));
}

platform::gfx::ColorValue TFrameD3DColor::ColorValue() const {
  auto k = [this](int shift) { return float((farbe_ >> shift) & 0xFF) / 255.0f; };
  return {k(16), k(8), k(0), k(24)};
}

QString TFrameD3DColor::Titel() const { return GroupBox->title(); }
void TFrameD3DColor::SetTitel(const QString& titel) { GroupBox->setTitle(titel); }

uint32_t TFrameD3DColor::WindowsFarbe() const {
  // Red and blue change places, green stays and alpha is dropped: 0xFF112233 becomes 0x00332211.
  return (farbe_ >> 16 & 0xFF) | (farbe_ & 0xFF00) | (farbe_ & 0xFF) << 16;
}

void TFrameD3DColor::FarbeWaehlen() {
  const QColor wahl = QColorDialog::getColor(QColor::fromRgb(farbe_ & 0xFFFFFF), this, Titel());
  // An invalid colour means the dialog was cancelled; the old colour stays, its alpha included.
  if (!wahl.isValid()) return;
  SetFarbe(0xFF000000u | (uint32_t(wahl.rgb()) & 0xFFFFFF));
}

void TFrameD3DColor::Anzeigen(bool spins, bool hex) {
  fuellen_ = true;
  QPalette p = ShapeFarbe->palette();
  p.setColor(QPalette::Button, QColor::fromRgb(farbe_ & 0xFFFFFF));
  ShapeFarbe->setPalette(p);
  // A style sheet needs all six digits, so zeros are filled in on the left: 0xFF00000A gives
  // #00000a.
  ShapeFarbe->setStyleSheet(QString("background-color: #%1; border: 1px solid black;")
                                .arg(farbe_ & 0xFFFFFF, 6, 16, QChar('0')));
  if (spins) {
    SpinEdit_A->setValue(int(farbe_ >> 24));
    SpinEdit_R->setValue(int(farbe_ >> 16 & 0xFF));
    SpinEdit_G->setValue(int(farbe_ >> 8 & 0xFF));
    SpinEdit_B->setValue(int(farbe_ & 0xFF));
  }
  // Eight digits, so that alpha stays visible even when it is 0: blue without alpha reads
  // 000000FF.
  if (hex) LabeledEditVkHex->setText(QString("%1").arg(farbe_, 8, 16, QChar('0')).toUpper());
  fuellen_ = false;
}

void TFrameD3DColor::SpinGeaendert() {
  if (fuellen_) return;
  farbe_ = uint32_t(SpinEdit_A->value()) << 24 | uint32_t(SpinEdit_R->value()) << 16 |
           uint32_t(SpinEdit_G->value()) << 8 | uint32_t(SpinEdit_B->value());
  Anzeigen(false, true);
}

void TFrameD3DColor::HexGeaendert() {
  if (fuellen_) return;
  farbe_ = LabeledEditVkHex->GetHex();
  Anzeigen(true, false);
}
