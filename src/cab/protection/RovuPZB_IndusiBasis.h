#pragma once
// The intermittent train protection (PZB, "Indusi") and what it shares with
// the LZB: the driver's three keys "Wachsam" (acknowledge), "Frei"
// (release) and "Befehl" (pass a signal at danger by order) with their cab
// display elements, the horn, the operating state taken from the direction
// switch, the state code reported to desks, and the automatic actions of the
// autopilot. TIndusiDBBasis adds the train types O, M and U, of which a cab
// file may disable some, and the 1000 Hz lamp.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cab/protection/RovuZugsicherungBasis.h"
#include "vehicle/RovuEditorSeite.h"

class TMelderDX;
class TSoundDatenKlasse;

// Command values of the three keys (command group 15 "Tast_Zugsicherung").
inline constexpr uint8_t PZBWachsamDown = 47, PZBWachsamUp = 48;
inline constexpr uint8_t PZBFreiDown = 49, PZBFreiUp = 50;
inline constexpr uint8_t PZBBefehlDown = 51, PZBBefehlUp = 52;

// State codes reported to desks.
inline constexpr uint16_t IndusiCodeAus = 1;
inline constexpr uint16_t IndusiCodeRueckwaerts = 2;
inline constexpr uint16_t IndusiCodeHllNiedrig = 3;     // in operation, brake pipe below 2.2 bar
inline constexpr uint16_t IndusiCodeDateneingabe = 4;   // in operation, train data entry pending
inline constexpr uint16_t IndusiCodeNormal = 5;
inline constexpr uint16_t IndusiCodePruefung = 6;       // function test running

// Bits of the train-type mask: a set bit disables the type.
inline constexpr int32_t ZugartOGesperrt = 1, ZugartMGesperrt = 2, ZugartUGesperrt = 4;

// A forced-braking reason with its limit `v` (m/s) in whole km/h.
std::string PZBGrundMitGrenze(const char* schluessel, float v);

class TIndusiBasis : public TZugsicherungBasis {
 public:
  TIndusiBasis();
  ~TIndusiBasis() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Events of the function's own command group: the keys pressed and let go.
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  // A click on a key's element acts as that key of group 15, whatever group
  // the function listens to.
  void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  // Entering the cab view creates the horn; leaving it frees it.
  void Starten(bool laufStart) override;
  void Stoppen(bool laufStart) override;
  // The direction switch of the step.
  void GroessenUebernehmen(const TPhysikGroessen& groessen, uint8_t richtungsschalter) override;
  // The state from the direction switch, the horn, and the autopilot's Frei.
  void Ueberwachen(TFstSchritt& schritt) override;

  void ZustandscodeSetzen(uint16_t code);
  // "Übernehmen" of the page "Grunddaten": its values into the function,
  // which then counts as changed in its cab file and shows its name on its
  // tree node again.
  void EditorUebernehmen();

  bool HupeAn = false;               // the horn state last applied to the sound
  uint16_t Zustandscode = 0;
  int32_t Zugarten = 0;              // "Zugarten": bit 0 O, bit 1 M, bit 2 U disabled
  bool MehrereZugarten = true;       // the editor offers several types at once
  bool Sprachausgabe = false;        // "Sprachausgabe": the horn is not played
  bool Wachsam = false, Frei = false, Befehl = false;  // the keys held
  std::string NameWachsam, NameFrei, NameBefehl;       // "SchalterWachsam", "SchalterFrei", "SchalterBefehl"
  TMelderDX* ElementWachsam = nullptr;
  TMelderDX* ElementFrei = nullptr;
  TMelderDX* ElementBefehl = nullptr;
  // Reasons for the horn: acknowledge key held, -, Befehl held, a process's horn.
  std::array<bool, 4> Hupengruende{};
  std::unique_ptr<TSoundDatenKlasse> Hupe;  // "SoundIndusiHupe"
  int32_t HupenIndex = -1;
  uint8_t Richtungsschalter = 0;     // 35 forwards, 36 middle, 37 off, 38 reverse
  // The page "Grunddaten" while the editor shows it.
  TEditorSeite* Editorseite = nullptr;

 protected:
  // One key event: group 15, whoever sent it.
  void Taste(uint8_t aktion, int32_t wert, uint8_t kommando);
  // Binds `element` as `ziel` when it is an indicator; reports anything else.
  static void KnopfBinden(TInstrument* element, TMelderDX*& ziel);
  // Whether the autopilot or the difficulty option `option` acts for the driver.
  static bool Automatisch(bool autopilot, int32_t option);
};

class TIndusiDBBasis : public TIndusiBasis {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void MelderBinden(TInstrument* element) override;
  void MelderLoesen() override;
  // "O", "M", "U" in this order.
  void ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) override;
  // The base part, then the type the text names ("O", "M", "U").
  void ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten, TFahrtenschreiber* schreiber,
                      TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  void ParameterSetzen(const TZugsicherungsparameter& daten) override;
  // The base step, then the 1000 Hz lamp in the mode the step left (blinking
  // in reverse running); the mode is cleared for the next step.
  void Ueberwachen(TFstSchritt& schritt) override;

  // Takes a type that is enabled (3 O, 2 M, 1 U); anything else changes nothing.
  virtual void ZugartSetzen(uint8_t zugart);
  // The PZB inside an LZB; nothing here.
  virtual void LZBBetriebSetzen(bool) {}

  bool ZugartFreigegeben(uint8_t zugart) const;

  TMelderDX* LM1000Hz = nullptr;
  uint8_t LM1000HzZustand = 0;
  uint8_t Zugart = 0;                // 0 none, 1 U, 2 M, 3 O
  std::string NameLM1000Hz;          // "LM1000Hz"
  uint8_t LM1000HzModus = LampeAus;  // set by the kinds during a step
  bool LZBKombiniert = false;
};
