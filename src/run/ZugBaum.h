#pragma once
// The editor trees the train fills and reads back: the composition as a
// tree of vehicle and group nodes. The editor windows show it in their tree
// control; the train builds and reads it without any window.
#include <memory>
#include <string>
#include <vector>

class TFahrzeugInfo;
class TFahrzeugVarianten;

// Image indices of the composition tree.
inline constexpr int32_t BaumBildFahrzeug = 0, BaumBildGruppeAlle = 1, BaumBildGruppeZufall = 2;

struct TZugBaumKnoten {
  TZugBaumKnoten();
  ~TZugBaumKnoten();
  std::string Text;
  int32_t Bild = BaumBildFahrzeug;
  // Exactly one of the two for a node the train made; a node with neither
  // is of a kind the train does not know.
  std::unique_ptr<TFahrzeugInfo> Fahrzeug;       // a copy of the vehicle entry
  std::unique_ptr<TFahrzeugVarianten> Gruppe;    // a copy of the group's settings
  std::vector<std::unique_ptr<TZugBaumKnoten>> Kinder;
};
using TZugBaum = std::vector<std::unique_ptr<TZugBaumKnoten>>;
