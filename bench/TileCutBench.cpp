// Cutting a tile out of square grid meshes of growing size: the work grows
// with triangles x tile corners.
#include <benchmark/benchmark.h>

#include "engine3d/Rovu3DPolygonClipping.h"

namespace {

void Gitter(int n, TRovu3DVertexArray& v, TRovu3DIndexArray& idx) {
  for (int y = 0; y <= n; ++y) {
    for (int x = 0; x <= n; ++x) {
      TRovu3DVertex p;
      p.Position = {float(x), float(y), 0};
      v.push_back(p);
    }
  }
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const auto a = uint16_t(y * (n + 1) + x), b = uint16_t(a + 1), c = uint16_t(a + n + 2), d = uint16_t(a + n + 1);
      idx.insert(idx.end(), {a, b, c, a, c, d});
    }
  }
}

void BM_TileCut(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool innen = state.range(1) != 0;
  TRovu3DVertexArray v;
  TRovu3DIndexArray idx;
  Gitter(n, v, idx);
  // A skewed quadrilateral over the middle third of the grid.
  const float a = float(n) / 3, b = 2 * float(n) / 3;
  TRovu3DVertexArray kachel(4);
  kachel[0].Position = {a + 0.3f, a + 0.2f, 0};
  kachel[1].Position = {b + 0.7f, a + 0.4f, 0};
  kachel[2].Position = {b + 0.5f, b + 0.6f, 0};
  kachel[3].Position = {a + 0.1f, b + 0.4f, 0};
  for (auto _ : state) {
    TRovu3DVertexArray aus;
    TRovu3DIndexArray ausIdx;
    benchmark::DoNotOptimize(PolygonSchnittNeu(v, idx, kachel, innen, false, aus, ausIdx));
    benchmark::DoNotOptimize(ausIdx.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(idx.size() / 3));
}
BENCHMARK(BM_TileCut)->ArgsProduct({{8, 32, 96}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
