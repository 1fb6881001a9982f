/*
 * Reads, writes and copies the train protection data and derives the train type and the LZB
 * look-ahead distance from it. Each class handles its own fields and passes the rest to its base
 * class, so reading, writing and copying run down the whole chain. Copying checks the source's
 * type at every level, so a source of a lower class fills only the levels it has. Derived values
 * are not recalculated by any of these steps; the caller must ask for them once the inputs are
 * set.
 */
#include "run/Zugsicherungsparameter.h"

#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"

// Has no fields to copy and ends the chain of calls from the derived classes.
void TZugsicherungsparameter::Zuweisen(const TZugsicherungsparameter&) {}

// ---- TIndusiParameter ----

bool TIndusiParameter::Lesen(const TParse& item, void* daten) {
  // Returning true marks the element as consumed; anything else goes on to the base class.
  if (!IstKnoten(item) && item.Name == "BRH") {
    // A value the field cannot hold would arrive cut to its low bits: the
    // field keeps what it had, and the rest of the file is read.
    WortLesen(item, BRH);
    return true;
  }
  return TZugsicherungsparameter::Lesen(item, daten);
}

bool TIndusiParameter::Schreiben(void* daten) {
  SchreibeIntegerImmer("BRH", BRH);
  return TZugsicherungsparameter::Schreiben(daten);
}

void TIndusiParameter::Zuweisen(const TZugsicherungsparameter& quelle) {
  TZugsicherungsparameter::Zuweisen(quelle);
  if (const auto* q = dynamic_cast<const TIndusiParameter*>(&quelle)) {
    Zugart = q->Zugart;
    BRH = q->BRH;
  }
}

// The limits are tested from the top and no rounding takes place: 111 gives O, 110.9 gives M and
// 65.9 gives U.
uint8_t TIndusiParameter::ZugartErmitteln(float brh) const {
  if (brh >= 111) return ZugartO;
  if (brh >= 66) return ZugartM;
  return ZugartU;
}

// ---- TIndusiRechnergesteuertParameter ----

bool TIndusiRechnergesteuertParameter::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "TfNummer") {
      TfNummer = item.Wert;
      return true;
    }
    if (item.Name == "Zugnummer") {
      Zugnummer = item.Wert;
      return true;
    }
    if (item.Name == "BRA") {
      WortLesen(item, BRA);
      return true;
    }
  }
  return TIndusiParameter::Lesen(item, daten);
}

bool TIndusiRechnergesteuertParameter::Schreiben(void* daten) {
  SchreibeString("TfNummer", TfNummer);
  SchreibeString("Zugnummer", Zugnummer);
  SchreibeIntegerImmer("BRA", BRA);
  return TIndusiParameter::Schreiben(daten);
}

void TIndusiRechnergesteuertParameter::Zuweisen(const TZugsicherungsparameter& quelle) {
  TIndusiParameter::Zuweisen(quelle);
  // The base part has already been copied, so a failed cast leaves just this class's fields as
  // they were.
  if (const auto* q = dynamic_cast<const TIndusiRechnergesteuertParameter*>(&quelle)) {
    Datenquelle = q->Datenquelle;
    TfNummer = q->TfNummer;
    Zugnummer = q->Zugnummer;
    BRA = q->BRA;
  }
}

// The brake type is tested before the percentage: with BRA 3 even 120 gives U, while BRA 4 gives
// O. ZugartBestimmen of the base class reaches this version through the virtual call.
uint8_t TIndusiRechnergesteuertParameter::ZugartErmitteln(float brh) const {
  return BRA < 4 ? ZugartU : TIndusiParameter::ZugartErmitteln(brh);
}

// ---- TIndusiLZBParameter ----

bool TIndusiLZBParameter::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "VMZ") {
      WortLesen(item, VMZ);
      return true;
    }
    if (item.Name == "ZL") {
      WortLesen(item, ZL);
      return true;
    }
  }
  return TIndusiRechnergesteuertParameter::Lesen(item, daten);
}

bool TIndusiLZBParameter::Schreiben(void* daten) {
  SchreibeIntegerImmer("VMZ", VMZ);
  SchreibeIntegerImmer("ZL", ZL);
  return TIndusiRechnergesteuertParameter::Schreiben(daten);
}

void TIndusiLZBParameter::Zuweisen(const TZugsicherungsparameter& quelle) {
  TIndusiRechnergesteuertParameter::Zuweisen(quelle);
  if (const auto* q = dynamic_cast<const TIndusiLZBParameter*>(&quelle)) {
    VMZ = q->VMZ;
    ZL = q->ZL;
    Vorausschauweite = q->Vorausschauweite;
  }
}

// Uses BRH and VMZ as they are at the time of the call, so it must run again after either changes.
// A BRH below 60 gives 0.
void TIndusiLZBParameter::VorausschauweiteBerechnen() {
  if (BRH < 60) {
    Vorausschauweite = 0;
  } else if (BRH < 70) {
    Vorausschauweite = VMZ <= 100 ? 7000 : 9900;
  } else {
    // Better brakes shorten the distance: at VMZ 180, BRH 80 gives 7000, whereas BRH 65 gives 9900
    // in the branch above.
    Vorausschauweite = VMZ <= 160 ? 4000 : VMZ <= 200 ? 7000 : 9900;
  }
}
