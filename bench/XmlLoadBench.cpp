// Reading data files: every route module, landscape and vehicle goes through
// the data-file base, so the load's throughput bounds loading times. The
// yardstick is pugixml's bare parse of the same file (a DOM, no objects);
// the goal is our full load into objects at no more than twice its time.
//
// The data is generated here: a route-like file of elements with attributes
// of every value kind, nested vectors, events and render-flag blocks, at
// 5 and 50 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "TempDir.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXMLObjekt.h"

namespace {

struct TElement {
  int32_t Nr = 0;
  int64_t Kennung = 0;
  float Laenge = 0;
  float Kruemmung = 0;
  uint32_t Farbe = 0;
  double Datum = 0;
  bool Aktiv = false;
  std::string Name;
  platform::gfx::Vector3 p, phi;
  TEreignisArray Ereignisse;
  TMeshRenderFlags Flags;
};

class TBenchStrecke : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Strecke"; }

  std::deque<TElement> Elemente;

  bool Lesen(const TParse& item, void* daten) override {
    if (IstKnoten(item) && item.Name == "Element") {
      Elemente.emplace_back();
      KnotenLesen(&Elemente.back(), [this](const TParse& p, void* d) {
        return ElementLesen(p, *static_cast<TElement*>(d));
      });
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }

  bool ElementLesen(const TParse& item, TElement& e) {
    const std::string& n = item.Name;
    if (IstKnoten(item)) {
      if (n == "p" || n == "phi") {
        KnotenLesen(n == "p" ? &e.p : &e.phi, [this](const TParse& i, void* d) {
          return VektorLesen(i, *static_cast<platform::gfx::Vector3*>(d));
        });
        return true;
      }
      if (n == "Ereignis") return EreignisLesen(e.Ereignisse);
      if (n == "Render") {
        KnotenLesen(&e.Flags, [this](const TParse& i, void* d) {
          return RenderFlagsLesen(i, *static_cast<TMeshRenderFlags*>(d));
        });
        return true;
      }
      return false;
    }
    const std::string& w = item.Wert;
    if (n == "Nr") e.Nr = ReadInteger(w);
    else if (n == "Kennung") e.Kennung = ReadInt64(w);
    else if (n == "Laenge") e.Laenge = ReadSingle(w);
    else if (n == "Kruemmung") e.Kruemmung = ReadSingle(w);
    else if (n == "Farbe") e.Farbe = ReadFarbe(w);
    else if (n == "Datum") e.Datum = ReadDateTime(w);
    else if (n == "Aktiv") e.Aktiv = ReadBoolean(w);
    else if (n == "Name") e.Name = w;
    else return false;
    return true;
  }

  bool Schreiben(void* daten) override {
    for (const TElement& e : Elemente) {
      KnotenSchreiben("Element", daten, [this, &e](void*) {
        SchreibeInteger("Nr", e.Nr);
        SchreibeInt64("Kennung", e.Kennung);
        SchreibeSingle("Laenge", e.Laenge);
        SchreibeSingleGenau("Kruemmung", e.Kruemmung);
        SchreibeFarbe("Farbe", e.Farbe);
        SchreibeDatumZeit("Datum", e.Datum);
        SchreibeBoolean("Aktiv", e.Aktiv);
        SchreibeString("Name", e.Name);
        KnotenSchreiben("p", nullptr, [this, &e](void*) { return VektorSchreibenGenau(e.p); });
        KnotenSchreiben("phi", nullptr, [this, &e](void*) { return VektorSchreiben(e.phi); });
        EreignisseSchreiben(e.Ereignisse);
        if (e.Nr % 8 == 0) KnotenSchreiben("Render", nullptr, [this, &e](void*) { return RenderFlagsSchreiben(e.Flags); });
        return true;
      });
    }
    return !Elemente.empty();
  }
};

// The generated files, one per size in MB, made once per run.
const std::filesystem::path& Datei(int64_t megabyte) {
  static testsupport::TempDir ordner;
  static std::map<int64_t, std::filesystem::path> dateien;
  auto& pfad = dateien[megabyte];
  if (!pfad.empty()) return pfad;
  pfad = ordner / ("strecke" + std::to_string(megabyte) + ".st3");
  TBenchStrecke s;
  const int64_t anzahl = megabyte * 1024 * 1024 / 560;
  s.Elemente.resize(static_cast<size_t>(anzahl));
  for (int64_t i = 0; i < anzahl; ++i) {
    TElement& e = s.Elemente[static_cast<size_t>(i)];
    const float f = static_cast<float>(i);
    e.Nr = static_cast<int32_t>(i + 1);
    e.Kennung = 10000000000LL + i;
    e.Laenge = 12.5f + f * 0.01f;
    e.Kruemmung = 1.0f / (300.0f + f);
    e.Farbe = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    e.Datum = 45000.0 + static_cast<double>(i % 1000) / 7.0;
    e.Aktiv = i % 3 == 0;
    e.Name = "Gleis " + std::to_string(i) + (i % 5 == 0 ? " <Bf \"Nord\">" : " Müllerstraße");
    e.p = {f * 1.5f, -f * 0.25f, 100.0f + f * 0.001f};
    e.phi = {0.0f, 0.001f * f, 3.14159f};
    e.Ereignisse = {{1, 22.2222f, ""}};
    if (i % 4 == 0) e.Ereignisse.push_back({19, 0.0f, "Beschreibung " + std::to_string(i)});
    e.Flags.SHADEMODE = 2;
    e.Flags.ALPHABLENDENABLE = true;
    e.Flags.TexturStufen[0].COLOROP = 4;
  }
  s.SpeichernDatei("", pfad.string(), nullptr);
  return pfad;
}

double Sekunden(const std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double RovuLaden(const std::filesystem::path& pfad) {
  const auto start = std::chrono::steady_clock::now();
  TBenchStrecke s;
  s.LadenDatei("", pfad.string(), nullptr);
  benchmark::DoNotOptimize(s.Elemente.size());
  return Sekunden(std::chrono::steady_clock::now() - start);
}

double PugiParsen(const std::filesystem::path& pfad) {
  const auto start = std::chrono::steady_clock::now();
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(pfad.c_str());
  if (!r) std::fprintf(stderr, "pugixml: %s at %td\n", r.description(), r.offset);
  benchmark::DoNotOptimize(r.status);
  return Sekunden(std::chrono::steady_clock::now() - start);
}

void Durchsatz(benchmark::State& state, double sekunden, int64_t bytes) {
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6 / sekunden);
}

}  // namespace

