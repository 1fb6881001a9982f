// The pictures the run shows over the 3D output, below the program folder's
// "_InstSetup": the loading picture and the status icons (departure, pause,
// time lapse, autopilot), drawn here pixel by pixel and written as DDS.
#include <cmath>
#include <cstdio>
#include <functional>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/TextureFile.h"

namespace {

namespace gfx = platform::gfx;
using FarbeEinblendungen = uint32_t;  // ARGB

bool BildEinblendungen(const std::string& ordner, const char* name, uint32_t groesse,
          const std::function<FarbeEinblendungen(float x, float y)>& pixel) {
  gfx::Image bild;
  bild.width = bild.height = groesse;
  bild.format = gfx::Format::A8R8G8B8;
  std::vector<uint8_t> daten(static_cast<size_t>(groesse) * groesse * 4);
  for (uint32_t y = 0; y < groesse; ++y) {
    for (uint32_t x = 0; x < groesse; ++x) {
      // Coordinates 0..1 at the pixel centres.
      const float g = static_cast<float>(groesse);
      const FarbeEinblendungen f = pixel((static_cast<float>(x) + 0.5f) / g, (static_cast<float>(y) + 0.5f) / g);
      uint8_t* p = &daten[(static_cast<size_t>(y) * groesse + x) * 4];
      p[0] = f & 0xFF;
      p[1] = (f >> 8) & 0xFF;
      p[2] = (f >> 16) & 0xFF;
      p[3] = static_cast<uint8_t>(f >> 24);
    }
  }
  bild.levels.push_back(std::move(daten));
  const std::string pfad = ordner + "_InstSetup/" + name;
  VerzeichnisseAnlegen(pfad);
  if (gfx::saveTextureFile(pfad, gfx::ImageFileFormat::Dds, bild) != gfx::kOk) {
    std::fprintf(stderr, "rovu_demo_gen: %s nicht geschrieben\n", pfad.c_str());
    return false;
  }
  return true;
}

bool InKreis(float x, float y, float r) { return (x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f) <= r * r; }

}  // namespace

bool DemoEinblendungenSchreiben(const std::string& ordner) {
  bool ok = true;
  // Loading picture: a track running into the distance under a blue sky.
  ok &= BildEinblendungen(ordner, "ladebild.dds", 256, [](float x, float y) -> FarbeEinblendungen {
    if (y < 0.55f) return 0xFF000000u | (static_cast<uint32_t>(120 + 100 * y) << 16) |
                          (static_cast<uint32_t>(170 + 80 * y) << 8) | 0xF0u;
    const float t = (y - 0.55f) / 0.45f;  // 0 at the horizon, 1 at the bottom
    const float mitte = 0.5f, spur = 0.04f + 0.30f * t;
    const float links = mitte - spur, rechts = mitte + spur, breite = 0.004f + 0.02f * t;
    if (std::abs(x - links) < breite || std::abs(x - rechts) < breite) return 0xFFB0B0B8u;
    if (std::abs(x - mitte) < spur + 0.06f * t) return 0xFF8A7A66u;  // track bed
    return 0xFF4E8A3Cu;
  });
  // Ready to depart: a green disc with a white arrow to the right.
  ok &= BildEinblendungen(ordner, "abfahrt.dds", 64, [](float x, float y) -> FarbeEinblendungen {
    if (!InKreis(x, y, 0.48f)) return 0;
    const bool pfeil = (x > 0.25f && x < 0.55f && std::abs(y - 0.5f) < 0.08f) ||
                       (x >= 0.55f && x < 0.78f && std::abs(y - 0.5f) < 0.78f - x);
    return pfeil ? 0xFFFFFFFFu : 0xFF2E9E3Eu;
  });
  // Pause: two white bars on red.
  ok &= BildEinblendungen(ordner, "Pause.dds", 16, [](float x, float y) -> FarbeEinblendungen {
    const bool balken = y > 0.2f && y < 0.8f && ((x > 0.25f && x < 0.42f) || (x > 0.58f && x < 0.75f));
    return balken ? 0xFFFFFFFFu : 0xFFC62828u;
  });
  // Time lapse: two white triangles on orange.
  ok &= BildEinblendungen(ordner, "Zeitraffer.dds", 16, [](float x, float y) -> FarbeEinblendungen {
    const float dx = x < 0.5f ? x - 0.1f : x - 0.5f;
    const bool dreieck = dx > 0 && dx < 0.4f && std::abs(y - 0.5f) < 0.35f * (1 - dx / 0.4f);
    return dreieck ? 0xFFFFFFFFu : 0xFFEF8C00u;
  });
  // Autopilot: a white ring on blue.
  ok &= BildEinblendungen(ordner, "Autopilot.dds", 16, [](float x, float y) -> FarbeEinblendungen {
    const bool ring = InKreis(x, y, 0.36f) && !InKreis(x, y, 0.2f);
    return ring ? 0xFFFFFFFFu : 0xFF1565C0u;
  });
  return ok;
}
