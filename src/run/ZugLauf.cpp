// The train's life in a run: creation, states and the computer's driving,
// the per-step update with its physics and integration, and the end of the run.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine3d/Rovu3DKamera.h"
#include "engine3d/Rovu3DObjekt.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuZahlen.h"
#include "run/Befehl.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/StreckenMeldungen.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugUmgebung.h"
#include "vehicle/RovuLuftpresserFbV.h"

namespace pg = PhysikGroesse;

namespace {

constexpr float Abfahrpruefung = 10.0f;   // s, when the departure signal still shows stop
constexpr float Abfahrzeitgeber = 5.0f;   // s
constexpr float Anfahrverzug = 8.0f;      // s, near computer trains
constexpr float Computerbremsung = -0.5f;  // m/s²
constexpr float Beschleunigungsgrenze = 0.5f;
constexpr float BefehlsfensterSchliessgeschw = 0.1f;    // m/s
constexpr float Erdbeschleunigung = 9.81f;
constexpr float Rollbeiwert = 0.001f;
constexpr float Luftbeiwert = 0.625f;
constexpr uint8_t RichtungVorwaerts = 35;  // "RischaV"
// The computer under supervised speeds: how far below it aims, how fast it
// closes up to the allowed speed.
constexpr float Schutzabstand = 1.0f / 3.6f;  // m/s
constexpr float Nachfuehrzeit = 2.0f;         // s
constexpr float KeineSchutzgrenze = 1000.0f;  // m/s², no cap
// A stand before a signal at stop after a pass at stop that the driver is told of.
constexpr float SignalHaltAbstand = 400.0f;  // m
constexpr float SignalHaltGeduld = 60.0f;    // s

float Aktuelle(const TFahrzeug& fz) {
  float f = 0;
  for (TAntriebsmodellBasis* a : fz.AntriebBremse.Antriebe) f += a->AktuelleZugkraft();
  return f;
}

}  // namespace

TZug::TZug()
    : Fahrtenschreiber(std::make_unique<TFahrtenschreiber>()), Vorschau(std::make_unique<TStreckenvorschau>()) {}

TZug::~TZug() = default;

void TZug::ZugspitzeSetzen(const TGleisPosition& p) {
  if (!Spitze) Spitze = std::make_unique<TGleisPosition>();
  *Spitze = p;
}

void TZug::ZugschlussSetzen(const TGleisPosition& p) {
  if (!Schluss) Schluss = std::make_unique<TGleisPosition>();
  *Schluss = p;
}

TZugFuehrerstand* TZug::Fuehrerstand() const {
  TFahrzeug* fz = SteuerndesFahrzeug();
  return fz ? ZugFuehrerstand(fz->Fuehrerstand.get()) : nullptr;
}

void TZug::KeinSteuerndesFzgMelden() const {
  StreckenMeldung(Dateiname(), "RovuZug.KeinSteuerndesFzg", "", {Zugname()}, 2);
}

void TZug::RecorderProbe() {
  if (!Fahrtenschreiber) return;
  Fahrtenschreiber->EintragHinzufuegen(0, Zustand == ZugSpieler, Geschwindigkeit, StreckenGrenze(), SignalGrenze(),
                                       Zugsicherungsgeschwindigkeit, Weg, "");
}

void TZug::ZustandSetzen(uint8_t zustand) {
  Zustand = zustand;
  FahrzeugRollenSetzen(zustand);
  AutopilotSetzen(zustand == ZugSpieler ? 0 : 1);
}

void TZug::FahrzeugRollenSetzen(uint8_t zustand) {
  for (size_t i = 0; i < Zusammenstellung.size(); ++i) {
    TFahrzeug* fz = Zusammenstellung[i]->Fahrzeug.get();
    if (!fz) continue;
    fz->ZustandSetzen(zustand == ZugSpieler ? (i == 0 ? RolleFuehrend : RolleSpielerzug) : zustand);
  }
}

