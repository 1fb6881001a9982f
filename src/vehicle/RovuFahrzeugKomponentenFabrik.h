#pragma once
// The brake and drive kinds a vehicle file can hold, by element name. The
// vehicle knows every name a file may carry (the current ones and the older
// ones that create the current class) and the order in which it writes them;
// each kind registers the class behind its current name, so the vehicle
// links none of them. A name whose class is not registered is not known.
#include <functional>
#include <memory>
#include <string>

#include "vehicle/RovuFahrzeugBasisKomponente.h"

enum class TKomponentenListe { Bremsen, Antriebe };

struct TKomponentenArt {
  std::function<std::unique_ptr<TFahrzeugBasisKomponente>()> Erzeugen;
  // True for the kind's class and its descendants.
  std::function<bool(const TFahrzeugBasisKomponente&)> IstArt;
};

// Registers (or, with an empty kind, takes back) the class behind a current
// element name; false for a name that is not a current brake or drive name.
bool FahrzeugKomponenteRegistrieren(const std::string& elementname, TKomponentenArt art);

template <class T>
bool FahrzeugKomponenteRegistrieren(const std::string& elementname) {
  return FahrzeugKomponenteRegistrieren(
      elementname, {[] { return std::make_unique<T>(); },
                    [](const TFahrzeugBasisKomponente& k) { return dynamic_cast<const T*>(&k) != nullptr; }});
}

// The kind registered under a current element name; empty when none.
TKomponentenArt FahrzeugKomponenteArt(const std::string& elementname);

// The brake and drive kinds this program has: each kind's unit adds its
// registration here. Runs once, before the factory first answers.
void FahrzeugKomponentenArtenRegistrieren();

// A new component for an element name (current or older), and the list it
// belongs in; none when the name is no registered brake or drive.
std::unique_ptr<TFahrzeugBasisKomponente> FahrzeugKomponenteErzeugen(const std::string& elementname,
                                                                     TKomponentenListe& liste);
// The name a brake or drive is written under, found by testing the kinds of
// its list in the writer's order; empty when none matches.
std::string FahrzeugKomponenteElementname(const TFahrzeugBasisKomponente& komponente, TKomponentenListe liste);
