// The player taking and handing back a train, the quantities the frame
// routine reads of the player's train, and the cameras a train offers.
#include <algorithm>
#include <cmath>

#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace pg = PhysikGroesse;

namespace {
constexpr float KleinsterKameraabstand = 30.0f;  // m
constexpr float Zehntausendstel = 1.0f / 10000.0f;
}  // namespace

TFuehrerstandBasis* TZug::SpielerUebernahme() {
  TFahrzeug* fz = SteuerndesFahrzeug();
  if (!fz || !Aufgegleist()) {
    // A train that enters later is taken over by the run once it is placed:
    // that is no fault. A train that cannot be driven at all is one.
    const bool kommtNoch = !Aufgegleist() && !Beendet;
    MeldungAusgeben(Dateiname(),
                    "Zug konnte nicht übernommen werden, da Zug noch nicht aufgegleist (oder nicht genug Fahrzeuge im "
                    "Zugverband)",
                    kommtNoch ? 3 : 2);
    return nullptr;
  }
  if (Zustand == ZugFern || Zustand == ZugAusserBetrieb) DreiDErzeugen();
  Spielerzug = true;
  ZustandSetzen(ZugSpieler);
  if (ZentralObjekt) {
    TRovu3DKamera** k = fz->KameraHolen();
    ZentralObjekt->Kamera = k ? *k : nullptr;
  }
  if (ZugdatenfensterZeigen) {
    const float zuglaenge = std::nearbyint(Laenge + 0.5f);
    const float brh = Masse > 0 ? std::nearbyint(Bremsgewicht * 100.0f / Masse - 0.5f) : 0;
    ZugdatenfensterZeigen(BuchfahrplanBild, static_cast<int32_t>(zuglaenge), static_cast<int32_t>(brh));
  }
  if (Vorschau) Vorschau->BefehleEinblenden();
  return fz->Fuehrerstand.get();
}

void TZug::SpielerAbgabe() {
  Spielerzug = false;
  ZustandSetzen(ZugNah);
}

void TZug::GrafikFreigeben() {
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (f->Fahrzeug) f->Fahrzeug->FrameLoesen();
  }
  Zustand = ZugFern;
}

void TZug::PhysikGroessenBerechnen(TPhysikGroessen& groessen) {
  TFahrzeug* fz = SteuerndesFahrzeug();
  if (!fz) return;
  fz->GroessenBerechnen(groessen, Weg, Km, Erlaubt);
  fz->ZugkraftvorschlagSetzen(Sollkraft);
  groessen[pg::ZugkraftvorschlagAutopilot] = Sollkraft;
}

void TZug::FahrzeugeZuruecksetzen() {
  Render();
  TPhysikGroessen g{};
  PhysikGroessenBerechnen(g);
  Render();
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (f->Fahrzeug) f->Fahrzeug->Zuruecksetzen();
  }
}

TRovu3DKamera* TZug::KameraBerechnen(uint8_t art, int32_t winkel, float abstand, int32_t hoehe) {
  TFahrzeug* fz = art == 2 && !Zusammenstellung.empty() ? Zusammenstellung.back()->Fahrzeug.get()
                                                         : SteuerndesFahrzeug();
  if (!fz) return nullptr;
  TRovu3DKamera** fahrzeugkamera = fz->KameraHolen();
  if (art == 0 || !fahrzeugkamera || !*fahrzeugkamera) return fahrzeugkamera ? *fahrzeugkamera : nullptr;
  // Angle and height come in ten-thousandths (rad, m), as the camera call
  // hands them; the camera keeps at least 30 m away.
  const float w = static_cast<float>(winkel) * Zehntausendstel;
  const float d = std::max(KleinsterKameraabstand, abstand);
  platform::gfx::Vector3 auge, ziel, oben;
  (*fahrzeugkamera)->Lesen(auge, ziel, oben);
  const platform::gfx::Vector3 punkt{auge.x + std::cos(w) * d, auge.y + std::sin(w) * d,
                                     auge.z + static_cast<float>(hoehe) * Zehntausendstel};
  if (!Kamera) Kamera = std::make_unique<TRovu3DKamera>();
  Kamera->Setzen(punkt, auge, {punkt.x, punkt.y, punkt.z + 1}, {}, fz->Frame);
  return Kamera.get();
}
