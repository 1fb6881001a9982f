#pragma once
// A driver who takes a demo train from its start to its last stop as a new
// user does, with the keys the README names and nothing else: he looks at the
// desk and the track ahead (the lamps, the levers, the pressures, the train's
// look-ahead of signals, speed boards and the platform) and taps keys,
// holding each as long as a person does. He leaves when his departure time
// has come, the departure arrow of a passenger train has shown, and the
// signal before him shows proceed: as the picture shows it, where the
// harness reads it (`SignalGezeigt`), else by the look-ahead. How a tap
// reaches the program is the harness's (the key table of a headless run, or
// XTest on the X server of a real window). What he did and saw is written to
// `Protokoll`.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiAnalog.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuPZB_Prozess.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "support/SignalImBild.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuFahrzeug.h"

namespace testsupport {

// The README's driving keys.
enum class Fahrertaste : uint8_t {
  Vor, Stromabnehmer, Hauptschalter, Auf, Aus, Bremsen, Loesen, Sifa, TuerLinks, Wachsam, Frei, AfbEinAus, AfbAuf,
  AfbAb, Zeitraffer
};
// Scan code of the keyboard device (0: a key of the window, F1) and the X key name.
struct TFahrertasteCode {
  uint8_t Scancode;
  const char* Name;
};
inline TFahrertasteCode FahrertasteCode(Fahrertaste t) {
  static const TFahrertasteCode codes[] = {{201, "Prior"}, {22, "u"},       {35, "h"},         {17, "w"},
                                           {45, "x"},      {33, "f"},       {19, "r"},         {57, "space"},
                                           {210, "Insert"}, {156, "KP_Enter"}, {83, "KP_Delete"}, {21, "y"},
                                           {16, "q"},      {30, "a"},       {0, "F1"}};
  return codes[static_cast<size_t>(t)];
}

inline const std::string kKeinHalt;
inline constexpr float kHaltVerzoegerung = 0.45f;  // m/s² into the platform
inline constexpr float kAnfahrtZeit = 20;   // s of running before a stop without time lapse
inline constexpr float kAnfahrtWeg = 300;   // m before the braking into the last stop: doors selected
inline constexpr double kSchnellbremsungHalten = 1.3;  // s R is held to leave rapid braking
inline constexpr double kTastenFrist = 10;  // s of wall time a key may take to act before it counts as lost
inline constexpr double kZeitrafferFaktor = 10;  // the run's time lapse
inline constexpr double kLatenzHalbwert = 90;    // s of wall time in which a key's slowness counts half
// Metres before a main signal that shows stop or a slow speed where its
// distant signal, with its 1000 Hz magnet, may stand.
inline constexpr float kVorsignalAbstand = 1300;

class TReisefahrer {
 public:
  struct TOptionen {
    bool Lok = true;                // pantograph and main switch first
    bool LZB = false;               // drive the LZB section under the speed control
    int32_t AfbRaste = 4;           // the speed control's set notch under the LZB (4: 100 km/h)
    bool WachsamVerpassen = false;  // miss the first 1000 Hz influence (and recover)
    bool Zeitraffer = true;         // time lapse where nothing is near
    bool Bremsprobe = true;         // apply and release the brake before leaving
    bool SifaProbe = false;         // leave the pedal alone until the vigilance lamp lights
    double Reaktion = 0.8;          // s of simulated time before a person reacts
  };
  // `tippen` presses a key and lets it go after the given seconds; `jetzt`
  // is the simulated time in seconds.
  TReisefahrer(TZug& zug, TOptionen optionen, std::function<void(Fahrertaste, double)> tippen,
               std::function<double()> jetzt)
      : Zug(zug),
        Optionen(optionen),
        Stand(optionen.Bremsprobe ? Abschnitt::Bremsprobe : Abschnitt::Aufruesten),
        tippen_(std::move(tippen)),
        jetzt_(std::move(jetzt)) {}

  enum class Abschnitt { Bremsprobe, Aufruesten, Warten, Fahren, Zwangsbremsung, Angekommen };

  // One look at the desk and the track, as often as the harness likes; at
  // most one key per reaction time.
  void Blick() {
    TFuehrerstand* fst = Fuehrerstand();
    if (!fst || !Zug.Aufgegleist()) return;
    const double t = jetzt_();
    Messen(t);
    // A 1000 Hz influence comes before everything: Wachsam within 4 s.
    if (Stand == Abschnitt::Fahren && WachsamFaellig(t)) {
      ++Wachsam;
      return Tippen(Fahrertaste::Wachsam, "Wachsam (Num Enter)", 0.15);
    }
    if (t < naechsteHandlung_) return;
    // A key needs a frame or two to act: no second tap before the desk shows the first.
    if (Wanduhr && Wanduhr() < naechsteHandlungWand_) return;
    switch (Stand) {
      case Abschnitt::Bremsprobe: Bremsprobe(t); break;
      case Abschnitt::Aufruesten: Aufruesten(t); break;
      case Abschnitt::Warten: Warten(t); break;
      case Abschnitt::Fahren: Fahren(t); break;
      case Abschnitt::Zwangsbremsung: Erholen(t); break;
      case Abschnitt::Angekommen: break;
    }
  }

