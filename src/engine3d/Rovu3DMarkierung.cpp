/*
 * Toggles selection marks, keeps a list of screen points and projects points for picking. A new
 * mark is compared with those in Bestand: a match removes the held mark or, for signal graphics,
 * drops only the new one, and an unmatched mark goes into Neu. Nothing here moves marks from Neu
 * to Bestand. For picking, SzenenBildProjektion fetches the view, which PunktProjizieren can then
 * use for many points.
 */
#include "engine3d/Rovu3DMarkierung.h"

#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

using namespace platform::gfx;

void TMarkierungsListe::BestandEntfernen(size_t index) {
  if (index >= Bestand.size()) return;
  TMarkierungsEintrag& m = *Bestand[index];
  // Unselecting must go through even when the object cannot clear its flags.
  if (m.Objekt) {
    try {
      m.Objekt->SubsetMarkierungSetzen(false, -1);
    } catch (...) {
    }
  }
  Bestand.erase(Bestand.begin() + static_cast<std::ptrdiff_t>(index));
}

void TMarkierungsListe::NeuEntfernen(size_t index) {
  if (index < Neu.size()) Neu.erase(Neu.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

// Vertices closer than this are one vertex.
constexpr float kVertexGleich = 0.01f;

enum class Vergleich { Verschieden, Entfernen, Behalten };

// Marks of different kinds fall through to the last comparison and differ there, because it
// requires equal Art.
Vergleich Vergleichen(const TMarkierungsEintrag& b, const TMarkierungsEintrag& n) {
  if (b.Art == MarkierungVertex && n.Art == MarkierungVertex) {
    // Vertices are matched by place, not by object: marks 0.005 apart are one vertex, marks 0.02
    // apart are two. A mark without a Standort matches no other vertex mark.
    if (b.Standort && n.Standort && length(b.Standort->Position - n.Standort->Position) < kVertexGleich) {
      return Vergleich::Entfernen;
    }
    return Vergleich::Verschieden;
  }
  if (b.Art == MarkierungDreieck && n.Art == MarkierungDreieck) {
    return b.Objekt == n.Objekt && b.Subset == n.Subset && b.Dreieck == n.Dreieck ? Vergleich::Entfernen
                                                                                 : Vergleich::Verschieden;
  }
  if (b.Art == ArtSignalgrafik && n.Art == ArtSignalgrafik) {
    return b.Signal == n.Signal ? Vergleich::Behalten : Vergleich::Verschieden;
  }
  return b.Art == n.Art && b.Objekt == n.Objekt && b.Subset == n.Subset ? Vergleich::Entfernen
                                                                        : Vergleich::Verschieden;
}

}  // namespace

bool MarkierungHinzufuegen(TMarkierungsListe& liste, std::unique_ptr<TMarkierungsEintrag> markierung) {
  if (!markierung) return false;
  bool behalten = true;
  // The search goes on after a hit, so one new mark can remove several held ones, such as vertices
  // within the tolerance. Marks in Neu are not compared.
  for (size_t i = 0; i < liste.Bestand.size();) {
    switch (Vergleichen(*liste.Bestand[i], *markierung)) {
      case Vergleich::Entfernen:
        liste.BestandEntfernen(i);
        behalten = false;
        continue;  // the next held mark has moved to i
      case Vergleich::Behalten:
        behalten = false;
        break;
      case Vergleich::Verschieden:
        break;
    }
    ++i;
  }
  // A mark that is not kept is freed when the function returns.
  if (behalten) liste.Neu.push_back(std::move(markierung));
  return behalten;
}

int32_t T2DPunktListe::Hinzufuegen(const T2DPunktEintrag& eintrag) {
  eintraege_.push_back(eintrag);
  return 0;
}

void T2DPunktListe::Loeschen(size_t index) {
  if (index < eintraege_.size()) eintraege_.erase(eintraege_.begin() + static_cast<std::ptrdiff_t>(index));
}

// The cursor keeps its value, so call ZumAnfang before walking a refilled list.
void T2DPunktListe::Leeren() { eintraege_.clear(); }

T2DPunktEintrag* T2DPunktListe::Naechster() {
  if (AmEnde()) return nullptr;
  // Adding or deleting entries can invalidate the returned pointer.
  return &eintraege_[cursor_++];
}

bool SzenenBildProjektion(TBildProjektion& projektion) {
  if (!ZentralObjekt) return false;
  Device* device = ZentralObjekt->D3Device.load();
  if (!device || device->getViewport(projektion.Viewport) != kOk) return false;
  projektion.Projektion = ZentralObjekt->ProjektionsMatrix;
  projektion.View = ZentralObjekt->ViewMatrix;
  return true;
}

bool PunktProjizieren(const TBildProjektion& projektion, const Matrix& welt, const Vector3& punkt, Vector3& bild) {
  // A point behind the eye divides by a negative w and lands at a depth
  // beyond the far plane; it must not count as visible.
  const Vector4 clip = transform(punkt, welt * projektion.View * projektion.Projektion);
  // The negated test also rejects a NaN w, which a test for w <= 0 would let through.
  if (!(clip.w > 0)) return false;
  bild = project(punkt, projektion.Viewport, projektion.Projektion, projektion.View, welt);
  return bild.z > 0;
}
