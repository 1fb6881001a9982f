// The route object: its "Strecke" element, the element table, moving the
// route, and loading one module.
#include "track/Rovu3Strecke.h"

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuParsen.h"
#include "platform/gfx/Math.h"
#include "track/StreckenMeldungen.h"
#include "foundation/RovuWertLesen.h"
#include "track/StwFahrstrasse.h"

namespace {

// The sky dome's texture elements and their index in TSkydomeInitInfo (the
// sun at the horizon, index 3, is not stored in the file).
struct TSkyDomeName {
  const char* Name;
  size_t Index;
};
constexpr TSkyDomeName SkyDomeNamen[] = {
    {"HimmelTex", 0}, {"NebelTex", 1}, {"SonneTex", 2}, {"MondTex", 4}, {"SternTex", 5}};

// Element numbers may leave gaps, but a number this far beyond the file's
// element count only asks for memory: such an element is refused.
constexpr int64_t ElementNummernSpielraum = 10000;

}  // namespace

// The manager gets a reference to Referenzpunkte, not a copy, so points read later are visible to
// it without further steps.
TStrecke::TStrecke(TRovu3DFrame* frame)
    : ReferenzVerwaltung(std::make_unique<TReferenzPunktVerwaltung>(Referenzpunkte)),
      FFrame(frame) {
  // The table is indexed by element number, so entry 0 exists from the start and is empty until an
  // element numbered 0 is entered.
  FElemente.resize(1);
}

TStrecke::~TStrecke() { Leeren(); }

TStreckenelement* TStrecke::Element(int32_t n) const {
  // Numbers outside the table and gaps within it both give null, so callers need only one test.
  // The table keeps ownership.
  if (n < 0 || static_cast<size_t>(n) >= FElemente.size()) return nullptr;
  return FElemente[static_cast<size_t>(n)].get();
}

// Fetches memory ahead for a loop that visits the table in ascending order, `n` being the current
// index. It is only a hint: no result depends on it, and near the end of the table it does
// nothing.
void TStrecke::ElementeVorladen(size_t n) const {
  // Far enough ahead to hide a miss behind a few elements' work, near
  // enough that the lines are still there when the walk arrives. An
  // element's infos are asked for once its own lines have arrived, as
  // their addresses stand in it.
  constexpr size_t kElementVoraus = 16, kInfoVoraus = 8;
  if (n + kElementVoraus < FElemente.size()) {
    if (const TStreckenelement* e = FElemente[n + kElementVoraus].get()) {
      // The linking fields, from Nr up to the route pointer behind them.
      const char* ende = reinterpret_cast<const char*>(&e->Strecke);
      for (const char* p = reinterpret_cast<const char*>(&e->Nr); p < ende; p += 64) __builtin_prefetch(p);
      // The steps of 64 start at Nr, which need not begin a cache line, so the last line can be
      // missed. If Nr lies 40 bytes into a line and the range is 100 bytes long, the steps touch
      // offsets 40 and 104, but the range ends at 139, in the third line.
      __builtin_prefetch(ende - 1);
    }
  }
  if (n + kInfoVoraus < FElemente.size()) {
    if (const TStreckenelement* e = FElemente[n + kInfoVoraus].get()) {
      if (e->InfoNorm) __builtin_prefetch(e->InfoNorm.get());
      if (e->InfoGegen) __builtin_prefetch(e->InfoGegen.get());
    }
  }
}

// Empties the route for the next load. Tables, caches and elements read but not yet entered go
// together, so that nothing refers to elements that no longer exist.
void TStrecke::Leeren() {
  Beschreibung.clear();
  FUTM = TUTMInfo{};
  Module.clear();
  Standorte.clear();
  Huellkurven.clear();
  ModulDateien.clear();
  // The old manager's listing holds plain pointers to the reference points, so it is replaced
  // before the points are destroyed.
  ReferenzVerwaltung = std::make_unique<TReferenzPunktVerwaltung>(Referenzpunkte);
  Referenzpunkte.clear();
  Fahrstrassen.clear();
  for (std::string& s : Skybox) s.clear();
  for (const TSkyDomeName& n : SkyDomeNamen) SkyDome.Dateien[n.Index].clear();
  // Leaves no entry at all, not even entry 0. Element then gives null for every number, and
  // ElementeEintragen lets the table grow again.
  FElemente.clear();
  FRegisterMaxima = {};
  FGelesen.clear();
  FVorverknuepft.clear();
  FVorverknuepfteSignale.clear();
  FSignalElemente.clear();
  FSignalElementeGueltig = false;
}

