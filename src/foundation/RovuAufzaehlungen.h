#pragma once
// The texts that fill the editors' drop-down boxes, each fetched from the
// language table by its key; a list's position is the stored value.
#include <cstdint>
#include <string>
#include <vector>

using TTextListe = std::vector<std::string>;

// Appends the seven catenary kinds (the list is not cleared first).
void FahrleitungsTypListe(TTextListe& liste);
// These clear the list first.
void SignalTypListe(TTextListe& liste);
void AnkerListe(TTextListe& liste);
void AnkerKategorieListe(TTextListe& liste);
void TuerSystemListe(TTextListe& liste);
void PhysikGroessenListe(TTextListe& liste);
void AnimationsFunktionListe(TTextListe& liste);

// The track gauges as "<n> mm" (clears the list first).
void SpurweitenListe(TTextListe& liste);
// The language key of notch function `nummer`; empty beyond the table.
std::string KombischalterFunktionName(int32_t nummer);

// Coupling kinds 0..2 ("??" for others) and their list.
std::string KoppelartText(int32_t art);
void KoppelartListe(TTextListe& liste);
// Cruise-control kinds 0..2 ("??" for others) and their list.
std::string TempomatArtText(int32_t art);
void TempomatArtListe(TTextListe& liste);

// The language key (not its text) of a command group 0..46; "Nichts" for others.
std::string TastaturzuordnungName(int32_t gruppe);
