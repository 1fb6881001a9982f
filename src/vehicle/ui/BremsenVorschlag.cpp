/*
 * Calculates the proposed brake curves and ratios from a few vehicle values. Characteristic curves
 * are point tables read through TabellenWert; the dynamic brakes use closed formulas instead.
 * Inputs in km/h, kW, kN and percent are converted to base units inside each function, and Endlich
 * turns results that are not finite into 0. Two proposals keep intermediate results, so order
 * matters: TVorschlagHydrodynamisch needs Berechnen, and TVorschlagReihenschlussBremse needs
 * Anwenden, before Wert, and again after an input changes.
 */
#include "vehicle/ui/BremsenVorschlag.h"

#include <array>
#include <cmath>
#include <numbers>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuMeldungen.h"
#include "vehicle/RovuDynBremsen.h"

namespace {

// Points are speed in m/s and factor, and x must ascend for TabellenWert. Where the last two
// factors are equal, as here, extrapolation beyond the table stays flat; kMagnet keeps falling
// instead.
constexpr TKennfeldPunkt kScheibe[] = {{0, 1.10f}, {2.78f, 1.05f}, {5.56f, 1.01f},
                                       {11.11f, 1.00f}, {33.33f, 1.00f}, {36.11f, 1.00f}};
constexpr TKennfeldPunkt kGrauguss[] = {{0, 3.18f},     {2.78f, 2.55f}, {5.56f, 2.00f}, {8.33f, 1.73f},
                                        {11.11f, 1.55f}, {20.0f, 1.20f}, {36.11f, 1.00f}, {50.0f, 1.00f}};
constexpr TKennfeldPunkt kKunststoff[] = {{0, 1.36f},     {2.78f, 1.29f},  {5.56f, 1.21f}, {8.33f, 1.14f},
                                          {11.11f, 1.11f}, {33.33f, 1.00f}, {36.11f, 1.00f}};
constexpr TKennfeldPunkt kMagnet[] = {{0, 15.0f},     {6.94f, 12.5f},  {13.89f, 10.3f}, {20.83f, 8.7f},
                                      {27.78f, 7.5f},  {34.72f, 6.4f},  {41.67f, 5.5f},  {48.61f, 4.8f},
                                      {55.56f, 4.2f},  {62.5f, 3.6f},   {69.44f, 3.3f}};

// These are 10 to 160 km/h in steps of 10, converted to m/s.
constexpr std::array<float, 16> kPsiX{2.78f,  5.56f,  8.33f,  11.11f, 13.89f, 16.67f, 19.44f, 22.22f,
                                      25.0f,  27.78f, 30.56f, 33.33f, 36.11f, 38.89f, 41.67f, 44.44f};

// Pairs a row with the first N speeds, so a shorter row simply ends earlier: the nine values of
// kPsiG reach 25 m/s. A row may have at most 16 values.
template <size_t N>
constexpr std::array<TKennfeldPunkt, N> Psi(const float (&y)[N]) {
  std::array<TKennfeldPunkt, N> t{};
  for (size_t i = 0; i < N; ++i) t[i] = {kPsiX[i], y[i]};
  return t;
}

constexpr float kPsiScheibe[] = {0.45f, 0.64f, 0.76f, 0.84f, 0.90f, 0.94f, 0.96f, 0.99f,
                                 1.00f, 1.00f, 1.00f, 1.00f, 0.99f, 0.98f, 0.97f, 0.96f};
constexpr float kPsiEinfachP[] = {0.75f, 1.04f, 1.17f, 1.23f, 1.25f, 1.24f, 1.21f,
                                  1.17f, 1.13f, 1.09f, 1.04f, 1.00f, 0.96f};
constexpr float kPsiDoppelP[] = {0.50f, 0.73f, 0.87f, 0.97f, 1.02f, 1.05f, 1.06f,
                                 1.05f, 1.04f, 1.03f, 1.02f, 1.00f, 0.98f};
constexpr float kPsiEinfachR[] = {0.63f, 0.87f, 1.00f, 1.09f, 1.14f, 1.15f, 1.15f,
                                  1.14f, 1.11f, 1.08f, 1.04f, 1.00f, 0.96f, 0.92f};
constexpr float kPsiDoppelR[] = {0.40f, 0.60f, 0.69f, 0.74f, 0.76f, 0.77f, 0.92f, 0.96f,
                                 0.98f, 1.00f, 1.00f, 1.00f, 0.99f, 0.98f, 0.96f, 0.93f};
constexpr float kPsiG[] = {0.41f, 0.61f, 0.75f, 0.85f, 0.92f, 0.97f, 1.00f, 1.02f, 1.02f};

constexpr auto kTabScheibe = Psi(kPsiScheibe);
constexpr auto kTabEinfachP = Psi(kPsiEinfachP);
constexpr auto kTabDoppelP = Psi(kPsiDoppelP);
constexpr auto kTabEinfachR = Psi(kPsiEinfachR);
constexpr auto kTabDoppelR = Psi(kPsiDoppelR);
constexpr auto kTabG = Psi(kPsiG);

// A result that is no finite number counts as 0.
float Endlich(double x) { return std::isfinite(x) ? static_cast<float>(x) : 0.0f; }

}  // namespace

