// The vehicle on the track: its two bogie pivots found on the track
// elements, the body's attitude and a tilting body's tilt followed at limited
// rates, wire height and brightness interpolated under it, the pantographs,
// the animations of its model, and its 3D frame with tail lamps and camera.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/RovuRunden.h"
#include "foundation/VerknuepfungsParameter.h"
#include "track/Rovu3GleisPosition.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/RovuFuehrerstandDienste.h"

using platform::gfx::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRollRate = 0.034906585f;     // rad/s, 2 degrees per second
constexpr float kNeigeRate = 0.069813170f;    // rad/s, 4 degrees per second
constexpr float kNeigeAbGeschwindigkeit = 19.444f;  // m/s, 70 km/h
constexpr float kKruemmungsRate = 0.01f;      // per metre travelled
constexpr float kStromabnehmerRate = 0.6f;    // animation units per second
// A pantograph's animation runs over this many metres of lift.
constexpr float kStromabnehmerHub = 2.5f;

// What the track gives at one pivot.
struct TDrehpunkt {
  float Kruemmung = 0;
  Vector3 Punkt;
  float Drahthoehe = 0;
  float Ueberhoehung = 0;
  float Helligkeit = 0;
  bool Zwangshelligkeit = false;
  uint8_t Fahrleitung = 0;
};

float Abstand(const Vector3& a, const Vector3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Moves `wert` towards `ziel` by at most `schritt`.
float Nachfuehren(float wert, float ziel, float schritt) {
  // `schritt` must not be negative, as std::clamp needs its lower bound first. From 0 towards 1
  // with a step of 0.2 the result is 0.2; a target of 0.1 is reached exactly.
  return wert + std::clamp(ziel - wert, -schritt, schritt);
}

// An angle difference in (-pi, pi].
float WinkelDifferenz(float d) {
  if (!std::isfinite(d)) return 0.0f;
  // 3.0 - (-3.0) = 6.0 becomes about -0.283, the short way round. std::remainder can also return
  // -pi, which the next line turns into +pi.
  d = std::remainder(d, 2 * kPi);
  return d <= -kPi ? d + 2 * kPi : d;
}

// Wire height, superelevation and brightness interpolated linearly between
// the middles of the pivot's element and its neighbour.
TDrehpunkt DrehpunktBerechnen(const TGleisPosition& p) {
  TDrehpunkt d;
  d.Punkt = GleisPositionBogenpunkt(p);
  const TStreckenelement* e = p.Element;
  // Off the track only the stored point is known; curvature, wire height and brightness stay zero.
  if (!e) {
    d.Punkt = p.Punkt;
    return d;
  }
  const bool r = p.Richtung;
  d.Kruemmung = e->Kruemmung(r);
  d.Fahrleitung = e->Volt;
  d.Drahthoehe = e->Drahthoehe;
  d.Ueberhoehung = e->Ueberhoehung(r);
  d.Helligkeit = e->Helligkeit();
  d.Zwangshelligkeit = e->Zwangshelligkeit() != 0;
  const float t = Abstand(e->AnfangsPunkt(r), p.Punkt);
  const float lE = e->Laenge();
  const bool zurueck = t < lE / 2;
  // In the first half of the element the neighbour is the one behind, found by walking against the
  // direction of travel. `nr` then describes that backward walk, hence the `!nr` when its
  // superelevation is read below.
  bool nr = zurueck ? !r : r;
  const TStreckenelement* n = NachfolgerElement(e, zurueck ? !r : r, nr);
  if (!n) return d;
  const float lN = n->Laenge();
  const float summe = lN + lE;
  if (!(summe > 0)) return d;  // two elements without length: the pivot's own values
  d.Zwangshelligkeit = d.Zwangshelligkeit || n->Zwangshelligkeit() != 0;
  if (zurueck) {
    // From the neighbour behind (its superelevation seen in our direction) to this element.
    const float f = (2 * t + lN) / summe;
    // `f` runs from 0 at the neighbour's middle to 1 at this element's. With lE = 20 and lN = 10,
    // t = 0 gives 10 / 30 = 0.33 and t = 10 gives 1.
    const float ueN = n->Ueberhoehung(!nr);
    d.Drahthoehe = n->Drahthoehe + (e->Drahthoehe - n->Drahthoehe) * f;
    d.Ueberhoehung = ueN + (e->Ueberhoehung(r) - ueN) * f;
    d.Helligkeit = n->Helligkeit() + (e->Helligkeit() - n->Helligkeit()) * f;
  } else {
    // Continues from the middle onwards: with the same lengths t = 10 gives 0 and t = 20 gives 20
    // / 30 = 0.67, so the values join without a jump at the element's middle.
    const float f = (2 * t - lE) / summe;
    d.Drahthoehe = e->Drahthoehe + (n->Drahthoehe - e->Drahthoehe) * f;
    d.Ueberhoehung = e->Ueberhoehung(r) + (n->Ueberhoehung(nr) - e->Ueberhoehung(r)) * f;
    d.Helligkeit = e->Helligkeit() + (n->Helligkeit() - e->Helligkeit()) * f;
  }
  return d;
}

}  // namespace

