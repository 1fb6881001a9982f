// The per-object animation of a landscape: definitions started by their
// owners or driven by animation functions, the key-point interpolation of
// subset and link movements, and the object's scenery sounds.
#include <algorithm>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

// The definition runs round and round: its target is -1.
bool Endlos(const TAnimationsZustand& z) { return z.Ziel == -1.0f; }

// Without a scene timer the step is 0, so values and run times stand still.
float Framezeit() {
  const TRovuTimer* timer = SzenenTimer();
  return timer ? static_cast<float>(timer->Framezeit()) : 0.0f;
}

// Null while there is no central object, so callers have to test the result.
TSoundVerwaltungBasis* SoundVerwaltung() { return ZentralObjekt ? ZentralObjekt->SoundVerwaltung.get() : nullptr; }

// Whether animation k of the list takes part in the definition.
const TRovuAnimation* Beteiligt(const TRovuAnimationInfo& definition, const TRovuAnimationsListe& animationen,
                                const std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe, size_t k) {
  // A non-null result guarantees that ablaeufe[k] exists and that there is at least one key point;
  // callers dereference both unchecked. The link between definition and animation is the number
  // AniNr, not the list position.
  const TRovuAnimation* a = animationen[k].get();
  if (!a || k >= ablaeufe.size() || !ablaeufe[k] || a->Punkte.empty()) return nullptr;
  const auto& nrs = definition.AniNrs;
  return std::find(nrs.begin(), nrs.end(), a->AniNr) != nrs.end() ? a : nullptr;
}

// Sets the flags that let AblaeufeInterpolieren skip the lerp or slerp; one key point with a
// non-zero value is enough. A rotation shows in x, y and z of the quaternion, so (0, 0, 0, 1)
// counts as none.
void KomponentenErmitteln(TRovuAnimation& a) {
  bool verschiebung = false, drehung = false;
  for (const TAniPunkt& p : a.Punkte) {
    verschiebung = verschiebung || gfx::length(p.p) != 0.0f;
    drehung = drehung || gfx::length(gfx::Vector3{p.q.x, p.q.y, p.q.z}) != 0.0f;
  }
  // Objects sharing the record compute the same values; write only a change.
  if (a.HatVerschiebung != verschiebung) a.HatVerschiebung = verschiebung;
  if (a.HatDrehung != drehung) a.HatDrehung = drehung;
}

// Builds the runs in step with the list: entry k belongs to animation k, which Beteiligt relies
// on.
void AblaeufeAnlegen(TRovuAnimationsListe* animationen, std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe) {
  ablaeufe.clear();
  if (!animationen) return;
  for (const auto& a : *animationen) {
    if (!a) {
      // An empty slot gets an empty run, otherwise the later runs would shift to the wrong
      // animations.
      ablaeufe.push_back(nullptr);
      continue;
    }
    KomponentenErmitteln(*a);
    auto ablauf = std::make_unique<TAnimationsAblauf>();
    ablauf->AniIndex = a->AniIndex;
    // Key times ending beyond 1.5, for instance at 2, make the animation two-way. The empty test
    // comes first because back() needs an element.
    ablauf->Zweiteilig = !a->Punkte.empty() && a->Punkte.back().AniZeit > 1.5f;
    ablaeufe.push_back(std::move(ablauf));
  }
}

}  // namespace

// Discards the progress of running animations and invalidates pointers obtained from
// AnimationsZustand. The states get one entry per definition slot, so a definition's index is also
// the index of its state.
void TRovu3DRovuLS3DateiBasis::ZustaendeAnlegen() {
  AnimationsZustaende.clear();
  LaufendeAnimationen = 0;
  SubsetMarkierungen.clear();
  FVerknuepfungsAnimationen.clear();
  if (!LS3) {
    VerknAnimationsAblaeufe.clear();
    MeshAnimationsAblaeufe.clear();
    return;
  }
  if (LS3->Animationen) AnimationsZustaende.resize(LS3->Animationen->size());
  AblaeufeAnlegen(LS3->VerknAnimationen.get(), VerknAnimationsAblaeufe);
  AblaeufeAnlegen(LS3->MeshAnimationen.get(), MeshAnimationsAblaeufe);
  // Filled before the first update, so that readers already find the starting matrices.
  for (const auto& a : VerknAnimationsAblaeufe)
    if (a) FVerknuepfungsAnimationen.push_back({a->AniIndex, a->Matrix, a->Dimmung});
  SubsetMarkierungen.assign(LS3->Meshes.size(), false);
}

