#pragma once
// The 3D run of the simulation. One exists for the life of the main window.
// It owns the central object (clock, sound manager, sort tree), the scene's
// root and route frames, the sky, two fonts and the game control. A run is
// `Start3D`: the device is created on the output window, eight loading frames
// run unseen, the main window takes over the chosen train, and the run's own
// message loop computes and draws one frame after another until an end is
// requested. Each frame steps the whole simulation in a fixed order (clock,
// cab, network input, input devices, trains, signal boxes, game control,
// network output) and then draws sky, scene, cab panel and status icons.
//
// What the program sets before `Start3D` (all optional unless said):
//  - `Ausgabefenster`: the surface of the output window. Without one the run
//    draws on the null device (headless runs and benchmarks).
//  - the timetable, route and interlocking through `WeltSetzen` (or `Strecke`,
//    `Fahrplan` and the steps `AnfangsZeit`, `ZuegeBerechnen`,
//    `GrafikFreigeben`, `StellwerkeBerechnen` one by one).
//  - `NachLaden` (take over the chosen train: `Steuerung->ZugUebernehmen`, then
//    input devices to their base state and `SzeneAktualisieren`), `LadenBeginn`,
//    `LadenEnde`, `MausVerbergen`, `Ladefortschritt`.
//  - the game control's services through `DiensteSetzen`, and its callbacks
//    `Menue`, `ZugdatenfensterSchalten`, `Standort`.
//  - `Umgebung`: the message queue, sleeping and the monotonic clock; the
//    window layer hands in its own (a Qt event pump), tests a virtual one.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace platform::gfx {
class Device;
class Surface;
class Texture;
}  // namespace platform::gfx

class TDirect3D;
class TD3DRovuFont;
class TEingabeVerwaltungBasis;
class TObjektListe;
class TRovu3DFrame;
class TRovu3DLichtquelle;
class TRovu3Enumeration;
class TRovuD3DEinstellungen;
class TRovuNetzwerkBasis;
class TRovuSkyBasis;
class TSpielSteuerung;
class TStrecke;
class TStwFahrplan;
class TSimEinstellungen;
class TStwStellwerksVerwaltung;
class TZentralObjekt;

// What the main loop needs of the machine: a monotonic clock, sleeping and the
// window system's message queue.
class TLaufUmgebung {
 public:
  virtual ~TLaufUmgebung() = default;
  // Seconds on a clock that never steps back.
  virtual double Sekunden() = 0;
  virtual void Schlafen(uint32_t millisekunden) = 0;
  // Handles one window message. `warten` < 0: waits for one without limit;
  // otherwise at most that many seconds (0: only one already waiting).
  // True when one was handled.
  virtual bool NachrichtVerarbeiten(double warten) = 0;
};

// steady_clock and sleep_for; no message queue (waiting sleeps). The window
// layer derives its own from it.
class TSystemLaufUmgebung : public TLaufUmgebung {
 public:
  double Sekunden() override;
  void Schlafen(uint32_t millisekunden) override;
  bool NachrichtVerarbeiten(double warten) override;
};
std::unique_ptr<TLaufUmgebung> SystemLaufUmgebung();

// Status icons.
enum : uint8_t { SymbolAbfahrt = 0, SymbolPause = 1, SymbolZeitraffer = 2, SymbolAutopilot = 3 };

class TRovu3Grafik {
 public:
  TRovu3Grafik();
  ~TRovu3Grafik();
  TRovu3Grafik(const TRovu3Grafik&) = delete;
  TRovu3Grafik& operator=(const TRovu3Grafik&) = delete;

  // ---- device and run ----
  // Takes the graphics object (none: the machine's offscreen adapter) for
  // the enumeration, which enumerates it when first needed; 0.
  uint32_t Direct3DErzeugen();
  uint32_t Direct3DErzeugen(std::unique_ptr<TDirect3D> direct3d);
  // The enumeration, enumerated first if that is still to be done.
  TRovu3Enumeration& Aufzaehlung() const;
  // A whole run; returns when it ended. 0, or why no device was created.
  // `fortsetzen` goes on with the ended run: its clock keeps its time.
  uint32_t Start3D(bool fortsetzen = false);
  // Device, light, device objects, clock and the loading frames: the part
  // of Start3D before the main loop. The test harness steps frames after it.
  uint32_t LaufBeginnen(bool fortsetzen = false);
  // The clock set to the timetable's start time (now without one), before a
  // new run's trains are announced to the signal boxes: what they note of
  // the time is then this run's, not the time the previous run ended at.
  void UhrAufAnfangStellen();
  // Teardown after the main loop; the result of the device creation.
  uint32_t LaufBeenden(uint32_t ergebnis);
  void Hauptschleife();
  // One frame; the result of the last device call made.
  uint32_t BildBerechnen();
  void Vorlauf();
  void SzeneAktualisieren();
  void GeraetZuruecksetzen();
  void GeraeteObjekteLaden();
  void GeraeteObjekteFreigeben();
  void HimmelWaehlen();
  // The sort tree's draw callback: one scene node.
  void FrameRendern(TRovu3DFrame* frame);

