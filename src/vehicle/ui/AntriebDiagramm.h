#pragma once
// The diagram page of a drive: power, efficiency, line current, motor
// current and motor voltage over speed, one curve for each tenth of the
// controller, drawn on a grid with a legend.
#include <QWidget>
#include <array>

class QPainter;
class QTabWidget;
class TAntriebsmodellBasis;
class TPanelVk;

// The diagram kinds, in tab order.
enum TDiagrammArt { DiagrammLeistung = 0, DiagrammWirkungsgrad, DiagrammOberstrom, DiagrammMotorstrom,
                    DiagrammMotorspannung };

// The curve colours of the fractions 0.1 .. 1.0.
extern const std::array<QColor, 10> DiagrammFarben;

// The ranges of one diagram (xmin = ymin = 0).
struct TDiagrammBereich {
  float xmax = 0;  // m/s
  float ymax = 0;
};
// A curve's value at speed v (m/s) and controller fraction: power in kW,
// else the model's curve.
float DiagrammWert(TAntriebsmodellBasis& antrieb, int art, float v, float anteil);
TDiagrammBereich DiagrammBereich(TAntriebsmodellBasis& antrieb, int art);
// Pixel of a point in a diagram of w x h pixels; a coordinate whose range
// is 0 is 0.
QPoint DiagrammPunkt(const TDiagrammBereich& b, float v, float wert, int w, int h);
void DiagrammZeichnen(TAntriebsmodellBasis& antrieb, int art, QPainter& p, int w, int h);

// "Grafiken": the five diagrams on tabs; each panel paints through the model.
class TFrameGrafen : public QWidget {
 public:
  explicit TFrameGrafen(TAntriebsmodellBasis& antrieb, QWidget* eltern = nullptr);
  QTabWidget* Seiten;
  std::array<TPanelVk*, 5> Panels;
};