// Handles one attribute or child node of the route. Attributes are settled first; a node builds
// its object, reads its content through a nested reader and appends the result. Names not known
// here go to the base class.
bool TStrecke::Lesen(const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  const bool a0 = Info.Version == "A.0";
  // "Breitengrad" is accepted but its value is dropped, and Schreiben does not write it.
  if (!IstKnoten(item)) {
    const TXMLText w = item.Wert;
    // Version A.0 keeps the landscape file as a plain attribute; later versions use the "Datei"
    // node handled below.
    if (a0 && n == "Landschaft") Landschaft.Dateiname = w;
    else if (n == "Breitengrad") {
    } else if (n == "RekTiefe") RekTiefe = ReadInteger(w);
    else if (n == "Himmelsmodell") ByteLesen(item, Himmelsmodell);
    else return TRovuXMLObjekt::Lesen(item, daten);
    return true;
  }
  const auto datei = [this, daten](TDatei& ziel) {
    KnotenLesen(daten, [this, &ziel](const TParse& p, void*) { return DateiLesen(p, ziel); });
    return true;
  };
  if (!a0 && n == "Datei") return datei(Landschaft);
  // Some files are accepted under two names. Schreiben uses "HintergrundDatei" and
  // "BefehlsKonfiguration".
  if (n == "PanoramaDatei" || n == "HintergrundDatei") return datei(Hintergrund);
  if (n == "BefehlsKonfiguration" || n == "BefehlskonfigDatei") return datei(BefehlsKonfiguration);
  if (n == "Kachelpfad") return datei(Kachelpfad);
  if (n == "Beschreibung") {
    // Each node holds one line of the description in an attribute of the same name. A node without
    // it still adds an empty line, so blank lines survive.
    std::string zeile;
    KnotenLesen(daten, [&zeile](const TParse& p, void*) {
      if (IstKnoten(p) || p.Name != "Beschreibung") return false;
      zeile = p.Wert;
      return true;
    });
    Beschreibung.push_back(std::move(zeile));
    return true;
  }
  if (n == "UTM") {
    KnotenLesen(daten, [this](const TParse& p, void*) { return UTMLesen(p, FUTM); });
    return true;
  }
  if (n == "Huellkurve") {
    auto kurve = std::make_unique<THuellkurve>();
    kurve->LadenEingebettet(this, daten);
    Huellkurven.push_back(std::move(kurve));
    return true;
  }
  if (n == "Skybox" || n == "SkyDome") {
    const bool dome = n == "SkyDome";
    KnotenLesen(daten, [this, dome](const TParse& p, void* d) { return SkyLesen(p, d, dome); });
    return true;
  }
  if (n == "StreckenStandort") {
    auto s = std::make_unique<TStandort>();
    TStandort& standort = *s;
    KnotenLesen(daten, [this, &standort](const TParse& p, void* d) { return StandortLesen(standort, p, d); });
    Standorte.push_back(std::move(s));
    return true;
  }
  if (n == "ModulDateien") {
    // A.0 names the module in an attribute, later versions in a "Datei" node. Only the file name
    // is kept, and an entry is added even if the name is missing.
    std::string modul;
    KnotenLesen(daten, [this, a0, &modul](const TParse& p, void* d) {
      if (a0) {
        if (IstKnoten(p) || p.Name != "ModulDatei") return false;
        modul = p.Wert;
        return true;
      }
      if (!IstKnoten(p) || p.Name != "Datei") return false;
      TDatei modulDatei;
      KnotenLesen(d, [this, &modulDatei](const TParse& q, void*) { return DateiLesen(q, modulDatei); });
      modul = modulDatei.Dateiname;
      return true;
    });
    ModulDateien.push_back(std::move(modul));
    return true;
  }
  if (n == "ReferenzElemente") {
    auto r = std::make_unique<TReferenzPkt>();
    TReferenzPkt& punkt = *r;
    KnotenLesen(daten, [this, &punkt](const TParse& p, void*) { return ReferenzLesen(punkt, p); });
    Referenzpunkte.push_back(std::move(r));
    return true;
  }
  if (n == "Fahrstrasse") {
    auto f = std::make_unique<TStwFahrstrasse>();
    f->LadenEingebettet(this, daten);
    Fahrstrassen.push_back(std::move(f));
    return true;
  }
  if (n == "StrElement") {
    auto e = std::make_unique<TStreckenelement>();
    // Set before the content is read, so the element already knows its route while it loads.
    e->Strecke = this;
    e->LadenEingebettet(this, daten);
    // Only collected here. ElementeEintragen moves the elements into the table after the whole
    // file has been read, because its limit for numbers depends on how many there are.
    FGelesen.push_back(std::move(e));
    return true;
  }
  return TRovuXMLObjekt::Lesen(item, daten);
}

