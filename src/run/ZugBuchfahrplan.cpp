// The booklet of a train generated from the route: the chain of
// interlocking routes through the signals of its timetable is searched, and
// every element along each route goes to the booklet builder. No route is
// set: for the walk along a route its switches are laid as the route has
// them and put back afterwards, so a booklet asked for during a run gives
// the same rows whether the route is free, set or held by another train, and
// leaves signals, sections and switches as they were. Routes on the regular
// and opposite track form a second section unless the simple form is asked
// for.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"
#include "run/Buchfahrplan.h"
#include "run/BuchfahrplanDll.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Referenzpunkte.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

constexpr int32_t kMaxElemente = 10001;
constexpr float kNeigungsfenster = 1000.0f;
constexpr int32_t kMaxKette = 10000;

TSignal* SignalAnZugBuchfahrplan(const TStreckenelement* e, bool richtung) {
  const TInfoEineRichtung* info = e ? e->InfoRichtung(richtung) : nullptr;
  return info ? info->Signal.get() : nullptr;
}

// The main signal of the route type `typ` at a reference; none.
TSignal* Hauptsignal(const TVektorElementReferenzExtern& ref, uint8_t typ) {
  if (!ref.Element || typ > 31 || !ref.Element->HatHsig(ref.Richtung, 1u << typ)) return nullptr;
  return SignalAnZugBuchfahrplan(ref.Element, ref.Richtung);
}

// Calls `f` for every element after the route's start element up to and
// including its target (at most kMaxElemente), following the switches as
// they stand.
template <class F>
void RouteAblaufen(const TStwFahrstrasse& r, F&& f) {
  const TStreckenelement* e = r.FahrstrStart.Element;
  bool richtung = r.FahrstrStart.Richtung;
  for (int32_t n = 0; e && e != r.FahrstrZiel.Element && n < kMaxElemente; ++n) {
    bool nr = richtung;
    e = NachfolgerElement(e, richtung, nr);
    richtung = nr;
    if (e) f(*e, richtung);
  }
}

// The switches of a route laid as the route has them, for the walk along
// it, and put back as they lay when the walk is done. The route itself is
// not set: no signal changes, no section is reserved and no switch is left
// moved, so a booklet asked for during a run leaves the interlocking and the
// trains on it as they were, and a route that is occupied or set for
// another train is walked as it leads all the same.
class TWeichenFuerDenWeg {
 public:
  explicit TWeichenFuerDenWeg(const TStwFahrstrasse& r) {
    for (const TStwWeichenAbzweig& w : r.FahrstrWeiche) {
      if (!w.Element) continue;
      Legen(*w.Element, w.Richtung, w.FahrstrWeichenlage);
      // A coupled switch moves with it, as it does when the route is set.
      const TInfoEineRichtung* info = w.Element->InfoRichtung(w.Richtung);
      TStreckenelement* koppel = info && info->KoppelWeicheNr != 0 && w.Element->Strecke
                                     ? w.Element->Strecke->Element(info->KoppelWeicheNr)
                                     : nullptr;
      if (koppel) Legen(*koppel, info->KoppelWeicheNorm, w.FahrstrWeichenlage);
    }
  }
  ~TWeichenFuerDenWeg() {
    for (auto it = FAlt.rbegin(); it != FAlt.rend(); ++it) *it->first = it->second;
  }
  TWeichenFuerDenWeg(const TWeichenFuerDenWeg&) = delete;
  TWeichenFuerDenWeg& operator=(const TWeichenFuerDenWeg&) = delete;

 private:
  // A position the switch does not have is left out, as setting it would be.
  void Legen(TStreckenelement& e, bool richtung, int32_t lage) {
    const int32_t anzahl = AnzahlNachfolger(&e, richtung);
    if (anzahl <= 1 || lage < 0 || lage > anzahl) return;
    int32_t& feld = richtung ? e.AktivNorm : e.AktivGegen;
    FAlt.emplace_back(&feld, feld);
    feld = lage;
  }
  std::vector<std::pair<int32_t*, int32_t>> FAlt;
};

struct TSuche {
  const std::vector<std::unique_ptr<TStwFahrplanEintrag>>& fahrplan;
  int32_t maxTiefe;
  std::vector<TStwFahrstrasse*> ergebnis;
  bool gefunden = false;
  std::string signaleGefunden;

