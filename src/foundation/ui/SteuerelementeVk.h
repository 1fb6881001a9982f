#pragma once
// The small own variants of standard controls: combo box (20 visible lines)
// and spin edit with the enabled colour, a label and a panel that let their
// owner paint over them and receive their wheel and size events, and a
// label that looks like a link (hand pointer, red while hovered).
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>

#include <functional>

class QPainter;

class TComboBoxVk : public QComboBox {
 public:
  explicit TComboBoxVk(QWidget* eltern = nullptr);

 protected:
  void changeEvent(QEvent* e) override;
};

class TSpinEditVk : public QSpinBox {
 public:
  explicit TSpinEditVk(QWidget* eltern = nullptr);

 protected:
  void changeEvent(QEvent* e) override;
};

// Paint surface: OnPaint runs after the label has painted itself.
class TLabelPaintVk : public QLabel {
 public:
  explicit TLabelPaintVk(QWidget* eltern = nullptr) : QLabel(eltern) {}
  std::function<void(QPainter&)> OnPaint;
  std::function<void()> OnResize;
  // Wheel steps (positive up); OnMouseWheelUp/Down follow for each sign.
  std::function<void(int)> OnMouseWheel;
  std::function<void()> OnMouseWheelUp;
  std::function<void()> OnMouseWheelDown;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

class TPanelVk : public QFrame {
 public:
  explicit TPanelVk(QWidget* eltern = nullptr) : QFrame(eltern) {}
  std::function<void(QPainter&)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TLabelVkLink : public QLabel {
 public:
  explicit TLabelVkLink(const QString& text = {}, QWidget* eltern = nullptr);

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  bool gemerkt_ = false;
  QColor farbe_;
};
