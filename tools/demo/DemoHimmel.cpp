// The sky dome's pictures below the data folder, "_Setup\himmel\*.tga", as
// the route modules name them: the colour gradient of the dome (columns from
// a high sun through sunset to night, rows from the zenith down to the
// horizon) and the sprites of sun, sun at the horizon, moon and stars, and
// the haze.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/TextureFile.h"

namespace {

namespace gfx = platform::gfx;

struct TFarbe {
  float r, g, b;
};

TFarbe Mischen(TFarbe a, TFarbe b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A picture of `n` x `n` pixels from a function of (x, y) in [0, 1] giving colour and opacity.
template <class F>
bool Bild(const std::string& ordner, const char* name, uint32_t n, F pixel) {
  gfx::Image bild;
  bild.width = bild.height = n;
  bild.format = gfx::Format::A8R8G8B8;
  bild.levels.emplace_back(size_t(n) * n * 4);
  for (uint32_t y = 0; y < n; ++y) {
    for (uint32_t x = 0; x < n; ++x) {
      float a = 1;
      const TFarbe c = pixel((float(x) + 0.5f) / float(n), (float(y) + 0.5f) / float(n), a);
      uint8_t* p = bild.levels[0].data() + (size_t(y) * n + x) * 4;
      const auto b8 = [](float v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f)); };
      p[0] = b8(c.b);
      p[1] = b8(c.g);
      p[2] = b8(c.r);
      p[3] = b8(a * 255);
    }
  }
  return gfx::succeeded(gfx::saveTextureFile(ordner + "_setup/himmel/" + name, gfx::ImageFileFormat::Tga, bild));
}

// A round sprite: full in the middle, fading out towards the edge.
bool ScheibeHimmel(const std::string& ordner, const char* name, TFarbe farbe, float kern) {
  return Bild(ordner, name, 32, [&](float x, float y, float& a) {
    const float r = std::hypot(x - 0.5f, y - 0.5f) * 2;
    a = r <= kern ? 1 : std::max(0.0f, 1 - (r - kern) / (1 - kern));
    a *= a;
    return farbe;
  });
}

}  // namespace

bool DemoHimmelSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "_setup/himmel/");
  // Columns: 0 the sun high up, about 0.21 the sun at the horizon, from
  // about 0.5 night.
  struct TStufe {
    float u;
    TFarbe zenit, horizont;
  };
  const std::array<TStufe, 5> stufen = {TStufe{0.0f, {48, 110, 210}, {175, 205, 238}},
                                        {0.12f, {60, 110, 190}, {205, 200, 200}},
                                        {0.21f, {45, 60, 125}, {235, 140, 70}},
                                        {0.35f, {20, 25, 60}, {70, 50, 70}},
                                        {0.49f, {4, 6, 18}, {14, 18, 36}}};
  const auto verlauf = [&](float u, float v, float&) {
    size_t i = 0;
    while (i + 1 < stufen.size() && stufen[i + 1].u < u) ++i;
    const TStufe& a = stufen[i];
    const TStufe& b = stufen[std::min(i + 1, stufen.size() - 1)];
    const float t = b.u > a.u ? std::clamp((u - a.u) / (b.u - a.u), 0.0f, 1.0f) : 0;
    // Rows: the zenith at the top, the horizon at the bottom.
    return Mischen(Mischen(a.zenit, b.zenit, t), Mischen(a.horizont, b.horizont, t), v * v);
  };
  return Bild(ordner, "himmel.tga", 64, verlauf) &&
         Bild(ordner, "nebel.tga", 16, [](float, float, float&) { return TFarbe{200, 205, 210}; }) &&
         ScheibeHimmel(ordner, "sonne.tga", {255, 250, 225}, 0.35f) &&
         ScheibeHimmel(ordner, "sonne_Horizont.tga", {255, 150, 60}, 0.4f) &&
         ScheibeHimmel(ordner, "mond.tga", {225, 228, 235}, 0.6f) &&
         ScheibeHimmel(ordner, "stern.tga", {255, 255, 255}, 0.15f);
}
