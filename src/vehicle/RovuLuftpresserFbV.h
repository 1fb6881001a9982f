#pragma once
// The vehicle's air supply (compressor and main reservoir) together with the
// driver's brake valve that sets the brake-pipe pressure. The coordinator
// keeps the first one of a vehicle apart from the brakes: it hands it the cab
// control record and steps it before the brakes; the train reads the
// pressure the valve delivers and the valve position.
#include <cstdint>
#include <memory>

#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

class TLuftpresserFbV : public TBremseBasis, public TLuftpresserRolle {
 public:
  TLuftpresserFbV();
  ~TLuftpresserFbV() override;

  // Only its own attributes and sound: it has no speed characteristic.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void StandardwerteSetzen() override;
  std::string BaumBeschriftung() override;
  void SoundsStarten(bool nurAussen) override;
  void SoundsStoppen(bool nurInnen) override;

  void BediendatenSetzen(const TBediendaten& daten, float DruckHll) override;
  uint8_t Laeuft() override;
  float VolumenHauptluftbehaelter() override;
  float LuftmengeHBL() override;
  void BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL, float ZugDruckHll,
                       float ZugDruckHBL, float Luftentnahme, float DruckaenderungHll,
                       float Geschwindigkeit) override;
  // Rapid braking: the valve in "HllBremsen" or an emergency demand.
  bool Schnellbremsung() const;

  // The brake-pipe pressure of the controlling vehicle after one step `dt`
  // of the valve filling or venting a train of `laenge` metres: from `p0`
  // towards the delivered pressure `t`, at full rate (`schnell`) or a fifth
  // of it, never above the main-reservoir pipe `druckHBL`. The step's gain is
  // at most 1, so a short train or a long step reaches `t` without passing it.
  static float Leitungsdruck(float p0, float t, float dt, float laenge, bool schnell, float druckHBL);
  // The valve's air-flow indication for the cab, 0..1.
  static float Luftstrom(float p0, float t);

  float LeistungPresser = 1000.0f;  // l/min of intake
  float VolumenHB = 800.0f;         // l
  float DruckHB = 9.0f;             // bar
  std::unique_ptr<TSoundDatenKlasse> SoundLuftpresser;
  int32_t SoundLuftpresserIndex = -1;
  bool FLaeuft = false;
  uint8_t FbvStellung = 24;  // valve code last applied ("HllMittel")
  float FbvWert = 0;         // its value (pressure step of "HllDruck")
  float FbvSolldruck = 5.0f; // bar, asked for by the valve position
  float FbvDruck = 5.0f;     // bar, delivered
  float Ueberladung = 0;     // bar, added to the fixed pressure step
  bool Angleicher = false;
  bool Ausgeschaltet = false;
  bool NotbremsAnforderung = false;
};
