#pragma once
// The demo cab panel: its pictures (a desk with dials and lamp labels for
// each cab, needle, bar segment, lamps, digits, the clock's font) and the
// two views of a demo cab built from them.
#include <memory>
#include <string>

class TFuehrerstandsgrafik;

// The stored names of the panel pictures (below "Fahrzeuge\Demo\Fst\").
inline constexpr const char* kPultOrdner = "Fahrzeuge\\Demo\\Fst\\";

// Writes every panel picture below the data folder.
bool DemoFstBilderSchreiben(const std::string& ordner);

// The locomotive's train-protection lamps: 1000 Hz and the train types
// O, M, U (labelled 85, 70, 55 as the types' speeds are on the desk).
inline constexpr const char* kLampePZB1000Hz = "PZB 1000 Hz";
inline constexpr const char* kLampePZBO = "PZB O";
inline constexpr const char* kLampePZBM = "PZB M";
inline constexpr const char* kLampePZBU = "PZB U";

// The kinds of the demo cabs: the electric locomotive shows its motor
// current and main switch, the multiple unit its engine speed and magnetic brake.
enum class TPultArt { Elektrolok, Triebwagen };

// The desk view (direction 0, number 0): the 3D window above the desk with
// speedometer, brake-pipe and cylinder gauges, a bar gauge, lamps labelled on
// the desk and the digit of the text indicator "Streckenmelder", a digital
// clock in the panel's own font; the sander's lamp is "Sand".
std::unique_ptr<TFuehrerstandsgrafik> DemoPult(TPultArt art);
// The view ahead without the desk (direction 1, number 1).
std::unique_ptr<TFuehrerstandsgrafik> DemoStreckenblick();