bool TZug::AutopilotSetzen(uint8_t modus) {
  if (!SteuerndesFzg()) {
    KeinSteuerndesFzgMelden();
    return Zustand != ZugSpieler;
  }
  if (modus == 2) modus = Zustand == ZugSpieler ? 1 : 0;
  TFahrzeug* fz = SteuerndesFahrzeug();
  if (modus == 1) {
    if (Zustand == ZugSpieler) Zustand = ZugNah;
    if (TZugFuehrerstand* fs = Fuehrerstand()) fs->AktivSetzen(true, fz->Groessen);
  } else if (modus == 0) {
    Zustand = ZugSpieler;
    if (TZugFuehrerstand* fs = Fuehrerstand()) {
      // The cab takes over the train as it runs now: a train the computer
      // moved with its simplified physics has not yet put its speed into its
      // vehicle's quantities.
      TPhysikGroessen g = fz->Groessen;
      g[pg::Geschwindigkeit] = Geschwindigkeit;
      fs->AktivSetzen(false, g);
    }
    FahrzeugeZuruecksetzen();
  }
  return Zustand != ZugSpieler;
}

void TZug::FahrtBeenden() {
  Beendet = true;
  Aufgleisangefordert = false;
  if (Spielerzug && Fahrtenschreiber) {
    if (ZentralObjekt) ZentralObjekt->Kamera = nullptr;
    if (TStwFahrplanEintrag* letzter = LetzterFplEintrag()) {
      for (const TEreignis& er : letzter->Ereignisse()) {
        if (er.Er == 32) BefehlErteilen(0, er.Beschr);
      }
    }
    ErgebnisFestschreiben();
    // The results go to the trainer stations that take them, else to the
    // window; the run's end is told in every case.
    TErgebnisVerbleib verbleib = TErgebnisVerbleib::Unterdrueckt;
    if (!(BewertungUnterdruecken && BewertungUnterdruecken())) {
      verbleib = TErgebnisVerbleib::Fenster;
      // Results no station took after all (it went meanwhile, or the file
      // could not be written) are shown here rather than lost.
      if (ErgebnisseAnAusbilder && ErgebnisseAnAusbilder() && ErgebnisAnAusbilderGeben() > 0)
        verbleib = TErgebnisVerbleib::Ausbilder;
    }
    if (FahrtEndeMelden) {
      const bool fenster = verbleib == TErgebnisVerbleib::Fenster;
      if (fenster && Programmfunktion) Programmfunktion(1);
      FahrtEndeMelden(*this, verbleib);
      if (fenster && Programmfunktion) Programmfunktion(0);
    }
  }
  ZustandSetzen(ZugAusserBetrieb);
}

uint16_t TZug::ErgebnisAnAusbilderGeben() {
  if (!Fahrtenschreiber) return 0;
  ErgebnisFestschreiben();
  ++AusbilderErgebnisse;
  return ErgebnisAnAusbilder ? ErgebnisAnAusbilder(*this) : 0;
}

void TZug::ErgebnisFestschreiben() {
  if (!Fahrtenschreiber) return;
  double energie = 0;
  size_t antriebe = 0, elektrische = 0;
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (!f->Fahrzeug) continue;
    energie += f->Fahrzeug->AntriebBremse.Energiebedarf();
    for (const TAntriebsmodellBasis* a : f->Fahrzeug->AntriebBremse.Antriebe) {
      ++antriebe;
      elektrische += dynamic_cast<const TAntriebsmodellElektrisch*>(a) != nullptr;
    }
  }
  Fahrtenschreiber->Grunddaten.Energiebedarf = energie;
  Fahrtenschreiber->Grunddaten.Elektrisch = antriebe > 0 && elektrische == antriebe;
  Fahrtenschreiber->Grunddaten.Zugnummer = Nummer;
  Fahrtenschreiber->Grunddaten.Datum = Jetzt();
  if (TZugFuehrerstand* fs = Fuehrerstand()) Fahrtenschreiber->Grunddaten.TfNummer = fs->TfNummer();
}

