/*
 * Runs the supervisions of the PZB step by step, each leaving permitted speed, lamps, horn and
 * forced-braking code in its own Info record. Initialisieren sets the start values, for the
 * magnets mostly by train type; Schritt then advances them. The magnet processes share the base
 * step, which alone releases their forced braking; the 1000 Hz and 500 Hz ones run it before their
 * speed test, so excess speed sets the code again in the same step. The maximum speed and the
 * function test leave it out and manage their code themselves.
 */
#include "cab/protection/RovuPZB_Prozess.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

constexpr float kmhPZBProzess = 1.0f / 3.6f;
constexpr float kV30 = 8.3333f;       // m/s: below it the 15-second rule counts
constexpr float kHllEntlueftet = 0.2f;  // bar: a forced braking is released only below it
constexpr float kStillstand = 0.1f;   // m/s
constexpr float k15s = 15.0f;
// Difficulty options: Frei and Wachsam pressed for the driver.
constexpr int32_t kAutomatischFreiPZBProzess = 6;
constexpr int32_t kAutomatischWachsamPZBProzess = 8;

bool Option(int32_t bit) { return TFahrzeugUmgebung::SchwierigkeitsgradAktiv(bit); }

}  // namespace

// ---- base ----

void TPZBProzess::Initialisieren(uint8_t, float) {}

void TPZBProzess::Schritt(bool, bool frei, float v, float hll, bool, uint8_t, bool autopilot) {
  WegFortschreiben(v);
  if (hll > kHllEntlueftet) DruckZeit = FstJetzt();
  if (std::fabs(v) < kV30) {
    // Counts from the moment the speed falls below 30 km/h, not from the release: a train released
    // in motion 10 s after that has 5 s left before the 15-second rule brakes.
    LangsamZeit += TFahrzeugUmgebung::Framezeit();
  } else {
    LangsamZeit = 0;
  }
  const float betrag = std::fabs(v);
  if (Info.Zwangsbremscode != 0 && (hll < kHllEntlueftet || autopilot)) {
    // Autopilot, or the option that presses Frei, releases only at standstill; the autopilot does
    // not even wait for the pipe to vent.
    if (autopilot || Option(kAutomatischFreiPZBProzess)) {
      if (betrag <= kStillstand) {
        Info.Zwangsbremscode = 0;
        Info.Grund.clear();
      }
    } else if (Regel15s) {
      // After a braking by the 15-second rule Frei counts only at standstill, so the rule cannot
      // be escaped by releasing again in motion.
      if (betrag <= kStillstand && frei) {
        Info.Zwangsbremscode = 0;
        Info.Grund.clear();
      }
    } else if (betrag < kV30 && frei) {
      Info.Halten = true;
      Info.Zwangsbremscode = 0;
      Info.Grund.clear();
      // On a release at standstill the time already spent standing is dropped; otherwise a stop of
      // over 15 s would trip the test below in this very step, as Halten has just been set.
      if (betrag <= kStillstand) {
        Regel15s = false;
        LangsamZeit = 0;
      }
    }
  }
  if (Info.Halten && LangsamZeit > k15s) {
    Regel15s = true;
    Info.Zwangsbremscode = Zwangsbremsung15s;
    Info.Grund = Mehrsprachig.Text("RovuPZB_Prozess.15sec");
  }
  if (v == 0) {
    Info.Halten = false;
    Regel15s = false;
  }
}

void TPZBProzess::Statustext(std::string& text) {
  char puffer[96];
  std::snprintf(puffer, sizeof puffer, "vZul: %f km/h   %f m ab Magnet", static_cast<double>(Info.vZul * 3.6f),
                static_cast<double>(Weg));
  text += puffer;
  if (Info.Restriktiv) text += "  <Restriktiv>";
  text += "  " + Info.Grund;
}

// ---- maximum speed ----