// The spans refer to static tables and stay valid for the whole run. A value outside the enum
// gives an empty span, which TabellenWert reads as 0.
std::span<const TKennfeldPunkt> KennungTabelle(TKennungArt art) {
  switch (art) {
    case TKennungArt::Grauguss: return kGrauguss;
    case TKennungArt::Kunststoff: return kKunststoff;
    case TKennungArt::Scheibe: return kScheibe;
    case TKennungArt::Magnet: return kMagnet;
  }
  return {};
}

std::span<const TKennfeldPunkt> PsiTabelle(TPsiArt art) {
  switch (art) {
    case TPsiArt::ScheibePR: return kTabScheibe;
    case TPsiArt::EinfachKlotzP: return kTabEinfachP;
    case TPsiArt::DoppelklotzP: return kTabDoppelP;
    case TPsiArt::EinfachKlotzR: return kTabEinfachR;
    case TPsiArt::DoppelklotzR: return kTabDoppelR;
    case TPsiArt::StellungG: return kTabG;
  }
  return {};
}

float TabellenWert(std::span<const TKennfeldPunkt> t, float x) {
  if (t.empty()) return 0.0f;
  if (t.size() == 1) return t[0].y;
  // Stopping at the last but one point keeps t[i + 1] inside the table. For kScheibe and x = 4 the
  // interval is 2.78 to 5.56, giving 1.05 - 0.04 * 1.22 / 2.78, about 1.03.
  size_t i = 0;
  while (i + 2 < t.size() && t[i + 1].x < x) ++i;
  const TKennfeldPunkt a = t[i], b = t[i + 1];
  if (b.x == a.x) return a.y;
  return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

float KennungVorschlag(int art, float x, float vmax) {
  if (art < 0 || art > 3) {
    MeldungAusgeben("", "Unbekannter FormVorauswahlBremsuebersetzung.RadioGroupBremsbauart.ItemIndex", 0);
    return 0.0f;
  }
  const auto a = static_cast<TKennungArt>(art);
  const float wert = TabellenWert(KennungTabelle(a), x);
  if (a != TKennungArt::Grauguss) return wert;
  // Here vmax is in m/s. At standstill with 33.33 m/s the factor is 3.18 / (1.53 - 0.323), about
  // 2.64.
  return Endlich(wert / (1.53 - 0.0097 * vmax));
}

// Goes from brake weight percentage to stopping distance, then to deceleration, force and force
// per bar. Example: 120 km/h, 50 t, brake weight 50 t, row 0 and 4 bar give lambda 110, a psi of
// about 1.00, s = 757 m, reduced to 682 m, a = 0.815 m/s² and about 10190 N/bar.
std::optional<float> BremsuebersetzungVorschlag(float vmaxKmh, float masseT, float bremsgewichtT, int psi,
                                                float maxZylinderdruck) {
  const double v = vmaxKmh / 3.6;
  // V is the speed in km/h for the distance formulas, v the same speed in m/s for the table and
  // the deceleration.
  const double V = 3.6 * v;
  const double lambda = masseT != 0 ? bremsgewichtT / masseT * 110.0 : 0.0;
  double s = 0;
  if (psi < 0 || psi > 5) {
    MeldungAusgeben("", "Unbekannter FormVorauswahlBremsuebersetzung.RadioButtonX", 0);
    return 0.0f;
  }
  const float p = TabellenWert(PsiTabelle(static_cast<TPsiArt>(psi)), static_cast<float>(v));
  if (static_cast<TPsiArt>(psi) == TPsiArt::StellungG) {
    // At exactly 5 the root below would be zero, and under 5 it would not be a real number.
    if (lambda <= 5) return std::nullopt;
    s = 3.85 * V * V / (5.1 * p * std::sqrt(lambda - 5));
  } else {
    s = 3.85 * V * V / (6.1 * p * (1 + 0.1 * lambda));
  }
  s *= 0.9;
  // Written as !(s > 0) so that NaN is caught as well; a top speed of 0 also ends here.
  if (!(s > 0) || maxZylinderdruck == 0) return std::nullopt;
  const double a = v * v / (2 * s);
  const double f = masseT * 1000.0 * a;
  return Endlich(f / maxZylinderdruck);
}

void TVorschlagHydrodynamisch::Berechnen() {
  const double p = LeistungKW * 1000.0, fmax = MaxKraftKN * 1000.0;
  const double vmax = vMaxKmh / 3.6, vAus = vAusKmh / 3.6;
  // vP is the speed at which full power just yields the maximum force, and c1 the parabola that
  // reaches this force there. 1000 kW and 100 kN give vP = 10 m/s and c1 = 1000.
  const double vP = fmax != 0 ? p / fmax : 0;
  const double c1 = vP != 0 ? fmax / (vP * vP) : 0;
  if (Optimiert && vP != 0 && vmax != 0) {
    k2 = Endlich(c1 * std::pow(Exponent, vmax / vP));
    // k1 is chosen so that both branches of Wert give the same force at vAus and the curve has no
    // jump.
    k1 = Endlich(std::pow(Exponent, vAus / vmax) * k2);
  } else {
    k1 = Endlich(c1);
    k2 = 0;
  }
}

float TVorschlagHydrodynamisch::Wert(float x) const {
  const double vmax = vMaxKmh / 3.6, vAus = vAusKmh / 3.6;
  if (Optimiert && x > vAus) return Endlich(double(x) * x * std::pow(Exponent, x / vmax) * k2);
  return Endlich(double(k1) * x * x);
}

void TVorschlagDrehstromBremse::Anwenden(TDynBremseElektrDrehstrom& b) const {
  const double fmax = MaxKraftKN * 1000.0, p = LeistungKW * 1000.0, vmax = vMaxKmh / 3.6;
  b.MotorMinFrequenz = MinFrequenz;
  b.MotorMaxFrequenz = MaxFrequenz;
  b.spUmschalt = Endlich(p / fmax);
  // The motor frequency is taken as rising linearly from MinFrequenz at standstill to MaxFrequenz
  // at vmax; f is its value at the changeover speed p / fmax. With 1000 kW and the defaults that
  // is 10 m/s and about 43.5.
  const double f = vmax != 0 ? (MaxFrequenz - MinFrequenz) * (p / fmax) / vmax + MinFrequenz : MinFrequenz;
  const double i = etaMotor * (p / MaxSpannung) / 100.0;
  b.Motorkonstante = Endlich(fmax * f / (MaxSpannung * i));
  b.etaTrafo = etaTrafo / 100.0f;
  b.etaMotor = etaMotor / 100.0f;
  b.VoltSetzen(static_cast<uint8_t>(Stromsystem));
  b.MotorMaxSpannung = MaxSpannung;
}

// The force climbs linearly to fmax at vOff, holds it up to p / fmax, then falls as p / x. With
// 1000 kW and the defaults, 5 m/s gives 100 kN and 20 m/s gives 50 kN.
float TVorschlagDrehstromBremse::Wert(float x) const {
  const double fmax = MaxKraftKN * 1000.0, p = LeistungKW * 1000.0, vOff = vUebergangKmh / 3.6;
  double f;
  if (x < vOff) {
    f = x * fmax / vOff;
  } else {
    f = fmax != 0 && x > p / fmax ? p / x : fmax;
  }
  // This limits the ramp to the available power too, which matters when vOff lies above p / fmax.
  // Standstill is left out because of the division.
  if (x != 0) f = std::min(p / x, f);
  return Endlich(f);
}

void TVorschlagReihenschlussBremse::Anwenden(TDynBremseElektrReihenschluss& b) {
  b.VoltSetzen(static_cast<uint8_t>(Stromsystem));
  b.Fremderregt = Fremderregt;
  // 500 V and 1000 kW give 0.25 ohms. Until this has run, R is 0 and Wert gives 0.
  R = Endlich(double(MaxSpannung) * MaxSpannung / (LeistungKW * 1000.0));
  b.Bremswiderstand = R;
}

float TVorschlagReihenschlussBremse::Wert(float x) const {
  const double p = LeistungKW * 1000.0, vU = vUebergangKmh / 3.6, vmax = vMaxKmh / 3.6, k = Motorkonstante;
  const double rm = Widerstand, X = Blindwiderstand, r = R;
  if (x <= vU) return 0.0f;
  constexpr double pi = std::numbers::pi;
  const double i = std::sqrt(p / r);
  const double c = 2 * pi * (p / vmax) / (k * i);
  const double phi0 = std::atan(X / rm);
  // q makes the bracket in f vanish at vU, so the force starts from 0 there without a jump.
  const double q = std::pow(vU / vmax, 2.5) * i * std::cos(phi0) / c;
  // The effective brake resistance grows from 0 at vU towards r at high speed, so the phase angle
  // shrinks as x rises.
  const double phi = std::atan(X / (rm + (x - vU) * r / (2 * pi * r / k + x - vU)));
  const double f = c * std::sqrt(vmax / x) * (vmax / x) * (k / (2 * pi)) *
                   (std::cos(phi) * (x / vmax) * i - std::sqrt(vmax / x) * q * (vmax / x) * c);
  return Endlich(f);
}
