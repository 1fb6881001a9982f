/*
 * Builds the lists and single texts for stored enumeration values. Most lists join a key prefix
 * and a running index and ask Mehrsprachig for the text, using the same keys that
 * TMehrsprachig::StandardTexteEintragen generates from the constant tables. Coupling and
 * cruise-control kinds use small key tables instead, and the gauges are formatted from their
 * numbers. Since a position stands for a stored value, entries must not be reordered.
 */
#include "foundation/RovuAufzaehlungen.h"

#include <array>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuMeldungen.h"

namespace {

// Adds the texts of prefix + 0 .. prefix + (anzahl - 1).
void Anhaengen(TTextListe& liste, const char* praefix, int anzahl) {
  // The count is a literal at each caller and does not follow the constant table: "SigTyp_" with
  // 15 asks for SigTyp_0 to SigTyp_14, so a new table row also needs a higher count there.
  for (int i = 0; i < anzahl; ++i) liste.push_back(Mehrsprachig.Text(praefix + std::to_string(i)));
}

void Fuellen(TTextListe& liste, const char* praefix, int anzahl) {
  liste.clear();
  Anhaengen(liste, praefix, anzahl);
}

std::string KeyText(int32_t art, const std::array<const char*, 3>& keys) {
  return art >= 0 && art < 3 ? Mehrsprachig.Text(keys[static_cast<size_t>(art)]) : "??";
}

constexpr std::array<const char*, 3> kKoppelarten = {"Koppelart_Nichts", "Koppelart_Mitnehmen",
                                                     "Koppelart_Verriegeln"};
constexpr std::array<const char*, 3> kTempomatArten = {"Tempomat_unbestimmt", "Tempomat_Fmax",
                                                       "Tempomat_Fautom"};

// The position is the command group's number: Tast_Individuell01 is at 22 and Tast_Zugfunk at 46.
// An entry inserted in the middle would shift all later groups.
constexpr std::array<const char*, 47> kTastaturzuordnungen = {
    "Tast_Nichts", "Tast_Fahrschalter", "Tast_DynBremse", "Tast_AFB", "Tast_FbV", "Tast_ZbV", "Tast_Gang",
    "Tast_Rischa", "Tast_Stufenschalter", "Tast_Sander", "Tast_Tueren", "Tast_Licht", "Tast_Pfeife",
    "Tast_Glocke", "Tast_Luefter", "Tast_Zugsicherung", "Tast_Sifa", "Tast_Hauptschalter",
    "Tast_Gruppenschalter", "Tast_Schleuderschutz", "Tast_MgBremse", "Tast_LokbremseEntlueften",
    "Tast_Individuell01", "Tast_Individuell02", "Tast_Individuell03", "Tast_Individuell04",
    "Tast_Individuell05", "Tast_Individuell06", "Tast_Individuell07", "Tast_Individuell08",
    "Tast_Individuell09", "Tast_Individuell10", "Tast_Individuell11", "Tast_Individuell12",
    "Tast_Individuell13", "Tast_Individuell14", "Tast_Individuell15", "Tast_Individuell16",
    "Tast_Individuell17", "Tast_Individuell18", "Tast_Individuell19", "Tast_Individuell20",
    "Tast_Programmsteuerung", "Tast_Stromabnehmer", "Tast_FuehrerstandsSicht", "Tast_LuftpresserAus",
    "Tast_Zugfunk"};

}  // namespace

// Entries already present stay in front, so type n lands at the old size plus n.
void FahrleitungsTypListe(TTextListe& liste) { Anhaengen(liste, "Fahrl_Typ_", 7); }
void SignalTypListe(TTextListe& liste) { Fuellen(liste, "SigTyp_", 15); }
void AnkerListe(TTextListe& liste) { Fuellen(liste, "Anker_", 19); }
void AnkerKategorieListe(TTextListe& liste) { Fuellen(liste, "AnkerKategorie_", 3); }
void TuerSystemListe(TTextListe& liste) { Fuellen(liste, "Tuer_Typ_", 6); }
void PhysikGroessenListe(TTextListe& liste) { Fuellen(liste, "phys_", 103); }
void AnimationsFunktionListe(TTextListe& liste) { Fuellen(liste, "AniFkt_", 15); }

std::string KoppelartText(int32_t art) { return KeyText(art, kKoppelarten); }

void KoppelartListe(TTextListe& liste) {
  liste.clear();
  // Filled through KoppelartText, so list and single text cannot drift apart.
  for (int32_t i = 0; i < 3; ++i) liste.push_back(KoppelartText(i));
}

std::string TempomatArtText(int32_t art) { return KeyText(art, kTempomatArten); }

void TempomatArtListe(TTextListe& liste) {
  liste.clear();
  for (int32_t i = 0; i < 3; ++i) liste.push_back(TempomatArtText(i));
}

std::string TastaturzuordnungName(int32_t gruppe) {
  if (gruppe >= 0 && static_cast<size_t>(gruppe) < kTastaturzuordnungen.size()) {
    return kTastaturzuordnungen[static_cast<size_t>(gruppe)];
  }
  // Outside the table a message is issued and the plain word "Nichts" returned, which is not the
  // key "Tast_Nichts" of group 0.
  MeldungAusgeben("", "Tastaturzuordnung-Wert-Umsetzung unvollständig", 0);
  return "Nichts";
}

void SpurweitenListe(TTextListe& liste) {
  liste.clear();
  for (float spurweite : Spurweiten) liste.push_back(SpurweiteText(spurweite));
}

// The number is the row in KombischalterFunktionen; the result is the key under which the row's
// Anzeige text is registered. Negative numbers give an empty string too.
std::string KombischalterFunktionName(int32_t nummer) {
  if (nummer < 0 || static_cast<size_t>(nummer) >= KombischalterFunktionen.size()) return {};
  return std::string(KombischalterFunktionen[static_cast<size_t>(nummer)].Name);
}
