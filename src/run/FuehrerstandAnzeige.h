#pragma once
// What the run (frame routine, game control, output window) asks of the
// player's cab: entering and leaving the cab view, its picture laid out in
// the output window and drawn around the 3D scene, driver commands, clicks
// and view changes. The cab subsystem sits above the run: its cab object
// implements this beside the vehicle's cab base, and the run finds it there.
#include <array>
#include <cstdint>

class TFuehrerstandBasis;

class TFuehrerstandAnzeige {
 public:
  virtual ~TFuehrerstandAnzeige() = default;

  // Entering the cab view (pictures read, first view, sounds, display
  // elements bound) and leaving it.
  virtual int32_t Aktivieren() = 0;
  virtual void Deaktivieren() = 0;

  // Layout in an output window of the given size with the drawing offset.
  virtual void Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX, int32_t versatzY) = 0;
  virtual void AllesNeuZeichnen() = 0;
  // The picture around the 3D scene (before it) and the display elements (after it).
  virtual void HintergrundZeichnen() = 0;
  virtual void Zeichnen() = 0;
  // True when the brightness changed enough to redraw everything.
  virtual bool HelligkeitSetzen(float helligkeit) = 0;
  // Width, height, left, top of the current picture (1024, 768, 0, 0 without one).
  virtual std::array<int32_t, 4> Zeichenbereich() const = 0;
  virtual std::array<int32_t, 4> Grafikbereich() const = 0;
  // Left, top, right, bottom of the 3D scene within the picture.
  virtual std::array<int32_t, 4> Bildausschnitt() const = 0;
  // Where the scene can show through the picture, in window pixels (left,
  // top, right, bottom); the picture hides the rest of the 3D window. False
  // when the picture may let it show anywhere in that window.
  virtual bool Szenenausschnitt(std::array<int32_t, 4>& ausschnitt) const {
    (void)ausschnitt;
    return false;
  }
  // Corners of the picture's 3D-window element in window pixels.
  virtual std::array<int32_t, 2> Fenster3DPunkt1() const = 0;
  virtual std::array<int32_t, 2> Fenster3DPunkt2(int32_t fensterhoehe) const = 0;

  // A view change by direction key; the result is the picture index or -1.
  virtual int32_t AnsichtWechseln(int32_t richtung) = 0;
  // A driver command of the frame's input events.
  virtual void EingabeVerteilen(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) = 0;
  // A mouse event over the output window, in window pixels.
  virtual void MausEingabe(int32_t x, int32_t y, bool links, bool gedrueckt) = 0;
};

// The cab of a vehicle as the run sees it; none without.
TFuehrerstandAnzeige* FuehrerstandAnzeige(TFuehrerstandBasis* fuehrerstand);
