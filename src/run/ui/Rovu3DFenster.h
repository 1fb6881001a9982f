#pragma once
// The window that receives the 3D output of a run ("Rovu3DFenster"): a
// native window whose picture the graphics layer draws through an EGL
// surface on it (Qt paints nothing there). Its keys and mouse go to the game
// control, closing it asks the run to end, a new size resets the device, and
// an expose shows the last picture again.
#include <QWidget>
#include <memory>

namespace platform::gfx {
class Surface;
class WindowSurface;
}  // namespace platform::gfx

class TRovu3Grafik;

class TRovu3DFenster : public QWidget {
 public:
  // Not owned; the run must outlive the window's events.
  explicit TRovu3DFenster(TRovu3Grafik& grafik, QWidget* eltern = nullptr);
  ~TRovu3DFenster() override;

  // The surface on the native window, made on first use; none when the
  // window system offers no EGL window surface (reported once).
  platform::gfx::Surface* Oberflaeche();
  // Hands the run this window: its output-window and cursor-hide callbacks.
  void Anschliessen();
  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Maus(QMouseEvent* e, bool gedrueckt);
  TRovu3Grafik& grafik_;
  std::unique_ptr<platform::gfx::WindowSurface> oberflaeche_;
  bool gescheitert_ = false;
};

// The virtual-key code of a Qt key (Esc, F1..F24, letters, digits); 0 for others.
uint16_t VirtuelleTaste(int qtTaste);
