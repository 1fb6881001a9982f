/*
 * Draws the cab's elements with a Qt painter and turns mouse input into selecting and moving them.
 * Setting a picture or resizing the widget lays the elements out and rebuilds them, and painting
 * then passes each one a drawing surface. A press decides the selection and whether a drag begins,
 * and moves shift the selected elements. Two callbacks tell the owner about it. The picture is
 * held by a bare pointer and must outlive its use here.
 */
#include "cab/ui/FstEditorBild.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cab/RovuFstVorschau.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/RovuInstrument.h"
#include "cab/ui/InstrumentFrames.h"

namespace {

// The previews drawn with a painter on the widget.
class TQtVorschauflaeche : public TFstVorschauflaeche {
 public:
  explicit TQtVorschauflaeche(QPainter& maler) : maler_(maler) {}

  void BildZeichnen(const platform::gfx::Image& bild, float links, float oben, float rechts, float unten,
                    TFstEcke ol, TFstEcke orr, TFstEcke ul, std::optional<uint32_t> schluessel) override {
    if (bild.levels.empty() || bild.width == 0 || bild.height == 0) return;
    // Partly covered pixels count in full. QRect's second corner is inclusive, hence the -1: 10.2
    // to 20.5 becomes columns 10 to 20, 11 pixels. The cut with the image keeps the copy below
    // within its data.
    const QRect quelle = QRect(QPoint(static_cast<int>(std::floor(links)), static_cast<int>(std::floor(oben))),
                               QPoint(static_cast<int>(std::ceil(rechts)) - 1, static_cast<int>(std::ceil(unten)) - 1))
                             .intersected(QRect(0, 0, static_cast<int>(bild.width), static_cast<int>(bild.height)));
    // Also keeps the divisions by width and height below from dividing by zero.
    if (quelle.isEmpty()) return;
    // The bytes B, G, R, A of each pixel are one native ARGB32 word.
    QImage teil(quelle.width(), quelle.height(), QImage::Format_ARGB32);
    for (int y = 0; y < quelle.height(); ++y) {
      // Rows lie without padding, four bytes per pixel, so the offset is counted in whole pixels
      // first.
      const uint8_t* zeile = bild.levels[0].data() + (size_t(quelle.top() + y) * bild.width + size_t(quelle.left())) * 4;
      auto* ziel = reinterpret_cast<uint32_t*>(teil.scanLine(y));
      std::memcpy(ziel, zeile, size_t(quelle.width()) * 4);
      if (!schluessel) continue;
      for (int x = 0; x < quelle.width(); ++x) {
        // The key is compared without alpha; a match becomes fully transparent.
        if ((ziel[x] & 0x00FFFFFFu) == *schluessel) ziel[x] = 0;
      }
    }
    const double sw = quelle.width(), sh = quelle.height();
    // Maps the source's corners (0,0), (sw,0) and (0,sh) to `ol`, `orr` and `ul`, so turned or
    // slanted elements work too; the fourth corner follows. A source 10 wide drawn from X 100 to
    // 120 gets the factor 2.
    const QTransform abbildung((orr.X - ol.X) / sw, (orr.Y - ol.Y) / sw, (ul.X - ol.X) / sh, (ul.Y - ol.Y) / sh, ol.X,
                               ol.Y);
    maler_.save();
    maler_.setTransform(abbildung, true);
    maler_.drawImage(QPointF(0, 0), teil);
    maler_.restore();
  }

  void Rahmen(int32_t links, int32_t oben, int32_t rechts, int32_t unten, uint32_t farbe) override {
    maler_.save();
    // The colour's alpha is forced to opaque; pen width 0 draws one pixel whatever the scale.
    maler_.setPen(QPen(QColor::fromRgb(farbe | 0xFF000000u), 0));
    maler_.setBrush(Qt::NoBrush);
    // A stroked rectangle reaches one pixel past its size: the edges lie on
    // `links`..`rechts` and `oben`..`unten`.
    maler_.drawRect(QRect(links, oben, rechts - links, unten - oben));
    maler_.restore();
  }

 private:
  QPainter& maler_;
};

}  // namespace

