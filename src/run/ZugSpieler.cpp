// The player taking and handing back a train, the quantities the frame
// routine reads of the player's train, and the cameras a train offers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "platform/gfx/Math.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"

namespace pg = PhysikGroesse;

namespace {
constexpr float KleinsterKameraabstand = 30.0f;  // m
constexpr float Zehntausendstel = 1.0f / 10000.0f;
// The outside camera looks at least this high above the rail, at the body
// rather than at the coupler.
constexpr float KleinsteBlickhoehe = 2.0f;  // m
// The space any vehicle may take beside and above its track, and the air the
// outside camera keeps to it.
constexpr float FahrzeugHalbbreite = 1.7f, FahrzeugHoehe = 5.0f, KameraLuft = 4.0f;  // m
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
    ZugdatenfensterZeigen(BuchfahrplanBildPfad(), static_cast<int32_t>(zuglaenge), static_cast<int32_t>(brh));
  }
  if (Vorschau) Vorschau->BefehleEinblenden();
  return fz->Fuehrerstand.get();
}

void TZug::SpielerAbgabe() {
  Spielerzug = false;
  // Only a train on its way goes back to the computer. One far away (every
  // train once its phase has ended) has no 3D objects and stays far until
  // the run finds it near; one not yet placed or already at its end stays
  // out of service.
  if (Zustand != ZugSpieler && Zustand != ZugNah) return;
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
  // The camera looks at the vehicle's end that faces away from the rest of
  // the train and starts out beyond it: seen from the coupled end (where a
  // vehicle without a cab keeps its camera point) it would stand in the
  // next vehicle.
  const float aussen = AussenRichtung(*fz, art, auge);
  const float L = fz->Laenge();
  platform::gfx::Vector3 blick = auge;
  if ((aussen > 0) != (blick.x > -L / 2)) blick.x = -L - blick.x;
  blick.z = std::max(blick.z, KleinsteBlickhoehe);
  const float richtung = w + (aussen > 0 ? 0.0f : std::numbers::pi_v<float>);
  platform::gfx::Vector3 punkt{blick.x + std::cos(richtung) * d, blick.y + std::sin(richtung) * d,
                               blick.z + static_cast<float>(hoehe) * Zehntausendstel};
  punkt = NebenDenZug(*fz, punkt);
  if (!Kamera) Kamera = std::make_unique<TRovu3DKamera>();
  Kamera->Setzen(punkt, blick, {punkt.x, punkt.y, punkt.z + 1}, {}, fz->Frame);
  return Kamera.get();
}

float TZug::AussenRichtung(TFahrzeug& fz, uint8_t art, const platform::gfx::Vector3& kamerapunkt) const {
  namespace gfx = platform::gfx;
  const float L = fz.Laenge();
  if (fz.Frame) {
    // Away from the middle of the train's vehicles, along the vehicle.
    gfx::Vector3 mitte{0, 0, 0};
    int n = 0;
    for (const TFahrzeugInfo* f : Zusammenstellung) {
      const TFahrzeug* v = f->Fahrzeug.get();
      if (!v || !v->Frame) continue;
      mitte = mitte + gfx::transformCoord({-v->Laenge() / 2, 0, 0}, v->Frame->WeltMatrix());
      ++n;
    }
    const gfx::Matrix& welt = fz.Frame->WeltMatrix();
    const gfx::Vector3 eigen = gfx::transformCoord({-L / 2, 0, 0}, welt);
    const gfx::Vector3 weg = eigen - mitte * (1.0f / static_cast<float>(std::max(n, 1)));
    if (n > 1 && gfx::length(weg) > 1.0f) return gfx::dot(gfx::transformNormal({1, 0, 0}, welt), weg) >= 0 ? 1.0f : -1.0f;
  }
  // A train of one vehicle: the front view at its cab's end, the rear view at the other.
  const bool kabinenende = kamerapunkt.x > -L / 2;
  return (art == 2) != kabinenende ? 1.0f : -1.0f;
}

platform::gfx::Vector3 TZug::NebenDenZug(const TFahrzeug& fz, platform::gfx::Vector3 punkt) const {
  namespace gfx = platform::gfx;
  if (!fz.Frame) return punkt;
  const gfx::Matrix& welt = fz.Frame->WeltMatrix();
  gfx::Vector3 p = gfx::transformCoord(punkt, welt);
  // A turned camera may swing over the train: it keeps its side and steps
  // out beside each vehicle it would stand in or against.
  for (int runde = 0; runde < 3; ++runde) {
    bool verschoben = false;
    for (const TFahrzeugInfo* f : Zusammenstellung) {
      const TFahrzeug* v = f->Fahrzeug.get();
      if (!v || !v->Frame) continue;
      gfx::Matrix zurueck;
      if (!gfx::inverse(v->Frame->WeltMatrix(), zurueck)) continue;
      gfx::Vector3 q = gfx::transformCoord(p, zurueck);
      const float breite = FahrzeugHalbbreite + KameraLuft;
      if (q.x < -v->Laenge() - KameraLuft || q.x > KameraLuft || std::fabs(q.y) >= breite ||
          q.z > FahrzeugHoehe + KameraLuft)
        continue;
      q.y = q.y < 0 ? -breite : breite;
      p = gfx::transformCoord(q, v->Frame->WeltMatrix());
      verschoben = true;
    }
    if (!verschoben) break;
  }
  gfx::Matrix zurueck;
  return gfx::inverse(welt, zurueck) ? gfx::transformCoord(p, zurueck) : punkt;
}
