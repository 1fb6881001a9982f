/*
 * Keeps a rectangular view of the route and turns user input into new views. Wheel, mouse drags
 * and typed limits end in BoxSetzen, which fills the view record Ansicht; Neuzeichnen then hands a
 * copy of it to the owner's drawing routine together with the picture. The routine may alter the
 * box in that copy, and the caller decides whether to adopt it as the new Ansicht. The four edits
 * are the reference for the next zoom or drag, so GrenzenZeigen has to bring them up to date once
 * an action is complete.
 */
#include "app/ui/Streckenplan2DForm.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"

namespace {

// An edit shows a bound with four decimals; the exact number it was given is
// kept beside the text, so that zooming in and out again returns to the same
// box. A number the user typed is read from the text.
void ZahlZeigen(TLabeledEditVk* edit, double wert) {
  // With 1234.56789 the edit shows 1234.5679 and the property keeps the full number. The text is
  // read back from the edit, so the later comparison uses what the edit really holds.
  edit->setText(QString::number(wert, 'f', 4));
  edit->setProperty("genau", wert);
  edit->setProperty("genauText", edit->text());
}

double ZahlLesen(const TLabeledEditVk* edit) {
  // Unchanged text means the user typed nothing, so the exact number counts. Otherwise a decimal
  // comma is accepted: "12,5" gives 12.5, and text that is no number gives 0.
  if (edit->property("genauText").toString() == edit->text()) return edit->property("genau").toDouble();
  QString t = edit->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble();
}

}  // namespace

TFormStreckenplan2D::TFormStreckenplan2D(QWidget* eltern) : QWidget(eltern, Qt::Window) {
  setObjectName(QStringLiteral("FormStreckenplan2D"));
  setWindowTitle(QStringLiteral("Streckenplan "));
  auto* layout = new QVBoxLayout(this);
  auto* leiste = new QHBoxLayout;
  const auto aktion = [this, leiste](const char* name, const char* text, bool pruefbar) {
    auto* a = new QAction(QString::fromUtf8(text), this);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(pruefbar);
    auto* knopf = new QToolButton(this);
    // Cuts off the six letters of "Action", so ActionHand gets a button named ButtonHand.
    knopf->setObjectName(QStringLiteral("Button") + QString::fromLatin1(name).mid(6));
    knopf->setDefaultAction(a);
    knopf->setToolButtonStyle(Qt::ToolButtonTextOnly);
    leiste->addWidget(knopf);
    return a;
  };
  ActionGlobalansicht = aktion("ActionGlobalansicht", "Globalansicht", false);
  ActionHand = aktion("ActionHand", "Hand-Werkzeug", true);
  ActionZoom = aktion("ActionZoom", "Zoom", true);
  CheckBoxSignale = new QCheckBox(QStringLiteral("Signale"), this);
  CheckBoxSignale->setObjectName(QStringLiteral("CheckBoxSignale"));
  CheckBoxSignale->setChecked(true);
  leiste->addWidget(CheckBoxSignale);
  leiste->addStretch(1);
  ButtonSchliessen = SchliessenErmoeglichen(this, leiste);
  layout->addLayout(leiste);

  auto* edits = new QGridLayout;
  const auto edit = [this, edits](const char* name, const char* text, int spalte) {
    auto* e = new TLabeledEditVk(QString::fromUtf8(text), this);
    e->setObjectName(QString::fromLatin1(name));
    e->FloatFaktor = 1.0f;
    edits->addWidget(e->EditLabel(), 0, spalte);
    edits->addWidget(e, 1, spalte);
    // Typed limits take effect on Enter; the box is set before the redraw, which draws from
    // Ansicht.
    connect(e, &QLineEdit::returnPressed, this, [this] {
      GrenzenUebernehmen();
      Neuzeichnen();
    });
    return e;
  };
  LabeledEditVkxMin = edit("LabeledEditVkxMin", "x-Min", 0);
  LabeledEditVkxMax = edit("LabeledEditVkxMax", "x-Max", 1);
  LabeledEditVkyMin = edit("LabeledEditVkyMin", "y-Min", 2);
  LabeledEditVkyMax = edit("LabeledEditVkyMax", "y-Max", 3);
  layout->addLayout(edits);

  LabelPaintVkGrafik = new TLabelPaintVk(this);
  LabelPaintVkGrafik->setObjectName(QStringLiteral("LabelPaintVkGrafik"));
  LabelPaintVkGrafik->setMinimumSize(100, 100);
  // The paint area takes whatever space the layout leaves, and its own size hint has no say in it.
  LabelPaintVkGrafik->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  LabelPaintVkGrafik->setMouseTracking(false);
  LabelPaintVkGrafik->installEventFilter(this);
  LabelPaintVkGrafik->OnPaint = [this](QPainter& maler) {
    if (!Bild.isNull()) maler.drawImage(0, 0, Bild);
  };
  LabelPaintVkGrafik->OnResize = [this] { Groesse(); };
  LabelPaintVkGrafik->OnMouseWheelUp = [this] { Zoomen(true); };
  LabelPaintVkGrafik->OnMouseWheelDown = [this] { Zoomen(false); };
  layout->addWidget(LabelPaintVkGrafik, 1);

  connect(ActionGlobalansicht, &QAction::triggered, this, [this] { Globalansicht(); });
  // A click has already toggled the action when this runs. Setting both states explicitly keeps
  // the active tool on when it is clicked again and switches the other one off. Neither is on at
  // first, so dragging has no effect until a tool is chosen.
  connect(ActionHand, &QAction::triggered, this, [this] {
    ActionHand->setChecked(true);
    ActionZoom->setChecked(false);
    LabelPaintVkGrafik->setCursor(Qt::OpenHandCursor);
  });
  connect(ActionZoom, &QAction::triggered, this, [this] {
    ActionZoom->setChecked(true);
    ActionHand->setChecked(false);
    LabelPaintVkGrafik->setCursor(Qt::CrossCursor);
  });
  // Reads the edits as well, so limits typed without Enter are applied along with the check box.
  connect(CheckBoxSignale, &QCheckBox::clicked, this, [this] {
    GrenzenUebernehmen();
    Neuzeichnen();
  });
  for (TLabeledEditVk* e : {LabeledEditVkxMin, LabeledEditVkxMax, LabeledEditVkyMin, LabeledEditVkyMax})
    ZahlZeigen(e, 0);
  FormularSkalieren(this, 0);
  // A size to start with; the contents alone would make it small.
  resize(640, 560);
  NebenfensterBegleiten(this);
  Bild = QImage(LabelPaintVkGrafik->size(), QImage::Format_ARGB32);
  Bild.fill(Qt::white);
}

