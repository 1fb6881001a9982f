#pragma once
// Building blocks of the demo's 3D models (vehicles, signals): subsets of
// plain-coloured solids and the animations that move them, written as a
// landscape file with its geometry companion by the landscape file's own
// writer.
//
// Coordinates are the model's: x forward, y left, z up, in metres. Every
// face is seen from one side only (the run culls the other), so a camera
// inside a body, such as the cab's, looks through its walls.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Types.h"

namespace demomodell {

using platform::gfx::Vector3;

// Colours as the file stores them: red in the lowest byte.
constexpr uint32_t Farbe(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

// One subset: one colour and its triangles.
struct TModellTeil {
  std::string Gruppe;
  uint32_t Farbe = 0;
  uint32_t Leuchten = 0;  // emissive colour: lamps shine at night too
  uint8_t ls3Typ = 0;     // 21..24: switched by the vehicle's lights
  TRovu3DVertexArray Vertices;
  TRovu3DIndexArray Indizes;

  // A flat face; its corners run counter-clockwise seen from the side it shows.
  void Viereck(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  void Dreieck(Vector3 a, Vector3 b, Vector3 c);
  // An upright rectangle facing the level direction `normale` (unit): `breite` across, `hoehe` up.
  void Rechteck(Vector3 mitte, Vector3 normale, float breite, float hoehe);
  // A closed axis-aligned box.
  void Quader(Vector3 min, Vector3 max);
  // A closed box of `breite` (along y) and `dicke` around the line a-b, which lies in an x-z plane.
  void Balken(Vector3 a, Vector3 b, float breite, float dicke);
  // A closed cylinder around `achse` (unit), centred on `mitte`, with smooth sides.
  void Zylinder(Vector3 mitte, Vector3 achse, float radius, float laenge, int segmente = 12);
  // A round disc facing `normale` (unit).
  void Scheibe(Vector3 mitte, Vector3 normale, float radius, int segmente = 12);

 private:
  uint16_t Punkt(Vector3 p, Vector3 n);
  void Flaeche(uint16_t a, uint16_t b, uint16_t c);
};

// An animation definition: a function of the vehicle moves some subsets
// along key points (time 0..1 = the function's value).
struct TModellBewegung {
  std::string Name;
  int32_t Funktion = 0;
  struct TTeilBewegung {
    int32_t Teil = 0;
    std::vector<TAniPunkt> Punkte;
  };
  std::vector<TTeilBewegung> Teile;
};

struct TModell {
  std::deque<TModellTeil> Teile;  // references to a subset stay valid as others are added
  std::vector<TModellBewegung> Bewegungen;

  // The subset of that group, made on first use.
  TModellTeil& Teil(const std::string& gruppe, uint32_t farbe, uint32_t leuchten = 0, uint8_t ls3Typ = 0);
  int32_t Index(const std::string& gruppe) const;
};

// Key points turning a subset by the angles (radians) about `achse` through
// `drehpunkt`, one per time.
std::vector<TAniPunkt> Drehung(Vector3 drehpunkt, Vector3 achse, const std::vector<std::pair<float, float>>& zeitWinkel);

// A run without a window, for the landscape file's reader and writer: the
// null device and the shared lists its records live in, the scene's while
// this lives.
class TDemoSzene {
 public:
  TDemoSzene();
  ~TDemoSzene();
  TDemoSzene(const TDemoSzene&) = delete;
  TDemoSzene& operator=(const TDemoSzene&) = delete;
  // False when the null device could not be made.
  bool Bereit() const { return FGeraet != nullptr; }
  TGlobaleListen& Listen() { return FListen; }

 private:
  std::unique_ptr<platform::gfx::Device> FGeraet;
  TZentralObjekt FZentrale;
  TGlobaleListen FListen;
  TRovuD3DEinstellungen FEinstellungen{false};
  TZentralObjekt* FAlt = nullptr;
};

// Writes the model as "<datei>" (stored name below the data folder `ordner`)
// with its companion. False, reported, when a write failed.
bool ModellSchreiben(const std::string& ordner, const std::string& datei, const TModell& modell,
                     const std::string& beschreibung);

}  // namespace demomodell
