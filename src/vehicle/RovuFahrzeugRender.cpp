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
#include "foundation/RovuRunden.h"
#include "input_sound/sound/RovuAllgSound.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuFuehrerstandDienste.h"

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

constexpr std::array<float, 3> Feld(const platform::gfx::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

float TFahrzeug::ZeitSchritt() const { return TFahrzeugUmgebung::Framezeit(); }

float TFahrzeug::Stromabnehmerfaktor() const {
  const uint8_t gehoben = Stromabnehmer & 0x0F;
  const uint8_t steigend = (Stromabnehmer >> 4) & 0x0F;
  return (gehoben & ~steigend) != 0 ? 1.0f : 0.0f;
}

namespace {
uint8_t FahrleitungUnter(const TGleisPosition* p) {
  if (!p || !p->Element) return kFahrleitungUnbestimmt;
  const uint8_t volt = p->Element->Volt;
  return volt < Fahrleitungsspannungen.size() ? volt : kFahrleitungUnbestimmt;
}
}  // namespace

int32_t TFahrzeug::Render(uint8_t stufe, float zugLuftentnahme, float zielHBL, float zielHll) {
  if (stufe >= 3) {
    SystemFehlerMeldung(0, "Unnötiges Fahrzeug-Render aufgerufen", 2);
    return 0;
  }
  TAntriebsschrittDaten& s = AntriebBremse.Schritt;
  s.Stromabnehmerfaktor = Stromabnehmerfaktor();
  s.Fahrleitungstyp = FahrleitungUnter(PositionVorne.get());
  AntriebBremse.Berechnen(stufe, zugLuftentnahme, zielHBL, zielHll, spMax(), s.Geschwindigkeit);

  if (stufe == 0) FRadgeschwindigkeit = s.Geschwindigkeit * AntriebBremse.Schlupffaktor;
  // Every vehicle moves at its speed along its body: its sounds and a
  // listener in its cab must both carry that velocity, or a listener riding
  // along hears the other vehicles shifted in pitch.
  platform::gfx::Vector3 v;
  const platform::gfx::Vector3 d{DrehpunktVorne.x - DrehpunktHinten.x, DrehpunktVorne.y - DrehpunktHinten.y,
                                 DrehpunktVorne.z - DrehpunktHinten.z};
  const float laenge = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (laenge > 0) {
    const float f = s.Geschwindigkeit / laenge;
    v = {d.x * f, d.y * f, d.z * f};
  }
  // The cab camera moves with the vehicle; the sound listener reads it.
  if (Kamerahalter && *Kamerahalter) (*Kamerahalter)->Zusatzvektor = v;
  Geschwindigkeitsvektor = v;
  for (auto& sound : Sounds) {
    sound->GroessenAuswerten(Groessen);
    sound->SoundPositionSetzen(Feld(DrehpunktVorne), Feld(v));
  }
  for (auto& i : Individuelle) i->GroesseEintragen(Groessen);
  Tunnel = Schienenstoss = Stahlbruecke = Steinbruecke = 0;
  return 0;
}

void TFahrzeug::BediendatenSetzen(uint8_t unnoetig, const TBediendaten& bd, TMehrfachtraktionsdaten& ergebnis,
                                  float leistungsanteil, float schutzgeschwindigkeit, float zuggeschwindigkeit,
                                  const TZugSummen& summen) {
  for (auto& i : Individuelle) i->BediendatenLesen(bd);
  const uint8_t richtung = bd.Richtungsschalter.Funktion;
  if (bd.Stromabnehmer.Funktion == Bedienfunktion::StromabnehmerAb) {
    Stromabnehmer = 0;
  } else if (bd.Stromabnehmer.Funktion == Bedienfunktion::StromabnehmerAuf &&
             (richtung == Bedienfunktion::RischaV || richtung == Bedienfunktion::RischaR)) {
    // The pantograph at the vehicle's rear in the train's direction, raised and rising.
    Stromabnehmer = 0x22;
  }
  AntriebBremse.BediendatenSetzen(unnoetig, bd, ergebnis, leistungsanteil, schutzgeschwindigkeit, zuggeschwindigkeit,
                                  summen);
  ergebnis.Stromabnehmer = Stromabnehmer;
  ergebnis.Ergaenzungsdruck = AntriebBremse.Schritt.Ergaenzungsdruck;
}

void TFahrzeug::Zuruecksetzen() {
  AntriebBremse.Zuruecksetzen();
  for (auto& i : Individuelle) i->StandardwerteSetzen();
  for (auto& b : Bremsen) b->StandardwerteSetzen();
  for (auto& a : Antriebe) a->StandardwerteSetzen();
  Render(0, 0.0f, 10.0f, 5.0f);
  GroessenBerechnen(Groessen[25], Groessen[97], Groessen[77]);
  for (auto& sound : Sounds) sound->Initialisieren(Groessen);
}

void TFahrzeug::GroessenBerechnen(TPhysikGroessen& groessen, float weg, float km, float streckengeschwindigkeit) {
  GroessenBerechnen(weg, km, streckengeschwindigkeit);
  groessen = Groessen;
}

namespace {
// The vehicle's own quantities in groups that are computed together: what it
// holds in plain fields, what its coordinator derives, the clock and the place.
enum : uint8_t { GruppeFahrt = 1, GruppeAntrieb = 2, GruppeUhr = 4, GruppeOrt = 8, AlleGruppen = 15 };

// The group of a quantity; 0 for one the vehicle does not fill (the
// individual values and the autopilot's proposal write theirs).
uint8_t GroessenGruppe(uint8_t nr) {
  switch (nr) {
    case 1: case 2: case 6: case 7: case 19: case 25: case 37: case 38: case 43: case 44: case 45: case 46:
    case 76: case 77: case 79: case 80: case 81: case 82: case 83: case 84: case 97:
      return GruppeFahrt;
    case 3: case 4: case 5: case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 21: case 23:
    case 24: case 26: case 27: case 41: case 42: case 54: case 98: case 99:
      return GruppeAntrieb;
    case 16: case 17: case 18: case 35: case 75:
      return GruppeUhr;
    case 47: case 48: case 49: case 50: case 51: case 52: case 53:
      return GruppeOrt;
    default:
      return 0;
  }
}
}  // namespace

void TFahrzeug::GroessenBerechnen(float weg, float km, float streckengeschwindigkeit) {
  GruppenBerechnen(AlleGruppen, weg, km, streckengeschwindigkeit);
}

void TFahrzeug::KlangGroessenBerechnen(float weg, float km, float streckengeschwindigkeit) {
  GruppenBerechnen(FKlangGruppen, weg, km, streckengeschwindigkeit);
}

void TFahrzeug::KlangGroessenSammeln() {
  FKlangGruppen = 0;
  if (Rolle != RolleSpielerzug && Rolle != RolleNah) return;
  for (const auto& sound : Sounds) {
    for (const auto& a : sound->Sound->Abhaengigkeiten) FKlangGruppen |= GroessenGruppe(a->PhysikGroesse);
  }
}

void TFahrzeug::GruppenBerechnen(uint8_t gruppen, float weg, float km, float streckengeschwindigkeit) {
  const TAntriebBremse& ab = AntriebBremse;
  const TAntriebsschrittDaten& s = ab.Schritt;
  TPhysikGroessen& g = Groessen;
  if (gruppen & GruppeFahrt) {
    g[1] = s.Geschwindigkeit;
    g[2] = s.DruckHll;
    g[6] = ab.LuftstromFbv;
    g[7] = ab.LuftstromZbv;
    g[19] = s.HauptschalterAus;
    g[25] = weg;
    g[37] = Fuehrerstand && s.Richtung == Bedienfunktion::RischaV ? 1.0f : 0.0f;
    g[38] = Fuehrerstand && s.Richtung == Bedienfunktion::RischaR ? 1.0f : 0.0f;
    g[43] = Tunnel;
    g[44] = Schienenstoss;
    g[45] = Stahlbruecke;
    g[46] = Steinbruecke;
    g[76] = (KruemmungVorne + KruemmungHinten) / 2 * 1000;
    g[77] = streckengeschwindigkeit;
    g[79] = Beschleunigung.x;
    g[80] = Beschleunigung.y;
    g[81] = Beschleunigung.z;
    g[82] = LageschrittAenderung.x;
    g[83] = LageschrittAenderung.y;
    g[84] = LageschrittAenderung.z;
    g[97] = km;
  }
  if (gruppen & GruppeAntrieb) {
    const float achsen = static_cast<float>(std::max(1, ab.Antriebsachsen()));
    g[3] = ab.DruckZylinder();
    g[4] = ab.DruckHBL();
    g[5] = static_cast<float>(ab.LuftpresserLaeuft() & 0x7F);
    g[9] = s.Zugkraftsumme - ab.DynBremskraftSumme();
    g[10] = g[9] / achsen;
    g[11] = ab.ZugkraftSoll() - ab.DynBremskraftSoll();
    g[12] = g[11] / achsen;
    g[13] = ab.Oberstrom();
    g[14] = static_cast<float>(Fahrleitungsspannungen[FahrleitungUnter(PositionVorne.get())]) * Stromabnehmerfaktor();
    g[15] = ab.Motordrehzahl();
    g[21] = ab.Fahrstufe();
    g[23] = ab.AFBSollGeschwindigkeit();
    g[24] = ab.DruckHilfsluftbehaelter(0);
    g[26] = ab.GetriebeMelder();
    g[27] = ab.Schleudern() ? 1.0f : 0.0f;
    g[41] = ab.Motordrehmoment();
    g[42] = ab.MotorlastNormiert();
    g[54] = ab.AFBAn() ? 1.0f : 0.0f;
    g[98] = ab.Motorstrom();
    g[99] = ab.Motorspannung();
  }
  if ((gruppen & GruppeUhr) && ZentralObjekt && ZentralObjekt->Timer) {
    const TRovuTimer& t = *ZentralObjekt->Timer;
    g[16] = t.UhrzeitStunde(false);
    g[17] = t.UhrzeitMinute(false);
    g[18] = t.UhrzeitSekunde();
    g[35] = t.UhrzeitStunde(true) / 24.0f + t.UhrzeitMinute(true) / 1440.0f + t.UhrzeitSekunde() / 86400.0f;
    g[75] = static_cast<float>(RundenGanz64(t.Simzeit() - 0.5));
  }
  if (gruppen & GruppeOrt) {
    if (PositionVorne) {
      g[47] = PositionVorne->Punkt.x;
      g[48] = PositionVorne->Punkt.y;
      g[49] = PositionVorne->Punkt.z;
    }
    if (Strecke) {
      const TUTMInfo utm = Strecke->UTM();
      g[50] = static_cast<float>(utm.UTM_WE);
      g[51] = static_cast<float>(utm.UTM_NS);
      g[52] = static_cast<float>(utm.UTM_Zone);
      g[53] = utm.UTM_Zone2.empty() ? 0.0f : static_cast<float>(static_cast<unsigned char>(utm.UTM_Zone2[0]));
    }
  }
}

// ---- running resistances ----

float TFahrzeug::Hangabtrieb() const {
  if (!PositionVorne || !PositionHinten) return 0.0f;
  const platform::gfx::Vector3& a = PositionVorne->Punkt;
  const platform::gfx::Vector3& b = PositionHinten->Punkt;
  const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
  if (!(d > 0)) return 0.0f;
  return Masse() * kG * (a.z - b.z) / d;
}

float TFahrzeug::Luftwiderstand() const {
  const float v = AntriebBremse.Schritt.Geschwindigkeit;
  return kLuftdichteHalbe * cwA() * v * v;
}

float TFahrzeug::Rollwiderstand() const {
  if (!GewaehlteGrunddaten) return 0.0f;
  const float v = std::fabs(AntriebBremse.Schritt.Geschwindigkeit);
  const float w = GewaehlteGrunddaten->Rollwiderstand;
  return v < kAnfahrgeschwindigkeit ? w * std::min(2.5f - 1.8f * v, 2.0f) : w;
}

float TFahrzeug::Bogenwiderstand() const {
  const uint8_t i = Spurweite();
  // A gauge index beyond the table counts as standard gauge.
  const float spur = i < Spurweiten.size() ? Spurweiten[i] : Spurweiten[0];
  return (spur * kBogenSpur + Achsstandsumme() * kBogenAchsstand) *
         (std::fabs(KruemmungVorne) + std::fabs(KruemmungHinten)) / 2 * Masse() * kG;
}
