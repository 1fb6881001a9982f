/*
 * Models graduated-release brakes in which the brake pipe sets a cylinder pressure that an R
 * reservoir supplies. Each step works on the demand of the step before: SteuerventilAuswerten,
 * called from within the base's BremseBerechnen, compares the pressures and sets the flags, then
 * the A chamber, the cylinder and the R reservoir move, and at the end the next demand is formed.
 * The derived brakes shape that demand through Maximaldruck, which may depend on position and
 * speed, and through Grenzdruck, which caps it.
 */
#include "vehicle/RovuBremseLuftMehrlKE.h"

#include <algorithm>
#include <cstdio>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuZahlen.h"
#include "vehicle/RovuBremsenHilfen.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {
constexpr uint8_t kStellungRBremseLuftMehrlKE = 3;
constexpr uint8_t kStellungRMgBremseLuftMehrlKE = 4;
// The demand follows the pipe between these pressures, bar.
constexpr float kVollbremsdruck = 3.5f;
constexpr float kLoesedruck = 5.0f;
// Cylinder filling, s.
constexpr float kZylinderZeitG = 10.0f;
constexpr float kZylinderZeitPR = 1.0f;
// A chamber, s.
constexpr float kAZeitFern = 30.0f;
constexpr float kAZeitNah = 2.0f;
// R reservoir: refilling, throttled above this pressure.
constexpr float kRFuellFaktor = 0.1f;
constexpr float kRFuellZeit = 1.0f;
constexpr float kRDrosselung = 20.0f;
constexpr float kRDrosseldruck = 4.7f;
// A cylinder larger than this share of the R reservoir is warned about.
constexpr float kZylinderanteilR = 0.4f;
// GPR block brake in R: the demand rises between these speeds, m/s.
constexpr float kKlotzLangsam = 9.7222f;   // 35 km/h
constexpr float kKlotzSchnell = 15.2778f;  // 55 km/h
// Locomotive brakes: the band around the switching speed, m/s.
constexpr float kUmschaltband = 3.0f;

// `format` needs exactly three floating-point conversions, in the order G, P, R. The weights
// arrive in kg and are shown in tonnes, so 38000 appears as 38.0.
std::string Beschriftung(const char* format, float g, float p, float r) {
  char text[128];
  std::snprintf(text, sizeof text, format, g / 1000.0, p / 1000.0, r / 1000.0);
  return text;
}
}  // namespace

// ---- TBremseLuftMehrlKE ----

TBremseLuftMehrlKE::TBremseLuftMehrlKE() { TBremseLuftMehrlKE::StandardwerteSetzen(); }

void TBremseLuftMehrlKE::StandardwerteSetzen() {
  TBremseLuftMehrl::StandardwerteSetzen();
  DruckR = 5.0f;
  FDruckA = 5.0f;
  SollZylinderdruck = 0;
  RFuellen = RFuellenGedrosselt = AFuellen = AFuellenFern = ZylinderFuellen = false;
  // Only warns and changes no volume: with a 50 l reservoir, a cylinder above 20 l triggers it.
  // The call from the constructor sees the default volumes, since nothing has been read by then.
  if (VolumenZylinder > kZylinderanteilR * VolumenR) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Bremszylindervolumen (%f l) ist deutlich zu groß im Vergleich zum R-Behälter (%f l), Datei: %s",
                  VolumenZylinder, VolumenR, Dateiname().c_str());
    MeldungAusgeben("", text, 2);
  }
}

bool TBremseLuftMehrlKE::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "VolumenR") {
    BremsvolumenLesen(item, VolumenR);
    return true;
  }
  return TBremseLuftMehrl::Lesen(item, daten);
}

bool TBremseLuftMehrlKE::Schreiben(void* daten) {
  SchreibeSingle("VolumenR", VolumenR);
  return TBremseLuftMehrl::Schreiben(daten);
}