  void Suchen(const TStreckenelement* start, bool richtung, std::vector<TStwFahrstrasse*>& pfad, size_t i,
              int32_t tiefe) {
    if (gefunden) return;
    while (i < fahrplan.size() && fahrplan[i]->Signale.empty()) ++i;
    if (i >= fahrplan.size()) {
      ergebnis = pfad;
      gefunden = true;
      return;
    }
    TSignal* s = SignalAnZugBuchfahrplan(start, richtung);
    if (!s) return;
    const TStwFahrplanEintrag& eintrag = *fahrplan[i];
    for (TStwFahrstrasse* f : s->Fahrstrassen) {
      TSignal* t = SignalAnZugBuchfahrplan(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung);
      if (!t || t->NameBetriebsstelle != eintrag.Betrst || t->Signalname != eintrag.Signale.front()) continue;
      signaleGefunden += t->Bezeichnung() + "; ";
      pfad.push_back(f);
      Suchen(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, pfad, i + 1, 0);
      pfad.pop_back();
      return;
    }
    if (tiefe >= maxTiefe) return;
    for (TStwFahrstrasse* f : s->Fahrstrassen) {
      if (!f->FahrstrZiel.Element || f->FahrstrZiel.Element == start) continue;
      if (!SignalAnZugBuchfahrplan(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung)) continue;
      pfad.push_back(f);
      Suchen(f->FahrstrZiel.Element, f->FahrstrZiel.Richtung, pfad, i, tiefe + 1);
      pfad.pop_back();
      if (gefunden) return;
    }
  }
};

// The routes of the regular and opposite track that form the booklet's
// second section, collected route by route along the path.
struct TGegengleis {
  const TStrecke& strecke;
  std::vector<TStwFahrstrasse*> liste;
  TStwFahrstrasse* kandidat = nullptr;
  uint8_t vorigeArt = 0;
  std::string vorigeStrecke;

  static uint8_t Andere(uint8_t art) { return art == 2 ? 3 : 2; }

  void Route(TStwFahrstrasse* r, bool letzte) {
    if (r->RglGgl != vorigeArt || r->FahrstrStrecke != vorigeStrecke || letzte) Pruefen(r, letzte);
    if (r->RglGgl < 2) liste.push_back(r);
  }

  void Pruefen(TStwFahrstrasse* r, bool letzte) {
    const TSignal* v = Hauptsignal(r->FahrstrStart, r->FahrstrTyp);
    if (!v) return;
    const bool gleisArt = r->RglGgl == 2 || r->RglGgl == 3;
    if (vorigeArt < 2) {
      kandidat = gleisArt ? strecke.FahrstrasseSuchen(v->Signalname, v->NameBetriebsstelle, r->FahrstrTyp,
                                                      Andere(r->RglGgl), r->FahrstrStrecke)
                          : nullptr;
      if (gleisArt && !kandidat) kandidat = r;
      if (!letzte) return;
    }
    if (!kandidat) return;
    bool zurueck = false;
    TStwFahrstrasse* h = kandidat;
    for (int32_t n = 0; h && n < kMaxKette; ++n) {
      liste.push_back(h);
      const TSignal* b = Hauptsignal(h->FahrstrZiel, h->FahrstrTyp);
      if (!b) break;
      if (b->NameBetriebsstelle != v->NameBetriebsstelle) {
        if (h->RglGgl != 2 && h->RglGgl != 3) break;
        h = strecke.FahrstrasseSuchen(b->Signalname, b->NameBetriebsstelle, h->FahrstrTyp, h->RglGgl,
                                      h->FahrstrStrecke);
        continue;
      }
      zurueck = true;
      if (gleisArt) {
        kandidat = strecke.FahrstrasseSuchen(b->Signalname, b->NameBetriebsstelle, r->FahrstrTyp,
                                             Andere(r->RglGgl), r->FahrstrStrecke);
      }
      break;
    }
    if (!zurueck) kandidat = nullptr;
  }
};

uint8_t Neigungsklasse(float g) { return g > 0.025f ? 2 : (g > 0.01f ? 1 : 0); }

// The steepest gradient over windows of up to 1000 m from each element of
// the route.
float SteilsteNeigung(const TStwFahrstrasse& r, float bisher) {
  float g = bisher;
  RouteAblaufen(r, [&](const TStreckenelement& e, bool richtung) {
    const TStreckenelement* c = &e;
    bool cr = richtung;
    float laenge = 0;
    for (int32_t n = 0; n < kMaxElemente; ++n) {
      laenge += c->Laenge();
      if (laenge >= kNeigungsfenster || c == r.FahrstrZiel.Element) break;
      bool nr = cr;
      const TStreckenelement* weiter = NachfolgerElement(c, cr, nr);
      if (!weiter) break;
      c = weiter;
      cr = nr;
    }
    // The rise over the whole window, from E's start to the end of the
    // element reached: measured from E's end to that element's start, any
    // window of two elements or more would span no height at all.
    if (laenge > 0) {
      const float h = c->EndPunkt(cr).z - e.AnfangsPunkt(richtung).z;
      g = std::max(g, std::fabs(h / laenge));
    }
  });
  return g;
}