uint32_t TZug::Entfernen() {
  Spitze.reset();
  Schluss.reset();
  Zusammenstellung.clear();
  Wurzel.Leeren();
  Vorschau.reset();
  return 0;
}

bool TZug::AbfahrbereitAnzeigen() const {
  if (Zugtyp != 1 || Abfahrtzeit <= 0) return false;
  TZugFuehrerstand* fs = Fuehrerstand();
  return !fs || fs->TuerenGeschlossen();
}

bool TZug::FahrtMoeglich() const {
  // An unplaced train cannot drive on: a time jump must wait for it.
  if (!Aufgegleist()) return false;
  if (Geschwindigkeit != 0 || AbfahrbereitAnzeigen() || !Vorschau) return true;
  TVorschaupunktEintrag* s = Vorschau->NaechstesSignal();
  return !s || s->Geschw != 0;
}

uint32_t TZug::Render() {
  const float dt = TFahrzeugUmgebung::Framezeit();
  if (Anfahrverzoegerung >= 0) Anfahrverzoegerung -= dt;
  if (!Aufgegleist()) {
    if (Aufgleisangefordert && !Beendet) Aufgleisen();
    return Beendet ? platform::kFail : 0;
  }
  if (Beendet) return platform::kFail;
  RecorderProbe();
  Sollkraft = 0;
  Sichtbarkeit();
  if (!SteuerndesFahrzeug()) {
    KeinSteuerndesFzgMelden();
    return 0;
  }
  Rechenschritt(dt);
  ZielEinfahrtPruefen(dt);
  return Beendet ? platform::kFail : 0;
}

void TZug::Sichtbarkeit() {
  const float r = static_cast<float>(SzenenGrafik().VorladeSichtweite);
  float dh = 2 * r, ds = 2 * r;
  if (ZentralObjekt && ZentralObjekt->Kamera) {
    const platform::gfx::Vector3 auge = ZentralObjekt->Kamera->Position();
    dh = VektorAbstand(auge, Spitze->Punkt);
    ds = Schluss ? VektorAbstand(auge, Schluss->Punkt) : dh;
  }
  // The vehicles are heard while near; the player's train, whose driving
  // the autopilot has taken over, keeps the player's sounds then. The
  // autopilot itself is left as it is.
  if ((dh < r || ds < r) && (Zustand == ZugFern || Zustand == ZugAusserBetrieb)) {
    DreiDErzeugen();
    Zustand = ZugNah;
    FahrzeugRollenSetzen(Spielerzug ? ZugSpieler : ZugNah);
  } else if (dh > r && ds > r && Zustand == ZugNah) {
    DreiDFreigeben();
    Zustand = ZugFern;
    FahrzeugRollenSetzen(ZugFern);
  }
}

void TZug::KlangGroessenBerechnen() {
  for (TFahrzeugInfo* f : Zusammenstellung) {
    TFahrzeug* fz = f->Fahrzeug.get();
    if (fz && fz->KlingtAussen()) fz->KlangGroessenBerechnen(Weg, Km, Erlaubt);
  }
}

void TZug::DreiDErzeugen() {
  if (!Spitze) return;
  // The tail lamp comes from the timetable's order configuration.
  if (!Befehlskonfiguration.Dateiname.empty()) Schlusslichtdatei = Befehle().ZugSchlussLaterne.Dateiname;
  TGleisPosition vorne = *Spitze;
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (!f->Fahrzeug) continue;
    // The vehicles hang below the route's frame, where the scene walk finds them.
    if (Strecke) f->Fahrzeug->StreckenFrame = Strecke->Frame();
    TGleisPosition hinten = GleisPositionVerschieben(vorne, !vorne.Richtung, f->Fahrzeug->Laenge());
    hinten.Richtung = !hinten.Richtung;
    f->Fahrzeug->FrameErzeugen(vorne, hinten, Schlusslichtdatei);
    vorne = hinten;
  }
}

const TBefehlskonfiguration& TZug::Befehle() {
  if (!GeleseneBefehle || GeleseneBefehle->Datei != Befehlskonfiguration.Dateiname) {
    GeleseneBefehle = BefehlskonfigurationLesen(Datenordner(), Befehlskonfiguration.Dateiname);
  }
  return GeleseneBefehle->Konfiguration;
}

