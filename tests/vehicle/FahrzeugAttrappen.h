#pragma once
// Stand-ins for the brake and drive kinds in the vehicle tests: each plays
// the role the coordinator looks for and records what it was told.
#include <string>
#include <vector>

#include "foundation/RovuBediendaten.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"
#include "vehicle/RovuKomponentenRollen.h"

namespace fahrzeugtest {

// A drive with a flat map of 300 kN up to 40 m/s and an engine speed of its own.
class TAntriebAttrappe : public TAntriebsmodellBasis {
 public:
  TAntriebAttrappe() {
    Kennfeld->Punkte = {{0, 300000}, {40, 300000}};
    FMaxZugkraft = 300000;
    Reibmasse = 1e6f;
  }
  std::string BaumBeschriftung() override { return "Antrieb"; }
  float Motordrehzahl() override { return Drehzahl; }
  void MotorSchalten(bool starten) override { Motor.push_back(starten); }
  void WandlerfuellungSetzen(float f) override { Fuellung = f; }
  float Drehzahl = 0;
  float Fuellung = -1;
  std::vector<bool> Motor;
};

class TDynBremseAttrappe : public TAntriebsmodellBasis, public TDynBremseRolle {
 public:
  TDynBremseAttrappe() {
    Kennfeld->Punkte = {{0, 100000}, {40, 100000}};
    FMaxZugkraft = 100000;
    Reibmasse = 1e6f;
  }
  std::string BaumBeschriftung() override { return "Dynamische Bremse"; }
  void DynBremsstellungSetzen(uint8_t s) override { Stellung = s; }
  float Ergaenzungsbremsdruck() override { return Ergaenzung; }
  uint8_t Stellung = 255;
  float Ergaenzung = -1.0f;
};

// An indirect air brake whose cylinder follows what it is told.
class TLuftbremseAttrappe : public TBremseLuftBasis, public TBremseLuftIndirektRolle {
 public:
  std::string BaumBeschriftung() override { return "Luftbremse"; }
  float DruckHilfsluftbehaelter() override { return 4.5f; }
  float VolumenHll() override { return VolumenLeitung; }
  float LuftmengeHll() override { return VolumenLeitung * 5.0f; }
  float Bremsgewicht() override { return 40000; }
  float VolumenLeitung = 0;
};

class TMgBremseAttrappe : public TBremseBasis, public TBremseMgRolle {
 public:
  std::string BaumBeschriftung() override { return "Mg-Bremse"; }
  void BediendatenSetzen(const TBediendaten& bd, float) override { Aktiv = bd.MgBremse != 0; }
  void BremseBerechnen(float&, float&, float, float, float, float, float, float, float) override {
    Bremskraft = Aktiv ? 20000.0f : 0.0f;
  }
  bool Aktiv = false;
};

class TLuftpresserAttrappe : public TBremseBasis, public TLuftpresserRolle {
 public:
  std::string BaumBeschriftung() override { return "Luftpresser"; }
  void BediendatenSetzen(const TBediendaten& bd, float druckHll) override {
    Fbv = bd.Fbv.Funktion;
    DruckGesehen = druckHll;
  }
  uint8_t Laeuft() override { return 0x81; }
  float VolumenHauptluftbehaelter() override { return 400; }
  void BremseBerechnen(float&, float&, float, float, float, float, float, float, float) override {}
  float LuftmengeHBL() override { return 400 * 9.0f; }
  uint8_t Fbv = 0;
  float DruckGesehen = 0;
};

// Registers a stand-in under a current element name for the life of the
// object and puts back what was registered before.
class TArtRegistrierung {
 public:
  template <class T>
  static TArtRegistrierung Fuer(const std::string& name) {
    TArtRegistrierung r(name);
    FahrzeugKomponenteRegistrieren<T>(name);
    return r;
  }
  TArtRegistrierung(TArtRegistrierung&& o) noexcept : name_(std::move(o.name_)), vorher_(std::move(o.vorher_)) {
    o.name_.clear();
  }
  ~TArtRegistrierung() {
    if (!name_.empty()) FahrzeugKomponenteRegistrieren(name_, vorher_);
  }

 private:
  explicit TArtRegistrierung(std::string name) : name_(std::move(name)), vorher_(FahrzeugKomponenteArt(name_)) {}
  std::string name_;
  TKomponentenArt vorher_;
};

}  // namespace fahrzeugtest
