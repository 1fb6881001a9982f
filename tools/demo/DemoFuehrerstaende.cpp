// The cabs of the demo traction units ("Fahrzeuge\Demo\Elektrolok.ftd",
// "Fahrzeuge\Demo\Triebwagen.ftd"), written through the cab's own writer and
// wired to the demo keyboard layout's command groups:
//   1 power controller, 2 dynamic brake (locomotive), 4 driver's brake valve
//   with its equaliser, 5 independent brake (locomotive), 7 direction switch,
//   9 sander, 12 whistle (a push-button), 17 main switch and 43 pantograph (locomotive),
//   20 magnetic track brake (multiple unit), 22 an individual function (the
//   multiple unit shows it as its individual quantity 01), 10 doors (the door
//   button and the side selection), 16 the vigilance device's pedal.
// Both cabs have the demo panel (DemoFstPult.h) and a view ahead; the
// sander's lamp on the panel is also its switch, and a text indicator shows
// the value of the last track event on the panel's digit. The vigilance
// device lights the "Sifa" lamp, the door system shows its side selection on
// "Tueren" (a click there selects a side too); the multiple unit's wheel-slip
// protection lights "Schleudern".
// The locomotive carries a relay Indusi I60 on group 15 (Wachsam, Frei,
// Befehl) with its 1000 Hz and train-type lamps on the panel and its horn;
// the multiple unit a computer-controlled I60R with its 500 Hz and order
// lamps too.
// "Fahrzeuge\Demo\ElektrolokLZB.ftd" is the locomotive's cab with an
// LZB80 (and its I60R) in place of the relay Indusi: its display on the
// desk, the LZB's buzzer, and the automatic speed control on group 3 (a
// set-speed lever and its on/off switch, whose lamp "AFB" also switches it).
// Brake levers count their notches from full braking upwards, so that the
// layout's "Lösen" (an upward input) releases.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoArten.h"
#include "DemoFstPult.h"
#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "foundation/RovuBediendaten.h"
#include "sound/RovuSoundDaten.h"

