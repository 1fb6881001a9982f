/*
 * Extends the drive model's step by a supplementary air-brake pressure. Berechnen lets
 * TAntriebsmodellBasis work first, then picks a case from brake position and pipe pressure, scales
 * the dynamic force and looks up the cylinder pressure. The result stays in Ergaenzungsdruck for
 * Ergaenzungsbremsdruck to hand out until the next step. Curves, indices and factors come from the
 * ErgBremse node.
 */
#include "vehicle/RovuDynBremseBasis.h"

#include <string>

#include "foundation/RovuParsen.h"

namespace {
// Below this brake-pipe pressure the dynamic brake is demanded fully and the
// supplementary brake takes its "SB" curves, bar.
constexpr float kNotbremsdruck = 3.0f;
// Must keep the order of TFall: reading and writing append entry i to the attribute names of case
// i.
constexpr const char* kFallNamen[] = {"RBB", "PBB", "GBB", "RSB", "PSB", "GSB"};
}  // namespace

TDynBremseBasis::TDynBremseBasis() { TDynBremseBasis::StandardwerteSetzen(); }

TDynBremseBasis::~TDynBremseBasis() = default;

void TDynBremseBasis::StandardwerteSetzen() {
  TAntriebsmodellBasis::StandardwerteSetzen();
  Ergaenzungsdruck = -1.0f;
}

void TDynBremseBasis::DynBremsstellungSetzen(uint8_t stellung) { BremsstellungSetzen(stellung); }
void TDynBremseBasis::BremsstellungSetzen(uint8_t stellung) { Bremsstellung = stellung; }
float TDynBremseBasis::Ergaenzungsbremsdruck() { return Ergaenzungsdruck; }

bool TDynBremseBasis::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) || item.Name != "ErgBremse") return TAntriebsmodellBasis::Lesen(item, daten);
  ErgBremse = true;
  KnotenLesen(daten, [this](const TParse& p, void* d) {
    if (IstKnoten(p)) {
      if (p.Name != "Kennfeld") return false;
      auto k = std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f);
      k->LadenEingebettet(this, d);
      // Curves are numbered in reading order from 0, and ErgBremseIndex refers to that number.
      Kennfelder.push_back(std::move(k));
      return true;
    }
    for (int i = 0; i < AnzahlFaelle; ++i) {
      if (p.Name == std::string("ErgBremseIndex") + kFallNamen[i]) {
        ErgBremseIndex[i] = ReadInteger(p.Wert);
        return true;
      }
      if (p.Name == std::string("ErgBremseFaktor") + kFallNamen[i]) {
        ErgBremseFaktor[i] = ReadSingle(p.Wert);
        return true;
      }
    }
    return false;
  });
  return true;
}

bool TDynBremseBasis::Schreiben(void* daten) {
  bool kinder = TAntriebsmodellBasis::Schreiben(daten);
  if (!ErgBremse) return kinder;
  KnotenSchreiben("ErgBremse", daten, [this](void* d) {
    for (int i = 0; i < AnzahlFaelle; ++i) SchreibeInteger(std::string("ErgBremseIndex") + kFallNamen[i], ErgBremseIndex[i]);
    for (int i = 0; i < AnzahlFaelle; ++i) SchreibeSingle(std::string("ErgBremseFaktor") + kFallNamen[i], ErgBremseFaktor[i]);
    for (auto& k : Kennfelder) k->SpeichernEingebettet("Kennfeld", this, d);
    return !Kennfelder.empty();
  });
  return true;
}

// Exactly 3.0 bar still counts as above: position 4 gives RBB there and RSB at 2.9 bar.
TDynBremseBasis::TFall TDynBremseBasis::Fall(uint8_t stellung, float DruckHll) {
  const bool unter = DruckHll < kNotbremsdruck;
  switch (stellung) {
    case 0: return unter ? GSB : GBB;
    case 1:
    case 2: return unter ? PSB : PBB;
    case 3:
    case 4: return unter ? RSB : RBB;
    default: return AnzahlFaelle;
  }
}

float TDynBremseBasis::Berechnen(uint8_t modus, TAntriebsschrittDaten daten) {
  const float v = daten.Geschwindigkeit;
  const float x = daten.DruckHll;
  // An emergency-level pipe demands the full dynamic brake.
  if (x < kNotbremsdruck) ZugkraftAnfordern(1.0f);
  // Comes after the full demand, so that this step can already take it up. The result is kept
  // before the scaling below, which changes only FAktuelleZugkraft.
  const float ergebnis = TAntriebsmodellBasis::Berechnen(modus, daten);

  // Cleared in each step, so a pressure from the previous one does not linger when no case
  // applies.
  Ergaenzungsdruck = -1.0f;
  if (Nachlaufsteuerung->Stufe != 0) {
    const TFall fall = Fall(Bremsstellung, x);
    if (fall != AnzahlFaelle) {
      const int32_t index = ErgBremseIndex[fall];
      // An index outside the list means no supplementary brake: the force stays unscaled and the
      // pressure -1.
      if (index >= 0 && static_cast<size_t>(index) < Kennfelder.size()) {
        FAktuelleZugkraft *= ErgBremseFaktor[fall];
        if (FAktuelleZugkraft > 0) {
          Ergaenzungsdruck = Kennfelder[index]->Wert(v, true, Nachlaufsteuerung->Positionsanteil());
        }
      }
    }
  }
  // Done last, so at standstill the dynamic force goes while a pressure found above remains.
  if (v == 0) FAktuelleZugkraft = 0;
  return ergebnis;
}
