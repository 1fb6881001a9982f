// The coordinator's handling of the cab control record: brake valve and
// brakes, automatic speed control and cruise control, dynamic brakes, drives.
#include <algorithm>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "vehicle/RovuAntriebBremse.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuKomponentenRollen.h"

namespace bf = Bedienfunktion;

namespace {

// The distance over which the speed controls plan to reach their target, m.
constexpr float kZielweg = 50.0f;
// Below this brake-pipe pressure the speed controls hold traction off and
// cannot be switched on, bar.
constexpr float kAFBMindestdruck = 4.0f;
// At or below this brake-pipe pressure no drive pulls, bar.
constexpr float kAntriebMindestdruck = 3.0f;

// Any other selector code leaves the drives without traction and keeps the main switch from being
// put back in.
bool Fahrtrichtung(uint8_t richtung) { return richtung == bf::RischaV || richtung == bf::RischaR; }
// A range test, so it holds only while the codes from Zugkraft to ZugkraftAb stay contiguous; the
// same goes for DynBremsCode.
bool ZugkraftCode(uint8_t code) { return code >= bf::Zugkraft && code <= bf::ZugkraftAb; }
bool DynBremsCode(uint8_t code) { return code >= bf::DynBremseX && code <= bf::DynBremseAb; }

// How much dynamic braking the handle asks for; the speed controls give way.
float DynBremsforderung(const TBediendaten& bd) {
  // Any result above 0 makes AFBBerechnen hold traction off and TempomatBerechnen drop out;
  // holding or lowering the handle returns 0 and does neither.
  switch (bd.DynBremse.Funktion) {
    case bf::DynBremseX: return bd.DynBremse.Wert;
    case bf::DynBremseAuf:
    case bf::DynBremseBremsen: return 1.0f;
    default: return 0.0f;
  }
}

// The force a speed control needs for acceleration `a` against the train's
// gradient and air drag.
float Sollkraft(const TZugSummen& s, float a) {
  // A negative `a` can turn the result into a braking demand. Example: 400 t plus 40 t rotating at
  // 0.5 m/s² need 220 kN; with 30 kN gradient and 10 kN drag that makes 260 kN.
  return (s.Masse + s.Rotationsmasse) * a + s.Hangabtrieb + s.Luftwiderstand;
}

// The limit a tractive-effort handle sets on a speed control's demand.
float Zugkraftgrenze(const TBediendaten& bd, const TZugSummen& s) {
  // With the handle at a value the limit is that share of the starting effort, so 300 kN at 0.4
  // gives 120 kN. In the remaining positions the effort the train has now is the ceiling.
  switch (bd.Zugkraft.Funktion) {
    case bf::Zugkraft: return s.Anfahrzugkraft * bd.Zugkraft.Wert;
    case bf::ZugkraftSchnellAus: return 0.0f;
    default: return s.Zugkraft;
  }
}

}  // namespace

float TAntriebBremse::SollBeschleunigung(float aMax, float weg, float v, float ziel) {
  float a = 0;
  // d²/2 + v·d equals (ziel² - v²)/2, so this is the constant acceleration that changes v to ziel
  // within weg. From 10 to 12 m/s over 50 m: (2 + 20) / 50 = 0.44 m/s². A distance of 0 or less
  // gives 0.
  if (weg > 0) {
    const float d = ziel - v;
    a = (d * d / 2 + v * d) / weg;
  }
  // From 10 to 20 m/s over 50 m the formula yields 3 m/s², which an aMax of 0.5 cuts to 0.5. aMax
  // must not be negative, or the clamp's bounds are reversed.
  return std::clamp(a, -aMax, aMax);
}