  // What the desk shows.
  TFuehrerstand* Fuehrerstand() const {
    TFahrzeug* lok = Zug.SteuerndesFahrzeug();
    return lok ? dynamic_cast<TFuehrerstand*>(lok->Fuehrerstand.get()) : nullptr;
  }
  float Hll() const { return Zug.SteuerndesFahrzeug()->AntriebBremse.DruckHll(); }
  // The highest cylinder pressure of the train's indirect brakes.
  float Zylinder() const {
    float c = 0;
    for (TFahrzeugInfo* f : Zug.Zusammenstellung) {
      for (TBremseBasis* b : f->Fahrzeug->AntriebBremse.Bremsen)
        if (auto* i = dynamic_cast<TBremseLuftIndirektBasis*>(b)) c = std::max(c, i->Zylinderdruck);
    }
    return c;
  }
  int32_t Stellung(const char* name) const {
    for (const auto& f : Fuehrerstand()->Funktionen) {
      if (f->Name != name) continue;
      if (auto* k = dynamic_cast<TFstFunktionKombischalter*>(f.get())) return k->Position;
      if (auto* s = dynamic_cast<TFstFunktionSchalter*>(f.get())) return s->Position;
    }
    return -1;
  }
  template <class T>
  T* Funktion() const {
    for (const auto& f : Fuehrerstand()->Funktionen)
      if (auto* g = dynamic_cast<T*>(f.get())) return g;
    return nullptr;
  }
  bool Zwangsgebremst() const {
    TBediendaten bd{};
    Fuehrerstand()->BediendatenErmitteln(bd);
    return bd.Zwangsbremsung != 0;
  }
  // A 1000 Hz influence waits for Wachsam.
  bool BeeinflussungOffen() const {
    if (auto* a = Funktion<TIndusiAnalog>()) return a->Quittierzeit > 0;
    TPZBRechnerGesteuert* pzb = Funktion<TIndusiI60R>();
    if (auto* l = Funktion<TLZBBasis>()) pzb = l->PZB.get();
    if (!pzb) return false;
    for (const auto& p : pzb->Prozesse) {
      if (auto* q = dynamic_cast<TIndusiI60R_1000HzProzess*>(p.get()); q && !q->Quittiert) return true;
    }
    return false;
  }
  TSifaBasis* Sifa() const { return Funktion<TSifaBasis>(); }
  bool LZBAktiv() const {
    auto* l = Funktion<TLZBBasis>();
    return l && l->LZBAktiv;
  }
  uint8_t LZBEndeModus() const {
    auto* l = Funktion<TLZBBasis>();
    auto* info = l ? dynamic_cast<TLZB80ProzessInfo*>(l->LZBInfo.get()) : nullptr;
    return info ? info->EndeModus : 0;
  }
  // The last timetable stop.
  const TStwFahrplanEintrag* Ziel() const {
    for (auto i = Zug.Fahrplan.rbegin(); i != Zug.Fahrplan.rend(); ++i)
      if ((*i)->Ank > 0) return i->get();
    return nullptr;
  }
  double Abfahrt() const {
    for (const auto& e : Zug.Fahrplan)
      if (e->Abf > 0) return e->Abf * 86400.0;
    return 0;
  }
  // A passenger train that leaves a stop has its departure arrow shown.
  bool PfeilErwartet() const { return Zug.Zugtyp == 1 && Abfahrt() > 0; }

  // Seconds of the run a tap of his may take to act while time lapse is
  // on: what his time lapse keys take on the wall clock now, twice over and
  // ten times as fast. On a loaded machine a key takes seconds of the wall
  // clock, which are minutes of the run under time lapse: he switches it
  // off that much earlier before whatever he must meet at the normal pace
  // of time.
  double ZeitrafferNachlauf() const { return std::max(6.0, kZeitrafferFaktor * (2 * Tastenlatenz() + 0.5)); }
  // What a time lapse key takes to act now (s of the wall clock): the
  // slowest he measured, each the less the longer ago it was (by half every
  // `kLatenzHalbwert`). A load that has passed no longer holds him back
  // for the rest of the journey, and one that comes and goes keeps him
  // careful for a while.
  double Tastenlatenz() const {
    if (!Wanduhr) return 0;
    const double jetzt = Wanduhr();
    double l = 0;
    for (const auto& [wann, dauer] : latenzen_) l = std::max(l, dauer * std::exp2(-(jetzt - wann) / kLatenzHalbwert));
    return l;
  }
  // What each time lapse key took to act (s of the wall clock), for the record.
  std::vector<double> Tastenlatenzen;

