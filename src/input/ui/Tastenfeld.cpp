#include "input/ui/Tastenfeld.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>

namespace {

// Position and size in quarters of a key.
struct TTastenPlatz {
  uint8_t Scancode;
  uint8_t x, y, b, h;
};

constexpr TTastenPlatz kTasten[] = {
    {1, 0, 0, 4, 4}, {59, 8, 0, 4, 4}, {60, 12, 0, 4, 4}, {61, 16, 0, 4, 4}, {62, 20, 0, 4, 4},
    {63, 26, 0, 4, 4}, {64, 30, 0, 4, 4}, {65, 34, 0, 4, 4}, {66, 38, 0, 4, 4}, {67, 44, 0, 4, 4},
    {68, 48, 0, 4, 4}, {87, 52, 0, 4, 4}, {88, 56, 0, 4, 4}, {183, 61, 0, 4, 4}, {70, 65, 0, 4, 4},
    {197, 69, 0, 4, 4}, {41, 0, 6, 4, 4}, {2, 4, 6, 4, 4}, {3, 8, 6, 4, 4}, {4, 12, 6, 4, 4}, {5, 16, 6, 4, 4},
    {6, 20, 6, 4, 4}, {7, 24, 6, 4, 4}, {8, 28, 6, 4, 4}, {9, 32, 6, 4, 4}, {10, 36, 6, 4, 4},
    {11, 40, 6, 4, 4}, {12, 44, 6, 4, 4}, {13, 48, 6, 4, 4}, {14, 52, 6, 8, 4}, {210, 61, 6, 4, 4},
    {199, 65, 6, 4, 4}, {201, 69, 6, 4, 4}, {69, 74, 6, 4, 4}, {181, 78, 6, 4, 4}, {55, 82, 6, 4, 4},
    {74, 86, 6, 4, 4}, {15, 0, 10, 6, 4}, {16, 6, 10, 4, 4}, {17, 10, 10, 4, 4}, {18, 14, 10, 4, 4},
    {19, 18, 10, 4, 4}, {20, 22, 10, 4, 4}, {21, 26, 10, 4, 4}, {22, 30, 10, 4, 4}, {23, 34, 10, 4, 4},
    {24, 38, 10, 4, 4}, {25, 42, 10, 4, 4}, {26, 46, 10, 4, 4}, {27, 50, 10, 4, 4}, {28, 54, 10, 6, 8},
    {211, 61, 10, 4, 4}, {207, 65, 10, 4, 4}, {209, 69, 10, 4, 4}, {71, 74, 10, 4, 4}, {72, 78, 10, 4, 4},
    {73, 82, 10, 4, 4}, {78, 86, 10, 4, 8}, {58, 0, 14, 7, 4}, {30, 7, 14, 4, 4}, {31, 11, 14, 4, 4},
    {32, 15, 14, 4, 4}, {33, 19, 14, 4, 4}, {34, 23, 14, 4, 4}, {35, 27, 14, 4, 4}, {36, 31, 14, 4, 4},
    {37, 35, 14, 4, 4}, {38, 39, 14, 4, 4}, {39, 43, 14, 4, 4}, {40, 47, 14, 4, 4}, {43, 51, 14, 4, 4},
    {75, 74, 14, 4, 4}, {76, 78, 14, 4, 4}, {77, 82, 14, 4, 4}, {42, 0, 18, 5, 4}, {86, 5, 18, 4, 4},
    {44, 9, 18, 4, 4}, {45, 13, 18, 4, 4}, {46, 17, 18, 4, 4}, {47, 21, 18, 4, 4}, {48, 25, 18, 4, 4},
    {49, 29, 18, 4, 4}, {50, 33, 18, 4, 4}, {51, 37, 18, 4, 4}, {52, 41, 18, 4, 4}, {53, 45, 18, 4, 4},
    {54, 49, 18, 11, 4}, {200, 65, 18, 4, 4}, {79, 74, 18, 4, 4}, {80, 78, 18, 4, 4}, {81, 82, 18, 4, 4},
    {156, 86, 18, 4, 8}, {29, 0, 22, 5, 4}, {219, 5, 22, 5, 4}, {56, 10, 22, 5, 4}, {57, 15, 22, 25, 4},
    {184, 40, 22, 5, 4}, {220, 45, 22, 5, 4}, {221, 50, 22, 5, 4}, {157, 55, 22, 5, 4}, {203, 61, 22, 4, 4},
    {208, 65, 22, 4, 4}, {205, 69, 22, 4, 4}, {82, 74, 22, 8, 4}, {83, 82, 22, 4, 4},
};

constexpr int kViertel = 7;  // pixels per quarter key
constexpr int kGroessteSchrift = 7, kKleinsteSchrift = 4;  // points of a key's name

}  // namespace

