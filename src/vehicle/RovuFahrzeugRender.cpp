// What a vehicle computes once per step: its physics at three levels of
// detail, the controlling vehicle's handling of the cab control record, the
// reset before a run, the running resistances the train sums and the 103
// physical quantities.
#include <algorithm>
#include <cmath>

#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRunden.h"
#include "sound/RovuAllgSound.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace pg = PhysikGroesse;

namespace {

constexpr float kG = 9.81f;
// Air drag: half the air's density, kg/m³.
constexpr float kLuftdichteHalbe = 0.625f;
// Below this speed the rolling resistance grows, up to twice its value.
constexpr float kAnfahrgeschwindigkeit = 0.8333f;
// Curve resistance per metre of gauge and of wheelbase sum.
constexpr float kBogenSpur = 0.153f;
constexpr float kBogenAchsstand = 0.1f;
// The catenary kind of a vehicle off the track, and for kinds beyond the table.
constexpr uint8_t kFahrleitungUnbestimmt = 1;

// The sound components take positions and velocities as plain arrays, so vectors are repacked
// here.
constexpr std::array<float, 3> Feld(const platform::gfx::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

float TFahrzeug::ZeitSchritt() const { return TFahrzeugUmgebung::Framezeit(); }

// The low four bits mark raised pantographs and the high four those still rising. Only one that is
// raised and no longer rising makes contact: 0x02 gives 1, while 0x22 gives 0 because the same bit
// is set in both halves.
float TFahrzeug::Stromabnehmerfaktor() const {
  const uint8_t gehoben = Stromabnehmer & 0x0F;
  const uint8_t steigend = (Stromabnehmer >> 4) & 0x0F;
  return (gehoben & ~steigend) != 0 ? 1.0f : 0.0f;
}

namespace {
// Without a position or track element, or with a kind past the end of the voltage table, the
// fallback kind is returned. GruppenBerechnen indexes the table directly with the result and
// relies on this.
uint8_t FahrleitungUnter(const TGleisPosition* p) {
  if (!p || !p->Element) return kFahrleitungUnbestimmt;
  const uint8_t volt = p->Element->Volt;
  return volt < Fahrleitungsspannungen.size() ? volt : kFahrleitungUnbestimmt;
}
}  // namespace

// Levels 0 to 2 are computed; from 3 on it only reports an error and changes nothing. The result
// is 0 in both cases, so it tells a caller nothing about success.
int32_t TFahrzeug::Render(uint8_t stufe, float zugLuftentnahme, float zielHBL, float zielHll) {
  if (stufe >= 3) {
    SystemFehlerMeldung(0, "Unnötiges Fahrzeug-Render aufgerufen", 2);
    return 0;
  }
  // A reference into the coordinator's own step record: the pantograph factor and catenary kind
  // have to be written there before Berechnen runs.
  TAntriebsschrittDaten& s = AntriebBremse.Schritt;
  s.Stromabnehmerfaktor = Stromabnehmerfaktor();
  s.Fahrleitungstyp = FahrleitungUnter(PositionVorne.get());
  AntriebBremse.Berechnen(stufe, zugLuftentnahme, zielHBL, zielHll, spMax(), s.Geschwindigkeit);

  // The slip factor enters the wheel speed at level 0 only; at the coarser levels the field keeps
  // its last value.
  if (stufe == 0) FRadgeschwindigkeit = s.Geschwindigkeit * AntriebBremse.Schlupffaktor;
  // Every vehicle moves at its speed along its body: its sounds and a
  // listener in its cab must both carry that velocity, or a listener riding
  // along hears the other vehicles shifted in pitch.
  platform::gfx::Vector3 v;
  // This points from the rear pivot to the front one, so a positive speed moves the vehicle
  // towards its front end.
  const platform::gfx::Vector3 d{DrehpunktVorne.x - DrehpunktHinten.x, DrehpunktVorne.y - DrehpunktHinten.y,
                                 DrehpunktVorne.z - DrehpunktHinten.z};
  const float laenge = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Coinciding pivots give no direction and would divide by zero. Otherwise the vector is scaled
  // to the speed: pivots 20 m apart along x at 10 m/s give f = 0.5 and v = (10, 0, 0).
  if (laenge > 0) {
    const float f = s.Geschwindigkeit / laenge;
    v = {d.x * f, d.y * f, d.z * f};
  }
  // The cab camera moves with the vehicle; the sound listener reads it.
  if (Kamerahalter && *Kamerahalter) (*Kamerahalter)->Zusatzvektor = v;
  Geschwindigkeitsvektor = v;
  // The sounds are evaluated from the quantities as last computed; Render itself does not
  // recompute them.
  for (auto& sound : Sounds) {
    sound->GroessenAuswerten(Groessen);
    sound->SoundPositionSetzen(Feld(DrehpunktVorne), Feld(v));
  }
  // The individual values go in after the sound loop, so the sounds above hear a newly entered
  // value only at the next Render.
  for (auto& i : Individuelle) i->GroesseEintragen(Groessen);
  // These track marks hold for one step. GruppenBerechnen copies them into the quantities, so it
  // has to run before Render clears them, or it reads zeros.
  Tunnel = Schienenstoss = Stahlbruecke = Steinbruecke = 0;
  return 0;
}

// Passes the cab control record on to the individual values, the pantographs and the coordinator,
// then reports the vehicle's state in the multiple-traction record. A pantograph command other
// than up or down leaves the pantographs as they are.
void TFahrzeug::BediendatenSetzen(uint8_t unnoetig, const TBediendaten& bd, TMehrfachtraktionsdaten& ergebnis,
                                  float leistungsanteil, float schutzgeschwindigkeit, float zuggeschwindigkeit,
                                  const TZugSummen& summen) {
  for (auto& i : Individuelle) i->BediendatenLesen(bd);
  const uint8_t richtung = bd.Richtungsschalter.Funktion;
  // Lowering takes effect in any direction setting, whereas raising needs forward or reverse
  // selected. Raising sets the rising bits too, so Stromabnehmerfaktor stays 0 until they are
  // cleared.
  if (bd.Stromabnehmer.Funktion == Bedienfunktion::StromabnehmerAb) {
    Stromabnehmer = 0;
  } else if (bd.Stromabnehmer.Funktion == Bedienfunktion::StromabnehmerAuf &&
             (richtung == Bedienfunktion::RischaV || richtung == Bedienfunktion::RischaR)) {
    // The pantograph at the vehicle's rear in the train's direction, raised and rising.
    Stromabnehmer = 0x22;
  }
  AntriebBremse.BediendatenSetzen(unnoetig, bd, ergebnis, leistungsanteil, schutzgeschwindigkeit, zuggeschwindigkeit,
                                  summen);
  // Written after the coordinator has processed the record, so that the reported supplementary
  // pressure is the one resulting from this call.
  ergebnis.Stromabnehmer = Stromabnehmer;
  ergebnis.Ergaenzungsdruck = AntriebBremse.Schritt.Ergaenzungsdruck;
}

// The order matters: coordinator, individual values, brakes and drives return to their defaults
// first, then one full step and the quantities are computed from them, and only then do the sounds
// make their first evaluation.
void TFahrzeug::Zuruecksetzen() {
  AntriebBremse.Zuruecksetzen();
  for (auto& i : Individuelle) i->StandardwerteSetzen();
  for (auto& b : Bremsen) b->StandardwerteSetzen();
  for (auto& a : Antriebe) a->StandardwerteSetzen();
  Render(0, 0.0f, 10.0f, 5.0f);
  // Distance, kilometre position and line speed come from outside the vehicle, so their present
  // entries are passed back in and survive the reset.
  GroessenBerechnen(Groessen[pg::Gesamtweg], Groessen[pg::Kilometrierung],
                    Groessen[pg::Streckenhoechstgeschwindigkeit]);
  for (auto& sound : Sounds) sound->Initialisieren(Groessen);
}

// Computes into the vehicle's own array and then copies all of it, so the caller also receives
// entries of no group, such as the individual values.
void TFahrzeug::GroessenBerechnen(TPhysikGroessen& groessen, float weg, float km, float streckengeschwindigkeit) {
  GroessenBerechnen(weg, km, streckengeschwindigkeit);
  groessen = Groessen;
}

namespace {
// The vehicle's own quantities in groups that are computed together: what it
// holds in plain fields, what its coordinator derives, the clock and the place.
enum : uint8_t { GruppeFahrt = 1, GruppeAntrieb = 2, GruppeUhr = 4, GruppeOrt = 8, AlleGruppen = 15 };

// The quantities of each group; those of no group the vehicle does not fill
// (the individual values and the autopilot's proposal write theirs).
constexpr int32_t kFahrt[] = {pg::Geschwindigkeit, pg::DruckHauptluftleitung, pg::LuftstromFbv, pg::LuftstromZbv,
                              pg::Hauptschalter, pg::Gesamtweg, pg::LMFahrtrichtungVor, pg::LMFahrtrichtungZurueck,
                              pg::Tunnel, pg::SchienenstossWeiche, pg::Stahlbruecke, pg::Steinbruecke,
                              pg::Gleiskruemmung, pg::Streckenhoechstgeschwindigkeit, pg::BeschleunigungX,
                              pg::BeschleunigungY, pg::BeschleunigungZ, pg::DrehbeschleunigungX,
                              pg::DrehbeschleunigungY, pg::DrehbeschleunigungZ, pg::Kilometrierung};
// These lists have to match what GruppenBerechnen writes for each group. A quantity missing here
// counts as group 0, and a sound depending on it alone would no longer cause it to be computed.
constexpr int32_t kAntrieb[] = {pg::DruckBremszylinder, pg::DruckHauptluftbehaelter, pg::LuftpresserLaeuft,
                                pg::ZugkraftGesamt, pg::ZugkraftProAchse, pg::ZugkraftSollGesamt,
                                pg::ZugkraftSollProAchse, pg::Oberstrom, pg::Fahrleitungsspannung,
                                pg::Motordrehzahl, pg::Fahrstufe, pg::AFBSollGeschwindigkeit,
                                pg::DruckHilfsluftbehaelter, pg::LMGetriebe, pg::LMSchleudern, pg::Motordrehmoment,
                                pg::MotorlastNormiert, pg::AFBAn, pg::Motorstrom, pg::Motorspannung};
constexpr int32_t kUhr[] = {pg::UhrzeitStunde, pg::UhrzeitMinute, pg::UhrzeitSekunde, pg::LMUhrzeitDigital,
                            pg::Datum};
constexpr int32_t kOrt[] = {pg::KoordinateX,       pg::KoordinateY, pg::KoordinateZ, pg::UTMReferenzpunktX,
                            pg::UTMReferenzpunktY, pg::UTMZone,     pg::UTMZone2};

// The group of a quantity; 0 for one of no group.
uint8_t GroessenGruppe(uint8_t nr) {
  const auto in = [nr](const auto& liste) {
    return std::find(std::begin(liste), std::end(liste), nr) != std::end(liste);
  };
  if (in(kFahrt)) return GruppeFahrt;
  if (in(kAntrieb)) return GruppeAntrieb;
  if (in(kUhr)) return GruppeUhr;
  if (in(kOrt)) return GruppeOrt;
  return 0;
}
}  // namespace

void TFahrzeug::GroessenBerechnen(float weg, float km, float streckengeschwindigkeit) {
  GruppenBerechnen(AlleGruppen, weg, km, streckengeschwindigkeit);
}

// Computes just the groups found by KlangGroessenSammeln; entries of the other groups keep their
// older values, and with no group found nothing is written.
void TFahrzeug::KlangGroessenBerechnen(float weg, float km, float streckengeschwindigkeit) {
  GruppenBerechnen(FKlangGruppen, weg, km, streckengeschwindigkeit);
}

// Collects the groups the vehicle's sounds depend on as a bit mask. A sound following motor speed
// gives 2, and a second one following speed makes it 3. It has to run again when the role or the
// sounds change, since the mask is kept until then.
void TFahrzeug::KlangGroessenSammeln() {
  FKlangGruppen = 0;
  // A vehicle in another role leaves with an empty mask, which makes KlangGroessenBerechnen do
  // nothing for it.
  if (Rolle != RolleSpielerzug && Rolle != RolleNah) return;
  for (const auto& sound : Sounds) {
    for (const auto& a : sound->Sound->Abhaengigkeiten) FKlangGruppen |= GroessenGruppe(a->PhysikGroesse);
  }
}

// Writes the selected groups into Groessen and leaves all other entries untouched. A group is
// computed as a whole even if a single one of its quantities is wanted.
void TFahrzeug::GruppenBerechnen(uint8_t gruppen, float weg, float km, float streckengeschwindigkeit) {
  const TAntriebBremse& ab = AntriebBremse;
  const TAntriebsschrittDaten& s = ab.Schritt;
  TPhysikGroessen& g = Groessen;
  if (gruppen & GruppeFahrt) {
    g[pg::Geschwindigkeit] = s.Geschwindigkeit;
    g[pg::DruckHauptluftleitung] = s.DruckHll;
    g[pg::LuftstromFbv] = ab.LuftstromFbv;
    g[pg::LuftstromZbv] = ab.LuftstromZbv;
    g[pg::Hauptschalter] = s.HauptschalterAus;
    g[pg::Gesamtweg] = weg;
    // Both direction lamps stay dark on a vehicle without a cab, whatever direction is set.
    g[pg::LMFahrtrichtungVor] = Fuehrerstand && s.Richtung == Bedienfunktion::RischaV ? 1.0f : 0.0f;
    g[pg::LMFahrtrichtungZurueck] = Fuehrerstand && s.Richtung == Bedienfunktion::RischaR ? 1.0f : 0.0f;
    g[pg::Tunnel] = Tunnel;
    g[pg::SchienenstossWeiche] = Schienenstoss;
    g[pg::Stahlbruecke] = Stahlbruecke;
    g[pg::Steinbruecke] = Steinbruecke;
    // The mean of both ends, times 1000: 0.002 and 0.004 give 3. The signs are kept, so opposite
    // curvatures cancel out, unlike in Bogenwiderstand.
    g[pg::Gleiskruemmung] = (KruemmungVorne + KruemmungHinten) / 2 * 1000;
    g[pg::Streckenhoechstgeschwindigkeit] = streckengeschwindigkeit;
    g[pg::BeschleunigungX] = Beschleunigung.x;
    g[pg::BeschleunigungY] = Beschleunigung.y;
    g[pg::BeschleunigungZ] = Beschleunigung.z;
    g[pg::DrehbeschleunigungX] = LageschrittAenderung.x;
    g[pg::DrehbeschleunigungY] = LageschrittAenderung.y;
    g[pg::DrehbeschleunigungZ] = LageschrittAenderung.z;
    g[pg::Kilometrierung] = km;
  }
  if (gruppen & GruppeAntrieb) {
    // A vehicle without driven axles counts as having one, which keeps the divisions per axle
    // below from dividing by zero.
    const float achsen = static_cast<float>(std::max(1, ab.Antriebsachsen()));
    g[pg::DruckBremszylinder] = ab.DruckZylinder();
    g[pg::DruckHauptluftbehaelter] = ab.DruckHBL();
    // The top bit is masked off before the value is shown: 0x81 becomes 1.
    g[pg::LuftpresserLaeuft] = static_cast<float>(ab.LuftpresserLaeuft() & 0x7F);
    // Dynamic braking counts against traction, so the quantity turns negative when the brake force
    // is the larger one. The per-axle value reads this entry and has to follow it.
    g[pg::ZugkraftGesamt] = s.Zugkraftsumme - ab.DynBremskraftSumme();
    g[pg::ZugkraftProAchse] = g[pg::ZugkraftGesamt] / achsen;
    g[pg::ZugkraftSollGesamt] = ab.ZugkraftSoll() - ab.DynBremskraftSoll();
    g[pg::ZugkraftSollProAchse] = g[pg::ZugkraftSollGesamt] / achsen;
    g[pg::Oberstrom] = ab.Oberstrom();
    // Reads zero while no pantograph touches the wire, even under a live catenary.
    g[pg::Fahrleitungsspannung] =
        static_cast<float>(Fahrleitungsspannungen[FahrleitungUnter(PositionVorne.get())]) * Stromabnehmerfaktor();
    g[pg::Motordrehzahl] = ab.Motordrehzahl();
    g[pg::Fahrstufe] = ab.Fahrstufe();
    g[pg::AFBSollGeschwindigkeit] = ab.AFBSollGeschwindigkeit();
    g[pg::DruckHilfsluftbehaelter] = ab.DruckHilfsluftbehaelter(0);
    g[pg::LMGetriebe] = ab.GetriebeMelder();
    g[pg::LMSchleudern] = ab.Schleudern() ? 1.0f : 0.0f;
    g[pg::Motordrehmoment] = ab.Motordrehmoment();
    g[pg::MotorlastNormiert] = ab.MotorlastNormiert();
    g[pg::AFBAn] = ab.AFBAn() ? 1.0f : 0.0f;
    g[pg::Motorstrom] = ab.Motorstrom();
    g[pg::Motorspannung] = ab.Motorspannung();
  }
  // Without a central object or its timer the clock entries keep their last values.
  if ((gruppen & GruppeUhr) && ZentralObjekt && ZentralObjekt->Timer) {
    const TRovuTimer& t = *ZentralObjekt->Timer;
    g[pg::UhrzeitStunde] = t.UhrzeitStunde(false);
    g[pg::UhrzeitMinute] = t.UhrzeitMinute(false);
    g[pg::UhrzeitSekunde] = t.UhrzeitSekunde();
    // The time of day as a fraction of a day: 18:30:00 gives 0.75 + 0.0208 = 0.7708.
    g[pg::LMUhrzeitDigital] =
        t.UhrzeitStunde(true) / 24.0f + t.UhrzeitMinute(true) / 1440.0f + t.UhrzeitSekunde() / 86400.0f;
    // Taking off one half before rounding yields the whole part: 100.75 becomes 100.25 and rounds
    // to 100.
    g[pg::Datum] = static_cast<float>(RundenGanz64(t.Simzeit() - 0.5));
  }
  if (gruppen & GruppeOrt) {
    // Off the track the last coordinates remain in place.
    if (PositionVorne) {
      g[pg::KoordinateX] = PositionVorne->Punkt.x;
      g[pg::KoordinateY] = PositionVorne->Punkt.y;
      g[pg::KoordinateZ] = PositionVorne->Punkt.z;
    }
    if (Strecke) {
      const TUTMInfo utm = Strecke->UTM();
      g[pg::UTMReferenzpunktX] = static_cast<float>(utm.UTM_WE);
      g[pg::UTMReferenzpunktY] = static_cast<float>(utm.UTM_NS);
      g[pg::UTMZone] = static_cast<float>(utm.UTM_Zone);
      // The zone letter is stored as its character code, so "U" gives 85, and a missing letter
      // gives 0. The cast to unsigned char keeps codes above 127 from turning negative.
      g[pg::UTMZone2] = utm.UTM_Zone2.empty() ? 0.0f : static_cast<float>(static_cast<unsigned char>(utm.UTM_Zone2[0]));
    }
  }
}

// ---- running resistances ----

float TFahrzeug::Hangabtrieb() const {
  if (!PositionVorne || !PositionHinten) return 0.0f;
  const platform::gfx::Vector3& a = PositionVorne->Punkt;
  const platform::gfx::Vector3& b = PositionHinten->Punkt;
  const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  // Written as a negated comparison so that a NaN distance is caught along with zero.
  if (!(d > 0)) return 0.0f;
  return Masse() * kG * (a.z - b.z) / d;
}

// Squaring drops the sign of the speed, so the direction in which the force acts is left to the
// caller. A cwA of 8 at 20 m/s gives 0.625 * 8 * 400 = 2000.
float TFahrzeug::Luftwiderstand() const {
  const float v = AntriebBremse.Schritt.Geschwindigkeit;
  return kLuftdichteHalbe * cwA() * v * v;
}

float TFahrzeug::Rollwiderstand() const {
  if (!GewaehlteGrunddaten) return 0.0f;
  const float v = std::fabs(AntriebBremse.Schritt.Geschwindigkeit);
  const float w = GewaehlteGrunddaten->Rollwiderstand;
  // The factor is capped at 2 up to about 0.28 m/s, is 1.6 at 0.5 m/s and reaches 1 at the limit
  // speed, so the resistance has no noticeable jump there. Changing one constant alone would bring
  // one in.
  return v < kAnfahrgeschwindigkeit ? w * std::min(2.5f - 1.8f * v, 2.0f) : w;
}

float TFahrzeug::Bogenwiderstand() const {
  const uint8_t i = Spurweite();
  // A gauge index beyond the table counts as standard gauge.
  const float spur = i < Spurweiten.size() ? Spurweiten[i] : Spurweiten[0];
  // Absolute curvatures are averaged, so a vehicle standing in an S-curve still meets resistance.
  // A gauge of 1.435 m, a wheelbase sum of 5 m and curvatures of 0.002 give (0.2196 + 0.5) *
  // 0.002, about 0.00144 of the weight.
  return (spur * kBogenSpur + Achsstandsumme() * kBogenAchsstand) *
         (std::fabs(KruemmungVorne) + std::fabs(KruemmungHinten)) / 2 * Masse() * kG;
}
