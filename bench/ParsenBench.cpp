// The value readers of data files, on the texts the writer writes: every
// number, date and colour attribute of a loaded file goes through them, about
// 165,000 calls for a 3 MiB route module. Each benchmark reads a table of
// such texts once per iteration; items are texts, so the figure per item is
// the time of one call. A gain here need not carry over to the load of a
// data file (bench_xml_load), where other code competes for the caches and
// the branch predictor: reading eight digits at once won here and lost there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "BenchGroessen.h"

#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"

namespace {

constexpr size_t kAnzahl = 4096;

// kAnzahl texts, each the writer's text of a value drawn from a random word.
template <typename Text>
std::vector<std::string> Tabelle(uint64_t zustand, Text text) {
  std::vector<std::string> texte;
  for (size_t i = 0; i < kAnzahl; ++i) {
    zustand ^= zustand << 13, zustand ^= zustand >> 7, zustand ^= zustand << 17;
    texte.push_back(text(zustand));
  }
  return texte;
}

// Floats as a route file holds them: lengths, positions and angles from a
// thousandth to some ten thousands, either sign.
float Single(uint64_t z) {
  float wert = static_cast<float>(z % 2000000) / 1000.0f - 1000.0f;
  if (z >> 40 & 1) wert *= 10.0f;
  if (z >> 41 & 1) wert /= 300.0f;
  return wert;
}

std::vector<std::string> SingleTexte() {
  return Tabelle(0x9E3779B97F4A7C15ull, [](uint64_t z) { return TRovuXML::SingleText(Single(z)); });
}

std::vector<std::string> SingleGenauTexte() {
  return Tabelle(0x9E3779B97F4A7C15ull, [](uint64_t z) { return TRovuXML::SingleGenauText(Single(z)); });
}

// Dates of a timetable: half with a time of day, half midnight.
std::vector<std::string> DatumTexte() {
  return Tabelle(0x2545F4914F6CDD1Dull, [](uint64_t z) {
    double tage = 40000.0 + static_cast<double>(z % 10000);
    if (z >> 32 & 1) tage += static_cast<double>(z >> 40 & 0xFFFF) / 86400.0;
    return TRovuXML::DatumZeitText(tage);
  });
}

// Counts and numbers of every size up to the largest, a few negative.
std::vector<std::string> IntegerTexte() {
  return Tabelle(0x6A09E667F3BCC909ull, [](uint64_t z) {
    const auto betrag = static_cast<int32_t>((z & 0x7FFFFFFF) >> (z >> 32 & 31));
    return TRovuXML::IntegerText((z >> 40 & 7) == 0 ? -betrag : betrag);
  });
}

std::vector<std::string> Int64Texte() {
  return Tabelle(0xBB67AE8584CAA73Bull,
                 [](uint64_t z) { return TRovuXML::Int64Text(static_cast<int64_t>(z >> (1 + (z & 63) % 40))); });
}

std::vector<std::string> FarbeTexte() {
  return Tabelle(0x3C6EF372FE94F82Bull, [](uint64_t z) { return TRovuXML::FarbeText(static_cast<uint32_t>(z)); });
}

// How the texts are read: in the table's order; in a random order, so the
// branch predictor cannot learn the sequence of shapes; or in that order with
// each read waiting for the value before it, as a loader that uses every
// value at once would (the time per item is then the latency of one read).
enum Art : int64_t { kDerReiheNach = 0, kZufaellig = 1, kKette = 2 };

template <typename Wert>
auto Bits(Wert wert) {
  return std::bit_cast<std::conditional_t<sizeof(Wert) == 8, uint64_t, uint32_t>>(wert);
}

// Reads every text of the table once per iteration.
template <typename Leser>
void BM_Lesen(benchmark::State& state, std::vector<std::string> (*tabelle)(), Leser leser) {
  const std::vector<std::string> texte = tabelle();
  const size_t n = std::bit_floor(static_cast<size_t>(BenchGroesse(static_cast<int64_t>(texte.size()), 16)));
  std::vector<uint32_t> folge(n);
  std::iota(folge.begin(), folge.end(), 0u);
  if (state.range(0) != kDerReiheNach) std::shuffle(folge.begin(), folge.end(), std::mt19937(42));
  // Zero, but not to the compiler: in a chain the next index depends on the value read.
  uint64_t null = 0;
  benchmark::DoNotOptimize(null);
  const bool kette = state.range(0) == kKette;
  for (auto _ : state) {
    uint64_t weiter = 0;
    for (size_t i = 0; i < n; ++i) {
      const auto wert = leser(texte[folge[(i + weiter) & (n - 1)]]);
      benchmark::DoNotOptimize(wert);
      if (kette) weiter = Bits(wert) & null;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

}  // namespace

#define ROVU_PARSEN_BENCH(name, tabelle, leser) \
  BENCHMARK_CAPTURE(BM_Lesen, name, tabelle, leser)->ArgName("Art")->DenseRange(0, 2)->MinTime(BenchMindestzeit(0.3))

ROVU_PARSEN_BENCH(ReadSingle, SingleTexte, static_cast<float (*)(std::string_view)>(ReadSingle));
ROVU_PARSEN_BENCH(ReadSingleGenau, SingleGenauTexte, static_cast<float (*)(std::string_view)>(ReadSingle));
ROVU_PARSEN_BENCH(ReadDateTime, DatumTexte, ReadDateTime);
ROVU_PARSEN_BENCH(ReadInteger, IntegerTexte, static_cast<int32_t (*)(std::string_view)>(ReadInteger));
ROVU_PARSEN_BENCH(ReadInt64, Int64Texte, ReadInt64);
ROVU_PARSEN_BENCH(ReadFarbe, FarbeTexte, ReadFarbe);
