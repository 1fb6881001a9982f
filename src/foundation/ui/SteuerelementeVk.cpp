/*
 * Extends some standard Qt controls by small hooks. The combo box and spin edit recolour
 * themselves through FreigabeFarbeAnwenden at construction and whenever their enabled state
 * changes. The paint label and the panel let Qt do its part first and then call the owner's
 * callbacks, which may be left unset.
 */
#include "foundation/ui/SteuerelementeVk.h"

#include <QEvent>
#include <QPainter>
#include <QWheelEvent>

#include "foundation/ui/SteuerelementFarbe.h"

TComboBoxVk::TComboBoxVk(QWidget* eltern) : QComboBox(eltern) {
  setMaxVisibleItems(20);
  FreigabeFarbeAnwenden(this);
}

void TComboBoxVk::changeEvent(QEvent* e) {
  QComboBox::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) FreigabeFarbeAnwenden(this);
}

TSpinEditVk::TSpinEditVk(QWidget* eltern) : QSpinBox(eltern) { FreigabeFarbeAnwenden(this); }

void TSpinEditVk::changeEvent(QEvent* e) {
  QSpinBox::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) FreigabeFarbeAnwenden(this);
}

void TLabelPaintVk::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (!OnPaint) return;
  // Created only after the base class has finished, so the owner draws on top of the label's own
  // content.
  QPainter p(this);
  OnPaint(p);
}

void TLabelPaintVk::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  if (OnResize) OnResize();
}

void TLabelPaintVk::wheelEvent(QWheelEvent* e) {
  // One notch of a usual wheel is 120 units: 240 gives 2 steps, -120 gives -1. A smaller delta
  // such as 60 gives 0 and goes to the base class.
  const int schritte = e->angleDelta().y() / 120;
  if (schritte == 0) return QLabel::wheelEvent(e);
  if (OnMouseWheel) OnMouseWheel(schritte);
  if (schritte > 0 && OnMouseWheelUp) OnMouseWheelUp();
  if (schritte < 0 && OnMouseWheelDown) OnMouseWheelDown();
  e->accept();
}

void TPanelVk::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  if (!OnPaint) return;
  QPainter p(this);
  OnPaint(p);
}

TLabelVkLink::TLabelVkLink(const QString& text, QWidget* eltern) : QLabel(text, eltern) {
  setCursor(Qt::PointingHandCursor);
}

void TLabelVkLink::enterEvent(QEnterEvent* e) {
  QLabel::enterEvent(e);
  // The colour is read at each entry, so a colour set between two hovers is the one that
  // leaveEvent restores.
  farbe_ = palette().color(QPalette::WindowText);
  gemerkt_ = true;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::red);
  setPalette(p);
}

void TLabelVkLink::leaveEvent(QEvent* e) {
  QLabel::leaveEvent(e);
  if (!gemerkt_) return;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, farbe_);
  setPalette(p);
  gemerkt_ = false;
}