  // The speed a driver aims at: the permitted one a little below, and under
  // every braking curve (0.3 m/s^2, 3 s allowed for the brake to act) to the
  // speeds and stops ahead: speed boards, signals, the protection's limits
  // and the stop at the platform of the next planned stop.
  float Sollgeschwindigkeit() const {
    float nah = 0;
    return Sollgeschwindigkeit(nah);
  }
  // `naechstesZiel`: metres to spare before the driver must slow down for the
  // nearest lower speed ahead (the planned braking distance subtracted).
  float Sollgeschwindigkeit(float& naechstesZiel) const {
    // Under time lapse a tap acts seconds later in the run: aim earlier. A
    // freight train's brake (position G) applies slowly and holds less.
    const bool gueterzug = Zug.Zugtyp != 1;
    const float a = gueterzug ? 0.15f : 0.3f;
    const float nachlauf =
        (Zeitrafferan() ? static_cast<float>(ZeitrafferNachlauf()) : 3.0f) + (gueterzug ? 6.0f : 0.0f);
    const float v3 = 3 / 3.6f;
    const float v = Zug.Geschwindigkeit;
    naechstesZiel = 1e9f;
    float soll = Zug.Erlaubt >= 0 ? Zug.Erlaubt - v3 : (Zug.vMax > 0 ? Zug.vMax - v3 : 100 / 3.6f);
    if (Zug.ZugsicherungsGrenzgeschwindigkeit > 0) soll = std::min(soll, Zug.ZugsicherungsGrenzgeschwindigkeit - v3);
    if (!Zug.Vorschau) return soll;
    // The station it left still counts as the next stop until the tail has
    // passed its exit signal: its platform is no stop any more. A freight
    // train stops at the signal of its stop, not at the platform.
    const std::string& halt =
        gueterzug || (AbfahrtIst >= 0 && !Zug.Fahrplan.empty() && Zug.NaechsterHalt == Zug.Fahrplan.front()->Betrst)
            ? kKeinHalt
            : Zug.NaechsterHalt;
    for (const TVorschaupunktEintrag& p : Zug.Vorschau->Punkte) {
      if (p.Passiert || p.Entfernung <= 0) continue;
      float vz = -1, d = p.Entfernung;
      if (!p.Wegpunkt) {
        // A time point of the protection: its speed within its seconds.
        if (p.Art != VorschauPZB || p.Geschw < 0) continue;
        soll = std::min(soll, p.Geschw - v3 + a * std::max(0.0f, static_cast<float>(p.Entfernung) - nachlauf));
        continue;
      }
      if (p.Art == VorschauStrecke || p.Art == VorschauPZB || p.Art == VorschauLZB) {
        vz = p.Geschw >= 0 ? p.Geschw - v3 : -1;
        d -= 25;
      } else if (p.Art == VorschauSignal) {
        vz = p.Geschw;
        d -= 25;
      }
      float ai = a;
      if ((p.Art == VorschauBahnsteigLinks || p.Art == VorschauBahnsteigRechts) && !halt.empty() &&
          p.Name == halt && (p.Geschw == BahnsteigHalt || p.Geschw == BahnsteigEnde)) {
        // The stop at the platform: braked a little harder, as a driver does there.
        vz = 0;
        d -= p.Geschw == BahnsteigHalt ? 5 : 30;
        ai = kHaltVerzoegerung;
      }
      if (vz < 0) continue;
      const float dEff = std::max(d - v * nachlauf, 0.0f);
      soll = std::min(soll, std::sqrt(vz * vz + 2 * ai * dEff));
      if (vz < v) naechstesZiel = std::min(naechstesZiel, dEff - (v * v - vz * vz) / (2 * ai));
    }
    return std::max(soll, 0.0f);
  }

  TZug& Zug;
  TOptionen Optionen;
  Abschnitt Stand;
  std::vector<std::string> Protokoll;
  // Figures of the journey.
  float HllGebremst = 0, ZylinderGebremst = 0;
  // When he could leave (the departure time come, the departure arrow shown,
  // the signal ahead at proceed) and when he left. The train's own dwell
  // counts in the run's steps, which time lapse on a slow machine makes
  // shorter than the clock: it may be ready well after its time.
  double BereitIst = -1;
  double Loesedauer = -1, AbfahrtIst = -1, AnkunftIst = -1, ZwangsbremsungBeginn = -1, Erholungsdauer = -1;
  float vMax = 0, vBeiZwangsbremsung = 0, ZylinderBeiZwangsbremsung = 0, HllNachErholung = 0;
  int Wachsam = 0, SifaGedrueckt = 0, Zwangsbremsungen = 0, Zeitrafferwechsel = 0, LZBEndeQuittiert = 0;
  int LZBBremsungen = 0, PZBGrenzenUnterLZB = 0;
  bool AfbGefahren = false, SifaLampeGesehen = false;
  bool AfbUeberLZB = false;  // the speed control was set above the LZB's permitted speed
  bool AbfahrpfeilGesehen = false;
  // The signal before him as he last saw it while waiting to leave.
  TGezeigt SignalGesehen = TGezeigt::Unbekannt;

