/*
 * Stands in for the real sound manager, so that a test can check which calls a general sound
 * makes. Each created sound is kept, and its position in that list is the index handed back; play,
 * stop and free calls are logged as text such as "play 0", while frequency and volume keep just
 * the last value. The fixture gives the recorder to a central object, points the global
 * ZentralObjekt at it, and keeps a plain pointer for the test to read the log.
 */
#pragma once
// A sound manager that records the calls a general sound makes, installed in
// a central object for the life of the fixture.
#include <memory>
#include <string>
#include <vector>

#include "Globale.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "sound/RovuAllgSound.h"

namespace testsupport {

class AufzeichnendeVerwaltung : public TSoundVerwaltungBasis, public TSoundVerwaltungDienste {
 public:
  void AllePausieren() override {}
  void AlleFortsetzen() override {}
  bool PositionSetzen(int32_t, const platform::gfx::Vector3&) override { return true; }
  int32_t SoundErzeugen(TSounddaten daten) override {
    erzeugt.push_back(daten);
    return static_cast<int32_t>(erzeugt.size()) - 1;
  }
  void SoundFreigeben(int32_t index) override { Merken("frei", index); }
  bool Abspielen(int32_t index) override { return Merken("play", index); }
  bool AbspielenOhneAnlauf(int32_t index) override { return Merken("loop", index); }
  bool Stoppen(int32_t index) override { return Merken("stop", index); }
  bool LoopAbbrechen(int32_t index) override { return Merken("ende", index); }
  bool FrequenzSetzen(int32_t index, float f) override {
    frequenz = f;
    return Gueltig(index);
  }
  bool LautstaerkeSetzen(int32_t index, float f) override {
    lautstaerke = f;
    return Gueltig(index);
  }

  // Freeing a sound is logged but removes nothing, so a freed index still counts as valid until
  // weg is set.
  bool Gueltig(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(erzeugt.size()) && !weg; }
  bool Merken(const std::string& was, int32_t index) {
    aufrufe.push_back(was + " " + std::to_string(index));
    return Gueltig(index);
  }

  std::vector<TSounddaten> erzeugt;
  std::vector<std::string> aufrufe;
  float frequenz = -1, lautstaerke = -1;
  bool weg = false;  // every index answers "no such sound"
};

// A central object with the recording manager.
struct ZentraleMitVerwaltung {
  ZentraleMitVerwaltung() {
    auto v = std::make_unique<AufzeichnendeVerwaltung>();
    // Taken before the move, which leaves v empty.
    verwaltung = v.get();
    zentrale.SoundVerwaltungSetzen(std::move(v));
  }
  TZentralObjekt zentrale;
  GlobalSetzen<TZentralObjekt*> zentraleSetzen{ZentralObjekt, &zentrale};
  AufzeichnendeVerwaltung* verwaltung;
};

}  // namespace testsupport
