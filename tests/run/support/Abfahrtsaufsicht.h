#pragma once
// What the program did at a train's first departure, read from its own state
// once a frame, on the run's clock: when the signal ahead of the standing
// train came to proceed, when its dwell was over (the program set its
// departure timer: the dwell run out with the signal at proceed) and when
// the ready-to-depart sign showed. That is the program's part of a
// departure, apart from the driver's: the program must let the train go at
// the time the timetable says; how quickly the driver then leaves is his own
// matter. A passenger train goes by its signal and the sign, which shows
// once the dwell is over; a freight train shows no sign, and its driver goes
// by his time and the signal alone, so its dwell holds nothing back.
//
// The run's steps may fall behind its clock: a frame steps the world by at
// most a second (half a second in a time jump), while time lapse moves the
// clock ten times a slow frame's wall time. A dwell and every computer train
// move by the steps, so the program may let a train go as much later as the
// steps had fallen behind by then: the dwell by what they fell behind since
// it began (the train placed at its platform), the signal, which may wait
// for a computer train, by all they fell behind. The watcher adds that lag
// up from the clock and the steps it reads, and allows it, no more. A train
// placed late at its stop (a time jump goes on for a frame or two) still
// stands its planned dwell there, up to a minute.
#include <algorithm>
#include <cstdio>
#include <string>

#include "run/Zug.h"
#include "track/Streckenvorschau.h"

namespace testsupport {

class TAbfahrtsaufsicht {
 public:
  explicit TAbfahrtsaufsicht(TZug& zug) : zug_(zug) {
    for (const auto& e : zug.Fahrplan) {
      if (e->Abf > 0) {
        Abfahrt = e->Abf * 86400.0;
        if (e->Ank > 0) geplanterHalt_ = std::min((e->Abf - e->Ank) * 86400.0, 60.0);
        break;
      }
    }
  }

  // After each frame: `simzeit` the run's clock (s), `schritt` the step the
  // world took in that frame (s).
  void Bild(double simzeit, double schritt) {
    if (vorige_ >= 0) {
      const double vor = simzeit - vorige_, rueckstand = std::max(0.0, vor - schritt);
      Rueckstand += rueckstand;
      if (zug_.Aufgegleist()) RueckstandAmGleis += rueckstand;
      GroessterBildvorschub = std::max(GroessterBildvorschub, vor);
    }
    vorige_ = simzeit;
    if (Abfahrt <= 0 || Losgefahren >= 0 || !zug_.Aufgegleist()) return;
    if (Aufgegleist < 0) Aufgegleist = simzeit;
    // Gone once it runs; a creep of a released brake is no departure.
    if (zug_.Geschwindigkeit > 0.3f) {
      Losgefahren = simzeit;
      return;
    }
    const TVorschaupunktEintrag* s = zug_.Vorschau ? zug_.Vorschau->NaechstesSignal() : nullptr;
    if (SignalFahrt < 0 && (!s || s->Geschw != 0)) {
      SignalFahrt = simzeit;
      RueckstandSignal = Rueckstand;
    }
    if (SignalFahrt >= 0 && s && s->Geschw == 0) SignalFahrt = -1;  // back to stop: not yet for good
    if (Ausfahrbereit < 0 && zug_.Abfahrtzeit > 0) {
      Ausfahrbereit = simzeit;
      RueckstandHaltende = RueckstandAmGleis;
    }
    if (Abfahrbereitsignal < 0 && zug_.AbfahrbereitAnzeigen()) Abfahrbereitsignal = simzeit;
  }

  // When the program let the train go: its time come, the signal at
  // proceed and, for a passenger train, the sign shown. -1 while it has not yet.
  double Freigabe() const {
    if (Abfahrt <= 0 || SignalFahrt < 0) return -1;
    if (!Reisezug()) return std::max(Abfahrt, SignalFahrt);
    if (Abfahrbereitsignal < 0) return -1;
    return std::max({Abfahrt, SignalFahrt, Abfahrbereitsignal});
  }
  bool Reisezug() const { return zug_.Zugtyp == 1; }

  // Empty when the program let the train go within `toleranz` s of its
  // timetable (the steps' lag allowed too); else what came late, and when.
  // The dwell ends once the signal shows proceed too (the program looks
  // again every ten seconds), and the sign shows with the dwell's end.
  std::string Verspaetung(double toleranz = 15) const {
    if (Abfahrt <= 0) return {};
    std::string text;
    const auto spaet = [&](const char* was, double t, double grenze) {
      char z[200];
      if (t < 0) std::snprintf(z, sizeof z, "%s never came; ", was);
      else if (t > grenze + toleranz)
        std::snprintf(z, sizeof z, "%s came %+.0f s from the timetable, %.0f s late; ", was, t - Abfahrt,
                      t - grenze);
      else return;
      text += z;
    };
    spaet("the signal at proceed", SignalFahrt, Abfahrt + RueckstandSignal);
    if (Reisezug()) {
      spaet("the end of the dwell", Ausfahrbereit,
            std::max({Abfahrt + RueckstandHaltende, Aufgegleist + geplanterHalt_ + RueckstandHaltende, SignalFahrt}));
      spaet("the ready-to-depart sign", Abfahrbereitsignal, Ausfahrbereit);
    }
    if (!text.empty()) {
      char z[160];
      std::snprintf(z, sizeof z, "the run's steps had fallen %.0f s behind its clock at the signal, %.0f s at the "
                    "end of the dwell since the train was placed %+.0f s from the timetable",
                    RueckstandSignal, RueckstandHaltende, Aufgegleist - Abfahrt);
      text += z;
    }
    return text;
  }

  double Abfahrt = 0;  // the timetable's first departure (s of the day); 0: the train enters rolling
  double Aufgegleist = -1, SignalFahrt = -1, Ausfahrbereit = -1, Abfahrbereitsignal = -1, Losgefahren = -1;
  // s the run's clock ran ahead of the world's steps so far, and since the
  // train was placed; those when the signal came to proceed and the dwell
  // ended; the most the clock moved in one frame.
  double Rueckstand = 0, RueckstandAmGleis = 0, RueckstandSignal = 0, RueckstandHaltende = 0;
  double GroessterBildvorschub = 0;

 private:
  TZug& zug_;
  double vorige_ = -1, geplanterHalt_ = 0;
};

}  // namespace testsupport
