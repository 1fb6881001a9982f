// The coordinator's per-step calculation: drives and dynamic brakes with their
// sums and means, then the air (compressor, brakes, the two pipes).
#include <algorithm>

#include "foundation/RovuZahlen.h"
#include "vehicle/RovuAntriebBremse.h"
#include "vehicle/RovuBremseLuftBasis.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuKomponentenRollen.h"

namespace {

// How far one step may move the pipes towards the train's pressures, bar.
constexpr float kGrenzeHBL = 2.0f;
constexpr float kGrenzeHll = 0.5f;

// The values the drives and dynamic brakes are summed over.
struct TSummen {
  float Zugkraft = 0, Oberstrom = 0, Motorstrom = 0, Motorspannung = 0;
  float Drehzahl = 0, Drehmoment = 0, Motorlast = 0, Last = 0, Schlupf = 0;
  // Starts at -1, the code for none, so the maximum taken below stays at -1 unless a component
  // reports more.
  float Ergaenzungsdruck = -1.0f;
  int Anzahl = 0;

  void Hinzufuegen(TAntriebsmodellBasis& a) {
    Oberstrom += a.AktuellerOberstrom();
    Motorstrom += a.AktuellerMotorstrom();
    Motorspannung += a.AktuelleMotorspannung();
    Drehzahl += a.Motordrehzahl();
    Drehmoment += a.Motordrehmoment();
    const float last = a.MotorlastNormiert();
    // The load is summed twice because the caller turns one sum into the displayed value and the
    // other into the load stored in Schritt.
    Motorlast += last;
    Last += last;
    Ergaenzungsdruck = std::max(Ergaenzungsdruck, a.Ergaenzungsbremsdruck());
  }
  // Every entry in service is stepped in detail and summed.
  void Detailliert(const std::vector<TAntriebsmodellBasis*>& liste, const TAntriebsschrittDaten& schritt) {
    for (TAntriebsmodellBasis* a : liste) {
      if (!a->InBetrieb) continue;
      // The step must come before the readings, so that the sums hold this step's values. Entries
      // out of service are neither stepped nor counted in Anzahl, which later divides the means.
      Schlupf += a->Berechnen(0, schritt);
      ++Anzahl;
      Zugkraft += a->AktuelleZugkraft();
      Hinzufuegen(*a);
    }
  }
};

}  // namespace

