/*
 * Gives the 3D output a native window and passes its input to the game control. Anschliessen puts
 * callbacks into the graphics object, which fetches the surface through them; the surface is
 * created at the first request. Keys and mouse events are translated and go to grafik_.Steuerung,
 * while resizing, exposing and closing are reported to the graphics object itself.
 */
#include "run/ui/Rovu3DFenster.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <string>

#include "foundation/RovuMeldungen.h"
#include "platform/gfx/WindowSurface.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"

uint16_t VirtuelleTaste(int qtTaste) {
  if (qtTaste == Qt::Key_Escape) return Taste::Esc;
  // Qt numbers the function keys without gaps, so F5 becomes Taste::F1 + 4.
  if (qtTaste >= Qt::Key_F1 && qtTaste <= Qt::Key_F24) return static_cast<uint16_t>(Taste::F1 + (qtTaste - Qt::Key_F1));
  // For letters and digits Qt's key values equal the virtual-key codes (A is 65 in both), so they
  // pass unchanged.
  if ((qtTaste >= Qt::Key_A && qtTaste <= Qt::Key_Z) || (qtTaste >= Qt::Key_0 && qtTaste <= Qt::Key_9))
    return static_cast<uint16_t>(qtTaste);
  return 0;
}

TRovu3DFenster::TRovu3DFenster(TRovu3Grafik& grafik, QWidget* eltern) : QWidget(eltern), grafik_(grafik) {
  setWindowTitle("Rovu3DFenster");
  setAttribute(Qt::WA_NativeWindow);
  // Together with the null paintEngine() and the two attributes below, this keeps Qt from painting
  // or clearing over the picture on the window.
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only while a button is held, and a hidden cursor would
  // not come back on a plain move.
  setMouseTracking(true);
  resize(1024, 768);
}

TRovu3DFenster::~TRovu3DFenster() = default;

platform::gfx::Surface* TRovu3DFenster::Oberflaeche() {
  // A failed attempt is final: later calls return null without trying or reporting again.
  if (!oberflaeche_ && !gescheitert_) {
    std::string fehler;
    oberflaeche_ = platform::gfx::WindowSurface::create(static_cast<uint64_t>(winId()), fehler);
    if (!oberflaeche_) {
      gescheitert_ = true;
      MeldungAusgeben(fehler, "Rovu3DFenster: keine 3D-Ausgabe im Fenster", 1);
    }
  }
  return oberflaeche_.get();
}

void TRovu3DFenster::Anschliessen() {
  // The callbacks hold `this`, so the window has to exist for as long as the graphics object may
  // call them.
  grafik_.Ausgabefenster = [this] { return Oberflaeche(); };
  grafik_.MausVerbergen = [this] { setCursor(Qt::BlankCursor); };
  // QCursor::setPos takes screen coordinates, unlike the window positions that the mouse events
  // pass on.
  grafik_.MausPositionSetzen = [](int32_t x, int32_t y) { QCursor::setPos(x, y); };
}

void TRovu3DFenster::keyPressEvent(QKeyEvent* e) {
  // The game control's keys switch (time jump, time lapse, pause, views):
  // a key held past the keyboard's repeat delay acts once, or a jump that a
  // hesitant finger started went off again before the train was placed.
  if (e->isAutoRepeat()) return;
  // Keys without a code give 0 and end here.
  if (const uint16_t t = VirtuelleTaste(e->key())) grafik_.Steuerung->TasteGedrueckt(t);
}

void TRovu3DFenster::keyReleaseEvent(QKeyEvent* e) {
  if (const uint16_t t = VirtuelleTaste(e->key())) grafik_.Steuerung->TasteLosgelassen(t);
}

void TRovu3DFenster::mouseMoveEvent(QMouseEvent* e) {
  // Undoes the blank cursor set through MausVerbergen.
  unsetCursor();
  const QPoint p = e->position().toPoint();
  grafik_.Steuerung->MausBewegt(PositionPacken(p.x(), p.y()));
}

void TRovu3DFenster::Maus(QMouseEvent* e, bool gedrueckt) {
  const QPoint p = e->position().toPoint();
  const uint32_t position = PositionPacken(p.x(), p.y());
  TSpielSteuerung& st = *grafik_.Steuerung;
  switch (e->button()) {
    case Qt::LeftButton: gedrueckt ? st.LinkeTasteGedrueckt(position) : st.LinkeTasteLosgelassen(position); break;
    case Qt::RightButton: gedrueckt ? st.RechteTasteGedrueckt(position) : st.RechteTasteLosgelassen(position); break;
    // The flag runs the other way round here: true means released.
    case Qt::MiddleButton: st.MittlereMaustaste(!gedrueckt); break;
    default: break;
  }
}

void TRovu3DFenster::mousePressEvent(QMouseEvent* e) { Maus(e, true); }
void TRovu3DFenster::mouseReleaseEvent(QMouseEvent* e) { Maus(e, false); }

void TRovu3DFenster::wheelEvent(QWheelEvent* e) {
  const int d = e->angleDelta().y();
  // Only the direction counts: a delta of 30 and one of 240 both give one notch of 120. A purely
  // sideways turn has a y of 0 and is dropped.
  if (d != 0) grafik_.Steuerung->Mausrad(static_cast<int16_t>(d > 0 ? 120 : -120));
}

void TRovu3DFenster::resizeEvent(QResizeEvent*) {
  // A minimised window keeps its back buffer.
  if (!isMinimized() && oberflaeche_) grafik_.GroesseAnpassen();
}

void TRovu3DFenster::paintEvent(QPaintEvent*) { grafik_.FensterNeuGezeichnet(); }

void TRovu3DFenster::closeEvent(QCloseEvent* e) {
  // The run ends and then closes the window; the surface stays until then.
  grafik_.FensterGeschlossen();
  e->ignore();
}
