#pragma once
// The graphic of a signal: nothing of its own to draw; it hands the signal's
// 3D files (the sub-links of its frame's link) to the scene graph, which
// loads them as child frames.
#include "engine3d/Rovu3DObjekt.h"

class TRovu3DSignalGrafik : public TRovu3DObjekt {
 public:
  TRovu3DSignalGrafik();
  ~TRovu3DSignalGrafik() override;

  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  // Appends a full copy of every sub-link of `parameter`, in order; always 0.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
  // Adds the node "<Signal>" below `knoten`.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) override;
};

// Lets the scene graph create this kind for links of kind 1.
void Rovu3DSignalGrafikRegistrieren();
