#pragma once
// What the two procedures that move the game controllers' layouts back onto
// the right controllers show the user (the window layer implements it).
// Their pauses run through the windows, which stay responsive meanwhile.
#include <cstdint>
#include <string>
#include <vector>

enum class TPlatinenZustand : uint8_t {
  Ohne,      // the controller has no axis for board assignment: grey
  Erkannt,   // its board axes identify it: green
  Falsch,    // they do not: red
};

struct TPlatinenBand {
  std::string Name;
  TPlatinenZustand Zustand = TPlatinenZustand::Ohne;
};

class TZuordnungsWarten {
 public:
  virtual ~TZuordnungsWarten() = default;
  // Waits `ms` milliseconds while window messages are handled.
  virtual void Warten(int32_t ms) = 0;
};

// "DirectInput Automatik-Zuordnung".
class TAutozuordnungAnzeige : public TZuordnungsWarten {
 public:
  // One band per controller under "Ausgangszustand:" (`vorher`) or "Ergebnis:".
  virtual void PlatinenZeigen(bool vorher, const std::vector<TPlatinenBand>& baender) = 0;
  // No bands, the text "Neuzuordnung läuft".
  virtual void NeuzuordnungZeigen() = 0;
  virtual void Schliessen() = 0;
};

// "DirectInput Geräte-Schnellabfrage".
class TSchnellzuordnungAnzeige : public TZuordnungsWarten {
 public:
  virtual void Zeigen() = 0;
  // "Abbrechen" was pressed.
  virtual bool Abgebrochen() = 0;
  // The controller whose layout is looked for, and that layout's functions.
  virtual void GeraetZeigen(const std::string& name, const std::string& belegung) = 0;
  // A beep; "Gerät erkannt" in place of the list.
  virtual void GeraetErkannt() = 0;
  // "Fertig"; the list and "Gerät erkannt" hidden.
  virtual void FertigZeigen() = 0;
  virtual void Schliessen() = 0;
};
