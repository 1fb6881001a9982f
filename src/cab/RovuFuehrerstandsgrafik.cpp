/*
 * Reads and writes the cab picture's description, prepares its elements for drawing and lays the
 * picture out in the window. Reading fills the settings, the viewpoint vectors and the element
 * list; Vorbereiten then derives the 3D window's fractions and the background's aspect from those
 * elements. Anordnen turns fractions and aspect into pixels, so it needs Vorbereiten to have run
 * before it. Elements read from the description are given the address of the shared Einstellungen.
 * Preparation, release and layout each drop the cached scene window in FSichtbar.
 */
#include "cab/RovuFuehrerstandsgrafik.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "platform/gfx/Device.h"

namespace gfx = platform::gfx;

namespace {

constexpr uint8_t kFenster3D = 22;
constexpr uint8_t kUhrzeit = 35;
constexpr uint8_t kHintergrund = 40;

}  // namespace

TFuehrerstandsgrafik::TFuehrerstandsgrafik() = default;

TFuehrerstandsgrafik::~TFuehrerstandsgrafik() {
  // Freigeben walks Elemente, so it has to run before the list is emptied.
  Freigeben();
  Elemente.clear();
}

// ---- file ----

std::unique_ptr<TInstrument> TFuehrerstandsgrafik::FstElementErzeugen(const std::string& name) {
  if (name == "Melder") return std::make_unique<TMelderDX>();
  if (name == "Zeigerinstrument") return std::make_unique<TZeigerinstrumentDX>();
  return nullptr;
}

bool TFuehrerstandsgrafik::GrunddatenLesen(const TParse& p) {
  const std::string& n = p.Name;
  if (Info.Version == "A.0") {
    // The old form: single attributes in another axis order.
    static const struct {
      const char* Praefix;
      platform::gfx::Vector3 TFuehrerstandsgrafik::*Ziel;
    } vektoren[] = {{"Eye", &TFuehrerstandsgrafik::Augpunkt},
                    {"LookAt", &TFuehrerstandsgrafik::Blickpunkt},
                    {"Up", &TFuehrerstandsgrafik::Oben}};
    if (IstKnoten(p)) return false;
    for (const auto& v : vektoren) {
      const std::string praefix = v.Praefix;
      // Exactly one character may follow the prefix, which makes n.back() the axis letter:
      // "LookAtX" has 6 + 1 characters and matches, "LookAt" alone does not.
      if (n.size() != praefix.size() + 1 || n.compare(0, praefix.size(), praefix) != 0) continue;
      platform::gfx::Vector3& ziel = this->*v.Ziel;
      const float wert = ReadSingle(p.Wert);
      switch (n.back()) {
        // Old X goes to -y, old Y to z and old Z to x, so EyeX = 2 ends up as Augpunkt.y = -2.
        case 'X': ziel.y = -wert; return true;
        case 'Y': ziel.z = wert; return true;
        case 'Z': ziel.x = wert; return true;
        default: return false;
      }
    }
    return false;
  }
  if (IstKnoten(p)) {
    platform::gfx::Vector3* ziel = n == "p" ? &Augpunkt : n == "lookat" ? &Blickpunkt : n == "up" ? &Oben : nullptr;
    if (!ziel) return false;
    KnotenLesen(ziel, [this](const TParse& q, void* d) {
      return VektorLesen(q, *static_cast<platform::gfx::Vector3*>(d));
    });
    return true;
  }
  if (n == "GrafikName") {
    GrafikName = p.Wert;
  } else if (n == "FtdHauptrichtung") {
    FtdHauptrichtung = ReadInteger(p.Wert);
  } else if (n == "FtdLfdNr") {
    FtdLfdNr = ReadInteger(p.Wert);
  } else {
    return false;
  }
  return true;
}