TAFBZustand TAntriebBremse::AFBBerechnen(const TAFBZustand& alt, const TBediendaten& bd, bool leistungNull,
                                         bool schaltwerkNull, float druckHll, float v,
                                         const TZugSummen& summen) const {
  // Works on a copy and reports through the return value; the target speed must already be in
  // `alt`, since it is not read from the record here.
  TAFBZustand neu = alt;
  const bool aufNull = leistungNull && schaltwerkNull;
  if (bd.AFBAn) {
    // Acts only on the step in which the switch changes. A refused switch-on is not retried while
    // the switch stays on: the driver must turn it off and on again with everything at zero.
    if (!alt.Schalter && !alt.Aktiv) {
      if (aufNull && druckHll > kAFBMindestdruck) {
        neu.Aktiv = 1;
        neu.Halten = 0;
      } else {
        SystemFehlerMeldung(0, "AFB nur aktivierbar, wenn Schaltwerk und Fahrschalter auf 0 sind", 4);
      }
    }
  } else if (alt.Schalter && alt.Aktiv) {
    // A refusal leaves the control active although the switch is then stored as off, so switching
    // off needs another on and off movement.
    if (aufNull) {
      neu.Aktiv = 0;
      neu.Halten = 0;
    } else {
      SystemFehlerMeldung(0, "AFB nur deaktivierbar, wenn Schaltwerk und Fahrschalter auf 0 sind", 4);
    }
  }
  neu.Schalter = bd.AFBAn;

  // Holding is sticky: once set by dynamic braking or low pressure, it ends only when handles and
  // Schaltwerk are at zero and the pressure is above the threshold. At exactly 4.0 bar the
  // previous state stays.
  if (DynBremsforderung(bd) > 0 || druckHll < kAFBMindestdruck) neu.Halten = 1;
  else if (aufNull && druckHll > kAFBMindestdruck) neu.Halten = 0;

  const float kraft = Sollkraft(summen, SollBeschleunigung(neu.MaxBeschleunigung, kZielweg, v, neu.Sollgeschwindigkeit));
  // The minimum caps only the upper side: with a limit of 0, a demand of 80 kN becomes 0 while one
  // of -80 kN still brakes.
  neu.Kraft = ZugkraftCode(bd.Zugkraft.Funktion) ? std::min(kraft, Zugkraftgrenze(bd, summen)) : kraft;
  return neu;
}

TTempomatZustand TAntriebBremse::TempomatBerechnen(const TTempomatZustand& alt, const TBediendaten& bd,
                                                   bool leistungNull, float druckHll, float v,
                                                   const TZugSummen& summen) const {
  TTempomatZustand neu = alt;
  if (alt.Typ == 0) {
    neu.Aktiv = 0;
    return neu;
  }
  // The switch works as a push button: each change from off to on toggles the control, and holding
  // it does nothing more. Switching on takes the present speed as target.
  if (bd.TempomatAn && !alt.Schalter) {
    if (!alt.Aktiv) {
      neu.Aktiv = 1;
      neu.Sollgeschwindigkeit = v;
    } else {
      neu.Aktiv = 0;
    }
  }
  neu.Schalter = bd.TempomatAn;
  // Comes after the toggle on purpose of order: a press while braking, at low pressure or without
  // a power demand ends inactive in the same step.
  if (DynBremsforderung(bd) > 0 || druckHll < kAFBMindestdruck || leistungNull) neu.Aktiv = 0;
  if (alt.Typ == 2) {
    // Any movement of the tractive-effort handle ends type 2. The value is stored on inactive
    // steps too, so an earlier movement cannot cancel a later switch-on.
    if (bd.Zugkraft.Wert != alt.LetzterZugkraftwert) neu.Aktiv = 0;
    neu.LetzterZugkraftwert = bd.Zugkraft.Wert;
  }
  const float kraft = Sollkraft(summen, SollBeschleunigung(neu.MaxBeschleunigung, kZielweg, v, neu.Sollgeschwindigkeit));
  if (ZugkraftCode(bd.Zugkraft.Funktion)) {
    if (alt.Typ == 1) neu.Kraft = std::min(kraft, Zugkraftgrenze(bd, summen));
    else if (alt.Typ == 2) neu.Kraft = kraft;
  } else {
    neu.Kraft = kraft;
  }
  return neu;
}

