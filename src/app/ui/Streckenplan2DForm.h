#pragma once
// The 2D track plan window: it keeps the visible box in route coordinates,
// the picture the plan is drawn into, zooming (wheel, zoom tool), panning
// (hand tool) and the overview. What is drawn is the owner's: it hands in a
// drawing routine that draws into the picture and writes the box it showed
// back into the view record.
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <functional>

#include "track/Streckenplan.h"

class QAction;
class QCheckBox;
class QPushButton;
class TLabeledEditVk;
class TLabelPaintVk;

class TFormStreckenplan2D : public QWidget {
 public:
  using TZeichenroutine = std::function<void(QImage& bild, TStreckenplanAnsicht& ansicht)>;

  explicit TFormStreckenplan2D(QWidget* eltern = nullptr);

  TZeichenroutine Zeichenroutine;

  // The four edits' numbers into the view record (plain plan, signals as checked, grid on).
  void GrenzenUebernehmen();
  // The view record's box into the edits.
  void GrenzenZeigen();
  void Neuzeichnen();
  // "Globalansicht": the whole route.
  void Globalansicht();
  // One wheel step: in (true) or out about the box's centre.
  void Zoomen(bool hinein);
  // The route point under a pixel of the paint area.
  QPointF PixelZuStrecke(const QPoint& pixel) const;
  // The box as the edits hold it: x-Min, x-Max, y-Min, y-Max.
  std::array<double, 4> Grenzen() const;

  TStreckenplanAnsicht Ansicht;
  TStreckenplanAnsicht AnsichtKopie;
  QImage Bild;
  float Zoomfaktor = 1.1f;

  TLabelPaintVk* LabelPaintVkGrafik = nullptr;
  TLabeledEditVk* LabeledEditVkxMin = nullptr;
  TLabeledEditVk* LabeledEditVkxMax = nullptr;
  TLabeledEditVk* LabeledEditVkyMin = nullptr;
  TLabeledEditVk* LabeledEditVkyMax = nullptr;
  QAction* ActionGlobalansicht = nullptr;
  QAction* ActionHand = nullptr;
  QAction* ActionZoom = nullptr;
  QCheckBox* CheckBoxSignale = nullptr;
  // Closes the window, as Esc does: without a window manager it has no title bar.
  QPushButton* ButtonSchliessen = nullptr;

 protected:
  bool eventFilter(QObject* ziel, QEvent* e) override;

 private:
  void Groesse();
  void BoxSetzen(double xMin, double xMax, double yMin, double yMax);
  // Centre and size of the box in the edits.
  QPointF Mitte() const;
  QSizeF Ausdehnung() const;

  QPoint druckPunkt_;
  QPointF druckMitte_, druckWelt_;
  QSizeF druckGroesse_;
  bool gedrueckt_ = false;
  // The box last set, exact, while the view record holds it rounded to singles.
  std::array<double, 4> genau_{};
};
