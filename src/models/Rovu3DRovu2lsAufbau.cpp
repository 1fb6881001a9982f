/*
 * Groups polygons into subsets and packs them into blocks of one vertex buffer each. Ausfuehren
 * takes the first polygon not yet placed, gathers the later ones with the same look, and closes
 * the subset before moving on. The vertices pile up across the subsets of a block, while the
 * indices belong to the current subset only. When a block is full, the subset is closed early and
 * carried on in a new block under the same material values.
 */
#include "models/Rovu3DRovu2lsAufbau.h"

#include "engine3d/Rovu3DMeshes.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"

// Only the first "%s" is replaced; a text without one comes back unchanged.
std::string LsMeldung(const char* schluessel, const std::string& wert) {
  std::string muster = Mehrsprachig.Text(schluessel);
  const size_t p = muster.find("%s");
  if (p != std::string::npos) muster.replace(p, 2, wert);
  return muster;
}

namespace {

class Aufbau {
 public:
  Aufbau(TRovu3DLSDatei& datei, TGlobaleListen& listen) : datei_(datei), listen_(listen) {}

  void Ausfuehren(const TLSRovu2Liste& elemente) {
    // Only later elements need a mark, since the outer loop never returns to an index it has
    // passed.
    std::vector<bool> verbraucht(elemente.size(), false);
    BlockBeginnen();
    for (size_t i = 0; i < elemente.size(); ++i) {
      const TRovu2Element& erstes = elemente[i];
      if (verbraucht[i] || erstes.Punkte.empty()) continue;
      indizes_.clear();
      if (Passt(erstes)) BlockTeilen(erstes);
      ElementEintragen(erstes);
      for (size_t j = i + 1; j < elemente.size(); ++j) {
        const TRovu2Element& e = elemente[j];
        if (verbraucht[j] || e.Punkte.empty()) continue;
        // The 16-bit indices must reach every vertex of the block, whatever
        // the size of the element that follows.
        if (Passt(erstes) || vertices_.size() + e.Punkte.size() > 65536) BlockTeilen(erstes);
        if (e.Farbe == erstes.Farbe && e.Leuchtfarbe == erstes.Leuchtfarbe &&
            e.Blinkperiode == erstes.Blinkperiode && e.Art == erstes.Art) {
          ElementEintragen(e);
          verbraucht[j] = true;
        }
      }
      SubsetAbschliessen(erstes);
      // The indices of the subset are still in place here, as only the next round clears them.
      Tg_Rovu3DMeshes::NormalenBerechnen(vertices_, indizes_);
    }
    BlockAbschliessen();
  }

 private:
  // True when adding the element would bring the block up to the limit, which is the caller's
  // signal to split.
  bool Passt(const TRovu2Element& e) const {
    return static_cast<int64_t>(vertices_.size() + e.Punkte.size()) >= kLsBlockVertices;
  }

  void BlockBeginnen() { block_ = TRovu3DLSBlock{}; }

  void ElementEintragen(const TRovu2Element& e) {
    const auto s = static_cast<uint32_t>(vertices_.size());
    const auto n = static_cast<uint32_t>(e.Punkte.size());
    const platform::gfx::Vector3 normale = e.Normale();
    // The points go in backwards, so the file's first point lands at s + n - 1 and becomes the hub
    // of the fan. Four points at s = 0 give the triangles 3, 0, 1 and 3, 1, 2. Two points add
    // vertices but no triangle.
    for (uint32_t m = 0; m < n; ++m) {
      TRovu3DVertex v;
      v.Position = e.Punkte[n - 1 - m];
      v.Normale = normale;
      vertices_.push_back(v);
      if (m >= 2) {
        for (uint32_t k : {s + n - 1, s + m - 2, s + m - 1}) indizes_.push_back(static_cast<uint16_t>(k));
      }
    }
  }

  void SubsetAbschliessen(const TRovu2Element& e) {
    TRovu3DMaterialLS m;
    const platform::gfx::ColorValue farbe = FarbeABGRZuColorValue(e.Farbe);
    m.Material = listen_.Materials->Hinzufuegen(farbe, farbe, {0, 0, 0, 0}, FarbeABGRZuColorValue(e.Leuchtfarbe),
                                                100.0f);
    m.Blink = e.Blinkperiode;
    m.ls3Typ = e.Art;
    // Materials and index buffers grow in step, because Render pairs them by position.
    block_.Materials.push_back(m);
    const std::string name = datei_.Name + "%" + std::to_string(block_.IndexBuffers.size());
    block_.IndexBuffers.push_back(listen_.IndexBuffers->Anfordern(name, indizes_));
  }

  void BlockTeilen(const TRovu2Element& erstes) {
    SubsetAbschliessen(erstes);
    BlockAbschliessen();
    MeldungAusgeben("", LsMeldung("Rovu3DRovu2lsDatei.VertexLimit", datei_.Name), 5);
    BlockBeginnen();
  }

  void BlockAbschliessen() {
    const std::string name = datei_.Name + "%" + std::to_string(blockNummer_);
    block_.VertexBuffer = listen_.VertexBuffers->Anfordern(name, vertices_);
    datei_.Bloecke.push_back(std::move(block_));
    ++blockNummer_;
    // Indices count from the start of a block, so the next one has to begin with no vertices.
    vertices_.clear();
    indizes_.clear();
  }

  TRovu3DLSDatei& datei_;
  TGlobaleListen& listen_;
  TRovu3DLSBlock block_;
  TRovu3DVertexArray vertices_;
  TRovu3DIndexArray indizes_;
  int32_t blockNummer_ = 0;
};

}  // namespace

void LsGeometrieAufbauen(TRovu3DLSDatei& datei, const TLSRovu2Liste& elemente, TGlobaleListen& listen) {
  Aufbau(datei, listen).Ausfuehren(elemente);
}
