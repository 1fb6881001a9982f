/*
 * Derives permitted speed, target speed and target distance from the look-ahead, shows them on
 * bound instruments and demands braking when the train is faster. Events switch the mode and store
 * the balise speed; each Ueberwachen step then drives the mode lamp, has ZielBerechnen fill the
 * target fields from Ziel, and only afterwards compares and displays them. Ziel picks the speed
 * change ahead that demands braking first. Speeds are m/s inside, with -1 for no limit, and become
 * km/h only for display.
 */
#include "cab/protection/RovuTrainguard.h"

#include <cmath>

#include "cab/RovuInstrument.h"
#include "cab/RovuMelderBasis.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuRunden.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr uint8_t kPZBFreiDown = 49;
constexpr int32_t kEreignisAuto = 3050, kEreignisCTC = 3051, kEreignisITC = 3052, kEreignisBalise = 3053;

// The attribute names, current and of files of version "A.0".
constexpr const char* kNamen[5] = {"LMTGModus", "NameInstrTGZielGeschw", "NameInstrTGSollGeschw",
                                   "NameInstrTGZielweg", "NameBalkenTGZielweg"};
constexpr const char* kNamenA0[5] = {"LM_TGModus", "NameInstr_TGZielGeschw", "NameInstr_TGSollGeschw",
                                     "NameInstr_TGZielweg", "NameBalken_TGZielweg"};

bool KeineGrenze(float v) { return v <= -1.0f; }

// Two speeds of the look-ahead alike: equal, or both no limit.
bool Gleich(float a, float b) { return a == b || (KeineGrenze(a) && KeineGrenze(b)); }

std::string Gerundet(float wert) { return std::to_string(RundenGanz64(static_cast<double>(wert))); }

}  // namespace

TTrainguard::TTrainguard() {
  Name = "Trainguard";
}
TTrainguard::~TTrainguard() = default;

bool TTrainguard::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    // The older names count only when the version is exactly A.0. Both tables must keep the same
    // order, as the index selects the field; Schreiben uses the current names in either case.
    const auto& namen = Info.Version == "A.0" ? kNamenA0 : kNamen;
    for (size_t i = 0; i < Namen.size(); ++i) {
      if (item.Name == namen[i]) {
        Namen[i] = item.Wert;
        return true;
      }
    }
  }
  return TFstFunktionBasis::Lesen(item, daten);
}

bool TTrainguard::Schreiben(void* daten) {
  const bool kinder = TFstFunktionBasis::Schreiben(daten);
  for (size_t i = 0; i < Namen.size(); ++i) SchreibeString(kNamen[i], Namen[i]);
  return kinder;
}

void TTrainguard::Eingabe(uint8_t, uint8_t, int32_t, uint8_t kommando) {
  if (kommando == kPZBFreiDown && Modus == TrainguardAuto) Quittiert = true;
}

void TTrainguard::MelderBinden(TInstrument* element) {
  if (!element) return;
  MelderBindenAls(element, Namen[0], Moduslampe);
  for (size_t i = 0; i < Instrumente.size(); ++i) {
    // Names 1 to 4 belong to instruments 0 to 3. The loop goes on after a match, so one instrument
    // may serve several names.
    if (!Namen[i + 1].empty() && element->Name == Namen[i + 1]) Instrumente[i] = element;
  }
}

void TTrainguard::MelderLoesen() {
  Moduslampe = nullptr;
  Instrumente.fill(nullptr);
}

void TTrainguard::ModuslampeZeigen(float wert) {
  if (Moduslampe) Moduslampe->WertSetzen("@@", wert);
}

void TTrainguard::EreignisVerarbeiten(const TEreignis& ereignis) {
  switch (ereignis.Er) {
    case kEreignisITC:
      Modus = TrainguardITC;
      ModuslampeZeigen(0);
      break;
    case kEreignisCTC:
      Modus = TrainguardCTC;
      ModuslampeZeigen(1);
      break;
    case kEreignisAuto:
      Modus = TrainguardAuto;
      Quittierzeit = Quittierfrist;
      Quittiert = false;
      break;
    case kEreignisBalise:
      // A value of 0 or below leaves the balise's speed as it was.
      if (ereignis.Wert > 0) BaliseGeschw = ereignis.Wert / 3.6f;
      break;
    default: break;
  }
}