void TZug::DreiDFreigeben() {
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (f->Fahrzeug) f->Fahrzeug->FrameFreigeben();
  }
}

void TZug::Rechenschritt(float dt) {
  TFahrzeug& fs = *SteuerndesFahrzeug();
  Zugsicherungsgeschwindigkeit = -1;
  ZugsicherungsGrenzgeschwindigkeit = -1;
  TFuehrerstandSchritt schritt;
  if (TZugFuehrerstand* f = Fuehrerstand()) {
    schritt = f->Berechnen(Geschwindigkeit, fs.Radgeschwindigkeit(), fs.AntriebBremse.DruckHll(),
                           fs.AntriebBremse.AFBSollGeschwindigkeit(), Vorschau.get(), Zustand != ZugSpieler);
    Zugsicherungsgeschwindigkeit = schritt.Schutzgeschwindigkeit;
    ZugsicherungsGrenzgeschwindigkeit = schritt.Schutzgrenzgeschwindigkeit;
  }
  VorigeSchutzgrenze = std::exchange(Schutzgrenze, schritt.Zulaessig);
  uint8_t richtungscode = RichtungVorwaerts;
  // The vehicles heard from outside evaluate their sounds in their step on
  // quantities of the previous step, as the frame routine hands them to the
  // player's controlling vehicle. Far trains step no vehicle and compute none.
  if (Zustand == ZugSpieler || Zustand == ZugNah) KlangGroessenBerechnen();
  if (Zustand == ZugSpieler) {
    richtungscode = Spielerschritt(dt, schritt);
  } else if (Zustand == ZugNah) {
    for (TFahrzeugInfo* f : Zusammenstellung) f->Fahrzeug->Render(2, 0, 8.0f, 5.0f);
  }
  const float bmax = std::max(Masse > 0 ? -(MaxBremskraft / Masse) : 0.0f, -0.5f);
  Vorschau->ZielBerechnen(Laenge, Zugtyp == 1 ? NaechsterHalt : std::string(), false, bmax, Geschwindigkeit);
  ZielGeschw = Vorschau->ZielGeschw;
  ZielEntfernung = Vorschau->ZielEntfernung;
  ZielVerzoegerung = Vorschau->ZielVerzoegerung;
  float gnt = -1, sig = -1, str = -1;
  Vorschau->Grenzgeschwindigkeiten(gnt, sig, str);
  Erlaubt = GeschwindigkeitMinimum(sig, str);
  if (GeschwindigkeitKleiner(Erlaubt, Geschwindigkeit) && ZielVerzoegerung > Beschleunigungsgrenze) {
    ZielVerzoegerung = Beschleunigungsgrenze;
  }
  if (Zustand == ZugSpieler) {
    Kraefte(richtungscode);
  } else if (Zustand == ZugNah || Zustand == ZugFern) {
    Computerfahrt(dt);
  }
  Integrieren(dt);
  AusfahrtPruefen(dt);
  AutopilotHaltPruefen(dt);
  if (Geschwindigkeit > 0) {
    Abfahrtzeit = Abfahrtzeit > 0 ? Abfahrtzeit - dt : 0;
  }
  if (VorigeGeschwindigkeit != 0 && (VorigeGeschwindigkeit >= 0) != (Geschwindigkeit >= 0)) {
    Geschwindigkeit = 0;
    HaltBearbeiten();
  }
  const float s = dt * Geschwindigkeit;
  Vorschau->Reichweite = Trainersteuerung ? 150000.0f : schritt.Fuehrung ? 10000.0f : static_cast<float>(Prio);
  Vorschau->Erweitern(s);
  Vorschau->Aktualisieren(Laenge, Geschwindigkeit, dt, s, vMax);
  // A replayed run moves the player's train by what was recorded.
  TRovuTimer* uhr = ZentralObjekt ? ZentralObjekt->Timer.get() : nullptr;
  ZugBewegen(Spielerzug && uhr && uhr->Wiedergabe ? uhr->AufzeichnungLesen() : s);
}