void TRovu3DRovuLS3DateiBasis::AnimationenInitialisieren() { ZustaendeAnlegen(); }

// Moves the runs of one definition on and reports whether one of them is still under way;
// Aktualisieren derives Laeuft from that.
bool TRovu3DRovuLS3DateiBasis::AblaeufeFortschreiben(const TRovuAnimationInfo& definition, TAnimationsZustand& zustand,
                                                     const TRovuAnimationsListe* animationen,
                                                     std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe,
                                                     bool sofort) {
  bool laeuft = false;
  if (!animationen) return laeuft;
  for (size_t k = 0; k < animationen->size(); ++k) {
    const TRovuAnimation* a = Beteiligt(definition, *animationen, ablaeufe, k);
    if (!a) continue;
    TAnimationsAblauf& ablauf = *ablaeufe[k];
    // The immediate pass copies Wert without bounding it or counting a request, and reports just a
    // looping definition as still running.
    if (sofort) {
      ablauf.Zeit = zustand.Wert;
      laeuft = laeuft || definition.AniLoopen;
      continue;
    }
    // Counts the definitions driving this run in the current pass; Aktualisieren hands the total
    // to the next pass as AnforderungenVorher.
    ++ablauf.Anforderungen;
    if (zustand.Gesteuert) {
      ablauf.Zeit = zustand.Wert;
    } else if (ablauf.AnforderungenVorher > 1) {
      // Two definitions drove it last time: it stays at the end.
      ablauf.Zeit = 1;
      if (zustand.Ziel != 1.0f) zustand.Laeuft = false;
    } else {
      // Both speeds multiply: a frame time of 0.02 with AniGeschw 0.5 and Geschwindigkeit 2 adds
      // 0.02. A negative product runs backwards.
      ablauf.Zeit += Framezeit() * a->AniGeschw * zustand.Geschwindigkeit;
    }
    // An endless run keeps its overshoot, so 1.05 goes on at 0.05; another run is held at the
    // limit and no longer reported as moving. The limits here are 0 and 1 even if Ziel lies
    // between them.
    if (ablauf.Zeit >= 1) {
      if (Endlos(zustand)) {
        ablauf.Zeit -= 1;
        laeuft = true;
      } else {
        ablauf.Zeit = 1;
      }
    } else if (ablauf.Zeit <= 0) {
      if (Endlos(zustand)) {
        ablauf.Zeit += 1;
        laeuft = true;
      } else {
        ablauf.Zeit = 0;
      }
    } else {
      laeuft = true;
    }
  }
  return laeuft;
}