// Works from the two vehicle ends to the pivots, then to roll, attitude and tilt, and hands the
// result to the frame last. PositionVorne and PositionHinten must exist, as FrameErzeugen
// arranges; without them the pivots stay at zero and the roll runs back to 0. Calls build on each
// other, since curvature, roll and tilt move on from their previous values.
void TFahrzeug::FahrzeugPositionieren(const TGleisPosition& vorne, const TGleisPosition& hinten,
                                      float zugbeschleunigung, float geschwindigkeit) {
  const float dt = ZeitSchritt();
  const TFahrzeugGrunddaten* gd = GewaehlteGrunddaten;
  const float L = gd ? gd->Laenge : 0.0f;
  const float FA = gd ? gd->FesselAnfg : 0.0f;
  const float FE = gd ? gd->FesselEnde : 0.0f;
  float zielRoll = 0;
  Vector3 ursprung;
  Vector3 vorneAlt, vorneNeu;
  TDrehpunkt d1, d2;
  if (PositionVorne && PositionHinten) {
    // p1 is the rear pivot in the direction of travel, p2 the front one. With L = 20, FA = 4, FE =
    // 5 and not turned, p1 lies 5 m from the rear end and p2 11 m further on, 4 m short of the
    // front. Turned, the vehicle's beginning is at the rear, so FA applies there.
    const TGleisPosition p1 = GleisPositionVerschieben(hinten, hinten.Richtung, Gedreht ? FA : FE);
    const float abstand = L - FE - FA;
    const TGleisPosition p2 = GleisPositionVerschieben(p1, p1.Richtung, abstand);
    d1 = DrehpunktBerechnen(p1);
    d2 = DrehpunktBerechnen(p2);
    // The model's origin lies at the vehicle's beginning; without a pivot
    // spacing (no base data, or pivots that coincide) at the first pivot.
    ursprung = d1.Punkt;
    if (abstand > 0) {
      const Vector3& von = Gedreht ? d2.Punkt : d1.Punkt;
      const Vector3& nach = Gedreht ? d1.Punkt : d2.Punkt;
      // Extends the line from the end pivot beyond the beginning pivot: with L = 20, FA = 4 and FE
      // = 5, f = 15 / 11 = 1.36, which is 4 m past it.
      const float f = (L - FE) / abstand;
      ursprung = {von.x + (nach.x - von.x) * f, von.y + (nach.y - von.y) * f, von.z + (nach.z - von.z) * f};
    }
    DrehpunktVorne = d2.Punkt;
    DrehpunktHinten = d1.Punkt;
    // PositionVorne still holds the previous call's position here; it has to be read before the
    // assignment below overwrites it.
    vorneAlt = PositionVorne->Punkt;
    *PositionVorne = vorne;
    *PositionHinten = hinten;
    vorneNeu = vorne.Punkt;

    // Speed times time step is the distance travelled: 20 m/s over 0.05 s is 1 m and allows a
    // change of 0.01. A standing vehicle keeps its curvature.
    const float kSchritt = std::fabs(geschwindigkeit) * kKruemmungsRate * dt;
    KruemmungVorne = Nachfuehren(KruemmungVorne, d2.Kruemmung, kSchritt);
    KruemmungHinten = Nachfuehren(KruemmungHinten, d1.Kruemmung, kSchritt);

    zielRoll = (d1.Ueberhoehung + d2.Ueberhoehung) / 2;
    Helligkeit = (d1.Helligkeit + d2.Helligkeit) / 2;
    // The frame gets the interpolated brightness only when a pivot's element or its neighbour
    // forces it; otherwise it gets 0, while the field keeps the interpolated value.
    if (Frame) Frame->HelligkeitSetzen(d1.Zwangshelligkeit || d2.Zwangshelligkeit ? Helligkeit : 0.0f);

    // A pantograph follows the wire above the pivot nearer to it.
    if (d2.Fahrleitung != 0) {
      // The positions belong to the vehicle, the bits to the direction of travel. On a turned
      // vehicle the bits of each pair therefore swap, and so do the wire heights: position 0 then
      // obeys bit 1 and follows the wire at the rear pivot.
      const float w1 = d1.Drahthoehe, w2 = d2.Drahthoehe;
      StromabnehmerBewegen(Gedreht ? 1 : 0, StromabnehmerPosition[0], Gedreht ? w1 : w2);
      StromabnehmerBewegen(Gedreht ? 0 : 1, StromabnehmerPosition[1], Gedreht ? w2 : w1);
      StromabnehmerBewegen(Gedreht ? 3 : 2, StromabnehmerPosition[2], Gedreht ? w1 : w2);
      StromabnehmerBewegen(Gedreht ? 2 : 3, StromabnehmerPosition[3], Gedreht ? w2 : w1);
    }
  }

  AntriebBremse.Schritt.Geschwindigkeit = geschwindigkeit;
  Beschleunigung.x = zugbeschleunigung;

  Rollwinkel = Nachfuehren(Rollwinkel, zielRoll, kRollRate * dt);

  // Copies, not references: both fields are overwritten next, and the differences need the old
  // values.
  const Vector3 lageAlt = Lage;
  const Vector3 lageschrittAlt = Lageschritt;
  const Vector3& P1 = d1.Punkt;
  const Vector3& P2 = d2.Punkt;
  const float horizontal = std::sqrt((P2.x - P1.x) * (P2.x - P1.x) + (P2.y - P1.y) * (P2.y - P1.y));
  const float neigung = std::atan2(P2.z - P1.z, horizontal);
  // A turned body faces against the direction of travel, so roll and pitch change sign and the
  // heading gains half a turn. The heading may exceed pi; WinkelDifferenz copes with that.
  Lage = {Gedreht ? -Rollwinkel : Rollwinkel, Gedreht ? neigung : -neigung,
          std::atan2(P2.y - P1.y, P2.x - P1.x) + (Gedreht ? kPi : 0.0f)};
  // Differences of angles, each taken the short way round, times the step.
  Lageschritt = {WinkelDifferenz(lageAlt.x - Lage.x) * dt, WinkelDifferenz(lageAlt.y - Lage.y) * dt,
                 WinkelDifferenz(lageAlt.z - Lage.z) * dt};
  LageschrittAenderung = {(lageschrittAlt.x - Lageschritt.x) * dt, (lageschrittAlt.y - Lageschritt.y) * dt,
                          (lageschrittAlt.z - Lageschritt.z) * dt};
  const Vector3 positionsschrittAlt = Positionsschritt;
  Positionsschritt = {(vorneAlt.x - vorneNeu.x) * dt, (vorneAlt.y - vorneNeu.y) * dt, (vorneAlt.z - vorneNeu.z) * dt};
  PositionsschrittAenderung = {(positionsschrittAlt.x - Positionsschritt.x) * dt,
                               (positionsschrittAlt.y - Positionsschritt.y) * dt,
                               (positionsschrittAlt.z - Positionsschritt.z) * dt};
  Beschleunigung.y = PositionsschrittAenderung.y;
  Beschleunigung.z = PositionsschrittAenderung.z;

  const float maxNeigung = gd ? gd->Neigewinkel : 0.0f;
  if (maxNeigung > 0) {
    float ziel = 0;
    if (std::fabs(geschwindigkeit) > kNeigeAbGeschwindigkeit) {
      // The angle that balances the sideways force, less the superelevation already there. At 30
      // m/s and a curvature of -0.001 it is atan(0.0917) = 0.0915; a superelevation of 0.05 leaves
      // 0.0415 for the body. With 0.1 the rest is -0.0085, and the sign test below sets the target
      // to 0 instead of tilting back.
      ziel = std::atan(-geschwindigkeit * geschwindigkeit * KruemmungVorne / 9.81f) - zielRoll;
      const auto vorzeichen = [](float x) { return x >= 0 ? 1 : -1; };
      if (zielRoll != 0 && vorzeichen(ziel) != vorzeichen(zielRoll)) ziel = 0;
    }
    // The limit is applied after the rate, so the tilt stays within the vehicle's maximum;
    // AnimationenSetzen needs that to land between 0 and 1.
    Neigung = std::clamp(Nachfuehren(Neigung, ziel, kNeigeRate * dt), -maxNeigung, maxNeigung);
  } else {
    Neigung = 0;
  }

  if (Frame) {
    // The tilt is not part of `Lage`: it reaches the camera here and the model through
    // AnimationenSetzen.
    if (KameraFrame && Kamerahalter && *Kamerahalter) (*Kamerahalter)->KippwinkelSetzen(Neigung);
    Frame->PositionSetzen(ursprung, Lage, false);
  }
}