uint8_t TZug::Spielerschritt(float dt, const TFuehrerstandSchritt& schritt) {
  TFahrzeug& fs = *SteuerndesFahrzeug();
  if (Befehlsfenster && Befehlsfenster->Sichtbar() &&
      (Geschwindigkeit > BefehlsfensterSchliessgeschw || Geschwindigkeit < 0)) {
    Befehlsfenster->Schliessen();
  }
  // Without a cab the vehicle gets an empty control record.
  TZugFuehrerstand* fst = Fuehrerstand();
  TBediendaten bd{};
  if (fst) fst->BediendatenErmitteln(bd);
  BediendatenByte = bd.Richtungsschalter.Funktion;
  TZugSummen summen;
  summen.Masse = Masse;
  summen.Rotationsmasse = Rotationsmasse;
  summen.Laenge = Laenge;
  summen.vMax = vMax;
  summen.Leistung = Leistung;
  summen.Anfahrzugkraft = MaxZugkraft;
  summen.MaxBremskraft = MaxBremskraft;
  summen.Bremsgewicht = Bremsgewicht;
  summen.cwA = cwA;
  summen.Antriebsachsen = Antriebsachsen;
  fs.BediendatenSetzen(0, bd, Mehrfachtraktion, SteuerndesFzg()->Leistungsanteil,
                       schritt.Fuehrung ? ZugsicherungsGrenzgeschwindigkeit : -1, Geschwindigkeit, summen);
  if (fst) fst->GroessenUebergeben(fs.Groessen, bd.Richtungsschalter.Funktion);
  // The brake pipe. In the lap position (and without a valve to feed it)
  // the vehicles get the train's mean pressure; otherwise the valve fills or
  // vents it through the controlling vehicle, the faster the shorter the train.
  auto* ventil = dynamic_cast<TLuftpresserFbV*>(fs.AntriebBremse.Luftpresser);
  const bool notbremsung = bd.Bremsanforderung != 0 || bd.Zwangsbremsung != 0;
  const bool mittel = !ventil || (bd.Fbv.Funktion == Bedienfunktion::HllMittel && !notbremsung);
  float p = 0;
  if (mittel) {
    float mengeHll = 0, volHll = 0;
    for (TFahrzeugInfo* f : Zusammenstellung) {
      mengeHll += f->Fahrzeug->AntriebBremse.LuftmengeHll();
      volHll += f->Fahrzeug->AntriebBremse.VolumenHll();
    }
    p = volHll > 0 ? mengeHll / volHll : fs.AntriebBremse.DruckHll();
  } else {
    const float p0 = fs.AntriebBremse.DruckHll();
    const float t = ventil->FbvDruck;
    p = TLuftpresserFbV::Leitungsdruck(p0, t, dt, Laenge, ventil->Schnellbremsung() || notbremsung,
                                       fs.AntriebBremse.DruckHBL());
    fs.AntriebBremse.LuftstromFbv = TLuftpresserFbV::Luftstrom(p0, t);
  }
  float q = std::max(PT1Glied(fs.AntriebBremse.DruckHBL(), HBLDruck, dt, 0.01f, 2.0f), 0.0f);
  float strom = 0, mengeHBL = 0, volHBL = 0;
  for (size_t i = 0; i < Zusammenstellung.size(); ++i) {
    TFahrzeug& fz = *Zusammenstellung[i]->Fahrzeug;
    fz.Render(i == 0 ? 0 : 1, HllLuftstrom, q, p);
    strom += fz.AntriebBremse.LuftstromHll;
    mengeHBL += fz.AntriebBremse.LuftmengeHBL();
    volHBL += fz.AntriebBremse.VolumenHBL();
    q = fz.AntriebBremse.DruckHBL();
    // Outside the lap position each vehicle feeds the next.
    if (!mittel) p = fz.AntriebBremse.DruckHll();
  }
  HllLuftstrom = strom;
  HBLDruck = volHBL > 0 ? mengeHBL / volHBL : HBLDruck;
  return bd.Richtungsschalter.Funktion;
}