void TRovu3DRovuLS3DateiBasis::AblaeufeInterpolieren(const TRovuAnimationInfo& definition,
                                                     const TAnimationsZustand& zustand,
                                                     const TRovuAnimationsListe* animationen,
                                                     std::vector<std::unique_ptr<TAnimationsAblauf>>& ablaeufe) {
  if (!animationen) return;
  for (size_t k = 0; k < animationen->size(); ++k) {
    const TRovuAnimation* a = Beteiligt(definition, *animationen, ablaeufe, k);
    if (!a) continue;
    TAnimationsAblauf& ablauf = *ablaeufe[k];
    const auto& punkte = a->Punkte;
    // The way back of a two-way animation lies in the key times 1..2.
    const bool rueckwaerts = ablauf.Zweiteilig && zustand.Geschwindigkeit < 0;
    // On the way back Zeit falls from 1 to 0 while t rises from 1 to 2: a Zeit of 0.75 reads the
    // keys at 1.25.
    const float t = rueckwaerts ? 2 - ablauf.Zeit : ablauf.Zeit;
    size_t naechster = 0;
    // Finds the upper key of the pair, which requires key points in ascending AniZeit. Going back,
    // a key exactly at t is passed over, so at t = 1 the pair already belongs to the way back.
    while (naechster < punkte.size() &&
           (rueckwaerts ? !(punkte[naechster].AniZeit > t) : !(punkte[naechster].AniZeit >= t)))
      ++naechster;
    size_t vorher = 0;
    // At the ends the last and the first key form the pair. With keys at 0 and 1 and t = 0, spanne
    // is -1 and f is (0 - 1) / -1 = 1, which yields exactly the first key.
    if (naechster == 0 || naechster == punkte.size()) {
      naechster = 0;
      vorher = punkte.size() - 1;
    } else {
      vorher = naechster - 1;
    }
    const TAniPunkt& p0 = punkte[vorher];
    const TAniPunkt& p1 = punkte[naechster];
    const float spanne = p1.AniZeit - p0.AniZeit;
    // A single key is paired with itself, which gives a span of 0 and must not be divided by.
    const float f = spanne == 0 ? 0.0f : (t - p0.AniZeit) / spanne;
    gfx::Matrix verschiebung = gfx::identityMatrix();
    gfx::Matrix drehung = gfx::identityMatrix();
    if (a->HatVerschiebung) {
      const gfx::Vector3 p = gfx::lerp(p0.p, p1.p, f);
      verschiebung = gfx::translationMatrix(p.x, p.y, p.z);
    }
    if (a->HatDrehung) {
      const gfx::Quaternion q0{p0.q.x, p0.q.y, p0.q.z, p0.q.w};
      const gfx::Quaternion q1{p1.q.x, p1.q.y, p1.q.z, p1.q.w};
      drehung = gfx::rotationQuaternion(gfx::slerp(q0, q1, f));
    }
    // The factors cannot be swapped, since the matrix product depends on their order. A part
    // without movement is still the identity here.
    ablauf.Matrix = drehung * verschiebung;
    ablauf.Dimmung = (1 - f) * p0.AniDimmung + f * p1.AniDimmung;
  }
}

// Runs one frame: reset the request counts, advance value and runs of each running definition,
// interpolate, then publish the link matrices. The amount of sofortWert is irrelevant, it is just
// tested against 0.
void TRovu3DRovuLS3DateiBasis::Aktualisieren(float sofortWert) {
  if (!LS3 || !LS3->Animationen) return;
  const bool sofort = sofortWert != 0;
  LaufendeAnimationen = 0;
  for (auto* ablaeufe : {&VerknAnimationsAblaeufe, &MeshAnimationsAblaeufe})
    for (auto& a : *ablaeufe)
      if (a) a->Anforderungen = 0;
  const auto& definitionen = *LS3->Animationen;
  for (size_t i = 0; i < definitionen.size() && i < AnimationsZustaende.size(); ++i) {
    TAnimationsZustand& z = AnimationsZustaende[i];
    if (!z.Laeuft || !definitionen[i]) continue;
    const TRovuAnimationInfo& d = *definitionen[i];
    if (!z.Gesteuert) {
      z.Wert += Framezeit() * z.Geschwindigkeit;
      if (Endlos(z)) {
        // The endless value wraps and keeps the remainder, so 1.02 becomes 0.02.
        if (z.Wert > 1) z.Wert -= 1;
        else if (z.Wert < 0) z.Wert += 1;
      } else if (z.Geschwindigkeit >= 0) {
        if (z.Wert > z.Ziel) z.Wert = z.Ziel;
        else if (z.Wert < 0) z.Wert = 0;
      } else {
        if (z.Wert < 0) z.Wert = 0;
        else if (z.Wert > z.Ziel) z.Wert = z.Ziel;
      }
    }
    // Both calls are made before their results are combined; written directly into the || below, a
    // running link animation would keep the mesh animations from advancing.
    const bool verkn = AblaeufeFortschreiben(d, z, LS3->VerknAnimationen.get(), VerknAnimationsAblaeufe, sofort);
    const bool mesh = AblaeufeFortschreiben(d, z, LS3->MeshAnimationen.get(), MeshAnimationsAblaeufe, sofort);
    z.Laeuft = verkn || mesh;
    ++LaufendeAnimationen;
    // Interpolated even if the definition has just stopped, so that its end position still reaches
    // the matrices.
    AblaeufeInterpolieren(d, z, LS3->VerknAnimationen.get(), VerknAnimationsAblaeufe);
    AblaeufeInterpolieren(d, z, LS3->MeshAnimationen.get(), MeshAnimationsAblaeufe);
  }
  FVerknuepfungsAnimationen.clear();
  // Has to follow the loop over the definitions, when the counts of this pass are complete.
  for (auto* ablaeufe : {&VerknAnimationsAblaeufe, &MeshAnimationsAblaeufe})
    for (auto& a : *ablaeufe)
      if (a) a->AnforderungenVorher = a->Anforderungen;
  for (const auto& a : VerknAnimationsAblaeufe)
    if (a) FVerknuepfungsAnimationen.push_back({a->AniIndex, a->Matrix, a->Dimmung});
}