bool TFuehrerstandsgrafik::Lesen(const TParse& item, void* daten) {
  // Attributes, and nodes that FstElementErzeugen does not know, are left to the base class.
  if (!IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
  const std::string& n = item.Name;
  if (n == "RenderFlags") {
    KnotenLesen(&Einstellungen.RenderFlags, [this](const TParse& p, void* d) {
      return RenderFlagsLesen(p, *static_cast<TMeshRenderFlags*>(d));
    });
    return true;
  }
  if (n == "Grunddaten") {
    KnotenLesen(nullptr, [this](const TParse& p, void*) { return GrunddatenLesen(p); });
    return true;
  }
  std::unique_ptr<TInstrument> element = FstElementErzeugen(n);
  if (!element) return TRovuXMLObjekt::Lesen(item, daten);
  element->GrafikEinstellungenSetzen(&Einstellungen);
  // An element that fails to read is not kept.
  if (element->LadenEingebettet(this, daten) != XMLErgebnisOK) return false;
  Elemente.push_back(std::move(element));
  return true;
}

bool TFuehrerstandsgrafik::Schreiben(void* daten) {
  KnotenSchreiben("RenderFlags", daten, [this](void*) { return RenderFlagsSchreiben(Einstellungen.RenderFlags); });
  KnotenSchreiben("Grunddaten", daten, [this](void* d) {
    SchreibeString("GrafikName", GrafikName);
    SchreibeInteger("FtdHauptrichtung", FtdHauptrichtung);
    SchreibeInteger("FtdLfdNr", FtdLfdNr);
    // The vectors are written as nodes in the converted axis order, even when they were read from
    // the old single attributes.
    KnotenSchreiben("p", d, [this](void*) { return VektorSchreiben(Augpunkt); });
    KnotenSchreiben("lookat", d, [this](void*) { return VektorSchreiben(Blickpunkt); });
    KnotenSchreiben("up", d, [this](void*) { return VektorSchreiben(Oben); });
    return true;
  });
  for (const auto& e : Elemente) {
    // Whatever is not a TMelderBasis is written as a gauge. This fits the two kinds
    // FstElementErzeugen creates; a third kind would need its own name here as well.
    e->SpeichernEingebettet(dynamic_cast<TMelderBasis*>(e.get()) ? "Melder" : "Zeigerinstrument", this, daten);
  }
  return true;
}

// ---- quantities, hits, bindings ----

void TFuehrerstandsgrafik::GroessenZeigen(const TPhysikGroessen& groessen) {
  for (const auto& e : Elemente) {
    const uint8_t q = e->PhysikGroesse;
    if (q == kHintergrund) {
      e->WertSetzen("@@", 0);
    } else if (q == kUhrzeit) {
      e->WertSetzen(UhrzeitText(groessen[q]), groessen[q]);
    } else if (q >= 1 && q < groessen.size()) {
      // Quantity 0 and other numbers past the end of groessen match no branch and leave the
      // element as it is.
      e->WertSetzen("@@", groessen[q]);
    }
  }
}

TInstrument* TFuehrerstandsgrafik::ElementAnPunkt(int32_t x, int32_t y) {
  TInstrument* treffer = nullptr;
  for (const auto& e : Elemente) {
    // Treffer gets picture coordinates: with Links = 100, window x = 130 becomes 30. The loop runs
    // to the end so that a later hit replaces an earlier one.
    if (e->Treffer(x - Einstellungen.Links, y - Einstellungen.Oben)) treffer = e.get();
  }
  return treffer;
}

void TFuehrerstandsgrafik::MelderAnbieten(TFstFunktionBasis& funktion) {
  // The pointers handed out stay owned by Elemente and are valid only as long as their element is
  // in it.
  for (const auto& e : Elemente) funktion.MelderBinden(e.get());
}

// ---- preparation ----

void TFuehrerstandsgrafik::UeberdeckungenAufbauen() {
  Einstellungen.Hintergrundtextur = nullptr;
  Unterste.clear();
  for (const auto& e : Elemente) {
    // The links are rebuilt from nothing; without clearing, a second call would enter each one
    // twice.
    e->Davor.clear();
    e->Dahinter.clear();
  }
  for (const auto& a : Elemente) {
    if (a->PhysikGroesse == kHintergrund && !a->Texturen.empty()) Einstellungen.Hintergrundtextur = a->Texturen.front().get();
    for (const std::string& name : a->Ueberdeckend) {
      for (const auto& b : Elemente) {
        if (b->Name != name) continue;
        // If A names B, B enters A's Davor and A enters B's Dahinter. Names are not assumed
        // unique: each element of that name is linked, and a name without a match is skipped.
        a->Davor.push_back(b.get());
        b->Dahinter.push_back(a.get());
      }
    }
  }
  for (const auto& e : Elemente) {
    // Zeichnen starts from this list and reaches the other elements through Davor.
    if (e->Dahinter.empty()) Unterste.push_back(e.get());
  }
}

int32_t TFuehrerstandsgrafik::Vorbereiten() {
  // Releasing first lets the preparation be repeated on the same elements.
  Freigeben();
  FSichtbar.Gueltig = false;
  gfx::Device* device = FstDevice();
  Einstellungen.Texturstufen =
      device ? static_cast<int32_t>(std::min<uint32_t>(2, device->caps().maxTextureBlendStages)) : 0;
  Seitenverhaeltnis = 0;
  // Without a window element the fractions stay 0, and Anordnen then yields an empty
  // Fensterrechteck.
  Fensteranteile = {0, 0, 0, 0};
  for (const auto& e : Elemente) {
    e->GeraeteobjekteErzeugen();
    auto* melder = dynamic_cast<TMelderBasis*>(e.get());
    if (!melder) continue;
    if (melder->PhysikGroesse == kFenster3D) {
      Fenster3D = melder;
      const TFstPunkt p3 = melder->Punkt(2);
      Fensteranteile = {melder->X1, melder->Y1, p3.X, p3.Y};
    } else if (melder->PhysikGroesse == kHintergrund && !melder->Texturen.empty()) {
      const TFstTexture& t = *melder->Texturen.front();
      // Texture edges 0 to 1 across and 0 to 0.75 down give 0.75. A zero width leaves the aspect
      // at 0, which makes Anordnen stretch the picture.
      if (t.TexRight - t.TexLeft != 0) Seitenverhaeltnis = (t.TexBottom - t.TexTop) / (t.TexRight - t.TexLeft);
    }
  }
  Einstellungen.Vorbereitet = true;
  UeberdeckungenAufbauen();
  return 0;
}

// Only device objects and the pointers derived by Vorbereiten go; the elements themselves stay, so
// Vorbereiten can build everything up again.
int32_t TFuehrerstandsgrafik::Freigeben() {
  FSichtbar.Gueltig = false;
  Unterste.clear();
  Fenster3D = nullptr;
  Einstellungen.Hintergrundtextur = nullptr;
  Einstellungen.Vorbereitet = false;
  for (const auto& e : Elemente) e->GeraeteobjekteFreigeben();
  return 0;
}

// ---- layout ----

void TFuehrerstandsgrafik::Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX,
                                    int32_t versatzY) {
  FSichtbar.Gueltig = false;
  const double W = breite, H = hoehe, a = Seitenverhaeltnis;
  const auto [l, t, r, b] = Fensteranteile;
  TFstGrafikEinstellungen& e = Einstellungen;
  // Without bit 0x40 the picture is stretched over the whole window. An unknown aspect or an empty
  // window takes the same way, which keeps zero out of the divisions by W and a below.
  if (!(flags & 0x40) || a == 0 || W <= 0 || H <= 0) {
    Fensterrechteck = {RundenGanz(W * l), RundenGanz(H * t), RundenGanz(W * r), RundenGanz(H * b)};
    e.Breite = breite;
    e.Hoehe = hoehe;
    e.Links = versatzX;
    e.Oben = versatzY;
  } else if (a <= H / W) {
    // The window is too narrow for the picture: full width.
    e.Breite = breite;
    // A window of 1000 x 800 with a = 0.75 gives a picture 750 high. Bit 4 puts it at the top, bit
    // 2 centres it (Oben = 25), bit 1 puts it at the bottom (Oben = 50); the first bit found in
    // this order wins. With none of them, Links and Oben keep their previous values.
    e.Hoehe = RundenGanz(W * a);
    Fensterrechteck = {RundenGanz(W * l), RundenGanz(a * W * t), RundenGanz(W * r), RundenGanz(a * W * b)};
    if (flags & 4) {
      e.Links = e.Oben = 0;
    } else if (flags & 2) {
      e.Links = 0;
      e.Oben = RundenGanz((H - W * a) / 2);
    } else if (flags & 1) {
      e.Links = 0;
      e.Oben = RundenGanz(H - W * a);
    }
  } else {
    // Too wide: full height.
    e.Breite = RundenGanz(H / a);
    e.Hoehe = hoehe;
    Fensterrechteck = {RundenGanz(H * l / a), RundenGanz(H * t), RundenGanz(H * r / a), RundenGanz(H * b)};
    if (flags & 32) {
      e.Links = e.Oben = 0;
    } else if (flags & 16) {
      e.Links = RundenGanz((W - H / a) / 2);
      e.Oben = 0;
    } else if (flags & 8) {
      e.Links = RundenGanz(W - H / a);
      e.Oben = 0;
    }
  }
  if (!FstDevice()) return;
  // Comes last, once size and offset in Einstellungen are final.
  for (const auto& el : Elemente) el->Neuaufbau();
}

