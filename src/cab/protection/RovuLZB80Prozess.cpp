/*
 * Computes what the LZB display shows: permitted speed, target speed, target distance, lamps and
 * buzzer. The guidance process walks the track preview in each step, picks a target and derives
 * the permitted speed from its braking curve. When it meets the end of LZB it adds one end process
 * to the shared list, which then asks the driver for an acknowledgement. Both write into the same
 * info object. Speeds are in m/s, but VMZ is in km/h and is converted where it is used as a speed.
 */
#include "cab/protection/RovuLZB80Prozess.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/RovuGeschwindigkeit.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float kmh = 1.0f / 3.6f;
// Difficulty option: the end of LZB is acknowledged for the driver.
constexpr int32_t kAutomatischLZBEnde = 3;
constexpr float kEndeVorlauf = 1700;  // m the end procedure runs before its end
constexpr float kEndeVorSignal = 60;  // m before the last named signal
// One bit per kind of preview point, used as the filter for the search.
constexpr uint32_t kZielarten = (1u << VorschauStrecke) | (1u << VorschauSignal) | (1u << VorschauLZB);

struct TZiel {
  bool Da = false;
  float v = -1;
  float Entfernung = 0;
  float Stoppunkt = 0;  // virtual stop point
};

}  // namespace

TLZB80Prozess::TLZB80Prozess() : TLZBProzess(std::make_unique<TLZB80ProzessInfo>()) {}

float TLZB80Prozess::Bremsverzoegerung(uint16_t brh, uint16_t vmz) {
  // The first matching row wins, so the rows must stay in falling order of brh. A brh of 155 with
  // vmz 200 gives -0.44.
  if (brh >= 170) return -0.50f;
  if (brh >= 150) return vmz <= 160 ? -0.50f : -0.44f;
  if (brh >= 130) return vmz <= 160 ? -0.44f : -0.38f;
  if (brh >= 100) return vmz < 150 ? -0.38f : -0.14f;
  if (brh >= 80) return vmz < 150 ? -0.32f : -0.14f;
  if (brh >= 60) return vmz < 130 ? -0.26f : -0.14f;
  return -0.14f;
}

// ---- guidance ----

float TLZB80ProzessFahrt::Bremskurvengeschwindigkeit(float a, float s, float vEnde) {
  // From v² = vEnde² - 2as with negative a: a = -0.5, s = 400 and vEnde = 0 give 20 m/s. The lower
  // bound avoids the root of a negative number when s is negative.
  return std::sqrt(std::max(vEnde * vEnde - 2 * a * s, 0.0f));
}

void TLZB80ProzessFahrt::Statustext(std::string& text) {
  text += "- Fahrtprozess \r\n";
  TLZBProzess::Statustext(text);
}

