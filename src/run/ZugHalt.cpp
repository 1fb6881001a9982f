// Stops at timetable points with the dwell time and the doors, the train's
// two positions in its timetable, the destination check and written orders.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Befehl.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Signal.h"

namespace {

// Caps only the scheduled stay, Abf minus Ank. A train that arrives early still waits until Abf,
// however long that takes.
constexpr double HoechsteGeplanteHaltezeit = 60.0;  // s
constexpr double KleinsteHaltezeit = 1.5259;        // s
constexpr float HoechsteTuerdauer = 150.0f;         // s
constexpr float ZielHaltsignalAbstand = 250.0f;     // m
constexpr double SekundenJeTag = 86400.0;

// Times here are in days: differences are multiplied by 86400 for seconds and by 1440 for minutes.
double Simzeit() {
  return SzenenSimzeit();
}

}  // namespace

// The outputs are cleared first because HaltBearbeiten and AmZiel ignore the return value and read
// them directly; without a Vorschau they see an empty name and no platform side.
bool TZug::BahnsteigAbfragen(bool& links, bool& rechts, std::string& name) const {
  links = rechts = false;
  name.clear();
  return Vorschau && Vorschau->AktuellerBahnsteig(name, links, rechts);
}

// Rechenschritt calls this when the speed changes sign. The stop is served as a scheduled one only
// if the platform matches NaechsterHalt; otherwise it is just recorded, and Haltezeit stays as it
// was.
void TZug::HaltBearbeiten() {
  Geschwindigkeit = 0;
  LetzteZielbeschleunigung = 0;
  Anfahrverzoegerung = 0;
  bool links = false, rechts = false;
  std::string bahnsteig;
  BahnsteigAbfragen(links, rechts, bahnsteig);
  TStwFahrplanEintrag* e = AktuellerFplHalt();
  // The test for an empty NaechsterHalt is needed because a stop away from any platform also
  // yields an empty name, and the two would compare equal.
  if (NaechsterHalt.empty() || bahnsteig != NaechsterHalt || !e) {
    if (Fahrtenschreiber) {
      Fahrtenschreiber->EintragHinzufuegen(1, Zustand == ZugSpieler, Geschwindigkeit, StreckenGrenze(),
                                           SignalGrenze(), Zugsicherungsgeschwindigkeit, Weg, "");
    }
  } else {
    PlanhaltBedient = true;
    const double geplant = std::min((e->Abf - e->Ank) * SekundenJeTag, HoechsteGeplanteHaltezeit);
    // The longest of three times wins. With Ank 10:00 and Abf 10:02, a train stopping at 10:01:30
    // has 30 s left, but the planned 120 s capped to 60 s gives 60 s; stopping at 9:59 gives 180
    // s. The smallest value keeps the result positive, since AusfahrtPruefen does nothing at zero
    // or below and would never release the train.
    Haltezeit = std::max({(e->Abf - Simzeit()) * SekundenJeTag, geplant, KleinsteHaltezeit});
    if (TZugFuehrerstand* fs = Fuehrerstand()) {
      fs->TuerenAnfordern(links, rechts, std::min(static_cast<float>(Haltezeit), HoechsteTuerdauer));
    }
    if (Fahrtenschreiber) {
      Fahrtenschreiber->EintragHinzufuegen(2, Zustand == ZugSpieler, Geschwindigkeit, StreckenGrenze(),
                                           SignalGrenze(), Zugsicherungsgeschwindigkeit, Weg, e->Betrst);
    }
  }
  if (Vorschau) Vorschau->BefehleEinblenden();
}

