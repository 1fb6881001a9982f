#pragma once
// One cab picture of a cab file: the view direction and running number that
// select it, the viewpoint of the cab camera, and the display elements the
// cab functions bind to. The picture's drawing (layout, textures, the
// instruments) hangs off the operations below; a picture that draws nothing
// still selects its view and offers its elements.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cab/RovuInstrument.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TFstFunktionBasis;

class TFuehrerstandsgrafik : public TRovuXMLObjekt {
 public:
  TFuehrerstandsgrafik();
  ~TFuehrerstandsgrafik() override;

  // "FtdHauptrichtung", "FtdLfdNr" and the viewpoint; the picture's other
  // content is passed over without a report.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Becoming the current picture and leaving it.
  virtual void Vorbereiten() {}
  virtual void Freigeben() {}
  // Lays the picture out in a window of the given size.
  virtual void Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX, int32_t versatzY);
  virtual void AllesNeuZeichnen() {}
  virtual void HintergrundZeichnen() {}
  virtual void Zeichnen() {}
  virtual bool HelligkeitSetzen(float helligkeit);
  virtual void GroessenZeigen(const TPhysikGroessen& groessen);
  // The drawing area: width, height, left, top.
  virtual std::array<int32_t, 4> Zeichenbereich() const { return {1024, 768, 0, 0}; }
  // The part of the window the 3D scene is drawn into: left, top, right, bottom.
  virtual std::array<int32_t, 4> Bildausschnitt() const { return {0, 0, 1024, 768}; }
  // The corners of the picture's 3D-window element; (0, 0) and (0, `hoehe`)
  // while the picture has none.
  virtual std::array<int32_t, 2> Fenster3DPunkt1() const { return {0, 0}; }
  virtual std::array<int32_t, 2> Fenster3DPunkt2(int32_t hoehe) const { return {0, hoehe}; }
  // The display element under a window point; none when there is none.
  virtual TInstrument* ElementAnPunkt(int32_t x, int32_t y);
  // Offers each display element to the function (which binds what it uses).
  void MelderAnbieten(TFstFunktionBasis& funktion);

  int32_t FtdHauptrichtung = 0;  // 0 none, 1..4 the four main directions
  int32_t FtdLfdNr = 0;          // running number within the direction
  platform::gfx::Vector3 Augpunkt{0, 0, 2};
  platform::gfx::Vector3 Blickpunkt{10, 0, 2};
  platform::gfx::Vector3 Oben{0, 0, 12};
  // The display elements, in the picture's order.
  std::vector<std::unique_ptr<TInstrument>> Elemente;
};