  // ---- output window, overlays, statistics ----
  // The line at the foot of the picture that tells the driver what he meets
  // and the keys do not say: the train not yet on the track, or no train of
  // his own (a view point of the route handed it to the computer). Empty
  // when there is nothing to say.
  std::string Hinweiszeile() const;
  uint32_t DarstellungWaehlen(bool vollbild, int32_t adapter, int32_t modus, int32_t device, int32_t tiefe,
                              int32_t multisample);
  // The lists of the graphics settings dialog, from the enumeration.
  std::vector<std::string> AdapterListe() const;
  std::vector<std::string> DeviceListe(int32_t adapter) const;
  std::vector<std::string> AnzeigemodusListe(int32_t adapter) const;
  std::vector<std::string> MultisampleListe(int32_t adapter, int32_t device, bool vollbild, int32_t modus) const;
  std::vector<std::string> ZBufferListe(int32_t adapter, int32_t device, bool vollbild, int32_t modus) const;
  int32_t AnzeigemodusIndex() const;
  // In windowed mode the back buffer takes the output window's size.
  void GroesseAnpassen();
  void LadebildAktualisieren(const std::string& text);
  void LadebildZeichnen(const std::string& text);
  // Draws a status icon; the window rectangle it covers (empty when none was drawn).
  platform::gfx::Rect StatusSymbolZeichnen(uint8_t art);
  // Saves the back buffer as PNG; without a name the next capture name. 0.
  uint32_t Screenshot(const std::string& name);
  void Speicherstatistik(std::vector<std::string>& liste);
  uint32_t SzeneZuruecksetzen();
  bool PunktIm3DBereich(int32_t x, int32_t y) const;
  // Window messages, as the output window hands them on.
  void FensterGeschlossen();
  void FensterNeuGezeichnet();

  // The loaded timetable, its route and interlocking: fills `Strecke`,
  // `Fahrplan` and the four steps from them (none: left empty), and hands the
  // game control's pause switch to the timetable's trains.
  void WeltSetzen(TStrecke* strecke, TStwFahrplan* fahrplan, TStwStellwerksVerwaltung* stellwerke);

  // ---- services of the game control ----
  void DiensteSetzen(TEingabeVerwaltungBasis* eingabe, TRovuNetzwerkBasis* netzwerk);

  // ---- owned ----
  std::unique_ptr<TZentralObjekt> Zentrale;
  std::unique_ptr<TDirect3D> Direct3D;
  std::unique_ptr<platform::gfx::Device> Geraet;
  float Sichtwinkel;
  std::unique_ptr<TRovuSkyBasis> Himmel;
  std::unique_ptr<TD3DRovuFont> Schrift10, Schrift15;
  float Ladelast = 0;
  std::unique_ptr<TRovu3DLichtquelle> Licht;
  bool GeraetVerloren = true;
  bool VorlaufAktiv = false;
  double LadebildZeit = -1e9;
  std::unique_ptr<TSpielSteuerung> Steuerung;
  std::unique_ptr<TRovu3DFrame> Wurzel;
  TRovu3DFrame* Streckenframe = nullptr;
  std::unique_ptr<TRovuD3DEinstellungen> Einstellungen;
  std::unique_ptr<TObjektListe> ObjektListe;
  std::unique_ptr<TRovu3Enumeration> Enumeration;
  std::unique_ptr<TLaufUmgebung> Umgebung;
  // The monotonic time of the clock's last tick; the frame limit and the
  // load wait measure from it.
  double LetzterTick = 0;
  // The time text of the status lines, prepared by the frame.
  std::string FpsText;
  // The part of the back buffer the last drawn frame drew its scene into:
  // with the central object's projection and view it tells where a point of
  // the world lies in the picture.
  platform::gfx::Viewport Szenenansicht;
  // The last drawn frame laid texts or icons over the picture where the
  // next frame's scene does not paint over them (the cab panel, the margin,
  // or any view without the panel): the panel is drawn anew in the next frame.
  bool UeberlagerungGezeichnet = false;

  // ---- the loaded world (set by the main window) ----
  TStrecke* Strecke = nullptr;
  TStwFahrplan* Fahrplan = nullptr;
  TStwStellwerksVerwaltung* Stellwerke = nullptr;
  TRovuNetzwerkBasis* Netzwerk = nullptr;
  TEingabeVerwaltungBasis* Eingabe = nullptr;
  std::function<double()> AnfangsZeit;
  // The program's settings as they are at the moment of asking (none: the
  // defaults); handed by the owner, who may replace or free them between
  // runs. The game control asks through it too.
  std::function<TSimEinstellungen*()> Programmeinstellungen;
  std::function<void()> ZuegeBerechnen;
  std::function<void()> GrafikFreigeben;
  std::function<void()> StellwerkeBerechnen;

  // ---- callbacks into the main window ----
  std::function<void()> NachLaden;
  std::function<platform::gfx::Surface*()> Ausgabefenster;
  std::function<void()> MausVerbergen;
  // Puts the mouse cursor to a screen point (the run's start with "SifaFahrpultmodus").
  std::function<void(int32_t x, int32_t y)> MausPositionSetzen;
  std::function<void()> LadenBeginn, LadenEnde;
  std::function<void(int32_t prozent)> Ladefortschritt;
  // Written by the main window: hide the cursor once `Sekunden()` of the
  // environment passes `MausVerbergenZeit`.
  bool MausVerbergenAnfrage = false;
  double MausVerbergenZeit = 0;

 private:
  TSimEinstellungen* SimEinstellungenJetzt() const { return Programmeinstellungen ? Programmeinstellungen() : nullptr; }
  // The setting "BewertungUnterdruecken" at the moment of asking.
  bool BewertungUnterdrueckt() const;
  void StreckenframeAnlegen();
  void Zeichnen(bool& szeneBegonnen, uint32_t& ergebnis);
  void BildQuadZeichnen(const platform::gfx::Rect& r, const std::shared_ptr<platform::gfx::Texture>& textur);
  void ViewportSetzen(const platform::gfx::Viewport& v, uint32_t& ergebnis);

  // A graphics object was taken whose enumeration is still to be done.
  mutable bool aufzuzaehlen_ = false;
};
