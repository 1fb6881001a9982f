// The interlocking routes of the demo station Nordheim, added to its module
// "Strecken\Demo\Nordheim.st3" as the route kind wrote it, with the
// registers (track sections) and reference points they name:
//   register 1  platform track, both directions
//   register 2  between the platform and the entry signal F, both directions
//   register 3  from F to block signal 12, eastwards
//   register 4  from block signal 12 to the module border, eastwards
// Routes (train routes): "F-Gleis1" entry from F into the platform track
// (switch 1 straight, F at 40 km/h, its distant signal f expecting 40);
// "A-12" exit from the platform to block signal 12; "12-Suedtal" through
// from block signal 12 to the border towards Suedtal (the exit signal A
// shows 12's aspect as its distant signal). Entry and exit share register 2.
#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/StwFahrstrasse.h"

namespace {

constexpr const char* Modul = "Strecken\\Demo\\Nordheim.st3";

struct TStelle {
  int32_t Nr = 0;
  bool Richtung = true;
};

TStelle SignalStelle(const TStrecke& s, const char* name) {
  TSignal* sig = nullptr;
  TStreckenelement* e = nullptr;
  bool r = true;
  s.SignalSuchen("Nordheim", name, sig, e, r);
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

void Referenz(TStrecke& s, int32_t nr, TStelle stelle, uint8_t typ, const std::string& info) {
  auto r = std::make_unique<TReferenzPkt>();
  r->ReferenzNr = nr;
  r->StrElement = stelle.Nr;
  r->StrNorm = stelle.Richtung;
  r->RefTyp = typ;
  r->Info = info;
  s.Referenzpunkte.push_back(std::move(r));
}

template <class T = TVektorElementReferenzExtern>
T Ref(uint32_t nr) {
  T r;
  r.Nr = nr;
  r.Modul = Modul;
  return r;
}

TStwFahrstrasse& Fahrstrasse(TStrecke& s, const std::string& name, const std::string& strecke, uint32_t start,
                             uint32_t ziel, std::initializer_list<uint32_t> register_) {
  auto f = std::make_unique<TStwFahrstrasse>();
  f->FahrstrName = name;
  f->FahrstrStrecke = strecke;
  f->FahrstrTyp = 2;
  f->FahrstrStart = Ref(start);
  f->FahrstrZiel = Ref(ziel);
  for (uint32_t r : register_) f->FahrstrRegister.push_back(Ref(r));
  s.Fahrstrassen.push_back(std::move(f));
  return *s.Fahrstrassen.back();
}

void Hsig(TStwFahrstrasse& f, uint32_t ref, int32_t zeile) {
  auto h = Ref<TStwHsigSignalSchaltung>(ref);
  h.FahrstrSignalZeile = zeile;
  f.FahrstrSignal.push_back(h);
}

void Vsig(TStwFahrstrasse& f, uint32_t ref, int32_t spalte) {
  auto v = Ref<TStwVsigSignalSchaltung>(ref);
  v.FahrstrSignalSpalte = spalte;
  f.FahrstrVSignal.push_back(v);
}

}  // namespace

bool DemoFahrstrassenSchreiben(const std::string& ordner) {
  // One copy is linked to find the way; the other, unlinked, keeps its links
  // into Suedtal and is saved.
  TStrecke weg, s;
  platform::gfx::Vector3 versatz;
  if (weg.Laden(Modul, {}, false, versatz) != XMLErgebnisOK || s.Laden(Modul, {}, false, versatz) != XMLErgebnisOK) {
    return false;
  }
  weg.NachfolgerVerknuepfen();
  const TStelle a = SignalStelle(weg, "A"), f = SignalStelle(weg, "F"), b12 = SignalStelle(weg, "12"),
                vf = SignalStelle(weg, "f");
  const TReferenzPkt* weiche1 = weg.ReferenzPunkt(5, weg.EigeneDatei());
  if (!a.Nr || !f.Nr || !b12.Nr || !vf.Nr || !weiche1) return false;

  const std::vector<int32_t> bahnsteig = Abschnitt(weg, weiche1->StrElement, a.Nr, true);
  const std::vector<int32_t> einfahrt = Abschnitt(weg, a.Nr, f.Nr, true);
  const std::vector<int32_t> strecke = Abschnitt(weg, f.Nr, b12.Nr, true);
  const std::vector<int32_t> block = Abschnitt(weg, b12.Nr, 0, true);
  if (bahnsteig.size() < 2 || einfahrt.size() < 2 || strecke.size() < 2 || block.size() < 2) return false;
  // The platform track begins behind the switch.
  Register(s, {bahnsteig.begin() + 1, bahnsteig.end()}, 1, true);
  Register(s, einfahrt, 2, true);
  Register(s, strecke, 3, false);
  Register(s, {block.begin() + 1, block.end()}, 4, false);

  Referenz(s, 10, f, 4, "Einfahrsignal F");
  Referenz(s, 11, a, 4, "Ausfahrsignal A");
  Referenz(s, 12, b12, 4, "Blocksignal 12");
  Referenz(s, 13, vf, 4, "Vorsignal f");
  Referenz(s, 20, {bahnsteig.back(), false}, 2, "Register Bahnsteiggleis");
  Referenz(s, 21, {einfahrt.back(), false}, 2, "Register Einfahrgleis");
  Referenz(s, 22, {einfahrt[1], true}, 2, "Register Einfahrgleis");
  Referenz(s, 23, {strecke[1], true}, 2, "Register F - 12");
  Referenz(s, 24, {block[1], true}, 2, "Register 12 - Suedtal");
  Referenz(s, 30, {bahnsteig[1], false}, 5, "Auflösung Einfahrt");
  Referenz(s, 31, {einfahrt.front(), false}, 5, "Teilauflösung Einfahrt");
  Referenz(s, 32, b12, 5, "Auflösung Ausfahrt");
  Referenz(s, 33, {einfahrt[1], true}, 6, "Signalhaltfall A");
  Referenz(s, 34, {block[1], true}, 6, "Signalhaltfall 12");

  // Rows of the demo main signals: 1 proceed, 2 40 km/h; columns of the
  // distant signals: 1 expect proceed, 2 expect 40 km/h.
  TStwFahrstrasse& e = Fahrstrasse(s, "F-Gleis1", "Suedtal - Nordheim", 10, 30, {21, 20});
  auto w = Ref<TStwWeichenAbzweig>(5);
  w.FahrstrWeichenlage = 1;
  e.FahrstrWeiche.push_back(w);
  Hsig(e, 10, 2);
  Vsig(e, 13, 2);
  e.FahrstrTeilaufloesung.push_back(Ref(31));
  e.FahrstrAufloesung.push_back(Ref(30));

  TStwFahrstrasse& x = Fahrstrasse(s, "A-12", "Nordheim - Suedtal", 11, 12, {22, 23});
  Hsig(x, 11, 1);
  x.FahrstrSigHaltfall.push_back(Ref(33));
  x.FahrstrAufloesung.push_back(Ref(32));

  TStwFahrstrasse& d = Fahrstrasse(s, "12-Suedtal", "Nordheim - Suedtal", 12, 1, {24});
  Hsig(d, 12, 1);
  Vsig(d, 11, 1);
  d.FahrstrSigHaltfall.push_back(Ref(34));
  d.FahrstrAufloesung.push_back(Ref(1));

  return s.SpeichernDatei(ordner, Modul, nullptr) == XMLErgebnisOK;
}
