/*
 * Holds the functions and pictures of one cab and passes the train's calls on to them. DateiLaden
 * reads the functions; Aktivieren later reads the pictures from the same file, and Deaktivieren
 * drops them again while the functions stay. AktuelleGrafik is a plain pointer into Grafiken and
 * must be cleared whenever that list is. In a step, one TFstSchritt passes through the functions
 * in list order, so a later one sees what an earlier one wrote. Calls meant for one family of
 * functions find their receivers by dynamic_cast.
 */
#include "cab/RovuFuehrerstand.h"

#include <cmath>

#include "cab/RovuFstFunktionFabrik.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuTrainguard.h"
#include "cab/protection/RovuZugsicherungBasis.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuXML.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

// The untyped load argument is taken for a bool, so whoever starts a load of the cab must pass the
// address of one, or null for false.
bool NurGrafik(void* daten) { return daten && *static_cast<bool*>(daten); }

// Opposite main directions: 1/4 and 2/3.
int32_t Gegenrichtung(int32_t r) { return 5 - r; }

}  // namespace

TFuehrerstand::TFuehrerstand() = default;

TFuehrerstand::~TFuehrerstand() {
  // The functions have to stop and let go of their display elements while both they and the
  // pictures still exist.
  Deaktivieren();
  Funktionen.clear();
}

// ---- file ----

