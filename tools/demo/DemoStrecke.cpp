// The demo route: two modules of a few kilometres, written through the
// route's own writer.
//   "Strecken\Demo\Nordheim.st3": the station Nordheim at the western end
//   (platform track, a switch into a siding that splits again into two
//   sidings with buffer stops), then the line east with curves, gradients
//   and line speeds, to the module boundary.
//   "Strecken\Demo\Suedtal.st3": the line on (its origin lies 2 km east of
//   Nordheim's) into the terminus Suedtal.
// The kilometre counts the metres of the line from km 9.5 at Nordheim's west
// end to Suedtal, so the booklet's kilometres, the cab's and the distance a
// train runs agree. Behind every signal that closes a platform track lie
// 300 m and more of track: a train that overruns it at the platform's speed
// is stopped by the signal's 2000 Hz magnet before the track ends.
// Eastwards the line from behind Nordheim's exit signal to Suedtal's entry
// signal is an LZB section ("LZB-Anfang" 100 m behind the exit signal,
// "LZB-Ende" 50 m behind the entry signal); the curve behind block signal 12
// inside it is a restriction to 80 km/h.
// Each module's boundary carries a reference point (kind "Modul-Schnittstelle")
// that the other module's boundary element names as its cross-module successor.
#include <cmath>
#include <memory>
#include <vector>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

using platform::gfx::Vector3;

constexpr float kmhStrecke = 1.0f / 3.6f;

// Coordinates on a grid of 1/16 m: such values print exactly with the
// writer's decimals, so a module read and written again keeps its bytes.
float Raster(float v) { return std::nearbyint(v * 16.0f) / 16.0f; }
Vector3 Raster(Vector3 p) { return {Raster(p.x), Raster(p.y), Raster(p.z)}; }

// Lays elements one after another along a path of straights and arcs. Each
// element continues the previous one (its normal successor, and the
// previous element is its successor against the normal direction).
class TGleisleger {
 public:
  TGleisleger(TStrecke& strecke, int32_t& naechsteNr, Vector3 start, float richtung, float km)
      : FStrecke(strecke), FNr(naechsteNr), FPunkt(start), FRichtung(richtung), FKm(km) {}

  // Values for the elements laid next.
  float vMax = 100 * kmhStrecke;
  float Steigung = 0;  // rise per metre

  // `radius` > 0 turns left, < 0 right, 0 is straight; pieces of at most `stueck` metres.
  void Legen(float laenge, float radius = 0, float stueck = 50) {
    const int teile = std::max(1, static_cast<int>(std::ceil(laenge / stueck)));
    const float s = laenge / static_cast<float>(teile);
    for (int i = 0; i < teile; ++i) Stueck(s, radius);
  }

  // The next element laid starts a branch from `weiche` (its next normal slot).
  void AbzweigVon(TStreckenelement* weiche) { FVorgaenger = weiche; }
  TStreckenelement* Letztes() const { return FVorgaenger; }
  // The element that starts `weg` metres along this leger's path.
  TStreckenelement* Bei(float weg) const {
    for (auto [w, e] : FVerlauf) {
      if (std::fabs(w - weg) < 0.5f) return e;
    }
    return nullptr;
  }
  Vector3 Punkt() const { return FPunkt; }
  float Richtung() const { return FRichtung; }
  // The kilometre where the next element begins.
  float Km() const { return FKm; }

 private:
  void Stueck(float s, float radius) {
    auto e = std::make_unique<TStreckenelement>();
    e->Nr = FNr++;
    e->g = FPunkt;
    float dreh = 0;
    float sehne = s;
    if (radius != 0) {
      dreh = s / radius;
      sehne = 2 * std::fabs(radius) * std::sin(std::fabs(dreh) / 2);
      e->kr = 1.0f / radius;
    }
    const float kurs = FRichtung + dreh / 2;
    e->b = Raster({FPunkt.x + sehne * std::cos(kurs), FPunkt.y + sehne * std::sin(kurs), FPunkt.z + s * Steigung});
    e->spTrass = vMax;
    e->Volt = 1;
    e->Drahthoehe = 5.5f;
    e->Oberbau = "Schotter";
    for (bool norm : {true, false}) {
      TInfoEineRichtung& info = *e->InfoRichtung(norm, true);
      info.vMax = vMax;
      info.km = norm ? FKm : FKm + s / 1000;
      info.pos = norm;
    }
    if (FVorgaenger) {
      FVorgaenger->LadeInfo->NachNorm.push_back(e->Nr);
      e->LadeInfo->NachGegen.push_back(FVorgaenger->Nr);
      // Back along the chain is against each element's normal direction.
      e->AnschlussBitSetzen(false, 1, true);
    }
    FVerlauf.emplace_back(FWeg, e.get());
    FWeg += s;
    FKm += s / 1000;
    FPunkt = e->b;
    FRichtung += dreh;
    FVorgaenger = e.get();
    FStrecke.ElementHinzufuegen(std::move(e));
  }

