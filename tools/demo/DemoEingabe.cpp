// The demo input layouts ("_setup\input\"): a keyboard layout (also as the
// individual layout that a first start uses), a layout for a game
// controller with three axes and twelve buttons, and the layouts the two
// desks take when they are found (RailDriver, serial training desk), all for
// the cab functions
// a demo locomotive has (controller, brakes, direction, doors, train
// protection, vigilance, pantograph, views).
#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuEingabegeraete.h"
#include "input/RovuJoystick.h"
#include "input/RovuTastatur.h"

namespace {

struct TBelegung {
  int32_t Gruppe;
  int32_t Funktion;
  int16_t Eingang;
};

// Scan codes.
constexpr TBelegung kTastatur[] = {
    {1, 0, 17},   {1, 1, 31},   {1, 2, 45},    // Fahrschalter: W, S, X
    {2, 0, 18},   {2, 1, 32},   {2, 2, 46},    // dynamic brake: E, D, C
    {3, 0, 16},   {3, 1, 30},   {3, 3, 21},    // speed control: set speed Q, A, on/off Y
    {4, 0, 19},   {4, 1, 33},   {4, 2, 47},    // brake valve: R, F, V
    {5, 0, 20},   {5, 1, 34},                  // independent brake: T, G
    {7, 0, 201},  {7, 1, 209},                 // direction: Page Up, Page Down
    {9, 0, 44},                                // sander: Z
    {10, 0, 28},  {10, 1, 210}, {10, 2, 211},  // doors: Enter, Insert, Delete
    {11, 0, 38},  {12, 0, 25},  {20, 0, 50},   // light L, horn P, magnetic brake M
    {15, 0, 82},  {15, 1, 83},  {15, 2, 156},  // PZB: Num 0, Num Del, Num Enter
    {16, 0, 57},                               // Sifa: Space
    {17, 0, 35},  {17, 1, 36},                 // main switch: H, J
    {43, 0, 22},  {43, 1, 23},                 // pantograph: U, I
    {44, 0, 200}, {44, 1, 203}, {44, 2, 205}, {44, 3, 208},
};

// Objects of the controller: 0 X, 1 Y, 2 Z, 3.. buttons 0..11.
constexpr TBelegung kJoystick[] = {
    {1, 0, 0},                                // X axis: the combined controller
    {4, 1, 1},                                // Y axis: the brake valve in steps
    {2, 1, 2},                                // Z axis: the dynamic brake
    {15, 2, 3},  {15, 1, 4},  {15, 0, 5},     // PZB Wachsam, Frei, Befehl
    {16, 0, 6},  {12, 0, 7},  {9, 0, 8},      // Sifa, horn, sander
    {7, 0, 9},   {7, 1, 10},                  // direction
    {17, 0, 11}, {17, 1, 12}, {10, 0, 13},    // main switch, doors
    {43, 0, 14},                              // pantograph up
};

// RailDriver inputs: 0 Range up/down, 4 Alerter, 5 Sander, 6 Pantograph,
// 8 Whistle up, 11 the throttle lever, 23.. Button 1...
constexpr TBelegung kRailDriver[] = {
    {1, 0, 11},                               // throttle lever: the combined controller
    {7, 0, 0},   {7, 1, 1},                   // direction: Range up, down
    {16, 0, 4},  {9, 0, 5},   {43, 0, 6},     // Sifa, sander, pantograph up
    {12, 0, 8},                               // horn: Whistle up
    {15, 2, 23}, {15, 1, 24}, {15, 0, 25},    // PZB Wachsam, Frei, Befehl: Buttons 1..3
    {17, 0, 26}, {17, 1, 27}, {10, 0, 28},    // main switch on, off, doors: Buttons 4..6
};

// Serial desk inputs: 0 Fahrschalter, 1 FbV, 2 Befehl, 3 Frei, 4 Wachsam.
constexpr TBelegung kDBFahrpult[] = {
    {1, 0, 0}, {4, 1, 1}, {15, 0, 2}, {15, 1, 3}, {15, 2, 4},
};

void Autor(TEingabegeraet& g, const std::string& beschreibung) {
  g.Info.Beschreibung = beschreibung;
  g.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
}

bool Tastatur(const std::string& ordner) {
  TTastatur t;
  for (const TBelegung& b : kTastatur) t.TasteSetzen(b.Gruppe, b.Funktion, b.Eingang);
  Autor(t, "Tastaturbelegung der Demo-Lokomotiven");
  // The individual layout starts as the demo's, so a first start drives
  // with it; the demo's own file stays to return to.
  return t.SpeichernDatei(ordner, "_setup\\input\\Rovu-Demo.keyboard.xml", nullptr) == XMLErgebnisOK &&
         t.SpeichernDatei(ordner, TEingabegeraeteVerwaltung::TastaturLayoutName, nullptr) == XMLErgebnisOK;
}

bool Joystick(const std::string& ordner) {
  TJoystick j({-1, "Rovu-Demo-Pult"});
  for (const TBelegung& b : kJoystick) j.TasteSetzen(b.Gruppe, b.Funktion, b.Eingang);
  for (int32_t i = 0; i < 3; ++i) {
    auto achse = std::make_unique<TKalibrierung>();
    achse->ObjektIndex = i;
    achse->Totbereich = 40;  // a little play round the centre
    j.Achsen.push_back(std::move(achse));
  }
  // The brake valve: seven steps from the rest position up, the curve
  // proposed as the calibration window proposes it.
  TKalibrierung& bremse = *j.Achsen[1];
  bremse.VorschlagBinden(*bremse.Kennlinie, [](TKalibrierung& k) {
    k.StufenAnzahlSetzen(0, 7);
    return true;
  });
  bremse.Kennlinie->DefaultVorschlagen();
  bremse.Kennlinienmodus = true;
  Autor(j, "Belegung eines Fahrpults mit drei Achsen und zwölf Tasten für die Demo-Lokomotiven");
  return j.SpeichernDatei(ordner, "_setup\\input\\Rovu-Demo.joystick.xml", nullptr) == XMLErgebnisOK;
}

bool RailDriver(const std::string& ordner) {
  TPIRailDriver p;
  for (const TBelegung& b : kRailDriver) p.TasteSetzen(b.Gruppe, b.Funktion, b.Eingang);
  p.HebelKalibrierungenAnlegen();
  p.AusgabeTyp = 1;  // the speed in km/h
  Autor(p, "Belegung des RailDriver-Pults für die Demo-Lokomotiven");
  return p.SpeichernDatei(ordner, p.LayoutDatei(), nullptr) == XMLErgebnisOK;
}

bool DBFahrpult(const std::string& ordner) {
  TDB_LZBPZB_Fahrpult p;
  for (const TBelegung& b : kDBFahrpult) p.TasteSetzen(b.Gruppe, b.Funktion, b.Eingang);
  p.HebelKalibrierungenAnlegen();
  p.PortText.clear();  // whichever port the desk answers on
  Autor(p, "Belegung des PZB/LZB-Trainingsfahrpults für die Demo-Lokomotiven");
  return p.SpeichernDatei(ordner, p.LayoutDatei(), nullptr) == XMLErgebnisOK;
}

}  // namespace

bool DemoEingabeSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "_setup/input/");
  const bool t = Tastatur(ordner);
  const bool r = RailDriver(ordner), d = DBFahrpult(ordner);
  return Joystick(ordner) && t && r && d;
}