bool TFuehrerstand::Lesen(const TParse& item, void* daten) {
  // The same file is read twice with different flags; each pass takes one of the two branches
  // below and goes past the other with an empty handler.
  const bool nurGrafik = NurGrafik(daten);
  if (!IstKnoten(item)) {
    // The cab's name is accepted and never kept.
    if (item.Name == (Info.Version == "A.0" ? "Name" : "FstName")) return true;
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  if (item.Name == "Funktionalitaeten") {
    if (nurGrafik) {
      KnotenLesen(daten, TXMLLeseHandler{});
    } else {
      KnotenLesen(daten, [this](const TParse& p, void* d) { return FunktionErzeugen(p, d); });
    }
    return true;
  }
  if (item.Name == "Grafik") {
    if (nurGrafik) {
      auto g = std::make_unique<TFuehrerstandsgrafik>();
      // The result is not looked at: a picture is kept even if its reading fails, unlike a
      // function in FunktionErzeugen.
      g->LadenEingebettet(this, daten);
      Grafiken.push_back(std::move(g));
    } else {
      KnotenLesen(daten, TXMLLeseHandler{});
    }
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TFuehrerstand::FunktionErzeugen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return false;
  // The element's name selects the class. A name the factory does not know gives null, and false
  // tells the reader that the element was not taken.
  std::unique_ptr<TFstFunktionBasis> f = FstFunktionErzeugen(item.Name);
  if (!f) return false;
  // A function whose own reading fails is left out; the next one is read. An
  // element without content has nothing that could fail: the function keeps
  // its defaults.
  FFunktionLesen = true;
  // The count starts anew for each function; KnotenLesen raises it while the function's own
  // element is read.
  FFunktionEintraege = 0;
  const uint32_t ergebnis = f->LadenEingebettet(this, daten);
  // Cleared here too, in case the function never came through KnotenLesen; otherwise the next
  // element read would be counted by mistake.
  FFunktionLesen = false;
  // A failed result with 0 entries keeps the function with its defaults; a failed result after 3
  // entries drops it.
  if (ergebnis == XMLErgebnisOK || FFunktionEintraege == 0) Funktionen.push_back(std::move(f));
  return true;
}

uint32_t TFuehrerstand::KnotenLesen(void* daten, const TXMLLeseHandler& handler) {
  // Outside the reading of a function, and for branches passed over with an empty handler, this is
  // the plain base reader.
  if (!FFunktionLesen || !handler) return TRovuXMLObjekt::KnotenLesen(daten, handler);
  // The function's own element: count what it holds (its children read
  // through here too, uncounted).
  FFunktionLesen = false;
  // The entry is counted before the handler sees it, so one that the handler refuses counts as
  // content as well.
  const uint32_t ergebnis = TRovuXMLObjekt::KnotenLesen(daten, [this, &handler](const TParse& p, void* d) {
    ++FFunktionEintraege;
    return handler(p, d);
  });
  return ergebnis;
}

// The branch for the functions is left out when there are none. The result is true once the base
// class, the functions or a picture had something to write below the element.
bool TFuehrerstand::Schreiben(void* daten) {
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  if (!Funktionen.empty()) {
    KnotenSchreiben("Funktionalitaeten", daten, [this](void* d) { return SchreibenFunktionalitaet(d); });
    kinder = true;
  }
  for (const auto& g : Grafiken) {
    g->SpeichernEingebettet("Grafik", this, daten);
    kinder = true;
  }
  return kinder;
}

bool TFuehrerstand::SchreibenFunktionalitaet(void* daten) {
  for (const auto& f : Funktionen) {
    const std::string name = FstFunktionElementname(*f);
    // A function without an element name could not be created again on reading, so it is reported
    // and skipped; the others are still written.
    if (name.empty()) {
      MeldungAusgeben("", "TFuehrerstand.SchreibenFunktionalitaet unvollständig (I)", 0);
      continue;
    }
    f->SpeichernEingebettet(name, this, daten);
  }
  return !Funktionen.empty();
}

// ---- lifecycle ----

void TFuehrerstand::DateiLaden(const std::string& dateiname) {
  // The name has to be kept because Laden(true) reads the same file again on activation.
  Info.Dateiname = dateiname;
  Laden(false);
}

void TFuehrerstand::Laden(bool nurGrafik) {
  if (nurGrafik) {
    // The pointer is cleared before the pictures it points into are destroyed.
    AktuelleGrafik = nullptr;
    Grafiken.clear();
  }
  // Lesen receives the address of this local as its argument, so it has to live until the load
  // returns.
  bool flag = nurGrafik;
  const std::string name = Info.Dateiname;
  // A file that cannot be found is reported by the reader; the cab stays
  // empty. A cab made without a file has nothing to read. Its pictures are
  // read when it is activated, from the file read before: what was said of
  // the file then is not said again, and its mark stays.
  if (!name.empty()) {
    if (nurGrafik) NochmalLaden(Datenordner(), name, &flag);
    else LadenDatei(Datenordner(), name, &flag);
  }
  // Puts the name back as it was before the load, whatever the reader did to Info, so that the
  // next Laden finds the same file.
  Info.Dateiname = name;
  if (nurGrafik) return;
  // Every combined controller learns the controllers its notches name.
  for (const auto& a : Funktionen) {
    // This runs after the whole file is read, because a controller may need one that stands later
    // in it. Coupling goes both ways: with controllers A, B and C, A learns B and C, B learns A
    // and C, and C learns A and B, six calls in all. A pass for the pictures returns before this,
    // since it leaves the functions as they are.
    if (!dynamic_cast<TFstFunktionKombischalter*>(a.get())) continue;
    for (const auto& b : Funktionen) {
      if (a != b && dynamic_cast<TFstFunktionKombischalter*>(b.get())) a->Koppeln(b.get());
    }
  }
}

int32_t TFuehrerstand::Aktivieren() {
  Laden(true);
  // Direction 0 asks for the base view, the picture with main direction 0 and number 0.
  AnsichtWechseln(0);
  for (const auto& f : Funktionen) f->Starten(false);
  // AnsichtWechseln binds the display elements only if it finds a picture. Binding again here
  // covers the other case and takes place after the functions have started.
  MelderZuordnen();
  return 0;
}

void TFuehrerstand::Deaktivieren() {
  for (const auto& f : Funktionen) f->Stoppen(true);
  // The bound elements belong to the current picture, so they are released before the pictures are
  // destroyed below.
  for (const auto& f : Funktionen) f->MelderLoesen();
  AktuelleGrafik = nullptr;
  Grafiken.clear();
}

void TFuehrerstand::ZugdatenSetzen() {
  for (const auto& f : Funktionen) f->Starten(true);
}

void TFuehrerstand::ZugdatenSetzen(const std::string& zugart, const TIndusiLZBParameter& daten,
                                   TFahrtenschreiber* schreiber, float laenge, TStreckenvorschau* vorschau,
                                   float spAnfang, bool spieler) {
  // Without this, the first step with new train data would work out a rate of change from the set
  // speed of the run before.
  FVorigesLZBSoll = -1;
  for (const auto& f : Funktionen) {
    // Each function is started before it receives its data. The casts below do not exclude one
    // another: a function that belongs to several families gets the data of each.
    f->Starten(true);
    if (auto* sifa = dynamic_cast<TSifaBasis*>(f.get())) sifa->FahrtenschreiberSetzen(schreiber);
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) {
      z->ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
    }
    if (auto* tg = dynamic_cast<TTrainguard*>(f.get())) tg->ZuglaengeSetzen(laenge);
  }
}

bool TFuehrerstand::AktivSetzen(bool autopilot, const TPhysikGroessen& groessen) {
  // Only the change from autopilot to player resets anything; switching the autopilot on, or
  // setting the same state again, just stores the flag.
  if (Autopilot && !autopilot) {
    SoundsZuruecksetzen(groessen);
    // A train taken over while it runs forwards (placed rolling, or the
    // autopilot switched off on the way) keeps running: its direction switch
    // stands forwards, not in the middle as at a start. A train rolling back
    // was not driven backwards: "R" would supervise it as running in reverse,
    // so its switch stays in the start position for the driver to choose.
    if (groessen[PhysikGroesse::Geschwindigkeit] > 0) {
      for (const auto& f : Funktionen) {
        auto* k = dynamic_cast<TFstFunktionKombischalter*>(f.get());
        // The search ends at the first controller that accepts the forward notch; the ones after
        // it are not moved.
        if (k && k->RasteWaehlen(Bedienfunktion::RischaV)) break;
      }
    }
  }
  Autopilot = autopilot;
  return Autopilot;
}

void TFuehrerstand::SoundsZuruecksetzen(const TPhysikGroessen& groessen) {
  for (const auto& f : Funktionen) f->Grundstellung();
  // A second pass, so that every function is back in its basic state before the first sound is
  // updated.
  for (const auto& f : Funktionen) f->SoundAktualisieren(groessen);
}

// ---- per step ----

void TFuehrerstand::Berechnen(TFstSchritt& schritt) {
  // Either source is enough: the flag the caller has set for this step or the one stored by
  // AktivSetzen.
  schritt.Autopilot = schritt.Autopilot || Autopilot;
  for (const auto& f : Funktionen) f->SchrittBerechnen(schritt);
}

TFuehrerstandSchritt TFuehrerstand::Berechnen(float v, float radgeschwindigkeit, float hll, float afbSoll,
                                              TStreckenvorschau*, bool computer) {
  TFstSchritt schritt;
  // A train the player does not drive is supervised as the autopilot's:
  // nobody would acknowledge or release for it.
  schritt.Autopilot = computer;
  schritt.Geschwindigkeit = v;
  schritt.Radgeschwindigkeit = radgeschwindigkeit;
  schritt.DruckHll = hll;
  schritt.AFBSoll = afbSoll;
  Berechnen(schritt);
  TFuehrerstandSchritt ergebnis;
  ergebnis.Schutzgeschwindigkeit = schritt.Schutzgeschwindigkeit;
  ergebnis.Fuehrung = schritt.LZBFuehrung;
  ergebnis.VorschauFlag = schritt.VorschauZiel;
  // The guided set speed counts only while guidance is on and the value is not negative; otherwise
  // the protection speed is the permitted one.
  ergebnis.Zulaessig = schritt.LZBFuehrung && schritt.LZBSoll >= 0 ? schritt.LZBSoll : schritt.Schutzgeschwindigkeit;
  if (schritt.LZBFuehrung && schritt.LZBSoll >= 0) {
    const float dt = TFahrzeugUmgebung::Framezeit();
    // The change since the last step is projected 10 s ahead: from 30 to 29.99 in 0.02 s gives
    // 29.99 - 0.01 * 10 / 0.02 = 24.99. In the first guided step there is no earlier value, and
    // with a frame time of 0 no rate, so the set speed itself is used.
    ergebnis.Schutzgrenzgeschwindigkeit =
        FVorigesLZBSoll >= 0 && dt > 0 ? schritt.LZBSoll + (schritt.LZBSoll - FVorigesLZBSoll) * 10.0f / dt
                                       : schritt.LZBSoll;
    FVorigesLZBSoll = schritt.LZBSoll;
  } else {
    // Forgotten when guidance ends, so that its return does not compare with a value from long
    // before.
    FVorigesLZBSoll = -1;
  }
  return ergebnis;
}

void TFuehrerstand::BediendatenErmitteln(TBediendaten& bd) {
  // Cleared before each pass, or a function that writes nothing this time would leave its old
  // setting in force.
  bd = TBediendaten{};
  for (const auto& f : Funktionen) f->BediendatenSchreiben(bd);
}

void TFuehrerstand::GroessenUebergeben(const TPhysikGroessen& groessen, uint8_t richtungsschalter) {
  if (AktuelleGrafik) AktuelleGrafik->GroessenZeigen(groessen);
  for (const auto& f : Funktionen) f->GroessenUebernehmen(groessen, richtungsschalter);
}

// ---- input and events ----

void TFuehrerstand::EingabeVerteilen(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  // No function consumes an event: all on its group react.
  for (const auto& f : Funktionen) f->Eingabe(gruppe, aktion, wert, kommando);
}

void TFuehrerstand::MausEingabe(int32_t x, int32_t y, bool links, bool gedrueckt) {
  if (!AktuelleGrafik) return;
  TInstrument* element = AktuelleGrafik->ElementAnPunkt(x, y);
  if (!element) return;
  // The cab does not record which function an element is bound to, so the click goes to all of
  // them.
  for (const auto& f : Funktionen) f->MelderEreignis(element, links, gedrueckt);
}

void TFuehrerstand::EreignisVerarbeiten(const TEreignis& ereignis) {
  for (const auto& f : Funktionen) f->EreignisVerarbeiten(ereignis);
}

// ---- views ----

int32_t TFuehrerstand::AnsichtWechseln(int32_t richtung) {
  // Remembered because the new view is worked out first and only then looked up among the
  // pictures.
  const int32_t alteRichtung = Blickrichtung;
  const int32_t alteNummer = BlickNummer;
  if (richtung >= 1 && richtung <= 4) {
    if (Blickrichtung == richtung) {
      ++BlickNummer;
    } else if (Blickrichtung == Gegenrichtung(richtung)) {
      // The opposite direction steps back: from direction 1, number 2, a 4 leads to number 1 and
      // another 4 to number 0, the base view. From direction 1, a 2 leads to direction 2, number
      // 1.
      --BlickNummer;
    } else {
      Blickrichtung = richtung;
      BlickNummer = 1;
    }
  } else {
    Blickrichtung = 0;
    BlickNummer = 0;
  }
  if (BlickNummer == 0) Blickrichtung = 0;
  for (size_t i = 0; i < Grafiken.size(); ++i) {
    if (Grafiken[i]->FtdHauptrichtung == Blickrichtung && Grafiken[i]->FtdLfdNr == BlickNummer) {
      GrafikWaehlen(static_cast<int32_t>(i));
      return 0;
    }
  }
  // No picture exists for the new view: the old position returns and the current picture stays.
  // The result is 0 in this case too.
  Blickrichtung = alteRichtung;
  BlickNummer = alteNummer;
  return 0;
}

int32_t TFuehrerstand::GrafikWaehlen(int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < Grafiken.size()) {
    // The old picture gives up its resources before the new one prepares its own. Choosing the
    // current picture again also goes through both calls.
    if (AktuelleGrafik) AktuelleGrafik->Freigeben();
    AktuelleGrafik = Grafiken[static_cast<size_t>(index)].get();
    AktuelleGrafik->Vorbereiten();
    // The new picture gets its own area back as width, height, left and top, together with the
    // flags the cab has kept from the last Anordnen.
    const std::array<int32_t, 4> b = AktuelleGrafik->Zeichenbereich();
    Anordnen(Anzeigeflags, b[0], b[1], b[2], b[3]);
  }
  MelderZuordnen();
  return 0;
}

