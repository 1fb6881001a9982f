// libFuzzer driver for route modules: every input is merged as a ".st3"
// module into a route, twice, and linked; positions on every element are walked and
// searched along, its interlocking routes set, released and dissolved, a
// look-ahead scans from its first element, its plan is drawn, and it is
// written back, so that whatever a file holds (numbers, links, registers,
// coordinates) the network stays safe to use.
// Build and run: scripts/fuzz.sh st3 <seconds>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Streckenplan.h"
#include "track/Streckenvorschau.h"
#include "track/StwFahrstrasse.h"

namespace {

const std::filesystem::path& Arbeitsordner() { return FuzzArbeitsordner("st3fuzz"); }

// A plan surface that draws nothing: the plan's arithmetic runs all the same.
class TLeereFlaeche : public TPlanZeichenflaeche {
 public:
  int32_t Breite() const override { return 200; }
  int32_t Hoehe() const override { return 100; }
  void Fuellen(uint32_t) override {}
  void Linie(float, float, float, float, uint32_t, float) override {}
  void Ellipse(float, float, float, float, float, uint32_t) override {}
  void Dreieck(const float (&)[3], const float (&)[3], uint32_t) override {}
  void Text(const std::string&, float, float, float, uint32_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes matter here.
  WarnungsFensterSetzen([](const std::string&) {});
  Datenverzeichnis = Arbeitsordner().string() + "/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream aus(Arbeitsordner() / "f.st3", std::ios::binary | std::ios::trunc);
    aus.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Registerliste.clear();
  TStrecke strecke;
  strecke.UTMSetzen({5000, 500, 32, "U"});
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  // Merged twice: the second copy's numbers are shifted behind the first's.
  for (int mal = 0; mal < 2; ++mal) strecke.ModulHinzufuegen("f.st3", true, {}, {}, versatz, landschaft, radius);
  strecke.Init();
  for (const auto& f : strecke.Fahrstrassen) {
    f->FahrstrasseStellen(size % 2 == 0, 0, 0);
    f->FreigebenBis(f->FahrstrZiel.Element, false, 4);
    f->FreigebenBis(nullptr, true, 0);
    f->Aufloesen();
  }
  if (TStreckenelement* e = strecke.Element(strecke.ElementAnzahl() > 1 ? 1 : 0)) {
    TStreckenvorschau vorschau;
    vorschau.Zuruecksetzen({e->AnfangsPunkt(true), e, true}, 2, nullptr, -1);
    for (int schritt = 0; schritt < 4; ++schritt) {
      vorschau.Erweitern(50);
      vorschau.Aktualisieren(100, 10, 1, 50, 30);
      vorschau.ZielBerechnen(100, "x", false, -0.5f, 10);
    }
    std::string text = vorschau.FahrhinweisText("x", 100) + vorschau.Auflisten();
  }
  TLeereFlaeche flaeche;
  TStreckenplanAnsicht ansicht;
  strecke.PlanZeichnen(&flaeche, ansicht);
  for (int32_t n = 0; n < strecke.ElementAnzahl(); ++n) {
    TStreckenelement* e = strecke.Element(n);
    if (!e) continue;
    for (bool richtung : {true, false}) {
      const TGleisPosition p{e->AnfangsPunkt(richtung), e, richtung};
      const TGleisPosition q = GleisPositionVerschieben(p, richtung, 25.0f + static_cast<float>(n % 7) * 100.0f);
      GleisPositionBogenpunkt(q);
      bool a = false, b = false;
      e->KilometrierungSuchen(richtung, 3.0f, a, b);
      e->NaechstesSignal(richtung, 2, a, b);
      e->Bahnsteigname(richtung);
      e->WeicheStellen(2, 0, richtung, true, true);
    }
  }
  // Saving flushes to disk, which is slow: only every sixteenth input.
  if (size % 16 == 0 && strecke.SpeichernDatei(Arbeitsordner().string() + "/", "g.st3", nullptr) == 0) {
    TStrecke wieder;
    wieder.LadenDatei(Arbeitsordner().string() + "/", "g.st3", nullptr);
  }
  Registerliste.clear();
  return 0;
}
