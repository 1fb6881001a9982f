#pragma once
// The player's side of a run: pause, time lapse, time jump, the cheat line,
// the end request, the player's train and its cab, the kind of view with the
// camera of the outside view, and the function keys. The 3D run owns one and
// calls it from its frame routine and main loop; the output window feeds it
// keys and mouse; the main window, the order window and the network call its
// switches. Of the frame's input events it keeps the program-control and the
// cab-view groups and hands every other one to the player's cab.
//
// Switches take a mode byte: 255 toggles, 0 switches off, 1 switches on, any
// other value only asks; each returns the resulting state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/RovuPhysikGroessen.h"

class TEingabeVerwaltungBasis;
class TFuehrerstandAnzeige;
class TFuehrerstandBasis;
class TRovu3DKamera;
class TRovuNetzwerkBasis;
class TRovuTimer;
class TSoundVerwaltungBasis;
class TSimEinstellungen;
class TStrecke;
class TZentralObjekt;
class TZug;
struct TStandort;

// Pause states.
enum : uint8_t { PauseAnfang = 0, PauseAn = 1, PauseLaeuft = 2 };
// Views.
enum : uint8_t { AnsichtFuehrerstand = 0, AnsichtStandort = 1, AnsichtAussen = 2, AnsichtGleispunkt = 3 };

// Virtual-key codes of the keys the game control acts on.
namespace Taste {
inline constexpr uint16_t Esc = 27;
inline constexpr uint16_t F1 = 112;
inline constexpr uint16_t F2 = 113;
inline constexpr uint16_t F9 = 120;
inline constexpr uint16_t F10 = 121;
inline constexpr uint16_t F11 = 122;
inline constexpr uint16_t F12 = 123;
}  // namespace Taste

class TSpielSteuerung {
 public:
  TSpielSteuerung();

  // ---- switches ----
  bool PauseSchalten(uint8_t modus);
  bool ZeitrafferSchalten(uint8_t modus);
  bool ZeitsprungSchalten(uint8_t modus);
  bool SchummelinfoSchalten(uint8_t modus);
  // Toggles the computer driving the player's train; false without a train.
  bool AutopilotSchalten();
  bool FstAnzeigeSetzen(bool an);

  // ---- run control ----
  // Before a run: no cab, no train, running, no time jump and no key left
  // over from before. A new run starts at normal speed with its clock at
  // `anfangszeit`; a continued run (`fortsetzen`) goes on from the simulated
  // time where it stopped, its time lapse as it was.
  void Zuruecksetzen(double anfangszeit, bool fortsetzen = false);
  void BeendenAnfordern();
  bool BeendenAngefordert() const { return Beenden; }
  uint8_t PauseZustand() const { return FPauseZustand; }
  uint8_t Ansichtsart() const { return FAnsichtsart; }
  bool FstAnzeige() const { return FFstAnzeige; }
  TFuehrerstandBasis* Fuehrerstand() const { return FFuehrerstand; }
  TFuehrerstandAnzeige* FuehrerstandAnzeige() const;
  TZug* Spielerzug() const { return FSpielerzug; }
  // End of a run: the scene's object list reset, the cab left, the camera cleared; 0.
  uint32_t FuehrerstandFreigeben();
  void ZugUebernehmen(TZug* zug);
  // Leaves the cab and hands the player's train back to the computer; the
  // game control has no player's train afterwards.
  void SpielerzugAbgeben();
  // Mode 0 the cab view (or a track point while none is possible), 1 a view
  // point, 2 the outside view of kind `art`; 0 or platform::kFail.
  uint32_t StandortSetzen(uint8_t modus, int32_t art, const TStandort& standort);

  // ---- per frame ----
  // Once after a new cab was taken; 0.
  uint32_t FuehrerstandInitialisieren();
  void PhysikGroessenBerechnen();
  // The frame's input events, the outside view's turning, then the keys.
  void EingabenVerarbeiten();
  void TastenAuswerten();
  // The quantities of the player's controlling vehicle, none without one.
  const float* PhysikGroessen() const;