// A file of the temporary folder: replaced whole, but not flushed to disk.
bool TextSchreiben(const std::string& pfad, const std::string& text) {
  std::string fehler;
  if (platform::saveTemporaryFile(pfad, text, &fehler)) return true;
  MeldungAusgeben(pfad, "Datei konnte nicht geschrieben werden (" + fehler + ")", 2);
  return false;
}

}  // namespace

std::string TZug::BuchfahrplanErstellen() {
  if (!Strecke) return {};
  std::string log = Gattung + " " + Nummer + "\r\n";
  const TStreckenelement* start = nullptr;
  bool richtung = true;
  if (!FahrstrName.empty()) {
    const TStwFahrstrasse* f = Strecke->Fahrstrasse(FahrstrName);
    if (f && f->FahrstrTyp == 2) {
      start = f->FahrstrStart.Element;
      richtung = f->FahrstrStart.Richtung;
      if (!start || !start->HatHsig(richtung, TypZugBit)) {
        start = f->FahrstrZiel.Element;
        richtung = f->FahrstrZiel.Richtung;
      }
    }
  } else {
    // The first main signal ahead of the placement point, wherever the train
    // is when its booklet is asked for: the booklet covers its whole way.
    // A train whose placement point does not exist has no start; its
    // placement reports that and ends its run.
    const TReferenzPkt* r =
        Strecke->ReferenzVerwaltung ? Strecke->ReferenzVerwaltung->Suchen(AufgleisModul.Dateiname, ReferenzNr) : nullptr;
    if (const TStreckenelement* e = r ? Strecke->Element(r->StrElement) : nullptr) {
      bool durchgehend = false;
      start = e->NaechstesSignal(r->StrNorm, 2, richtung, durchgehend);
    }
  }
  std::string ergebnis;
  TSuche suche{Fahrplan, Rekursionstiefe, {}, false, {}};
  if (start) {
    std::vector<TStwFahrstrasse*> pfad;
    suche.Suchen(start, richtung, pfad, 0, 0);
  }
  if (start && !suche.gefunden) {
    MeldungAusgeben("",
                    "Buchfahrplan für " + Bezeichnung() +
                        " konnte nicht erstellt werden. Fahrweg gefunden bis: " + suche.signaleGefunden,
                    2);
  } else if (start) {
    TBuchfahrplan b;
    TGegengleis gegengleis{*Strecke, {}, nullptr, 0, {}};
    float laufweg = 0, neigung = 0;
    for (size_t k = 0; k < suche.ergebnis.size(); ++k) {
      TStwFahrstrasse* r = suche.ergebnis[k];
      if (!BuchfahrplanEinfach) gegengleis.Route(r, k + 1 == suche.ergebnis.size());
      const TWeichenFuerDenWeg weichen(*r);
      log += r->FahrstrName + "\r\n";
      neigung = SteilsteNeigung(*r, neigung);
      const uint8_t klasse = Neigungsklasse(neigung);
      RouteAblaufen(*r, [&](const TStreckenelement& e, bool ri) {
        laufweg += e.Laenge();
        b.ElementAuswerten(false, &e, ri, r->FahrstrStrecke, laufweg, klasse, r->RglGgl);
      });
      gegengleis.vorigeArt = r->RglGgl;
      gegengleis.vorigeStrecke = r->FahrstrStrecke;
    }
    if (!BuchfahrplanEinfach) {
      b.ZaehlerZuruecksetzen();
      laufweg = 0;
      for (TStwFahrstrasse* r : gegengleis.liste) {
        const TWeichenFuerDenWeg weichen(*r);
        log += "Gl. " + std::to_string(r->RglGgl) + ": " + r->FahrstrName + "\r\n";
        if (r->FahrstrStart.Element) laufweg += r->FahrstrStart.Element->Laenge();
        RouteAblaufen(*r, [&](const TStreckenelement& e, bool ri) {
          laufweg += e.Laenge();
          b.ElementAuswerten(r->RglGgl < 2, &e, ri, r->FahrstrStrecke, laufweg, 0, r->RglGgl);
        });
      }
    }
    TBuchfahrplankopfDaten kopf;
    kopf.Gattung = Gattung;
    kopf.Nummer = Nummer;
    kopf.Zuglauf = Zuglauf;
    if (const TFahrzeug* f = SteuerndesFahrzeug()) kopf.BR = f->BR();
    kopf.Masse = Masse;
    kopf.spMax = vMax;
    b.Abschliessen(kopf);
    b.FahrplanzeitenEinfuegen(Fahrplan);
    const std::string pfad = RunTempVerzeichnis() + DateinamenTeil(Gattung + Nummer) + ".timetable.xml";
    if (TextSchreiben(pfad, b.DateiInhalt(pfad, nullptr))) ergebnis = pfad;
  }
  TextSchreiben(RunTempVerzeichnis() + DateinamenTeil(Nummer) + ".txt", log);
  return ergebnis;
}

