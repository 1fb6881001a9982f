// The interlocking routes of the demo route, added to its modules as the
// route kind wrote them, with the registers (track sections) and reference
// points they name.
//
// A train marks a register left when its tail leaves the first element of
// that register it ran over, and releasing a route frees the registers up to
// and including its release point. So each release point is the first
// element, in the direction of travel, of a register that begins where the
// part to be released ends: the next route's first register, or a register
// of one element of its own.
//
// Nordheim ("Strecken\\Demo\\Nordheim.st3"):
//   register 1  platform track, both directions
//   register 6  the element of the exit signal A behind the platform
//   register 2  between A and the entry signal F, both directions
//   register 3  from F to block signal 12, both directions
//   register 4  from block signal 12 to the module border, both directions
// Routes: "F-Gleis1" entry from F into the platform track up to Z (switch 1
// straight, F at 40 km/h, its distant signal f expecting 40); "A-12" exit
// from the platform to block signal 12; "12-Suedtal" through from block
// signal 12 to the border (the exit signal A shows 12's aspect as its
// distant signal); "12-A" from 12 on into Suedtal up to its entry signal A;
// "Gleis1-A", where trains starting in Nordheim enter the route. The routes
// that clear F and 12 also switch off the 500 Hz magnets before them.
//
// Suedtal ("Strecken\\Demo\\Suedtal.st3"):
//   register 1  the line from the border up to the entry signal A
//   register 2  from A up to the switch
//   register 5  the switch
//   register 3  the element of track 1 that ends at its exit signal N1,
//               register 4 that of track 2 at N2
// Routes: "A-Gleis1" and "A-Gleis2" entries into the tracks up to Z1 / Z2;
// "N1-F" and "N2-F" exits from the tracks through to Nordheim's entry
// signal F; "Gleis1-N1" and "Gleis2-N2", where trains starting in Suedtal
// enter the route; the entries switch off the 500 Hz magnet before A.
// Trains meet in Suedtal: one waits on a track until the other has arrived
// on the other track and cleared the line.
#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

