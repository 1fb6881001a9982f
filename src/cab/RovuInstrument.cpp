/*
 * Gives cab display elements their common part: loading and saving, the two vertex buffers,
 * erasing with the background, and selecting, moving and editing in the editor.
 * GeraeteobjekteErzeugen makes the buffers; afterwards VertexarrayErzeugen fills the patch from
 * Rechteck, and VertexbufferFuellen takes the element's own quad from its caller. Rechteck is only
 * read here, so a derived class must set it before it calls Neuaufbau. Two change marks stay
 * apart: FGeaendert asks for a redraw, while the base class's Geaendert is set when panel values
 * or the texture list are edited.
 */
#include "cab/RovuInstrument.h"

#include <cstring>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstMeldung.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuFstVorschau.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuWertLesen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexFormat.h"

namespace pg = PhysikGroesse;

namespace gfx = platform::gfx;

namespace {

// One quad is 4 * 32 = 128 bytes; both buffers are created with this size and PufferSchreiben
// locks all of it.
constexpr uint32_t kQuadBytes = 4 * sizeof(TRovuFstVertex);

// Copies 128 bytes whatever the span's length, so the caller must hand over at least four
// vertices. When the lock fails nothing is written.
void PufferSchreiben(gfx::VertexBuffer& puffer, std::span<const TRovuFstVertex> vertices) {
  void* ziel = nullptr;
  if (gfx::failed(puffer.lock(0, kQuadBytes, &ziel, 0)) || !ziel) return;
  std::memcpy(ziel, vertices.data(), kQuadBytes);
  puffer.unlock();
}

}  // namespace

TRovuFstVertex FstVertex(float x, float y, float u, float v) {
  TRovuFstVertex p;
  // Pixel 100 becomes 99.5; z and rhw keep their defaults of 0 and 1.
  p.x = x - 0.5f;
  p.y = y - 0.5f;
  p.u1 = p.u2 = u;
  p.v1 = p.v2 = v;
  return p;
}

TInstrument::TInstrument() = default;

TInstrument::~TInstrument() {
  // A virtual call in a destructor stops at this class: what a derived class adds to the release
  // has to be called from its own destructor.
  GeraeteobjekteFreigeben();
  while (!Texturen.empty()) Texturen.pop_back();
  if (ZentralObjekt) FstMelden("RovuInstrument.Free", "Führerstand: Freigabe %s", {Name}, 0, 5);
}

// ---- file ----

bool TInstrument::PunktLesen(float& x, float& y) {
  // An X or Y missing from the node leaves the caller's value as it was; false reports a name that
  // was not taken here.
  KnotenLesen(nullptr, [&x, &y](const TParse& p, void*) {
    if (p.Name == "X") {
      x = ReadSingle(p.Wert);
    } else if (p.Name == "Y") {
      y = ReadSingle(p.Wert);
    } else {
      return false;
    }
    return true;
  });
  return true;
}

void TInstrument::PunktSchreiben(const std::string& name, float x, float y, void* daten) {
  KnotenSchreiben(name, daten, [this, x, y](void*) {
    SchreibeSingle("X", x);
    SchreibeSingle("Y", y);
    return false;
  });
}