  TStrecke& FStrecke;
  int32_t& FNr;
  Vector3 FPunkt;
  float FRichtung;
  float FKm;
  TStreckenelement* FVorgaenger = nullptr;
  float FWeg = 0;
  std::vector<std::pair<float, TStreckenelement*>> FVerlauf;
};

// A signal built from templates, standing 3 m right of the track where
// travel in `richtung` leaves `e`: there its aspect's events (the magnets)
// reach a passing train, and there the look-ahead puts its stop point.
// The coupled-signal reference names the module itself, as the reader sets it.
void Signal(TStreckenelement* e, bool richtung, std::initializer_list<const char*> vorlagen, const std::string& ort,
            const std::string& name, const std::string& stellwerk, const std::string& modul) {
  auto s = std::make_unique<TSignal>();
  for (const char* v : vorlagen) {
    s->AusDateiLaden(std::string("Signale\\Demo\\") + v + ".signal.xml", platform::gfx::Matrix{},
                     platform::gfx::Matrix{}, false);
  }
  s->NameBetriebsstelle = ort;
  s->Signalname = name;
  s->Stellwerk = stellwerk;
  s->KoppelSignal = {modul, true};
  const Vector3 b = e->EndPunkt(richtung);
  const Vector3 richtungsvektor = platform::gfx::normalize(b - e->AnfangsPunkt(richtung));
  const Vector3 rechts{richtungsvektor.y, -richtungsvektor.x, 0};
  s->Position = Raster(b + rechts * 3.0f);
  s->Winkel = {0, 0, std::atan2(richtungsvektor.y, richtungsvektor.x)};
  e->InfoRichtung(richtung, true)->Signal = std::move(s);
}

// Platform events over `elemente` (in normal order): start, middle and end
// on the right in the normal direction, the same on the left against it
// (with `links` the platform lies on the left in the normal direction).
void BahnsteigStrecke(const std::vector<TStreckenelement*>& elemente, const std::string& name, bool links = false) {
  const size_t n = elemente.size();
  const int32_t rechts = 1000007, gegenueber = 1000010;
  const int32_t norm = links ? gegenueber : rechts, gegen = links ? rechts : gegenueber;
  elemente.front()->InfoRichtung(true, true)->Ereignisse.push_back({norm, 0, name});
  elemente[n / 2]->InfoRichtung(true, true)->Ereignisse.push_back({norm + 1, 0, name});
  elemente.back()->InfoRichtung(true, true)->Ereignisse.push_back({norm + 2, 0, name});
  elemente.back()->InfoRichtung(false, true)->Ereignisse.push_back({gegen, 0, name});
  elemente[n / 2]->InfoRichtung(false, true)->Ereignisse.push_back({gegen + 1, 0, name});
  elemente.front()->InfoRichtung(false, true)->Ereignisse.push_back({gegen + 2, 0, name});
}

// The booklet's station row: event 6 "Buchfahrplaneintrag" where travel in
// `richtung` passes `e`, with the station's importance as its value.
void Buchfahrplaneintrag(TStreckenelement* e, bool richtung, const std::string& station) {
  e->InfoRichtung(richtung, true)->Ereignisse.push_back({6, 2, station});
}

// Lays `anzahl` elements of `laenge` each and returns them.
std::vector<TStreckenelement*> Gleis(TGleisleger& leger, int anzahl, float laenge) {
  std::vector<TStreckenelement*> elemente;
  for (int i = 0; i < anzahl; ++i) {
    leger.Legen(laenge, 0, laenge);
    elemente.push_back(leger.Letztes());
  }
  return elemente;
}

void Referenz(TStrecke& s, int32_t nr, const TStreckenelement* e, bool norm, uint8_t typ, const std::string& info) {
  auto r = std::make_unique<TReferenzPkt>();
  r->ReferenzNr = nr;
  r->StrElement = e->Nr;
  r->StrNorm = norm;
  r->RefTyp = typ;
  r->Info = info;
  s.Referenzpunkte.push_back(std::move(r));
}

