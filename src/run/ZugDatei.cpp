// The train file ".trn", the composition file ".trn.xml", the composition's
// choice of members and the vehicles built from it.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "platform/fs/DataPath.h"
#include "run/Fahrtenschreiber.h"
#include "run/RunVerzeichnisse.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Rovu3Referenzpunkte.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

// A brake position of the table's five (G, P, R, R+Mg, P+Mg); another
// number is taken to the nearest of them.
void BremsstellungLesen(const TParse& item, uint8_t& stellung) { ByteNehmen(item, stellung, 4, true); }

// A "Datei" child element into `datei`.
void DateiKnotenLesen(TRovuXMLObjekt& objekt, void* daten, TDatei& datei) {
  // A missing attribute is false: the writer leaves false out.
  datei.NurInfo = false;
  // The attributes go through DateiLesen into the captured record; the callback's own data pointer
  // is not used.
  objekt.KnotenLesen(daten, [&objekt, &datei](const TParse& q, void*) { return objekt.DateiLesen(q, datei); });
}

// Writes the node even when the file name is empty. Where an empty reference is to be left out,
// the caller tests the name first, as TZug::Schreiben does for its optional files.
void DateiKnotenSchreiben(TRovuXMLObjekt& objekt, const std::string& name, const TDatei& datei) {
  objekt.KnotenSchreiben(name, nullptr, [&objekt, &datei](void*) { return objekt.DateiSchreiben(datei); });
}

}  // namespace

// ---- one vehicle entry ---------------------------------------------------------

TFahrzeugInfo::TFahrzeugInfo() = default;
// Defined here because destroying the owned Fahrzeug needs the complete TFahrzeug type, which this
// file includes.
TFahrzeugInfo::~TFahrzeugInfo() = default;