void TFahrzeug::StromabnehmerBewegen(int bit, float& position, float draht) {
  const float dt = ZeitSchritt();
  const float ruhe = GewaehlteGrunddaten ? GewaehlteGrunddaten->StromabnHoehe : TFahrzeugGrunddaten().StromabnHoehe;
  // The animation value at which the pantograph touches the wire: a wire at 5.5 m and a rest
  // height of 4.0 m give 1.5 / 2.5 = 0.6.
  const float amDraht = (draht - ruhe) / kStromabnehmerHub;
  // Bits 0 to 3 say that a pantograph is raised, bits 4 to 7 that it is still on its way up to the
  // wire.
  const uint8_t gehoben = static_cast<uint8_t>(1u << bit);
  const uint8_t steigend = static_cast<uint8_t>(1u << (bit + 4));
  if (!(Stromabnehmer & gehoben)) {
    position = std::max(position - kStromabnehmerRate * dt, 0.0f);
  } else if (Stromabnehmer & steigend) {
    position += kStromabnehmerRate * dt;
    // On passing the wire the rising bit is cleared and the position set back to the wire; from
    // the next step on it follows the wire directly, without a rate limit.
    if (position > amDraht) {
      Stromabnehmer = static_cast<uint8_t>(Stromabnehmer & ~steigend);
      position = amDraht;
    }
  } else {
    position = amDraht;
  }
}