namespace {
// The timetable keeps ownership of the entry. Any index outside the list gives nullptr, including
// the position past the end that FahrstrEintragWeiter can reach.
TStwFahrplanEintrag* EintragBei(const std::vector<std::unique_ptr<TStwFahrplanEintrag>>& fpl, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < fpl.size() ? fpl[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

TStwFahrplanEintrag* TZug::AktuellerFplEintrag() const { return EintragBei(Fahrplan, FahrstrIndex); }
TStwFahrplanEintrag* TZug::AktuellerFplHalt() const { return EintragBei(Fahrplan, HaltIndex); }
TStwFahrplanEintrag* TZug::LetzterFplEintrag() const { return Fahrplan.empty() ? nullptr : Fahrplan.back().get(); }

// Searches strictly after FahrstrIndex; the lower bound of 0 keeps a negative index from wrapping
// around in the unsigned conversion.
TStwFahrplanEintrag* TZug::NaechsterFahrstrEintrag() const {
  for (size_t i = static_cast<size_t>(std::max(FahrstrIndex + 1, 0)); i < Fahrplan.size(); ++i) {
    if (Fahrplan[i]->HatFahrstrassen()) return Fahrplan[i].get();
  }
  return nullptr;
}

// Once FahrstrIndex has run past the last entry this gives nullptr too, rather than the last entry
// with routes.
TStwFahrplanEintrag* TZug::VorigerFahrstrEintrag() const {
  if (FahrstrIndex <= 0 || static_cast<size_t>(FahrstrIndex) >= Fahrplan.size()) return nullptr;
  for (int32_t i = FahrstrIndex - 1; i >= 0; --i) {
    if (Fahrplan[static_cast<size_t>(i)]->HatFahrstrassen()) return Fahrplan[static_cast<size_t>(i)].get();
  }
  return nullptr;
}

// Moves at least one entry on, then skips entries without routes. If none follows, the index stops
// at the list's size, and further calls keep it there.
void TZug::FahrstrEintragWeiter() {
  const int32_t n = static_cast<int32_t>(Fahrplan.size());
  do {
    ++FahrstrIndex;
  } while (FahrstrIndex < n && !Fahrplan[static_cast<size_t>(FahrstrIndex)]->HatFahrstrassen());
  FahrstrIndex = std::min(FahrstrIndex, n);
}

float TZug::AbstandNaechstesSignal() const {
  std::string betrst, name;
  float entfernung = 0;
  if (Vorschau && Vorschau->HaltzeigendesSignal(betrst, name, entfernung)) return entfernung;
  return 10000.0f;
}

// Zugtyp 1 can arrive by its platform, other trains only by standing close to a stop signal that
// belongs to the last entry.
bool TZug::AmZiel() const {
  if (Trainersteuerung || Geschwindigkeit != 0) return false;
  if (Fahrplan.empty()) return true;
  // Both the last entry and the position past it pass: with three entries, index 2 or 3.
  if (FahrstrIndex < static_cast<int32_t>(Fahrplan.size()) - 1) return false;
  const TStwFahrplanEintrag& letzter = *Fahrplan.back();
  std::string betrst, name;
  float entfernung = 0;
  // The stop signal must lie ahead: one the train has overrun (its
  // distance behind the head is negative) is no destination reached.
  const bool halt = Vorschau && Vorschau->HaltzeigendesSignal(betrst, name, entfernung) && entfernung >= 0;
  const bool haltsignalNah = halt && entfernung < ZielHaltsignalAbstand && betrst == letzter.Betrst &&
                             letzter.SignalGehoertDazu(name);
  if (Zugtyp != 1) return haltsignalNah;
  if (!halt) return false;
  bool links = false, rechts = false;
  std::string bahnsteig;
  BahnsteigAbfragen(links, rechts, bahnsteig);
  // At a platform of another name, or at none, the train can still have arrived by the signal
  // rule.
  if (bahnsteig != letzter.Betrst) return haltsignalNah;
  if (letzter.Signale.empty()) return true;
  TVorschaupunktEintrag* s = Vorschau->NaechstesSignal();
  // With no usable signal data to contradict it, the matching platform decides.
  if (!s || !s->Element) return true;
  const TInfoEineRichtung* info = s->Element->InfoRichtung(s->Richtung);
  return !info || !info->Signal || letzter.SignalGehoertDazu(info->Signal->Signalname);
}

// Runs in each Render step after Rechenschritt. The wait must be unbroken: as soon as one
// condition fails, for instance because the signal clears or the train moves, the count starts
// again from zero.
void TZug::ZielEinfahrtPruefen(float dt) {
  std::string betrst, name;
  float entfernung = 0;
  const TStwFahrplanEintrag* letzter = LetzterFplEintrag();
  const bool wartet = Spielerzug && !Beendet && Geschwindigkeit == 0 && letzter && letzter->Ank > 0 &&
                      Simzeit() > letzter->Ank && Vorschau &&
                      Vorschau->HaltzeigendesSignal(betrst, name, entfernung) && entfernung >= 0 &&
                      entfernung < ZielHaltsignalAbstand && betrst == letzter->Betrst;
  if (!wartet) {
    VorZielGewartet = 0;
    return;
  }
  VorZielGewartet += dt;
  if (VorZielGewartet < ZielWartezeit) return;
  // On time the station's tracks wait for the train; late they may be held by
  // trains placed there since, which in turn wait for its track: the signal
  // stays at stop for good. The run ends where the train has come to.
  const long verspaetung = std::lround((Simzeit() - letzter->Ank) * 1440.0);
  MeldungAusgeben("Verspätung " + std::to_string(verspaetung) + " min, Signal " + name + " zeigt seit " +
                      std::to_string(std::lround(VorZielGewartet / 60.0f)) + " min Halt",
                  Zugname() + " kann nicht in " + letzter->Betrst +
                      " einfahren, das Signal bleibt auf Halt: die Fahrt endet vor dem Bahnhof",
                  2);
  FahrtBeenden();
}

namespace {
std::string Km1(float km) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", km);
  return t;
}
}  // namespace

void TZug::BefehlErteilen(int32_t nummer, const std::string& text) {
  // Only the player's train shows orders.
  if (!Spielerzug || !Befehlsfenster) return;
  uint32_t n = static_cast<uint32_t>(nummer);
  // An existing file takes precedence over a number given with it. Without such a file, a text
  // passed with number 0, as FahrtBeenden does, is itself read as the template number.
  if (!text.empty() && DateiVorhanden(Datenordner(), text)) n = 0;
  else if (n == 0 && !text.empty()) n = HexWert(text);
  TVorschaupunktEintrag* p = Vorschau ? Vorschau->NaechstesSignal() : nullptr;
  const TInfoEineRichtung* info = p && p->Element ? p->Element->InfoRichtung(p->Richtung) : nullptr;
  const TSignal* sig = info ? info->Signal.get() : nullptr;
  // From here on p and p->Element are known to be set, since sig was reached through them.
  if (!sig) return;
  std::string folgendOrt, folgendName, folgendKm;
  bool r = true, durchgehend = false;
  if (TStreckenelement* f = p->Element->FolgendesSignal(p->Richtung, 2, r, durchgehend)) {
    const TInfoEineRichtung* fi = f->InfoRichtung(r);
    if (fi && fi->Signal) {
      folgendOrt = fi->Signal->NameBetriebsstelle;
      folgendName = fi->Signal->Signalname;
      bool vorhanden = false, positiv = false;
      folgendKm = Km1(f->Kilometrierung(r, f->Laenge(), vorhanden, positiv));
    }
  }
  const TBefehlskonfiguration& konfiguration = Befehle();
  if (n != 0) {
    Befehlsfenster->VorlageLaden(konfiguration.VorlageSuchen(n));
    TBefehl b;
    b.Nummer = n;
    const double t = Simzeit();
    const double tag = std::floor(t);
    // Minutes since midnight, rounded: a day fraction of 0.52 gives 748.8, so 749, shown as hour
    // 12 and minute 29. Rounding can reach 1440 just before midnight, which the modulo 24 below
    // turns into hour 0.
    const int minuten = static_cast<int>(std::lround((t - tag) * 1440.0));
    const std::string datum = Befehlsfenster->KurzesDatum(t);
    b.Teile[BefehlFormular] = {Nummer, Km1(Km), sig->Signalname, LetztesHsigBetrst + " - " + sig->NameBetriebsstelle,
                               sig->NameBetriebsstelle, "Rovu-Fdl", Fahrdienstleiter, datum,
                               std::to_string(minuten / 60 % 24), std::to_string(minuten % 60)};
    b.Teile[BefehlStart] = {konfiguration.Signalbezeichnung(sig->SignalTyp), sig->Signalname, sig->NameBetriebsstelle};
    b.Teile[BefehlWeg] = {sig->NameBetriebsstelle, folgendOrt};
    b.Teile[BefehlZiel] = {folgendName, folgendKm, folgendOrt};
    Befehlsfenster->BefehlAnzeigen(b);
  } else {
    Befehlsfenster->DateiAnzeigen(text);
  }
  // The window must have been filled before this point, because Seite is read from it even when it
  // is not shown.
  if (BefehleAnAusbilder && BefehleAnAusbilder()) {
    // The station gets the page the driver would have seen.
    AusbilderBefehlsseite = Befehlsfenster->Seite();
    // Page and counter are updated before the send request, so that whatever it triggers finds the
    // new order in place.
    ++AusbilderBefehle;
    if (AusbilderSendenAnfordern) AusbilderSendenAnfordern();
  } else {
    Befehlsfenster->Zeigen();
  }
}
