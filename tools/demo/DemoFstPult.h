#pragma once
// The demo cab panel: its pictures (a desk with dials and lamp labels for
// each cab, needle, bar segment, lamps, digits, the clock's font) and the
// two views of a demo cab built from them.
#include <memory>
#include <string>

class TFuehrerstandsgrafik;

// The stored names of the panel pictures (below "Fahrzeuge\Demo\Fst\").
inline constexpr const char* kPultOrdner = "Fahrzeuge\\Demo\\Fst\\";

// The digit on the desk, labelled "Stufe": the power controller's notch,
// which the controller shows there (and steps by clicks on it).
inline constexpr const char* kFahrstufenanzeige = "Fahrstufe";

// Writes every panel picture below the data folder.
bool DemoFstBilderSchreiben(const std::string& ordner);

// The locomotive's train-protection lamps: 1000 Hz and the train types
// O, M, U (labelled 85, 70, 55 as the types' speeds are on the desk).
inline constexpr const char* kLampePZB1000Hz = "PZB 1000 Hz";
inline constexpr const char* kLampePZBO = "PZB O";
inline constexpr const char* kLampePZBM = "PZB M";
inline constexpr const char* kLampePZBU = "PZB U";

// The computer-controlled PZB adds lamps for the 500 Hz supervision and
// for passing a signal at stop by order.
inline constexpr const char* kLampePZB500Hz = "PZB 500 Hz";
inline constexpr const char* kLampePZBBefehl = "PZB Befehl";

// The LZB locomotive's cab display: its lamps in a strip below the window,
// the permitted speed as a red needle on the speedometer, the target speed,
// the target distance (digits beyond 4 km, a bar below) and the speed
// control's set speed beside it.
inline constexpr const char* kLampeLZBH = "LZB H";
inline constexpr const char* kLampeLZBG = "LZB G";
inline constexpr const char* kLampeLZBE40 = "LZB E40";
inline constexpr const char* kLampeLZBB = "LZB B";
inline constexpr const char* kLampeLZBEL = "LZB EL";
inline constexpr const char* kLampeLZBV40 = "LZB V40";
inline constexpr const char* kLampeLZBS = "LZB S";
inline constexpr const char* kLampeLZBUe = "LZB Ue";
inline constexpr const char* kLampeLZBPruefen = "LZB Pruefen";
inline constexpr const char* kLampeLZBEnde = "LZB Ende";
inline constexpr const char* kLZBSollgeschwindigkeit = "LZB Sollgeschwindigkeit";
inline constexpr const char* kLZBZielgeschwindigkeit = "LZB Zielgeschwindigkeit";
inline constexpr const char* kLZBZielweg = "LZB Zielweg";
inline constexpr const char* kLZBZielwegBalken = "LZB Zielweg Balken";
inline constexpr const char* kLZBAFBSoll = "AFB Sollgeschwindigkeit";
// The speed control's switch: a lamp in the strip, lit while it is on.
inline constexpr const char* kLampeAFB = "AFB";

// The kinds of the demo cabs: the electric locomotive shows its motor
// current and main switch, the multiple unit its engine speed and magnetic
// brake, the LZB locomotive the LZB's display in place of the motor current.
enum class TPultArt { Elektrolok, Triebwagen, ElektrolokLZB };

// The desk view (direction 0, number 0): the 3D window above the desk with
// speedometer, brake-pipe and cylinder gauges, a bar gauge, lamps labelled on
// the desk and the digit of the power controller's notch, a digital clock in
// the panel's own font; the sander's lamp is "Sand".
std::unique_ptr<TFuehrerstandsgrafik> DemoPult(TPultArt art);
// The view ahead without the desk (direction 1, number 1).
std::unique_ptr<TFuehrerstandsgrafik> DemoStreckenblick();