  // ---- window input (positions packed: x low, y high 16 bits) ----
  void TasteGedrueckt(uint16_t taste);
  void TasteLosgelassen(uint16_t) {}
  void MittlereMaustaste(bool losgelassen);
  void Mausrad(int16_t drehung);
  void LinkeTasteGedrueckt(uint32_t position) { Maustaste(position, true, true); }
  void LinkeTasteLosgelassen(uint32_t position) { Maustaste(position, true, false); }
  void RechteTasteGedrueckt(uint32_t position) { Maustaste(position, false, true); }
  void RechteTasteLosgelassen(uint32_t position) { Maustaste(position, false, false); }
  void Maustaste(uint32_t position, bool links, bool gedrueckt);
  void MausBewegt(uint32_t position);

  // ---- state ----
  uint8_t FPauseZustand = PauseAnfang;
  uint8_t FAnsichtsart = AnsichtGleispunkt;
  bool Beenden = false;
  int32_t Zeitrafferfaktor = 10;
  bool Zeitraffer = false, Schummelinfo = false, Zeitsprung = false;
  TFuehrerstandBasis* FFuehrerstand = nullptr;
  bool FFstAnzeige = false;
  bool FstInitialisierenOffen = false;
  int32_t Kameraart = 0;
  bool Ziehen = false;
  int32_t ZiehenX = 0, ZiehenY = 0;
  float DrehungX = 0, DrehungY = 0;
  float Aussenwinkel = 0, Aussenhoehe = 4.0f;
  // The program keys, one flag per slot, set when pressed and taken by the
  // next evaluation: Esc, F1 .. F9, F11, F12 in this order.
  enum TastenPlatz : size_t {
    TasteBeenden,            // Esc
    TasteZeitraffer,         // F1
    TastePause,              // F2
    TasteAutopilot,          // F3
    TasteZeitsprung,         // F4
    TasteFstAnzeige,         // F5
    TasteMenue,              // F6
    TasteZugdatenfenster,    // F7
    TasteSchummelinfo,       // F8
    TasteFuehrerstand,       // F9
    TasteAussenansicht,      // F11
    TasteAussenansichtZwei,  // F12
    TastenPlaetze
  };
  std::array<bool, TastenPlaetze> Tasten{};
  bool NeuAnordnen = true;
  // The player train's file, kept for a restart; emptied by Esc.
  std::string Zugdatei;
  TPhysikGroessen Physik{};

  // ---- what the program connects ----
  // The run's central object (clock, sound, camera, object list, display
  // options), handed by the run that owns both; none: nothing to steer.
  TZentralObjekt* Zentrale = nullptr;
  // The program's settings at the moment of asking (none: the defaults).
  std::function<TSimEinstellungen*()> Programmeinstellungen;
  TEingabeVerwaltungBasis* Eingabe = nullptr;
  TRovuNetzwerkBasis* Netzwerk = nullptr;
  // The route, for view points and the track point before placement.
  TStrecke* Strecke = nullptr;
  // F6: shows or hides the main window's menu bar.
  std::function<void()> Menue;
  // F7: shows the train-data window when hidden, hides it when shown.
  std::function<void()> ZugdatenfensterSchalten;
  // F9/F11/F12: the main window's view-point routine (mode, kind, train).
  std::function<void(uint8_t modus, int32_t art, TZug* zug)> Standort;

 private:
  TRovuTimer* Uhr() const;
  TSoundVerwaltungBasis* Sound() const;
  void KameraSetzen(TRovu3DKamera* kamera) const;
  TSimEinstellungen* SimEinstellungenJetzt() const { return Programmeinstellungen ? Programmeinstellungen() : nullptr; }
  bool KeineFstGrafik() const;

  // Set by ZugUebernehmen, cleared by SpielerzugAbgeben.
  TZug* FSpielerzug = nullptr;

  void KameraAussenBerechnen();
  bool Schalten(bool& wert, uint8_t modus) const;
};

// The packed window position.
inline int32_t PositionX(uint32_t position) { return static_cast<int32_t>(position & 0xFFFF); }
inline int32_t PositionY(uint32_t position) { return static_cast<int32_t>(position >> 16); }
inline uint32_t PositionPacken(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
}
