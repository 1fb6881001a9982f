// The demo signal templates ("Signale\Demo\*.signal.xml"), written through
// the signal's own writer. Display bits follow the order of the 3D files.
//   Hauptsignal: stop (red), proceed (green), proceed at 40 km/h (green and
//     yellow); Hauptsignal_Zs1 adds the substitute signal Zs1 (40 km/h past
//     the stop aspect).
//   Vorsignal: expect stop, expect proceed, expect 40 km/h.
//   Geschwindigkeitstafel: a plate shown with every aspect.
// The train-protection magnets of a real line ride on the aspects: the main
// signal's 2000 Hz magnet is active at stop, the distant signal's 1000 Hz
// magnet while it expects stop or 40 km/h. PZB500Hz is the 500 Hz magnet
// 250 m before a main signal, set by the routes like a distant signal of it
// (active while the main signal shows stop).
#include <vector>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Signal.h"

namespace {

constexpr float kmhSignale = 1.0f / 3.6f;

void Dateien(TSignal& s, std::initializer_list<const char*> namen) {
  for (const char* n : namen) {
    TSigDateiEintrag e;
    e.Datei.Dateiname = std::string("Signale\\Demo\\") + n;
    s.Dateien.push_back(std::move(e));
  }
}

// One column of cells: masks and speeds per row.
void Spalte(TSignal& s, std::vector<std::pair<uint64_t, float>> zellen) {
  s.Matrix.emplace_back();
  for (auto [maske, geschw] : zellen) s.Matrix.back().push_back({maske, geschw, 0, {}});
}

bool Speichern(TSignal& s, const std::string& ordner, const std::string& name, const std::string& beschreibung) {
  s.Info.Beschreibung = beschreibung;
  s.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return s.SpeichernDatei(ordner, "Signale\\Demo\\" + name, nullptr) == XMLErgebnisOK;
}

void Hauptsignal(TSignal& s) {
  Dateien(s, {"Hs_Schirm.ls3", "Hs_rot.ls3", "Hs_gruen.ls3", "Hs_gelb.ls3"});
  s.Zeilen = {{TypRangierBit | TypZugBit, 0}, {TypZugBit, -1}, {TypZugBit, 40 * kmhSignale}};
  s.Spalten = {-1};
  Spalte(s, {{0b0011, 0}, {0b0101, -1}, {0b1101, 40 * kmhSignale}});
  s.Matrix[0][0].Ereignisse.push_back({2000, 0, ""});
}

}  // namespace

bool DemoSignaleSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Signale/Demo/");
  bool ok = true;
  {
    TSignal s;
    Hauptsignal(s);
    ok = Speichern(s, ordner, "Hauptsignal.signal.xml", "Hauptsignal: Halt, Fahrt, Langsamfahrt 40 km/h") && ok;
  }
  {
    TSignal s;
    Hauptsignal(s);
    Dateien(s, {"Hs_Zs1.ls3"});
    // Zs1 lets a train pass the stop aspect by order: the 2000 Hz magnet
    // stays active, so the driver holds Befehl.
    s.Ersatzsignale = {{"Zs1", 1, false, {0b10011, 40 * kmhSignale, 0, {{2000, 0, ""}}}}};
    ok = Speichern(s, ordner, "Hauptsignal_Zs1.signal.xml", "Hauptsignal mit Ersatzsignal Zs1") && ok;
  }
  {
    TSignal s;
    Dateien(s, {"Vs_Tafel.ls3", "Vs_gelb.ls3", "Vs_gruen.ls3"});
    // One train row without a main aspect of its own: merged into a main
    // signal it falls onto that signal's train rows.
    s.Zeilen = {{TypZugBit, -1}};
    s.Spalten = {0, -1, 40 * kmhSignale};
    Spalte(s, {{0b011, -1}});
    Spalte(s, {{0b101, -1}});
    Spalte(s, {{0b111, -1}});
    s.Matrix[0][0].Ereignisse.push_back({1000, 0, ""});
    s.Matrix[2][0].Ereignisse.push_back({1000, 0, ""});
    ok = Speichern(s, ordner, "Vorsignal.signal.xml", "Vorsignal: Halt erwarten, Fahrt erwarten, 40 km/h erwarten") &&
         ok;
  }
  {
    TSignal s;
    Dateien(s, {"PZB_Magnet.ls3"});
    s.Zeilen = {{TypZugBit, -1}};
    s.Spalten = {0, -1, 40 * kmhSignale};
    Spalte(s, {{1, -1}});
    Spalte(s, {{1, -1}});
    Spalte(s, {{1, -1}});
    s.Matrix[0][0].Ereignisse.push_back({500, 0, ""});
    ok = Speichern(s, ordner, "PZB500Hz.signal.xml", "500-Hz-Magnet 250 m vor einem Hauptsignal, wirksam bei Halt") && ok;
  }
  {
    TSignal s;
    Dateien(s, {"Tafel_Geschwindigkeit.ls3"});
    s.Zeilen = {{0, -1}};
    s.Spalten = {-1};
    Spalte(s, {{1, -1}});
    ok = Speichern(s, ordner, "Geschwindigkeitstafel.signal.xml", "Geschwindigkeitstafel, zu jedem Signalbild") && ok;
  }
  return ok;
}