std::array<int32_t, 4> TFuehrerstandsgrafik::Zeichenbereich() const {
  return {Einstellungen.Breite, Einstellungen.Hoehe, Einstellungen.Links, Einstellungen.Oben};
}

std::array<int32_t, 4> TFuehrerstandsgrafik::Grafikbereich() const {
  return {Einstellungen.Breite2, Einstellungen.Hoehe2, Einstellungen.Links, Einstellungen.Oben};
}

std::array<int32_t, 4> TFuehrerstandsgrafik::Bildausschnitt() const { return Fensterrechteck; }

bool TFuehrerstandsgrafik::Szenenausschnitt(std::array<int32_t, 4>& ausschnitt) const {
  const std::array<int32_t, 4> layout{Einstellungen.Breite, Einstellungen.Hoehe, Einstellungen.Links,
                                      Einstellungen.Oben};
  // The layout is compared too, because Einstellungen is public and can change without Anordnen.
  // On false, ausschnitt is left untouched.
  if (!FSichtbar.Gueltig || FSichtbar.Layout != layout) return false;
  ausschnitt = FSichtbar.Ausschnitt;
  return true;
}

std::array<int32_t, 2> TFuehrerstandsgrafik::Fenster3DPunkt1() const {
  // The cast of a null pointer gives null, so the test below also covers a picture without a 3D
  // window.
  const auto* m = dynamic_cast<const TMelderBasis*>(Fenster3D);
  if (!m) return {Einstellungen.Links, Einstellungen.Oben};
  return {m->Pixelpunkte[0][0] + Einstellungen.Links, m->Pixelpunkte[0][1] + Einstellungen.Oben};
}

std::array<int32_t, 2> TFuehrerstandsgrafik::Fenster3DPunkt2(int32_t) const {
  const auto* m = dynamic_cast<const TMelderBasis*>(Fenster3D);
  if (!m) return {Einstellungen.Links, Einstellungen.Oben + Einstellungen.Hoehe};
  return {m->Pixelpunkte[1][0] + Einstellungen.Links, m->Pixelpunkte[1][1] + Einstellungen.Oben};
}

bool TFuehrerstandsgrafik::HelligkeitSetzen(float helligkeit) { return Einstellungen.HelligkeitSetzen(helligkeit); }

void TFuehrerstandsgrafik::AllesNeuZeichnen() {
  if (!FstDevice()) return;
  // Nothing is drawn here; the marks take effect in the next two passes.
  for (const auto& e : Elemente) e->GeaendertSetzen(true);
}
