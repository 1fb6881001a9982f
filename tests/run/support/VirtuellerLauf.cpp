/*
 * Runs the 3D simulation step by step under a test's control. The constructor wires one shared
 * clock into the run's timer and environment, so a sleep inside the run and a frame step from the
 * test move the same time. FahrplanStarten loads the world and hands it to the graphics object,
 * Beginnen brings up the device and the run, and Bilder then draws frames; SpielerzugStarten
 * chains the first two in that order. The graphics object gets plain pointers to the world, which
 * stays owned here.
 */
#include "VirtuellerLauf.h"

#include <vector>

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/EglSurface.h"
#include "platform/gfx/Math.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"
#include "track/Register.h"

namespace testsupport {

void VirtuelleUmgebung::Vorruecken(double s) {
  zeit_->sekunden += s;
  if (Takt) Takt();
}

void VirtuelleUmgebung::Schlafen(uint32_t ms) {
  Geschlafen += ms;
  if (ms == 0) ++Nachgegeben;
  // Schlafen(20) moves the clock by 0.02 s; Schlafen(0) moves it by 0.001 s, though Geschlafen
  // stays as it was.
  Vorruecken((ms ? ms : 1) / 1000.0);
}

bool VirtuelleUmgebung::NachrichtVerarbeiten(double warten) {
  if (!Nachrichten.empty()) {
    std::function<void()> n = std::move(Nachrichten.front());
    // Taken off the queue before it runs, so a message may itself queue others. Handling one costs
    // no virtual time.
    Nachrichten.pop_front();
    n();
    return true;
  }
  // Nothing will come: waiting without limit passes a little time.
  if (warten != 0) Vorruecken(warten < 0 ? 0.01 : warten);
  return false;
}

VirtuellerLauf::VirtuellerLauf(bool offscreen, uint32_t breite, uint32_t hoehe) {
  Einstellungen.StandardwerteSetzen();
  // The run's temporary files (a booklet built from the route, pages,
  // pictures) go to this process's own folder, not into the checked-in demo.
  Einstellungen.SystemTempBenutzen = true;
  if (offscreen) {
    std::string fehler;
    Flaeche = platform::gfx::EglSurface::create(breite, hoehe, fehler);
  }
  Grafik = std::make_unique<TRovu3Grafik>();
  Grafik->Programmeinstellungen = [this] { return &Einstellungen; };
  Grafik->Zentrale->Timer = std::make_unique<TRovuTimer>(std::make_unique<VirtuelleZeitquelle>(Zeit));
  auto umgebung = std::make_unique<VirtuelleUmgebung>(Zeit);
  // The plain pointer is kept because ownership moves to Grafik; it is valid only as long as
  // Grafik holds this environment.
  Umgebung = umgebung.get();
  Grafik->Umgebung = std::move(umgebung);
  // Chosen at each call, so a test can still set Ausgabe after construction.
  Grafik->Ausgabefenster = [this]() -> platform::gfx::Surface* {
    return Ausgabe ? Ausgabe.get() : static_cast<platform::gfx::Surface*>(Flaeche.get());
  };
  // Without a timetable the run starts at the virtual wall clock's time.
  Grafik->AnfangsZeit = [zeit = Zeit] { return zeit->Wanduhr(); };
  Grafik->Einstellungen->BildgroesseSetzen(static_cast<int32_t>(breite), static_cast<int32_t>(hoehe));
}

VirtuellerLauf::~VirtuellerLauf() {
  if (begonnen_) Beenden();
  // The trains' frames hang in the run's scene: they go first.
  Fahrplan.reset();
  // Goes before the signal boxes and the route, to which WeltSetzen gave it plain pointers.
  Grafik.reset();
  Stellwerke.reset();
  Strecke.reset();
  Registerliste.clear();
}

uint32_t VirtuellerLauf::Beginnen(bool fortsetzen) {
  int32_t w = 0, h = 0;
  // Read before the device setup and written back after it, so the run keeps this size whatever
  // the setup puts into the settings.
  Grafik->Einstellungen->Bildgroesse(w, h);
  Grafik->Direct3DErzeugen();
  // Windowed, at the harness's size; a window surface brings its own.
  Grafik->Einstellungen->Fenstermodus = true;
  Grafik->Einstellungen->BildgroesseSetzen(w, h);
  const uint32_t r = Grafik->LaufBeginnen(fortsetzen);
  begonnen_ = r == 0;
  return r;
}

bool VirtuellerLauf::FahrplanStarten(const std::string& fpn) {
  ModellArtenRegistrieren();
  Registerliste.clear();
  Fahrplan = std::make_unique<TStwFahrplan>();
  if (Fahrplan->LadenDatei(Datenverzeichnis, fpn, nullptr) != 0) return false;
  Strecke = std::make_unique<TStrecke>();
  Strecke->FrameSetzen(Grafik->Streckenframe);
  Strecke->UTMSetzen(Fahrplan->UTM);
  for (int32_t i = 0; i < Fahrplan->ModulAnzahl(); ++i) {
    TModuldatei& m = *Fahrplan->Moduldatei(i);
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    // A module that cannot be added is skipped; the timetable still counts as started.
    if (Strecke->ModulHinzufuegen(m.Datei.Dateiname, true, m.p, m.phi, versatz, landschaft, radius) != 0) continue;
    m.Wert = i;
    m.Landschaft = landschaft;
    m.Vektor = versatz;
    if (landschaft.empty()) continue;
    TVerknuepfungsParameter p;
    p.Datei.Dateiname = landschaft;
    // With an offset of (5, 0, 0) and a module at (100, 200, 0) the landscape lies at (105, 200,
    // 0).
    p.p = versatz + m.p;
    p.phi = m.phi;
    Grafik->Streckenframe->KindHinzufuegen(p, false)->NachladenSetzen(true);
  }
  Strecke->Init();
  Stellwerke = std::make_unique<TStwStellwerksVerwaltung>();
  Stellwerke->ChaosSetzen([this] { return Einstellungen.Chaos; });
  Stellwerke->Aufbauen(*Strecke);
  Grafik->WeltSetzen(Strecke.get(), Fahrplan.get(), Stellwerke.get());
  Fahrplan->Starten(*Strecke);
  Fahrplan->ZuegeBerechnen();
  return true;
}

TZug* VirtuellerLauf::SpielerzugStarten(const std::string& fpn, const std::string& nummer) {
  if (!FahrplanStarten(fpn)) return nullptr;
  TZug* zug = Fahrplan->ZugSuchenNachNummer(nummer);
  if (!zug) return nullptr;
  TRovu3Grafik& g = *Grafik;
  // The train belongs to Fahrplan, so the timetable must not be replaced before this callback has
  // run.
  g.NachLaden = [&g, zug] { g.Steuerung->ZugUebernehmen(zug); };
  return Beginnen() == 0 ? zug : nullptr;
}

void VirtuellerLauf::Bilder(int anzahl, double schritt) {
  for (int i = 0; i < anzahl; ++i) {
    // Set directly, not through Vorruecken, so Takt is not called for these steps. 40 frames at
    // the default step make one second.
    Zeit->sekunden += schritt;
    Grafik->BildBerechnen();
  }
}

void VirtuellerLauf::Beenden() {
  if (!begonnen_) return;
  // Cleared first, so a second call or the destructor does not end the run again.
  begonnen_ = false;
  Grafik->LaufBeenden(0);
}

uint32_t VirtuellerLauf::Pixel(uint32_t x, uint32_t y) const {
  if (!Grafik->Geraet) return 0;
  uint32_t w = 0, h = 0;
  std::vector<platform::gfx::Color> pixel;
  if (Grafik->Geraet->readBackBuffer(w, h, pixel) != platform::gfx::kOk || x >= w || y >= h) return 0;
  // Rows lie one after another: at width 320, x = 10 and y = 2 give index 650. Every call reads
  // back the whole picture.
  return pixel[static_cast<size_t>(y) * w + x];
}

void VirtuellerLauf::StreckenblickSetzen() {
  Streckenblick.Setzen({0, 0, 10}, {10, 0, 10}, {0, 0, 20}, {}, nullptr);
  Grafik->Zentrale->Kamera = &Streckenblick;
}

}  // namespace testsupport