bool TStrecke::SkyLesen(const TParse& item, void* daten, bool dome) {
  if (!IstKnoten(item)) return false;
  // The target is found before anything is read, so an unknown name is refused without touching a
  // texture.
  std::string* ziel = nullptr;
  if (dome) {
    for (const TSkyDomeName& n : SkyDomeNamen) {
      if (item.Name == n.Name) ziel = &SkyDome.Dateien[n.Index];
    }
  } else if (item.Name.size() == 7 && item.Name.compare(0, 6, "Skybox") == 0 && item.Name[6] >= '0' &&
             item.Name[6] <= '5') {
    // The last character is the index: "Skybox3" fills entry 3. The test above lets only 0 to 5
    // through.
    ziel = &Skybox[static_cast<size_t>(item.Name[6] - '0')];
  }
  if (!ziel) return false;
  TDatei datei;
  KnotenLesen(daten, [this, &datei](const TParse& p, void*) { return DateiLesen(p, datei); });
  *ziel = datei.Dateiname;
  return true;
}

bool TStrecke::StandortLesen(TStandort& s, const TParse& item, void* daten) {
  const TXMLText n = item.Name;
  if (IstKnoten(item)) {
    // The version decides the form: A.0 stores the three vectors as single attributes, later
    // versions as child nodes. Each form is refused in a file of the other.
    if (Info.Version == "A.0") return false;
    platform::gfx::Vector3* v = n == "p" ? &s.p : n == "lookat" ? &s.lookat : n == "up" ? &s.up : nullptr;
    if (!v) return false;
    KnotenLesen(daten, [this, v](const TParse& p, void*) { return VektorLesen(p, *v); });
    return true;
  }
  if (n == "StrInfo") {
    s.StrInfo = item.Wert;
    return true;
  }
  if (Info.Version != "A.0") return false;
  // The older form: x = the Z attribute, y = minus the X attribute, z = the Y attribute.
  static const struct {
    const char* Praefix;
    platform::gfx::Vector3 TStandort::*Punkt;
  } formen[] = {{"StrLookAt", &TStandort::lookat}, {"StrUp", &TStandort::up}, {"Str", &TStandort::p}};
  for (const auto& f : formen) {
    const std::string praefix = f.Praefix;
    // Exactly one letter must follow the prefix. This keeps "StrUpX" from matching "Str", so the
    // order of the table does not matter.
    if (n.size() != praefix.size() + 1 || n.compare(0, praefix.size(), praefix) != 0) continue;
    platform::gfx::Vector3& v = s.*f.Punkt;
    // For example, "StrX" with the value 5 sets p.y to -5.
    const float w = ReadSingle(item.Wert);
    switch (n.back()) {
      case 'X': v.y = -w; return true;
      case 'Y': v.z = w; return true;
      case 'Z': v.x = w; return true;
      default: return false;
    }
  }
  return false;
}