TFstEditorBild::TFstEditorBild(QWidget* eltern) : QWidget(eltern) {
  setObjectName("FstEditorBild");
  setMinimumSize(320, 240);
  // Move events then arrive only while a button is held, which is all a drag needs.
  setMouseTracking(false);
}

void TFstEditorBild::GrafikSetzen(TFuehrerstandsgrafik* grafik) {
  grafik_ = grafik;
  Anordnen();
  update();
}

void TFstEditorBild::Anordnen() {
  if (!grafik_ || width() <= 0 || height() <= 0) return;
  const double form = FstReferenzHoehe / FstReferenzBreite;
  // The full width is tried first, and the height leads if the result is too tall. With a shape of
  // 0.75, a widget of 800 by 400 gives 600, too tall, so the picture becomes 533 by 400.
  int w = width(), h = static_cast<int>(std::lround(w * form));
  if (h > height()) {
    h = height();
    w = static_cast<int>(std::lround(h / form));
  }
  // The editor has no device: the elements are rebuilt here, not by the layout.
  grafik_->Anordnen(0, w, h, (width() - w) / 2, (height() - h) / 2);
  for (const auto& e : grafik_->Elemente) e->Neuaufbau();
}

void TFstEditorBild::Auswaehlen(const TInstrument* element) {
  if (!grafik_) return;
  for (const auto& e : grafik_->Elemente) e->Ausgewaehlt = e.get() == element;
  update();
}

TInstrument* TFstEditorBild::ElementAnPunkt(const QPoint& punkt) const {
  TInstrument* treffer = nullptr;
  if (!grafik_) return treffer;
  for (const auto& e : grafik_->Elemente) {
    if (e->Auswaehlen(punkt.x(), punkt.y(), true, false)) treffer = e.get();
  }
  return treffer;
}

void TFstEditorBild::paintEvent(QPaintEvent*) {
  QPainter maler(this);
  maler.fillRect(rect(), QColor(64, 64, 64));
  if (!grafik_) return;
  TQtVorschauflaeche flaeche(maler);
  for (const auto& e : grafik_->Elemente) e->VorschauZeichnen(flaeche);
  // A second pass, so that no later preview covers a selection frame.
  for (const auto& e : grafik_->Elemente) e->AuswahlZeichnen(flaeche);
}

void TFstEditorBild::resizeEvent(QResizeEvent*) { Anordnen(); }

void TFstEditorBild::mousePressEvent(QMouseEvent* ereignis) {
  if (ereignis->button() != Qt::LeftButton || !grafik_) return;
  const QPoint p = ereignis->position().toPoint();
  TInstrument* treffer = ElementAnPunkt(p);
  if (ereignis->modifiers() & Qt::ControlModifier) {
    // With Ctrl a click on nothing keeps the selection; without it the selection is cleared first,
    // even when the element hit belonged to a group.
    if (treffer) treffer->Auswaehlen(p.x(), p.y(), false, true);
  } else {
    for (const auto& e : grafik_->Elemente) e->Ausgewaehlt = false;
    if (treffer) treffer->Auswaehlen(p.x(), p.y(), false, false);
  }
  // A Ctrl click that deselects the element starts no drag.
  ziehen_ = treffer && treffer->Ausgewaehlt;
  letzter_ = p;
  update();
  if (Gewaehlt) Gewaehlt(treffer);
}

void TFstEditorBild::mouseMoveEvent(QMouseEvent* ereignis) {
  if (!ziehen_ || !grafik_ || !(ereignis->buttons() & Qt::LeftButton)) return;
  const QPoint p = ereignis->position().toPoint();
  const QPoint d = p - letzter_;
  if (d.isNull()) return;
  // The shift is counted from the last handled point, so the steps of a drag add up to its whole
  // way.
  letzter_ = p;
  for (const auto& e : grafik_->Elemente) {
    if (!e->Ausgewaehlt) continue;
    e->Verschieben(d.x(), d.y());
    // Rebuilt after the shift so that the next painting shows the new place.
    e->Neuaufbau();
    e->TRovuXMLObjekt::Geaendert = true;
  }
  update();
  if (Verschoben) Verschoben();
}

void TFstEditorBild::mouseReleaseEvent(QMouseEvent*) { ziehen_ = false; }
