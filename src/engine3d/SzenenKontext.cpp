/*
 * Gives the scene code one current context through a pointer that falls back to a file-local
 * default, so SzenenKontext can return a reference without a check.
 */
#include "engine3d/SzenenKontext.h"

#include "foundation/GrafikEinstellungen.h"

namespace {
TSzenenKontext standardKontext;
TSzenenKontext* aktuellerKontext = &standardKontext;
}  // namespace

bool TSzenenKontext::GruppeSichtbar(const std::string& name) const {
  const auto it = Gruppen.find(name);
  return it == Gruppen.end() || it->second;
}

void TSzenenKontext::GrafikUebernehmen(const TGrafikEinstellungen& grafik) {
  LOD = grafik.LOD;
  LODSichtweitenFaktor = grafik.LODSichtweitenFaktor;
  Horizont = grafik.Horizont;
  VorladeSichtweite = grafik.VorladeSichtweite;
  LadeThread = grafik.LadeThread;
}

// Takes the first unused slot or appends one: a new context hands out 0, then 1.
int32_t TSzenenKontext::LichtIndexBelegen() {
  for (size_t i = 0; i < lichter_.size(); ++i) {
    if (!lichter_[i]) {
      lichter_[i] = true;
      return int32_t(i);
    }
  }
  lichter_.push_back(true);
  return int32_t(lichter_.size() - 1);
}

TSzenenKontext& SzenenKontext() { return *aktuellerKontext; }

void SzenenKontextSetzen(TSzenenKontext* kontext) {
  // Only the pointer is kept, so the caller must set another context before destroying this one.
  aktuellerKontext = kontext != nullptr ? kontext : &standardKontext;
}