std::string TZug::EigenesBuchfahrplanBild() const {
  if (BuchfahrplanBMPDatei.Dateiname.empty() || !DateiVorhanden(Datenordner(), BuchfahrplanBMPDatei.Dateiname)) return {};
  return platform::resolveDataPath(BuchfahrplanBMPDatei.Dateiname, Datenordner()).string();
}

std::string TZug::BuchfahrplanRohPfad() {
  const std::string& eigene = BuchfahrplanRohDatei.Dateiname;
  const auto eigenePfad = [&] {
    return eigene.empty() ? std::string() : platform::resolveDataPath(eigene, Datenordner()).string();
  };
  // Once the train has its route: built from it, once per run, for a train
  // with neither a picture nor a raw file of its own; else the train's raw
  // file, also one that is missing (a desk reports that).
  if (!Strecke && !FBuchfahrplanRohGeholt) return eigenePfad();
  if (!FBuchfahrplanRohGeholt) {
    FBuchfahrplanRohGeholt = true;
    const bool eigeneDa = !eigene.empty() && DateiVorhanden(Datenordner(), eigene);
    if (!eigeneDa && EigenesBuchfahrplanBild().empty()) FBuchfahrplanRoh = BuchfahrplanErstellen();
    if (FBuchfahrplanRoh.empty()) FBuchfahrplanRoh = eigenePfad();
  }
  return FBuchfahrplanRoh;
}

const std::string& TZug::BuchfahrplanBildPfad() {
  if (FBuchfahrplanBildGeholt) return FBuchfahrplanBild;
  FBuchfahrplanBild = EigenesBuchfahrplanBild();
  if (FBuchfahrplanBild.empty() && !Buchfahrplandll.empty()) {
    std::string roh = BuchfahrplanRohPfad();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(roh, ec)) roh.clear();
    FBuchfahrplanBild = BuchfahrplanBildErzeugen(roh, Buchfahrplandll, Gattung + Nummer);
  }
  FBuchfahrplanBildGeholt = true;
  return FBuchfahrplanBild;
}

void TZug::BuchfahrplanGenerieren() {
  const std::string quelle = BuchfahrplanErstellen();
  if (quelle.empty()) return;
  const std::string datenordner = Datenordner();
  std::string name = Dateiname();
  if (name.rfind(datenordner, 0) == 0) name.erase(0, datenordner.size());
  for (char& c : name) c = c == '/' ? '\\' : c;
  name = DateiendungEntfernen(name) + ".timetable.xml";
  const std::filesystem::path ziel = platform::resolveDataPath(name, datenordner);
  std::error_code ec;
  std::filesystem::create_directories(ziel.parent_path(), ec);
  std::filesystem::rename(quelle, ziel, ec);
  if (ec) {
    // Across file systems: copy, then remove the temporary file.
    ec.clear();
    std::filesystem::copy_file(quelle, ziel, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      MeldungAusgeben(ziel.string(), "Buchfahrplan konnte nicht gespeichert werden (" + ec.message() + ")", 2);
      return;
    }
    std::filesystem::remove(quelle, ec);
  }
  BuchfahrplanRohDatei.Dateiname = name;
  BuchfahrplanBMPDatei.Dateiname.clear();
}

void TZug::BuchfahrplanAusStrecke() {
  BuchfahrplanRohDatei.Dateiname.clear();
  BuchfahrplanBMPDatei.Dateiname.clear();
  BuchfahrplanEinfach = false;
}

void TZug::BuchfahrplanDllSetzen(const std::string& datei) {
  Buchfahrplandll = datei;
  BuchfahrplanRohDatei.Dateiname.clear();
  BuchfahrplanBMPDatei.Dateiname.clear();
}