void Standort(TStrecke& s, Vector3 p, Vector3 ziel, const std::string& text) {
  auto st = std::make_unique<TStandort>();
  st->p = p;
  st->lookat = ziel;
  st->up = {p.x, p.y, p.z + 1};
  st->StrInfo = text;
  s.Standorte.push_back(std::move(st));
}

void Grunddaten(TStrecke& s, int32_t utmWE, const std::string& beschreibung) {
  s.Leeren();
  // The sky dome with the demo's pictures.
  s.Himmelsmodell = 2;
  s.SkyDome = TSkydomeInitInfo{};
  s.UTMSetzen({5500, utmWE, 32, "U"});
  s.Beschreibung = {beschreibung};
  s.Info.Beschreibung = beschreibung;
  s.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
}

constexpr const char* NordheimDatei = "Strecken\\Demo\\Nordheim.st3";
constexpr const char* SuedtalDatei = "Strecken\\Demo\\Suedtal.st3";

// Where Nordheim's line ends, in Nordheim's coordinates, and its heading.
struct TGrenze {
  Vector3 Punkt;
  float Richtung = 0;
  float Km = 0;
};

bool Nordheim(const std::string& ordner, TGrenze& grenze) {
  TStrecke s;
  Grunddaten(s, 500, "Demo-Strecke, Modul Nordheim: Bahnhof mit Abstellgleisen und Strecke nach Osten");
  int32_t nr = 1;
  constexpr float kmAnfang = 9.8f;
  TGleisleger leger(s, nr, {0, 0, 120}, 0, kmAnfang);
  leger.vMax = 40 * kmhStrecke;
  const std::vector<TStreckenelement*> anfang = Gleis(leger, 2, 50);
  leger.Legen(25, 0, 25);
  TStreckenelement* weiche1 = leger.Letztes();
  weiche1->Oberbau = "Weiche";
  const Vector3 abzweig = leger.Punkt();
  const float km = anfang.front()->InfoNorm->km + 0.125f;

  // Main track through the platform, then the line.
  leger.vMax = 60 * kmhStrecke;
  const std::vector<TStreckenelement*> bahnsteig = Gleis(leger, 3, 60);
  BahnsteigStrecke(bahnsteig, "Nordheim");
  leger.vMax = 100 * kmhStrecke;
  leger.Legen(200);
  leger.Steigung = 0.005f;
  leger.Legen(400, 800, 25);
  leger.Steigung = 0;
  leger.vMax = 120 * kmhStrecke;
  leger.Legen(300);
  leger.Steigung = -0.008f;
  leger.vMax = 80 * kmhStrecke;
  leger.Legen(300, -1200, 25);
  leger.Steigung = 0;
  leger.vMax = 120 * kmhStrecke;
  leger.Legen(550);
  TStreckenelement* ende = leger.Letztes();
  grenze = {leger.Punkt(), leger.Richtung(), leger.Km()};
  ende->LadeInfo->NachNormModul.push_back({1, SuedtalDatei});
  Referenz(s, 1, ende, true, 1, "Modulgrenze nach Suedtal");

  // The siding: off the switch to the right, then parallel; a second
  // switch splits it into two sidings that end at buffer stops.
  TGleisleger abstell(s, nr, abzweig, 0, km);
  abstell.vMax = 30 * kmhStrecke;
  abstell.AbzweigVon(weiche1);
  abstell.Legen(30, -190, 15);
  abstell.Legen(30, 190, 15);
  abstell.Legen(25, 0, 25);
  TStreckenelement* weiche2 = abstell.Letztes();
  weiche2->Oberbau = "Weiche";
  const Vector3 abzweig2 = abstell.Punkt();
  const float km2 = weiche2->InfoNorm->km + 0.025f;
  Gleis(abstell, 3, 50);
  TStreckenelement* gleis3 = abstell.Letztes();
  TGleisleger abstell2(s, nr, abzweig2, 0, km2);
  abstell2.vMax = 30 * kmhStrecke;
  abstell2.AbzweigVon(weiche2);
  abstell2.Legen(30, -190, 15);
  abstell2.Legen(30, 190, 15);
  Gleis(abstell2, 2, 50);

  // West of the platform track, behind Z, the track runs on for 300 m more
  // (numbered after the others, so that the elements before keep their numbers).
  constexpr float durchrutschweg = 300;
  TGleisleger westen(s, nr, {-durchrutschweg, 0, 120}, 0, kmAnfang - durchrutschweg / 1000);
  westen.vMax = 40 * kmhStrecke;
  westen.Legen(durchrutschweg);
  TStreckenelement* westende = westen.Letztes();
  westende->LadeInfo->NachNorm.push_back(anfang.front()->Nr);
  anfang.front()->LadeInfo->NachGegen.push_back(westende->Nr);
  anfang.front()->AnschlussBitSetzen(false, 1, true);

  // Exit A with the distant signal of block signal 12, entry F with its
  // distant signal f 1000 m out, block signal 12 with a speed plate.
  Signal(leger.Bei(305), true, {"Hauptsignal_Zs1", "Vorsignal"}, "Nordheim", "A", "Nf", NordheimDatei);
  Signal(leger.Bei(455), false, {"Hauptsignal"}, "Nordheim", "F", "Nf", NordheimDatei);
  Signal(leger.Bei(1480), false, {"Vorsignal"}, "Nordheim", "f", "Nf", NordheimDatei);
  Signal(leger.Bei(1205), true, {"Hauptsignal", "Geschwindigkeitstafel"}, "Nordheim", "12", "Bk", NordheimDatei);
  // The 500 Hz magnets 250 m before block signal 12 and before F.
  Signal(leger.Bei(955), true, {"PZB500Hz"}, "Nordheim", "12 500Hz", "Bk", NordheimDatei);
  Signal(leger.Bei(730), false, {"PZB500Hz"}, "Nordheim", "F 500Hz", "Nf", NordheimDatei);
  // Z closes the platform track at its west end: trains from Suedtal end before it.
  Signal(bahnsteig.front(), false, {"Hauptsignal"}, "Nordheim", "Z", "Nf", NordheimDatei);
  // The station's booklet row: for trains leaving, just behind the exit
  // signal (the booklet starts there); for trains arriving, on the platform.
  Buchfahrplaneintrag(leger.Bei(355), true, "Nordheim");
  Buchfahrplaneintrag(bahnsteig[1], false, "Nordheim");
  leger.Bei(405)->InfoRichtung(true, true)->Ereignisse.push_back({1003001, 0, ""});  // LZB-Anfang
  s.Landschaft = {"Strecken\\Demo\\Nordheim.ls3", false};

  Referenz(s, 2, anfang.front(), true, 0, "Nordheim Gleis 1");
  Referenz(s, 3, gleis3, false, 0, "Nordheim Abstellgleis 3");
  Referenz(s, 4, abstell2.Letztes(), false, 0, "Nordheim Abstellgleis 4");
  Referenz(s, 5, weiche1, true, 3, "Nordheim Weiche 1");
  Referenz(s, 6, weiche2, true, 3, "Nordheim Weiche 2");
  Standort(s, {150, -25, 125}, {250, 0, 120}, "Bahnhof Nordheim");
  Standort(s, {grenze.Punkt.x - 300, grenze.Punkt.y + 40, grenze.Punkt.z + 8}, grenze.Punkt, "Strecke vor Suedtal");
  return s.SpeichernDatei(ordner, NordheimDatei, nullptr) == XMLErgebnisOK;
}