void TZug::Kraefte(uint8_t richtungscode) {
  FZugkraft = FDruckluftbremse = FDynBremse = FMgBremse = FHangabtrieb = FLuftwiderstand = FRollwiderstand =
      FBogenwiderstand = 0;
  for (size_t i = 0; i < Zusammenstellung.size(); ++i) {
    TFahrzeug& fz = *Zusammenstellung[i]->Fahrzeug;
    if (i > 0) {
      fz.StromabnehmerSetzen(Mehrfachtraktion.Stromabnehmer);
      fz.AntriebBremse.MehrfachtraktionsdatenSetzen(1, Mehrfachtraktion);
    }
    FZugkraft += Aktuelle(fz);
    FDruckluftbremse += fz.AntriebBremse.Druckluftbremskraft();
    FDynBremse += fz.AntriebBremse.DynBremskraft();
    FMgBremse += fz.AntriebBremse.MgBremskraft();
    FHangabtrieb += fz.Hangabtrieb();
    FLuftwiderstand += fz.Luftwiderstand();
    FRollwiderstand += fz.Rollwiderstand();
    FBogenwiderstand += fz.Bogenwiderstand();
  }
  if (richtungscode == 38) FZugkraft = -FZugkraft;
}

float TZug::Schutzbeschleunigung(float dt) {
  const float grenze = Schutzgrenze, vorher = VorigeSchutzgrenze;
  if (grenze < 0) return KeineSchutzgrenze;
  // The computer aims a little below the allowed speed and follows it as it
  // falls (an LZB braking curve, a PZB's falling supervision), so the
  // protection never has to warn or brake it. A limit that drops at once
  // is followed as fast as the train's brakes allow.
  const float gefaelle = vorher >= 0 && dt > 0 ? std::min((grenze - vorher) / dt, 0.0f) : 0.0f;
  const float a = (grenze - Schutzabstand - std::fabs(Geschwindigkeit)) / Nachfuehrzeit + gefaelle;
  const float vollbremsung = Masse > 0 ? std::max(MaxBremskraft / Masse, -Computerbremsung) : -Computerbremsung;
  return std::max(a, -vollbremsung);
}

void TZug::AutopilotHaltPruefen(float dt) {
  if (HaltUeberfahren.empty() || !Spielerzug || Zustand == ZugSpieler || Geschwindigkeit != 0 || !Vorschau) {
    HaltVorSignalZeit = 0;
    return;
  }
  std::string betrst, name;
  float entfernung = 0;
  if (!Vorschau->HaltzeigendesSignal(betrst, name, entfernung) || entfernung < 0 ||
      entfernung > SignalHaltAbstand) {
    HaltVorSignalZeit = 0;
    return;
  }
  HaltVorSignalZeit += dt;
  if (HaltVorSignalGemeldet || HaltVorSignalZeit < SignalHaltGeduld) return;
  // Past a signal at stop the signal boxes no longer lead the train: the
  // signals ahead stay at stop for it, and the computer passes none by order.
  HaltVorSignalGemeldet = true;
  MeldungAusgeben(Dateiname(),
                  "Der Autopilot hält " + Zugname() + " vor " + betrst + " " + name + ": seit der Zug " +
                      HaltUeberfahren +
                      " bei Halt passiert hat, stellen ihm die Stellwerke keine Fahrstraße mehr. Fahren Sie von Hand "
                      "auf Befehl weiter (F3, dann Befehl halten) oder beenden Sie die Fahrt (Esc).",
                  2);
}