void TTrainguard::Ueberwachen(TFstSchritt& schritt) {
  TZugsicherungBasis::Ueberwachen(schritt);
  if (Quittierzeit > 0) {
    Quittierzeit -= TFahrzeugUmgebung::Framezeit();
    if (Quittierzeit < 0) Quittierzeit = 0;
  }
  if (Modus == TrainguardAuto && Moduslampe) {
    // The whole or-expression decides: 2 once acknowledged, 2 and 3 in turn with the blink phase
    // while the period runs, 3 when it has passed unacknowledged.
    ModuslampeZeigen(Quittiert || (Quittierzeit > 0 && Blinkphase) ? 2.0f : 3.0f);
  }
  ZielBerechnen();
  // No permitted speed (-1) is no limit: nothing to brake for.
  Bremsanforderung = GeschwindigkeitGroesser(SollGeschw, Geschwindigkeit) ? 1 : 0;
  const float werte[4] = {ZielGeschw * 3.6f, SollGeschw * 3.6f, ZielEntfernung, ZielEntfernung};
  for (size_t i = 0; i < Instrumente.size(); ++i) {
    if (Instrumente[i]) Instrumente[i]->WertSetzen(Gerundet(werte[i]), werte[i]);
  }
}

void TTrainguard::ZielBerechnen() {
  // Without a look-ahead the last target stays in force.
  if (!Vorschau) return;
  const TTrainguardZiel z =
      Ziel(*Vorschau, Modus, BaliseGeschw, Zuglaenge, AbstandVersatz, AnfangsZielweg, MinSollGeschw);
  ZielGeschw = z.ZielGeschw;
  ZielEntfernung = z.ZielEntfernung;
  SollGeschw = z.SollGeschw;
}

TTrainguardZiel TTrainguard::Ziel(TStreckenvorschau& vorschau, uint8_t modus, float baliseGeschw, float zuglaenge,
                                  int32_t abstandVersatz, int32_t anfangsZielweg, float minSollGeschw) {
  const float strecke = vorschau.StreckenGrenze;
  float vZ = strecke, vVorher = strecke;
  float S = -1;  // the braking point; -1 none
  float d = static_cast<float>(anfangsZielweg);
  constexpr uint32_t kArten = (1u << VorschauStrecke) | (1u << VorschauSignal) | (1u << VorschauLZB);
  vorschau.SucheBeginnen();
  while (const TVorschaupunktEintrag* p = vorschau.NaechsterPunkt(kArten)) {
    // Only distance points ahead count: a passed restriction is in the line limit.
    if (!p->Wegpunkt || p->Passiert) continue;
    float v = p->Geschw;
    if (modus == TrainguardITC && p->Art == VorschauSignal) v = GeschwindigkeitMinimum(p->Geschw, baliseGeschw);
    if (v == -1) v = vVorher;
    if (!Gleich(v, vVorher)) {
      // The braking parabola from the lower of the two speeds down to standstill.
      const float m = GeschwindigkeitMinimum(v, vVorher);
      // Distance at which a braking parabola through this point reaches standstill. With a
      // Verzoegerung of -1, 10 m/s at 500 m gives 50 + 500 = 550 m; without an offset the root
      // below then allows exactly 10 m/s when the train gets there.
      float r = (KeineGrenze(m) ? 0.0f : m * m / (2 * -Verzoegerung)) + p->Entfernung;
      float entfernung = p->Entfernung;
      // Faster only once the rear has cleared the restriction.
      if (GeschwindigkeitGroesser(vVorher, v)) {
        r += zuglaenge;
        entfernung += zuglaenge;
      }
      // The lowest standstill point wins, not the nearest change: with the same figures a stop at
      // 520 m beats 10 m/s at 500 m, as 520 is below 550.
      if (S == -1 || r < S) {
        S = r;
        d = entfernung;
        if (v != -1) vZ = v;
      }
    }
    vVorher = p->Geschw;
  }
  TTrainguardZiel z;
  const float rest = S - static_cast<float>(abstandVersatz);
  // A braking point used up by the offset would make the root's argument negative; then, as with
  // no point found, the target speed itself applies, capped by the line limit.
  if (S != -1 && rest > 0) {
    z.SollGeschw = GeschwindigkeitMinimum(std::sqrt(2 * -Verzoegerung * rest), strecke);
  } else {
    z.SollGeschw = GeschwindigkeitMinimum(vZ, strecke);
  }
  z.ZielEntfernung = d - static_cast<float>(abstandVersatz);
  z.ZielGeschw = vZ;
  // In ITC the permitted speed is not let below the minimum, even before a stop; the test for no
  // limit keeps -1 from being turned into a limit.
  if (modus == TrainguardITC && !KeineGrenze(z.SollGeschw) && z.SollGeschw < minSollGeschw) {
    z.SollGeschw = minSollGeschw;
  }
  return z;
}