float TBremseLuftMehrlKE::LuftmengeHll() { return RFuellen ? VolumenR * DruckR : 0.0f; }
float TBremseLuftMehrlKE::VolumenHll() { return RFuellen ? VolumenR : 0.0f; }
float TBremseLuftMehrlKE::DruckHilfsluftbehaelter() { return DruckR; }
// By default the cylinder cannot be asked for more than the reservoir that fills it holds.
float TBremseLuftMehrlKE::Grenzdruck(float) { return DruckR; }

void TBremseLuftMehrlKE::SteuerventilAuswerten(float DruckHll) {
  TBremseLuftMehrl::SteuerventilAuswerten(DruckHll);
  const float h = HystereseAktuell;
  // These flags are set afresh in each call and hold nothing over from the last step.
  RFuellen = DruckHll > DruckR + h;
  RFuellenGedrosselt = RFuellen && DruckR > kRDrosseldruck;
  AFuellen = DruckHll >= FDruckA + h;
  AFuellenFern = DruckHll > FDruckA + AFuellschwelle;
  // Filling and venting exclude each other. For a demand of 2 bar and a hysteresis of 0.01 the
  // cylinder fills below 1.99, vents from 2.01 and otherwise holds its pressure.
  ZylinderFuellen = SollZylinderdruck - h > Zylinderdruck;
  Entlueften = Zylinderdruck >= SollZylinderdruck + h;
}

void TBremseLuftMehrlKE::BremseBerechnen(float& LuftHll, float& LuftHBL, float DruckHll, float DruckHBL,
                                         float ZugDruckHll, float ZugDruckHBL, float Luftentnahme,
                                         float DruckaenderungHll, float geschwindigkeit) {
  const float dt = TFahrzeugUmgebung::Framezeit();
  // Saved before any pressure moves, because the air drawn is worked out from the differences to
  // these values.
  const float pR0 = DruckR, pA0 = FDruckA, pC0 = Zylinderdruck;
  TBremseLuftMehrl::BremseBerechnen(LuftHll, LuftHBL, DruckHll, DruckHBL, ZugDruckHll, ZugDruckHBL, Luftentnahme,
                                    DruckaenderungHll, geschwindigkeit);
  if (AFuellenFern || AFuellen) {
    // A pipe far above the chamber charges it with the 30 s constant, a pipe just above it with 2
    // s. A short surge in the pipe therefore raises the remembered pressure only a little.
    FDruckA = PT1Glied(FDruckA, DruckHll, dt, AFuellenFern ? kAZeitFern : kAZeitNah, 1.0f);
    LuftHll += (FDruckA - pA0) * VolumenA;
  }
  // The exchange goes by volume: a 10 l cylinder rising by 1 bar lowers a 50 l reservoir by 0.2
  // bar.
  if (ZylinderFuellen) {
    const float T = Bremsstellung == BremsstellungG ? kZylinderZeitG : kZylinderZeitPR;
    Zylinderdruck = PT1Glied(Zylinderdruck, SollZylinderdruck, dt, T, 1.0f);
    // The cylinder's air comes out of the R reservoir.
    DruckR = std::max((VolumenR * DruckR - (Zylinderdruck - pC0) * VolumenZylinder) / VolumenR, 0.0f);
  }
  if (RFuellen) {
    float T = FuellZeitkonstante(kRFuellFaktor, Luftentnahme, dt, kRFuellZeit);
    // Above 4.7 bar the time constant is 20 times as long, so an almost full reservoir draws on
    // the pipe only slowly.
    if (RFuellenGedrosselt) T *= kRDrosselung;
    DruckR = PT1Glied(DruckR, DruckHll, dt, T, 2.0f);
    LuftHll += (DruckR - pR0) * VolumenR;
  }

  // The demand for the next step.
  if (DruckHll >= FDruckA) {
    // The pipe has regained the pressure remembered in the A chamber, so the brake releases fully
    // even if that lies below 5 bar.
    SollZylinderdruck = 0;
  } else {
    // k is 1 at 5 bar and 0 at 3.5 bar. A pipe at 4.25 bar gives 0.5, which with a maximum of 3.8
    // demands 1.9 bar. A partial rise of the pipe lowers the demand by its share, hence the
    // graduated release.
    const float k = std::clamp((DruckHll - kVollbremsdruck) / (kLoesedruck - kVollbremsdruck), 0.0f, 1.0f);
    SollZylinderdruck = std::min((1.0f - k) * Maximaldruck(geschwindigkeit), Grenzdruck(DruckHBL));
  }
}

