/*
 * Keeps a simulated date-time as the wall clock minus an offset in days, and a smoothed step in
 * seconds measured on a separate counter. Starten comes first, since it picks the counter and sets
 * the offset; after that Aktualisieren runs once per frame. Pausing stores the simulated time in
 * Haltezeit and resuming sets NeuBasieren, from which the next tick computes a new offset, so the
 * simulated time goes on where it stopped.
 */
#include "engine3d/RovuTimer.h"

#include <algorithm>
#include <chrono>

#include "engine3d/RovuZentralDienste.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

constexpr double kTagProSekunde = 1.0 / 86400.0;

class TSystemZeitquelle : public TZeitquelle {
 public:
  bool ZaehlerFrequenz(int64_t& frequenz) override {
    frequenz = 1'000'000'000;
    return true;
  }
  int64_t Zaehler() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  uint32_t Millisekunden() override { return static_cast<uint32_t>(Zaehler() / 1'000'000); }
  double Ortszeit() override { return Jetzt(); }
};

// Milliseconds of the day as the date decoding gives them (rounded to the millisecond).
int64_t TagesMillisekunden(double datum) {
  // 0.75 gives 64,800,000 ms, which is 18:00. The upper limit keeps a fraction just below 1 from
  // rounding up to 86,400,000, which would read as hour 24.
  const double bruchteil = std::abs(datum - std::trunc(datum));
  return std::min<int64_t>(RundenGanz64(bruchteil * 86'400'000.0), 86'400'000 - 1);
}

}  // namespace

std::unique_ptr<TZeitquelle> SystemZeitquelle() { return std::make_unique<TSystemZeitquelle>(); }

TRovuTimer::TRovuTimer(std::unique_ptr<TZeitquelle> quelle)
    : quelle_(quelle ? std::move(quelle) : SystemZeitquelle()) {}

TRovuTimer::~TRovuTimer() = default;

void TRovuTimer::Starten(double startzeit) {
  NeuBasieren = true;
  int64_t frequenz = 0;
  ZaehlerVorhanden = quelle_->ZaehlerFrequenz(frequenz) && frequenz > 0;
  if (ZaehlerVorhanden) Frequenz = frequenz;
  Angehalten = false;
  Ende = false;
  Zeitsprung = false;
  Mittelungsanzahl = 1;
  FFramezeit = 0.001f;
  EchteFramezeit = 0.001f;
  Haltezeit = startzeit;
  Aktualisieren();
  // Aktualisieren returns before it rebases while Pausiert is set, and Starten does not clear that
  // flag, so the offset is set here in either case.
  Versatz = FEchtzeit - startzeit;
  FSimzeit = FEchtzeit - Versatz;
}

// Each call moves the reference point, so it may run only once per tick; a second call would
// return nearly 0.
double TRovuTimer::IntervallMessen() {
  double dt;
  if (ZaehlerVorhanden) {
    const int64_t c = quelle_->Zaehler();
    dt = static_cast<double>(c - LetzterZaehler) / static_cast<double>(Frequenz);
    LetzterZaehler = c;
  } else {
    const double t = static_cast<double>(quelle_->Millisekunden()) * 0.001;
    dt = t - LetzteTickzeit;
    LetzteTickzeit = t;
  }
  // A clock that steps back (or a tick count that wrapped) yields no time,
  // never a negative step.
  return dt > 0.0 ? dt : 0.0;
}

void TRovuTimer::Aktualisieren() {
  FEchtzeit = quelle_->Ortszeit();
  if (Aufnahmemodus) ++Aufnahmebild;
  if (Angehalten || Pausiert) return;
  double dt = IntervallMessen();
  const double echt = std::min(dt, 1.0);
  if (NeuBasieren) {
    Versatz = FEchtzeit - Haltezeit;
    NeuBasieren = false;
  } else if (Zeitsprung) {
    Versatz -= static_cast<double>(Zeitsprungschritt) * kTagProSekunde;
    dt = Zeitsprungschritt;
  } else if (Zeitrafferfaktor != 1) {
    // The wall clock already brings the real interval, so only the extra time comes off the
    // offset: factor 4 and 0.025 s take off 0.075 s, and the simulated time gains 0.1 s, the same
    // as dt.
    Versatz -= static_cast<double>(Zeitrafferfaktor - 1) * dt * kTagProSekunde;
    dt *= Zeitrafferfaktor;
  }
  dt = std::clamp(dt, 0.0, 1.0);
  FSimzeit = FEchtzeit - Versatz;
  // The new interval weighs 1/n: at n = 30 a step of 0.06 s moves a mean of 0.03 to 0.031. A count
  // of 0 gives n = 1, which drops the old mean.
  Mittelungsanzahl = std::min(Mittelungsgrenze, Mittelungsanzahl + 1);
  const int32_t n = std::max(Mittelungsanzahl, 1);
  if (Ende) {
    FFramezeit = 0;
  } else {
    FFramezeit = static_cast<float>(((n - 1) * static_cast<double>(FFramezeit) + dt) / n);
  }
  EchteFramezeit = static_cast<float>(((n - 1) * static_cast<double>(EchteFramezeit) + echt) / n);
  FFps = FFramezeit != 0 && EchteFramezeit != 0 ? 1.0f / EchteFramezeit : 100.0f;
}

float TRovuTimer::UhrzeitStunde(bool ganz) const {
  const int64_t ms = TagesMillisekunden(FSimzeit);
  const float stunde = static_cast<float>(ms / 3'600'000);
  return ganz ? stunde : stunde + static_cast<float>(ms / 60'000 % 60) / 60.0f;
}

float TRovuTimer::UhrzeitMinute(bool ganz) const {
  const int64_t ms = TagesMillisekunden(FSimzeit);
  const float minute = static_cast<float>(ms / 60'000 % 60);
  return ganz ? minute : minute + static_cast<float>(ms / 1000 % 60) / 60.0f;
}

float TRovuTimer::UhrzeitSekunde() const { return static_cast<float>(TagesMillisekunden(FSimzeit) / 1000 % 60); }

void TRovuTimer::ZeitrafferSetzen(int32_t faktor) {
  Zeitrafferfaktor = faktor;
  Mittelungsanzahl = 0;
}

void TRovuTimer::ZeitsprungSetzen(bool an) {
  Zeitsprung = an;
  Mittelungsanzahl = 0;
}

bool TRovuTimer::Pausieren(bool an) {
  if (an) {
    Haltezeit = FSimzeit;
    if (sound_) sound_->AllePausieren();
  } else if (Pausiert) {
    // Without the new offset the simulated time would leap ahead by the length of the pause.
    NeuBasieren = true;
    if (sound_) sound_->AlleFortsetzen();
  }
  Pausiert = an;
  return an;
}

void TRovuTimer::Anhalten() {
  Haltezeit = FSimzeit;
  Angehalten = true;
}

void TRovuTimer::Fortsetzen() {
  Angehalten = false;
  NeuBasieren = true;
}

float TRovuTimer::AufzeichnungLesen() {
  return AufzeichnungsIndex < Aufzeichnung.size() ? Aufzeichnung[AufzeichnungsIndex++] : 0.0f;
}
