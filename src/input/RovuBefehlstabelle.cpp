/*
 * Builds the command table a TEingabegeraet starts from and turns a change of one input into the
 * event to send. Each call copies the constant rows into a new table, so a device can set its
 * Taste values without touching another's. The event functions keep no state and work from the
 * action and command bytes of the entry passed in.
 */
#include "input/RovuBefehlstabelle.h"

#include <array>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"

namespace {

// A row's position within its group is its sub-function index, which layout files store as T0, T1
// and so on, so reordering rows changes what saved layouts mean.
struct TStandardFunktion {
  uint8_t Gruppe;
  const char* Name;
  uint8_t Aktion;
  uint8_t Gedrueckt;
  uint8_t Losgelassen;
};

// The named sub-functions in group and index order. For the brakes the
// upward direction means more braking, so "Lösen" sends the Ab values.
constexpr TStandardFunktion kStandard[] = {
    {1, "Auf", 3, 1, 2},       {1, "Ab", 5, 3, 4},          {1, "Aus", 1, 5, 5},
    {2, "Lösen", 3, 8, 9},     {2, "Bremsen", 5, 6, 7},     {2, "Aus", 1, 10, 10},
    {3, "Auf", 3, 11, 12},     {3, "Ab", 5, 13, 14},        {3, "0", 1, 15, 15},     {3, "Ein/Aus", 1, 16, 17},
    {4, "Lösen", 3, 25, 26},   {4, "Bremsen", 5, 23, 24},   {4, "Angleicher", 1, 27, 28},
    {5, "Lösen", 3, 31, 32},   {5, "Bremsen", 5, 29, 30},
    {7, "Vor", 3, 35, 36},     {7, "Zurück", 5, 37, 38},
    {9, "Ein/Aus", 1, 43, 44},
    {10, "Taster", 1, 55, 56}, {10, "Links", 1, 57, 58},    {10, "Rechts", 1, 59, 60},
    {11, "Ein/Aus", 1, 61, 62},
    {12, "Ein/Aus", 1, 63, 64},
    {13, "Ein/Aus", 1, 65, 66},
    {14, "Ein/Aus", 1, 67, 68},
    {15, "Befehl", 1, 51, 52}, {15, "Frei", 1, 49, 50},     {15, "Wachsam", 1, 47, 48},
    {16, "Ein/Aus", 1, 53, 54},
    {17, "Ein", 3, 73, 74},    {17, "Aus", 5, 75, 76},
    {18, "Start", 3, 69, 70},  {18, "Stopp", 5, 71, 72},
    {19, "Ein/Aus", 1, 45, 46},
    {20, "Ein/Aus", 1, 33, 34},
    {43, "Heben", 3, 77, 78},  {43, "Senken", 5, 79, 80},
    {44, "Vor", 1, 81, 82},    {44, "Links", 1, 83, 84},    {44, "Rechts", 1, 85, 86}, {44, "Zurück", 1, 87, 88},
    {45, "Ein/Aus", 1, 89, 90},
    {46, "Gabel abgehoben", 1, 91, 92}, {46, "Sprechknopf gedrückt", 1, 93, 94},
};

// Channels must be 0..255, as nothing masks them: Rgb(0, 128, 128) gives 0x008080.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// A group left out here would stay 0, which is black.
constexpr std::array<uint32_t, AnzahlTastaturzuordnungen> kFarben = [] {
  std::array<uint32_t, AnzahlTastaturzuordnungen> f{};
  const uint32_t teal = Rgb(0, 128, 128), gelb = Rgb(255, 255, 0), rot = Rgb(255, 0, 0), blau = Rgb(0, 0, 255);
  f[0] = Rgb(192, 192, 192);
  f[1] = Rgb(0, 255, 0);
  f[2] = Rgb(0, 255, 255);
  f[3] = Rgb(125, 173, 125);
  f[4] = blau;
  f[5] = Rgb(166, 202, 240);
  f[6] = f[7] = f[8] = teal;
  f[9] = f[10] = f[11] = f[12] = f[13] = gelb;
  f[14] = teal;
  f[15] = f[16] = rot;
  f[17] = f[18] = f[19] = teal;
  f[20] = Rgb(123, 161, 190);
  f[21] = blau;
  for (int g = 22; g <= 41; ++g) f[g] = Rgb(255, 202, 111);
  f[42] = Rgb(255, 0, 255);
  f[43] = teal;
  f[44] = Rgb(255, 0, 255);
  f[45] = blau;
  f[46] = Rgb(128, 0, 128);
  return f;
}();

}  // namespace

TTastaturFktZuordnungen BefehlstabelleAufbauen() {
  TTastaturFktZuordnungen tabelle(AnzahlTastaturzuordnungen);
  // Groups without rows, such as 6 or 22, keep this one unnamed entry with action and commands 0,
  // so an input can still be assigned to them.
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) tabelle[g].resize(1);
  uint8_t letzteGruppe = 0;
  for (const TStandardFunktion& s : kStandard) {
    TTastaturFktZuordnung& gruppe = tabelle[s.Gruppe];
    // The first row of a group drops the placeholder. Rows of a group must therefore stand
    // together: a group resumed later would lose its earlier entries.
    if (s.Gruppe != letzteGruppe) gruppe.clear();
    letzteGruppe = s.Gruppe;
    gruppe.push_back({s.Name, -1, s.Aktion, s.Gedrueckt, s.Losgelassen});
  }
  return tabelle;
}

uint32_t TastaturzuordnungFarbe(int32_t gruppe) {
  // Checked before the cast, which would turn -1 into a huge index.
  if (gruppe < 0 || gruppe >= AnzahlTastaturzuordnungen) return kFarben[0];
  return kFarben[static_cast<size_t>(gruppe)];
}

std::string TastaturzuordnungText(int32_t gruppe) { return Mehrsprachig.Text(TastaturzuordnungName(gruppe)); }

TEingabeEreignis EreignisGedrueckt(int32_t gruppe, const TTastaturFktFunktion& f) {
  return {static_cast<uint8_t>(gruppe), f.Aktion, f.TstKommandoGedrueckt, 1, 0.0f};
}

TEingabeEreignis EreignisLosgelassen(int32_t gruppe, const TTastaturFktFunktion& f) {
  // For these three actions the release code is the press code plus one, so a press code of 3 is
  // released as 4; other actions go out unchanged.
  const bool paarweise = f.Aktion == AktionGedrueckt || f.Aktion == AktionAuf || f.Aktion == AktionAb;
  return {static_cast<uint8_t>(gruppe), static_cast<uint8_t>(paarweise ? f.Aktion + 1 : f.Aktion),
          f.TstKommandoLosgelassen, 0, 0.0f};
}

// Ignores the entry's own action and reuses its press command, so only the action tells an axis
// event from a press with value 1.
TEingabeEreignis EreignisAchse(int32_t gruppe, const TTastaturFktFunktion& f, int32_t wert) {
  return {static_cast<uint8_t>(gruppe), AktionAchse, f.TstKommandoGedrueckt, wert, 0.0f};
}