// Reads attributes only and leaves Modul unset. ReferenzPunkt takes a point with an empty module
// name as one of the route's own file.
bool TStrecke::ReferenzLesen(TReferenzPkt& r, const TParse& item) {
  if (IstKnoten(item)) return false;
  const TXMLText n = item.Name;
  const TXMLText w = item.Wert;
  if (n == "ReferenzNr") r.ReferenzNr = ReadInteger(w);
  else if (n == "StrElement") r.StrElement = ReadInteger(w);
  else if (n == "StrNorm") r.StrNorm = ReadBoolean(w, r.StrNorm);
  else if (n == "RefTyp") ByteLesen(item, r.RefTyp);
  else if (n == "Info") r.Info = w;
  else return false;
  return true;
}

uint32_t TStrecke::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) {
  const uint32_t ergebnis = TRovuXMLObjekt::LadenDatei(basisVerzeichnis, dateiname, daten);
  // Runs whatever the result of reading was, so elements read before an error still reach the
  // table and nothing waits in FGelesen for the next load.
  ElementeEintragen(true);
  return ergebnis;
}

// Moves the collected elements to the index of their number. `gelesen` tells whether they come
// from a file: a refusal is then recorded through NachLesenAblehnen, otherwise it is only
// reported.
void TStrecke::ElementeEintragen(bool gelesen) {
  // Both depend on the set of elements, which changes below, so they must not outlive it.
  FRegisterMaxima = {};
  FSignalElementeGueltig = false;
  // An empty table and 500 elements read give 0 + 1000 + 10000 = 11000 as the highest number
  // accepted. Without this limit a single huge number would make the table grow to that size.
  const int64_t grenze = static_cast<int64_t>(FElemente.size()) + 2 * static_cast<int64_t>(FGelesen.size()) +
                         ElementNummernSpielraum;
  // Saving the file would drop what is left out here.
  const auto auslassen = [this, gelesen](std::string_view schluessel, std::string_view text, int32_t n) {
    if (gelesen) NachLesenAblehnen(StreckenText(schluessel, text, {std::to_string(n)}) + " (" + Dateiname() + ")");
    else StreckenMeldung(Dateiname(), schluessel, text, {std::to_string(n)}, 2);
  };
  for (std::unique_ptr<TStreckenelement>& e : FGelesen) {
    const int32_t n = e->Nr;
    if (n < 0 || n > grenze) {
      auslassen("", "Element Nr. %d liegt außerhalb der Elementnummern der Datei und wird übergangen", n);
      continue;
    }
    const auto index = static_cast<size_t>(n);
    if (index >= FElemente.size()) FElemente.resize(index + 1);
    // The first element with a number keeps it. A later one stays in FGelesen and is destroyed by
    // the clear() at the end.
    if (FElemente[index]) {
      auslassen("Rovu3Strecke.ElementDoppelt", "Element Nr. %d kommt mehrfach in der Datei vor!", n);
      continue;
    }
    FElemente[index] = std::move(e);
  }
  FGelesen.clear();
}

// Takes ownership and enters the element at once, under the same limits as a file. A refused
// element is destroyed here, so look it up with Element before using a pointer kept from outside.
// It is not linked by this call.
void TStrecke::ElementHinzufuegen(std::unique_ptr<TStreckenelement> element) {
  element->Strecke = this;
  FGelesen.push_back(std::move(element));
  ElementeEintragen(false);
}

// Turns the successor numbers noted during reading into pointers. Without load information the
// element is left alone, so existing links survive a second call.
void TStrecke::ElementVerknuepfen(TStreckenelement& e) {
  if (!e.LadeInfo) return;
  for (bool richtung : {true, false}) {
    const TNachfolgerLadeArray& nummern = richtung ? e.LadeInfo->NachNorm : e.LadeInfo->NachGegen;
    // Every slot exists from the start, filled with null. The connection bits and switch positions
    // count slots, so a missing target must leave a hole and not move the later ones up.
    e.Nachfolger(richtung).assign(nummern.size(), nullptr);
    for (size_t i = 0; i < nummern.size(); ++i) {
      TStreckenelement* ziel = Element(nummern[i]);
      if (!ziel) {
        StreckenMeldung("", "", "Verknüpfung von Element %d auf Element %d konnte nicht hergestellt werden (Modul %s)",
                        {std::to_string(e.Nr), std::to_string(nummern[i]), e.Dateiname()}, 2);
        // The slot stays null. If it is the first one, VerknuepfungSetzen is not called for it and
        // the switch position is not set to 1.
        continue;
      }
      e.VerknuepfungSetzen(richtung, static_cast<int32_t>(i) + 1, ziel);
    }
  }
}