void TFuehrerstand::MelderZuordnen() {
  // All functions let go first, so none keeps an element of the picture shown before; without a
  // picture they stay unbound.
  for (const auto& f : Funktionen) f->MelderLoesen();
  if (!AktuelleGrafik) return;
  for (const auto& f : Funktionen) AktuelleGrafik->MelderAnbieten(*f);
}

void TFuehrerstand::Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX, int32_t versatzY) {
  // Kept even without a picture, because GrafikWaehlen passes the flags on to the next one chosen.
  Anzeigeflags = flags;
  if (AktuelleGrafik) AktuelleGrafik->Anordnen(flags, breite, hoehe, versatzX, versatzY);
}

void TFuehrerstand::AllesNeuZeichnen() {
  if (AktuelleGrafik) AktuelleGrafik->AllesNeuZeichnen();
}

void TFuehrerstand::HintergrundZeichnen() {
  if (AktuelleGrafik) AktuelleGrafik->HintergrundZeichnen();
}

void TFuehrerstand::Zeichnen() {
  if (AktuelleGrafik) AktuelleGrafik->Zeichnen();
}

bool TFuehrerstand::HelligkeitSetzen(float helligkeit) {
  return AktuelleGrafik && AktuelleGrafik->HelligkeitSetzen(helligkeit);
}

