#pragma once
// Supervision processes: the short-lived objects a train-protection function
// starts when something happens (a magnet passed, cab signalling entered)
// and that supervise the train until their task is done. A process knows the
// way the train has run since it started, the train's look-ahead and its
// owner's process list (to which it may add processes of its own). The owner
// steps every process once per step, reads back its info record and frees
// it when that says it has ended.
//
// The kinds of processes derive from the bases here: the PZB processes from
// TZugsicherungProzess with an info record of their own, the cab-signalling
// processes from TLZBProzess, whose record they may extend.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "run/Zugsicherungsparameter.h"

class TStreckenvorschau;
class TZugsicherungProzess;

// Whether the train's speed `v` (m/s, whichever way it runs) lies above
// `grenze`, compared at hundredths; never above no limit.
bool GeschwindigkeitUeber(float grenze, float v);

// The processes of one protection function, in the order they are stepped.
using TZugsicherungProzessListe = std::vector<std::unique_ptr<TZugsicherungProzess>>;

class TZugsicherungProzess {
 public:
  TZugsicherungProzess() = default;
  virtual ~TZugsicherungProzess();
  TZugsicherungProzess(const TZugsicherungProzess&) = delete;
  TZugsicherungProzess& operator=(const TZugsicherungProzess&) = delete;

  // Binds the process to the train's look-ahead and its owner's list.
  virtual void Verbinden(TStreckenvorschau* vorschau, TZugsicherungProzessListe* liste);
  // The way of this step at speed `v` (m/s); reverse running subtracts.
  void WegFortschreiben(float v);

  float Weg = 0;  // m since the start
  TStreckenvorschau* Vorschau = nullptr;
  TZugsicherungProzessListe* Liste = nullptr;
};

// Lamps of cab signalling, in the order of the info record's stored states.
enum : uint8_t {
  LZBLampeH = 0,
  LZBLampeG = 1,
  LZBLampeE40 = 2,
  LZBLampeEL = 3,
  LZBLampeV40 = 4,
  LZBLampeB = 5,
  LZBLampeS = 6,
  LZBLampeUe = 7,
  LZBLampePruefen = 8,
};
// The modes, one more than the lamps: the G lamp has one for overspeed and
// one for the target, shown as their maximum.
enum : uint8_t {
  LZBModusH = 0,
  LZBModusGUeberschreitung = 1,
  LZBModusGZiel = 2,
  LZBModusE40 = 3,
  LZBModusEL = 4,
  LZBModusV40 = 5,
  LZBModusB = 6,
  LZBModusS = 7,
  LZBModusUe = 8,
  LZBModusPruefen = 9,
};

// What a cab-signalling process reports each step. The owner keeps one of
// the same class for the merged result of all its processes.
class TLZBProzessInfo {
 public:
  virtual ~TLZBProzessInfo();

  std::array<uint8_t, 9> LampenZustand{};  // the values shown last
  std::array<uint8_t, 10> LampenModus{};   // 0 off, 1 on, 2 blinking, 3 blinking in opposite phase
  float Zielentfernung = 0;                // m to the governing target
  float vSoll = -1;                        // permitted speed, m/s; -1 none
  float vWarn = -1;                        // vSoll + 5 km/h, shown as the protection speed; -1 none
  float vZiel = -1;                        // target speed, m/s; -1 none, -2 no target display
  bool Hupe = false;
  bool Summer = false;                     // sound the buzzer once
  bool Ueberschreitung = false;            // above the warning speed
  uint16_t Zwangsbremscode = 0;
  bool Notstatus = false;
  bool Bremsanforderung = false;           // above vSoll plus the supervision margin
  bool Beendet = false;
  std::string Grund;
};

class TLZBProzess : public TZugsicherungProzess {
 public:
  TLZBProzess();
  ~TLZBProzess() override;

  // Takes the train data: vSoll and vZiel the train's maximum, the target
  // 100 m beyond the look-ahead distance.
  virtual void ParameterSetzen(const TZugsicherungsparameter& daten);
  // One step: the way, then in operation (state 3) or reverse running
  // (state 1, 100 km/h) the overspeed and braking checks.
  virtual void Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand, bool autopilot);
  // Appends two blanks, the reason and CR LF.
  virtual void Statustext(std::string& text);

  // The speed at which braking is demanded for vSoll (m/s): vSoll plus a
  // margin that grows with it; none for no vSoll.
  static float Ueberwachungsgeschwindigkeit(float vSoll);

  TIndusiLZBParameter Daten;
  std::unique_ptr<TLZBProzessInfo> Info;

 protected:
  // For kinds whose record extends the base record.
  explicit TLZBProzess(std::unique_ptr<TLZBProzessInfo> info);
};
