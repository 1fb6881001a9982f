// Reading data files: every route module, landscape and vehicle goes through
// the data-file base, so the load's throughput bounds loading times. Two
// yardsticks: pugixml's bare parse of the same file (a tree of texts, no
// objects), which our full load into objects may take at most 1.8 times; and
// the same load done with pugixml, its parse followed by the same objects
// built from its tree by the same reading code, so that only the readers
// differ: what a program reading its files with pugixml would wait for.
//
// The data is generated here: a route-like file of elements with attributes
// of every value kind, nested vectors, events and render-flag blocks, at
// 3, 30 and 100 MiB (a real route module is about 3).
//
// Both sides run with freed memory kept in the process and one untimed load
// each first (BenchSpeicher.h): what is compared is parsing and building,
// not how fast this machine hands out fresh pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "BenchGroessen.h"
#include "BenchSpeicher.h"
#include "TempDir.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuXML.h"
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
    if (IstKnoten(item) && std::string_view(item.Name) == "Element") {
      Elemente.emplace_back();
      KnotenLesen(&Elemente.back(), [this](const TParse& p, void* d) {
        return ElementLesen(p, *static_cast<TElement*>(d));
      });
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }

  // Taken into both its callers, the streaming handler and the tree reader,
  // so that neither side pays a call the other does not.
  [[gnu::always_inline]] inline bool ElementLesen(const TParse& item, TElement& e) {
    const TXMLText n = item.Name;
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
    const TXMLText w = item.Wert;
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

  // The same objects from pugixml's tree: each attribute goes as an item to
  // the reading code the streaming load calls, each child element is read as
  // that code's element readers read it.
  void AusBaumLesen(const pugi::xml_node& wurzel) {
    for (const pugi::xml_node teil : wurzel.children()) {
      const std::string_view n = teil.name();
      if (n == "Info") {
        AttributeLesen(teil, [this](const TParse& p) { InfoLesen(p, nullptr); });
        for (const pugi::xml_node a : teil.children("AutorEintrag")) {
          AttributeLesen(a, [this, &autor = Info.Autoren.emplace_back()](const TParse& p) { AutorLesen(p, autor); });
        }
        Versionspruefung();
      } else if (n == DateiTyp()) {
        for (const pugi::xml_node e : teil.children()) {
          if (std::string_view(e.name()) == "Element") ElementAusBaum(e, Elemente.emplace_back());
        }
      }
    }
  }

  void ElementAusBaum(const pugi::xml_node& knoten, TElement& e) {
    AttributeLesen(knoten, [this, &e](const TParse& p) { ElementLesen(p, e); });
    for (const pugi::xml_node k : knoten.children()) {
      const std::string_view n = k.name();
      if (n == "p" || n == "phi") {
        platform::gfx::Vector3& v = n == "p" ? e.p : e.phi;
        AttributeLesen(k, [this, &v](const TParse& p) { VektorLesen(p, v); });
      } else if (n == "Ereignis") {
        // As the streaming reader's event list: room for two, read in place,
        // dropped without a number.
        if (e.Ereignisse.capacity() < 2) e.Ereignisse.reserve(2);
        TEreignis& ereignis = e.Ereignisse.emplace_back();
        AttributeLesen(k, [this, &ereignis](const TParse& p) { EreignisAttributeLesen(p, ereignis); });
        if ((ereignis.Er == 27 || ereignis.Er == 1000027) && ereignis.Beschr.empty()) ereignis.Beschr = Info.Dateiname;
        if (ereignis.Er == 0) e.Ereignisse.pop_back();
        else if (ereignis.Er == 3045) ereignis.Er = 31;
      } else if (n == "Render") {
        AttributeLesen(k, [this, &e](const TParse& p) { RenderFlagsLesen(p, e.Flags); });
        for (const pugi::xml_node stufe : k.children()) {
          const std::string_view s = stufe.name();
          const size_t i = s == "SubSetTexFlags" ? 0 : s == "SubSetTexFlags2" ? 1 : s == "SubSetTexFlags3" ? 2 : 3;
          if (i < 3) {
            TTexturStufe& t = e.Flags.TexturStufen[i];
            AttributeLesen(stufe, [this, &t](const TParse& p) { TexturStufeLesen(p, t); });
          }
        }
      }
    }
  }

  // Hands every attribute of `knoten` to `lesen` as the item our reader would.
  template <class Lesen>
  static void AttributeLesen(const pugi::xml_node& knoten, Lesen lesen) {
    for (const pugi::xml_attribute a : knoten.attributes()) {
      lesen(TParse{TXMLText(std::string_view(a.name())), TXMLText(std::string_view(a.value()))});
    }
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

// Writes a file of `anzahl` generated elements.
void Schreiben(const std::filesystem::path& pfad, int64_t anzahl) {
  TBenchStrecke s;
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
}

// The generated file of the given size in KiB, made once per run: a sample
// tells the bytes per element, so the file comes out at the size named.
const std::filesystem::path& Datei(int64_t kib) {
  static testsupport::TempDir ordner;
  static std::map<int64_t, std::filesystem::path> dateien;
  auto& pfad = dateien[kib];
  if (!pfad.empty()) return pfad;
  const auto probe = ordner / "probe.st3";
  constexpr int64_t kProbe = 2000;
  Schreiben(probe, kProbe);
  const auto jeElement = static_cast<double>(std::filesystem::file_size(probe)) / kProbe;
  pfad = ordner / ("strecke" + std::to_string(kib) + ".st3");
  Schreiben(pfad, std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(kib) * 1024 / jeElement)));
  return pfad;
}