// Our full load into objects.
static void BM_RovuXMLObjektLaden(benchmark::State& state) {
  const auto& pfad = Datei(state.range(0));
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(pfad));
  double summe = 0;
  for (auto _ : state) {
    const double s = RovuLaden(pfad);
    state.SetIterationTime(s);
    summe += s;
  }
  Durchsatz(state, summe / static_cast<double>(state.iterations()), bytes);
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_RovuXMLObjektLaden)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// pugixml's bare parse of the same file.
static void BM_PugixmlParsen(benchmark::State& state) {
  const auto& pfad = Datei(state.range(0));
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(pfad));
  double summe = 0;
  for (auto _ : state) {
    const double s = PugiParsen(pfad);
    state.SetIterationTime(s);
    summe += s;
  }
  Durchsatz(state, summe / static_cast<double>(state.iterations()), bytes);
  state.SetBytesProcessed(bytes * state.iterations());
}
BENCHMARK(BM_PugixmlParsen)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn; "Verhaeltnis" is our time over pugixml's (goal: <= 2).
static void BM_Verhaeltnis(benchmark::State& state) {
  const auto& pfad = Datei(state.range(0));
  double rovu = 0, pugi = 0;
  for (auto _ : state) {
    const double r = RovuLaden(pfad);
    const double p = PugiParsen(pfad);
    state.SetIterationTime(r + p);
    rovu += r;
    pugi += p;
  }
  state.counters["Verhaeltnis"] = benchmark::Counter(rovu / pugi);
  // Each side's own share, to tell which one the interleaving moves.
  const auto bytes = static_cast<double>(std::filesystem::file_size(pfad));
  const auto n = static_cast<double>(state.iterations());
  state.counters["Rovu MB/s"] = benchmark::Counter(bytes / 1e6 / (rovu / n));
  state.counters["Pugi MB/s"] = benchmark::Counter(bytes / 1e6 / (pugi / n));
}
BENCHMARK(BM_Verhaeltnis)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