// Needs all elements in the table first, as links may point to higher numbers. The load
// information is released afterwards, so running it again changes nothing for elements already
// linked.
void TStrecke::NachfolgerVerknuepfen() {
  for (const auto& e : FElemente) {
    if (e) ElementVerknuepfen(*e);
  }
  for (const auto& e : FElemente) {
    if (e) e->LadeInfo.reset();
  }
}

bool TStrecke::Schreiben(void* daten) {
  // `daten` is either null or points to one byte that selects the elements to write; null means 0,
  // the whole route. The caller must not pass anything else here.
  const uint8_t auswahl = daten ? *static_cast<const uint8_t*>(daten) : 0;
  SchreibeInteger("RekTiefe", RekTiefe);
  SchreibeInteger("Himmelsmodell", Himmelsmodell);
  const auto datei = [this](const char* name, const TDatei& d) {
    KnotenSchreiben(name, nullptr, [this, &d](void*) { return DateiSchreiben(d); });
  };
  datei("Datei", Landschaft);
  datei("HintergrundDatei", Hintergrund);
  datei("BefehlsKonfiguration", BefehlsKonfiguration);
  KnotenSchreiben("Kachelpfad", nullptr, [this](void*) {
    // Missing, "NurInfo" of the tile path reads as set.
    SchreibeString("Dateiname", Kachelpfad.Dateiname);
    SchreibeBooleanImmer("NurInfo", Kachelpfad.NurInfo);
    return false;
  });
  for (const std::string& zeile : Beschreibung) {
    KnotenSchreiben("Beschreibung", nullptr, [this, &zeile](void*) {
      SchreibeString("Beschreibung", zeile);
      return false;
    });
  }
  KnotenSchreiben("UTM", nullptr, [this](void*) { return UTMSchreiben(FUTM); });
  for (const auto& kurve : Huellkurven) kurve->SpeichernEingebettet("Huellkurve", this, nullptr);
  bool skybox = false;
  // A single texture is enough to write the node, and then every entry is written, empty ones too,
  // so that names and indices stay matched.
  for (const std::string& s : Skybox) skybox = skybox || !s.empty();
  if (skybox) {
    KnotenSchreiben("Skybox", nullptr, [this, &datei](void*) {
      for (size_t i = 0; i < Skybox.size(); ++i) datei(("Skybox" + std::to_string(i)).c_str(), TDatei{Skybox[i], false});
      return true;
    });
  }
  KnotenSchreiben("SkyDome", nullptr, [this, &datei](void*) {
    // Goes through the same table as SkyLesen, so both sides agree on the names and leave out
    // index 3.
    for (const TSkyDomeName& n : SkyDomeNamen) datei(n.Name, TDatei{SkyDome.Dateien[n.Index], false});
    return true;
  });
  for (const auto& s : Standorte) {
    KnotenSchreiben("StreckenStandort", nullptr, [this, &s](void* d) {
      SchreibeString("StrInfo", s->StrInfo);
      KnotenSchreiben("p", d, [this, &s](void*) { return VektorSchreiben(s->p); });
      KnotenSchreiben("lookat", d, [this, &s](void*) { return VektorSchreiben(s->lookat); });
      KnotenSchreiben("up", d, [this, &s](void*) { return VektorSchreiben(s->up); });
      return true;
    });
  }
  for (const std::string& modul : ModulDateien) {
    KnotenSchreiben("ModulDateien", nullptr, [&datei, &modul](void*) {
      datei("Datei", TDatei{modul, true});
      return true;
    });
  }
  for (const auto& r : Referenzpunkte) {
    KnotenSchreiben("ReferenzElemente", nullptr, [this, &r](void*) {
      SchreibeInteger("ReferenzNr", r->ReferenzNr);
      SchreibeInteger("StrElement", r->StrElement);
      SchreibeBoolean("StrNorm", r->StrNorm);
      SchreibeInteger("RefTyp", r->RefTyp);
      SchreibeString("Info", r->Info);
      return false;
    });
  }
  // Written in table order, thus by ascending number; gaps are skipped and not renumbered.
  for (const auto& e : FElemente) {
    if (!e) continue;
    // 1: the elements the editor selected through their markers; 2 and 3
    // split the plan's elements from the kit elements.
    if ((auswahl == 1 && !e->MarkerAusgewaehlt()) || (auswahl == 2 && e->FktBit1()) ||
        (auswahl == 3 && !e->FktBit1()))
      continue;
    // Unlike the other embedded objects, the elements receive the selection too.
    e->SpeichernEingebettet("StrElement", this, daten);
  }
  // A partial selection leaves the routes out.
  if (auswahl == 0) {
    for (const auto& f : Fahrstrassen) f->SpeichernEingebettet("Fahrstrasse", this, nullptr);
  }
  return true;
}

