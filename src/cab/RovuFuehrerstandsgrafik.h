#pragma once
// One view of a cab: a two-dimensional picture of the driver's desk drawn in
// screen space around the 3D output. It is made of display elements (the
// indicators and gauges) over a background picture; one indicator marks the
// window through which the rendered scene is seen. The cab selects the
// picture of the current view by its main direction and running number and
// places its camera at the picture's viewpoint.
//
// Drawing is incremental: only elements whose state changed are drawn again,
// together with the elements sharing their spot (found through the cover
// links: each element names the elements lying in front of it); every other
// pixel stays in the back buffer from earlier frames. The background pass
// runs before the 3D scene, the main pass after it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuInstrument.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TFstFunktionBasis;

class TFuehrerstandsgrafik : public TRovuXMLObjekt {
 public:
  TFuehrerstandsgrafik();
  ~TFuehrerstandsgrafik() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // "Melder" creates an indicator, "Zeigerinstrument" a gauge; none else.
  static std::unique_ptr<TInstrument> FstElementErzeugen(const std::string& name);

  // Device objects, 3D window, picture aspect and cover links (0), and their release.
  virtual int32_t Vorbereiten();
  virtual int32_t Freigeben();
  // Lays the picture out in a window of the given size; the offsets are
  // used where the scaling mode keeps them.
  virtual void Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX, int32_t versatzY);
  virtual void AllesNeuZeichnen();
  virtual void HintergrundZeichnen();
  virtual void Zeichnen();
  virtual bool HelligkeitSetzen(float helligkeit);
  // Every element shows its physical quantity.
  virtual void GroessenZeigen(const TPhysikGroessen& groessen);
  // Width, height, left, top of the laid-out picture.
  virtual std::array<int32_t, 4> Zeichenbereich() const;
  virtual std::array<int32_t, 4> Grafikbereich() const;
  // The 3D window in picture pixels: left, top, right, bottom.
  virtual std::array<int32_t, 4> Bildausschnitt() const;
  // Where the scene can show through the picture, in window pixels (left,
  // top, right, bottom), as the last drawing found it: the picture over the
  // 3D window hides the rest. False while that is not known (before the
  // first drawing, after a new layout) or the picture may let the scene show
  // anywhere.
  bool Szenenausschnitt(std::array<int32_t, 4>& ausschnitt) const;
  // The corners of the 3D-window element in window pixels (upper left, lower
  // left); without one the drawing offset and the offset moved down by the
  // drawing height.
  virtual std::array<int32_t, 2> Fenster3DPunkt1() const;
  virtual std::array<int32_t, 2> Fenster3DPunkt2(int32_t hoehe) const;
  // The display element under a window point; the later element wins; none
  // when there is none.
  virtual TInstrument* ElementAnPunkt(int32_t x, int32_t y);
  // Offers each display element to the function (which binds what it uses).
  void MelderAnbieten(TFstFunktionBasis& funktion);
  // Resolves the cover links; part of the preparation.
  void UeberdeckungenAufbauen();

  std::string GrafikName = "default";
  int32_t FtdHauptrichtung = 0;  // 0 none, 1..4 the four main directions
  int32_t FtdLfdNr = 0;          // running number within the direction
  platform::gfx::Vector3 Augpunkt{0, 0, 0};
  platform::gfx::Vector3 Blickpunkt{0, 0, 0};
  platform::gfx::Vector3 Oben{0, 0, 0};
  TFstGrafikEinstellungen Einstellungen;
  // The display elements, in the picture's order.
  std::vector<std::unique_ptr<TInstrument>> Elemente;
  std::vector<TInstrument*> Unterste;  // elements in front of no other
  TInstrument* Fenster3D = nullptr;
  std::array<float, 4> Fensteranteile{0, 0, 1, 1};  // left, top, right, bottom
  float Seitenverhaeltnis = 0;                       // height / width of the background; 0 unknown
  std::array<int32_t, 4> Fensterrechteck{};          // the 3D window in picture pixels

 private:
  bool GrunddatenLesen(const TParse& item);
  void Geraetezustand();
  void HintergrundstufenSetzen();
  void MischzustandSetzen(bool zweiStufen);
  // One walk over the cover links starts: every element is reached once.
  void LaufBeginnen();
  // Whether the walk goes on into `e`; a cycle is reported (once per walk,
  // as is a chain too deep).
  bool Betreten(TInstrument* e);
  void Markieren(TInstrument* e, int tiefe, bool vorne);
  void ElementZeichnen(TInstrument* e, int tiefe);
  void Rekursionsfehler();
  // Finds, as the picture over the 3D window is about to be drawn with the
  // device's states, where it leaves the scene to be seen.
  void SzenenausschnittErmitteln();

  // The window the scene shows through: valid for the layout it was found in
  // and for the picture, states and texture of its key.
  struct TSichtbar {
    bool Gueltig = false;
    std::array<int32_t, 4> Ausschnitt{};
    std::array<int32_t, 4> Layout{};
    std::array<float, 16> Ecken{};
    uint64_t Textur = 0, Version = 0;
    uint32_t Adressen = 0;
  } FSichtbar;

  uint32_t FLauf = 0;
  bool FGemeldet = false;
};