std::array<double, 4> TFormStreckenplan2D::Grenzen() const {
  return {ZahlLesen(LabeledEditVkxMin), ZahlLesen(LabeledEditVkxMax), ZahlLesen(LabeledEditVkyMin),
          ZahlLesen(LabeledEditVkyMax)};
}

void TFormStreckenplan2D::BoxSetzen(double xMin, double xMax, double yMin, double yMax) {
  // The view record holds floats, so the doubles are kept beside it; otherwise repeated zooming
  // would pile up rounding errors in the edits.
  Ansicht.xMin = static_cast<float>(xMin);
  Ansicht.xMax = static_cast<float>(xMax);
  Ansicht.yMin = static_cast<float>(yMin);
  Ansicht.yMax = static_cast<float>(yMax);
  genau_ = {xMin, xMax, yMin, yMax};
}

void TFormStreckenplan2D::GrenzenUebernehmen() {
  const std::array<double, 4> g = Grenzen();
  BoxSetzen(g[0], g[1], g[2], g[3]);
  Ansicht.Drehung = 0;
  Ansicht.Signale = CheckBoxSignale->isChecked();
  Ansicht.Raster = true;
}

void TFormStreckenplan2D::GrenzenZeigen() {
  // The exact numbers of the box while the view record still holds them.
  const bool genau = static_cast<float>(genau_[0]) == Ansicht.xMin && static_cast<float>(genau_[1]) == Ansicht.xMax &&
                     static_cast<float>(genau_[2]) == Ansicht.yMin && static_cast<float>(genau_[3]) == Ansicht.yMax;
  ZahlZeigen(LabeledEditVkxMin, genau ? genau_[0] : Ansicht.xMin);
  ZahlZeigen(LabeledEditVkxMax, genau ? genau_[1] : Ansicht.xMax);
  ZahlZeigen(LabeledEditVkyMin, genau ? genau_[2] : Ansicht.yMin);
  ZahlZeigen(LabeledEditVkyMax, genau ? genau_[3] : Ansicht.yMax);
}

void TFormStreckenplan2D::Neuzeichnen() {
  if (Bild.isNull()) return;
  // The routine works on the copy, so Ansicht keeps the box that was asked for until a caller
  // takes over the result.
  AnsichtKopie = Ansicht;
  if (Zeichenroutine) Zeichenroutine(Bild, AnsichtKopie);
  LabelPaintVkGrafik->update();
}

void TFormStreckenplan2D::Groesse() {
  const QSize s = LabelPaintVkGrafik->size();
  // An image of zero width or height would be null and could not be drawn into.
  if (s.isEmpty()) return;
  Bild = QImage(s, QImage::Format_ARGB32);
  Bild.fill(Qt::white);
  // A new size can change the box the routine shows, so its result is adopted and put into the
  // edits.
  Neuzeichnen();
  Ansicht = AnsichtKopie;
  GrenzenZeigen();
}

