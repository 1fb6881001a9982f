#pragma once
// The keyboard as an input device: 256 key states by scan code, one event
// per change of an assigned key, four built-in layouts, capture of a pressed
// key into the grid, and the on-screen keyboard with the groups' colours and
// a report of keys assigned twice.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "input/RovuEingabegeraet.h"
#include "platform/input/Keyboard.h"

// A key of the on-screen keyboard (the window layer implements it).
class TTastenSteuerelement {
 public:
  virtual ~TTastenSteuerelement() = default;
  // Caption, hint, colour 0x00RRGGBB; `klickbar`: a click lists its group.
  virtual void Darstellen(const std::string& beschriftung, const std::string& hinweis, uint32_t farbe,
                          bool klickbar) = 0;
};

// The built-in layouts, by the manager's item index.
inline constexpr int32_t VorauswahlKeineTastatur = 3;
inline constexpr int32_t VorauswahlIndividuell = 4;

class TTastatur : public TEingabegeraet {
 public:
  TTastatur();
  ~TTastatur() override;

  void Anzeigen() override;
  std::vector<std::string> EingaengeAuflisten() override;
  void Abfragen(TZustandEingabe& eingaben, const float* physik) override;
  void TasteErfassen() override;
  uint32_t DirectInputSetzen(platform::input::InputSystem* system) override;
  std::string Bezeichnung() override { return "Keyboard"; }

  // Layouts 0..3 replace every assignment; other numbers change nothing.
  void VorauswahlLaden(int32_t n);
  void ZuordnungenLeeren();
  // Lists every assigned sub-function of the groups shown in `farbe`.
  void GruppeAnzeigen(uint32_t farbe);
  // The highest scan code that is down, or -1.
  int32_t GedrueckteTaste() const;
  int32_t ZustandLesen();

  std::unique_ptr<platform::input::Keyboard> Geraet;
  std::array<std::string, 256> TastenNamen;
  platform::input::KeyStates ZustandAlt{};
  platform::input::KeyStates ZustandNeu{};
  std::function<TTastenSteuerelement*(int32_t scancode)> TastenSteuerelement;
  std::function<void(const std::string&)> InfoAnzeige;
  // The last double-assignment report shown.
  std::string Bericht;

 private:
  std::string TastenName(int32_t taste) const;
  void InfoSetzen(const std::string& text);
};