void TFahrzeug::AnimationenSetzen() {
  if (!Frame) return;
  const float licht = Lichter;
  const float v = AntriebBremse.Schritt.Geschwindigkeit;
  Frame->AnimationSetzen({AniFkt_GeschwindigkeitAntriebBremsen}, true, licht, Gedreht ? -v : v, true);
  const TFahrzeugGrunddaten* gd = GewaehlteGrunddaten;
  const float halbabstand = gd ? (gd->Laenge - gd->FesselAnfg - gd->FesselEnde) / 2 : 0.0f;
  // Maps curvature to 0..1 with 0.5 for straight track: half a pivot spacing of 10 m and a
  // curvature of 0.01 give 0.5 + 0.064 = 0.564. The curvatures are held in the direction of
  // travel, so a turned vehicle swaps its ends and the sign below.
  auto kruemmung = [&](float k) { return 0.5f + std::clamp(halbabstand * k / kPi * 2, -0.5f, 0.5f); };
  Frame->AnimationSetzen({AniFkt_KruemmungAnfg}, false, licht,
                         kruemmung(Gedreht ? -KruemmungHinten : KruemmungVorne), false);
  Frame->AnimationSetzen({AniFkt_KruemmungEnde}, false, licht,
                         kruemmung(Gedreht ? -KruemmungVorne : KruemmungHinten), false);
  // Relies on the four pantograph functions having consecutive values from AniFkt_StromabnA.
  for (int i = 0; i < 4; ++i) {
    Frame->AnimationSetzen({AniFkt_StromabnA + i}, false, licht, StromabnehmerPosition[static_cast<size_t>(i)], false);
  }
  float neige = 0;
  if (gd && gd->Neigewinkel > 0) {
    // Full tilt to either side gives 0 or 1 and an upright body 0.5; a vehicle without a tilting
    // body passes 0.
    const float term = Neigung * 0.5f / gd->Neigewinkel;
    neige = Gedreht ? 0.5f - term : 0.5f + term;
  }
  Frame->AnimationSetzen({AniFkt_Neigetechnik}, false, licht, neige, false);
}

