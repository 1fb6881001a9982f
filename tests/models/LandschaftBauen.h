#pragma once
// Landscape records built in memory for the editing tests: subsets from
// vertex and index arrays, with a kind and a render-flag preset.
#include <string>
#include <vector>

#include "LandschaftTestFixture.h"
#include "foundation/Rovu3D3DStandardoperationen.h"

namespace landschafttest {

inline TRovu3DVertex Punkt(float x, float y, float z = 0, float u = 0, float v = 0) {
  TRovu3DVertex p;
  p.Position = {x, y, z};
  p.Normale = {0, 0, 1};
  p.tu = u;
  p.tv = v;
  return p;
}

// Appends a subset to `objekt` (creating its record in `listen` when it has none).
inline void SubsetAnlegen(TRovu3DRovuLS3Datei& objekt, TGlobaleListen& listen, const TRovu3DVertexArray& v,
                          const TRovu3DIndexArray& i, uint8_t ls3Typ = 4, uint8_t voreinstellung = 1,
                          uint32_t farbe = 0xFFFFFFFF) {
  if (!objekt.LS3) objekt.LS3Anlegen("Test.ls3", listen);
  // A name of its own, so that no two test objects share a mesh record.
  static int zaehler = 0;
  TRovu3DMesh* mesh = listen.Meshes->Anfordern("BAU%" + std::to_string(zaehler++));
  mesh->RenderFlags.TexVoreinstellung = voreinstellung;
  auto info = std::make_unique<TRovu3DMaterialLS>();
  const auto c = FarbeABGRZuColorValue(farbe);
  info->Material = listen.Materials->Hinzufuegen(c, c, {}, {}, 0);
  info->ls3Typ = ls3Typ;
  objekt.SubsetHinzufuegen(mesh, nullptr, std::move(info), nullptr);
  objekt.SubsetsBenennen();
  objekt.MeshAufbauen(v, i, objekt.SubsetAnzahl() - 1);
}

// A band of `n` triangles along x: vertices (k, 0) and (k, 1), each quad two triangles.
inline void Band(size_t quads, TRovu3DVertexArray& v, TRovu3DIndexArray& i, float breite = 1, float laenge = 1) {
  for (size_t k = 0; k <= quads; ++k) {
    v.push_back(Punkt(float(k) * laenge, 0));
    v.push_back(Punkt(float(k) * laenge, breite));
  }
  for (size_t k = 0; k < quads; ++k) {
    const auto a = uint16_t(2 * k), b = uint16_t(2 * k + 1), c = uint16_t(2 * k + 2), d = uint16_t(2 * k + 3);
    i.insert(i.end(), {a, c, b, b, c, d});
  }
}

}  // namespace landschafttest
