#pragma once
// The combined controller: a lever with any number of notches, each writing
// one or more function codes with values into the control record. A press
// arms a move that the next step carries out; a notch may hold a time lock
// (the command must be held that long before the lever leaves it), the
// lever may spring back from its end notches, a notch may take another
// controller along or lock it, and a zero command brings the lever back to
// its middle notch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cab/RovuFstFunktionSchalter.h"

class TFstFunktionKombischalter;

// One code a notch writes, with its value ("Belegung").
class TKombiSchalterRastenBelegung : public TRovuXMLObjekt {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  uint8_t Funktion = 0;  // a code of the 80-row function table
  float Parameter = 0;
};

// Coupling kinds.
inline constexpr uint8_t KoppelartNichts = 0;
inline constexpr uint8_t KoppelartMitnehmen = 1;  // the coupled controller moves along
inline constexpr uint8_t KoppelartVerriegeln = 2;  // the coupled controller is locked

struct TKoppelung {
  std::string NameGekoppelterSchalter;
  TFstFunktionKombischalter* Schalter = nullptr;  // resolved after loading, not owned
  int32_t RastenNummer = 0;  // take along only while the other stands here
  uint8_t Koppelart = KoppelartNichts;
};

// One notch ("Raste").
class TKombiSchalterRaste : public TRovuXMLObjekt {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // A deep copy (the coupled controller reference included).
  std::unique_ptr<TKombiSchalterRaste> Kopie() const;
  // Appends an assignment.
  void BelegungHinzufuegen(uint8_t funktion, float parameter);

  std::vector<std::unique_ptr<TKombiSchalterRastenBelegung>> Belegungen;
  TKoppelung Koppelung;
  float SperrZeit = 0;  // seconds
  bool SperreRauf = false;
  bool SperreRunter = false;
};

class TFstFunktionKombischalter : public TFstFunktionSchalter {
 public:
  TFstFunktionKombischalter();
  ~TFstFunktionKombischalter() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Position := start position; armed moves and the lock stay.
  void Grundstellung() override;
  // Moves the lever to the first notch that writes `funktion` as a driver
  // would, without its own detent sound or time lock but with its couplings:
  // a controller it takes along moves as in the step, with its detent sound.
  // A locked lever stays. False when no notch writes `funktion`.
  bool RasteWaehlen(uint8_t funktion);
  void Render() override {}
  void Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void MelderEreignis(TInstrument* element, bool links, bool gedrueckt) override;
  // Carries out a due move and writes the current notch.
  void BediendatenSchreiben(TBediendaten& bd) override;
  void Koppeln(TFstFunktionBasis* andere) override;
  void Zuweisen(const TFstFunktionBasis& quelle) override;

  // Arms a move up (down): due now, or after the notch's time lock when the
  // notch locks that direction. One press arms one move.
  void AufVormerken();
  void AbVormerken();
  // Ends a press: an armed move not yet due is cancelled with a message;
  // then the spring-back of the end notches is armed.
  void Loslassen();

  bool GueltigePosition() const { return Position >= 0 && Position < static_cast<int32_t>(Rasten.size()); }
  // Adds a notch; the position count follows the notches.
  void RasteHinzufuegen(std::unique_ptr<TKombiSchalterRaste> raste);

  std::vector<std::unique_ptr<TKombiSchalterRaste>> Rasten;
  bool FedertOben = false;   // at notch 0 a release arms the move to notch 1
  bool FedertUnten = false;  // at the last notch a release arms the move below
  double AufZeit = 0;        // simulated date-time the armed up move is due; 0 none
  double AbZeit = 0;
  bool Verriegelt = false;   // set by a coupled controller
  int32_t Mittelposition = 0;
  int32_t Startposition = 0;

 private:
  // Sets the position to `n` limited to the notches and shows it; nothing
  // for a controller without notches.
  void PositionBegrenztSetzen(int32_t n);
};

// The inputs of the notch proposal.
struct TKombischalterVorschlag {
  int32_t AnzahlUnten = 0;    // L: notches of the first range
  int32_t AnzahlOben = 10;    // H: notches of the second range
  uint8_t FunktionUnten = 0;  // f1
  uint8_t FunktionMitte = 0;  // fm; 0 none
  uint8_t FunktionOben = 0;   // f2
  float MaxUnten = 1;
  float MaxOben = 1;
  uint8_t KoppelartUnten = KoppelartNichts;
  uint8_t KoppelartOben = KoppelartNichts;
  std::string KoppelschalterUnten;
  std::string KoppelschalterOben;
  bool MitteUntenEintragen = false;
  bool MitteObenEintragen = false;
  bool FedertOben = false;
  bool FedertUnten = false;
  int32_t Anfangsposition = 0;
};

// Replaces the controller's notches by the proposal: L notches falling from
// the first maximum, the middle, H notches rising to the second maximum.
void KombischalterVorschlagen(const TKombischalterVorschlag& v, TFstFunktionKombischalter& schalter);