// Starts the first definition whose AniBeschreibung matches. The return value is 0 on every path
// and tells nothing about success.
int32_t TRovu3DRovuLS3DateiBasis::AnimationAbspielen(TAnimation* animation, const std::vector<int32_t>&, float start,
                                                     float sofort, float geschwindigkeit, float ziel) {
  if (!LS3 || !LS3->Animationen || !animation) return 0;
  const auto& definitionen = *LS3->Animationen;
  for (size_t i = 0; i < definitionen.size(); ++i) {
    const TRovuAnimationInfo* d = definitionen[i].get();
    if (!d || d->AniBeschreibung != animation->AniBeschreibung) continue;
    TAnimationsZustand* z = AnimationsZustand(int32_t(i));
    if (!z) return 0;
    // A definition steered by AnimationSetzen keeps its speed, target and value here.
    if (!z->Gesteuert) {
      z->Geschwindigkeit = geschwindigkeit;
      z->Laeuft = true;
      // A looping definition with a positive target becomes endless; with target 0 it runs back
      // and ends there.
      z->Ziel = d->AniLoopen && ziel > 0 ? -1.0f : ziel;
    }
    if (sofort != 0) {
      // Speed 0 keeps Wert at start during the pass, apart from the bounds: start 0.8 with target
      // 0.5 ends at 0.5. The pass covers the other running definitions as well.
      if (!d->AniLoopen) z->Geschwindigkeit = 0;
      if (!z->Gesteuert) z->Wert = start;
      Aktualisieren(1.0f);
    }
    return 0;
  }
  return 0;
}

void TRovu3DRovuLS3DateiBasis::AnimationSetzen(const std::vector<int32_t>& funktionen, bool endlos, float lichtmaske,
                                               float wert, bool abspielen) {
  // Goes through int32_t because a float outside the range of uint8_t has no defined conversion;
  // the second cast keeps the low 8 bits, so 257 becomes 1. This happens even without a loaded
  // LS3.
  Lichtmaske = static_cast<uint8_t>(static_cast<int32_t>(lichtmaske));
  if (!LS3 || !LS3->Animationen) return;
  const auto& definitionen = *LS3->Animationen;
  for (size_t i = 0; i < definitionen.size(); ++i) {
    TAnimationsZustand* z = AnimationsZustand(int32_t(i));
    if (!definitionen[i] || !z) continue;
    // Just the low byte of AniID counts, while funktion is compared in full, so a number outside
    // 0..255 finds nothing.
    const auto id = static_cast<uint8_t>(definitionen[i]->AniID);
    for (int32_t funktion : funktionen) {
      if (funktion != id) continue;
      z->Laeuft = true;
      if (abspielen) {
        // In this mode wert is a speed; without endlos the previous target stays in force.
        z->Geschwindigkeit = wert;
        if (endlos) z->Ziel = -1;
      } else {
        // The animation follows the value directly.
        z->Ziel = wert;
        z->Wert = wert;
        z->Gesteuert = true;
      }
    }
  }
}

// The pointer leads into the vector and is valid until ZustaendeAnlegen rebuilds it.
TAnimationsZustand* TRovu3DRovuLS3DateiBasis::AnimationsZustand(int32_t index) {
  if (index < 0 || size_t(index) >= AnimationsZustaende.size()) return nullptr;
  return &AnimationsZustaende[size_t(index)];
}

TAnimation* TRovu3DRovuLS3DateiBasis::Animation(int32_t index, int32_t& zustand) {
  zustand = -1;
  if (!LS3 || !LS3->Animationen || index < 0 || size_t(index) >= LS3->Animationen->size()) return nullptr;
  if (AnimationsZustand(index)) zustand = index;
  return (*LS3->Animationen)[size_t(index)].get();
}