 private:
  void Tippen(Fahrertaste taste, const char* was, double halten = 0.1) {
    const double t = jetzt_();
    char zeile[160];
    std::snprintf(zeile, sizeof zeile, "%8.1f s  %-28s v %5.1f km/h  HL %.2f  C %.2f", t - beginn_, was,
                  Zug.Geschwindigkeit * 3.6, Hll(), Zylinder());
    Protokoll.push_back(zeile);
    tippen_(taste, halten);
    // A key held longer than a reaction time is let go before the next.
    naechsteHandlung_ = t + std::max(Optionen.Reaktion, halten + 0.2);
    if (Wanduhr) naechsteHandlungWand_ = Wanduhr() + halten + MindestabstandWand;
  }
  void Warte(double sekunden) { naechsteHandlung_ = jetzt_() + sekunden; }
  // R one step; the brake valve leaves rapid braking only for a key held a
  // second (its time lock), so there the driver holds it longer.
  void Loesen() {
    if (Stellung("Führerbremsventil") == 0) return Tippen(Fahrertaste::Loesen, "release (R held)", kSchnellbremsungHalten);
    Tippen(Fahrertaste::Loesen, "release (R)");
  }

  void Messen(double t) {
    if (beginn_ < 0) beginn_ = t;
    vMax = std::max(vMax, Zug.Geschwindigkeit * 3.6f);
    const bool zb = Zwangsgebremst();
    if (zb && !zwangsbremsungVorher_ && Stand != Abschnitt::Angekommen) {
      ++Zwangsbremsungen;
      ZwangsbremsungBeginn = t;
      vBeiZwangsbremsung = Zug.Geschwindigkeit * 3.6f;
      Protokoll.push_back("forced braking: " + Fuehrerstand()->Zwangsbremsgrund());
      Stand = Abschnitt::Zwangsbremsung;
      leerSeit_ = -1;
      naechsteHandlung_ = t + Optionen.Reaktion;
    }
    zwangsbremsungVorher_ = zb;
    if (Stand == Abschnitt::Warten && Zug.AbfahrbereitAnzeigen() && !AbfahrpfeilGesehen) {
      AbfahrpfeilGesehen = true;
      Protokoll.push_back("departure arrow shown");
    }
    if (auto* lzb = Funktion<TLZBBasis>()) LZBMessen(*lzb);
    if (Stand == Abschnitt::Zwangsbremsung) ZylinderBeiZwangsbremsung = std::max(ZylinderBeiZwangsbremsung, Zylinder());
  }

  // The LZB's brakings (they end by themselves once the train is slow
  // enough), limits of its standing-by PZB that reach the look-ahead, and the speed
  // control's set speed against the LZB's permitted speed.
  void LZBMessen(TLZBBasis& lzb) {
    if (lzb.Bremsanforderung && !lzbBremsungVorher_ && Stand != Abschnitt::Angekommen) {
      ++LZBBremsungen;
      Protokoll.push_back("LZB braking at " + std::to_string(Zug.Geschwindigkeit * 3.6f) + " km/h: " + lzb.Zwangsbremsgrund());
    }
    lzbBremsungVorher_ = lzb.Bremsanforderung != 0;
    size_t pzbPunkte = 0;
    if (Zug.Vorschau) {
      // The PZB's time limits ("91 km/h nach 18 s" in the information line);
      // its distance points are also those of the magnets ahead.
      for (const TVorschaupunktEintrag& p : Zug.Vorschau->Punkte) pzbPunkte += p.Art == VorschauPZB && !p.Wegpunkt;
    }
    if (lzb.PZB->Zustand == ZugsicherungAusgesetzt && pzbPunkte > pzbPunkteVorher_) {
      ++PZBGrenzenUnterLZB;
      Protokoll.push_back("a PZB limit under the LZB:" + Zug.Vorschau->FahrhinweisText(Zug.NaechsterHalt, Zug.Laenge));
    }
    pzbPunkteVorher_ = pzbPunkte;
    if (lzb.LZBAktiv && Zug.SteuerndesFahrzeug()->AntriebBremse.AFB.Aktiv &&
        GeschwindigkeitGroesser(lzb.LZBInfo->vSoll, AfbSollwert())) {
      AfbUeberLZB = true;
    }
  }
  // The set speed of the speed control's controller, m/s.
  float AfbSollwert() const {
    for (const auto& f : Fuehrerstand()->Funktionen) {
      auto* k = f->Name == "AFB-Sollwert" ? dynamic_cast<TFstFunktionKombischalter*>(f.get()) : nullptr;
      if (!k || k->Position < 0 || static_cast<size_t>(k->Position) >= k->Rasten.size()) continue;
      for (const auto& b : k->Rasten[static_cast<size_t>(k->Position)]->Belegungen) return b->Parameter;
    }
    return -1;
  }