namespace {

constexpr const char* NordheimFahrstrassen = "Strecken\\Demo\\Nordheim.st3";
constexpr const char* SuedtalFahrstrassen = "Strecken\\Demo\\Suedtal.st3";

struct TStelle {
  int32_t Nr = 0;
  bool Richtung = true;
};

TStelle SignalStelle(const TStrecke& s, const char* ort, const char* name) {
  TSignal* sig = nullptr;
  TStreckenelement* e = nullptr;
  bool r = true;
  s.SignalSuchen(ort, name, sig, e, r);
  return {e ? e->Nr : 0, r};
}

// The element numbers from `von` (included) up to `bis` (excluded; 0: to the
// end of the track) in direction `richtung`.
std::vector<int32_t> Abschnitt(const TStrecke& s, int32_t von, int32_t bis, bool richtung) {
  std::vector<int32_t> nummern;
  const TStreckenelement* e = s.Element(von);
  for (int i = 0; e && e->Nr != bis && i < 1000; ++i) {
    nummern.push_back(e->Nr);
    bool r = richtung;
    e = NachfolgerElement(e, richtung, r);
  }
  return nummern;
}

void Register(TStrecke& s, const std::vector<int32_t>& elemente, int32_t reg, bool beide) {
  for (int32_t n : elemente) {
    s.Element(n)->InfoRichtung(true, true)->Reg = reg;
    if (beide) s.Element(n)->InfoRichtung(false, true)->Reg = reg;
  }
}

void ReferenzFahrstrassen(TStrecke& s, int32_t nr, TStelle stelle, uint8_t typ, const std::string& info) {
  auto r = std::make_unique<TReferenzPkt>();
  r->ReferenzNr = nr;
  r->StrElement = stelle.Nr;
  r->StrNorm = stelle.Richtung;
  r->RefTyp = typ;
  r->Info = info;
  s.Referenzpunkte.push_back(std::move(r));
}

// A reference point: its number in a module.
struct TPunkt {
  uint32_t Nr = 0;
  const char* Modul = NordheimFahrstrassen;
};
TPunkt N(uint32_t nr) { return {nr, NordheimFahrstrassen}; }
TPunkt S(uint32_t nr) { return {nr, SuedtalFahrstrassen}; }

template <class T = TVektorElementReferenzExtern>
T Ref(TPunkt p) {
  T r;
  r.Nr = p.Nr;
  r.Modul = p.Modul;
  return r;
}

TStwFahrstrasse& Fahrstrasse(TStrecke& s, const std::string& name, const std::string& strecke, TPunkt start,
                             TPunkt ziel, std::initializer_list<TPunkt> register_) {
  auto f = std::make_unique<TStwFahrstrasse>();
  f->FahrstrName = name;
  f->FahrstrStrecke = strecke;
  f->FahrstrTyp = 2;
  f->FahrstrStart = Ref(start);
  f->FahrstrZiel = Ref(ziel);
  for (TPunkt r : register_) f->FahrstrRegister.push_back(Ref(r));
  s.Fahrstrassen.push_back(std::move(f));
  return *s.Fahrstrassen.back();
}

void Hsig(TStwFahrstrasse& f, TPunkt ref, int32_t zeile) {
  auto h = Ref<TStwHsigSignalSchaltung>(ref);
  h.FahrstrSignalZeile = zeile;
  f.FahrstrSignal.push_back(h);
}

void Vsig(TStwFahrstrasse& f, TPunkt ref, int32_t spalte) {
  auto v = Ref<TStwVsigSignalSchaltung>(ref);
  v.FahrstrSignalSpalte = spalte;
  f.FahrstrVSignal.push_back(v);
}

void Weiche(TStwFahrstrasse& f, TPunkt ref, int32_t lage) {
  auto w = Ref<TStwWeichenAbzweig>(ref);
  w.FahrstrWeichenlage = lage;
  f.FahrstrWeiche.push_back(w);
}

// The column of the signal `name` that expects `v` (m/s, -1 proceed): a
// signal merged from a main and a distant signal orders its columns by its
// templates, not as the plain distant signal does.
int32_t SpalteFuer(const TStrecke& s, const char* ort, const char* name, float v) {
  TSignal* sig = nullptr;
  TStreckenelement* e = nullptr;
  bool r = true;
  if (!s.SignalSuchen(ort, name, sig, e, r)) return -1;
  for (size_t i = 0; i < sig->Spalten.size(); ++i) {
    if (sig->Spalten[i] == v) return static_cast<int32_t>(i);
  }
  return -1;
}

// Loads a module twice: one copy is linked to find the way; the other,
// unlinked, keeps its links into the other module and is saved.
bool ModulLaden(const char* modul, TStrecke& weg, TStrecke& s) {
  platform::gfx::Vector3 versatz;
  if (weg.Laden(modul, {}, false, versatz) != XMLErgebnisOK || s.Laden(modul, {}, false, versatz) != XMLErgebnisOK) {
    return false;
  }
  weg.NachfolgerVerknuepfen();
  return true;
}

bool NordheimSchreiben(const std::string& ordner) {
  TStrecke weg, s;
  if (!ModulLaden(NordheimFahrstrassen, weg, s)) return false;
  const TStelle a = SignalStelle(weg, "Nordheim", "A"), f = SignalStelle(weg, "Nordheim", "F"),
                b12 = SignalStelle(weg, "Nordheim", "12"), vf = SignalStelle(weg, "Nordheim", "f"),
                z = SignalStelle(weg, "Nordheim", "Z"), m12 = SignalStelle(weg, "Nordheim", "12 500Hz"),
                mf = SignalStelle(weg, "Nordheim", "F 500Hz");
  const TReferenzPkt* weiche1 = weg.ReferenzPunkt(5, weg.EigeneDatei());
  if (!a.Nr || !f.Nr || !b12.Nr || !vf.Nr || !z.Nr || !m12.Nr || !mf.Nr || !weiche1) return false;

  const std::vector<int32_t> bahnsteig = Abschnitt(weg, weiche1->StrElement, a.Nr, true);
  const std::vector<int32_t> einfahrt = Abschnitt(weg, a.Nr, f.Nr, true);
  const std::vector<int32_t> strecke = Abschnitt(weg, f.Nr, b12.Nr, true);
  const std::vector<int32_t> block = Abschnitt(weg, b12.Nr, 0, true);
  if (bahnsteig.size() < 2 || einfahrt.size() < 2 || strecke.size() < 2 || block.size() < 2) return false;
  // The platform track begins behind the switch.
  Register(s, {bahnsteig.begin() + 1, bahnsteig.end()}, 1, true);
  Register(s, {einfahrt.front()}, 6, true);
  Register(s, {einfahrt.begin() + 1, einfahrt.end()}, 2, true);
  Register(s, strecke, 3, true);
  Register(s, {block.begin() + 1, block.end()}, 4, true);

  ReferenzFahrstrassen(s, 10, f, 4, "Einfahrsignal F");
  ReferenzFahrstrassen(s, 11, a, 4, "Ausfahrsignal A");
  ReferenzFahrstrassen(s, 12, b12, 4, "Blocksignal 12");
  ReferenzFahrstrassen(s, 13, vf, 4, "Vorsignal f");
  ReferenzFahrstrassen(s, 14, z, 4, "Gleisabschluss Z");
  ReferenzFahrstrassen(s, 15, m12, 4, "500-Hz-Magnet vor 12");
  ReferenzFahrstrassen(s, 16, mf, 4, "500-Hz-Magnet vor F");
  ReferenzFahrstrassen(s, 20, {bahnsteig.back(), false}, 2, "Register Bahnsteiggleis");
  ReferenzFahrstrassen(s, 21, {einfahrt.back(), false}, 2, "Register Einfahrgleis");
  ReferenzFahrstrassen(s, 22, {einfahrt[1], true}, 2, "Register Einfahrgleis");
  ReferenzFahrstrassen(s, 23, {strecke[1], true}, 2, "Register F - 12");
  ReferenzFahrstrassen(s, 24, {block[1], true}, 2, "Register 12 - Suedtal");
  ReferenzFahrstrassen(s, 25, {einfahrt.front(), true}, 2, "Register Ausfahrsignal A");
  ReferenzFahrstrassen(s, 31, {einfahrt.front(), false}, 5, "Teilauflösung Einfahrt");
  ReferenzFahrstrassen(s, 32, {block[1], true}, 5, "Auflösung Ausfahrt");
  ReferenzFahrstrassen(s, 35, {einfahrt.back(), false}, 5, "Auflösung Einfahrt aus Suedtal");
  ReferenzFahrstrassen(s, 33, {einfahrt[1], true}, 6, "Signalhaltfall A");
  ReferenzFahrstrassen(s, 34, {block[1], true}, 6, "Signalhaltfall 12");

  // Rows of the demo main signals: 1 proceed, 2 40 km/h; columns of the
  // distant signals and the 500 Hz magnets: 1 expect proceed, 2 expect
  // 40 km/h (A's, merged, are looked up).
  TStwFahrstrasse& e = Fahrstrasse(s, "F-Gleis1", "Suedtal - Nordheim", N(10), N(14), {N(21), N(25), N(20)});
  Weiche(e, N(5), 1);
  Hsig(e, N(10), 2);
  Vsig(e, N(13), 2);
  Vsig(e, N(16), 2);
  // The route ends on the platform track: the train leaving the route
  // releases the entry behind it (once its tail has left A's element); the
  // rest when it is taken off there.
  e.FahrstrTeilaufloesung.push_back(Ref(N(31)));

  TStwFahrstrasse& x = Fahrstrasse(s, "A-12", "Nordheim - Suedtal", N(11), N(12), {N(22), N(23)});
  Hsig(x, N(11), 1);
  x.FahrstrSigHaltfall.push_back(Ref(N(33)));
  // Released once the tail has passed block signal 12: earlier, the release
  // would put the 500 Hz magnet before 12 back into action in front of the train.
  x.FahrstrAufloesung.push_back(Ref(N(32)));

  TStwFahrstrasse& d = Fahrstrasse(s, "12-Suedtal", "Nordheim - Suedtal", N(12), N(1), {N(24)});
  Hsig(d, N(12), 1);
  // A shows 12's aspect: proceed.
  const int32_t aFahrt = SpalteFuer(weg, "Nordheim", "A", -1);
  if (aFahrt < 0) return false;
  Vsig(d, N(11), aFahrt);
  Vsig(d, N(15), 1);
  d.FahrstrSigHaltfall.push_back(Ref(N(34)));
  d.FahrstrAufloesung.push_back(Ref(N(1)));

  TStwFahrstrasse& b = Fahrstrasse(s, "12-A", "Nordheim - Suedtal", N(12), S(10), {N(24), S(20)});
  Hsig(b, N(12), 1);
  Vsig(b, N(11), aFahrt);
  Vsig(b, N(15), 1);
  b.FahrstrSigHaltfall.push_back(Ref(N(34)));
  // Released once the tail has passed Suedtal's entry signal.
  b.FahrstrAufloesung.push_back(Ref(S(21)));

  TStwFahrstrasse& g = Fahrstrasse(s, "Gleis1-A", "Nordheim", N(2), N(11), {N(20), N(25)});
  Weiche(g, N(5), 1);
  // Released once the train has left through A (the exit's section).
  g.FahrstrAufloesung.push_back(Ref(N(11)));

  return s.SpeichernDatei(ordner, NordheimFahrstrassen, nullptr) == XMLErgebnisOK;
}

bool SuedtalSchreiben(const std::string& ordner) {
  TStrecke weg, s;
  if (!ModulLaden(SuedtalFahrstrassen, weg, s)) return false;
  const TStelle a = SignalStelle(weg, "Suedtal", "A"), n1 = SignalStelle(weg, "Suedtal", "N1"),
                n2 = SignalStelle(weg, "Suedtal", "N2"), z1 = SignalStelle(weg, "Suedtal", "Z1"),
                z2 = SignalStelle(weg, "Suedtal", "Z2"), ma = SignalStelle(weg, "Suedtal", "A 500Hz");
  const TReferenzPkt* grenze = weg.ReferenzPunkt(1, weg.EigeneDatei());
  const TReferenzPkt* weiche = weg.ReferenzPunkt(4, weg.EigeneDatei());
  if (!a.Nr || !n1.Nr || !n2.Nr || !z1.Nr || !z2.Nr || !ma.Nr || !grenze || !weiche) return false;
  const std::vector<int32_t> linie = Abschnitt(weg, grenze->StrElement, a.Nr, true);
  const std::vector<int32_t> vorfeld = Abschnitt(weg, a.Nr, weiche->StrElement, true);
  if (linie.size() < 2 || vorfeld.size() < 2) return false;
  Register(s, linie, 1, true);
  Register(s, vorfeld, 2, true);
  Register(s, {weiche->StrElement}, 5, true);
  Register(s, {n1.Nr}, 3, true);
  Register(s, {n2.Nr}, 4, true);

  ReferenzFahrstrassen(s, 10, a, 4, "Einfahrsignal A");
  ReferenzFahrstrassen(s, 11, n1, 4, "Ausfahrsignal N1");
  ReferenzFahrstrassen(s, 12, n2, 4, "Ausfahrsignal N2");
  ReferenzFahrstrassen(s, 13, z1, 4, "Gleisabschluss Z1");
  ReferenzFahrstrassen(s, 14, z2, 4, "Gleisabschluss Z2");
  ReferenzFahrstrassen(s, 15, ma, 4, "500-Hz-Magnet vor A");
  ReferenzFahrstrassen(s, 20, {linie.back(), true}, 2, "Register Strecke");
  ReferenzFahrstrassen(s, 21, {vorfeld.front(), true}, 2, "Register Einfahrt");
  ReferenzFahrstrassen(s, 22, {weiche->StrElement, true}, 2, "Register Weiche");
  ReferenzFahrstrassen(s, 23, {n1.Nr, true}, 2, "Register Gleis 1");
  ReferenzFahrstrassen(s, 24, {n2.Nr, true}, 2, "Register Gleis 2");
  ReferenzFahrstrassen(s, 31, {n1.Nr, false}, 5, "Auflösung Gleis 1");
  ReferenzFahrstrassen(s, 32, {n2.Nr, false}, 5, "Auflösung Gleis 2");

  struct TGleis {
    const char* Nr;
    TPunkt Start, Ziel, Ausfahrt, Register, Aufloesung;
    int32_t Lage;
  };
  for (const TGleis& t : {TGleis{"1", S(2), S(13), S(11), S(23), S(31), 1}, {"2", S(3), S(14), S(12), S(24), S(32), 2}}) {
    const std::string gleis = std::string("Gleis") + t.Nr;
    TStwFahrstrasse& ein = Fahrstrasse(s, "A-" + gleis, "Nordheim - Suedtal", S(10), t.Ziel, {S(21), S(22), t.Register});
    Weiche(ein, S(4), t.Lage);
    Hsig(ein, S(10), 2);
    Vsig(ein, S(15), 2);
    TStwFahrstrasse& aus = Fahrstrasse(s, std::string("N") + t.Nr + "-F", "Suedtal - Nordheim", t.Ausfahrt, N(10),
                                       {S(22), S(21), S(20), N(24), N(23)});
    Weiche(aus, S(4), t.Lage);
    Hsig(aus, t.Ausfahrt, 1);
    // Released once the tail has passed Nordheim's entry signal F: earlier,
    // the release would put F's 500 Hz magnet back into action in front of it.
    aus.FahrstrAufloesung.push_back(Ref(N(35)));
    TStwFahrstrasse& start = Fahrstrasse(s, gleis + "-N" + t.Nr, "Suedtal", t.Start, t.Ausfahrt, {t.Register});
    start.FahrstrAufloesung.push_back(Ref(t.Aufloesung));
  }
  return s.SpeichernDatei(ordner, SuedtalFahrstrassen, nullptr) == XMLErgebnisOK;
}

}  // namespace

bool DemoFahrstrassenSchreiben(const std::string& ordner) { return NordheimSchreiben(ordner) && SuedtalSchreiben(ordner); }
