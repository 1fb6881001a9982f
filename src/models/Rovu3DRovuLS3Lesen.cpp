// Reading a landscape file and its companion into the shared record.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine3d/Rovu3DGlobalerTyp.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuAllgSound.h"
#include "models/Rovu3DLsbDatei.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/fs/DataPath.h"
#include "platform/fs/FolderLock.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

// More vertices or indices than this in one subset are no landscape but a
// broken or hostile file; nothing is allocated for them.
constexpr int32_t kMaxAnzahl = 1 << 20;

// Both bounds count as inside. The value comes in as 64 bits so that the unsigned 32-bit range of
// Flags can be checked with the same function as the small ranges.
bool ImBereich(int64_t wert, int64_t von, int64_t bis) { return wert >= von && wert <= bis; }

}  // namespace

TRovu3DRovuLS3Datei::TRovu3DRovuLS3Datei() = default;

// Hands the record to the caller and leaves FEigenesLS3 empty, so a second call yields null. LS3
// is not cleared: it still points at the record and may be used only as long as the new owner
// keeps it.
std::unique_ptr<TRovu3DLS3Landschaft> TRovu3DRovuLS3Datei::RecordAbgeben() { return std::move(FEigenesLS3); }

// The flag set here stays up until the next DateiEinlesen. While it is up, Lesen, SubsetLesen and
// VerknuepfteLesen pass over what they meet. With dateifehler set, XMLAblehnungMelden gets the
// message first, and the box appears only if that returns false.
void TRovu3DRovuLS3Datei::Lesefehler(const std::string& was, bool dateifehler) {
  // Said once; what follows is passed over, so a landscape whose file is at
  // fault is one read in part, which its editor does not write over unasked.
  if (!FLesefehler && !(dateifehler && XMLAblehnungMelden(was, "Lesefehler in " + Dateiname())))
    MeldungAusgeben(was, "Lesefehler in " + Dateiname(), 2);
  FLesefehler = true;
}

// Starts a fresh record and fills it through DateiEinlesen. A missing file is reported before the
// old record is replaced, so that one survives. After a failed read the new record stays in place
// with whatever was read up to the fault.
THResult TRovu3DRovuLS3Datei::Ls3Lesen(const std::string& basisVerzeichnis, const std::string& dateiname,
                                            TVerknuepfungsListe* verknuepfungen) {
  if (!DateiVorhanden(basisVerzeichnis, dateiname)) {
    MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.FileNotFound"), {dateiname}), 2);
    return platform::kFail;
  }
  FEigenesLS3 = std::make_unique<TRovu3DLS3Landschaft>();
  LS3 = FEigenesLS3.get();
  // Must be set before the read: SubsetAbschliessen builds the mesh names from it while the file
  // is still being read.
  LS3->Name = NameGross(dateiname);
  return DateiEinlesen(basisVerzeichnis, dateiname, verknuepfungen);
}

// Needs LS3 to point at a record already. LadenDatei does the reading and calls back into Lesen
// for the elements; the companion has to be open by then, because each subset fetches its blocks
// as soon as its element ends.
THResult TRovu3DRovuLS3Datei::DateiEinlesen(const std::string& basisVerzeichnis, const std::string& dateiname,
                                            TVerknuepfungsListe* verknuepfungen) {
  if (!LadeSubset) LadeSubset = std::make_unique<TLadeSubset>();
  FLesefehler = false;
  FLsb.reset();
  // Both files are read while their folder is held: no save puts one of the
  // pair in place meanwhile. A pair cut off in its save is settled first;
  // one held by another program is read as it stands (said by the read).
  const platform::FolderWaitScope warten;
  const std::filesystem::path ls3 = platform::resolveDataPath(dateiname, basisVerzeichnis);
  const platform::FolderLock paar = platform::FolderLock::forLoad(ls3.parent_path());
  if (paar.held()) Ls3PaarBereinigen(ls3);
  if (LsbLesenModus1() || LsbLesenModus2()) {
    const std::string lsb = LsbDateiname(dateiname);
    if (DateiVorhanden(basisVerzeichnis, lsb)) {
      FLsb = std::make_unique<TLsbLeser>();
      // A companion that cannot be opened is not reported here. FLsb stays null, and the first
      // subset that needs geometry from it raises the error in LsbGeometrieLesen.
      if (!FLsb->Oeffnen(platform::resolveDataPath(lsb, basisVerzeichnis).string())) FLsb.reset();
    }
  }
  // A file that held no landscape at all has been reported by its reader,
  // a damaged geometry file by Lesefehler.
  const THResult r = LadenDatei(basisVerzeichnis, dateiname, verknuepfungen);
  // The companion reader and the scratch subset serve one read only. The steps below work on the
  // finished record and need neither.
  FLsb.reset();
  LadeSubset.reset();
  if (AlteVersion()) NachAlterVersion(verknuepfungen);
  // Runs after a failed read too, since the subsets finished before the fault remain in the
  // record.
  ZustaendeAnlegen();
  // LadenDatei alone does not tell enough: after a fault the handlers skip the rest and still
  // answer true, so the flag has to be asked as well.
  return (r != kOK || FLesefehler) ? platform::kFail : kOK;
}