bool Suedtal(const std::string& ordner, const TGrenze& grenze) {
  TStrecke s;
  Grunddaten(s, 502, "Demo-Strecke, Modul Suedtal: Strecke von Nordheim in den Endbahnhof Suedtal");
  int32_t nr = 1;
  // This module's origin lies 2 km east of Nordheim's.
  const Vector3 start{grenze.Punkt.x - 2000, grenze.Punkt.y, grenze.Punkt.z};
  TGleisleger leger(s, nr, start, grenze.Richtung, grenze.Km);
  leger.vMax = 120 * kmhStrecke;
  leger.Legen(300);
  TStreckenelement* anfang = s.Element(1);
  anfang->LadeInfo->NachGegenModul.push_back({1, NordheimDatei});
  // Back into Nordheim runs against its boundary element's normal direction.
  anfang->AnschlussBitSetzen(false, 1, true);
  Referenz(s, 1, anfang, false, 1, "Modulgrenze nach Nordheim");
  leger.Steigung = 0.004f;
  leger.Legen(500, 1000, 25);
  leger.Steigung = 0;
  leger.Legen(500);
  leger.vMax = 80 * kmhStrecke;
  leger.Steigung = -0.006f;
  leger.Legen(300, -600, 25);
  leger.Steigung = 0;
  // The station: a switch, track 1 straight on and track 2 to the left,
  // each with its platform, an exit signal N1 / N2 towards Nordheim where
  // the platform ends and a signal Z1 / Z2 closing it at its other end.
  // Track 1's platform begins at the switch, track 2's where it runs
  // parallel again 60 m on: each exit signal stands beside its own track.
  // Both at the switch, they stood on one spot, and a driver on track 2 saw
  // N1's lamps over his own signal's.
  leger.vMax = 40 * kmhStrecke;
  leger.Legen(25, 0, 25);
  TStreckenelement* weiche = leger.Letztes();
  weiche->Oberbau = "Weiche";
  const Vector3 abzweig = leger.Punkt();
  const float km = weiche->InfoNorm->km + 0.025f;
  leger.vMax = 60 * kmhStrecke;
  const std::vector<TStreckenelement*> bahnsteig = Gleis(leger, 3, 60);
  BahnsteigStrecke(bahnsteig, "Suedtal");
  leger.vMax = 30 * kmhStrecke;
  leger.Legen(50);
  TGleisleger gleis2(s, nr, abzweig, leger.Richtung(), km);
  gleis2.vMax = 40 * kmhStrecke;
  gleis2.AbzweigVon(weiche);
  gleis2.Legen(30, 190, 15);
  gleis2.Legen(30, -190, 15);
  gleis2.vMax = 60 * kmhStrecke;
  const std::vector<TStreckenelement*> bahnsteig2 = Gleis(gleis2, 3, 60);
  BahnsteigStrecke(bahnsteig2, "Suedtal", true);
  gleis2.vMax = 30 * kmhStrecke;
  gleis2.Legen(30);
  // Behind Z1 and Z2 both tracks run on for 300 m more (numbered after the
  // others, so that the elements before keep their numbers); trains that
  // start in Suedtal are placed from their ends.
  leger.Legen(300);
  gleis2.Legen(300);
  Referenz(s, 2, leger.Letztes(), false, 0, "Suedtal Gleis 1");
  Referenz(s, 3, gleis2.Letztes(), false, 0, "Suedtal Gleis 2");
  Referenz(s, 4, weiche, true, 3, "Suedtal Weiche 1");
  // Entry A with its distant signal a.
  Signal(leger.Bei(1250), true, {"Hauptsignal", "Geschwindigkeitstafel"}, "Suedtal", "A", "Sf", SuedtalDatei);
  Signal(leger.Bei(250), true, {"Vorsignal"}, "Suedtal", "a", "Sf", SuedtalDatei);
  Signal(leger.Bei(1000), true, {"PZB500Hz"}, "Suedtal", "A 500Hz", "Sf", SuedtalDatei);
  Signal(bahnsteig.front(), false, {"Hauptsignal"}, "Suedtal", "N1", "Sf", SuedtalDatei);
  Signal(bahnsteig2.front(), false, {"Hauptsignal"}, "Suedtal", "N2", "Sf", SuedtalDatei);
  Signal(bahnsteig.back(), true, {"Hauptsignal"}, "Suedtal", "Z1", "Sf", SuedtalDatei);
  Signal(bahnsteig2.back(), true, {"Hauptsignal"}, "Suedtal", "Z2", "Sf", SuedtalDatei);
  // Arriving on either platform track; leaving over the switch behind the exit signals.
  Buchfahrplaneintrag(bahnsteig[1], true, "Suedtal");
  Buchfahrplaneintrag(bahnsteig2[1], true, "Suedtal");
  Buchfahrplaneintrag(weiche, false, "Suedtal");
  leger.Bei(1300)->InfoRichtung(true, true)->Ereignisse.push_back({3002, 0, ""});  // LZB-Ende
  s.Landschaft = {"Strecken\\Demo\\Suedtal.ls3", false};
  const Vector3 p = bahnsteig.front()->g;
  Standort(s, {p.x + 60, p.y + 30, p.z + 6}, bahnsteig.back()->b, "Bahnhof Suedtal");
  return s.SpeichernDatei(ordner, SuedtalDatei, nullptr) == XMLErgebnisOK;
}

}  // namespace

bool DemoStreckeSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Strecken/Demo/");
  TGrenze grenze;
  return Nordheim(ordner, grenze) && Suedtal(ordner, grenze);
}
