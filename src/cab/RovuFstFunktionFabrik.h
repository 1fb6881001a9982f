#pragma once
// The function factory of cab files: the 34 element names under
// "Funktionalitaeten" and the class each creates. The switches, the combined
// controller, the individual function and the cab sound are built in; train
// protection, text indicators, vigilance devices, door systems and wheel-slip
// protection join by registering their classes under their names. The writer
// uses the table in reverse: a function is written under its own class's name.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class TFstFunktionBasis;

using TFstFunktionErzeuger = std::unique_ptr<TFstFunktionBasis> (*)();

// Registers the class that `name` creates; false (nothing changed) for a
// name outside the table.
bool FstFunktionArtRegistrieren(std::string_view name, TFstFunktionErzeuger erzeuger, std::type_index art);
template <class T>
bool FstFunktionArtRegistrieren(std::string_view name) {
  return FstFunktionArtRegistrieren(
      name, []() -> std::unique_ptr<TFstFunktionBasis> { return std::make_unique<T>(); }, typeid(T));
}

// A new function for the element name (exact, case-sensitive); none for a
// name outside the table or one whose class is not registered.
std::unique_ptr<TFstFunktionBasis> FstFunktionErzeugen(std::string_view name);
// The element name of the function's own class; empty for a class outside the table.
std::string FstFunktionElementname(const TFstFunktionBasis& funktion);
// The 34 element names of the table, in its order.
std::vector<std::string> FstFunktionNamen();