// Searches from the back, so the last definition with this function wins.
TAnimation* TRovu3DRovuLS3DateiBasis::AnimationNachFunktion(int32_t funktion, int32_t& zustand) {
  zustand = -1;
  if (!LS3 || !LS3->Animationen) return nullptr;
  const auto& definitionen = *LS3->Animationen;
  for (size_t i = definitionen.size(); i-- > 0;) {
    if (definitionen[i] && static_cast<uint8_t>(definitionen[i]->AniID) == funktion)
      return Animation(int32_t(i), zustand);
  }
  return nullptr;
}

int32_t TRovu3DRovuLS3DateiBasis::AnimationsAnzahl() {
  return LS3 && LS3->Animationen ? static_cast<int32_t>(LS3->Animationen->size()) : 0;
}

// Reflects the last pass of Aktualisieren: a definition that came to its end in that pass still
// counts.
bool TRovu3DRovuLS3DateiBasis::AnimationLaeuft() { return LaufendeAnimationen > 0; }

// The list leaves out empty slots, so entries are identified by their AniIndex and not by
// position. Aktualisieren refills it.
const std::vector<TVerknuepfungsAnimation>* TRovu3DRovuLS3DateiBasis::VerknuepfungsAnimationen() {
  return LS3 && !VerknAnimationsAblaeufe.empty() ? &FVerknuepfungsAnimationen : nullptr;
}

int32_t TRovu3DRovuLS3DateiBasis::SortierVersatz() {
  if (!LS3) return 0;
  // Wraps like the 32-bit sum it stands for.
  uint32_t summe = 0;
  for (const TRovu3DMesh* m : LS3->Meshes)
    if (m) summe += static_cast<uint32_t>(m->zBias);
  return static_cast<int32_t>(summe);
}

// Appends to namen without clearing it and skips empty slots, so a name's position need not be the
// definition's index.
void TRovu3DRovuLS3DateiBasis::AnimationsNamen(std::vector<std::string>& namen) {
  if (!LS3 || !LS3->Animationen) return;
  for (const auto& d : *LS3->Animationen)
    if (d) namen.push_back(d->AniBeschreibung);
}

// Releases the old sounds first, so that a repeated call does not double them. The object plays
// copies of its own, not the sources held by LS3.
void TRovu3DRovuLS3DateiBasis::SoundsInitialisieren() {
  SoundsFreigeben();
  if (!LS3) return;
  for (const auto& quelle : LS3->Sounds) {
    if (!quelle) continue;
    Sounds.push_back(quelle->Kopie());
    TSzenenSoundBasis& sound = *Sounds.back();
    // Has to precede Abspielen, which is handed the sound's Index.
    sound.SoundErzeugen();
    if (TSoundVerwaltungBasis* verwaltung = SoundVerwaltung()) verwaltung->Abspielen(sound.Index);
  }
}

void TRovu3DRovuLS3DateiBasis::SoundsFreigeben() {
  while (!Sounds.empty()) {
    // SoundFreigeben needs the object, so it runs before pop_back destroys it.
    if (Sounds.back()) Sounds.back()->SoundFreigeben();
    Sounds.pop_back();
  }
}

void TRovu3DRovuLS3DateiBasis::SoundPositionenSetzen(const gfx::Matrix& welt) {
  if (Sounds.empty()) return;
  TVektor position, winkel;
  StandortAusMatrix(welt, position, winkel);
  TSoundVerwaltungBasis* verwaltung = SoundVerwaltung();
  for (const auto& sound : Sounds) {
    if (!sound) continue;
    if (verwaltung) verwaltung->PositionSetzen(sound->Index, position);
    // Runs even without a sound manager, unlike the position update.
    sound->UhrzeitBerechnen();
  }
}

// The sounds and their Index stay in the list, so SoundsStarten can play them again.
void TRovu3DRovuLS3DateiBasis::SoundsStoppen() {
  TSoundVerwaltungBasis* verwaltung = SoundVerwaltung();
  if (!verwaltung) return;
  for (const auto& sound : Sounds)
    if (sound) verwaltung->Stoppen(sound->Index);
}

void TRovu3DRovuLS3DateiBasis::SoundsStarten() {
  TSoundVerwaltungBasis* verwaltung = SoundVerwaltung();
  if (!verwaltung) return;
  for (const auto& sound : Sounds)
    if (sound) verwaltung->Abspielen(sound->Index);
}