namespace {

namespace bf = Bedienfunktion;

constexpr const char* kOrdner = "Fahrzeuge\\Demo\\";
// The middle positions of the spring-back switches, which no vehicle reads.
constexpr uint8_t kHauptschalterNull = 50;
constexpr uint8_t kStromabnehmerNull = 47;

using TBelegungen = std::vector<std::pair<uint8_t, float>>;

// A controller on `gruppe` whose notch i writes the assignments `rasten[i]`.
std::unique_ptr<TFstFunktionKombischalter> Hebel(const std::string& name, uint8_t gruppe,
                                                 const std::vector<TBelegungen>& rasten, int32_t mitte,
                                                 int32_t start) {
  auto k = std::make_unique<TFstFunktionKombischalter>();
  k->Name = name;
  k->Tastaturzuordnung = gruppe;
  for (const TBelegungen& belegungen : rasten) {
    auto r = std::make_unique<TKombiSchalterRaste>();
    for (const auto& [funktion, wert] : belegungen) r->BelegungHinzufuegen(funktion, wert);
    k->RasteHinzufuegen(std::move(r));
  }
  k->Mittelposition = mitte;
  k->Startposition = start;
  k->Position = start;
  return k;
}

// The power controller, its notch shown by the digit on the desk.
std::unique_ptr<TFstFunktionKombischalter> Fahrschalter(const std::vector<TBelegungen>& stufen) {
  auto k = Hebel("Fahrschalter", 1, stufen, 0, 0);
  k->NameSchalter = kFahrstufenanzeige;
  return k;
}

// A three-notch switch that springs back to its middle (main switch, pantograph).
std::unique_ptr<TFstFunktionKombischalter> Tastschalter(const std::string& name, uint8_t gruppe, uint8_t ab,
                                                        uint8_t mitte, uint8_t auf) {
  auto k = Hebel(name, gruppe, {{{ab, 0}}, {{mitte, 0}}, {{auf, 0}}}, 1, 1);
  k->FedertOben = true;
  k->FedertUnten = true;
  return k;
}

// The driver's brake valve: rapid braking, three service steps (brake-pipe
// pressure in bar), the running position that regulates the pipe to 5 bar
// (a fixed step, not "HllMittel", which only holds what the pipe has and so
// never releases the brakes), and the filling stroke that springs back.
constexpr float kRegeldruck = 5.0f;
std::unique_ptr<TFstFunktionKombischalter> Fuehrerbremsventil() {
  auto k = Hebel("Führerbremsventil", 4,
                 {{{bf::HllBremsen, 0}}, {{bf::HllDruck, 3.5f}}, {{bf::HllDruck, 4.0f}}, {{bf::HllDruck, 4.5f}},
                  {{bf::HllDruck, kRegeldruck}}, {{bf::HllFuellen, 0}}},
                 4, 4);
  k->FedertUnten = true;
  k->Rasten[0]->SperreRauf = true;  // out of rapid braking only when held
  k->Rasten[0]->SperrZeit = 1;
  return k;
}

std::unique_ptr<TFstFunktionKombischalter> Richtungsschalter() {
  return Hebel("Richtungsschalter", 7, {{{bf::RischaR, 0}}, {{bf::Rischa0, 0}}, {{bf::RischaV, 0}}}, 1, 1);
}

std::unique_ptr<TFstFunktionPfeife> Pfeife() {
  auto p = std::make_unique<TFstFunktionPfeife>();
  p->Name = "Pfeife";
  p->Taster = true;  // sounds while the key is held, as a whistle valve does
  p->SoundTief = std::make_unique<TSoundDatenKlasse>();
  p->SoundTief->Sounddaten.Datei.Dateiname = "Sound\\Demo\\Pfeife.wav";
  p->SoundTief->Sounddaten.Lautstaerke = 0.9f;
  return p;
}

std::unique_ptr<TFstFunktionIndividuell> Individuell(const std::string& name, uint8_t gruppe) {
  auto i = std::make_unique<TFstFunktionIndividuell>();
  i->Name = name;
  i->Tastaturzuordnung = gruppe;
  return i;
}

std::unique_ptr<TFstFunktionSander> Sander() {
  auto s = std::make_unique<TFstFunktionSander>();
  s->NameSchalter = "Sand";
  return s;
}

std::unique_ptr<TFstFunktionTextmelder> Textmelder() {
  auto t = std::make_unique<TFstFunktionTextmelder>();
  t->NameLM = "Streckenmelder";
  return t;
}

std::unique_ptr<TSoundDatenKlasse> Klang(const char* datei, float lautstaerke) {
  auto k = std::make_unique<TSoundDatenKlasse>();
  k->Sounddaten.Datei.Dateiname = std::string("Sound\\Demo\\") + datei;
  k->Sounddaten.Lautstaerke = lautstaerke;
  return k;
}

// The vigilance device on the pedal (Space): lamp "Sifa", a horn while it warns.
template <class TSifa>
std::unique_ptr<TSifa> Sifa() {
  auto s = std::make_unique<TSifa>();
  s->NameLM = "Sifa";
  s->SoundSifa = Klang("SifaHupe.wav", 0.8f);
  return s;
}

// The doors: the side selection shown and clicked on "Tueren", a closing tone.
template <class TTueren>
std::unique_ptr<TTueren> Tueren() {
  auto t = std::make_unique<TTueren>();
  t->NameSeitenwahl = "Tueren";
  t->SoundSchliessen = Klang("Tuerschliessen.wav", 0.6f);
  return t;
}

std::unique_ptr<TIndusiI60> Indusi() {
  auto i = std::make_unique<TIndusiI60>();
  i->NameLM1000Hz = kLampePZB1000Hz;
  i->NameLMZugart = {kLampePZBO, kLampePZBM, kLampePZBU};
  i->Hupe = Klang("IndusiHupe.wav", 0.7f);
  return i;
}

// The computer-controlled PZB's lamps: train types, 1000 Hz, 500 Hz, order.
void PZBLampen(TPZBRechnerGesteuert& p) {
  p.NameLM1000Hz = kLampePZB1000Hz;
  p.NameLM[PZBLampeO] = kLampePZBO;
  p.NameLM[PZBLampeM] = kLampePZBM;
  p.NameLM[PZBLampeU] = kLampePZBU;
  p.NameLM[PZBLampe500Hz] = kLampePZB500Hz;
  p.NameLM[PZBLampeBefehl] = kLampePZBBefehl;
}

std::unique_ptr<TIndusiI60R> IndusiI60R() {
  auto i = std::make_unique<TIndusiI60R>();
  PZBLampen(*i);
  i->Hupe = Klang("IndusiHupe.wav", 0.7f);
  return i;
}

// The data the LZB falls back on: the locomotive alone as basic data, a
// train of type O as substitute data.
void LZBDaten(TIndusiLZBParameter& d, uint16_t brh, uint16_t vmz, uint16_t zl) {
  d.BRH = brh;
  d.BRA = 9;
  d.VMZ = vmz;
  d.ZL = zl;
}

std::unique_ptr<TLZB80_I80> LZB80() {
  auto l = std::make_unique<TLZB80_I80>();
  const char* lampen[] = {kLampePZB1000Hz, kLampePZBU,  kLampePZBM,  kLampePZBO,  kLampeLZBH,
                          kLampeLZBG,      kLampeLZBE40, kLampeLZBB,  kLampeLZBEL, kLampeLZBV40,
                          kLampeLZBS,      kLampeLZBUe,  kLampeLZBPruefen};
  static_assert(std::size(lampen) == std::tuple_size_v<decltype(l->NameLM)>);
  for (size_t i = 0; i < std::size(lampen); ++i) l->NameLM[i] = lampen[i];
  l->NameLM500Hz = kLampePZB500Hz;
  l->NameLMBefehl = kLampePZBBefehl;
  l->NameLMEnde = kLampeLZBEnde;
  l->NameInstr[LZBInstrZielGeschw] = kLZBZielgeschwindigkeit;
  l->NameInstr[LZBInstrAFBSollGeschw] = kLZBAFBSoll;
  l->NameInstr[LZBInstrSollGeschw] = kLZBSollgeschwindigkeit;
  l->NameInstr[LZBInstrZielweg] = kLZBZielweg;
  l->NameInstr[LZBBalkenZielweg] = kLZBZielwegBalken;
  l->Hupe = Klang("IndusiHupe.wav", 0.7f);
  l->Schnarre = Klang("LZBSchnarre.wav", 0.6f);
  LZBDaten(l->Grunddaten, 150, 140, 20);
  LZBDaten(l->Ersatzzugdaten, 126, 120, 200);
  return l;
}

// The automatic speed control: its set speed in steps of the lever, its switch.
void AFB(std::vector<std::unique_ptr<TFstFunktionBasis>>& f) {
  std::vector<TBelegungen> stufen;
  for (int kmh : {0, 40, 60, 80, 100, 120, 140}) stufen.push_back({{bf::AFB, static_cast<float>(kmh) / 3.6f}});
  f.push_back(Hebel("AFB-Sollwert", 3, stufen, 0, 0));
  auto schalter = std::make_unique<TFstFunktionAFBEinAus>();
  schalter->NameSchalter = kLampeAFB;
  f.push_back(std::move(schalter));
}

void Ansichten(TFuehrerstand& fst, TPultArt art) {
  fst.Grafiken.push_back(DemoPult(art));
  fst.Grafiken.push_back(DemoStreckenblick());
}

bool SpeichernFuehrerstaende(TFuehrerstand& fst, const std::string& ordner, const std::string& name,
               const std::string& beschreibung) {
  fst.Info.Beschreibung = beschreibung;
  fst.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return fst.SpeichernDatei(ordner, kOrdner + name, nullptr) == XMLErgebnisOK;
}

// The locomotive's cab; with `lzb` the LZB80 and the speed control.
bool Elektrolok(const std::string& ordner, bool lzb) {
  TFuehrerstand fst;
  auto& f = fst.Funktionen;
  f.push_back(Tastschalter("Hauptschalter", 17, bf::HauptschalterAus, kHauptschalterNull, bf::HauptschalterEin));
  f.push_back(Tastschalter("Stromabnehmer", 43, bf::StromabnehmerAb, kStromabnehmerNull, bf::StromabnehmerAuf));
  f.push_back(Richtungsschalter());
  // Tractive effort as a share of the maximum (the vehicle multiplies its
  // maximum by it), six notches; "Aus" returns to 0.
  std::vector<TBelegungen> fahrstufen;
  for (int i = 0; i <= 5; ++i) fahrstufen.push_back({{bf::Zugkraft, 0.2f * static_cast<float>(i)}});
  f.push_back(Fahrschalter(fahrstufen));
  std::vector<TBelegungen> bremsstufen;
  for (int i = 4; i >= 0; --i) bremsstufen.push_back({{bf::DynBremseX, static_cast<float>(i)}});
  f.push_back(Hebel("Elektrische Bremse", 2, bremsstufen, 4, 4));
  f.push_back(Fuehrerbremsventil());
  f.push_back(std::make_unique<TFstFunktionAngleicher>());
  f.push_back(Hebel("Zusatzbremse", 5, {{{bf::ZbvBremsen, 0}}, {{bf::ZbvMittel, 0}}, {{bf::ZbvLoesen, 0}}}, 2, 2));
  f.push_back(Sander());
  f.push_back(Pfeife());
  f.push_back(Individuell("Zugbeleuchtung", 22));
  f.push_back(Textmelder());
  f.push_back(Sifa<TFstFunktionSifaZeitWeg>());
  f.push_back(Tueren<TFstFunktionTuerSystemSST>());
  if (!lzb) {
    f.push_back(Indusi());
    Ansichten(fst, TPultArt::Elektrolok);
    return SpeichernFuehrerstaende(fst, ordner, "Elektrolok.ftd", "Führerstand der Demo-Elektrolok");
  }
  f.push_back(LZB80());
  AFB(f);
  Ansichten(fst, TPultArt::ElektrolokLZB);
  return SpeichernFuehrerstaende(fst, ordner, "ElektrolokLZB.ftd", "Führerstand der Demo-Elektrolok mit LZB80 und AFB");
}

bool TriebwagenFuehrerstaende(const std::string& ordner) {
  TFuehrerstand fst;
  auto& f = fst.Funktionen;
  f.push_back(Richtungsschalter());
  // The hydraulic drive's notches 0..4 (the vehicle takes the value as the
  // share of its controller), each above 0 with the converter filled (an
  // empty converter transmits no force); "Aus" returns to 0.
  std::vector<TBelegungen> fahrstufen;
  for (int i = 0; i <= 4; ++i) {
    TBelegungen b{{bf::Fahrstufe, 0.25f * static_cast<float>(i)}};
    if (i > 0) b.emplace_back(bf::WandlerfuellungX, 1.0f);
    fahrstufen.push_back(std::move(b));
  }
  f.push_back(Fahrschalter(fahrstufen));
  f.push_back(Fuehrerbremsventil());
  f.push_back(std::make_unique<TFstFunktionAngleicher>());
  f.push_back(std::make_unique<TFstFunktionMgBremseManuell>());
  f.push_back(Sander());
  f.push_back(Pfeife());
  f.push_back(Individuell("Neigetechnik", 22));
  f.push_back(Textmelder());
  f.push_back(Sifa<TFstFunktionSifaZeitZeit>());
  f.push_back(Tueren<TFstFunktionTuerSystemICE>());
  f.push_back(IndusiI60R());
  // After the power controller, so that it takes the notch back.
  auto schleuderschutz = std::make_unique<TFstFunktionSchleuderschutzElektronisch>();
  schleuderschutz->NameLM = "Schleudern";
  f.push_back(std::move(schleuderschutz));
  Ansichten(fst, TPultArt::Triebwagen);
  return SpeichernFuehrerstaende(fst, ordner, "Triebwagen.ftd", "Führerstand des Demo-Triebwagens");
}

}  // namespace

bool DemoFuehrerstaendeSchreiben(const std::string& ordner) {
  bool ok = DemoFstBilderSchreiben(ordner);
  ok = Elektrolok(ordner, false) && ok;
  ok = Elektrolok(ordner, true) && ok;
  ok = TriebwagenFuehrerstaende(ordner) && ok;
  return ok;
}