void TRovuPZB_vMaxProzess::Initialisieren(uint8_t zugart, float x) {
  switch (zugart) {
    case ZugartO:
      vZulArt = 165 * kmhPZBProzess;
      vZwangsbremsung = 169 * kmhPZBProzess;
      break;
    case ZugartM:
      vZulArt = 125 * kmhPZBProzess;
      vZwangsbremsung = 134 * kmhPZBProzess;
      break;
    default:
      vZulArt = 105 * kmhPZBProzess;
      vZwangsbremsung = 119 * kmhPZBProzess;
      break;
  }
  if (x > 0) vZulArt = x;
  Info.vZul = vZulArt;
}

void TRovuPZB_vMaxProzess::Schritt(bool, bool, float v, float, bool, uint8_t zustand, bool) {
  // Reverse running is supervised as U, for this step only: the train type
  // holds again once the train runs forwards.
  float vZul = vZulArt, schwelle = vZwangsbremsung;
  if (zustand == ZugsicherungRueckwaerts) {
    vZul = 105 * kmhPZBProzess;
    schwelle = 119 * kmhPZBProzess;
  }
  Info.vZul = vZul;
  if (GeschwindigkeitUeber(vZul, v)) {
    UeberZeit += TFahrzeugUmgebung::Framezeit();
  } else {
    UeberZeit = 0;
  }
  // The code is worked out anew each step, with no need of Frei or a vented pipe: type O brakes
  // above 169 km/h, and the code goes as soon as this test fails.
  if (zustand == ZugsicherungInBetrieb && GeschwindigkeitUeber(schwelle, v)) {
    Info.Zwangsbremscode = ZwangsbremsungVMax;
    Info.Grund = PZBGrundMitGrenze("RovuPZB_Prozess.FahrzeugvMax", vZul);
  } else {
    Info.Zwangsbremscode = 0;
    Info.Grund.clear();
  }
  if (zustand == ZugsicherungInBetrieb && Vorschau) Vorschau->GeschwindigkeitBegrenzen(vZul);
}

void TRovuPZB_vMaxProzessI60R::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                       bool autopilot) {
  // Read before the base class counts this step, so the demand follows the uninterrupted excess
  // time up to the step before.
  Info.Bremsanforderung =
      (zustand == ZugsicherungRueckwaerts || zustand == ZugsicherungInBetrieb) && UeberZeit > 7.0f;
  TRovuPZB_vMaxProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
}

// ---- 2000 Hz ----

void TRovuPZB_2000Hz_Prozess::Initialisieren(uint8_t, float) { PruefungOffen = true; }

void TRovuPZB_2000Hz_Prozess::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                      bool autopilot) {
  if (PruefungOffen && zustand == ZugsicherungInBetrieb) {
    if ((befehl || autopilot) && GeschwindigkeitKleiner(12.5f, std::fabs(v))) {
      Info.LMBefehl = LampeAn;
    } else {
      Info.Zwangsbremscode = Zwangsbremsung2000Hz;
      Info.Grund = Mehrsprachig.Text("RovuPZB_Prozess.PZB2000Hz");
    }
    PruefungOffen = false;
  }
  // Tested before the base step, so a code released there ends the process in the next step at the
  // earliest. A permitted passing lasts as long as Befehl is held.
  if (Info.Zwangsbremscode == 0 && !befehl) Info.Beendet = true;
  TPZBProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
}

// ---- function test ----

void TRovuPZB_FunktionspruefungProzess::Initialisieren(uint8_t, float) {
  Zeit = 0;
  Phase = 1;
}