  // F twice at standstill, then R twice: the brake applies and releases,
  // watched at the normal pace of time.
  void Bremsprobe(double t) {
    const int32_t ventil = Stellung("Führerbremsventil");
    if (probe_ == 0) {
      if (ventil > 2) return Tippen(Fahrertaste::Bremsen, "brake (F)");
      probe_ = 1;
      probeZeit_ = t;
    } else if (probe_ == 1) {
      // Read once the brake has applied: the cylinder filled and the pipe
      // down at the step's 4.0 bar. The cylinder can fill from the first
      // step before the second has drawn the pipe down.
      if ((Zylinder() < 1.0f || Hll() > 4.1f) && t - probeZeit_ < 30) return;
      HllGebremst = Hll();
      ZylinderGebremst = Zylinder();
      probe_ = 2;
    } else if (probe_ == 2) {
      if (ventil < 4) return Loesen();
      probe_ = 3;
      probeZeit_ = t;
    } else if (Hll() >= 4.95f && Zylinder() <= 0.05f) {
      Loesedauer = t - probeZeit_;
      Stand = Abschnitt::Aufruesten;
    } else if (t - probeZeit_ > 120) {
      Protokoll.push_back("the brake did not release");
      Stand = Abschnitt::Aufruesten;
    }
  }

  void Aufruesten(double t) {
    if (Stellung("Richtungsschalter") != 2) return Tippen(Fahrertaste::Vor, "forwards (Page Up)");
    if (Optionen.Lok) {
      TFahrzeug& lok = *Zug.SteuerndesFahrzeug();
      if ((lok.Stromabnehmer & 0x0F) == 0) return Tippen(Fahrertaste::Stromabnehmer, "pantograph up (U)");
      if (lok.Groessen[PhysikGroesse::Hauptschalter] != 0) {
        if (lok.Stromabnehmer & 0xF0) return Warte(1);  // still rising
        return Tippen(Fahrertaste::Hauptschalter, "main switch on (H)");
      }
    }
    (void)t;
    Stand = Abschnitt::Warten;
  }

  // Until the departure time has come, a passenger train's departure arrow
  // has shown and the signal ahead shows proceed.
  void Warten(double t) {
    // Time lapse while the departure is far, off again early enough that
    // the key has acted and he waits for it at the normal pace of time.
    if (t < Abfahrt()) {
      Zeitlupe(t, t < Abfahrt() - ZeitrafferNachlauf() - 20);
      return;
    }
    const TGezeigt signal = SignalVorIhm();
    if (signal != SignalGesehen) {
      Protokoll.push_back(std::string("signal ahead: ") + GezeigtText(signal));
      SignalGesehen = signal;
    }
    if (signal != TGezeigt::Fahrt || (PfeilErwartet() && !AbfahrpfeilGesehen)) {
      Zeitlupe(t, false);
      return;
    }
    // He may go: the time has come, the train is ready, its signal shows proceed.
    if (BereitIst < 0) BereitIst = t;
    if (Zeitrafferan()) {
      Zeitlupe(t, false);
      return;
    }
    AbfahrtIst = t;
    Stand = Abschnitt::Fahren;
    sifaZeit_ = t;
  }
  // The signal before him as he sees it; no signal holds a train that has none before it.
  TGezeigt SignalVorIhm() const {
    if (SignalGezeigt) return SignalGezeigt();
    TVorschaupunktEintrag* s = Zug.Vorschau ? Zug.Vorschau->NaechstesSignal() : nullptr;
    return s && s->Geschw == 0 ? TGezeigt::Halt : TGezeigt::Fahrt;
  }

  bool Zeitrafferan() const;
  // Time lapse on where nothing is near (`frei`), off otherwise.
  // True when F1 was tapped.
  bool Zeitlupe(double /*t*/, bool frei) {
    if (!Optionen.Zeitraffer) return false;
    // F1 toggles: a second tap before the first has acted would undo it, and
    // on a loaded machine a key can take longer than any fixed pause to act.
    // So the driver waits until the time lapse shows what he asked for, and
    // taps again only if his key never acted within `kTastenFrist`.
    if (zeitrafferErwartet_ >= 0 && (zeitrafferErwartet_ == 1) != Zeitrafferan() && Wanduhr &&
        Wanduhr() < zeitrafferWand_) {
      return false;
    }
    // How long the last tap took to show.
    if (zeitrafferErwartet_ >= 0 && (zeitrafferErwartet_ == 1) == Zeitrafferan() && Wanduhr) {
      const double jetzt = Wanduhr(), dauer = jetzt - zeitrafferTipp_;
      Tastenlatenzen.push_back(dauer);
      // One that counts for less than a tenth of a second no more is forgotten.
      std::erase_if(latenzen_, [&](const auto& l) { return l.second * std::exp2(-(jetzt - l.first) / kLatenzHalbwert) < 0.1; });
      latenzen_.emplace_back(jetzt, dauer);
    }
    zeitrafferErwartet_ = -1;
    if (frei == Zeitrafferan()) return false;
    // And not more often than once a second, as a person would.
    if (Wanduhr && Wanduhr() < zeitrafferMindest_) return false;
    if (Wanduhr) {
      zeitrafferTipp_ = Wanduhr();
      zeitrafferWand_ = zeitrafferTipp_ + kTastenFrist;
      zeitrafferMindest_ = zeitrafferTipp_ + 1.0;
    }
    zeitrafferErwartet_ = frei ? 1 : 0;
    ++Zeitrafferwechsel;
    Tippen(Fahrertaste::Zeitraffer, frei ? "time lapse on (F1)" : "time lapse off (F1)");
    return true;
  }

