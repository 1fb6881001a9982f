#pragma once
// A game controller as an input device: its objects in a stable order with
// one value each, axes ranged -1000..1000 and calibrated, one event per
// changed button and per moved axis, and the detection of the input the user
// operates (for capture and for telling controllers apart).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/RovuKalibrierung.h"
#include "platform/input/GameController.h"

class TJoystick : public TEingabegeraetAchsen {
 public:
  explicit TJoystick(platform::input::ControllerInfo info);
  ~TJoystick() override;

  void Anzeigen() override;
  std::vector<std::string> EingaengeAuflisten() override;
  void Abfragen(TZustandEingabe& eingaben, const float* physik) override;
  void TasteErfassen() override;
  uint32_t DirectInputSetzen(platform::input::InputSystem* system) override;
  std::string Bezeichnung() override;
  void Grundzustand() override;
  void AchsenAktualisieren() override;

  // The input operated since the last reference values, or -1.
  int32_t GeaenderterEingang();
  // Reads the controller: 0, or the failure code (Bereit is then cleared).
  uint32_t ZustandLesen();
  bool EingangBetaetigt();
  // One line per assigned sub-function: group text, blank, name, CR LF.
  std::string BelegungAuflisten() const;
  bool HatPlatinenzuordnung() const;
  bool PlatinenErkannt();
  // Whether object i is of an axis kind.
  bool IstAchse(int32_t objekt) const;

  platform::input::ControllerInfo GeraeteInfo;
  std::unique_ptr<platform::input::GameController> Geraet;
  // The objects kept (unknown kinds dropped); the input index of a
  // sub-function indexes this list.
  std::vector<platform::input::ObjectInfo> Objekte;
  std::vector<int32_t> WerteAlt;
  std::vector<int32_t> WerteNeu;
  std::vector<std::string> Unbekannt;

 private:
  std::vector<size_t> quelle_;     // index of each kept object among the device's
  std::vector<int32_t> rohwerte_;  // one value per object of the device
};