void TRovuPZB_FunktionspruefungProzess::Schritt(bool, bool, float, float hll, bool, uint8_t, bool) {
  Zeit += TFahrzeugUmgebung::Framezeit();
  // Pipe pressure moves the test through its first two phases, below 0.2 bar and then above 3.5
  // bar; only the lamp phase runs by time, which restarts with each phase.
  switch (Phase) {
    case 1:
      if (Zeit > 0) {
        Info.Zwangsbremscode = ZwangsbremsungPruefung;
        Info.Hupe = true;
        if (hll < kHllEntlueftet) {
          Phase = 2;
          Zeit = 0;
        }
      }
      break;
    case 2:
      LMU = LampeAn;
      LM1000HzBlinkt = true;
      Info.Zwangsbremscode = 0;
      Info.Hupe = false;
      if (hll > 3.5f) {
        Phase = 3;
        Zeit = 0;
        LM1000HzBlinkt = false;
      }
      break;
    default:
      // Each branch puts out the lamp lit before it and lights the next, from M on for one second
      // each. A lamp added to the row must be put out by its successor.
      if (Zeit <= 1) {
        LMU = LampeAus;
        LMM = LampeAn;
      } else if (Zeit <= 2) {
        LMM = LampeAus;
        LMO = LampeAn;
      } else if (Zeit <= 3) {
        LMO = LampeAus;
        Info.LM1000Hz = LampeAn;
      } else if (Zeit <= 4) {
        Info.LM1000Hz = LampeAus;
        Info.LM500Hz = LampeAn;
      } else if (Zeit <= 5) {
        Info.LM500Hz = LampeAus;
        Info.LMBefehl = LampeAn;
      } else if (Zeit <= 6.5f) {
        Info.LMBefehl = LampeAus;
        LMO = LampeAus;
      } else {
        Info.Beendet = true;
      }
      break;
  }
}

// ---- 1000 Hz ----

void TIndusiI60R_1000HzProzess::Initialisieren(uint8_t zugart, float) {
  Zeit = 0;
  Quittiert = false;
  switch (zugart) {
    case ZugartO:
      Dauer = 20;
      vStart = 165 * kmhPZBProzess;
      vEnde = 95 * kmhPZBProzess;
      break;
    case ZugartM:
      Dauer = 26;
      vStart = 125 * kmhPZBProzess;
      vEnde = 75 * kmhPZBProzess;
      break;
    default:
      Dauer = 34;
      vStart = 105 * kmhPZBProzess;
      vEnde = 60 * kmhPZBProzess;
      break;
  }
  Info.vZul = vStart;
  PunktOffen = true;
}

void TIndusiI60R_1000HzProzess::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                        bool autopilot) {
  // A magnet passed while the LZB guides is supervised only once the PZB
  // takes over again: until then no limit of it reaches the look-ahead, nor
  // the driver's information line; afterwards, what is left of its time.
  if (PunktOffen && zustand == ZugsicherungInBetrieb) {
    PunktOffen = false;
    if (Vorschau && Dauer > Zeit) {
      Vorschau->PunktHinzufuegen(VorschauPZB, false, "", "", nullptr, true, vEnde - 1, false, Dauer - Zeit);
    }
  }
  TPZBProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
  // Quittiert is set here too although nobody pressed: the braking comes once, and after its
  // release this test does not brake again.
  if (!Quittiert && Zeit > 4) {
    Info.Zwangsbremscode = ZwangsbremsungWachsam;
    Info.Grund = Mehrsprachig.Text("RovuPZB_IndusiBasis.IndusiWachsam");
    Quittiert = true;
    Info.LM1000Hz = LampeAn;
  }
  Info.Hupe = false;
  // Read after the test above, so a first press in the step past 4 s comes too late. The suspended
  // state acknowledges for the driver.
  if (wachsam || autopilot || Option(kAutomatischWachsamPZBProzess) || zustand == ZugsicherungAusgesetzt) {
    Quittiert = true;
    Info.Hupe = Zeit < 4;
  }
  if (Zeit <= 2.5f) {
    Info.vZul = vStart;
  } else if (Zeit <= Dauer) {
    // Linear fall after 2.5 s at the start speed. Type O at 11.25 s is halfway, 8.75 of 17.5 s, so
    // 165 - 70 / 2 = 130 km/h.
    Info.vZul = vStart - (vStart - vEnde) * (Zeit - 2.5f) / (Dauer - 2.5f);
  } else {
    Info.vZul = vEnde;
  }
  // Way and time must both have run out, with no braking pending. Type O at a steady 25 m/s has
  // covered only 500 m after 20 s, so it stays held to 95 km/h until past 700 m.
  if (Info.Zwangsbremscode == 0 && Weg > 700 && Zeit >= Dauer) {
    Info.Beendet = true;
    Info.vZul = -1;
  }
  if (zustand == ZugsicherungInBetrieb) {
    if (GeschwindigkeitUeber(Info.vZul, v)) {
      Info.Zwangsbremscode = Zwangsbremsung1000Hz;
      Info.Grund = PZBGrundMitGrenze("RovuPZB_Prozess.ZB1000Hz", Info.vZul);
    }
    if (Vorschau) Vorschau->GeschwindigkeitBegrenzen(Info.vZul);
  }
  Zeit += TFahrzeugUmgebung::Framezeit();
  Info.LM1000Hz = Quittiert ? LampeAn : LampeAus;
}