  // An influence waits for Wachsam, seen a reaction time ago and not yet pressed for.
  bool WachsamFaellig(double t) {
    if (!BeeinflussungOffen()) {
      beeinflusstSeit_ = -1;
      wachsamGedrueckt_ = false;
      return false;
    }
    if (beeinflusstSeit_ < 0) beeinflusstSeit_ = t;
    if (wachsamGedrueckt_ || (Optionen.WachsamVerpassen && Zwangsbremsungen == 0)) return false;
    if (t - beeinflusstSeit_ < Optionen.Reaktion) return false;
    wachsamGedrueckt_ = true;
    return true;
  }

  void Fahren(double t) {
    const float v = Zug.Geschwindigkeit;
    // Wachsam at a 1000 Hz influence, unless the journey misses the first.
    // The LZB's end asks for Frei; the flashing lamp is noticed after a moment.
    if (LZBEndeModus() != 2) {
      endeSeit_ = -1;
    } else if (endeSeit_ < 0) {
      endeSeit_ = t;
    } else if (t - endeSeit_ >= 2 * Optionen.Reaktion) {
      ++LZBEndeQuittiert;
      return Tippen(Fahrertaste::Frei, "LZB end acknowledged (Num Del)", 0.15);
    }
    // The vigilance pedal every 20 s while moving, and at once when its lamp
    // lights; the first time, with `SifaProbe`, only when the lamp lights.
    TSifaBasis* sifa = Sifa();
    const bool lampe = sifa && sifa->Lampe;
    if (!lampe) {
      sifaLampeSeit_ = -1;
    } else if (sifaLampeSeit_ < 0) {
      sifaLampeSeit_ = t;
      if (!SifaLampeGesehen) Protokoll.push_back("Sifa lamp lit");
      SifaLampeGesehen = true;
    }
    const bool probe = Optionen.SifaProbe && !SifaLampeGesehen;
    if (v > 0 && ((lampe && t - sifaLampeSeit_ >= Optionen.Reaktion) || (!probe && t - sifaZeit_ > 20))) {
      sifaZeit_ = t;
      ++SifaGedrueckt;
      return Tippen(Fahrertaste::Sifa, "Sifa (Space)", 0.12);
    }
    if (Optionen.LZB && LzbFahren(t)) return;
    float naechstesZiel = 0;
    const float soll = Sollgeschwindigkeit(naechstesZiel);
    // Arrived: the train stands at its last stop.
    const TStwFahrplanEintrag* ziel = Ziel();
    if (v == 0 && Zug.Weg > 200 && ziel && Zug.NaechsterHalt != ziel->Betrst) {
      AnkunftIst = t;
      Stand = Abschnitt::Angekommen;
      Protokoll.push_back("arrived");
      return;
    }
    // Doors: the side selected before the last stop, so they open there; on
    // the way in, while the platform still lies beyond the braking distance
    // and the approach, so that no tap for them delays a brake into it.
    const float bremsweg = v * v / (2 * kHaltVerzoegerung);
    // (Coming in slower than that, as late as the aim falls below 30 km/h.)
    if (ziel && Zug.Zugtyp == 1 && Zug.NaechsterHalt == ziel->Betrst &&
        ((v > 20 / 3.6f && HaltVoraus(bremsweg + kAnfahrtWeg)) || (soll < 30 / 3.6f && v < 40 / 3.6f))) {
      if (auto* tueren = Funktion<TFstFunktionTuerSystem2seitig>(); tueren && tueren->Seitenwahl != TuerseiteBeide)
        return Tippen(Fahrertaste::TuerLinks, "door side (Insert)");
    }
    // Time lapse while the train runs, but not before the vigilance device
    // has been seen to warn (`SifaProbe`), not on the approach to a stop
    // (off where its braking distance and `kAnfahrtZeit` of running remain,
    // so that the braking into the platform is done at the normal pace of
    // time; once begun, the approach stays at that pace until the stop,
    // however slow the train comes in), and not where a distant signal may
    // stand before a signal that shows stop or a slow speed: its 1000 Hz
    // magnet asks for Wachsam within 4 s of the run, a fraction of a second
    // under time lapse. It goes on only with room for both its keys before
    // the next braking, and off once that braking is as near as the key
    // takes. Every distance counts in what a time lapse key takes to act
    // (`ZeitrafferNachlauf`): seconds of the wall clock on a loaded machine,
    // which are minutes of the run under time lapse.
    const double nachlauf = ZeitrafferNachlauf();
    if (HaltVoraus(bremsweg + 20 + v * static_cast<float>(kAnfahrtZeit + nachlauf))) anfahrt_ = Zug.NaechsterHalt;
    const bool imAnfahrt = !Zug.NaechsterHalt.empty() && anfahrt_ == Zug.NaechsterHalt;
    const bool langsamVoraus = LangsamesSignalVoraus(kVorsignalAbstand + v * static_cast<float>(nachlauf));
    // `naechstesZiel` counts under time lapse with what its key takes.
    const float raum = Zeitrafferan() ? naechstesZiel : naechstesZiel - 2 * v * static_cast<float>(nachlauf);
    const bool raffen = !probe && !imAnfahrt && !langsamVoraus && raum > 0 &&
                        (v > 15 / 3.6f || (Zeitrafferan() && v > 8 / 3.6f));
    if (Zeitlupe(t, raffen)) return;
    const int32_t ventil = Stellung("Führerbremsventil");
    const int32_t fahrschalter = Stellung("Fahrschalter");
    const float e = (v - soll) * 3.6f;  // km/h above the aim
    // The service step the gap asks for: 4 running, 3 (4.5 bar), 2 (4.0), 1 (3.5).
    int32_t stufe = 4;
    if (soll < 0.3f && v < 8 / 3.6f) stufe = 2;  // stopping and standing
    else if (e > 10) stufe = 1;
    else if (e > 5) stufe = 2;
    else if (e > 1.5f) stufe = ventil < 4 ? std::max(ventil, 2) : 3;
    else if (e > -2 && ventil < 4) stufe = ventil;  // hold the braking near the aim
    if (stufe < 4 && fahrschalter > 0) return Tippen(Fahrertaste::Aus, "power off (X)");
    if (e > 0 && fahrschalter > 0) return Tippen(Fahrertaste::Aus, "power off (X)");
    if (ventil > stufe && ventil > 1) return Tippen(Fahrertaste::Bremsen, "brake (F)");
    if (ventil < stufe) return Loesen();
    if (e < -6 && ventil == 4 && Zylinder() < 0.3f && fahrschalter < HoechsteFahrstufe() && soll > 1)
      return Tippen(Fahrertaste::Auf, "power up (W)");
  }