// The positions are stored first because FahrzeugPositionieren works only with them in place;
// frame, lamps, placing and camera follow. Without a StreckenFrame no new frame is made.
int32_t TFahrzeug::FrameErzeugen(const TGleisPosition& vorne, const TGleisPosition& hinten,
                                 const std::string& schlusslichtDatei) {
  if (!PositionVorne) PositionVorne = std::make_unique<TGleisPosition>();
  if (!PositionHinten) PositionHinten = std::make_unique<TGleisPosition>();
  *PositionVorne = vorne;
  *PositionHinten = hinten;
  if (StreckenFrame) {
    TVerknuepfungsParameter p;
    p.Datei = DateiAussenansicht();
    p.BoundingR = RundenGanz(Abstand(vorne.Punkt, hinten.Punkt)) + 1;
    Frame = StreckenFrame->KindHinzufuegen(p, false);
    Frame->DauerhaftSetzen(true);

    const TFahrzeugGrunddaten* gd = GewaehlteGrunddaten;
    const std::vector<TSchlusslicht>* lampen = nullptr;
    // Bit 8 takes precedence: with both bits set only the rear lamps are attached. The bits are
    // read once, while the frame is being built.
    if (gd && (Lichter & 8)) lampen = &gd->SchlussHinten;
    else if (gd && (Lichter & 2)) lampen = &gd->SchlussVorne;
    if (lampen) {
      for (const TSchlusslicht& s : *lampen) {
        TVerknuepfungsParameter l;
        l.Datei.Dateiname = schlusslichtDatei;
        l.p = s.p;
        l.phi = s.phi;
        l.BoundingR = -2;
        Frame->KindHinzufuegen(l, false);
      }
    }
  }
  // Gets the same positions that were just stored, so the first position step is zero and not a
  // jump from some earlier place.
  FahrzeugPositionieren(vorne, hinten, Beschleunigung.x, AntriebBremse.Schritt.Geschwindigkeit);
  if (Frame) {
    TVerknuepfungsParameter k;
    KameraFrame = Frame->KindHinzufuegen(k, false);
    KameraFrame->Name = "Kamera";
    auto kamera = std::make_unique<TRovu3DKamera>();
    // The holder keeps a pointer to the camera, not the camera itself, and gives KameraHolen a
    // fixed address to hand out. It has to be filled before the move below passes ownership to the
    // frame.
    Kamerahalter = std::make_unique<TRovu3DKamera*>(kamera.get());
    KameraFrame->ObjektSetzen(std::move(kamera));
    // The frame holds its camera already: the scene walk must not load it,
    // which would replace, and so free, the camera the vehicle keeps.
    KameraFrame->ZustandSetzen(Bereit);
    KameraSetzen();
  }
  return 0;
}

int32_t TFahrzeug::FrameFreigeben() {
  // The frame is not deleted here but marked for deletion, with a separate state when a deletion
  // is already running. The pointers are dropped right afterwards, so the vehicle no longer uses
  // it.
  if (Frame) Frame->ZustandSetzen(Frame->Zustand() == LoeschenLaeuft ? LoeschenMitFrameLaeuft : LoeschenMitFrame);
  FrameLoesenOhneFuehrerstand();
  PositionVorne.reset();
  PositionHinten.reset();
  return 0;
}

// Frees only the holder. An address obtained from KameraHolen is invalid afterwards, and that
// method returns null until a new frame exists.
void TFahrzeug::FrameLoesenOhneFuehrerstand() {
  Frame = nullptr;
  KameraFrame = nullptr;
  Kamerahalter.reset();
}

void TFahrzeug::FrameLoesen() {
  FrameLoesenOhneFuehrerstand();
  if (Fuehrerstand) Fuehrerstand->Deaktivieren();
}

void TFahrzeug::KameraSetzen() {
  if (!Kamerahalter || !*Kamerahalter) return;
  std::array<Vector3, 3> v{Vector3{0, 0, 0}, Vector3{0, 0, 10}, Vector3{10, 0, 0}};
  if (Fuehrerstand) {
    v = Fuehrerstand->Blickpunkt();
    if (Gedreht) {
      const float L = Laenge();
      // Half a turn about the vertical axis through the vehicle's middle: with L = 20, x = -3
      // becomes -17, y changes sign and the height stays.
      for (Vector3& p : v) p = {-L - p.x, -p.y, p.z};
    }
  }
  (*Kamerahalter)->Setzen(v[0], v[1], v[2], Geschwindigkeitsvektor, KameraFrame);
}

TRovu3DKamera** TFahrzeug::KameraHolen() {
  // The view matrix is computed on every call from the frame's current place, so the vehicle
  // should be positioned before the camera is fetched.
  if (!Kamerahalter || !*Kamerahalter || !Frame) return nullptr;
  (*Kamerahalter)->ViewMatrixBerechnen(Frame->WeltMatrix());
  return Kamerahalter.get();
}