std::array<int32_t, 4> TFuehrerstand::Zeichenbereich() const {
  return AktuelleGrafik ? AktuelleGrafik->Zeichenbereich() : FFenster;
}

std::array<int32_t, 4> TFuehrerstand::Grafikbereich() const {
  return AktuelleGrafik ? AktuelleGrafik->Grafikbereich() : FFenster;
}

std::array<int32_t, 4> TFuehrerstand::Bildausschnitt() const {
  return AktuelleGrafik ? AktuelleGrafik->Bildausschnitt() : std::array<int32_t, 4>{0, 0, 1024, 768};
}

bool TFuehrerstand::Szenenausschnitt(std::array<int32_t, 4>& ausschnitt) const {
  return AktuelleGrafik && AktuelleGrafik->Szenenausschnitt(ausschnitt);
}

std::array<int32_t, 2> TFuehrerstand::Fenster3DPunkt1() const {
  return AktuelleGrafik ? AktuelleGrafik->Fenster3DPunkt1() : std::array<int32_t, 2>{0, 0};
}

std::array<int32_t, 2> TFuehrerstand::Fenster3DPunkt2(int32_t fensterhoehe) const {
  return AktuelleGrafik ? AktuelleGrafik->Fenster3DPunkt2(fensterhoehe) : std::array<int32_t, 2>{0, fensterhoehe};
}

