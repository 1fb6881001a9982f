#pragma once
// The headless harness of the run: the 3D run driven by a virtual clock, on
// the null device or on an offscreen EGL surface, so a test steps frames one
// by one and gets the same run every time. Window messages are functions the
// test queues; sleeping and waiting advance the virtual clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "Globale.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/SimEinstellungen.h"
#include "run/Rovu3Grafik.h"
#include "run/StwFahrplan.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace platform::gfx {
class EglSurface;
class Surface;
}

namespace testsupport {

// The one time of a virtual run: seconds since its start on the monotonic
// side, and a wall clock that a test may step back.
struct VirtuelleZeit {
  double sekunden = 0;
  double wanduhrStart = 45828.5;  // 20 June 2025, noon
  double wanduhrVersatz = 0;       // seconds added to the wall clock only
  double Wanduhr() const { return wanduhrStart + (sekunden + wanduhrVersatz) / 86400.0; }
};

class VirtuelleZeitquelle : public TZeitquelle {
 public:
  explicit VirtuelleZeitquelle(std::shared_ptr<VirtuelleZeit> zeit) : zeit_(std::move(zeit)) {}
  bool ZaehlerFrequenz(int64_t& f) override {
    f = 1'000'000'000;
    return true;
  }
  int64_t Zaehler() override { return static_cast<int64_t>(zeit_->sekunden * 1e9); }
  uint32_t Millisekunden() override { return static_cast<uint32_t>(zeit_->sekunden * 1000); }
  double Ortszeit() override { return zeit_->Wanduhr(); }

 private:
  std::shared_ptr<VirtuelleZeit> zeit_;
};

class VirtuelleUmgebung : public TLaufUmgebung {
 public:
  explicit VirtuelleUmgebung(std::shared_ptr<VirtuelleZeit> zeit) : zeit_(std::move(zeit)) {}
  double Sekunden() override { return zeit_->sekunden; }
  // A yield takes a millisecond of virtual time, so a waiting loop moves on.
  void Schlafen(uint32_t ms) override;
  bool NachrichtVerarbeiten(double warten) override;
  // Queued window messages, handled one per call.
  std::deque<std::function<void()>> Nachrichten;
  // Called after every advance of the clock (the test ends a loop from here).
  std::function<void()> Takt;
  uint64_t Geschlafen = 0;  // milliseconds slept in all
  uint64_t Nachgegeben = 0;  // sleeps of 0 ms: the processor yielded

 private:
  void Vorruecken(double s);
  std::shared_ptr<VirtuelleZeit> zeit_;
};

class VirtuellerLauf {
 public:
  // `offscreen`: draws on an EGL surface of the size; else the null device.
  explicit VirtuellerLauf(bool offscreen = false, uint32_t breite = 320, uint32_t hoehe = 240);
  ~VirtuellerLauf();

  // Graphics object, device, loading frames, the after-loading callback: the
  // run up to its main loop (`fortsetzen`: going on with the ended run). 0 or
  // the device's failure.
  uint32_t Beginnen(bool fortsetzen = false);
  // Loads the timetable (relative to the data folder) as the main window
  // does before a run: the route from its modules, each module's landscape
  // below the route frame, the network linked, the signal boxes built, the
  // run connected and the timetable started with one step of every train.
  // False when the timetable cannot be read.
  bool FahrplanStarten(const std::string& fpn);
  // The timetable started and the run begun with the train of that number
  // taken over by the player once loading is done (when it is on the track
  // by then); none when the timetable or the train is missing or the run
  // cannot begin.
  TZug* SpielerzugStarten(const std::string& fpn, const std::string& nummer);
  // `anzahl` frames, the clock advanced by `schritt` seconds before each.
  void Bilder(int anzahl, double schritt = 0.025);
  // The teardown after the main loop.
  void Beenden();
  // The back buffer's pixel (ARGB) at x, y; 0 without a picture.
  uint32_t Pixel(uint32_t x, uint32_t y) const;
  // The run looks from 10 m over the origin along x, as the route's camera
  // looks over a train's placement while the train is not yet placed: a run
  // without its camera draws nothing.
  void StreckenblickSetzen();

  std::shared_ptr<VirtuelleZeit> Zeit = std::make_shared<VirtuelleZeit>();
  VirtuelleUmgebung* Umgebung = nullptr;  // owned by the run
  TSimEinstellungen Einstellungen;
  std::unique_ptr<platform::gfx::EglSurface> Flaeche;
  // What the run draws on in place of `Flaeche` when a test sets it (a
  // recording wrapper of it). Owned here, so it outlives the run's device.
  std::unique_ptr<platform::gfx::Surface> Ausgabe;
  TRovu3DKamera Streckenblick;  // outlives the run that looks through it
  std::unique_ptr<TRovu3Grafik> Grafik;
  std::unique_ptr<TStwFahrplan> Fahrplan;
  std::unique_ptr<TStrecke> Strecke;
  std::unique_ptr<TStwStellwerksVerwaltung> Stellwerke;

 private:
  // The settings handed to the vehicles and the scene as the run's owner hands them.
  GeberSetzen<TFahrzeugUmgebung::TEinstellungsGeber> fahrzeugGeben_{
      TFahrzeugUmgebung::EinstellungenGeben, [this] { return Einstellungen.Fahrzeugeinstellungen(); }};
  GeberSetzen<TSzenenGrafikGeber> grafikGeben_{SzenenGrafikGeben, [this] { return SzenenGrafikAus(Einstellungen); }};
  bool begonnen_ = false;
};

}  // namespace testsupport
