#pragma once
// The object of a previous-generation ".ls" landscape: it reads the file once
// into a shared record (polygons grouped by colour into triangle fans, blocks
// of at most about 4,000 vertices), links the files the file lists, and draws
// the groups with their colours, blinking and night light. The file is only read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DObjekt.h"
#include "models/Rovu3DLSDatei.h"

class TRovu3DRovu2lsDatei : public TRovu3DObjekt {
 public:
  TRovu3DRovu2lsDatei();
  ~TRovu3DRovu2lsDatei() override;

  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  THResult Render(uint32_t flags, const platform::gfx::Matrix& welt) override;
  void DateiName(std::string& name) override;
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  THResult SpeichernUnter(const std::string& datei, int32_t art) override;
  std::unique_ptr<TRovu3DObjekt> Klonen() override;
  bool HatInhalt() override;
  THResult FlagsSetzen(uint32_t flags) override;
  // The ray against every triangle; the first hit marks the whole object (0 or 1).
  int32_t Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                    const platform::gfx::Matrix& welt) override;
  void AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) override;
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) override;

  uint16_t Verknuepfungsflags = 0;
  TRovu3DLSDatei* Datei = nullptr;

 private:
  // One mark for the whole object; mark flag 0 set.
  void GanzMarkieren(TMarkierungsListe& liste);
  THResult DateiLaden(TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen);
  // One more holder of the record's device resources.
  static void RessourcenBelegen(TRovu3DLSDatei& datei);
};

// Makes the scene's object factory create this kind for ".ls" links.
void Rovu2lsDateiRegistrieren();
