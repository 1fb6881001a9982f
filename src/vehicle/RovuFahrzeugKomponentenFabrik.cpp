/*
 * Turns element names into brake and drive components and back. A fixed table maps each name to
 * its current name and list, and a registry filled at run time holds, per current name, how to
 * create the class and how to recognise it. Reading goes from name through table and registry to a
 * new object; writing tests the object against the registered kinds in a fixed order. The lookups
 * first trigger the standard registration, and one mutex guards the registry.
 */
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"

#include <array>
#include <map>
#include <mutex>
#include <string_view>

namespace {

// `Aktuell` is the key into g_arten; a row whose two names are equal describes a current name.
// "BremseLuftEinl", for example, leads to the class registered as "BremseLuftEinlWestinghouse".
struct TName {
  std::string_view Element;
  std::string_view Aktuell;
  TKomponentenListe Liste;
};

// Every brake and drive name a file may carry, with the current name it
// creates. Names are compared exactly.
constexpr std::array<TName, 24> kNamen{{
    {"BremseLuftMehrl", "Bremse_KE_GP", TKomponentenListe::Bremsen},
    {"BremseLuftMehrlKE", "Bremse_KE_GP", TKomponentenListe::Bremsen},
    {"Bremse_KE_GP", "Bremse_KE_GP", TKomponentenListe::Bremsen},
    {"Bremse_KE_GPR_Klotz", "Bremse_KE_GPR_Klotz", TKomponentenListe::Bremsen},
    {"Bremse_KE_GPR", "Bremse_KE_GPR_Klotz", TKomponentenListe::Bremsen},
    {"Bremse_KE_GPR_Scheibe", "Bremse_KE_GPR_Scheibe", TKomponentenListe::Bremsen},
    {"Bremse_KE_Tm", "Bremse_KE_Tm", TKomponentenListe::Bremsen},
    {"Bremse_KE_L2a", "Bremse_KE_L2a", TKomponentenListe::Bremsen},
    {"Bremse_KE_L2d", "Bremse_KE_L2d", TKomponentenListe::Bremsen},
    {"BremseLuftEinlWestinghouse", "BremseLuftEinlWestinghouse", TKomponentenListe::Bremsen},
    {"BremseLuftEinl", "BremseLuftEinlWestinghouse", TKomponentenListe::Bremsen},
    {"BremseLuftDirekt", "BremseLuftDirekt", TKomponentenListe::Bremsen},
    {"MgBremse", "MgBremse", TKomponentenListe::Bremsen},
    {"Luftpresser", "Luftpresser", TKomponentenListe::Bremsen},
    {"DynbremseHydrodynamisch", "DynbremseHydrodynamisch", TKomponentenListe::Antriebe},
    {"DynbremseElektr", "DynbremseElektrDrehstrom", TKomponentenListe::Antriebe},
    {"DynbremseElektrDrehstrom", "DynbremseElektrDrehstrom", TKomponentenListe::Antriebe},
    {"AntriebsmodellDieselMechanisch", "AntriebsmodellDieselMechanisch", TKomponentenListe::Antriebe},
    {"AntriebsmodellDieselHydraulisch", "AntriebsmodellDieselHydraulisch", TKomponentenListe::Antriebe},
    {"AntriebsmodellDieselElektrischDrehstrom", "AntriebsmodellDieselElektrischDrehstrom",
     TKomponentenListe::Antriebe},
    {"AntriebsmodellElektrischDrehstrom", "AntriebsmodellElektrischDrehstrom", TKomponentenListe::Antriebe},
    {"AntriebsmodellElektrischReihenschluss", "AntriebsmodellElektrischReihenschluss", TKomponentenListe::Antriebe},
    {"AntriebsmodellEinfach", "AntriebsmodellEinfach", TKomponentenListe::Antriebe},
    {"DynbremseElektrReihenschluss", "DynbremseElektrReihenschluss", TKomponentenListe::Antriebe},
}};

// The writer tests a component against the kinds in this order; the first
// that matches (its class or an ancestor of the component's) names it.
constexpr std::array<std::string_view, 10> kBremsenFolge{{
    "Luftpresser", "BremseLuftEinlWestinghouse", "Bremse_KE_GP", "Bremse_KE_GPR_Klotz", "Bremse_KE_GPR_Scheibe",
    "Bremse_KE_Tm", "Bremse_KE_L2a", "Bremse_KE_L2d", "BremseLuftDirekt", "MgBremse"}};
// The two orders together hold every current name of kNamen. A kind added to the table but not to
// its order could be read, yet FahrzeugKomponenteElementname would find no name to write it under.
constexpr std::array<std::string_view, 9> kAntriebeFolge{{
    "DynbremseHydrodynamisch", "DynbremseElektrDrehstrom", "AntriebsmodellDieselMechanisch",
    "AntriebsmodellDieselHydraulisch", "AntriebsmodellDieselElektrischDrehstrom",
    "AntriebsmodellElektrischDrehstrom", "AntriebsmodellElektrischReihenschluss", "AntriebsmodellEinfach",
    "DynbremseElektrReihenschluss"}};

// Vehicles are read on the main thread and by the editors' helpers; the
// table is guarded all the same, as registration may come from anywhere.
std::mutex g_sperre;
// std::less<> lets find() take a string_view without building a string first.
std::map<std::string, TKomponentenArt, std::less<>> g_arten;
bool g_standardRegistriert = false;

const TName* NameSuchen(std::string_view element) {
  for (const TName& n : kNamen) {
    if (n.Element == element) return &n;
  }
  return nullptr;
}

// The first caller claims the registration under the lock but runs it after releasing it, because
// FahrzeugKomponenteRegistrieren locks the same mutex and std::mutex cannot be locked twice by one
// thread.
void StandardSicherstellen() {
  bool registrieren = false;
  {
    std::lock_guard lock(g_sperre);
    if (!g_standardRegistriert) registrieren = g_standardRegistriert = true;
  }
  if (registrieren) FahrzeugKomponentenArtenRegistrieren();
}

}  // namespace