void TFormStreckenplan2D::Globalansicht() {
  // Zero limits request no particular box; the one the routine writes back becomes the view.
  BoxSetzen(0, 0, 0, 0);
  Neuzeichnen();
  Ansicht = AnsichtKopie;
  GrenzenZeigen();
}

QPointF TFormStreckenplan2D::Mitte() const {
  const std::array<double, 4> g = Grenzen();
  return {(g[0] + g[1]) / 2, (g[2] + g[3]) / 2};
}

QSizeF TFormStreckenplan2D::Ausdehnung() const {
  const std::array<double, 4> g = Grenzen();
  return {g[1] - g[0], g[3] - g[2]};
}

void TFormStreckenplan2D::Zoomen(bool hinein) {
  const QPointF c = Mitte();
  const QSizeF s = Ausdehnung();
  // With a factor of 1.1, a box from 0 to 1100 has its centre at 550 and half width 550; one step
  // in gives about 50 to 1050, and one step out returns to 0 to 1100. The requested box goes into
  // the edits, not the routine's copy, so that the steps cancel out.
  const double f = hinein ? 1.0 / Zoomfaktor : Zoomfaktor;
  const double halbX = s.width() / 2 * f, halbY = s.height() / 2 * f;
  BoxSetzen(c.x() - halbX, c.x() + halbX, c.y() - halbY, c.y() + halbY);
  Neuzeichnen();
  GrenzenZeigen();
}

QPointF TFormStreckenplan2D::PixelZuStrecke(const QPoint& pixel) const {
  // Uses the extent stored at the last mouse press, so a press must come first. Pixel rows count
  // downwards and route y upwards, hence h - y. With x-Min 100, extent 200 and 400 pixels of
  // width, pixel 100 lies at 150. The lower bound of 1 prevents a division by zero.
  const double w = std::max(1, LabelPaintVkGrafik->width()), h = std::max(1, LabelPaintVkGrafik->height());
  return {ZahlLesen(LabeledEditVkxMin) + pixel.x() / w * druckGroesse_.width(),
          ZahlLesen(LabeledEditVkyMin) + (h - pixel.y()) / h * druckGroesse_.height()};
}

bool TFormStreckenplan2D::eventFilter(QObject* ziel, QEvent* e) {
  if (ziel != LabelPaintVkGrafik) return QWidget::eventFilter(ziel, e);
  // Only a mouse event may be taken as one: the picture gets paint and resize events too.
  const QEvent::Type art = e->type();
  if (art != QEvent::MouseButtonPress && art != QEvent::MouseMove && art != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(ziel, e);
  const auto* maus = static_cast<QMouseEvent*>(e);
  if (e->type() == QEvent::MouseButtonPress && maus->button() == Qt::LeftButton) {
    gedrueckt_ = true;
    druckPunkt_ = maus->position().toPoint();
    druckMitte_ = Mitte();
    // Must be set before PixelZuStrecke is called, which scales by it.
    druckGroesse_ = Ausdehnung();
    druckWelt_ = PixelZuStrecke(druckPunkt_);
  } else if (e->type() == QEvent::MouseMove && gedrueckt_ && (maus->buttons() & Qt::LeftButton) &&
             ActionHand->isChecked()) {
    // The edits stay unchanged during the drag, so both points are measured in the same frame and
    // d is the whole way since the press.
    const QPointF d = PixelZuStrecke(maus->position().toPoint()) - druckWelt_;
    const double halbX = druckGroesse_.width() / 2, halbY = druckGroesse_.height() / 2;
    // The box moves against the pointer, so the grabbed point stays under it: dragging 10 units to
    // the right turns 0 to 100 into -10 to 90.
    BoxSetzen(druckMitte_.x() - halbX - d.x(), druckMitte_.x() + halbX - d.x(), druckMitte_.y() - halbY - d.y(),
              druckMitte_.y() + halbY - d.y());
    Neuzeichnen();
  } else if (e->type() == QEvent::MouseButtonRelease && maus->button() == Qt::LeftButton) {
    gedrueckt_ = false;
    if (ActionZoom->isChecked()) {
      const QPointF p = PixelZuStrecke(maus->position().toPoint());
      // Minimum and maximum let the frame be drawn in any direction.
      BoxSetzen(std::min(p.x(), druckWelt_.x()), std::max(p.x(), druckWelt_.x()), std::min(p.y(), druckWelt_.y()),
                std::max(p.y(), druckWelt_.y()));
      Neuzeichnen();
      Ansicht = AnsichtKopie;
      GrenzenZeigen();
    } else if (ActionHand->isChecked()) {
      // The edits were left alone while dragging and now take the final box, from which the next
      // drag starts.
      GrenzenZeigen();
    }
  }
  return QWidget::eventFilter(ziel, e);
}