bool TFahrzeugInfo::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (IstKnoten(item)) {
    // The helper returns nothing, so the comma expression supplies the true that marks the node as
    // handled. In version A.0 the file name is the attribute FahrzeugDatei instead, and a "Datei"
    // node goes to the base class.
    if (!a0 && n == "Datei") return DateiKnotenLesen(*this, daten, Datei), true;
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  const std::string& w = item.Wert;
  // Both names fill the same field, so the one read last wins. Schreiben writes only
  // VariantenIndex.
  if (n == "VariantenIndex" || n == "GrunddatenIndex") VariantenIndex = ReadInteger(w);
  else if (n == "EigeneBremsstellung") EigeneBremsstellung = ReadBoolean(w, EigeneBremsstellung);
  else if (n == "Bremsstellung") BremsstellungLesen(item, Bremsstellung);
  else if (n == "EigeneZugart") EigeneZugart = ReadBoolean(w, EigeneZugart);
  else if (n == "Gedreht") Gedreht = ReadBoolean(w, Gedreht);
  else if (n == "Zugart") Zugart = w;
  else if (a0 && n == "FahrzeugDatei") Datei.Dateiname = w;
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TFahrzeugInfo::Schreiben(void* daten) {
  SchreibeInteger("VariantenIndex", VariantenIndex);
  SchreibeBoolean("EigeneBremsstellung", EigeneBremsstellung);
  SchreibeInteger("Bremsstellung", Bremsstellung);
  SchreibeBoolean("EigeneZugart", EigeneZugart);
  SchreibeBoolean("Gedreht", Gedreht);
  SchreibeString("Zugart", Zugart);
  // The base class and the "Datei" node follow the attributes, since XML has no place for an
  // attribute once a child element has begun.
  TRovuXMLObjekt::Schreiben(daten);
  DateiKnotenSchreiben(*this, "Datei", Datei);
  return true;
}

// Copies the settings and the power share but not the loaded Fahrzeug. The target keeps the
// vehicle it has, and FahrzeugeErzeugen loads one only for an entry that has none.
void TFahrzeugInfo::Kopieren(const TFahrzeugInfo& q) {
  Datei = q.Datei;
  VariantenIndex = q.VariantenIndex;
  EigeneBremsstellung = q.EigeneBremsstellung;
  Bremsstellung = q.Bremsstellung;
  EigeneZugart = q.EigeneZugart;
  Gedreht = q.Gedreht;
  Zugart = q.Zugart;
  Leistungsanteil = q.Leistungsanteil;
}

// Without `einstellungen` the text comes from the loaded vehicle and is empty before loading. With
// it, the text is built from the entry alone: a turned vehicle with its own Zugart "X" and variant
// 2 gives "<- (X) " followed by the file name and " [2]".
std::string TFahrzeugInfo::Anzeigetext(bool einstellungen) const {
  if (!einstellungen) {
    if (!Fahrzeug) return "";
    return Fahrzeug->BR() + " (" + Fahrzeug->Farbgebung() + ")";
  }
  std::string t;
  if (Gedreht) t += "<- ";
  if (EigeneZugart) t += "(" + Zugart + ") ";
  // The index is capped at 4, the last of the table's five entries, so that a larger value in the
  // field cannot read past the table.
  if (EigeneBremsstellung) t += "(" + std::string(TBremsstellungDef[std::min<uint8_t>(Bremsstellung, 4)].Name) + ") ";
  return t + DateinameAnzeigen(Datei.Dateiname) + " [" + std::to_string(VariantenIndex) + "]";
}

// ---- one vehicle group ---------------------------------------------------------

bool TFahrzeugVarianten::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    // Vehicles keep the order of the file. Besuchen counts positions along this order, so
    // reordering them changes both the train and what a sub-group's FzgPosition refers to.
    if (n == "FahrzeugInfo") {
      auto f = std::make_unique<TFahrzeugInfo>();
      f->LadenEingebettet(this, daten);
      Fahrzeuge.push_back(std::move(f));
      return true;
    }
    if (n == "FahrzeugVarianten") {
      auto g = std::make_unique<TFahrzeugVarianten>();
      // The group must be loaded before it is inserted, because its FzgPosition decides the place.
      g->LadenEingebettet(this, daten);
      // Sub-groups are kept in ascending position, as the choice walks them.
      auto pos = std::upper_bound(Untergruppen.begin(), Untergruppen.end(), g->FzgPosition,
                                  [](int32_t p, const auto& u) { return p < u->FzgPosition; });
      // The upper bound puts a group behind those of equal position, so ties stay in file order: a
      // new group at 2 in the list 0, 2, 5 lands between 2 and 5.
      Untergruppen.insert(pos, std::move(g));
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  const std::string& w = item.Wert;
  if (n == "Bezeichnung") Bezeichnung = w;
  else if (n == "PerZufallUebernehmen") PerZufallUebernehmen = ReadBoolean(w, PerZufallUebernehmen);
  else if (n == "ZufallsWert") ZufallsWert = ReadSingle(w);
  else if (n == "FzgPosition") FzgPosition = ReadInteger(w);
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TFahrzeugVarianten::Schreiben(void* daten) {
  SchreibeString("Bezeichnung", Bezeichnung);
  SchreibeBoolean("PerZufallUebernehmen", PerZufallUebernehmen);
  // Read as 1.0 (100 %) when missing: a share of 0 is written.
  SchreibeSingleImmer("ZufallsWert", ZufallsWert);
  SchreibeInteger("FzgPosition", FzgPosition);
  TRovuXMLObjekt::Schreiben(daten);
  for (auto& f : Fahrzeuge) f->SpeichernEingebettet("FahrzeugInfo", this, daten);
  for (auto& g : Untergruppen) g->SpeichernEingebettet("FahrzeugVarianten", this, daten);
  // False for a group that holds neither vehicles nor sub-groups.
  return !Fahrzeuge.empty() || !Untergruppen.empty();
}

// Destroys the owned entries. A list filled by ZufallsAuswahl holds plain pointers to them and
// must be rebuilt before it is used again.
void TFahrzeugVarianten::Leeren() {
  Untergruppen.clear();
  Fahrzeuge.clear();
}

// Copies only the group's own fields; its vehicles and sub-groups are not taken over.
void TFahrzeugVarianten::Kopieren(const TFahrzeugVarianten& q) {
  Besucht = q.Besucht;
  Bezeichnung = q.Bezeichnung;
  FzgPosition = q.FzgPosition;
  PerZufallUebernehmen = q.PerZufallUebernehmen;
  ZufallsWert = q.ZufallsWert;
}

// Appends the chosen vehicles to `liste` without clearing it; the entries stay owned by the tree.
// Without a source, one seeded from the clock lives for this call, so a repeatable choice needs a
// source passed in.
void TFahrzeugVarianten::ZufallsAuswahl(bool zufall, std::vector<TFahrzeugInfo*>& liste, TZufallsquelle* quelle) {
  std::unique_ptr<TZufallsquelle> eigene;
  if (!quelle) {
    eigene = std::make_unique<TStandardZufall>(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    quelle = eigene.get();
  }
  // The outermost group takes all its members, whatever its PerZufallUebernehmen says; the flag
  // counts from the sub-groups down.
  Besuchen(true, zufall, liste, *quelle);
}

void TFahrzeugVarianten::Besuchen(bool alleNehmen, bool zufall, std::vector<TFahrzeugInfo*>& liste,
                                  TZufallsquelle& quelle) {
  // The marks of an earlier choice must go, or its sub-groups would be skipped this time.
  for (auto& g : Untergruppen) g->Besucht = false;
  const int64_t anzahl = static_cast<int64_t>(Fahrzeuge.size() + Untergruppen.size());
  int64_t gezogen = 0;
  // ZufallsWert is the chance that a member is drawn at all; otherwise member 0 stands. With 4
  // members and a ZufallsWert of 0.25, draws of 0.1 and 0.6 give floor(2.4) = 2, while a first
  // draw of 0.5 leaves 0. The source is also used in groups that take all members, so changing
  // this order changes the result of a seeded choice.
  if (zufall && quelle.Gleichverteilt() < ZufallsWert) {
    gezogen = static_cast<int64_t>(std::floor(quelle.Gleichverteilt() * static_cast<double>(anzahl)));
  }
  // Keeps a draw of exactly 1.0 inside the group. The inner maximum keeps the upper bound at 0 for
  // an empty group, as clamp needs bounds in order.
  gezogen = std::clamp<int64_t>(gezogen, 0, std::max<int64_t>(anzahl - 1, 0));
  // Vehicles and sub-groups share one numbering `p`. With vehicles A and B and a sub-group at
  // position 1, A is 0, the sub-group 1 and B 2; a draw of 1 takes the sub-group alone.
  const auto genommen = [&](int64_t p) { return alleNehmen || !PerZufallUebernehmen || p == gezogen; };
  int64_t p = 0;
  const auto gruppe = [&](TFahrzeugVarianten& g) {
    g.Besucht = true;
    // A sub-group not taken still uses up its position, which keeps the numbering equal to
    // `anzahl`. One that is taken decides by its own flag which of its members to add.
    if (genommen(p)) g.Besuchen(false, zufall, liste, quelle);
    ++p;
  };
  for (auto& f : Fahrzeuge) {
    // `p` grows inside this loop, so sub-groups at 0 and 1 both come before the first vehicle in
    // one pass. This relies on the ascending order kept by Lesen.
    for (auto& g : Untergruppen) {
      if (!g->Besucht && g->FzgPosition == p) gruppe(*g);
    }
    if (genommen(p)) liste.push_back(f.get());
    ++p;
  }
  // Sub-groups whose position was never met come last: those beyond the last vehicle, and
  // duplicates. Of two groups at 0, the first moves `p` on to 1 and the second ends up here.
  for (auto& g : Untergruppen) {
    if (!g->Besucht) gruppe(*g);
  }
}

// ---- the train file ------------------------------------------------------------

bool TZug::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (IstKnoten(item)) {
    if (n == "Datei" && !a0) DateiKnotenLesen(*this, daten, Datei);
    else if (n == "BuchfahrplanRohDatei" || n == "BuchfahrplanDatei") DateiKnotenLesen(*this, daten, BuchfahrplanRohDatei);
    else if (n == "BuchfahrplanBMPDatei") DateiKnotenLesen(*this, daten, BuchfahrplanBMPDatei);
    else if (n == "Anfangsbefehl") DateiKnotenLesen(*this, daten, Anfangsbefehl);
    else if (n == "Aufgleisreferenz") {
      // The reference number is an attribute in either form. The module is a "Datei" node, or in
      // version A.0 the attribute ReferenzModul.
      KnotenLesen(daten, [&](const TParse& p, void* d) {
        if (IstKnoten(p)) {
          if (a0 || p.Name != "Datei") return false;
          DateiKnotenLesen(*this, d, AufgleisModul);
          return true;
        }
        if (p.Name == "ReferenzNr") ReferenzNr = ReadInteger(p.Wert);
        else if (a0 && p.Name == "ReferenzModul") AufgleisModul.Dateiname = p.Wert;
        else return false;
        return true;
      });
    } else if (n == "FahrplanEintrag") {
      auto e = std::make_unique<TStwFahrplanEintrag>();
      e->LadenEingebettet(this, daten);
      Fahrplan.push_back(std::move(e));
    } else if (n == "FahrzeugVarianten") {
      // The outermost group is the member Wurzel itself; nested groups are created by its own
      // reader.
      Wurzel.LadenEingebettet(this, daten);
    } else if (n == "DLR_ZugInfo") {
      // Accepts the whole content and keeps none of it, so the node is gone after the train is
      // saved again.
      KnotenLesen(daten, [](const TParse&, void*) { return true; });
    } else {
      return TRovuXMLObjekt::Lesen(item, daten);
    }
    return true;
  }
  const std::string& w = item.Wert;
  if (n == "Gattung") Gattung = w;
  else if (n == "Nummer") Nummer = w;
  else if (n == "Zuglauf") Zuglauf = w;
  else if (n == "Prio") Prio = ReadInteger(w);
  else if (n == "Bremsstellung") BremsstellungLesen(item, Bremsstellung);
  else if (n == "spAnfang") spAnfang = ReadSingle(w);
  else if (n == "FahrplanGruppe") FahrplanGruppe = w;
  // The search depth sizes a recursion run while the train drives: a value
  // beyond what the editor offers is refused and the depth stays.
  else if (n == "Rekursionstiefe") IntegerLesen(item, Rekursionstiefe, 0, ZugSuchtiefeMax);
  else if (n == "FahrstrName") FahrstrName = w;
  else if (n == "Zugtyp") ByteLesen(item, Zugtyp);
  else if (n == "BuchfahrplanEinfach") BuchfahrplanEinfach = ReadBoolean(w, BuchfahrplanEinfach);
  else if (n == "Buchfahrplandll") Buchfahrplandll = w;
  else if (a0 && n == "Datei") Datei.Dateiname = w;
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TZug::Schreiben(void* daten) {
  SchreibeString("Gattung", Gattung);
  SchreibeString("Nummer", Nummer);
  SchreibeString("Zuglauf", Zuglauf);
  // Read as 1500 and 5 when missing: zeros are written.
  SchreibeIntegerImmer("Prio", Prio);
  SchreibeInteger("Bremsstellung", Bremsstellung);
  SchreibeSingle("spAnfang", spAnfang);
  SchreibeString("FahrplanGruppe", FahrplanGruppe);
  SchreibeIntegerImmer("Rekursionstiefe", Rekursionstiefe);
  SchreibeString("FahrstrName", FahrstrName);
  SchreibeInteger("Zugtyp", Zugtyp);
  SchreibeBoolean("BuchfahrplanEinfach", BuchfahrplanEinfach);
  SchreibeString("Buchfahrplandll", Buchfahrplandll);
  // Attributes end here; the nodes must follow them.
  TRovuXMLObjekt::Schreiben(daten);
  DateiKnotenSchreiben(*this, "Datei", Datei);
  if (!BuchfahrplanRohDatei.Dateiname.empty()) DateiKnotenSchreiben(*this, "BuchfahrplanRohDatei", BuchfahrplanRohDatei);
  if (!BuchfahrplanBMPDatei.Dateiname.empty()) DateiKnotenSchreiben(*this, "BuchfahrplanBMPDatei", BuchfahrplanBMPDatei);
  if (!Anfangsbefehl.Dateiname.empty()) DateiKnotenSchreiben(*this, "Anfangsbefehl", Anfangsbefehl);
  // Either part is enough to write the node, so a number without a module survives saving.
  if (!AufgleisModul.Dateiname.empty() || ReferenzNr != 0) {
    KnotenSchreiben("Aufgleisreferenz", nullptr, [this](void*) {
      SchreibeInteger("ReferenzNr", ReferenzNr);
      DateiKnotenSchreiben(*this, "Datei", AufgleisModul);
      return true;
    });
  }
  for (auto& e : Fahrplan) e->SpeichernEingebettet("FahrplanEintrag", this, daten);
  Wurzel.SpeichernEingebettet("FahrzeugVarianten", this, daten);
  return true;
}

uint32_t TZug::Laden(const std::string& verzeichnis, const std::string& name) {
  // The steps below run even when loading fails, so the train still has its defaults and a
  // composition; the caller learns of the failure from the result.
  const uint32_t ergebnis = LadenDatei(verzeichnis, name, nullptr);
  // A priority of 0 (no look-ahead) is no priority: the default. A search
  // depth of 0 finds the direct routes only and stays; a missing one reads
  // as the default already.
  if (Prio == 0) Prio = 1500;
  if (Nummer.empty()) Nummer = "000";
  // Without chance, each group that takes one member takes its first.
  FahrzeugeErzeugen(false);
  return ergebnis;
}

// Returns the path written, or an empty string on failure. `verzeichnis` must end in a separator,
// as the name is appended directly. `vergeben` collects the paths used by one timetable.
std::string TZug::Speichern(const std::string& verzeichnis, const std::string& name, std::set<std::string>* vergeben) {
  const std::string ordner = verzeichnis + name + "\\";
  // Category and number come from the data: cleaned as one file name, so no
  // folder part in them leads the file out of the timetable's folder.
  const std::string basis = DateinamenTeil(Gattung + Nummer);
  std::string datei = ordner + basis + ".trn";
  if (vergeben) {
    const auto klein = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return t;
    };
    // Names are compared in lower case, as Windows treats them as equal. A second train "RB123"
    // becomes "RB123_2.trn", a third "RB123_3.trn".
    for (int i = 2; vergeben->count(klein(datei)); ++i) datei = ordner + basis + "_" + std::to_string(i) + ".trn";
    vergeben->insert(klein(datei));
  }
  // The folder may be a full path (a timetable saved outside the data folder):
  // resolved, not appended to the data folder.
  VerzeichnisseAnlegen(platform::resolveDataPath(ordner, Datenordner()).string() + "/");
  const std::string altFahrplan = Datei.Dateiname;
  // Set before saving because Schreiben writes this reference into the train file.
  Datei.Dateiname = verzeichnis + name + ".fpn";
  if (SpeichernDatei(Datenordner(), datei, nullptr) != 0) {
    Datei.Dateiname = altFahrplan;
    return "";
  }
  // Saved with its timetable: a timetable that cannot be saved leaves the
  // train as it was.
  if (TSpeicherVorgang* vorgang = TSpeicherVorgang::Aktuell()) {
    // The callback holds `this`, so the train must outlive the save operation.
    vorgang->BeiFehlschlag([this, altFahrplan] { Datei.Dateiname = altFahrplan; });
  }
  return datei;
}

// ---- the composition -----------------------------------------------------------

TFahrzeugInfo* TZug::SteuerndesFzg() const { return Zusammenstellung.empty() ? nullptr : Zusammenstellung.front(); }

// Null for an empty composition as well as for a leading entry without a loaded vehicle.
TFahrzeug* TZug::SteuerndesFahrzeug() const {
  TFahrzeugInfo* f = SteuerndesFzg();
  return f ? f->Fahrzeug.get() : nullptr;
}

std::string TZug::Zugname() const { return Gattung + " " + Nummer; }

// Chooses the composition afresh and loads what is missing. An entry keeps its vehicle between
// calls, so choosing it again does not read the file again.
void TZug::FahrzeugeErzeugen(bool zufall) {
  Zusammenstellung.clear();
  Wurzel.ZufallsAuswahl(zufall, Zusammenstellung, Zufall);
  for (auto it = Zusammenstellung.begin(); it != Zusammenstellung.end();) {
    TFahrzeugInfo* f = *it;
    if (!f->Fahrzeug) {
      auto fz = std::make_unique<TFahrzeug>();
      // The vehicle's loader reports why a file cannot be read.
      if (fz->LadenDatei(Datenordner(), f->Datei.Dateiname, nullptr) != 0) {
        // The entry leaves the composition but stays in the tree, so it is still saved and is
        // tried again at the next call.
        it = Zusammenstellung.erase(it);
        continue;
      }
      f->Fahrzeug = std::move(fz);
    }
    ++it;
  }
  // Must follow the loop, as it uses the vehicle of each entry without testing for null.
  ZugdatenBerechnen();
  FahrzeugeErzeugt = true;
  if (SteuerndesFzg()) AutopilotSetzen(1);
  // The booklet of this composition is made when first asked for.
  FBuchfahrplanRoh.clear();
  FBuchfahrplanBild.clear();
  FBuchfahrplanRohGeholt = FBuchfahrplanBildGeholt = false;
}

// Rebuilds the totals from zero, so it can be repeated after a change of settings. Each entry of
// the composition must have its vehicle loaded.
void TZug::ZugdatenBerechnen() {
  Masse = Rotationsmasse = Laenge = Leistung = MaxZugkraft = MaxBremskraft = Bremsgewicht = cwA = 0;
  vMax = -1;
  Antriebsachsen = 0;
  const size_t n = Zusammenstellung.size();
  for (size_t i = 0; i < n; ++i) {
    TFahrzeugInfo& f = *Zusammenstellung[i];
    TFahrzeug& fz = *f.Fahrzeug;
    // The variant and brake position come first, before the values below are read. The entry's own
    // brake position counts only when its flag is set, otherwise the train's.
    fz.VarianteWaehlen(f.VariantenIndex, f.EigeneBremsstellung ? f.Bremsstellung : Bremsstellung);
    if (i == 0) fz.FuehrerstandErzeugen();
    if (f.Gedreht) fz.GedrehtSetzen(1);
    // The first vehicle carries the lights of one end and the last those of the other; a single
    // vehicle gets both.
    fz.LichterSetzen(i == 0, false, i + 1 == n, false);
    Laenge += fz.Laenge();
    // A vehicle without a speed limit passes -1, the same "none" that vMax starts with, rather
    // than a limit of 0.
    vMax = GeschwindigkeitMinimum(vMax, fz.spMax() > 0 ? fz.spMax() : -1);
    Masse += fz.Masse();
    Rotationsmasse += fz.RotationsZuschlag();
    Leistung += fz.AntriebBremse.Leistung();
    MaxZugkraft += fz.AntriebBremse.MaxAnfahrkraft();
    MaxBremskraft += fz.AntriebBremse.MaxBremskraft();
    cwA += fz.cwA();
    Bremsgewicht += fz.Bremsgewicht();
    Antriebsachsen += fz.AntriebBremse.Antriebsachsen();
  }
  // Keeps the axle count at 1 or more, even for a train without driven axles.
  if (Antriebsachsen == 0) Antriebsachsen = 1;
  for (TFahrzeugInfo* f : Zusammenstellung) {
    // Needs the finished total, hence the second loop. Powers of 3000 and 1000 give shares of 0.75
    // and 0.25; a train without power gives 0 instead of dividing by zero.
    f->Leistungsanteil = Leistung > 0 ? f->Fahrzeug->AntriebBremse.Leistung() / Leistung : 0;
  }
}