std::array<platform::gfx::Vector3, 3> TFuehrerstand::Blickpunkt() {
  // Without a picture the eye is at height 2; the other two entries are points 10 units away from
  // it, one along x and one straight up, 12 - 2 = 10.
  if (!AktuelleGrafik) return {platform::gfx::Vector3{0, 0, 2}, {10, 0, 2}, {0, 0, 12}};
  return {AktuelleGrafik->Augpunkt, AktuelleGrafik->Blickpunkt, AktuelleGrafik->Oben};
}

// ---- families ----

uint8_t TFuehrerstand::TempomatTyp() {
  // 0 without such a function; of several, the last in the list decides.
  uint8_t typ = 0;
  for (const auto& f : Funktionen) {
    if (auto* t = dynamic_cast<TFstFunktionTempomatEinAus*>(f.get())) typ = static_cast<uint8_t>(t->TempomatTyp);
  }
  return typ;
}

void TFuehrerstand::ZugartenAuflisten(TTextListe& liste) {
  for (const auto& f : Funktionen) {
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) z->ZugartenAuflisten(liste, true);
  }
}

void TFuehrerstand::ZugsicherungsparameterSetzen(const TZugsicherungsparameter& daten) {
  for (const auto& f : Funktionen) {
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) z->ParameterSetzen(daten);
  }
}

