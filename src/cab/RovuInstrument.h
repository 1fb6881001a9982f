#pragma once
// A display element of the cab picture: an indicator or a gauge. Cab
// functions find it by its name and drive it with a text and a value (the
// text "@@" means that the value itself is shown); the picture reads it from
// the cab file, lays it out, hit-tests it and draws it when it changed.
//
// Every element has two screen-space quads in vertex buffers of its own: the
// element itself, and the background patch, the piece of the background
// picture under the element, drawn again to erase the element's old look.
// Elements name the elements lying in front of them; the picture resolves the
// names into the front and behind lists.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

namespace platform::gfx {
class VertexBuffer;
}

class TFstGrafikEinstellungen;
class TFstTexture;
class TFstVorschauflaeche;
class TInstrument;
class TMelderBasis;
class TZeigerinstrumentBasis;

// One pre-transformed vertex of the cab picture: position in window pixels,
// z 0, rhw 1, and two equal texture-coordinate pairs.
struct TRovuFstVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float u1 = 0, v1 = 0, u2 = 0, v2 = 0;
};
static_assert(sizeof(TRovuFstVertex) == 32);
using TRovuFstVertexArray = std::array<TRovuFstVertex, 4>;

// A vertex at window pixel (x, y) moved onto the pixel centre, with the texture coordinate (u, v) in both pairs.
TRovuFstVertex FstVertex(float x, float y, float u, float v);

struct TFstRechteck {
  int32_t Links = 0, Oben = 0, Rechts = 0, Unten = 0;
};

// An editor panel of a display element. The editor host makes it; the
// element takes the panel's values back through it and has it show its
// texture list again. A panel that goes lets its element forget it.
class TInstrumentEditorSeite {
 public:
  virtual ~TInstrumentEditorSeite() = default;
  // Copies the panel's fields into the element.
  virtual void WerteUebernehmen() = 0;
  virtual void TexturlisteAnzeigen() {}
};

// The editor host's page control: a panel for each kind of page.
class TInstrumentSeiten {
 public:
  virtual ~TInstrumentSeiten() = default;
  // "Instrumenten-Grunddaten", every element.
  virtual TInstrumentEditorSeite* GrunddatenSeite(TInstrument& element) = 0;
  // "Leuchtmelder", indicators.
  virtual TInstrumentEditorSeite* MelderSeite(TMelderBasis& melder) = 0;
  // "Zeigerinstrument", gauges.
  virtual TInstrumentEditorSeite* ZeigerSeite(TZeigerinstrumentBasis& zeiger) = 0;
};

class TInstrument : public TRovuXMLObjekt {
 public:
  TInstrument();
  ~TInstrument() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Builds the background patch from the element rectangle and writes it.
  virtual void VertexarrayErzeugen();
  // Writes exactly four vertices into the element buffer.
  virtual void VertexbufferFuellen(std::span<const TRovuFstVertex> vertices);
  // Keeps the element inside the picture (indicators).
  virtual void Initialisieren() {}
  virtual void GrafikEinstellungenSetzen(TFstGrafikEinstellungen* einstellungen);
  virtual void GeraeteobjekteFreigeben();
  virtual void GeraeteobjekteErzeugen();
  // Sets the texture factor and the element buffer; the kinds draw after it.
  virtual void Zeichnen();
  // Draws the background patch with the background stages set by the picture.
  virtual void HintergrundZeichnen();
  // Hit test at a picture point.
  virtual bool Treffer(int32_t, int32_t) { return false; }
  // Shows a text and a value.
  virtual void WertSetzen(const std::string& text, float wert) = 0;
  // Positions, geometry and background patch from the current drawing size.
  virtual void Neuaufbau();
  // Editor hit test: with `nurTest` only the answer, else the selection
  // becomes the hit (with `umschalten` a hit inverts it).
  virtual bool Auswaehlen(int32_t x, int32_t y, bool nurTest, bool umschalten);
  virtual int32_t AktuellerWert() = 0;
  virtual int32_t MinWert() = 0;
  virtual int32_t MaxWert() = 0;
  // Editor move by whole pixels.
  virtual void Verschieben(int32_t dx, int32_t dy);

