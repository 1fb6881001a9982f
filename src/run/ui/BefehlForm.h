#pragma once
// The order window: shows written orders and order pages, and lets links in
// them control the simulation (pause, continue, stop, autopilot, cab graphic,
// time lapse, time jump, back, forward).
#include <QTextBrowser>
#include <QWidget>
#include <functional>
#include <string>

#include "run/Befehl.h"

class TFormBefehl : public QWidget, public TBefehlsanzeige {
 public:
  explicit TFormBefehl(QWidget* eltern = nullptr);

  void VorlageLaden(const std::string& datei) override;
  void BefehlAnzeigen(const TBefehl& befehl) override;
  void DateiAnzeigen(const std::string& datei) override;
  void Zeigen() override;
  std::string Seite() const override { return FPfad; }
  bool Sichtbar() const override;
  void Schliessen() override;
  // In the locale's short date format.
  std::string KurzesDatum(double tage) const override;
  // Shows the page at an absolute path.
  void SeiteAnzeigen(const std::string& pfad);
  // A click on a link to `ziel` whose anchor carries `parameter` ("rovu_param");
  // true lets the browser follow the link.
  bool LinkGeklickt(const std::string& ziel, const std::string& parameter);

  // Bound by the main window.
  std::function<void(uint8_t)> PauseSchalten;        // 0 continue
  std::function<void(int32_t)> TasteGedrueckt;       // key code
  std::function<void()> AutopilotSchalten;
  std::function<void()> FahrtBeenden;
  std::function<void()> FuehrerstandSchalten;
  std::function<void()> ZeitrafferSchalten;
  std::function<void()> ZeitsprungSchalten;
  std::function<void()> FokusZurueck;

  // Where the composed page is written, with its separator; empty: the
  // settings' temporary folder, or the process's own without settings.
  std::string TempOrdner;
  QTextBrowser* Browser = nullptr;
  TBefehlsvorlage Vorlage;

 private:
  std::string Parameter(const std::string& ziel) const;
  // Navigates to the page at an absolute path without showing the window.
  void Navigieren(const std::string& pfad);
  std::string FSeite;  // the HTML shown, for the links' parameters
  std::string FPfad;   // and the file it came from
};
