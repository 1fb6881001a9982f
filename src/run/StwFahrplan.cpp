// The timetable file ".fpn", its trains and modules, the start of a run and
// the per-frame step of every train.
#include "run/StwFahrplan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "run/Befehl.h"
#include "run/FahrplanBaum.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/Stellwerk.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

// The size check comes first, so std::equal never reads past the end of b. The unsigned char
// parameters matter: std::tolower is undefined for negative values, which bytes above 127 could be
// as plain char. The folding must stay the same as in KleinerOhneGross, because GruppeHinzufuegen
// combines the two.
bool GleichOhneGross(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Strict ordering for the sorted group list: "Nah" and "nah" count as equal because neither is
// less than the other.
bool KleinerOhneGross(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

void DateiKnotenLesenStwFahrplan(TRovuXMLObjekt& objekt, void* daten, TDatei& datei) {
  // A missing attribute is false: the writer leaves false out.
  datei.NurInfo = false;
  objekt.KnotenLesen(daten, [&objekt, &datei](const TParse& q, void*) { return objekt.DateiLesen(q, datei); });
}

void DateiKnotenSchreibenStwFahrplan(TRovuXMLObjekt& objekt, const std::string& name, const TDatei& datei) {
  objekt.KnotenSchreiben(name, nullptr, [&objekt, &datei](void*) { return objekt.DateiSchreiben(datei); });
}

// The static is built on the first call, so a factory can be registered during static
// initialisation, whichever source file is initialised first.
TStwFahrplan::TEditorFabrik& EditorFabrik() {
  static TStwFahrplan::TEditorFabrik fabrik;
  return fabrik;
}

}  // namespace

TStwFahrplan::TStwFahrplan() = default;

// Leeren runs while all members still exist, so a train being destroyed can still reach the
// timetable through the callbacks that captured it.
TStwFahrplan::~TStwFahrplan() { Leeren(); }

// ---- file ------------------------------------------------------------------------

bool TStwFahrplan::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  // Version "A.0" keeps file names as plain attributes of "Zug" and "StrModul"; later versions put
  // them in a child node "Datei".
  const bool a0 = Info.Version == "A.0";
  if (!IstKnoten(item)) {
    if (n == "AnfangsZeit") FAnfangsZeit = ReadDateTime(item.Wert);
    else return TRovuXMLObjekt::Lesen(item, daten);
    return true;
  }
  // The comma expression calls the void helper and then yields true, which marks the node as
  // handled.
  if (n == "BefehlsKonfiguration") return DateiKnotenLesenStwFahrplan(*this, daten, BefehlsKonfiguration), true;
  if (n == "Begruessungsdatei") return DateiKnotenLesenStwFahrplan(*this, daten, Begruessungsdatei), true;
  if (n == "UTM") {
    KnotenLesen(daten, [this](const TParse& p, void*) { return !IstKnoten(p) && UTMLesen(p, UTM); });
    return true;
  }
  if (n == "Zug") {
    // The name is collected first and the train is loaded only after its node has been read to the
    // end. An entry without a file name adds nothing.
    TDatei datei;
    KnotenLesen(daten, [&](const TParse& p, void* d) {
      if (a0 && !IstKnoten(p) && p.Name == "Datei") return datei.Dateiname = p.Wert, true;
      if (!a0 && IstKnoten(p) && p.Name == "Datei") return DateiKnotenLesenStwFahrplan(*this, d, datei), true;
      return false;
    });
    if (!datei.Dateiname.empty()) ZugDateiHinzufuegen(datei.Dateiname);
    return true;
  }
  if (n == "StrModul") {
    // The handler fills the module through the pointer, so ownership passes to the list only after
    // KnotenLesen has returned. An "A.0" module brings just its file name and keeps the default
    // placement.
    auto m = std::make_unique<TModuldatei>();
    KnotenLesen(daten, [&](const TParse& p, void* d) {
      if (!IstKnoten(p)) return a0 && p.Name == "ModulDatei" ? (m->Datei.Dateiname = p.Wert, true) : false;
      if (a0) return false;
      if (p.Name == "Datei") return DateiKnotenLesenStwFahrplan(*this, d, m->Datei), true;
      platform::gfx::Vector3* v = p.Name == "p" ? &m->p : p.Name == "phi" ? &m->phi : nullptr;
      if (!v) return false;
      KnotenLesen(d, [&](const TParse& q, void*) { return VektorLesen(q, *v); });
      return true;
    });
    Module.push_back(std::move(m));
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TStwFahrplan::Schreiben(void* daten) {
  // Lesen expects the start time as an attribute, so it is written ahead of the child nodes.
  SchreibeDatumZeit("AnfangsZeit", FAnfangsZeit);
  TRovuXMLObjekt::Schreiben(daten);
  DateiKnotenSchreibenStwFahrplan(*this, "BefehlsKonfiguration", BefehlsKonfiguration);
  DateiKnotenSchreibenStwFahrplan(*this, "Begruessungsdatei", Begruessungsdatei);
  // The trains are saved beside the timetable: "<folder>\<name>\<train>.trn".
  std::string ordner = Dateiname(), name;
  // Either separator counts: "Strecken\Nord.fpn" gives the folder "Strecken\" and the name "Nord".
  // Without a separator the folder stays empty.
  const size_t trenner = ordner.find_last_of("\\/");
  name = trenner == std::string::npos ? ordner : ordner.substr(trenner + 1);
  ordner = trenner == std::string::npos ? std::string() : ordner.substr(0, trenner + 1);
  name = DateiendungEntfernen(name);
  std::set<std::string> vergeben;
  const auto eintragSchreiben = [this](const std::string& datei) {
    const TDatei eintrag{datei, false};
    KnotenSchreiben("Zug", nullptr, [&](void*) { return DateiKnotenSchreibenStwFahrplan(*this, "Datei", eintrag), true; });
  };
  // Merges the entries that failed to load back between the trains. If a file lists A, B, C and B
  // fails, Zuege holds A, C and B has position 1: A is written at i = 0, then B before C at i = 1.
  // The single forward pass needs the positions in ascending order, which holds because entries
  // are appended as the train list grows.
  auto ungeladen = UngeladeneZuege.begin();
  for (size_t i = 0; i < Zuege.size(); ++i) {
    for (; ungeladen != UngeladeneZuege.end() && ungeladen->Position <= i; ++ungeladen) eintragSchreiben(ungeladen->Datei);
    TZug& z = *Zuege[i];
    // A train kept despite a failed load may hold only part of its data. Only its entry is
    // written, under the name it was asked for, and its file is not overwritten.
    if (!z.Ladefehler.empty()) {
      eintragSchreiben(z.Ladefehler);
      continue;
    }
    const std::string datei = z.Speichern(ordner, name, &vergeben);
    if (datei.empty()) {
      // The timetable is saved with all its trains or not at all.
      if (TSpeicherVorgang* vorgang = TSpeicherVorgang::Aktuell()) {
        vorgang->FehlerMerken("Zug " + z.Zugname() + " konnte nicht gespeichert werden");
      }
    }
    // After a failed save the entry falls back to the train's present file name, so the list of
    // entries stays complete while the error is noted with the running save.
    eintragSchreiben(datei.empty() ? z.Dateiname() : datei);
  }
  // Writes what stood behind the last loaded train, or every entry when no train was loaded.
  for (; ungeladen != UngeladeneZuege.end(); ++ungeladen) eintragSchreiben(ungeladen->Datei);
  for (auto& m : Module) {
    KnotenSchreiben("StrModul", nullptr, [&](void*) {
      DateiKnotenSchreibenStwFahrplan(*this, "Datei", m->Datei);
      // The handlers return false for nodes that hold attributes only and true for those with
      // child nodes.
      KnotenSchreiben("p", nullptr, [&](void*) { return VektorSchreiben(m->p), false; });
      KnotenSchreiben("phi", nullptr, [&](void*) { return VektorSchreibenGenau(m->phi), false; });
      return true;
    });
  }
  KnotenSchreiben("UTM", nullptr, [this](void*) { return UTMSchreiben(UTM), false; });
  return true;
}

// ---- trains and modules -------------------------------------------------------------

void TStwFahrplan::GruppeHinzufuegen(const std::string& gruppe) {
  // The search gives either the equal entry or the place that keeps the order. With "Fern" and
  // "Nah" present, "nah" changes nothing and "Gast" goes between them; the spelling that came
  // first stays.
  const auto pos = std::lower_bound(Gruppen.begin(), Gruppen.end(), gruppe, KleinerOhneGross);
  if (pos != Gruppen.end() && GleichOhneGross(*pos, gruppe)) return;
  Gruppen.insert(pos, gruppe);
}

uint32_t TStwFahrplan::ZugDateiHinzufuegen(const std::string& datei, bool behalten) {
  auto z = std::make_unique<TZug>();
  if (z->Laden(Datenordner(), datei) != 0) {
    if (!behalten) {
      // The current train count is the index the train would have had, and Schreiben uses it to
      // put the entry back. The group of such a train is not registered.
      UngeladeneZuege.push_back({Zuege.size(), datei});
      return 0;
    }
    // A non-empty Ladefehler marks the train for Schreiben, which then leaves its file alone.
    z->Ladefehler = datei;
  }
  // The group has to be read before the move, after which z is empty.
  GruppeHinzufuegen(z->FahrplanGruppe);
  ZugAufnehmen(std::move(z));
  return 0;
}

void TStwFahrplan::ZugHinzufuegen(std::unique_ptr<TZug> zug) { ZugAufnehmen(std::move(zug)); }

// Every train enters the list here, so each one gets the time span callback. The callback looks at
// the trains when it is called, so those added later count too.
void TStwFahrplan::ZugAufnehmen(std::unique_ptr<TZug> zug) {
  // The timeline of every train spans the whole timetable; the trains live
  // no longer than the timetable that holds them.
  zug->FahrplanZeitraum = [this](double& anfang, double& ende) {
    anfang = FAnfangsZeit;
    ende = EndZeit();
    // Timetables whose trains end with an arrival only have no last
    // departure: the timeline then ends with the latest of those arrivals
    // (an end of 0 would draw the whole span backwards).
    for (const auto& z : Zuege) {
      if (const TStwFahrplanEintrag* e = z->LetzterFplEintrag()) ende = std::max(ende, e->Ank);
    }
  };
  Zuege.push_back(std::move(zug));
  // Drops the cached end, so that the next EndZeit takes the new train into account.
  FEndZeit = 0;
}

void TStwFahrplan::Leeren() {
  while (!Module.empty()) Module.pop_back();
  while (!Zuege.empty()) Zuege.pop_back();
  // These positions refer to the train list just emptied and would be meaningless for the next
  // one.
  UngeladeneZuege.clear();
  Gruppen.clear();
  FEndZeit = 0;
  UTM = TUTMInfo{};
}

double TStwFahrplan::EndZeit() {
  // Zero stands for "not computed". ZugAufnehmen, Leeren and Bearbeiten set it back; a departure
  // changed in any other way does not show while a value is cached. Trains without a last entry
  // are skipped.
  if (FEndZeit == 0) {
    for (const auto& z : Zuege) {
      if (const TStwFahrplanEintrag* e = z->LetzterFplEintrag()) FEndZeit = std::max(FEndZeit, e->Abf);
    }
  }
  return FEndZeit;
}

// An index out of range gives null. The timetable keeps ownership; the pointer survives additions
// to the list but not the removal of its module.
TModuldatei* TStwFahrplan::Moduldatei(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < Module.size() ? Module[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

// The first match in list order wins, ignoring letter case; null when there is none. The timetable
// still owns the train.
TZug* TStwFahrplan::ZugSuchenNachDatei(const std::string& datei) const {
  for (const auto& z : Zuege) {
    if (GleichOhneGross(z->Dateiname(), datei)) return z.get();
  }
  return nullptr;
}

// Numbers need not be unique: with duplicates the train earlier in the list is returned.
TZug* TStwFahrplan::ZugSuchenNachNummer(const std::string& nummer) const {
  for (const auto& z : Zuege) {
    if (GleichOhneGross(z->Nummer, nummer)) return z.get();
  }
  return nullptr;
}

// ---- run ---------------------------------------------------------------------------

void TStwFahrplan::ZugStarten(TZug& zug, TStrecke& strecke) {
  zug.Befehlskonfiguration = BefehlsKonfiguration;
  zug.GeleseneBefehle = FBefehle;
  // These are taken as they stand now, so they must be set before Starten; the wrapped hooks below
  // are looked up at each call.
  zug.FahrtEndeMelden = FahrtEndeMelden;
  zug.ZugdatenfensterZeigen = ZugdatenfensterZeigen;
  zug.Befehlsfenster = Befehlsfenster;
  zug.Programmfunktion = PauseSchalten;
  // Asked through the timetable: the run sets its hook after the start.
  zug.BefehleAnAusbilder = [this] { return BefehleAnAusbilder && BefehleAnAusbilder(); };
  // The test before each call is needed because calling an empty std::function throws. Without a
  // hook the answer is false, or 0 stations.
  zug.ErgebnisseAnAusbilder = [this] { return ErgebnisseAnAusbilder && ErgebnisseAnAusbilder(); };
  zug.AusbilderSendenAnfordern = [this] {
    if (AusbilderSendenAnfordern) AusbilderSendenAnfordern();
  };
  zug.ErgebnisAnAusbilder = [this](TZug& z) -> uint16_t { return ErgebnisAnAusbilder ? ErgebnisAnAusbilder(z) : 0; };
  zug.BewertungUnterdruecken = [this] { return BewertungUnterdruecken && BewertungUnterdruecken(); };
  zug.Strecke = &strecke;
  if (Zufall) zug.Zufall = Zufall;
  // With a route name, S and T become the signals at the start and end of route R. Without one, S
  // and R stay null and T comes from the element where the train is placed.
  TSignal* S = nullptr;
  TSignal* T = nullptr;
  TStwFahrstrasse* R = nullptr;
  if (!zug.FahrstrName.empty()) {
    R = strecke.Fahrstrasse(zug.FahrstrName);
    if (R) {
      const std::string falsch =
          "Stellwerk: Bei Zug " + zug.Nummer + " ist die Aufgleisfahrstraße " + zug.FahrstrName + " falsch konfiguriert.";
      // An existing reference is reused, but its number, element and direction are overwritten
      // with the start of the route.
      if (!zug.Aufgleisreferenz) zug.Aufgleisreferenz = std::make_unique<TReferenzPkt>();
      if (R->FahrstrStart.Element) {
        S = TStwFahrstrasse::SignalVon(R->FahrstrStart);
        zug.Aufgleisreferenz->ReferenzNr = static_cast<int32_t>(R->FahrstrStart.Nr);
        zug.Aufgleisreferenz->StrElement = R->FahrstrStart.Element->Nr;
        zug.Aufgleisreferenz->StrNorm = R->FahrstrStart.Richtung;
      } else {
        SystemFehlerMeldung(0, falsch, 2);
      }
      // A missing end is reported but does not stop the start, since S alone is enough to find the
      // signal box.
      if (R->FahrstrZiel.Element) T = TStwFahrstrasse::SignalVon(R->FahrstrZiel);
      else SystemFehlerMeldung(0, falsch, 2);
    } else {
      SystemFehlerMeldung(
          0, "Stellwerk: Bei Zug " + zug.Nummer + " existiert die Aufgleisfahrstraße " + zug.FahrstrName + " nicht.", 2);
    }
  } else {
    TStreckenelement* e = nullptr;
    bool richtung = true;
    zug.AufgleispunktErmitteln(e, richtung);
    if (e) {
      // The element may lack data for this direction; T then stays null and the check below
      // reports it.
      const TInfoEineRichtung* info = e->InfoRichtung(richtung);
      T = info ? info->Signal.get() : nullptr;
    }
  }
  // Runs before the signal checks, so a train that fails them has its vehicles but files no
  // report.
  zug.FahrzeugeErzeugen(true);
  // The signal at the start of the route decides the signal box; T is used only when there is
  // none.
  TSignal* kasten = S ? S : T;
  if (!kasten) {
    SystemFehlerMeldung(0, "Stellwerk: bei Zug " + zug.Nummer + " ist kein Signal vorhanden.", 2);
    return;
  }
  if (!kasten->StellwerkRef) {
    SystemFehlerMeldung(
        0, "Signal " + kasten->Signalname + " ist keinem Stellwerk zugeordnet (Zug " + zug.Nummer + ").", 2);
    return;
  }
  kasten->StellwerkRef->ZugMeldungAnlegen(&zug, S, T, R);
}

void TStwFahrplan::Starten(TStrecke& strecke) {
  // Read once for the run and shared: every train that comes near takes its
  // tail lamp from it.
  FBefehle = BefehlskonfigurationLesen(Datenordner(), BefehlsKonfiguration.Dateiname);
  // ZugStarten hands FBefehle to each train, so the configuration has to be read before this loop.
  for (auto& z : Zuege) ZugStarten(*z, strecke);
}

uint32_t TStwFahrplan::ZuegeBerechnen() {
  // The count is read again after each train: one appended during the pass is stepped in it.
  for (size_t i = 0; i < Zuege.size(); ++i) {
    // Refers to the train itself, not to its slot in the vector, so it stays valid if a train
    // appended during Render makes the vector reallocate.
    TZug& z = *Zuege[i];
    // Render comes first in the condition, so the player's train is stepped too; a failed step
    // just does not remove it.
    if (z.Render() != 0 && !z.Spielerzug) z.Entfernen();
  }
  return 0;
}

void TStwFahrplan::GrafikFreigeben() {
  for (auto& z : Zuege) z->GrafikFreigeben();
}

// ---- trees and editor -----------------------------------------------------------------

void TStwFahrplan::ZugbaumFuellen(uint8_t modus, TFahrplanBaum& baum) {
  baum.Leeren();
  std::vector<TBaumknoten*> wurzeln;
  for (const std::string& g : Gruppen) wurzeln.push_back(baum.KnotenHinzufuegen(nullptr, g, 4, nullptr));
  TBaumknoten* unbekannt = nullptr;
  for (const auto& z : Zuege) {
    TBaumknoten* gruppe = nullptr;
    for (size_t i = 0; i < Gruppen.size(); ++i) {
      if (GleichOhneGross(Gruppen[i], z->FahrplanGruppe)) gruppe = wurzeln[i];
    }
    if (!gruppe) {
      // Created on first need, so the node is absent when every train has a known group.
      if (!unbekannt) {
        unbekannt = baum.KnotenHinzufuegen(nullptr, "??", 4, nullptr);
        wurzeln.push_back(unbekannt);
      }
      gruppe = unbekannt;
    }
    int32_t bild = 0;
    const std::string text = z->BaumText(modus != 0, bild);
    // BaumText also sets the image index; with image 3 the node carries no train pointer, so code
    // reading the node data must expect null.
    baum.KnotenHinzufuegen(gruppe, text, bild, bild == 3 ? nullptr : z.get());
  }
  for (TBaumknoten* w : wurzeln) baum.Aufklappen(w);
}

void TStwFahrplan::ModulbaumFuellen(TFahrplanBaum& baum) {
  baum.Leeren();
  // The nodes hold plain pointers to the modules, so the tree must be refilled after a module is
  // removed.
  for (auto& m : Module) baum.KnotenHinzufuegen(nullptr, DateinameAnzeigen(m->Datei.Dateiname), 0, m.get());
}

void TStwFahrplan::ModulHinzufuegen(const std::string& datei) {
  auto m = std::make_unique<TModuldatei>();
  m->Datei = {datei, false};
  Module.push_back(std::move(m));
  // Editor is set only while Bearbeiten runs; otherwise there is no tree to refresh.
  if (Editor) ModulbaumFuellen(Editor->Modulbaum());
}

void TStwFahrplan::ModulEntfernen(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= Module.size()) return;
  // Destroys the module, leaving its tree node with a dangling pointer until the refill that
  // follows.
  Module.erase(Module.begin() + index);
  if (Editor) ModulbaumFuellen(Editor->Modulbaum());
}

void TStwFahrplan::UTMAusModulen(TUTMInfo& utm) {
  utm = TUTMInfo{};
  for (size_t i = 0; i < Module.size(); ++i) {
    // A temporary route is loaded for each module just to read its origin and is released at the
    // end of the pass.
    TStrecke s;
    s.DatenordnerSetzen(Datenordner());
    platform::gfx::Vector3 versatz;
    s.Laden(Module[i]->Datei.Dateiname, TUTMInfo{}, false, versatz);
    const TUTMInfo m = s.UTM();
    const double n = static_cast<double>(i);
    // Running mean: the old mean counts for n modules and the new one for one. Origins 100, 200
    // and 600 give 100, then 150, then (150 * 2 + 600) / 3 = 300. As n is a double, the products
    // cannot overflow an integer. Each step is rounded, so the result can differ slightly from the
    // exact mean.
    utm.UTM_WE = static_cast<int32_t>(RundenGerade((utm.UTM_WE * n + m.UTM_WE) / (n + 1)));
    utm.UTM_NS = static_cast<int32_t>(RundenGerade((utm.UTM_NS * n + m.UTM_NS) / (n + 1)));
    // Zones cannot be averaged; the last module's zone stands.
    utm.UTM_Zone = m.UTM_Zone;
    utm.UTM_Zone2 = m.UTM_Zone2;
  }
}

void TStwFahrplan::EditorFabrikSetzen(TEditorFabrik fabrik) { EditorFabrik() = std::move(fabrik); }

int32_t TStwFahrplan::Bearbeiten() {
  if (!EditorFabrik()) return 0;
  std::unique_ptr<TFahrplanEditor> editor = EditorFabrik()(*this);
  if (!editor) return 0;
  // Borrowed from the local owner, so it must be cleared before this method returns and the window
  // is destroyed.
  Editor = editor.get();
  editor->AnfangsZeitSetzen(FAnfangsZeit);
  editor->DateienSetzen(BefehlsKonfiguration, Begruessungsdatei);
  ZugbaumFuellen(0, editor->Zugbaum());
  ModulbaumFuellen(editor->Modulbaum());
  editor->UTMSetzen(UTM);
  const int32_t ergebnis = editor->Zeigen();
  // Only OK takes over the start time, files and UTM origin. Modules added or removed while the
  // window was open have already changed the list, whatever the result.
  if (ergebnis == 1) {
    FAnfangsZeit = editor->AnfangsZeit();
    editor->DateienLesen(BefehlsKonfiguration, Begruessungsdatei);
    UTM = editor->UTMLesen();
    Geaendert = true;
  }
  // Reset for every result, because the editor works on this timetable directly and may have
  // changed its trains.
  FEndZeit = 0;
  Editor = nullptr;
  return ergebnis;
}

// ---- entry node -------------------------------------------------------------------------

void FahrplanEintragBaumknotenErzeugen(TStwFahrplanEintrag& eintrag, TFahrplanBaum& baum) {
  std::string text = eintrag.Betrst + "  " + UhrzeitText(eintrag.Ank) + " - " + UhrzeitText(eintrag.Abf) + " ";
  if (eintrag.ErsatzsignalzeilePlus1() != 0) {
    text += " - Ersatzsignal-Zeile: " + std::to_string(eintrag.ErsatzsignalzeilePlus1() - 1);
  }
  // Only this node carries the entry; its children have null data. The entry must outlive the
  // tree's use of the pointer.
  TBaumknoten* k = baum.KnotenHinzufuegen(nullptr, text, 0, &eintrag);
  for (const std::string& s : eintrag.Signale) baum.KnotenHinzufuegen(k, "Signal: " + s, 0, nullptr);
  for (const std::string& f : eintrag.Fahrstrassen) baum.KnotenHinzufuegen(k, "Fahrstraße: " + f, 0, nullptr);
  for (const TEreignis& e : eintrag.Ereignisse()) {
    baum.KnotenHinzufuegen(k, "Ereignis: " + EreignisText(e), 0, nullptr);
  }
}