  // ---- editor ----
  // The element's panels on the host's page control.
  virtual void EditorSeiteErzeugen(TInstrumentSeiten& seiten);
  // Takes the panels' values back, marks the element changed and renames
  // its tree node.
  virtual void EditorUebernehmen();
  // The panel shows the texture list again.
  virtual void TexturlisteAnzeigen();
  // Loads every texture's preview bitmaps.
  virtual void TexturenErzeugen();
  // The first texture's preview in the element rectangle.
  virtual void VorschauZeichnen(TFstVorschauflaeche& flaeche);
  // The red frame round the element rectangle while the element is selected.
  virtual void AuswahlZeichnen(TFstVorschauflaeche& flaeche);
  // A new texture with the element's settings at the end; its index.
  int32_t TexturNeu();
  // Texture i removed and freed; false for an index outside the list.
  bool TexturLoeschen(int32_t i);
  // Texture i one place up (down), never past either end; its new index.
  int32_t TexturHoch(int32_t i);
  int32_t TexturRunter(int32_t i);
  // Hands the element's name to its tree node (through `Baumknoten`).
  void BaumknotenBeschriften();
  // A panel that goes: the element forgets it.
  void EditorSeiteLoesen(const TInstrumentEditorSeite* seite);

  void GeaendertSetzen(bool wert) { FGeaendert = wert; }
  bool Geaendert() const { return FGeaendert; }
  // A picture point in window pixels.
  std::array<int32_t, 2> Fensterpunkt(int32_t x, int32_t y) const;
  // The drawing size and offset (1024 x 768 at 0, 0 without settings).
  int32_t Zeichenbreite() const;
  int32_t Zeichenhoehe() const;
  int32_t VersatzX() const;
  int32_t VersatzY() const;

  std::string Name = "Instrument, abstrakt";
  uint8_t PhysikGroesse = 0;  // 0 none, 22 3D window, 35 clock text, 40 background
  float Faktor = 1.0f;
  uint32_t Dunkelfarbe = 0xFFFFFFFFu;
  float X1 = 0, Y1 = 0;          // first point, fractions of the picture
  uint32_t FPunkteGelesen = 0;   // the points read, a bit each
  int32_t Pkt1X = 0, Pkt1Y = 0;  // first point in pixels
  TFstRechteck Rechteck;
  uint32_t Texturfaktor = 0xFFFFFFFFu;
  std::vector<std::unique_ptr<TFstTexture>> Texturen;
  std::vector<std::string> Ueberdeckend;  // names of the elements in front
  std::vector<TInstrument*> Davor;        // resolved by the picture
  std::vector<TInstrument*> Dahinter;
  TFstGrafikEinstellungen* Einstellungen = nullptr;
  std::shared_ptr<platform::gfx::VertexBuffer> Elementpuffer;
  std::shared_ptr<platform::gfx::VertexBuffer> Patchpuffer;
  bool Ausgewaehlt = false;  // editor selection
  // The editor's panel of the base data and what renames the tree node.
  TInstrumentEditorSeite* Editorseite = nullptr;
  std::function<void(const std::string& name)> Baumknoten;
  // The picture's walks over the cover links: the walk that reached the
  // element last, and whether it lies on the path being walked.
  uint32_t Lauf = 0;
  bool AufPfad = false;

 protected:
  // "X" and "Y" of a point element.
  bool PunktLesen(float& x, float& y);
  void PunktSchreiben(const std::string& name, float x, float y, void* daten);
  // One "Ueberdeckend" child: the name of an element in front.
  bool UeberdeckendLesen(bool a0);
  void UeberdeckendSchreiben(void* daten);
  // The panel of a kind forgotten when it goes (the kinds' own pages).
  virtual void KindSeiteLoesen(const TInstrumentEditorSeite*) {}
  // The device may take the buffers only while the picture is prepared.
  bool Fuellbar() const;
  // Both vertex buffers (while a device exists).
  void PufferErzeugen();
  // After an element drew with states of its own (a needle in a plain
  // colour, a text in its font): back to the state the picture draws its
  // elements in (the cab vertex format, the cab block, the second stage off).
  void ElementzustandWiederherstellen();

  bool FGeaendert = true;
};