// Replaces the content of this route by one file and, with `mitUTM`, moves it into the coordinates
// of `referenz`. The result of reading is returned unchanged; the shift is carried out even after
// a failed read.
uint32_t TStrecke::Laden(const std::string& dateiname, const TUTMInfo& referenz, bool mitUTM,
                         platform::gfx::Vector3& versatz) {
  // Must come first: elements left from an earlier load would hold their numbers and cause new
  // ones to be refused as duplicates.
  Leeren();
  const uint32_t ergebnis = LadenDatei(Datenordner(), dateiname, nullptr);
  const size_t trenner = dateiname.find_last_of("\\/");
  // Keeps the separator, so a file name can be appended directly: "a/b/c" gives "a/b/". Either
  // kind of slash counts, and without one the directory is empty.
  Verzeichnis.Dateiname = trenner == std::string::npos ? std::string() : dateiname.substr(0, trenner + 1);
  versatz = {};
  if (mitUTM) {
    // UTM values are in kilometres, the route in metres: an origin at 502 against a reference at
    // 500 gives 2000. The difference is formed in double before it is narrowed to float, which
    // keeps the digits that the large coordinates would lose.
    versatz = {static_cast<float>((static_cast<double>(FUTM.UTM_WE) - referenz.UTM_WE) * 1000.0),
               static_cast<float>((static_cast<double>(FUTM.UTM_NS) - referenz.UTM_NS) * 1000.0), 0};
    // FUTM keeps the module's own origin here, unlike in UTMSetzen; the caller learns of the move
    // through `versatz`.
    Verschieben(versatz, {});
  }
  return ergebnis;
}

// Changes the origin while everything keeps its place in the world: the content moves by old minus
// new. Going from 502 to 500 shifts it by +2000 m.
void TStrecke::UTMSetzen(const TUTMInfo& utm) {
  const platform::gfx::Vector3 v{static_cast<float>((static_cast<double>(FUTM.UTM_WE) - utm.UTM_WE) * 1000.0),
                                 static_cast<float>((static_cast<double>(FUTM.UTM_NS) - utm.UTM_NS) * 1000.0), 0};
  Verschieben(v, {});
  // Only after the shift has been computed from the old origin; assigned earlier, the difference
  // would be 0.
  FUTM = utm;
  Geaendert = true;
}

void TStrecke::Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel) {
  // The viewpoints are moved with this matrix, while each element gets the shift and angles and
  // transforms itself.
  const platform::gfx::Matrix m = MatrixAusStandort(verschiebung, winkel);
  for (const auto& s : Standorte) {
    s->p = platform::gfx::transformCoord(s->p, m);
    s->lookat = platform::gfx::transformCoord(s->lookat, m);
    s->up = platform::gfx::transformCoord(s->up, m);
  }
  for (const auto& e : FElemente) {
    if (e) e->Transformieren(verschiebung, winkel);
  }
}

std::string TStrecke::SkyboxTextur(int32_t i) const {
  return i >= 0 && static_cast<size_t>(i) < Skybox.size() ? Skybox[static_cast<size_t>(i)] : std::string();
}

// An estimate in bytes that adds up the elements and routes only; textures, viewpoints and
// reference points are not counted.
float TStrecke::Speicherbedarf() const {
  float bytes = 0;
  for (const auto& e : FElemente) {
    if (e) bytes += e->Speicherbedarf();
  }
  for (const auto& f : Fahrstrassen) bytes += f->Speicherbedarf();
  return bytes;
}