void TAntriebBremse::Berechnen(uint8_t stufe, float zugLuftentnahme, float zielHBL, float zielHll, float vmax,
                               float v) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  // Kept for the rate of change at the end, after the pressure has been moved.
  const float druckVorher = Schritt.DruckHll;
  LuftstromHll = 0;
  LuftstromHBL = 0;
  Schritt.Geschwindigkeit = v;
  // A top speed of 0 or less, such as the -1 for none, gives a share of 0 instead of a division by
  // zero or a negative share.
  Schritt.Geschwindigkeitsanteil = vmax > 0 ? v / vmax : 0.0f;

  FOberstrom = FMotorstrom = FMotorspannung = FDynBremskraftSumme = 0;
  FMotordrehzahl = FMotordrehmoment = FMotorlast = 0;
  // Stays at -1 on level 1, so the brakes there receive no supplementary pressure.
  float h = -1.0f;
  if (stufe == 0) {
    TSummen an;
    an.Detailliert(Antriebe, Schritt);
    Schritt.Zugkraftsumme = an.Zugkraft;
    if (an.Anzahl > 0) {
      // Slip results of 1.0 and 1.4 average to 1.2, which Schleudern reports as wheel spin;
      // without a drive in service the neutral 1.0 prevents that.
      Schlupffaktor = an.Schlupf / static_cast<float>(an.Anzahl);
      an.Motorlast /= static_cast<float>(an.Anzahl);
      an.Drehzahl /= static_cast<float>(an.Anzahl);
      an.Motorspannung /= static_cast<float>(an.Anzahl);
      Schritt.Antriebslast = an.Last / static_cast<float>(an.Anzahl);
    } else {
      Schlupffaktor = 1.0f;
      Schritt.Antriebslast = 0;
    }
    // The dynamic brakes see this step's tractive effort; their wheel-spin
    // results are not used.
    TSummen db;
    db.Detailliert(DynBremsen, Schritt);
    FDynBremskraftSumme = db.Zugkraft;
    Schritt.Bremslast = db.Anzahl > 0 ? db.Last / static_cast<float>(db.Anzahl) : 0.0f;
    // Voltage, engine speed and load: the drives' means plus the dynamic
    // brakes' (their mean when there are several).
    const float n = db.Anzahl > 0 ? static_cast<float>(db.Anzahl) : 1.0f;
    // Currents and torques add up, the other values combine means: one drive at 600 V and two
    // dynamic brakes at 300 and 500 V give 600 + 400 = 1000 V. n is at least 1, so no division by
    // zero occurs.
    FOberstrom = an.Oberstrom + db.Oberstrom;
    FMotorstrom = an.Motorstrom + db.Motorstrom;
    FMotorspannung = an.Motorspannung + db.Motorspannung / n;
    FMotordrehzahl = an.Drehzahl + db.Drehzahl / n;
    FMotordrehmoment = an.Drehmoment + db.Drehmoment;
    FMotorlast = an.Motorlast + db.Motorlast / n;
    h = std::max(an.Ergaenzungsdruck, db.Ergaenzungsdruck);
    Schritt.Ergaenzungsdruck = h;
  }

  // Level 2 skips the air entirely and leaves pressures, volumes and quantities as they were.
  if (stufe <= 1) {
    // Quantity is volume times pressure, so 20 l at 5 bar count as 100. Both pairs restart from
    // the vehicle's own pipes each step, since the components are added on top.
    FLuftmengeHll = VolumenHllEigen * Schritt.DruckHll;
    FLuftmengeHBL = VolumenHBLEigen * DruckHBLLeitung;
    FVolumenHll = VolumenHllEigen;
    FVolumenHBL = VolumenHBLEigen;
    // Luftpresser and LuftpresserBedienung must be set together: only the first is tested, yet
    // both are dereferenced.
    if (Luftpresser) {
      Luftpresser->BremseBerechnen(LuftstromHll, LuftstromHBL, Schritt.DruckHll, DruckHBLLeitung, 0, 0,
                                   zugLuftentnahme, DruckaenderungHll, 0);
      FLuftmengeHBL += Luftpresser->LuftmengeHBL();
      FVolumenHBL += LuftpresserBedienung->VolumenHauptluftbehaelter();
    }
    LuftstromZbv = 0;
    // Supplementary pressure cannot exceed the higher of the two pipe pressures: with 5 and 9 bar,
    // a demand of 3 stays 3 and one of 10 becomes 9. The -1 for none passes through.
    const float zylinder = std::min(std::max(Schritt.DruckHll, DruckHBLLeitung), h);
    for (TBremseBasis* b : Bremsen) {
      b->ZylinderdruckSetzen(zylinder);
      b->BremseBerechnen(LuftstromHll, LuftstromHBL, Schritt.DruckHll, DruckHBLLeitung, zielHll, zielHBL,
                         zugLuftentnahme, DruckaenderungHll, v);
      if (auto* l = dynamic_cast<TBremseLuftBasis*>(b)) LuftstromZbv += l->LuftstromZbv;
      FLuftmengeHll += b->LuftmengeHll();
      FLuftmengeHBL += b->LuftmengeHBL();
      FVolumenHll += b->VolumenHll();
      FVolumenHBL += b->VolumenHBL();
    }
    // Both pipes approach the train's target pressures only after the brakes have been stepped.
    DruckHBLLeitung = PT1Glied(DruckHBLLeitung, zielHBL, dt, ZeitkonstanteHBL, kGrenzeHBL);
    Schritt.DruckHll = PT1Glied(Schritt.DruckHll, zielHll, dt, ZeitkonstanteHll, kGrenzeHll);
    // The brakes have already run, so they use this rate in the next step. A fall from 5.0 to 4.9
    // bar in 0.05 s gives -2 bar/s; a frame time of 0 gives 0.
    DruckaenderungHll = dt > 0 ? (Schritt.DruckHll - druckVorher) / dt : 0.0f;
  }

  // On level 1 this follows the air, so the drives see the updated brake-pipe pressure. Drives out
  // of service are included, the displayed values remain sums without averaging, and the dynamic
  // brakes are not stepped.
  if (stufe >= 1) {
    TSummen an;
    for (TAntriebsmodellBasis* a : Antriebe) {
      // Read before the drive is stepped, so this sum holds the effort left by the previous
      // calculation, unlike on level 0.
      an.Zugkraft += a->AktuelleZugkraft();
      a->Berechnen(stufe, Schritt);
      an.Hinzufuegen(*a);
    }
    Schritt.Zugkraftsumme = an.Zugkraft;
    FOberstrom = an.Oberstrom;
    FMotorstrom = an.Motorstrom;
    FMotorspannung = an.Motorspannung;
    FMotordrehzahl = an.Drehzahl;
    FMotordrehmoment = an.Drehmoment;
    FMotorlast = an.Motorlast;
  }
}