std::string TFuehrerstand::ZugsicherungStatustext() {
  std::string text;
  for (const auto& f : Funktionen) {
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) text += z->Statustext();
  }
  return text;
}

std::string TFuehrerstand::Zwangsbremsgrund() {
  // The reason of a function that brakes (an LZB gives its PZB part's); one
  // that does not brake has none to give and must not hide another's. Of
  // several, the last stands.
  std::string grund;
  for (const auto& f : Funktionen) {
    auto* z = dynamic_cast<TZugsicherungBasis*>(f.get());
    if (!z) continue;
    std::string eigener = z->Zwangsbremsgrund();
    if (!eigener.empty()) grund = std::move(eigener);
  }
  return grund;
}

void TFuehrerstand::ZugsicherungSchalten(uint8_t wert) {
  for (const auto& f : Funktionen) {
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) z->Schalten(wert);
  }
}

bool TFuehrerstand::TuerenAnfordern(bool links, bool rechts, float haltezeit) {
  // The answer of a cab without door systems: with nothing to ask, the request counts as granted.
  bool antwort = true;
  for (const auto& f : Funktionen) {
    if (auto* t = dynamic_cast<TFstFunktionTuerSystemeBasis*>(f.get())) antwort = t->TuerenAnfordern(links, rechts, haltezeit);
  }
  return antwort;
}

bool TFuehrerstand::TuerenGeschlossen() {
  // A cab without door systems counts as closed.
  bool antwort = true;
  for (const auto& f : Funktionen) {
    if (auto* t = dynamic_cast<TFstFunktionTuerSystemeBasis*>(f.get())) antwort = t->TuerenGeschlossen();
  }
  return antwort;
}
std::string TFuehrerstand::TfNummer() {
  std::string nummer;
  for (const auto& f : Funktionen) {
    // Only this kind of train protection carries a driver number; if there are several, the last
    // one's is returned, even an empty one.
    if (auto* pzb = dynamic_cast<TPZBRechnerGesteuert*>(f.get())) nummer = pzb->AktiveDaten.TfNummer;
  }
  return nummer;
}

void TFuehrerstand::SifaModusSetzen(uint8_t modus) {
  for (const auto& f : Funktionen) {
    if (auto* sifa = dynamic_cast<TSifaBasis*>(f.get())) sifa->ModusSetzen(modus);
  }
}

void TFuehrerstand::PfeifeSetzen(uint8_t zustand) {
  for (const auto& f : Funktionen) {
    if (auto* p = dynamic_cast<TFstFunktionPfeife*>(f.get())) p->Pfeifenmodus = zustand;
  }
}

// ---- network ----

void TFuehrerstand::FunktionenZumSenden(std::vector<TFstFunktionBasis*>& liste, bool nurAenderungen) {
  // Appends to the list without clearing it. The pointers are borrowed: the cab goes on owning the
  // functions, so they are valid only as long as it keeps them.
  for (const auto& f : Funktionen) {
    if (!nurAenderungen || f->Geaendert()) liste.push_back(f.get());
  }
}

void TFuehrerstand::AllesGeaendertSetzen() {
  for (const auto& f : Funktionen) {
    f->GeaendertSetzen(true);
    // For train protection the changed mark alone is not enough; it is also told to send its
    // complete state.
    if (auto* z = dynamic_cast<TZugsicherungBasis*>(f.get())) z->VollstaendigSenden(true);
  }
}

void TFuehrerstand::GeaendertZuruecksetzen() {
  for (const auto& f : Funktionen) f->GeaendertZuruecksetzen();
}

void FuehrerstandDiensteEinrichten() {
  // The lambda captures nothing, so it can be kept and called at any later time. It has to be
  // installed before the first vehicle asks for a cab.
  FuehrerstandFabrikSetzen([] { return std::make_unique<TFuehrerstand>(); });
}