  // A main signal within `meter` shows stop or a slow speed.
  bool LangsamesSignalVoraus(float meter) const {
    if (!Zug.Vorschau) return false;
    for (const TVorschaupunktEintrag& p : Zug.Vorschau->Punkte) {
      if (p.Art == VorschauSignal && p.Wegpunkt && !p.Passiert && p.Entfernung > 0 && p.Entfernung < meter &&
          p.Geschw >= 0 && p.Geschw < 60 / 3.6f)
        return true;
    }
    return false;
  }

  // The platform of the next planned stop lies within `meter`.
  bool HaltVoraus(float meter) const {
    if (!Zug.Vorschau || Zug.NaechsterHalt.empty()) return false;
    for (const TVorschaupunktEintrag& p : Zug.Vorschau->Punkte) {
      if ((p.Art == VorschauBahnsteigLinks || p.Art == VorschauBahnsteigRechts) && p.Name == Zug.NaechsterHalt &&
          !p.Passiert && p.Entfernung < meter)
        return true;
    }
    return false;
  }

  int32_t HoechsteFahrstufe() const { return Rasten("Fahrschalter"); }
  // The highest notch of the combined controller `name`.
  int32_t Rasten(const char* name) const {
    for (const auto& f : Fuehrerstand()->Funktionen)
      if (f->Name == name)
        if (auto* k = dynamic_cast<TFstFunktionKombischalter*>(f.get())) return static_cast<int32_t>(k->Rasten.size()) - 1;
    return 0;
  }