bool TInstrument::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  // Version A.0 has "Textur" and "Name" where the others have "FstTextur" and "InstrName";
  // Schreiben uses only the latter pair.
  const bool a0 = Info.Version == "A.0";
  if (IstKnoten(item)) {
    if (n == "InstrPkt1") {
      // Bit 0 of FPunkteGelesen belongs to this point; TMelderBasis takes bits 1 to 3 for points 2
      // to 4.
      EinmaligesElement(item, FPunkteGelesen, 0);
      return PunktLesen(X1, Y1);
    }
    if (n == (a0 ? "Textur" : "FstTextur")) {
      auto t = std::make_unique<TFstTexture>();
      t->GrafikEinstellungenSetzen(Einstellungen);
      // A texture that fails to load is dropped, and the ones after it then sit one index lower.
      // The node counts as read all the same.
      if (t->LadenEingebettet(this, daten) == XMLErgebnisOK) Texturen.push_back(std::move(t));
      return true;
    }
    if (n == "Ueberdeckend") return UeberdeckendLesen(a0);
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (n == (a0 ? "Name" : "InstrName")) {
    Name = item.Wert;
  } else if (n == "PhysikGroesse") {
    // q starts as the present quantity because the else branch also runs when no number was read
    // and stores q back. The range check comes before the narrowing to eight bits, where 300 would
    // turn into 44.
    int32_t q = PhysikGroesse;
    if (IntegerGelesen(item.Wert, q) && (q < 0 || q >= pg::Anzahl)) {
      XMLWertAblehnen(FstText("RovuInstrument.PhysikGroesse", "Physikalische Größe %d außerhalb Bereich (%s)",
                              {std::to_string(q), Info.Dateiname}) +
                      "; es bleibt " + std::to_string(PhysikGroesse));
    } else {
      PhysikGroesse = static_cast<uint8_t>(q);
    }
  } else if (n == "Faktor") {
    Faktor = ReadSingle(item.Wert);
  } else if (n == "DunkelFarbe") {
    Dunkelfarbe = HexWertGeprueft(item.Wert);
  } else {
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  return true;
}

// Plain values go out first and nested nodes last. A derived class fits in by writing its own
// values before this call and its own nodes after it, as TMelderBasis does.
bool TInstrument::Schreiben(void* daten) {
  SchreibeString("InstrName", Name);
  SchreibeInteger("PhysikGroesse", PhysikGroesse);
  // Read as 1 and white when missing: 0 is written.
  SchreibeSingleImmer("Faktor", Faktor);
  SchreibeFarbeImmer("DunkelFarbe", Dunkelfarbe);
  TRovuXMLObjekt::Schreiben(daten);
  PunktSchreiben("InstrPkt1", X1, Y1, daten);
  for (const auto& t : Texturen) t->SpeichernEingebettet("FstTextur", this, daten);
  UeberdeckendSchreiben(daten);
  return true;
}

bool TInstrument::UeberdeckendLesen(bool a0) {
  std::string name;
  KnotenLesen(nullptr, [&name, a0](const TParse& p, void*) {
    if (p.Name != (a0 ? "Name" : "InstrName")) return false;
    name = p.Wert;
    return true;
  });
  // Each node adds one entry, duplicates included, and UeberdeckendSchreiben puts them out again
  // in the same order.
  Ueberdeckend.push_back(name);
  return true;
}

void TInstrument::UeberdeckendSchreiben(void* daten) {
  for (const std::string& name : Ueberdeckend) {
    KnotenSchreiben("Ueberdeckend", daten, [this, &name](void*) {
      SchreibeString("InstrName", name);
      return false;
    });
  }
}

// ---- geometry ----

int32_t TInstrument::Zeichenbreite() const { return Einstellungen ? Einstellungen->Breite : 1024; }
int32_t TInstrument::Zeichenhoehe() const { return Einstellungen ? Einstellungen->Hoehe : 768; }
int32_t TInstrument::VersatzX() const { return Einstellungen ? Einstellungen->Links : 0; }
int32_t TInstrument::VersatzY() const { return Einstellungen ? Einstellungen->Oben : 0; }

std::array<int32_t, 2> TInstrument::Fensterpunkt(int32_t x, int32_t y) const { return {x + VersatzX(), y + VersatzY()}; }

bool TInstrument::Fuellbar() const { return FstDevice() && Einstellungen && Einstellungen->Vorbereitet; }

void TInstrument::VertexarrayErzeugen() {
  float su = static_cast<float>(Zeichenbreite());
  float sv = static_cast<float>(Zeichenhoehe());
  const TFstTexture* hg = Einstellungen ? Einstellungen->Hintergrundtextur : nullptr;
  // Dividing x by su gives x * U / width, so the picture's right edge lands on U. With width 1024
  // and U 0.5, su is 2048 and x = 512 gives 0.25. Without a background texture, or with a U of 0,
  // the divisor is 1.
  su = hg && hg->U != 0 ? su / hg->U : 1.0f;
  sv = hg && hg->V != 0 ? sv / hg->V : 1.0f;
  const float ox = static_cast<float>(VersatzX());
  const float oy = static_cast<float>(VersatzY());
  const auto ecke = [&](int32_t x, int32_t y) {
    // The window offset moves only the position. The texture coordinate stays relative to the
    // picture, or the patch would show the wrong piece of background.
    return FstVertex(static_cast<float>(x) + ox, static_cast<float>(y) + oy, static_cast<float>(x) / su,
                     static_cast<float>(y) / sv);
  };
  const TFstRechteck& r = Rechteck;
  // The corners run round the rectangle, so the fan in HintergrundZeichnen covers it with two
  // triangles, corners 0-1-2 and 0-2-3.
  const TRovuFstVertexArray patch{ecke(r.Links, r.Oben), ecke(r.Links, r.Unten), ecke(r.Rechts, r.Unten),
                                  ecke(r.Rechts, r.Oben)};
  // Before the picture is prepared the patch is not written, so the geometry has to be built again
  // once it is.
  if (Fuellbar() && Patchpuffer) PufferSchreiben(*Patchpuffer, patch);
}

void TInstrument::VertexbufferFuellen(std::span<const TRovuFstVertex> vertices) {
  if (!Fuellbar()) return;
  // PufferSchreiben does not look at the length; a shorter span would be read past its end.
  if (vertices.size() != 4) {
    FstMelden("RovuInstrument.VertexbufferNot4", "Führerstandsinstrument: Vertexbufferlänge ungleich 4", {}, 0, 1);
    return;
  }
  if (Elementpuffer) PufferSchreiben(*Elementpuffer, vertices);
}

void TInstrument::GrafikEinstellungenSetzen(TFstGrafikEinstellungen* einstellungen) {
  Einstellungen = einstellungen;
  // The textures are told too, so that they do not go on with the former settings. The element
  // does not own the settings it points to.
  for (const auto& t : Texturen) t->GrafikEinstellungenSetzen(einstellungen);
}

// The textures stay in the list and only their device side is released, so GeraeteobjekteErzeugen
// can build it anew. Until then the null buffers make both filling methods skip the write.
void TInstrument::GeraeteobjekteFreigeben() {
  Elementpuffer.reset();
  Patchpuffer.reset();
  for (const auto& t : Texturen) t->TexturenFreigeben();
}

// New buffers hold no geometry yet: VertexarrayErzeugen and VertexbufferFuellen must run before
// the next drawing.
void TInstrument::GeraeteobjekteErzeugen() {
  PufferErzeugen();
  for (const auto& t : Texturen) t->TexturenErzeugen();
}

void TInstrument::PufferErzeugen() {
  if (gfx::Device* device = FstDevice()) {
    // A failure does not end the loop, so each buffer is tried and reported on its own.
    for (auto* puffer : {&Elementpuffer, &Patchpuffer}) {
      puffer->reset();
      const gfx::Result r =
          device->createVertexBuffer(kQuadBytes, gfx::Usage::WriteOnly, gfx::Fvf::RhwTex2, gfx::Pool::Managed, *puffer);
      if (gfx::failed(r)) {
        FstMelden("RovuInstrument.CreateVertexBuffer", "Führerstand: CreateVertexBuffer fehlgeschlagen", {}, r, 1);
      }
    }
  }
}

void TInstrument::Zeichnen() {
  gfx::Device* device = FstDevice();
  if (!device) return;
  // The device keeps this state between elements; if it were not set here, an element would be
  // drawn with the factor of the one before it.
  device->setRenderState(gfx::RenderState::TextureFactor, Texturfaktor);
  const gfx::Result r = device->setStreamSource(0, Elementpuffer, 0, sizeof(TRovuFstVertex));
  if (gfx::failed(r)) {
    FstMelden("RovuInstrument.SetStreamSource", "Konnte Führerstands-Vertexbuffer nicht setzten", {}, r, 1);
  }
}

void TInstrument::HintergrundZeichnen() {
  gfx::Device* device = FstDevice();
  if (!device) return;
  // This takes stream 0 away from the element buffer, so Zeichnen must bind that buffer again
  // before the element itself is drawn.
  gfx::Result r = device->setStreamSource(0, Patchpuffer, 0, sizeof(TRovuFstVertex));
  if (gfx::failed(r)) {
    FstMelden("RovuInstrument.SetStreamSourceHG", "Konnte Führerstands-HG-Vertexbuffer nicht setzen", {}, r, 1);
  }
  r = device->drawPrimitive(gfx::PrimitiveType::TriangleFan, 0, 2);
  if (gfx::failed(r)) {
    FstMelden("RovuInstrument.DrawPrimitiveHG", "Konnte Führerstands-HG-Textur nicht zeichnen", {}, r, 1);
  }
}

void TInstrument::ElementzustandWiederherstellen() {
  gfx::Device* device = FstDevice();
  if (!device) return;
  device->setFVF(gfx::Fvf::RhwTex2);
  // The flags come before the second stage is switched off, so that stage ends up off whatever the
  // flags set for it.
  if (ZentralObjekt && Einstellungen) ZentralObjekt->FstRenderFlagsSetzen(Einstellungen->RenderFlags);
  // A block that uses a second stage would otherwise add an unbound texture
  // to what the next elements draw.
  device->setTextureStageState(1, gfx::TextureStageState::ColorOp, gfx::TextureOp::Disable);
  device->setTextureStageState(1, gfx::TextureStageState::AlphaOp, gfx::TextureOp::Disable);
}

void TInstrument::Neuaufbau() {
  VertexarrayErzeugen();
  // New geometry has to be drawn even when the value shown has not changed.
  FGeaendert = true;
}

bool TInstrument::Auswaehlen(int32_t x, int32_t y, bool nurTest, bool umschalten) {
  bool treffer = false;
  if (PhysikGroesse != pg::Hintergrundbild) {
    const auto [l, t] = Fensterpunkt(Rechteck.Links, Rechteck.Oben);
    const auto [r, b] = Fensterpunkt(Rechteck.Rechts, Rechteck.Unten);
    // Both edges count: with 10 on the left and 20 on the right, x = 10 and x = 20 are hits. The
    // point is in window pixels with the offset included, unlike in TMelderBasis::Treffer.
    treffer = l <= x && x <= r && t <= y && y <= b;
  }
  if (nurTest) return treffer;
  // A miss clears the selection here, but leaves it alone with `umschalten`, so several elements
  // can be selected together.
  if (!umschalten) {
    Ausgewaehlt = treffer;
  } else if (treffer) {
    Ausgewaehlt = !Ausgewaehlt;
  }
  return treffer;
}

void TInstrument::Verschieben(int32_t dx, int32_t dy) {
  const double w = Zeichenbreite();
  const double h = Zeichenhoehe();
  if (w <= 0 || h <= 0) return;
  // The sum is rounded in pixels and turned back into a fraction: at width 1024, X1 = 0.25 is
  // pixel 256, and dx = 3 gives 259 / 1024. Rechteck and the buffers do not follow until the
  // element is rebuilt.
  X1 = static_cast<float>(RundenGerade(w * X1 + dx) / w);
  Y1 = static_cast<float>(RundenGerade(h * Y1 + dy) / h);
  Pkt1X = RundenGanz(w * X1);
  Pkt1Y = RundenGanz(h * Y1);
}

// ---- editor ----

void TInstrument::EditorSeiteErzeugen(TInstrumentSeiten& seiten) { Editorseite = seiten.GrunddatenSeite(*this); }

void TInstrument::EditorUebernehmen() {
  // The panel goes first, because it may change the name that the tree node is given below.
  if (Editorseite) Editorseite->WerteUebernehmen();
  // The qualified name is needed: the method Geaendert() of this class, which reports the redraw
  // mark, hides the base's member.
  TRovuXMLObjekt::Geaendert = true;
  BaumknotenBeschriften();
}

void TInstrument::TexturlisteAnzeigen() {
  if (Editorseite) Editorseite->TexturlisteAnzeigen();
}

void TInstrument::TexturenErzeugen() {
  for (const auto& t : Texturen) t->VorschauLaden();
}

void TInstrument::VorschauZeichnen(TFstVorschauflaeche& flaeche) {
  if (Texturen.empty()) return;
  const auto [l, t] = Fensterpunkt(Rechteck.Links, Rechteck.Oben);
  const auto [r, b] = Fensterpunkt(Rechteck.Rechts, Rechteck.Unten);
  const auto f = [](int32_t v) { return static_cast<float>(v); };
  // Upper left, upper right and lower left are enough, since they fix the fourth corner of the
  // rectangle.
  Texturen.front()->VorschauZeichnen(flaeche, {f(l), f(t)}, {f(r), f(t)}, {f(l), f(b)});
}

void TInstrument::AuswahlZeichnen(TFstVorschauflaeche& flaeche) {
  if (!Ausgewaehlt) return;
  const auto [l, t] = Fensterpunkt(Rechteck.Links, Rechteck.Oben);
  const auto [r, b] = Fensterpunkt(Rechteck.Rechts, Rechteck.Unten);
  flaeche.Rahmen(l, t, r, b, 0x00FF0000u);
}

int32_t TInstrument::TexturNeu() {
  auto t = std::make_unique<TFstTexture>();
  t->GrafikEinstellungenSetzen(Einstellungen);
  // An indicator's MaxBildNr does not follow here; TMelderBasis::EditorUebernehmen sets it from
  // the length of the list.
  Texturen.push_back(std::move(t));
  TRovuXMLObjekt::Geaendert = true;
  TexturlisteAnzeigen();
  return static_cast<int32_t>(Texturen.size()) - 1;
}

bool TInstrument::TexturLoeschen(int32_t i) {
  if (i < 0 || i >= static_cast<int32_t>(Texturen.size())) return false;
  Texturen[static_cast<size_t>(i)]->TexturenFreigeben();
  Texturen.erase(Texturen.begin() + i);
  TRovuXMLObjekt::Geaendert = true;
  TexturlisteAnzeigen();
  return true;
}

int32_t TInstrument::TexturHoch(int32_t i) {
  // The first texture has no place above it and keeps its index. Otherwise 2 swaps with 1 and 1 is
  // returned, so the caller can keep the same texture selected.
  if (i < 1 || i >= static_cast<int32_t>(Texturen.size())) return i;
  std::swap(Texturen[static_cast<size_t>(i)], Texturen[static_cast<size_t>(i - 1)]);
  TRovuXMLObjekt::Geaendert = true;
  TexturlisteAnzeigen();
  return i - 1;
}

int32_t TInstrument::TexturRunter(int32_t i) {
  // With three textures, index 2 is the last and stays, while 1 becomes 2.
  if (i < 0 || i + 1 >= static_cast<int32_t>(Texturen.size())) return i;
  std::swap(Texturen[static_cast<size_t>(i)], Texturen[static_cast<size_t>(i + 1)]);
  TRovuXMLObjekt::Geaendert = true;
  TexturlisteAnzeigen();
  return i + 1;
}

void TInstrument::BaumknotenBeschriften() {
  if (Baumknoten) Baumknoten(Name);
}

void TInstrument::EditorSeiteLoesen(const TInstrumentEditorSeite* seite) {
  // Only the matching pointer is cleared, or a later call would go to a panel that no longer
  // exists. The kind then checks its own panel the same way.
  if (Editorseite == seite) Editorseite = nullptr;
  KindSeiteLoesen(seite);
}