void TZug::Computerfahrt(float dt) {
  const float m = Masse, v = Geschwindigkeit;
  FHangabtrieb = Laenge > 0 && Schluss ? (Spitze->Punkt.z - Schluss->Punkt.z) * Erdbeschleunigung * m / Laenge : 0;
  FLuftwiderstand = Luftbeiwert * cwA * v * v;
  FRollwiderstand = Erdbeschleunigung * m * Rollbeiwert;
  FBogenwiderstand = 0;
  float a = Haltezeit > 0 ? Computerbremsung : ZielVerzoegerung;
  if (Zustand == ZugNah) {
    if (a > 0 && LetzteZielbeschleunigung < 0) Anfahrverzoegerung = Anfahrverzug;
    LetzteZielbeschleunigung = a;
    if (Anfahrverzoegerung > 0) a = Computerbremsung;
  }
  a = std::min(a, Schutzbeschleunigung(dt));
  float F = a * m + FHangabtrieb + FLuftwiderstand + FRollwiderstand + FBogenwiderstand;
  Sollkraft = F;
  FDynBremse = FMgBremse = 0;
  if (Zustand == ZugNah) {
    if (F >= 0) {
      FZugkraft = std::min(F, MaxZugkraft);
      if (v != 0) FZugkraft = std::min(FZugkraft, Leistung / std::fabs(v));
      FDruckluftbremse = 0;
    } else {
      FZugkraft = 0;
      FDruckluftbremse = -F;
    }
    // The player watching the autopilot drive sees its force in the cab.
    if (Spielerzug) {
      TFahrzeug& fz = *SteuerndesFahrzeug();
      PhysikGroessenBerechnen(fz.Groessen);
      fz.Groessen[pg::ZugkraftGesamt] = fz.Groessen[pg::ZugkraftSollGesamt] = FZugkraft;
      fz.Groessen[pg::ZugkraftProAchse] = fz.Groessen[pg::ZugkraftSollProAchse] =
          FZugkraft / static_cast<float>(std::max(Antriebsachsen, 1));
      if (TZugFuehrerstand* fst = Fuehrerstand()) fst->GroessenUebergeben(fz.Groessen, RichtungVorwaerts);
    }
  } else {
    F = std::min(MaxZugkraft, F);
    if (v > 0) F = std::min(Leistung / v, F);
    if (F > 0) {
      FZugkraft = F;
      FDruckluftbremse = 0;
    } else {
      FDruckluftbremse = -F;
      FZugkraft = 0;
    }
  }
  ComputerarbeitAnrechnen(dt);
}

void TZug::ComputerarbeitAnrechnen(float dt) {
  // The player's train driven by the computer pulls with real traction: its
  // drives are charged with that work, so the run's result counts it.
  if (!Spielerzug || FZugkraft <= 0 || !TFahrzeugUmgebung::SimulationLaeuft()) return;
  const double arbeit = static_cast<double>(FZugkraft) * std::fabs(Geschwindigkeit) * dt;
  for (TFahrzeugInfo* f : Zusammenstellung) {
    if (f->Fahrzeug && f->Leistungsanteil > 0) f->Fahrzeug->AntriebBremse.ArbeitAnrechnen(arbeit * f->Leistungsanteil);
  }
}

void TZug::Integrieren(float dt) {
  const float D = FZugkraft - FHangabtrieb;
  float R = FDruckluftbremse + FMgBremse + FDynBremse + FRollwiderstand + FBogenwiderstand + FLuftwiderstand;
  if (Geschwindigkeit == 0 && std::fabs(R) > std::fabs(D)) R = D;
  if (Geschwindigkeit < 0) R = -R;
  Beschleunigung = Masse > 0 ? (D - R) / Masse : 0;
  VorigeGeschwindigkeit = Geschwindigkeit;
  Geschwindigkeit += dt * Beschleunigung;
}

void TZug::AusfahrtPruefen(float dt) {
  if (Haltezeit <= 0) return;
  if (Haltezeit - dt > 0) {
    Haltezeit -= dt;
    return;
  }
  if (Vorschau->Signalgeschwindigkeit(NaechsterHalt) != 0) {
    Haltezeit = 0;
    Abfahrtzeit = Abfahrzeitgeber;
    Vorschau->BahnsteigEntfernen(NaechsterHalt);
  } else {
    Haltezeit = Abfahrpruefung;
  }
}
