// Editor picking of a ".ls" landscape: the whole object is one mark, found by
// the pick ray against the triangles of its colour groups.
#include <algorithm>
#include <cstring>

#include "engine3d/Rovu3DMarkierung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "models/Rovu3DRovu2lsDatei.h"
#include "platform/gfx/IndexBuffer.h"
#include "platform/gfx/MeshIntersect.h"
#include "platform/gfx/VertexBuffer.h"

namespace gfx = platform::gfx;

namespace {

// Reads a buffer's bytes without changing it; empty when it cannot be locked.
std::vector<uint8_t> Lesen2lsMarkieren(gfx::Buffer& buffer) {
  void* daten = nullptr;
  std::vector<uint8_t> kopie;
  // A failed lock gives an empty copy, which the callers treat as a buffer without triangles, so
  // picking simply finds nothing there.
  if (gfx::failed(buffer.lock(0, 0, &daten, gfx::LockFlag::ReadOnly)) || !daten) return kopie;
  kopie.resize(buffer.length());
  std::memcpy(kopie.data(), daten, kopie.size());
  buffer.unlock();
  return kopie;
}

// Stops at the first triangle hit, not the nearest, which is enough because the whole object is
// one mark.
bool BlockGetroffen(const TRovu3DLSBlock& block, const TStrahl& strahl) {
  if (!block.VertexBuffer || !block.VertexBuffer->VertexBuffer) return false;
  const std::vector<uint8_t> vb = Lesen2lsMarkieren(*block.VertexBuffer->VertexBuffer);
  // The smaller of the stated count and what the bytes really hold, with a negative count taken as
  // 0. It is the bound for the index check below.
  const size_t vertexAnzahl = std::min<size_t>(size_t(std::max(block.VertexBuffer->Vertexanzahl, 0)),
                                               vb.size() / sizeof(TRovu3DVertex));
  // Does not check i itself; the caller compares it with vertexAnzahl first.
  auto position = [&](uint16_t i) {
    TRovu3DVertex v;
    std::memcpy(&v, vb.data() + size_t(i) * sizeof(TRovu3DVertex), sizeof v);
    return v.Position;
  };
  for (const TRovu3DIndexBuffer* ib : block.IndexBuffers) {
    if (!ib || !ib->IndexBuffer) continue;
    const int32_t dreiecke = RundenGanz(ib->Indexanzahl / 3.0);
    if (dreiecke * 3 != ib->Indexanzahl) MeldungAusgeben("", "Anzahl Indizes kein Vielfaches von 3", 0);
    const std::vector<uint8_t> daten = Lesen2lsMarkieren(*ib->IndexBuffer);
    const size_t indexAnzahl = daten.size() / 2;
    // Bounded by both the stated count and the bytes copied, so a short or unreadable buffer ends
    // the loop early.
    for (size_t t = 0; t < size_t(std::max(dreiecke, 0)) && t * 3 + 2 < indexAnzahl; ++t) {
      uint16_t i[3];
      // Three 16-bit indices make six bytes, so triangle 2 starts at byte 12. Copying avoids
      // relying on the alignment of a byte array.
      std::memcpy(i, daten.data() + t * 6, sizeof i);
      if (i[0] >= vertexAnzahl || i[1] >= vertexAnzahl || i[2] >= vertexAnzahl) continue;
      float u = 0, v = 0, abstand = 0;
      if (gfx::intersectTriangle(position(i[0]), position(i[1]), position(i[2]), strahl.Ursprung, strahl.Richtung, u,
                                 v, abstand))
        return true;
    }
  }
  return false;
}

}  // namespace

// Needs a loaded record, which both callers check beforehand.
void TRovu3DRovu2lsDatei::GanzMarkieren(TMarkierungsListe& liste) {
  auto m = std::make_unique<TMarkierungsEintrag>();
  m->Art = ArtLs;
  m->Datei = Datei->Name;
  // Either kind of slash separates folders, and a name without one is shown whole.
  const size_t p = m->Datei.find_last_of("\\/");
  m->Text = p == std::string::npos ? m->Datei : m->Datei.substr(p + 1);
  m->Objekt = this;
  m->Subset = 0;
  m->Dreieck = 0;
  m->Signal = Signal;
  MarkierungHinzufuegen(liste, std::move(m));
  // Laden gives the object a single mark flag, so index 0 stands for all of it.
  SubsetMarkierungSetzen(true, 0);
}

int32_t TRovu3DRovu2lsDatei::Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                                       const gfx::Matrix&) {
  // A missing table of kinds means no filter.
  if (!Datei || (auftrag.Arten && !(*auftrag.Arten)[ArtLs])) return 0;
  for (const TRovu3DLSBlock& block : Datei->Bloecke) {
    // The ray is tested against the stored positions as they are, without the world matrix.
    // Blinking and link flags are not consulted, so a subset hidden at the moment can still be
    // hit.
    if (BlockGetroffen(block, auftrag.Strahl)) {
      GanzMarkieren(liste);
      return 1;
    }
  }
  return 0;
}

void TRovu3DRovu2lsDatei::AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) {
  // Applies the same filter as Markieren but needs no ray.
  if (Datei && (!arten || (*arten)[ArtLs])) GanzMarkieren(liste);
}

void TRovu3DRovu2lsDatei::BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t&, int32_t&) {
  std::string name;
  // Gives an empty name when no record is loaded, so the node is added either way. The two
  // counters are left untouched.
  DateiName(name);
  baum.KnotenHinzufuegen(knoten, name, 3);
}