void TLZB80ProzessFahrt::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                 bool autopilot) {
  TLZBProzessInfo& i = *Info;
  // Kept before it is overwritten, to detect further down that the braking point was passed in
  // this step.
  const float zielentfernungVorher = i.Zielentfernung;
  // The buzzer is a pulse: it is cleared here and set again just by an event of this step.
  i.Summer = false;
  TLZBProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
  const float a = Bremsverzoegerung(Daten.BRH, Daten.VMZ);
  const float betragA = std::fabs(a);
  const float weite = static_cast<float>(Daten.Vorausschauweite);
  i.Zielentfernung = weite + static_cast<float>(Haltemarge);
  i.LampenModus[LZBModusUe] = 1;
  if (!Vorschau) return;
  float gnt = -1, signal = -1, strecke = -1;
  Vorschau->Grenzgeschwindigkeiten(gnt, signal, strecke);
  const float w =
      GeschwindigkeitMinimum(GeschwindigkeitMinimum(signal, strecke), static_cast<float>(Daten.VMZ) * kmh);

  TZiel ziel, zweites;
  ziel.Stoppunkt = weite;
  float k = 0, letzte = w;
  bool signalGrenze = !GeschwindigkeitOhneGrenze(signal);
  Vorschau->SucheBeginnen();
  while (TVorschaupunktEintrag* p = Vorschau->NaechsterPunkt(kZielarten)) {
    // Remembers the last named signal before the end of LZB; the end procedure is placed relative
    // to it.
    if (p->Art == VorschauSignal && !p->Name.empty()) k = p->Entfernung;
    if (p->Art == VorschauLZB && p->Geschw == LZBEnde) {
      // One end procedure for the end ahead.
      bool laeuft = false;
      if (Liste) {
        for (const auto& q : *Liste) laeuft = laeuft || dynamic_cast<TLZB80ProzessEnde*>(q.get()) != nullptr;
      }
      // The list takes ownership of the new process. Finding it there in later steps prevents a
      // second one.
      if (Liste && !laeuft) {
        auto ende = std::make_unique<TLZB80ProzessEnde>();
        ende->Verbinden(Vorschau, Liste);
        ende->EndeSetzen(k);
        ende->ParameterSetzen(Daten);
        Liste->push_back(std::move(ende));
      }
      // Points behind the end of LZB are not considered as targets.
      break;
    }
    const bool istSignal = p->Art == VorschauSignal;
    if (GeschwindigkeitGleich(p->Geschw, letzte)) continue;
    if (p->Art == VorschauStrecke && p->Geschw == -1) continue;
    if (!p->Wegpunkt || p->Entfernung >= weite) continue;
    if (!istSignal && signalGrenze && !GeschwindigkeitKleiner(w, p->Geschw)) continue;
    if (istSignal && p->Geschw == -1 && !signalGrenze) continue;
    const float vPunkt = p->Geschw >= 0 ? p->Geschw : w;
    // Extends the point by the braking distance from its speed to zero, so targets with different
    // speeds can be compared. A point at 1000 m with 20 m/s and 0.5 m/s² has its stop point at
    // 1400 m.
    const float stoppunkt = p->Entfernung + vPunkt * vPunkt / (2 * betragA);
    if (GeschwindigkeitGroesser(p->Geschw, w)) {
      if (!ziel.Da || stoppunkt < ziel.Stoppunkt) {
        ziel = {true, p->Geschw, p->Entfernung, stoppunkt};
      } else if (!zweites.Da || stoppunkt < zweites.Stoppunkt) {
        zweites = {true, p->Geschw, p->Entfernung, stoppunkt};
      }
    }
    if (p->Geschw >= 0) letzte = p->Geschw;
    if (istSignal) signalGrenze = p->Geschw != -1;
  }

  float vZ = w;
  if (ziel.Da) {
    vZ = ziel.v;
    if (vZ == 0) {
      // A stop target is moved nearer by the margin, and the bound keeps the distance from going
      // negative.
      i.Zielentfernung = std::max(ziel.Entfernung - static_cast<float>(Haltemarge), 0.0f);
      i.vSoll = GeschwindigkeitMinimum(
          std::sqrt(2 * betragA * std::max(ziel.Stoppunkt - static_cast<float>(Haltemarge), 0.0f)), w);
    } else {
      i.Zielentfernung = ziel.Entfernung;
      // The root over the virtual stop point gives the braking curve: 1400 m at 0.5 m/s² permits
      // about 37.4 m/s, limited by w.
      i.vSoll = GeschwindigkeitMinimum(std::sqrt(2 * betragA * ziel.Stoppunkt), w);
    }
    const float b = TStreckenvorschau::Bremsweg(betragA, w, vZ);
    const float rest = i.Zielentfernung - b;
    // The target is announced less than 1000 m before the braking point, and just when the train
    // is faster than the target speed.
    if (rest < 1000 && vZ < std::fabs(v)) {
      if (i.vSoll - std::fabs(v) < 30 * kmh) {
        // Sounds when the lamp is about to come on, not while it stays lit.
        if (i.LampenModus[LZBModusGZiel] == 0) i.Summer = true;
        i.LampenModus[LZBModusGZiel] = 1;
      }
      // The braking point passed in this step.
      if (zielentfernungVorher - b >= 0 && rest < 0) i.Summer = true;
    } else {
      i.LampenModus[LZBModusGZiel] = 0;
    }
  } else {
    i.vSoll = w;
    i.LampenModus[LZBModusGZiel] = 0;
    i.Zielentfernung = zweites.Da ? zweites.Entfernung : weite;
  }
  // Must be compared before vZiel is overwritten in the next line.
  if (!GeschwindigkeitGleich(vZ, i.vZiel)) i.Summer = true;
  i.vZiel = vZ;
}

// ---- end procedure ----

void TLZB80ProzessEnde::EndeSetzen(float k) { Startpunkt = k - kEndeVorSignal - kEndeVorlauf; }

void TLZB80ProzessEnde::Statustext(std::string& text) {
  text += "- Endeprozeß läuft \r\n";
  TLZBProzess::Statustext(text);
}

void TLZB80ProzessEnde::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                bool autopilot) {
  TLZB80ProzessInfo& i = Info80();
  i.Summer = false;
  // A signal at k = 3000 puts Startpunkt at 1240 and the end at 2940, so 1440 m remain at Weg
  // 1500.
  i.Zielentfernung = Startpunkt + kEndeVorlauf - Weg;
  TLZBProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
  if (Zeit == 0) {
    if (Weg >= Startpunkt) {
      // Any value other than 0 marks the procedure as started, so the buzzer sounds once.
      Zeit = 0.001f;
      i.Summer = true;
    }
    return;
  }
  i.EndeModus = Quittiert ? 1 : 2;
  Zeit += TFahrzeugUmgebung::Framezeit();
  if (Quittiert) {
    // Once acknowledged, the permitted speed is the train's maximum, but at most 160 km/h.
    i.vSoll = i.vZiel = GeschwindigkeitMinimum(static_cast<float>(Daten.VMZ) * kmh, 160 * kmh);
    i.LampenModus[LZBModusS] = 0;
    if (Weg >= Startpunkt + kEndeVorlauf) i.Beendet = true;
    return;
  }
  // Without acknowledgement for 10 s the speed falls to 40 km/h. A later acknowledgement lifts
  // this in the following step, and the process does not finish without one.
  if (Zeit > 10) {
    i.vSoll = i.vZiel = 40 * kmh;
    i.LampenModus[LZBModusS] = 1;
  }
  if (frei) Quittiert = true;
  // The automatic acknowledgement after 5 s comes before the 10 s limit takes effect.
  if ((autopilot || TFahrzeugUmgebung::SchwierigkeitsgradAktiv(kAutomatischLZBEnde)) && Zeit > 5) Quittiert = true;
}
