/*
 * Builds the marker's mesh from the link's length and the marker settings, and draws it unlit.
 * Laden collects 18 vertices, or 22 with the band, in a fixed order that the index table relies
 * on, then copies both into a new mesh and hands that to the object's own record. The colours are
 * settled while loading and stored in the vertices, so Render only sets device state around the
 * base class's drawing.
 */
#include "models/Rovu3DMarkerStrElement.h"

#include <array>
#include <cstring>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuRunden.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DMarkerEinstellungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

struct TMarkerVertex {
  gfx::Vector3 p;
  gfx::Color farbe;
};
// Laden copies these as raw bytes into a PosDiffuse mesh, twelve bytes of position and four of
// colour, so any padding would shift every vertex after the first.
static_assert(sizeof(TMarkerVertex) == 16);

struct TFarbe {
  float r, g, b, a;
};

// Components must lie in 0 to 1: an alpha of 0.4 becomes 102, whereas 1.01 would become 258 and
// spill into the neighbouring channel.
gfx::Color Argb(const TFarbe& f) {
  auto k = [](float v) { return uint32_t(RundenGerade(double(v) * 255.0)); };
  return (k(f.a) << 24) | (k(f.r) << 16) | (k(f.g) << 8) | k(f.b);
}

// Start, middle and end colours by the colour switch and the link's flag bits.
std::array<TFarbe, 3> Farben(bool farbig, uint32_t flags) {
  // The order of the tests decides when several bits are set: 28 wins over 27, and 27 over 29.
  if (farbig && (flags & (1u << 28))) return {{{0.7f, 1.0f, 0.7f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.7f, 0.7f, 1.0f, 1}}};
  if (farbig && (flags & (1u << 27))) return {{{0, 0.4f, 0, 1}, {0, 0, 0, 1}, {0, 0, 0.4f, 1}}};
  if (farbig && (flags & (1u << 29))) return {{{0.55f, 0.9f, 0, 1}, {0.5f, 0.2f, 0.2f, 1}, {0.3f, 0, 0.9f, 1}}};
  return {{{0, 0.9f, 0, 1}, {0, 0, 0, 1}, {0, 0, 0.9f, 1}}};
}

// Vertex 0 is the start tip, 1 to 4 its base, 5 to 12 the box, 13 to 16 the end base, 17 the end
// tip and 18 to 21 the band. The band's triangles must stay last, because without a band only the
// first 60 indices are copied.
constexpr uint16_t kDreiecke[] = {
    0,  1,  4,  0,  2,  1,  0,  3,  2,  0,  4,  3,  1,  2,  4,  2,  3,  4,   // start pyramid
    5,  12, 8,  5,  9,  12, 8,  11, 7,  8,  12, 11, 7,  10, 6,  7,  11, 10,  // middle box
    6,  9,  5,  6,  10, 9,                                                   //
    17, 15, 16, 17, 14, 15, 17, 13, 14, 17, 16, 13, 15, 13, 16, 15, 14, 13,  // end pyramid
    19, 18, 20, 19, 20, 21, 19, 20, 18, 19, 21, 20,                          // band, both faces
};

}  // namespace

TRovu3DMarkerStrElement::TRovu3DMarkerStrElement() {
  FArt = ArtGleismarker;
  VertexGroesse = 16;
}

THResult TRovu3DMarkerStrElement::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe&) {
  try {
    SubsetMarkierungen.assign(1, false);
    EigenenDatensatzAnlegen(parameter.Datei.Dateiname);
    const TMarkerEinstellungen& e = MarkerEinstellungen;
    const float L = parameter.Vorlade;
    // Keeps the two tips from overlapping on a short stretch: with a tip length of 2 and L = 3, d
    // is 1.5 and both bases meet in the middle.
    const float d = L < 2 * e.Spitzenlaenge ? L / 2 : e.Spitzenlaenge;
    const float a = e.SpitzenBreite, b = e.KastenBreite;
    const bool band = e.Band;
    const uint32_t vertexAnzahl = band ? 22 : 18, dreieckAnzahl = band ? 24 : 20;
    std::unique_ptr<gfx::Mesh> mesh;
    const gfx::Result r = gfx::Mesh::create(dreieckAnzahl, vertexAnzahl, gfx::Fvf::PosDiffuse, mesh);
    THResult ergebnis = r;
    if (gfx::succeeded(r)) {
      const auto farben = Farben(e.Farbig, parameter.Flags);
      const gfx::Color A = Argb(farben[0]), B = Argb(farben[1]), C = Argb(farben[2]);
      const gfx::Color D = Argb({farben[1].r, farben[1].g, farben[1].b, 0.4f});
      std::vector<TMarkerVertex> v;
      v.push_back({{0, 0, 0}, A});
      auto quadrat = [&](float x, float h, gfx::Color f) {
        for (const auto& [y, z] : {std::pair{h, -h}, {-h, -h}, {-h, h}, {h, h}}) v.push_back({{x, y, z}, f});
      };
      quadrat(d, a, A);
      quadrat(d, b, B);
      quadrat(L - d, b, B);
      quadrat(L - d, a, C);
      v.push_back({{L, 0, 0}, C});
      if (band) {
        const float h = parameter.sk.x, w = parameter.sk.y;
        for (const auto& [abstand, seite] : {std::pair{0.0f, -w}, {0.0f, w}, {L, -w}, {L, w}}) {
          float winkel = 0;
          TVektor punkt;
          VersatzPunkt(v[0].p, v[17].p, seite, abstand, winkel, punkt);
          punkt.z = h;
          v.push_back({punkt, D});
        }
      }
      // Must follow the band, whose points are derived from the unshifted tips. For L = 10 the x
      // range 0 to 10 becomes -5 to 5.
      for (auto& x : v) x.p.x -= L / 2;
      std::memcpy(mesh->vertexData().data(), v.data(), v.size() * sizeof(TMarkerVertex));
      std::memcpy(mesh->indices().data(), kDreiecke, size_t(dreieckAnzahl) * 3 * sizeof(uint16_t));
      EigenesMesh()->Mesh = std::move(mesh);
      Signal = parameter.Signal;
      ergebnis = kOK;
    }
    // The band has read its height and half-width from sk by now; clearing it earlier would
    // collapse the band.
    parameter.sk = {0, 0, 0};
    return ergebnis;
  } catch (...) {
    RessourcenFreigeben(nullptr);
    return platform::kFail;
  }
}

THResult TRovu3DMarkerStrElement::Render(uint32_t flags, const gfx::Matrix& welt) {
  gfx::Device* device = SzenenDevice();
  // The vertices carry colours but no normals, so they are drawn with lighting off; it is switched
  // on again afterwards whatever it was before.
  if (device) device->setRenderState(gfx::RenderState::Lighting, 0);
  VoreinstellungUebernehmen(MarkerEinstellungen.Band ? 4 : 1);
  TRovu3DXFile::Render(flags, welt);
  if (device) device->setRenderState(gfx::RenderState::Lighting, 1);
  return kOK;
}

void Rovu3DMarkerStrElementRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Gleismarker,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DMarkerStrElement>(); });
}
