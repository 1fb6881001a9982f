#pragma once
// Test objects standing in for the landscape kinds: each "file" links the
// files the scenario lists for it, and the object counts what is done to it.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Globale.h"
#include "engine3d/BaumSortiertVk.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/VerknuepfungsParameter.h"

namespace szenentest {

struct Verknuepfung {
  Verknuepfung(std::string d, platform::gfx::Vector3 pos = {}, int32_t r = -1, uint32_t f = 0)
      : datei(std::move(d)), p(pos), boundingR(r), flags(f) {}
  std::string datei;
  platform::gfx::Vector3 p;
  int32_t boundingR = -1;
  uint32_t flags = 0;
};

class TestObjekt : public TRovu3DObjekt {
 public:
  // File name -> the links its loading yields. Read by the loader thread:
  // fill it before loading starts.
  static inline std::map<std::string, std::vector<Verknuepfung>> szenario;
  static inline std::atomic<int> geladen{0};
  static inline std::atomic<int> entladen{0};

  explicit TestObjekt(std::string datei) : datei_(std::move(datei)) {}

  THResult RessourcenFreigeben(TGlobaleListen*) override {
    ++entladen;
    return kOK;
  }
  THResult Render(uint32_t, const platform::gfx::Matrix&) override {
    ++renders;
    if (beimZeichnen) beimZeichnen();
    return kOK;
  }
  THResult Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe& liste) override {
    if (datei_.find("kaputt") != std::string::npos) return platform::kFail;
    ++geladen;
    const auto it = szenario.find(datei_);
    if (it == szenario.end()) return kOK;
    for (const auto& v : it->second) {
      auto p = std::make_unique<TVerknuepfungsParameter>();
      p->Datei.Dateiname = v.datei;
      p->p = v.p;
      p->BoundingR = v.boundingR;
      p->Flags = v.flags;
      liste.push_back(std::move(p));
    }
    return kOK;
  }
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
  bool HatInhalt() override { return true; }
  void SoundsStarten() override { ++soundStarts; }
  void SoundsStoppen() override { ++soundStopps; }
  int32_t AnimationsAnzahl() override { return animationen; }

  std::function<void()> beimZeichnen;
  int renders = 0, soundStarts = 0, soundStopps = 0;
  int32_t animationen = 0;

 private:
  std::string datei_;
};

// A 3D run of its own for each test: central object with display options,
// resource lists, sort tree and clock, and graphics settings at their
// defaults but loading synchronously. Registers the test object for ".ls3"
// and ".x" files and resets the counters.
class SzenenFixture {
 public:
  SzenenFixture() {
    zentral.Einstellungen = &einstellungen;
    zentral.GlobaleListen = &listen;
    grafik.LOD = 7;
    grafik.LODSichtweitenFaktor = 1.0f;
    grafik.SetzeHorizont(1700);
    grafik.LadeThread = false;
    auto erzeuger = [](const TVerknuepfungsParameter& p) { return std::make_unique<TestObjekt>(p.Datei.Dateiname); };
    ObjektKlasseRegistrieren(TObjektKlasse::Landschaft, erzeuger);
    ObjektKlasseRegistrieren(TObjektKlasse::X, erzeuger);
    TestObjekt::szenario.clear();
    TestObjekt::geladen = 0;
    TestObjekt::entladen = 0;
  }
  ~SzenenFixture() {
    ObjektKlasseRegistrieren(TObjektKlasse::Landschaft, {});
    ObjektKlasseRegistrieren(TObjektKlasse::X, {});
  }
  TBaumSortiertVk& Baum() { return *zentral.SortierBaum; }
  void EditormodusSetzen(bool an) { zentral.Einstellungen = an ? &editor : &einstellungen; }
  void GruppeSetzen(const std::string& name, bool an) {
    for (auto* e : {&einstellungen, &editor}) {
      e->GruppeHinzufuegen(name);
      e->GruppeSchalten(name, an);
    }
  }

  TZentralObjekt zentral;
  TRovuD3DEinstellungen einstellungen{false};
  TRovuD3DEinstellungen editor{true};
  TGlobaleListen listen;
  TSimEinstellungen grafik;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen{ZentralObjekt, &zentral};
  testsupport::GeberSetzen<TSzenenGrafikGeber> grafikGeben{SzenenGrafikGeben, [this] { return SzenenGrafikAus(grafik); }};
};

inline std::unique_ptr<TVerknuepfungsParameter> Link(const std::string& datei, platform::gfx::Vector3 p = {},
                                                     int32_t r = -1) {
  auto l = std::make_unique<TVerknuepfungsParameter>();
  l->Datei.Dateiname = datei;
  l->p = p;
  l->BoundingR = r;
  return l;
}

}  // namespace szenentest
