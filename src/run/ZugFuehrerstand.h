#pragma once
// What a train asks of the cab of its controlling vehicle. The cab subsystem
// sits above the trains: its cab object implements this beside the vehicle's
// cab base, and the train finds it there; a vehicle without such a cab has
// none for the train.
#include <cstdint>
#include <string>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuPhysikGroessen.h"
#include "run/Zugsicherungsparameter.h"

class TFahrtenschreiber;
class TStreckenvorschau;
class TFuehrerstandBasis;
struct TBediendaten;

// What the cab's supervision returns each step.
struct TFuehrerstandSchritt {
  float Schutzgeschwindigkeit = -1;       // m/s, -1 none
  bool Fuehrung = false;                  // continuous train control guides the train
  bool VorschauFlag = false;              // handed on to the look-ahead's target
  float Schutzgrenzgeschwindigkeit = -1;  // m/s, -1 none
  // The speed the train protection allows before it warns or brakes (the
  // LZB's permitted speed, the lowest PZB supervision), m/s, -1 none: the
  // computer keeps below it.
  float Zulaessig = -1;
};

class TZugFuehrerstand {
 public:
  virtual ~TZugFuehrerstand() = default;
  // A track event for train protection and the cab's functions.
  virtual void EreignisVerarbeiten(const TEreignis& ereignis) = 0;
  // The doors at a stop; the answer of the door systems (the train ignores it).
  virtual bool TuerenAnfordern(bool links, bool rechts, float dauer) = 0;
  virtual bool TuerenGeschlossen() = 0;
  virtual void ZugdatenSetzen(const std::string& zugart, const TIndusiLZBParameter& daten,
                              TFahrtenschreiber* schreiber, float laenge, TStreckenvorschau* vorschau,
                              float spAnfang, bool spieler) = 0;
  // The computer drives (true) or the player (false; the cab resets its
  // functions). Returns the flag.
  virtual bool AktivSetzen(bool computer, const TPhysikGroessen& groessen) = 0;
  // The step's supervision. `computer`: the computer drives the train (the
  // autopilot of the player's train, or a train the player does not drive).
  virtual TFuehrerstandSchritt Berechnen(float v, float radgeschwindigkeit, float hll, float afbSoll,
                                         TStreckenvorschau* vorschau, bool computer) = 0;
  // While the player drives: the control record of this step, built afresh.
  virtual void BediendatenErmitteln(TBediendaten& bd) = 0;
  // The controlling vehicle's quantities and the direction-switch code for
  // the cab's displays and sounds.
  virtual void GroessenUebergeben(const TPhysikGroessen& groessen, uint8_t richtungsschalter) = 0;
  // The driver number of the train protection's train data; empty without.
  virtual std::string TfNummer() = 0;
  // The status texts of the train-protection functions (diagnostics);
  // empty for a cab that has none.
  virtual std::string ZugsicherungStatustext() { return {}; }
};

// The cab of a vehicle as the train sees it; none without.
TZugFuehrerstand* ZugFuehrerstand(TFuehrerstandBasis* fuehrerstand);
