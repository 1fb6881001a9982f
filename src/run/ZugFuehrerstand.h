#pragma once
// What a train asks of the cab of its controlling vehicle. The cab subsystem
// sits above the trains: its cab object implements this beside the vehicle's
// cab base, and the train finds it there; a vehicle without such a cab has
// none for the train.
#include <cstdint>
#include <string>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuPhysikGroessen.h"

class TFahrtenschreiber;
class TStreckenvorschau;
class TFuehrerstandBasis;

// The train data handed to train protection when the train is placed.
struct TIndusiLZBParameter {
  uint8_t Modus = 0;
  uint16_t VMZ = 0;  // km/h
  uint16_t BRH = 0;  // brake percentage
  uint8_t BRA = 0;
  uint16_t ZL = 0;   // m
  uint16_t Prio = 0;
};

// What the cab's supervision returns each step.
struct TFuehrerstandSchritt {
  float Schutzgeschwindigkeit = -1;       // m/s, -1 none
  bool Fuehrung = false;                  // continuous train control guides the train
  bool VorschauFlag = false;              // handed on to the look-ahead's target
  float Schutzgrenzgeschwindigkeit = -1;  // m/s, -1 none
};

class TZugFuehrerstand {
 public:
  virtual ~TZugFuehrerstand() = default;
  // A track event for train protection and the cab's functions.
  virtual void EreignisVerarbeiten(const TEreignis& ereignis) = 0;
  virtual void TuerenAnfordern(bool links, bool rechts, float dauer) = 0;
  virtual bool TuerenGeschlossen() = 0;
  virtual void ZugdatenSetzen(const std::string& zugart, const TIndusiLZBParameter& daten,
                              TFahrtenschreiber* schreiber, float laenge, TStreckenvorschau* vorschau,
                              float spAnfang, bool spieler) = 0;
  // The computer drives (true) or the player (false; the cab resets its functions).
  virtual void AktivSetzen(bool computer, const TPhysikGroessen& groessen) = 0;
  // The step's supervision.
  virtual TFuehrerstandSchritt Berechnen(float v, float radgeschwindigkeit, float hll, float afbSoll,
                                         TStreckenvorschau* vorschau) = 0;
  // The status texts of the train-protection functions (diagnostics);
  // empty for a cab that has none.
  virtual std::string ZugsicherungStatustext() { return {}; }
  // The driver number of the intermittent train protection's train data;
  // empty without one.
  virtual std::string TfNummer() { return {}; }
};

// The cab of a vehicle as the train sees it; none without.
TZugFuehrerstand* ZugFuehrerstand(TFuehrerstandBasis* fuehrerstand);

// What the train reads of the controlling vehicle's driver's brake valve to
// feed the brake pipe; the compressor component with the valve offers it.
class TZugBremsventil {
 public:
  virtual ~TZugBremsventil() = default;
  // The pressure the valve delivers into the brake pipe, bar.
  virtual float FbvDruck() = 0;
  virtual bool Schnellbremsung() = 0;
};