bool FahrzeugKomponenteRegistrieren(const std::string& elementname, TKomponentenArt art) {
  const TName* n = NameSuchen(elementname);
  // Older names are refused: "Bremse_KE_GPR" is in the table, but its current name is
  // "Bremse_KE_GPR_Klotz", so registering under it returns false.
  if (!n || n->Aktuell != elementname) return false;
  std::lock_guard lock(g_sperre);
  // A kind lacking either function counts as empty and removes the entry. Every entry in the map
  // therefore has both functions, and the lookups below call them without a test.
  if (art.Erzeugen && art.IstArt) g_arten[elementname] = std::move(art);
  else g_arten.erase(elementname);
  return true;
}

TKomponentenArt FahrzeugKomponenteArt(const std::string& elementname) {
  StandardSicherstellen();
  std::lock_guard lock(g_sperre);
  auto it = g_arten.find(elementname);
  // Returns a copy, which stays usable after the lock is gone. Older names are not translated here
  // and give an empty kind.
  return it == g_arten.end() ? TKomponentenArt{} : it->second;
}

std::unique_ptr<TFahrzeugBasisKomponente> FahrzeugKomponenteErzeugen(const std::string& elementname,
                                                                     TKomponentenListe& liste) {
  StandardSicherstellen();
  const TName* n = NameSuchen(elementname);
  if (!n) return nullptr;
  std::function<std::unique_ptr<TFahrzeugBasisKomponente>()> erzeugen;
  {
    std::lock_guard lock(g_sperre);
    auto it = g_arten.find(n->Aktuell);
    if (it == g_arten.end()) return nullptr;
    // Copied out so that the component is constructed without the lock held; its constructor may
    // then use this registry itself.
    erzeugen = it->second.Erzeugen;
  }
  // Set only on success; when null is returned, the caller's value is unchanged.
  liste = n->Liste;
  return erzeugen();
}

std::string FahrzeugKomponenteElementname(const TFahrzeugBasisKomponente& komponente, TKomponentenListe liste) {
  StandardSicherstellen();
  auto suchen = [&](const auto& folge) -> std::string {
    // IstArt runs with the lock held, so a kind's test must not call back into this registry.
    std::lock_guard lock(g_sperre);
    for (std::string_view name : folge) {
      auto it = g_arten.find(name);
      if (it != g_arten.end() && it->second.IstArt(komponente)) return std::string(name);
    }
    return {};
  };
  return liste == TKomponentenListe::Bremsen ? suchen(kBremsenFolge) : suchen(kAntriebeFolge);
}
