/*
 * Maps the element names of cab files to classes and back. One static table holds name, creator
 * and type for each entry; creating a function searches it by name, writing one searches it by the
 * type of the object at hand. Registration exchanges the creator and type of an existing entry and
 * cannot add a name, so it only affects functions created after it.
 */
#include "cab/RovuFstFunktionFabrik.h"

#include <array>
#include <optional>

#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuTrainguard.h"

namespace {

// Creator and type must belong to the same class, or a function would be written under a name that
// creates a different one.
struct TEintrag {
  std::string_view Name;
  TFstFunktionErzeuger Erzeuger = nullptr;
  std::optional<std::type_index> Art;
};

template <class T>
TEintrag Eingebaut(std::string_view name) {
  // The lambda captures nothing and so converts to a plain function pointer.
  return {name, []() -> std::unique_ptr<TFstFunktionBasis> { return std::make_unique<T>(); }, typeid(T)};
}

// Main thread only: filled before cab files are read.
std::array<TEintrag, 34>& Tabelle() {
  // Built at the first call. The length is fixed: a surplus entry would not compile, a missing one
  // would leave an entry with an empty name and no creator.
  static std::array<TEintrag, 34> tabelle{{
      Eingebaut<TIndusiI54>("IndusiI54"),
      Eingebaut<TIndusiI60>("IndusiI60"),
      Eingebaut<TPZB60>("PZB60"),
      Eingebaut<TIndusiI60M>("IndusiI60M"),
      Eingebaut<TIndusiI60DR>("IndusiI60DR"),
      Eingebaut<TIndusiI60R>("IndusiI60R"),
      Eingebaut<TLZB80_I80>("LZB80_I80"),
      Eingebaut<TTrainguard>("Trainguard"),
      Eingebaut<TFstFunktionTextmelder>("Textmelder"),
      Eingebaut<TFstFunktionSifaRZM>("Sifa_RZM"),
      Eingebaut<TFstFunktionSifaZeitZeit>("Sifa_ZeitZeit"),
      Eingebaut<TFstFunktionSifaZeitWeg>("Sifa_ZeitWeg"),
      Eingebaut<TFstFunktionSifa66>("Sifa66"),
      Eingebaut<TFstFunktionSifa86>("Sifa86"),
      Eingebaut<TFstFunktionTuerSystemTB0>("TuerenTB0"),
      Eingebaut<TFstFunktionTuerSystemSAT>("TuerenSAT"),
      Eingebaut<TFstFunktionTuerSystemICE>("TuerenICE"),
      Eingebaut<TFstFunktionTuerSystemTAV>("TuerenTAV"),
      Eingebaut<TFstFunktionTuerSystemSST>("TuerenSST"),
      Eingebaut<TFstFunktionKombischalter>("Kombischalter"),
      Eingebaut<TFstFunktionMgBremseManuell>("MgBremseManuell"),
      Eingebaut<TFstFunktionSander>("Sander"),
      Eingebaut<TFstFunktionLokbremseEntlueften>("LokbremseEntlueften"),
      Eingebaut<TFstFunktionPfeife>("Pfeife"),
      Eingebaut<TFstFunktionLuefter>("Luefter"),
      Eingebaut<TFstFunktionSchleuderschutzBremse>("Schleuderschutzbremse"),
      Eingebaut<TFstFunktionSchleuderschutzDrosselung>("SchleuderschutzDrosselung"),
      Eingebaut<TFstFunktionSchleuderschutzElektronisch>("SchleuderschutzElektr"),
      Eingebaut<TFstFunktionAFBEinAus>("AFBEinAus"),
      Eingebaut<TFstFunktionTempomatEinAus>("TempomatEinAus"),
      Eingebaut<TFstFunktionIndividuell>("FtdIndividuell"),
      Eingebaut<TFstFunktionAngleicher>("Angleicher"),
      Eingebaut<TFstFunktionLuftpresserAus>("LuftpresserAus"),
      Eingebaut<TFstFunktionSound>("FuehrerstandSound"),
  }};
  return tabelle;
}

}  // namespace

bool FstFunktionArtRegistrieren(std::string_view name, TFstFunktionErzeuger erzeuger, std::type_index art) {
  for (TEintrag& e : Tabelle()) {
    if (e.Name == name) {
      // Both fields change together, so objects of the replaced class are no longer found through
      // this entry.
      e.Erzeuger = erzeuger;
      e.Art = art;
      return true;
    }
  }
  return false;
}

std::unique_ptr<TFstFunktionBasis> FstFunktionErzeugen(std::string_view name) {
  for (const TEintrag& e : Tabelle()) {
    if (e.Name == name) return e.Erzeuger ? e.Erzeuger() : nullptr;
  }
  return nullptr;
}

std::string FstFunktionElementname(const TFstFunktionBasis& funktion) {
  // Gives the object's real class, not the declared one. The match is exact: an object of a class
  // derived from a listed one gets an empty name.
  const std::type_index art(typeid(funktion));
  for (const TEintrag& e : Tabelle()) {
    if (e.Art == art) return std::string(e.Name);
  }
  return {};
}

std::vector<std::string> FstFunktionNamen() {
  std::vector<std::string> namen;
  for (const TEintrag& e : Tabelle()) namen.emplace_back(e.Name);
  return namen;
}