void TAntriebBremse::BediendatenSetzen(uint8_t unnoetig, const TBediendaten& bd, TMehrfachtraktionsdaten& ergebnis,
                                       float leistungsanteil, float schutzgeschwindigkeit, float zuggeschwindigkeit,
                                       const TZugSummen& summen) {
  if (unnoetig) SystemFehlerMeldung(0, "TAntriebBremse.BediendatenSetzen unnötig aufgerufen", 0);

  // Main switch out: by command, and whenever there is no supply.
  if (bd.Hauptschalter.Funktion == bf::HauptschalterAus) Schritt.HauptschalterAus = 1;
  // The out state is latched: it stays set in later steps until the switch-in condition further
  // down clears it. The negated comparison also treats a NaN factor as no supply.
  if (!(Schritt.Stromabnehmerfaktor > 0) || Schritt.Fahrleitungstyp == 0) Schritt.HauptschalterAus = 1;

  Schritt.Sanden = bd.Sanden;
  Schritt.Richtung = bd.Richtungsschalter.Funktion;

  // Brakes: the compressor with the brake valve, the last direct brake and
  // the last magnetic brake read the record.
  TBremseLuftDirektRolle* direkt = nullptr;
  TBremseMgRolle* mg = nullptr;
  for (TBremseBasis* b : Bremsen) {
    if (auto* d = dynamic_cast<TBremseLuftDirektRolle*>(b)) direkt = d;
    else if (auto* m = dynamic_cast<TBremseMgRolle*>(b)) mg = m;
    else if (!dynamic_cast<TBremseLuftIndirektRolle*>(b)) SystemFehlerMeldung(0, "Unbekannte Bremsenbauart", 0);
  }
  if (LuftpresserBedienung) LuftpresserBedienung->BediendatenSetzen(bd, Schritt.DruckHll);
  if (direkt) direkt->BediendatenSetzen(bd, DruckHBLLeitung);
  if (mg) mg->BediendatenSetzen(bd, Schritt.DruckHll);

  // Cleared first because several paths below write neither value, and the last step's demand
  // would otherwise be handed on.
  FZugkraftSoll = 0;
  FDynBremskraftSoll = 0;

  const uint8_t fs = bd.Fahrschalter.Funktion;
  const uint8_t zk = bd.Zugkraft.Funktion;
  // A handle being lowered counts as zero as well, not only one that has arrived there.
  const bool fahrschalterNull = fs == bf::Nichts || fs == bf::FahrstufeSchnellAus || fs == bf::FahrstufeAb ||
                                (fs == bf::Fahrstufe && bd.Fahrschalter.Wert == 0);
  const bool zugkraftNull = zk == bf::Nichts || zk == bf::ZugkraftSchnellAus || zk == bf::ZugkraftAb ||
                            (zk == bf::Zugkraft && bd.Zugkraft.Wert == 0);
  const bool leistungNull = fahrschalterNull && zugkraftNull;
  bool schaltwerkNull = true;
  // One drive off zero is enough to make this false; a vehicle without drives counts as being at
  // zero.
  for (TAntriebsmodellBasis* a : Antriebe) schaltwerkNull = schaltwerkNull && a->SchaltwerkAufNull();

  // Automatic speed control and cruise control.
  if (bd.AFBHalt || AFB.Ausgesetzt) {
    // The suspension outlasts the AFBHalt signal: it ends only when the speed control is inactive
    // or its handle is at 0. Until then both controls skip their calculation, so switch movements
    // go unrecorded.
    AFB.Ausgesetzt = 1;
    if (AFB.Aktiv && bd.AFB.Wert != 0) {
      AFB.Kraft = 0;
      AFB.Sollgeschwindigkeit = 0;
    } else {
      AFB.Ausgesetzt = 0;
    }
  } else {
    // Must precede the call, which takes the target from the state passed in.
    AFB.Sollgeschwindigkeit = GeschwindigkeitMinimum(schutzgeschwindigkeit, bd.AFB.Wert);
    const TAFBZustand afb =
        AFBBerechnen(AFB, bd, leistungNull, schaltwerkNull, Schritt.DruckHll, zuggeschwindigkeit, summen);
    Tempomat = TempomatBerechnen(Tempomat, bd, leistungNull, Schritt.DruckHll, zuggeschwindigkeit, summen);
    AFB = afb;
  }

  // Runs after the supply check above, so a command to switch in cannot override a missing
  // pantograph factor.
  if (schaltwerkNull && bd.Hauptschalter.Funktion == bf::HauptschalterEin && Fahrtrichtung(Schritt.Richtung) &&
      Schritt.Stromabnehmerfaktor > 0) {
    Schritt.HauptschalterAus = 0;
  }

  // Dynamic brakes.
  uint8_t zugkraftsperre = bd.Zugkraftsperre;
  float dynAnteil = 0;
  const uint8_t db = bd.DynBremse.Funktion;
  const float dbWert = bd.DynBremse.Wert;
  // Notes the handle share for the other vehicles and blocks traction as soon as braking is asked
  // for. It is skipped where a brake request or a speed control decides instead of the handle.
  auto dynGriff = [&] {
    if (!DynBremsCode(db)) return;
    dynAnteil = dbWert;
    if (!(db == bf::DynBremsenull || (db == bf::DynBremseX && dbWert == 0))) zugkraftsperre = 1;
  };
  int dynInBetrieb = 0;
  for (TAntriebsmodellBasis* d : DynBremsen) {
    if (!d->InBetrieb) {
      d->SollZugkraftSetzen(0);
      d->FahrschalterSetzen(-1.0f);
      continue;
    }
    ++dynInBetrieb;
    // A brake request outranks speed controls and handle: each dynamic brake in service goes to
    // full.
    if (bd.Bremsanforderung) {
      d->FahrschalterSetzen(1.0f);
      continue;
    }
    // Automatic speed control comes before cruise control, but while it holds traction off an
    // active cruise control may steer the dynamic brakes.
    const float* regler = AFB.Aktiv && !AFB.Halten ? &AFB.Kraft : Tempomat.Aktiv ? &Tempomat.Kraft : nullptr;
    if (regler) {
      // A demand of -100 kN with a share of 0.5 asks this brake for 50 kN and records -50 kN as
      // tractive set-point; a positive demand releases the brake.
      if (*regler < 0) {
        d->SollZugkraftSetzen(-*regler * leistungsanteil);
        FZugkraftSoll = *regler * leistungsanteil;
      } else {
        d->SollZugkraftSetzen(0);
      }
      continue;
    }
    // The set-point is overwritten on each pass, so with several dynamic brakes the last one in
    // service determines it.
    switch (db) {
      case bf::DynBremseX: FDynBremskraftSoll = d->ZugkraftAnfordern(dbWert); break;
      case bf::DynBremsenull: FDynBremskraftSoll = d->FahrschalterSetzen(-1.0f); break;
      case bf::DynBremseAuf: FDynBremskraftSoll = d->FahrschalterSetzen(dbWert); break;
      case bf::DynBremseBremsen: FDynBremskraftSoll = d->FahrschalterSetzen(0.0f); break;
      case bf::DynBremseAb: FDynBremskraftSoll = d->FahrschalterSetzen(-dbWert); break;
      default:
        FDynBremskraftSoll = 0;
        d->SollZugkraftSetzen(0);
    }
    dynGriff();
  }
  // Without a dynamic brake in service the handle still has to reach the led vehicles and block
  // traction here.
  if (dynInBetrieb == 0) {
    FDynBremskraftSoll = 0;
    dynGriff();
  }

  // Drives.
  float griffanteil = 0;
  int antriebeInBetrieb = 0;
  const bool zwangsbremsung = bd.Bremsanforderung || bd.Zwangsbremsung;
  for (TAntriebsmodellBasis* a : Antriebe) {
    a->FahrschalterNull = leistungNull;
    if (!(a->InBetrieb && Schritt.DruckHll > kAntriebMindestdruck && Fahrtrichtung(Schritt.Richtung))) {
      a->SollZugkraftSetzen(0);
      a->FahrschalterSetzen(-1.0f);
      a->SteuerungZuruecksetzen();
      a->WandlerfuellungSetzen(0);
      continue;
    }
    ++antriebeInBetrieb;
    if (zwangsbremsung) {
      a->SollZugkraftSetzen(0);
      a->FahrschalterSetzen(-1.0f);
      a->SteuerungZuruecksetzen();
    } else {
      // The first active source wins: automatic speed control, cruise control, tractive-effort
      // handle, Fahrschalter. A held speed control yields 0 and does not fall through to the
      // handles.
      if (AFB.Aktiv) {
        a->SollZugkraftSetzen(AFB.Kraft > 0 && !AFB.Halten ? AFB.Kraft * leistungsanteil : 0.0f);
      } else if (Tempomat.Aktiv) {
        a->SollZugkraftSetzen(Tempomat.Kraft > 0 ? Tempomat.Kraft * leistungsanteil : 0.0f);
      } else if (ZugkraftCode(zk)) {
        const float w = bd.Zugkraft.Wert;
        switch (zk) {
          case bf::Zugkraft: FZugkraftSoll = a->MaxZugkraft() * w; break;
          case bf::ZugkraftSchnellAus:
            a->Abschalten();
            a->FahrschalterSetzen(-1.0f);
            FZugkraftSoll = 0;
            break;
          case bf::ZugkraftAuf: FZugkraftSoll = a->MaxZugkraft(); break;
          // Takes the present effort as the new set-point, which freezes it.
          case bf::ZugkraftFahren: FZugkraftSoll = a->AktuelleZugkraft(); break;
          default: FZugkraftSoll = 0;
        }
        a->SollZugkraftSetzen(FZugkraftSoll);
        griffanteil = w;
      } else if (fs >= bf::Fahrstufe && fs <= bf::FahrstufeAb) {
        const float w = bd.Fahrschalter.Wert;
        switch (fs) {
          case bf::Fahrstufe: FZugkraftSoll = a->ZugkraftAnfordern(w); break;
          case bf::FahrstufeSchnellAus:
            a->Abschalten();
            a->FahrschalterSetzen(-1.0f);
            FZugkraftSoll = 0;
            break;
          case bf::FahrstufeAuf: FZugkraftSoll = a->FahrschalterSetzen(w); break;
          case bf::FahrstufeFahren: FZugkraftSoll = a->FahrschalterSetzen(0.0f); break;
          default: FZugkraftSoll = a->FahrschalterSetzen(-w);
        }
        griffanteil = w;
      } else {
        // With no handle code present the drive's existing set-point is reported and left
        // unchanged.
        FZugkraftSoll = a->SollZugkraft();
      }
      // Must follow the set-points, otherwise they would undo the shutdown.
      if (zugkraftsperre) a->Abschalten();
    }
    a->WandlerfuellungSetzen(bd.Wandlerfuellung.Wert);
    if (bd.Gruppenschalter.Funktion == bf::GruppenschalterStart) a->MotorSchalten(true);
    else if (bd.Gruppenschalter.Funktion == bf::GruppenschalterStop) a->MotorSchalten(false);
  }
  // A vehicle with no drive able to pull still passes its Fahrschalter value to the others.
  if (antriebeInBetrieb == 0 && fs >= bf::Fahrstufe && fs <= bf::FahrstufeAb) {
    FZugkraftSoll = 0;
    griffanteil = bd.Fahrschalter.Wert;
  }

  // What stops this unit's drives from pulling stops the units it leads:
  // they follow the share handed on, not this unit's record.
  if (zwangsbremsung || zugkraftsperre) griffanteil = 0;
  ergebnis.ZugkraftSoll = FZugkraftSoll;
  ergebnis.Griffanteil = griffanteil;
  // Dynamic braking replaces the traction values, with the sign marking it: 60 kN at a handle
  // share of 0.6 is handed on as -60 kN and -0.6.
  if (FDynBremskraftSoll > 0 || dynAnteil != 0) {
    ergebnis.ZugkraftSoll = -FDynBremskraftSoll;
    ergebnis.Griffanteil = -dynAnteil;
  }
}
