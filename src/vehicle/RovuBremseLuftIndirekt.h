#pragma once
// The indirect air brakes, which apply when the brake pipe falls and release
// when it rises again: their common base with the brake weights of G and P
// and the position rules, the graduated-release base with its A chamber
// (extended by the KE brakes), and the single-release brake whose control
// valve works with an auxiliary reservoir.
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

class TBremseLuftIndirektBasis : public TBremseLuftBasis, public TBremseLuftIndirektRolle {
 public:
  TBremseLuftIndirektBasis();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // An indirect brake has no R: R becomes P, R+Mg becomes P+Mg.
  void BremsstellungSetzen(uint8_t stellung) override;
  float Bremsgewicht() override;
  void BremsstellungenAuflisten(TTextListe& liste) override;
  float DruckHilfsluftbehaelter() override;

  float BremseG = 0;  // kg, brake weight in G
  float BremseP = 0;  // kg, in P and P+Mg

 protected:
  // A child element `name` (or, in older files, `altname`) carrying the
  // attribute "BremsGewicht"; true when `item` was one.
  bool BremsgewichtLesen(const TParse& item, const char* name, const char* altname, float& gewicht);
  // The brake weights read, a bit each (by the letter of its position).
  uint32_t FGewichteGelesen = 0;
  // Writes such a child unless the weight is 0; true when it wrote one.
  bool BremsgewichtSchreiben(const char* name, float gewicht, void* daten);
};

// Graduated release: the A chamber remembers the pipe pressure of the
// released brake.
class TBremseLuftMehrl : public TBremseLuftIndirektBasis, public TBremseLuftMehrlRolle {
 public:
  TBremseLuftMehrl();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  float DruckA() override;

  float VolumenA = 10.0f;  // l
  float FDruckA = 5.0f;    // bar
};

// Single release: filled from the pipe while it stands above the reservoir,
// braking to the equalising pressure of reservoir and cylinder while it
// stands below, and releasing completely as soon as the pipe rises again.
class TBremseLuftEinl : public TBremseLuftIndirektBasis {
 public:
  TBremseLuftEinl();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  float LuftmengeHll() override;
  float VolumenHll() override;
  float DruckHilfsluftbehaelter() override;
  void SteuerventilAuswerten(float DruckHll) override;
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;

  float VolumenB;                // l, auxiliary reservoir
  float DruckB = 5.0f;           // bar
  bool Fuellen = false;          // the reservoir fills from the brake pipe
  bool Bremsen = false;          // the control valve brakes
  float Gleichgewichtsdruck = 0; // bar, fixed when braking begins
};

class TBremseLuftEinlWestinghouse : public TBremseLuftEinl {
 public:
  TBremseLuftEinlWestinghouse();
  std::string BaumBeschriftung() override;
};