  // Under the LZB the speed control drives: set speed `AfbRaste`, power to
  // limit its tractive effort; off again once the guidance has ended.
  bool LzbFahren(double t) {
    const int32_t afb = Stellung("AFB");
    if (LZBAktiv()) {
      // No time lapse under the LZB: the speed control regulates every frame.
      if (Zeitrafferan()) {
        Zeitlupe(t, false);
        return true;
      }
      TFahrzeug& lok = *Zug.SteuerndesFahrzeug();
      if (!lok.AntriebBremse.AFB.Aktiv) {
        // Switched on while the notching controller still ran down: refused
        // ("AFB nur aktivierbar, wenn Schaltwerk und Fahrschalter auf 0 sind").
        if (afb == 1) { Tippen(Fahrertaste::AfbEinAus, "speed control off again (Y)"); return true; }
        if (Stellung("Fahrschalter") > 0) { Tippen(Fahrertaste::Aus, "power off (X)"); return true; }
        if (Stellung("Führerbremsventil") < 4) { Loesen(); return true; }
        // Y once the notching controller has run down: the digit "Stufe" shows 0.
        if (lok.Groessen[PhysikGroesse::Fahrstufe] != 0) return true;
        Tippen(Fahrertaste::AfbEinAus, "speed control on (Y)");
        return true;
      }
      AfbGefahren = true;
      // The set speed one step past its notch (where there is one), and back.
      const int32_t raste = Optionen.AfbRaste;
      if (!sollGesetzt_ && Stellung("AFB-Sollwert") < std::min(raste + 1, Rasten("AFB-Sollwert"))) {
        Tippen(Fahrertaste::AfbAuf, "set speed up (Q)");
        return true;
      }
      sollGesetzt_ = true;
      if (Stellung("AFB-Sollwert") > raste) { Tippen(Fahrertaste::AfbAb, "set speed down (A)"); return true; }
      // A braking of the LZB (or the brake pipe below 4 bar) makes the
      // speed control hold its traction off until the power controller has
      // been at 0: a driver who sees the train coast puts it back and up.
      if (lok.AntriebBremse.AFB.Halten && Hll() > 4.5f && Zylinder() < 0.3f) {
        if (Stellung("Fahrschalter") > 0) { Tippen(Fahrertaste::Aus, "power off (X), speed control held"); return true; }
      }
      if (Stellung("Fahrschalter") < HoechsteFahrstufe()) { Tippen(Fahrertaste::Auf, "power up (W)"); return true; }
      return true;
    }
    if (afb == 1) {
      if (Stellung("Fahrschalter") > 0) { Tippen(Fahrertaste::Aus, "power off (X)"); return true; }
      Tippen(Fahrertaste::AfbEinAus, "speed control off (Y)");
      return true;
    }
    return false;
  }

  // After a forced braking: power off, stop, wait until the pipe has been
  // empty for 6 s, Frei, R (and the Sifa pedal for its own braking), then on.
  void Erholen(double t) {
    if (Stellung("Fahrschalter") > 0) return Tippen(Fahrertaste::Aus, "power off (X)");
    if (Zug.Geschwindigkeit != 0) return;
    if (Zwangsgebremst()) {
      if (Sifa() && Sifa()->Zwangsbremsung) return Tippen(Fahrertaste::Sifa, "Sifa (Space)", 0.12);
      if (Hll() >= 0.2f) return;
      if (leerSeit_ < 0) leerSeit_ = t;
      if (t - leerSeit_ < 7) return;
      return Tippen(Fahrertaste::Frei, "Frei (Num Del)", 0.15);
    }
    // R back to the running position, and once more there: the filling stroke.
    if (Stellung("Führerbremsventil") < 4) return Loesen();
    if (!erholtGeloest_) {
      erholtGeloest_ = true;
      return Tippen(Fahrertaste::Loesen, "filling stroke (R)");
    }
    if (Hll() < 4.8f || Zylinder() > 0.2f) return;
    Erholungsdauer = t - ZwangsbremsungBeginn;
    HllNachErholung = Hll();
    erholtGeloest_ = false;
    Stand = Abschnitt::Fahren;
    sifaZeit_ = t;
  }

  std::function<void(Fahrertaste, double)> tippen_;
  std::function<double()> jetzt_;
  double naechsteHandlung_ = 0, beginn_ = -1, probeZeit_ = 0, sifaZeit_ = 0, leerSeit_ = -1,
         beeinflusstSeit_ = -1, naechsteHandlungWand_ = 0, sifaLampeSeit_ = -1, zeitrafferWand_ = 0, endeSeit_ = -1,
         zeitrafferMindest_ = 0, zeitrafferTipp_ = 0;
  std::string anfahrt_;  // the stop whose approach has begun
  std::vector<std::pair<double, double>> latenzen_;  // when a time lapse key acted (wall clock), and how long it took
  int probe_ = 0, zeitrafferErwartet_ = -1;  // the time lapse an F1 tap asked for, until seen
  bool lzbBremsungVorher_ = false;
  size_t pzbPunkteVorher_ = 0;
  bool zwangsbremsungVorher_ = false, erholtGeloest_ = false, sollGesetzt_ = false, wachsamGedrueckt_ = false;

 public:
  // Whether time lapse is on; the harness tells.
  std::function<bool()> ZeitrafferAn;
  // What the picture shows of the signal before him (proceed where he has
  // none before him); without it he reads the look-ahead.
  std::function<TGezeigt()> SignalGezeigt;
  // Seconds of the wall clock, where the harness's frames take real time:
  // after a tap the driver waits until the key was let go and `MindestabstandWand` more.
  std::function<double()> Wanduhr;
  double MindestabstandWand = 0.1;
};

inline bool TReisefahrer::Zeitrafferan() const { return ZeitrafferAn && ZeitrafferAn(); }

}  // namespace testsupport
