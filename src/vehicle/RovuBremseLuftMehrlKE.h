#pragma once
// The KE graduated-release brakes: a control chamber (A), a supply reservoir
// (R) that feeds the cylinder, and a demanded cylinder pressure that follows
// the brake pipe in proportion: full service braking at 3.5 bar and below,
// none at 5.0 bar and above, released whenever the pipe stands at or above
// the A chamber. The kinds differ only in how they limit the demand (maximum
// pressure by position and speed) and in their brake weights.
#include <cstdint>

#include "vehicle/RovuBremseLuftIndirekt.h"

class TBremseLuftMehrlKE : public TBremseLuftMehrl {
 public:
  TBremseLuftMehrlKE();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Also warns when the cylinder is too large for the R reservoir.
  void StandardwerteSetzen() override;
  float LuftmengeHll() override;
  float VolumenHll() override;
  float DruckHilfsluftbehaelter() override;
  void SteuerventilAuswerten(float DruckHll) override;
  // The step, then the demand for the next step.
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;

  // The largest demand at speed v in the current position, bar.
  virtual float Maximaldruck(float v) = 0;
  // What the cylinder can be fed up to: the R reservoir.
  virtual float Grenzdruck(float DruckHBL);

  float VolumenR = 150.0f;       // l
  float AFuellschwelle = 0.2f;   // bar
  float DruckR = 5.0f;           // bar
  float SollZylinderdruck = 0;   // bar
  bool RFuellen = false;
  bool RFuellenGedrosselt = false;
  bool AFuellen = false;
  bool AFuellenFern = false;
  bool ZylinderFuellen = false;
};

class TBremseLuftMehrlKE_GP : public TBremseLuftMehrlKE {
 public:
  TBremseLuftMehrlKE_GP();
  std::string BaumBeschriftung() override;
  float Maximaldruck(float v) override;
};

// The kinds with a position R of their own.
class TBremseLuftMehrlKE_GPR_Basis : public TBremseLuftMehrlKE {
 public:
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Every position is kept as it is.
  void BremsstellungSetzen(uint8_t stellung) override;
  float Bremsgewicht() override;
  void BremsstellungenAuflisten(TTextListe& liste) override;

  float BremseR = 0;  // kg, brake weight in R and R+Mg

 protected:
  bool StellungR() const;
  std::string Beschriftung(const char* art);
};

class TBremseLuftMehrlKE_GPR_Klotz : public TBremseLuftMehrlKE_GPR_Basis {
 public:
  TBremseLuftMehrlKE_GPR_Klotz();
  std::string BaumBeschriftung() override;
  float Maximaldruck(float v) override;
};

class TBremseLuftMehrlKE_GPR_Scheibe : public TBremseLuftMehrlKE_GPR_Basis {
 public:
  TBremseLuftMehrlKE_GPR_Scheibe();
  std::string BaumBeschriftung() override;
  float Maximaldruck(float v) override;
};

// Locomotive brakes: the demand switches between a slow and a fast maximum
// around a speed in some positions, and the cylinder is fed up to the
// main-reservoir pipe.
class TBremseLuftMehrlKE_LokBasis : public TBremseLuftMehrlKE_GPR_Basis {
 public:
  float Maximaldruck(float v) override;
  float Grenzdruck(float DruckHBL) override;

  float MaxDruckGP = 0;        // bar, outside the switching positions
  float MaxDruckLangsam = 0;   // bar
  float MaxDruckSchnell = 0;   // bar
  float UmschaltGeschw = 0;    // m/s
  uint8_t UmschaltStellungen = 0;  // bit n: position n switches

 protected:
  void Konstanten(float maxZylinder, float gp, float langsam, float schnell, float umschalt, uint8_t stellungen);
};

class TBremseLuftMehrlKE_Tm : public TBremseLuftMehrlKE_LokBasis {
 public:
  TBremseLuftMehrlKE_Tm();
  std::string BaumBeschriftung() override;
};

class TBremseLuftMehrlKE_L2a : public TBremseLuftMehrlKE_LokBasis {
 public:
  TBremseLuftMehrlKE_L2a();
  std::string BaumBeschriftung() override;
};

class TBremseLuftMehrlKE_L2d : public TBremseLuftMehrlKE_LokBasis {
 public:
  TBremseLuftMehrlKE_L2d();
  std::string BaumBeschriftung() override;
};
