#pragma once
// The cab picture in the cab editor: every display element's preview over
// the background in list order, the selected elements framed in red. A click
// selects the element under the pointer (with Ctrl it toggles that one), and
// dragging moves the selected elements by whole pixels. The picture keeps the
// shape of the editor's reference picture, centred in the widget.
#include <QPoint>
#include <QWidget>
#include <functional>

class TFuehrerstandsgrafik;
class TInstrument;

class TFstEditorBild : public QWidget {
 public:
  explicit TFstEditorBild(QWidget* eltern = nullptr);

  // Shows `grafik` (none: an empty picture), laid out in the widget.
  void GrafikSetzen(TFuehrerstandsgrafik* grafik);
  TFuehrerstandsgrafik* Grafik() const { return grafik_; }
  // `element` alone is selected (none: nothing).
  void Auswaehlen(const TInstrument* element);
  // The element on top at a window point (the one last in the list), or none.
  TInstrument* ElementAnPunkt(const QPoint& punkt) const;

  // The element a click chose; none when it hit nothing.
  std::function<void(TInstrument*)> Gewaehlt;
  // After a drag moved the selected elements.
  std::function<void()> Verschoben;

 protected:
  void paintEvent(QPaintEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  void mousePressEvent(QMouseEvent* ereignis) override;
  void mouseMoveEvent(QMouseEvent* ereignis) override;
  void mouseReleaseEvent(QMouseEvent* ereignis) override;

 private:
  void Anordnen();

  TFuehrerstandsgrafik* grafik_ = nullptr;
  QPoint letzter_;
  bool ziehen_ = false;
};