// VerknuepfteLesen turns the old LOD 0, 1, 2, 3 into the bits 8, 4, 2, 1. Links with LOD 1 and 2
// only give 4 | 2 = 6, below 7, and all bits are cleared; a single link with LOD 0 gives 8 and
// everything is kept. It can run only after the whole file is read, as the decision needs all
// links together.
void TRovu3DRovuLS3Datei::NachAlterVersion(TVerknuepfungsListe* verknuepfungen) {
  // Old files set levels of detail only partly; a set that cannot cover the
  // nearest levels means the file did not use them at all.
  uint8_t alle = 0;
  for (const auto& v : LS3->Verknuepfungen) alle |= v->LODbit;
  if (alle >= 7) return;
  for (auto& v : LS3->Verknuepfungen) v->LODbit = 0;
  if (verknuepfungen)
    for (auto& v : *verknuepfungen) v->LODbit = 0;
}

// A node is read through with no target and an empty handler, so nothing from it is stored. An
// attribute is already complete in item and needs no further reading.
void TRovu3DRovuLS3Datei::Ueberspringen(const TParse& item) {
  if (IstKnoten(item)) KnotenLesen(nullptr, TXMLLeseHandler{});
}

// Takes the elements of the landscape by name and passes the rest to the base class. For the
// links, daten must be the caller's TVerknuepfungsListe or null, because VerknuepfteLesen casts it
// without a check. After a fault it consumes nodes and answers true, so the remaining file goes by
// without further effect.
bool TRovu3DRovuLS3Datei::Lesen(const TParse& item, void* daten) {
  if (FLesefehler) {
    Ueberspringen(item);
    return true;
  }
  if (!IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
  const TXMLText n = item.Name;
  if (n == "zDelta") {
    // The handler accepts whatever the element holds and stores nothing of it.
    KnotenLesen(daten, [](const TParse&, void*) { return true; });
  } else if (n == "Verknuepfte") {
    VerknuepfteLesen(daten);
  } else if (n == "lsb") {
    // The name read here is dropped with this local: the companion was opened before, under the
    // name LsbDateiname derives from the landscape's own.
    TDatei datei;
    KnotenLesen(&datei, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
    // If both modes were to apply, 2 would win as the later assignment. AnzahlSetzen keeps the
    // same order, so both places agree.
    if (LsbLesenModus1()) LadeSubset->LsbModus = 1;
    if (LsbLesenModus2()) LadeSubset->LsbModus = 2;
  } else if (n == "SubSet") {
    SubsetLesen();
  } else if (n == "Ankerpunkt") {
    auto anker = std::make_unique<TAnkerpunktKlasse>();
    anker->LadenEingebettet(this, daten);
    // The list is made with the first anchor point, so a landscape without any has a null pointer
    // here, not an empty list.
    if (!LS3->Ankerpunkte) LS3->Ankerpunkte = std::make_unique<std::vector<std::unique_ptr<TAnkerpunktKlasse>>>();
    LS3->Ankerpunkte->push_back(std::move(anker));
  } else if (n == "Sound") {
    auto sound = std::make_unique<TRovuAllgSound>();
    sound->LadenEingebettet(this, daten);
    LS3->Sounds.push_back(std::move(sound));
  } else if (n == "Animation") {
    AnimationLesen();
  } else if (n == "MeshAnimation") {
    ObjektAnimationLesen(LS3->MeshAnimationen);
  } else if (n == "VerknAnimation") {
    ObjektAnimationLesen(LS3->VerknAnimationen);
  } else {
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  return true;
}

// Reads one link and stores it twice: a copy in the record, the original in the caller's list
// given by daten. New files describe file and placement in child nodes, old ones in plain
// attributes.
void TRovu3DRovuLS3Datei::VerknuepfteLesen(void* daten) {
  auto v = std::make_unique<TVerknuepfungsParameter>();
  v->Objektart = 12;
  v->BoundingR = 708;
  if (Art() == ArtSignalgrafik) {
    v->Objektart = 1;
    v->Signal = Signal;
  }
  const bool alt = AlteVersion();
  gfx::Vector3 altP, altPhi;  // old axes, mapped after the element
  KnotenLesen(v.get(), [&](const TParse& a, void* d) {
    if (FLesefehler) {
      Ueberspringen(a);
      return true;
    }
    auto& p = *static_cast<TVerknuepfungsParameter*>(d);
    const TXMLText n = a.Name;
    bool bekannt = true;
    if (IstKnoten(a)) {
      // Old files keep the whole link in attributes, so a child node is not accepted there.
      if (alt) return false;
      if (n == "Datei")
        KnotenLesen(&p.Datei, [this](const TParse& x, void* z) { return DateiLesen(x, *static_cast<TDatei*>(z)); });
      else if (n == "p" || n == "phi" || n == "sk") {
        gfx::Vector3& ziel = n == "p" ? p.p : n == "phi" ? p.phi : p.sk;
        KnotenLesen(&ziel, [this](const TParse& x, void* z) { return VektorLesen(x, *static_cast<gfx::Vector3*>(z)); });
      } else
        return false;
      return true;
    }
    if (n == "BoundingR") {
      // Beyond 32 bits (or not a number) the radius counts as not set.
      const double r = RundenGerade(ReadSingle(a.Wert));
      p.BoundingR = (r >= INT32_MIN && r <= INT32_MAX) ? static_cast<int32_t>(r) : -1;
      // A -1 written in the file is a legal value and passes quietly. Only a value that was turned
      // into -1 is refused.
      if (p.BoundingR == -1 && r != -1) BereichAblehnen(a, std::to_string(INT32_MIN), std::to_string(INT32_MAX), "es gilt -1");
    } else if (n == "SichtbarAb") p.SichtbarAb = ReadSingle(a.Wert);
    else if (n == "SichtbarBis") p.SichtbarBis = ReadSingle(a.Wert);
    else if (n == "Vorlade") p.Vorlade = ReadSingle(a.Wert);
    else if (n == "Wichtig") {}
    else if (n == "Helligkeit") p.Helligkeit = ReadSingle(a.Wert);
    else if (n == "GruppenName") p.GruppenName = a.Wert;
    else if (!alt && n == "LODbit") {
      const int32_t w = ReadInteger(a.Wert);
      // Tested before the cast, which would otherwise fold a wrong value into a plausible one: 300
      // would become 44.
      if (!ImBereich(w, 0, 255)) Lesefehler("LODbit " + a.Wert);
      else p.LODbit = static_cast<uint8_t>(w);
    } else if (!alt && n == "Flags") {
      // Read in 64 bits, since a mask with the top bit set, such as 4294967295, does not fit a
      // signed 32-bit integer.
      const int64_t w = ReadInt64(a.Wert);
      if (!ImBereich(w, 0, 0xFFFFFFFFll)) Lesefehler("Flags " + a.Wert);
      else p.Flags = static_cast<uint32_t>(w);
    } else if (alt && n == "VerknuepfteDatei") p.Datei.Dateiname = a.Wert;
    else if (alt && n == "VerknuepfteX") altP.x = ReadSingle(a.Wert);
    else if (alt && n == "VerknuepfteY") altP.y = ReadSingle(a.Wert);
    else if (alt && n == "VerknuepfteZ") altP.z = ReadSingle(a.Wert);
    else if (alt && n == "VerknuepftePhiX") altPhi.x = ReadSingle(a.Wert);
    else if (alt && n == "VerknuepftePhiY") altPhi.y = ReadSingle(a.Wert);
    else if (alt && n == "VerknuepftePhiZ") altPhi.z = ReadSingle(a.Wert);
    else if (alt && (n == "Kachel" || n == "Flags")) {
      // Both old names end in the new Flags. Kachel is taken as it is, while the old Flags loses
      // its lowest four bits: 32 becomes 2. Negative values are refused first, so the conversion
      // to unsigned cannot produce a huge mask.
      const int32_t w = ReadInteger(a.Wert);
      if (w < 0) Lesefehler(n + " " + a.Wert);
      else p.Flags = n == "Kachel" ? static_cast<uint32_t>(w) : static_cast<uint32_t>(w) >> 4;
    } else if (alt && n == "Sichtbar") p.SichtbarBis = 3000.0f;
    else if (alt && n == "LOD") {
      // Turns a level number into a bit: 0 gives 8, 1 gives 4, 2 gives 2 and 3 gives 1. Levels
      // from 4 to 255 are no error but leave LODbit as it was.
      const int32_t w = ReadInteger(a.Wert);
      if (!ImBereich(w, 0, 255)) Lesefehler("LOD " + a.Wert);
      else if (w <= 3) p.LODbit = static_cast<uint8_t>(8 >> w);
    } else bekannt = false;
    // A far limit of exactly 1 is what old editors wrote for "unlimited".
    if (p.SichtbarBis == 1.0f) p.SichtbarBis = 3000.0f;
    return bekannt;
  });
  if (alt) {
    // An old position (1, 2, 3) becomes (3, -1, 2). This exchange of axes also mirrors space,
    // which reverses the sense of every turn; that is why the angles use the same exchange with
    // all signs opposite, (1, 2, 3) becoming (-3, 1, -2).
    v->p = {altP.z, -altP.x, altP.y};
    v->phi = {-altPhi.z, altPhi.x, -altPhi.y};
  }
  // Done before the copy is taken, so the record and the caller's list hold the same path.
  PfadErgaenzen(v->Datei.Dateiname, DateiVerzeichnis());
  auto* liste = static_cast<TVerknuepfungsListe*>(daten);
  // Without a list the link is reported and dropped altogether; the record does not get it either.
  if (!liste) {
    MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.VerknuepfLaden"), {v->Datei.Dateiname}), 2);
    return;
  }
  // Record and caller each own an object of their own. A later change to one list has to be made
  // in the other too, as NachAlterVersion does.
  auto kopie = std::make_unique<TVerknuepfungsParameter>();
  kopie->Kopieren(*v);
  LS3->Verknuepfungen.push_back(std::move(kopie));
  liste->push_back(std::move(v));
}

void TRovu3DRovuLS3Datei::AnimationLesen() {
  auto info = std::make_unique<TRovuAnimationInfo>();
  KnotenLesen(info.get(), [this](const TParse& a, void* d) {
    auto& i = *static_cast<TRovuAnimationInfo*>(d);
    if (IstKnoten(a)) {
      if (a.Name != "AniNrs") return false;
      // Each AniNrs node adds exactly one number. If it holds no AniNr, that number is 0; if it
      // holds several, the last one counts.
      int32_t nr = 0;
      KnotenLesen(&nr, [](const TParse& x, void* z) {
        if (IstKnoten(x) || x.Name != "AniNr") return false;
        *static_cast<int32_t*>(z) = ReadInteger(x.Wert);
        return true;
      });
      i.AniNrs.push_back(nr);
    } else if (a.Name == "AniBeschreibung") i.AniBeschreibung = a.Wert;
    else if (a.Name == "AniID") i.AniID = ReadInteger(a.Wert);
    else if (a.Name == "AniLoopen") i.AniLoopen = ReadBoolean(a.Wert, i.AniLoopen);
    else return false;
    return true;
  });
  if (!LS3->Animationen) LS3->Animationen = std::make_unique<std::vector<std::unique_ptr<TRovuAnimationInfo>>>();
  LS3->Animationen->push_back(std::move(info));
}

// Serves mesh and link animations alike. The list comes in as a reference to its owning pointer,
// so that it can be created here when the first animation arrives.
void TRovu3DRovuLS3Datei::ObjektAnimationLesen(std::unique_ptr<TRovuAnimationsListe>& liste) {
  auto ani = std::make_unique<TRovuAnimation>();
  const bool alt = AlteVersion();
  KnotenLesen(ani.get(), [&](const TParse& a, void* d) {
    auto& an = *static_cast<TRovuAnimation*>(d);
    if (!IstKnoten(a)) {
      if (a.Name == "AniIndex") an.AniIndex = ReadInteger(a.Wert);
      else if (a.Name == "AniNr") an.AniNr = ReadInteger(a.Wert);
      else if (a.Name == "AniGeschw") an.AniGeschw = ReadSingle(a.Wert);
      else return false;
      return true;
    }
    if (a.Name != "AniPunkt") return false;
    TAniPunkt punkt;
    gfx::Vector3 altP;
    gfx::Vector4 altQ;
    // Starts anew for each key point, with place 0 for p and 1 for q, so the check for repeated
    // elements does not reach across points.
    uint32_t gelesen = 0;
    KnotenLesen(&punkt, [&](const TParse& x, void* z) {
      auto& pk = *static_cast<TAniPunkt*>(z);
      const TXMLText n = x.Name;
      if (IstKnoten(x)) {
        // Key points of old files consist of attributes only; position and rotation are gathered
        // in altP and altQ and mapped once the node is complete.
        if (alt) return false;
        if (n == "p") {
          EinmaligesElement(x, gelesen, 0);
          KnotenLesen(&pk.p, [this](const TParse& y, void* w) { return VektorLesen(y, *static_cast<gfx::Vector3*>(w)); });
        } else if (n == "q") {
          EinmaligesElement(x, gelesen, 1);
          KnotenLesen(&pk.q, [this](const TParse& y, void* w) { return Vektor4Lesen(y, *static_cast<gfx::Vector4*>(w)); });
        } else {
          return false;
        }
        return true;
      }
      const float w = ReadSingle(x.Wert);
      if (n == "AniZeit") pk.AniZeit = w;
      else if (!alt && n == "AniDimmung") pk.AniDimmung = w;
      else if (alt && n == "Dimmung") pk.AniDimmung = w;
      else if (alt && n == "X") altP.x = w;
      else if (alt && n == "Y") altP.y = w;
      else if (alt && n == "Z") altP.z = w;
      else if (alt && n == "RotX") altQ.x = w;
      else if (alt && n == "RotY") altQ.y = w;
      else if (alt && n == "RotZ") altQ.z = w;
      else if (alt && n == "W") altQ.w = w;
      else return false;
      return true;
    });
    if (alt) {
      punkt.p = {altP.z, -altP.x, altP.y};
      // The rotation goes through the same mirrored axes as the position. Negating w reverses the
      // turn to match: (0, 0, 0, 1) becomes (0, 0, 0, -1), which is still no rotation.
      punkt.q = {altQ.z, -altQ.x, altQ.y, -altQ.w};
    }
    an.Punkte.push_back(punkt);
    return true;
  });
  if (!liste) liste = std::make_unique<TRovuAnimationsListe>();
  // Without key points the entry stays empty, keeping the indices of later animations.
  liste->push_back(ani->Punkte.empty() ? nullptr : std::move(ani));
}

// Collects one subset in the shared scratch object and hands it on only when its element has
// ended, as counts, vertices and indices may come in any order. After a fault the half-read subset
// is dropped, while those finished before it stay.
void TRovu3DRovuLS3Datei::SubsetLesen() {
  LadeSubset->Zuruecksetzen();
  KnotenLesen(LadeSubset.get(), [this](const TParse& a, void*) {
    if (FLesefehler) {
      Ueberspringen(a);
      return true;
    }
    return IstKnoten(a) ? SubsetKnotenLesen(a) : SubsetAttributLesen(a);
  });
  if (FLesefehler) return;
  SubsetAbschliessen();
}

void TRovu3DRovuLS3Datei::AnzahlSetzen(const TParse& item, bool vertices) {
  TLadeSubset& s = *LadeSubset;
  const int32_t anzahl = ReadInteger(item.Wert);
  // Has to come before the conversion to size_t, where -1 would turn into an enormous count. Zero
  // and the limit itself are allowed.
  if (!ImBereich(anzahl, 0, kMaxAnzahl)) {
    Lesefehler(item.Name + " " + item.Wert);
    return;
  }
  if (LsbLesenModus1()) s.LsbModus = 1;
  if (LsbLesenModus2()) s.LsbModus = 2;
  // A count for the companion is only a claim: the block read takes what
  // the companion really holds.
  if (s.LsbModus != 0) (vertices ? s.MeshV : s.MeshI) = size_t(anzahl);
  else if (vertices) s.Vertices.resize(anzahl);
  else s.Indizes.resize(anzahl);
}

// The order of the tests matters. Names above the plain test for alt hold for both versions or
// handle the old one themselves; those below it are refused in old files. A new attribute
// therefore belongs below that line unless old files have it too.
bool TRovu3DRovuLS3Datei::SubsetAttributLesen(const TParse& a) {
  TLadeSubset& s = *LadeSubset;
  const TXMLText n = a.Name;
  const bool alt = AlteVersion();
  if (n == "C") s.C = ReadFarbe(a.Wert);
  else if (n == "CA") {
    s.CA = ReadFarbe(a.Wert);
    // Remembers that CA was given at all, since no colour value could say so. Without it
    // SubsetAbschliessen uses C instead.
    s.CAGesetzt = true;
  } else if (n == "E") s.E = ReadFarbe(a.Wert);
  else if (n == "Zwangshelligkeit") s.Zwangshelligkeit = ReadSingle(a.Wert);
  else if (n == "Blink") s.Blink = ReadSingle(a.Wert);
  else if (n == "MeterProTex") s.MeterProTex = ReadSingle(a.Wert);
  else if (n == "MeterProTex2") s.MeterProTex2 = ReadSingle(a.Wert);
  else if (n == "zZoom") s.zZoom = ReadSingle(a.Wert);
  else if (n == "MeshV") AnzahlSetzen(a, true);
  else if (n == "MeshI") AnzahlSetzen(a, false);
  else if (n == "zBias") {
    // New files give a whole number. Of the old fraction only the sign counts: 0.25 becomes 1,
    // -3.5 becomes -1, and 0 leaves the value alone.
    if (!alt) s.zBias = ReadInteger(a.Wert);
    else if (const float z = ReadSingle(a.Wert); z != 0) s.zBias = z > 0 ? 1 : -1;
  } else if (alt && n == "Typ") {
    // The single old type number is split into the two kinds new files store separately, so the
    // rest of the loading need not know the version.
    const TLs3TypPaar paar = Ls3TypAusAltemTyp(ReadInteger(a.Wert));
    s.ls3Typ = paar.ls3Typ;
    s.GFTyp = paar.GFTyp;
    s.BeleuchtungTyp = 0;
  } else if (alt) return false;
  else if (n == "ls3Typ") ByteLesen(a, s.ls3Typ);
  else if (n == "GFTyp") ByteLesen(a, s.GFTyp);
  else if (n == "GruppenName") s.GruppenName = a.Wert;
  else if (n == "DoppeltRendern") s.DoppeltRendern = ReadBoolean(a.Wert, s.DoppeltRendern);
  else if (n == "Nachtumschaltung") s.Nachtumschaltung = ReadSingle(a.Wert);
  else if (n == "BeleuchtungTyp" || n == "NachtEinstellung") {
    const int32_t w = ReadInteger(a.Wert);
    if (!ImBereich(w, 0, 255)) Lesefehler(n + " " + a.Wert);
    else (n == "BeleuchtungTyp" ? s.BeleuchtungTyp : s.NachtEinstellung) = static_cast<uint8_t>(w);
  } else return false;
  return true;
}

bool TRovu3DRovuLS3Datei::SubsetKnotenLesen(const TParse& a) {
  TLadeSubset& s = *LadeSubset;
  const TXMLText n = a.Name;
  const bool alt = AlteVersion();
  // Shared by Face and Index. Indices are stored in 16 bits, and 65536 would silently become 0 if
  // it were not refused. Whether the vertex exists cannot be asked yet, because vertices may still
  // follow; UngueltigeDreieckeEntfernen does that at the end.
  auto indexAnhaengen = [&](std::string_view text) {
    const int32_t w = ReadInteger(LeerzeichenEntfernen(text, true));
    if (!ImBereich(w, 0, 0xFFFF)) {
      Lesefehler("Index " + std::string(text));
      return;
    }
    s.Indizes.push_back(static_cast<uint16_t>(w));
  };
  if (n == "RenderFlags") {
    KnotenLesen(&s.RenderFlags,
                [this](const TParse& x, void* d) { return RenderFlagsLesen(x, *static_cast<TMeshRenderFlags*>(d)); });
    // A preset that the central object knows replaces all flags just read, not only the missing
    // ones. With no central object or an unknown preset the element's own flags remain.
    if (s.RenderFlags.TexVoreinstellung != 0 && ZentralObjekt) {
      if (const auto* v = ZentralObjekt->RenderFlagsVoreinstellung(s.RenderFlags.TexVoreinstellung))
        s.RenderFlags = v->Flags;
    }
  } else if (n == "Textur" || (alt && n == "Textur2")) {
    // The first Textur fills the first slot. A second one goes to Textur2, as does the old element
    // of that name, and any further one overwrites it.
    TTexturDateiAngaben t;
    KnotenLesen(&t, [this](const TParse& x, void* d) { return TexturLesen(x, *static_cast<TTexturDateiAngaben*>(d)); });
    (n == "Textur" && !s.Textur ? s.Textur : s.Textur2) = t;
  } else if (n == "Vertex") {
    VertexLesen();
  } else if (n == "Face" && !alt) {
    KnotenLesen(nullptr, [&](const TParse& x, void*) {
      if (IstKnoten(x) || x.Name != "i") return false;
      std::vector<std::string> teile;
      TextZuListe(x.Wert, teile);
      // Every three indices in a row form a triangle, so a face with two or four numbers would
      // shift all triangles after it.
      if (teile.size() != 3) {
        Lesefehler("Face " + x.Wert);
        return true;
      }
      for (const std::string& t : teile) indexAnhaengen(t);
      return true;
    });
  } else if (n == "Index" && alt) {
    // Here each entry holds one index, and three successive ones make a triangle.
    KnotenLesen(nullptr, [&](const TParse& x, void*) {
      if (IstKnoten(x) || x.Name != "i") return false;
      indexAnhaengen(x.Wert);
      return true;
    });
  } else if (n == "Buchstabe") {
    TBuchstabe b;
    KnotenLesen(&b, [](const TParse& x, void* d) {
      auto& bu = *static_cast<TBuchstabe*>(d);
      if (IstKnoten(x)) return false;
      // Just the first byte is kept. An empty value becomes a blank, so no character is taken from
      // an empty text.
      if (x.Name == "Buchst_Bez") bu.Buchst_Bez = x.Wert.empty() ? ' ' : x.Wert[0];
      else if (x.Name == "Buchst_u") bu.Buchst_u = ReadSingle(x.Wert);
      else if (x.Name == "Buchst_v") bu.Buchst_v = ReadSingle(x.Wert);
      else if (x.Name == "Buchst_w") bu.Buchst_w = ReadSingle(x.Wert);
      else if (x.Name == "Buchst_h") bu.Buchst_h = ReadSingle(x.Wert);
      else return false;
      return true;
    });
    s.Buchstaben.push_back(b);
  } else if (n == "Schriftfeld") {
    TSchriftfeld f;
    KnotenLesen(&f, [this](const TParse& x, void* d) {
      auto& sf = *static_cast<TSchriftfeld*>(d);
      if (!IstKnoten(x)) {
        if (x.Name != "Schrift_Bez") return false;
        sf.Schrift_Bez = x.Wert;
        return true;
      }
      gfx::Vector3* ziel = x.Name == "Schrift_ul" ? &sf.Schrift_ul
                           : x.Name == "Schrift_ur" ? &sf.Schrift_ur
                           : x.Name == "Schrift_up" ? &sf.Schrift_up
                                                    : nullptr;
      if (!ziel) return false;
      KnotenLesen(ziel, [this](const TParse& y, void* w) { return VektorLesen(y, *static_cast<gfx::Vector3*>(w)); });
      return true;
    });
    s.Schriftfelder.push_back(f);
  } else {
    return false;
  }
  return true;
}

// Appends one vertex. The indices refer to vertices by their position, so the order in the file
// must be kept. Old files have position and normal as attributes, which are mapped to the new axes
// like the link positions; texture coordinates are the same in both versions.
void TRovu3DRovuLS3Datei::VertexLesen() {
  TRovu3DVertex v;
  const bool alt = AlteVersion();
  gfx::Vector3 altP, altN;
  KnotenLesen(&v, [&](const TParse& x, void* d) {
    auto& ve = *static_cast<TRovu3DVertex*>(d);
    const TXMLText n = x.Name;
    if (IstKnoten(x)) {
      if (alt || (n != "p" && n != "n")) return false;
      KnotenLesen(n == "p" ? &ve.Position : &ve.Normale,
                  [this](const TParse& y, void* w) { return VektorLesen(y, *static_cast<gfx::Vector3*>(w)); });
      return true;
    }
    const float w = ReadSingle(x.Wert);
    if (n == "U") ve.tu = w;
    else if (n == "V") ve.tv = w;
    else if (n == "U2") ve.tu2 = w;
    else if (n == "V2") ve.tv2 = w;
    else if (alt && n == "X") altP.x = w;
    else if (alt && n == "Y") altP.y = w;
    else if (alt && n == "Z") altP.z = w;
    else if (alt && n == "nX") altN.x = w;
    else if (alt && n == "nY") altN.y = w;
    else if (alt && n == "nZ") altN.z = w;
    else return false;
    return true;
  });
  if (alt) {
    v.Position = {altP.z, -altP.x, altP.y};
    v.Normale = {altN.z, -altN.x, altN.y};
  }
  LadeSubset->Vertices.push_back(v);
}

// Fetches the subset's geometry from the companion if its mode says so. The blocks carry no subset
// number that is checked here, so they must be fetched in the order of the subsets, without
// leaving one out.
void TRovu3DRovuLS3Datei::LsbGeometrieLesen() {
  TLadeSubset& s = *LadeSubset;
  if (s.LsbModus == 0) return;
  // "MeshV" and "MeshI" say how much the block holds; what the file really
  // has is read in their place.
  const size_t vertices = s.MeshV;
  const size_t indizes = s.MeshI;
  s.Vertices.clear();
  s.Indizes.clear();
  // The number of subsets stored so far is also the index the current one would get.
  const std::string teil = "Subset " + std::to_string(LS3->SubsetAnzahl()) + ", " + Dateiname();
  if (!FLsb) {
    Lesefehler("Geometriedatei " + LsbDateiname(Dateiname()) + " fehlt");
    return;
  }
  bool vollstaendig = true;
  if (s.LsbModus == 1) {
    // Layout 1 has the vertices first and no header. The chain stops at the first short read, so
    // nothing is read from a wrong position afterwards.
    vollstaendig = FLsb->VerticesLesen(s.Vertices, vertices) && FLsb->IndizesLesen(s.Indizes, indizes);
  } else {
    TLsbBlockKopf kopf;
    // Layout 2 puts a header in front and the indices before the vertices. The header is read to
    // get past it; the amounts still come from MeshV and MeshI.
    vollstaendig = FLsb->KopfLesen(kopf) && FLsb->IndizesLesen(s.Indizes, indizes) &&
                   FLsb->VerticesLesen(s.Vertices, vertices);
  }
  if (vollstaendig) return;
  // What was read stays; layout 1 cannot go on once its blocks are out of step.
  // Either way the file is one read in part.
  const std::string text = "Geometriedatei " + FLsb->Name() + " zu kurz (" + teil + ")";
  if (s.LsbModus == 1) Lesefehler(text);
  else XMLWertAblehnen(text);
}

// The result is not the caller's to free: it belongs to the shared list or to the record's
// EigeneTexturen. Null means that the subset names no texture.
TRovu3DTextur* TRovu3DRovuLS3Datei::TexturAnfordern(const std::optional<TTexturDateiAngaben>& textur) {
  if (!textur) return nullptr;
  auto referenz = std::make_unique<TRovu3DTextur>();
  referenz->Dateiname = textur->Dateiname;
  referenz->Transparenzmodus = textur->TransparentModus;
  referenz->Transparenzfarbe = textur->TransparentFarbe;
  referenz->MipMapStufen = textur->AnzahlMipMapLevel;
  TGlobaleListen* listen = ZentralObjekt ? ZentralObjekt->GlobaleListen.load() : nullptr;
  // While editing, the shared list is left out and each reference gets its own object in the
  // record.
  if (!Editiermodus() && listen) {
    if (TRovu3DTextur* geteilt = listen->Texturen->Anfordern(textur->Dateiname, *referenz)) return geteilt;
  }
  // A texture that cannot be loaded (reported by the list) keeps its name, so
  // that saving the file does not drop it; it draws as no texture.
  LS3->EigeneTexturen.push_back(std::move(referenz));
  return LS3->EigeneTexturen.back().get();
}

// Drops every triangle with a corner at or past the vertex count, so that no
// such index ever reaches the device; the first offending index is refused,
// which marks the file: a save would write the subset without them.
static void UngueltigeDreieckeEntfernen(TRovu3DIndexArray& indizes, size_t vertexAnzahl,
                                        const std::string& meshName) {
  // Kept triangles move forward within the same array; ziel never passes i, so nothing unread is
  // overwritten. With 4 vertices, the indices 0 1 2, 2 3 9, 1 2 3 lose the middle group, 9 is
  // reported, and 6 indices remain.
  size_t ziel = 0;
  bool gemeldet = false;
  for (size_t i = 0; i < indizes.size(); i += 3) {
    // The last group may be incomplete: 7 indices are looked at as 3, 3 and 1. Without the limit
    // the search would run past the end.
    const size_t ende = std::min(indizes.size(), i + 3);
    const auto schlecht = std::find_if(indizes.begin() + i, indizes.begin() + ende,
                                       [&](uint16_t index) { return index >= vertexAnzahl; });
    if (schlecht == indizes.begin() + ende) {
      for (size_t k = i; k < ende; ++k) indizes[ziel++] = indizes[k];
    } else if (!gemeldet) {
      XMLWertAblehnen(TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.IndexVertex"),
                                      {std::to_string(*schlecht), meshName}) +
                      "; Dreiecke mit Indizes ab " + std::to_string(vertexAnzahl) + " werden nicht gelesen");
      gemeldet = true;
    }
  }
  indizes.resize(ziel);
}

// Turns the finished scratch subset into entries of the record. The companion is read even for a
// dummy, which leaves no mesh, because its blocks would otherwise be taken for those of the next
// subset.
void TRovu3DRovuLS3Datei::SubsetAbschliessen() {
  LsbGeometrieLesen();
  TLadeSubset& s = *LadeSubset;
  TGlobaleListen* listen = ZentralObjekt ? ZentralObjekt->GlobaleListen.load() : nullptr;
  std::string meshName = LS3->Name + "%" + std::to_string(LS3->SubsetAnzahl());
  // Only now are both arrays complete, and the mesh has not taken them over yet.
  UngueltigeDreieckeEntfernen(s.Indizes, s.Vertices.size(), meshName);
  if (s.ls3Typ != kLs3TypDummy) {
    if (!listen) {
      // The file is not to blame here, so the message skips the XML refusal. The flag still goes
      // up and stops further loading.
      Lesefehler("keine Ressourcenlisten", false);
      return;
    }
    TRovu3DMesh* mesh = listen->Meshes->Anfordern(meshName);
    Tg_Rovu3DMeshes::SubsetUebernehmen(s, *mesh);
    // Texturen, Texturen2, Materialien and Meshes are parallel lists. Each gets one entry per
    // subset, null textures included, so that one index fits all four.
    LS3->Texturen.push_back(TexturAnfordern(s.Textur));
    LS3->Texturen2.push_back(TexturAnfordern(s.Textur2));
    // Without a device the mesh has just its arrays; the part for drawing is not created here.
    if (ZentralObjekt->D3Device.load()) SubsetMeshErzeugen(*mesh);
    const uint32_t ca = s.CAGesetzt ? s.CA : s.C;
    auto info = std::make_unique<TRovu3DMaterialLS>();
    info->Material = listen->Materials->Hinzufuegen(FarbeABGRZuColorValue(s.C), FarbeABGRZuColorValue(ca), {},
                                                    FarbeABGRZuColorValue(s.E), 100.0f);
    info->Blink = s.Blink;
    info->Zwangshelligkeit = s.Zwangshelligkeit;
    info->ls3Typ = s.ls3Typ;
    info->GFTyp = s.GFTyp;
    info->GruppenName = s.GruppenName;
    info->BeleuchtungTyp = s.BeleuchtungTyp;
    LS3->Materialien.push_back(std::move(info));
    LS3->Meshes.push_back(mesh);
  }
}