// ---- 500 Hz ----

void TIndusiI60R_500HzProzess::Initialisieren(uint8_t zugart, float) {
  Zugart = zugart;
  Zeit = 0;
  Info.vZul = Kurve(zugart, 0);
  PunktOffen = true;
}

float TIndusiI60R_500HzProzess::Kurve(uint8_t zugart, float s) {
  constexpr float kBoden = 12.5f;  // 45 km/h
  float v0 = 0, a = 0;
  if (zugart == ZugartO) {
    v0 = 18.0556f;
    a = 0.472f;
  } else if (zugart == ZugartM) {
    v0 = 13.8889f;
    a = 0.153f;
  } else {
    return kBoden;
  }
  // Far beyond the magnet (a train held by a forced braking keeps its
  // process) the curve would fall below zero: the floor holds there.
  const float radikand = std::max(v0 * v0 - 2 * a * std::max(s, 0.0f), 0.0f);
  // Type O at 100 m: 326.0 - 94.4 = 231.6, whose root is 15.2 m/s or 55 km/h. The floor takes over
  // at about 180 m for O and 120 m for M, the distances Schritt uses for its look-ahead point.
  return std::max(std::sqrt(radikand), kBoden);
}

void TIndusiI60R_500HzProzess::Schritt(bool wachsam, bool frei, float v, float hll, bool befehl, uint8_t zustand,
                                       bool autopilot) {
  // As the 1000 Hz process: its point only once the PZB supervises, at what
  // is left of its distance.
  if (PunktOffen && zustand == ZugsicherungInBetrieb) {
    PunktOffen = false;
    const float rest = (Zugart == ZugartO ? 180.0f : 120.0f) - Weg;
    const float vPunkt = (Zugart == ZugartO ? 65 : 50) * kmhPZBProzess - 1;
    if (Vorschau && (Zugart == ZugartO || Zugart == ZugartM) && rest > 0) {
      Vorschau->PunktHinzufuegen(VorschauPZB, true, "", "", nullptr, true, vPunkt, false, rest);
    }
  }
  TPZBProzess::Schritt(wachsam, frei, v, hll, befehl, zustand, autopilot);
  // The base step has just advanced the way; read before it, the curve would lag a step behind the
  // train.
  Info.vZul = Kurve(Zugart, Weg);
  if (zustand == ZugsicherungInBetrieb) {
    if (GeschwindigkeitUeber(Info.vZul, v)) {
      Info.Zwangsbremscode = Zwangsbremsung500Hz;
      Info.Grund = PZBGrundMitGrenze("RovuPZB_Prozess.ZB500Hz", Info.vZul);
    }
    if (Vorschau) Vorschau->GeschwindigkeitBegrenzen(Info.vZul);
  }
  // 200 m lies beyond the falling part of both curves, so the limit is already 45 km/h; a pending
  // braking keeps the process until released.
  if (Info.Zwangsbremscode == 0 && Weg > 200) {
    Info.Beendet = true;
    Info.vZul = -1;
  }
  Info.LM500Hz = LampeAn;
  Info.Hupe = Zeit < 1;
  Zeit += TFahrzeugUmgebung::Framezeit();
}