TTastenLabel::TTastenLabel(int32_t scancode, QWidget* eltern) : QLabel(eltern), scancode_(scancode) {
  setObjectName(QStringLiteral("StaticText_Tast_%1").arg(scancode, 3, 10, QLatin1Char('0')));
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setWordWrap(true);
  QFont f = font();
  f.setPointSize(kGroessteSchrift);
  setFont(f);
  Darstellen({}, {}, farbe_, false);
}

void TTastenLabel::SchriftEinpassen() {
  einpassen_ = false;
  const QRect innen = contentsRect();
  QFont f = font();
  for (int punkte = kGroessteSchrift; punkte >= kKleinsteSchrift; --punkte) {
    f.setPointSize(punkte);
    if (innen.contains(QFontMetrics(f).boundingRect(innen, Qt::AlignCenter | Qt::TextWordWrap, text()))) break;
  }
  setFont(f);
}

void TTastenLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  SchriftEinpassen();
}

void TTastenLabel::showEvent(QShowEvent* e) {
  QLabel::showEvent(e);
  if (einpassen_) SchriftEinpassen();
}

// The keyboard is shown anew whole whenever an assignment changes, most keys
// as they were: a style sheet is parsed and the label polished again each
// time one is set, so only what changes is set.
void TTastenLabel::Darstellen(const std::string& beschriftung, const std::string& hinweis, uint32_t farbe,
                              bool klickbar) {
  const QString text = QString::fromStdString(beschriftung), tipp = QString::fromStdString(hinweis);
  const bool neuerText = text != this->text(), neueFarbe = !gestaltet_ || farbe != farbe_;
  if (neuerText) setText(text);
  if (tipp != toolTip()) setToolTip(tipp);
  if (neueFarbe) {
    // The palette, not a style sheet: a style sheet is parsed for each key
    // and gives it a style object of its own, which made the keyboard one of
    // the costliest parts of the program's start.
    QPalette farben = palette();
    farben.setColor(QPalette::Window, QColor(QRgb(farbe & 0xFFFFFF)));
    farben.setColor(QPalette::WindowText, Qt::black);
    setPalette(farben);
  }
  // The name is fitted when the key can be seen (showEvent): the window is
  // made hidden, and the names change several times before it first shows.
  if (neuerText) einpassen_ = true;
  if (einpassen_ && isVisible()) SchriftEinpassen();
  if (!gestaltet_ || klickbar != klickbar_) setCursor(klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
  farbe_ = farbe;
  klickbar_ = klickbar;
  gestaltet_ = true;
}

void TTastenLabel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  if (klickbar_ && Geklickt && e->button() == Qt::LeftButton) Geklickt(farbe_);
}

void TastenfeldErzeugen(QWidget* flaeche) {
  int breite = 0, hoehe = 0;
  for (const TTastenPlatz& p : kTasten) {
    auto* t = new TTastenLabel(p.Scancode, flaeche);
    t->setGeometry(p.x * kViertel, p.y * kViertel, p.b * kViertel - 1, p.h * kViertel - 1);
    breite = std::max(breite, (p.x + p.b) * kViertel);
    hoehe = std::max(hoehe, (p.y + p.h) * kViertel);
  }
  flaeche->setFixedSize(breite, hoehe);
}

QList<TTastenLabel*> Tastenlabels(QWidget* fenster) {
  QList<TTastenLabel*> liste;
  for (QLabel* l : fenster->findChildren<QLabel*>())
    if (auto* t = dynamic_cast<TTastenLabel*>(l)) liste.push_back(t);
  return liste;
}

TTastenLabel* TastenlabelSuchen(QWidget* fenster, int32_t scancode) {
  const QString name = QStringLiteral("StaticText_Tast_%1").arg(scancode, 3, 10, QLatin1Char('0'));
  return dynamic_cast<TTastenLabel*>(fenster->findChild<QLabel*>(name));
}
