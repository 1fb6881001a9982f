#pragma once
// The textured sky dome: a half sphere of 20 segments by 20 rings around the
// viewer, coloured from a gradient texture by the sun's height, with stars,
// the moon, the sun, a horizon sun and a haze pass. The sun stands where the
// solar calculator puts it for the run's place, date and time.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "models/RovuD3DSkyBasis.h"

namespace platform::gfx {
class Texture;
class VertexBuffer;
class IndexBuffer;
}  // namespace platform::gfx

// The six sky files of a route, relative to the data folder: colour
// gradient, fog texture (not drawn by the dome), sun, sun at the horizon,
// moon, star.
struct TSkydomeInitInfo {
  std::array<std::string, 6> Dateien = {"_Setup\\himmel\\himmel.tga", "_Setup\\himmel\\nebel.tga",
                                        "_Setup\\himmel\\sonne.tga",  "_Setup\\himmel\\sonne_Horizont.tga",
                                        "_Setup\\himmel\\mond.tga",   "_Setup\\himmel\\stern.tga"};
};

struct TSkydomeVertex {
  float x, y, z;
  platform::gfx::Color Farbe;
  float u, v;
};
static_assert(sizeof(TSkydomeVertex) == 24);

struct TStern {
  float Drehung;  // about z, radians
  float Hoehe;    // elevation, radians
  float Groesse;
};
using TSternarray = std::vector<TStern>;

class TRovuSkydome : public TRovuSkyBasis {
 public:
  static constexpr int32_t kRaster = 20;  // segments around and rings up
  static constexpr int32_t kVertexAnzahl = kRaster * kRaster;
  static constexpr int32_t kIndexAnzahl = 6 * kRaster * (kRaster - 1);
  static constexpr int32_t kSternAnzahl = 150;

  TRovuSkydome();
  ~TRovuSkydome() override;

  // 0, or platform::kFail when the gradient could not be loaded (the colour table
  // then stays at its defaults). Other missing textures are left out.
  uint32_t Laden(const TSkydomeInitInfo& info);
  uint32_t Freigeben() override;
  uint32_t Render(const platform::gfx::Rect* rechteck) override;
  void Aktualisieren(const TZeitLichtInfo& info) override;

  // The dome vertex at a turn angle and an elevation (radians).
  TSkydomeVertex KuppelVertex(float drehung, float hoehe) const;
  // Recomputes the dome's vertices and copies them into its buffer.
  void KuppelFuellen();

  std::shared_ptr<platform::gfx::VertexBuffer> Kuppelpuffer, Sternpuffer;
  std::shared_ptr<platform::gfx::IndexBuffer> Indexpuffer;
  // Indexed by the entries of TSkydomeInitInfo; entry 1 stays empty.
  std::array<std::shared_ptr<platform::gfx::Texture>, 6> Texturen;
  TSternarray Sterne;
  std::array<platform::gfx::Color, 16> Farbtabelle{};
  std::vector<TSkydomeVertex> Kuppel;
  // Every texel of the gradient is opaque: the dome replaces what lies under
  // it, which it then does without blending (the same picture for less work).
  bool VerlaufDeckend = false;

  float Breite = 0, Laenge = 0;
  float Sonnendrehung = 0;
  float Sonnenhoehe = 0;
  float Farbposition = 0;
  float Sonnenglanz = 0;
  double Tagnummer = 0;
  platform::gfx::Color Horizontfarbe = 0;
  float Dunstanteil = 0;

 private:
  void Sprite(const std::shared_ptr<platform::gfx::Texture>& textur, const platform::gfx::Matrix& welt);
  // The sprite with the haze colour and strength in its corners.
  void Sonnensprite(const std::shared_ptr<platform::gfx::Texture>& textur, const platform::gfx::Matrix& welt,
                    platform::gfx::Color dunst);
  void KuppelZeichnen();
};