// ---- GP ----

TBremseLuftMehrlKE_GP::TBremseLuftMehrlKE_GP() { MaxZylinderdruck = 3.8f; }

std::string TBremseLuftMehrlKE_GP::BaumBeschriftung() {
  char text[96];
  std::snprintf(text, sizeof text, "KE-GP-Druckluftbremse (G %.1ft  P %.1ft)", BremseG / 1000.0, BremseP / 1000.0);
  return text;
}

float TBremseLuftMehrlKE_GP::Maximaldruck(float) { return 3.8f; }

// ---- GPR ----

bool TBremseLuftMehrlKE_GPR_Basis::Lesen(const TParse& item, void* daten) {
  if (BremsgewichtLesen(item, "BremseR", "R", BremseR)) return true;
  return TBremseLuftMehrlKE::Lesen(item, daten);
}

bool TBremseLuftMehrlKE_GPR_Basis::Schreiben(void* daten) {
  bool kinder = TBremseLuftMehrlKE::Schreiben(daten);
  kinder |= BremsgewichtSchreiben("BremseR", BremseR, daten);
  return kinder;
}

// Stores the position directly; the inherited method would turn R into P.
void TBremseLuftMehrlKE_GPR_Basis::BremsstellungSetzen(uint8_t stellung) { Bremsstellung = stellung; }

bool TBremseLuftMehrlKE_GPR_Basis::StellungR() const {
  return Bremsstellung == kStellungRBremseLuftMehrlKE || Bremsstellung == kStellungRMgBremseLuftMehrlKE;
}

float TBremseLuftMehrlKE_GPR_Basis::Bremsgewicht() {
  return StellungR() ? BremseR : TBremseLuftMehrlKE::Bremsgewicht();
}

void TBremseLuftMehrlKE_GPR_Basis::BremsstellungenAuflisten(TTextListe& liste) {
  TBremseLuftMehrlKE::BremsstellungenAuflisten(liste);
  if (BremseR != 0) liste.emplace_back("R");
}

std::string TBremseLuftMehrlKE_GPR_Basis::Beschriftung(const char* art) {
  // The leading :: is required, because the member of the same name hides the free function here.
  return ::Beschriftung(art, BremseG, BremseP, BremseR);
}

TBremseLuftMehrlKE_GPR_Klotz::TBremseLuftMehrlKE_GPR_Klotz() { MaxZylinderdruck = 1.7f; }

std::string TBremseLuftMehrlKE_GPR_Klotz::BaumBeschriftung() {
  return Beschriftung("KE-GPR-Klotzbremse (G %.1ft  P %.1ft  R %.1ft)");
}

float TBremseLuftMehrlKE_GPR_Klotz::Maximaldruck(float v) {
  if (!StellungR() || v <= kKlotzLangsam) return 1.7f;
  if (v >= kKlotzSchnell) return 3.8f;
  // At 12.5 m/s, the middle of the range, this gives 1.7 + 2.1 / 2 = 2.75 bar; it meets both fixed
  // values at the ends without a jump.
  return 1.7f + (v - kKlotzLangsam) * 2.1f / (kKlotzSchnell - kKlotzLangsam);
}

TBremseLuftMehrlKE_GPR_Scheibe::TBremseLuftMehrlKE_GPR_Scheibe() { MaxZylinderdruck = 3.0f; }

std::string TBremseLuftMehrlKE_GPR_Scheibe::BaumBeschriftung() {
  return Beschriftung("KE-GPR-Scheibenbremse (G %.1ft  P %.1ft  R %.1ft)");
}

float TBremseLuftMehrlKE_GPR_Scheibe::Maximaldruck(float) { return StellungR() ? 3.8f : 3.0f; }