double Sekunden(const std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The processor time this thread has had, in seconds: on a loaded machine
// the wall time of either side holds whatever time other processes took the
// core, the processor time only the side's own work.
double ThreadSekunden() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Each side's processor time of its last load, beside the wall time it returns.
double g_prozessorSekunden = 0;

// Our full load into objects; `elemente` gets the elements read.
double RovuLaden(const std::filesystem::path& pfad, size_t& elemente) {
  const auto start = std::chrono::steady_clock::now();
  const double prozessor = ThreadSekunden();
  TBenchStrecke s;
  s.LadenDatei("", pfad.string(), nullptr);
  elemente = s.Elemente.size();
  g_prozessorSekunden = ThreadSekunden() - prozessor;
  return Sekunden(std::chrono::steady_clock::now() - start);
}

// pugixml's bare parse; `elemente` gets the element nodes below the
// document's root, counted after the clock stops.
double PugiParsen(const std::filesystem::path& pfad, size_t& elemente) {
  const auto start = std::chrono::steady_clock::now();
  const double prozessor = ThreadSekunden();
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(pfad.c_str());
  benchmark::DoNotOptimize(r.status);
  g_prozessorSekunden = ThreadSekunden() - prozessor;
  const double sekunden = Sekunden(std::chrono::steady_clock::now() - start);
  elemente = 0;
  if (!r) {
    std::fprintf(stderr, "pugixml: %s at %td\n", r.description(), r.offset);
    return sekunden;
  }
  for (pugi::xml_node teil : doc.document_element().children()) {
    for (pugi::xml_node n : teil.children("Element")) {
      (void)n;
      ++elemente;
    }
  }
  return sekunden;
}

// The same load through pugixml: its parse, then the same objects built from
// its tree; `elemente` gets the elements read. The tree and the objects are
// freed after the clock stops, as our side's objects are.
double PugiObjekteLaden(const std::filesystem::path& pfad, size_t& elemente) {
  const auto start = std::chrono::steady_clock::now();
  const double prozessor = ThreadSekunden();
  TBenchStrecke s;
  pugi::xml_document doc;
  if (const pugi::xml_parse_result r = doc.load_file(pfad.c_str()); !r) {
    std::fprintf(stderr, "pugixml: %s at %td\n", r.description(), r.offset);
  } else {
    s.AusBaumLesen(doc.child("Rovu"));
  }
  elemente = s.Elemente.size();
  g_prozessorSekunden = ThreadSekunden() - prozessor;
  return Sekunden(std::chrono::steady_clock::now() - start);
}

// True when both loads built the same objects from the file: checked once,
// untimed, before the two are compared.
bool GleicheObjekte(const std::filesystem::path& pfad) {
  TBenchStrecke rovu, pugi;
  rovu.LadenDatei("", pfad.string(), nullptr);
  pugi::xml_document doc;
  if (!doc.load_file(pfad.c_str())) return false;
  pugi.AusBaumLesen(doc.child("Rovu"));
  const auto gleich = [](const platform::gfx::Vector3& a, const platform::gfx::Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  return rovu.Elemente.size() == pugi.Elemente.size() &&
         std::equal(rovu.Elemente.begin(), rovu.Elemente.end(), pugi.Elemente.begin(),
                    [&gleich](const TElement& a, const TElement& b) {
                      return a.Nr == b.Nr && a.Kennung == b.Kennung && a.Laenge == b.Laenge &&
                             a.Kruemmung == b.Kruemmung && a.Farbe == b.Farbe && a.Datum == b.Datum &&
                             a.Aktiv == b.Aktiv && a.Name == b.Name && gleich(a.p, b.p) && gleich(a.phi, b.phi) &&
                             a.Flags == b.Flags &&
                             std::equal(a.Ereignisse.begin(), a.Ereignisse.end(), b.Ereignisse.begin(),
                                        b.Ereignisse.end(), [](const TEreignis& x, const TEreignis& y) {
                                          return x.Er == y.Er && x.Wert == y.Wert && x.Beschr == y.Beschr;
                                        });
                    });
}

// The reader alone, with a handler that takes every item and reads every
// element's content: what the reading objects add is left out.
double NurLesen(const std::filesystem::path& pfad, size_t& elemente) {
  const auto start = std::chrono::steady_clock::now();
  const double prozessor = ThreadSekunden();
  TRovuXML xml;
  elemente = 0;
  const std::string name = pfad.string();
  std::function<bool(const TParse&, void*)> alles;
  alles = [&](const TParse& item, void*) {
    if (IstKnoten(item)) {
      if (item.Name == "Element") ++elemente;
      xml.Parsen(nullptr, name, alles);
    }
    return true;
  };
  xml.Laden("", name, nullptr, alles);
  g_prozessorSekunden = ThreadSekunden() - prozessor;
  return Sekunden(std::chrono::steady_clock::now() - start);
}

// Runs both sides in turn, each first every other time so neither always
// finds the other's leftovers in the caches, and checks they read the same
// elements. False, with the benchmark stopped, when they did not.
template <class Rovu, class Pugi>
bool Messen(benchmark::State& state, const std::filesystem::path& pfad, Rovu rovuLaden, Pugi pugiSeite) {
  double rovu = 0, pugi = 0, rovuProzessor = 0, pugiProzessor = 0;
  size_t rovuElemente = 0, pugiElemente = 0;
  bool pugiZuerst = false;
  BenchSpeicherBehalten();
  pugiSeite(pfad, pugiElemente);
  rovuLaden(pfad, rovuElemente);
  for (auto _ : state) {
    double p = 0;
    const auto pugiLaden = [&] {
      p = pugiSeite(pfad, pugiElemente);
      pugiProzessor += g_prozessorSekunden;
    };
    if (pugiZuerst) pugiLaden();
    const double r = rovuLaden(pfad, rovuElemente);
    rovuProzessor += g_prozessorSekunden;
    if (!pugiZuerst) pugiLaden();
    pugiZuerst = !pugiZuerst;
    state.SetIterationTime(r + p);
    rovu += r;
    pugi += p;
    if (rovuElemente == 0 || rovuElemente != pugiElemente) {
      state.SkipWithError(("the two sides read different files: " + std::to_string(rovuElemente) + " and " +
                           std::to_string(pugiElemente) + " elements")
                              .c_str());
      return false;
    }
  }
  state.counters["Verhaeltnis"] = benchmark::Counter(rovu / pugi);
  // The same over processor time: what to judge by while other work loads the machine.
  state.counters["CPU-Verhaeltnis"] = benchmark::Counter(rovuProzessor / pugiProzessor);
  // Each side's own share, to tell which one the interleaving moves.
  const auto bytes = static_cast<double>(std::filesystem::file_size(pfad));
  const auto n = static_cast<double>(state.iterations());
  state.counters["MB"] = benchmark::Counter(bytes / 1e6);
  state.counters["Rovu MB/s"] = benchmark::Counter(bytes / 1e6 / (rovu / n));
  state.counters["Pugi MB/s"] = benchmark::Counter(bytes / 1e6 / (pugi / n));
  return true;
}

// The files of 3, 30 and 100 MiB, each side timed by hand.
void DreiGroessen(benchmark::internal::Benchmark* b) {
  b->Arg(BenchGroesse(3 * 1024, 16))
      ->Arg(BenchGroesse(30 * 1024, 32))
      ->Arg(BenchGroesse(100 * 1024, 64))
      ->ArgName("KiB")
      ->UseManualTime()
      ->MinTime(BenchMindestzeit(2.0))
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

// Our full load against pugixml's bare parse of the same file, in turn in one
// run; "Verhaeltnis" is our time over pugixml's (goal: at most 1.8 at 3 MiB;
// the larger files were once held to 1.6, met only while pugixml paid for
// fresh pages). Both must have read every element.
static void BM_Verhaeltnis(benchmark::State& state) { Messen(state, Datei(state.range(0)), RovuLaden, PugiParsen); }
BENCHMARK(BM_Verhaeltnis)->Apply(DreiGroessen);

// The reader alone against pugixml, to tell the reader's share of the full
// load from the reading objects'.
static void BM_LeserVerhaeltnis(benchmark::State& state) {
  Messen(state, Datei(state.range(0)), NurLesen, PugiParsen);
}
BENCHMARK(BM_LeserVerhaeltnis)
    ->Arg(BenchGroesse(3 * 1024, 16))
    ->ArgName("KiB")
    ->UseManualTime()
    ->MinTime(BenchMindestzeit(2.0))
    ->Unit(benchmark::kMillisecond);

// Our full load against the same load through pugixml (its parse and the
// same objects built from its tree by the same reading code): the file, the
// objects and the work on them are the same, only the readers differ. It
// tells how much of BM_Verhaeltnis is the objects' own work; the goal stays
// with BM_Verhaeltnis. Both must have built the same objects.
static void BM_ObjektVerhaeltnis(benchmark::State& state) {
  const std::filesystem::path& pfad = Datei(state.range(0));
  if (!GleicheObjekte(pfad)) {
    state.SkipWithError("the two loads built different objects");
    return;
  }
  Messen(state, pfad, RovuLaden, PugiObjekteLaden);
}
BENCHMARK(BM_ObjektVerhaeltnis)->Apply(DreiGroessen);