// ---- locomotive brakes ----

void TBremseLuftMehrlKE_LokBasis::Konstanten(float maxZylinder, float gp, float langsam, float schnell,
                                             float umschalt, uint8_t stellungen) {
  MaxZylinderdruck = maxZylinder;
  MaxDruckGP = gp;
  MaxDruckLangsam = langsam;
  MaxDruckSchnell = schnell;
  UmschaltGeschw = umschalt;
  // Bit n stands for position n; only positions whose bit is set use the speed-dependent
  // pressures.
  UmschaltStellungen = stellungen;
}

float TBremseLuftMehrlKE_LokBasis::Maximaldruck(float v) {
  // The mask has eight bits, so a larger position counts as not included and is never used as a
  // shift count.
  if (Bremsstellung > 7 || !(UmschaltStellungen & (1u << Bremsstellung))) return MaxDruckGP;
  if (v >= UmschaltGeschw + kUmschaltband) return MaxDruckSchnell;
  if (v <= UmschaltGeschw - kUmschaltband) return MaxDruckLangsam;
  // The ramp keeps its slope over the band's lower half and holds the fast
  // pressure from the switching speed on, never passing it.
  const float p = MaxDruckLangsam + (v - (UmschaltGeschw - kUmschaltband)) * (MaxDruckSchnell - MaxDruckLangsam) /
                                        kUmschaltband;
  // The bounds are ordered with min and max because the fast pressure may be the lower one, as in
  // the L2a, and std::clamp requires its lower bound not to exceed the upper.
  return std::clamp(p, std::min(MaxDruckLangsam, MaxDruckSchnell), std::max(MaxDruckLangsam, MaxDruckSchnell));
}

// The main-reservoir pipe sets the limit instead of the R reservoir, so demands above the brake
// pipe's 5 bar are possible, such as the Tm's 8.15.
float TBremseLuftMehrlKE_LokBasis::Grenzdruck(float DruckHBL) { return DruckHBL; }

namespace {
constexpr float kUmschalt45 = 12.5f;      // 45 km/h
constexpr float kUmschalt160 = 44.444f;   // 160 km/h
constexpr uint8_t kStellungenR = (1u << 3) | (1u << 4);
constexpr uint8_t kStellungenPR = (1u << 1) | (1u << 2) | kStellungenR;
}  // namespace

// In R the pressure is 3.8 bar up to 9.5 m/s, 5.975 at 11 and 8.15 from 12.5 on.
TBremseLuftMehrlKE_Tm::TBremseLuftMehrlKE_Tm() { Konstanten(3.8f, 3.8f, 3.8f, 8.15f, kUmschalt45, kStellungenR); }
std::string TBremseLuftMehrlKE_Tm::BaumBeschriftung() {
  return Beschriftung("KE-Tm-Klotzbremse (G %.1ft  P %.1ft  R %.1ft)");
}

TBremseLuftMehrlKE_L2a::TBremseLuftMehrlKE_L2a() {
  // Here the pressure falls with speed: in R 3.0 bar up to 41.4 m/s, 2.3 halfway up the ramp and
  // 1.6 from 44.4 on.
  Konstanten(1.6f, 1.6f, 3.0f, 1.6f, kUmschalt160, kStellungenR);
}
std::string TBremseLuftMehrlKE_L2a::BaumBeschriftung() {
  return Beschriftung("KE-L2a-Schreibenbremse (G %.1ft  P %.1ft  R %.1ft)");
}

TBremseLuftMehrlKE_L2d::TBremseLuftMehrlKE_L2d() {
  // Slow and fast pressure are equal, so speed has no effect: G gives 3.3 bar, the positions from
  // P to R+Mg give 4.4.
  Konstanten(4.4f, 3.3f, 4.4f, 4.4f, kUmschalt160, kStellungenPR);
}
std::string TBremseLuftMehrlKE_L2d::BaumBeschriftung() {
  return Beschriftung("KE-L2d-Schreibenbremse (G %.1ft  P %.1ft  R %.1ft)");
}
