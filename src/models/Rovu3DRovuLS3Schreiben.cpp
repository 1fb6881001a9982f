// Writing the shared record of a landscape object as a landscape file and its companion.
#include <filesystem>

#include "engine3d/Rovu3DMeshes.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRenderFlagsXML.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DLsbDatei.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DataPath.h"

namespace fs = std::filesystem;

namespace {

TTexturDateiAngaben TexturAngaben(const TRovu3DTextur& t) {
  return {t.Dateiname, t.Transparenzmodus, t.Transparenzfarbe, t.MipMapStufen};
}

// Null while there is no ZentralObjekt; the filters by group and type below take that as "no
// restriction".
const TRovuD3DEinstellungen* EinstellungenLS3Schreiben() { return ZentralObjekt ? ZentralObjekt->Einstellungen : nullptr; }

}  // namespace

// Speicherart 4 asks the settings about the subset's group, 5 about its ls3Typ, other values let
// it through. LsbZusammenstellen and Schreiben both have to ask here: if they disagreed, the
// geometry blocks of the companion would no longer match the SubSet nodes.
bool TRovu3DRovuLS3Datei::SubsetSpeichern(int32_t i) const {
  const TRovu3DMaterialLS& m = *LS3->Materialien[i];
  const TRovuD3DEinstellungen* e = EinstellungenLS3Schreiben();
  if (Speicherart == 4) return !e || e->GruppeSichtbar(m.GruppenName);
  if (Speicherart == 5) return !e || e->Ls3TypSichtbar(m.ls3Typ, false);
  return true;
}

// Speicherart 5 saves no links, whatever the settings say; 4 goes by the link's own group name.
bool TRovu3DRovuLS3Datei::VerknuepfungSpeichern(const TVerknuepfungsParameter& v) const {
  if (Speicherart == 5) return false;
  const TRovuD3DEinstellungen* e = EinstellungenLS3Schreiben();
  return Speicherart != 4 || !e || e->GruppeSichtbar(v.GruppenName);
}

// 0 means no companion, so that SubsetSchreiben puts vertices and faces into the landscape file
// itself; 1 and 2 are the block layouts of LsbZusammenstellen. With both editor modes on, mode 1
// wins because it is asked first.
uint8_t TRovu3DRovuLS3Datei::LsbSchreibLayout() const {
  // Only the editors may choose: everything else writes layout 1.
  if (!Editiermodus()) return 1;
  if (LsbSchreibenModus1()) return 1;
  if (LsbSchreibenModus2()) return 2;
  return 0;
}

// Feeds the geometry of the subsets to be saved into the writer in ascending order; the path comes
// later, with Bereitstellen. Ls3Schreiben calls this for layouts 1 and 2 alone, so whatever is not
// 1 is handled as 2.
bool TRovu3DRovuLS3Datei::LsbZusammenstellen(TLsbSchreiber& schreiber) const {
  const uint8_t layout = LsbSchreibLayout();
  for (int32_t i = 0; i < LS3->SubsetAnzahl(); ++i) {
    if (!SubsetSpeichern(i)) continue;
    const TRovu3DMesh& mesh = *LS3->Meshes[i];
    // Layout 1 has vertices before indices and no head; layout 2 has a head made from the index
    // count, then indices before vertices. The order belongs to the format: swapped, one array
    // would be read as the other.
    if (layout == 1) {
      schreiber.VerticesSchreiben(mesh.Vertices);
      schreiber.IndizesSchreiben(mesh.Indizes);
      continue;
    }
    // A refused head ends the whole assembly and not just this subset, so Ls3Schreiben gives up
    // before Bereitstellen.
    if (!schreiber.KopfSchreiben(mesh.Indizes.size())) {
      MeldungAusgeben(mesh.Name, "Zu viele Indizes für die Geometriedatei", 1);
      return false;
    }
    schreiber.IndizesSchreiben(mesh.Indizes);
    schreiber.VerticesSchreiben(mesh.Vertices);
  }
  return true;
}

bool TRovu3DRovuLS3Datei::Ls3PaarBereinigen(const fs::path& ls3) { return TSpeicherVorgang::Bereinigen(ls3); }

// The steps depend on their order: HauptdateiSetzen, companion, landscape file, Abschliessen. In
// between, FLsbName tells Schreiben and SubsetSchreiben that the geometry lies in a companion.
// Each way out before Abschliessen returns kFail.
THResult TRovu3DRovuLS3Datei::Ls3Schreiben(const std::string& basisVerzeichnis, const std::string& dateiname,
                                           const TVerknuepfungsListe* verknuepfungen) {
  if (!LS3) return platform::kFail;
  // A name left standing would make Schreiben add an lsb node and SubsetSchreiben drop the
  // geometry, even where this save makes no companion.
  FLsbName.clear();
  // The landscape file and its companion only load as a pair: both are put
  // in place together, or neither. What an earlier save cut off left is
  // settled first (HauptdateiSetzen): this save would take it for its own.
  const fs::path ls3 = platform::resolveDataPath(DateinameBereinigen(dateiname), basisVerzeichnis);
  TSpeicherVorgang vorgang;
  vorgang.HauptdateiSetzen(ls3);
  if (LsbSchreibLayout() != 0 && LS3->SubsetAnzahl() > 0) {
    TLsbSchreiber schreiber;
    // Named after the landscape file as it will be written (its name cleaned),
    // so that the reader finds it beside that file.
    const std::string lsb = LsbDateiname(DateinameBereinigen(dateiname));
    const fs::path lsbPfad = platform::resolveDataPath(lsb, basisVerzeichnis);
    // The short circuit keeps Bereitstellen from running on a half-filled writer. For the error
    // text, what the save operation itself reports goes before the general sentence with the path.
    if (!LsbZusammenstellen(schreiber) || !schreiber.Bereitstellen(lsbPfad.string())) {
      Speicherfehler = vorgang.Fehler().empty() ? "Geometriedatei " + lsbPfad.string() + " nicht gespeichert"
                                                : vorgang.Fehler();
      return platform::kFail;
    }
    FLsbName = lsb;
  }
  const uint32_t r =
      SpeichernDatei(basisVerzeichnis, dateiname, const_cast<TVerknuepfungsListe*>(verknuepfungen));
  // Cleared before the result is looked at, so that success and failure both leave the member
  // empty.
  FLsbName.clear();
  // Abschliessen is reached only if the landscape file was written without error. After a failure,
  // a text already in Speicherfehler is kept and the operation's own text fills in only when there
  // is none.
  if (r == XMLErgebnisOK && vorgang.Abschliessen()) return kOK;
  if (Speicherfehler.empty()) Speicherfehler = vorgang.Fehler();
  return platform::kFail;
}

bool TRovu3DRovuLS3Datei::Schreiben(void* daten) {
  if (!LS3) return false;
  bool kinder = false;
  // A list handed in replaces the record's own links, even when it is empty: then no links are
  // saved. Only null falls back to LS3->Verknuepfungen.
  const auto* gegeben = static_cast<const TVerknuepfungsListe*>(daten);
  for (const auto& v : gegeben ? *gegeben : LS3->Verknuepfungen) {
    if (!VerknuepfungSpeichern(*v)) continue;
    KnotenSchreiben("Verknuepfte", nullptr, [this, &v](void*) {
      VerknuepfteSchreiben(*v);
      return true;
    });
    kinder = true;
  }
  if (!FLsbName.empty()) {
    // A local copy, so that shortening the path cannot alter FLsbName, which SubsetSchreiben still
    // tests below. The lambda holds it by reference, so it must run before KnotenSchreiben
    // returns.
    TDatei datei{FLsbName, false};
    PfadKuerzen(datei, DateiVerzeichnis());
    KnotenSchreiben("lsb", nullptr, [this, &datei](void*) { return DateiSchreiben(datei); });
    kinder = true;
  }
  // Same order and same filter as in LsbZusammenstellen: if subsets 0 and 2 of three pass, the
  // second SubSet node belongs to the second block, and both stand for subset 2.
  for (int32_t i = 0; i < LS3->SubsetAnzahl(); ++i) {
    if (!SubsetSpeichern(i)) continue;
    KnotenSchreiben("SubSet", nullptr, [this, i](void*) {
      SubsetSchreiben(i);
      return true;
    });
    kinder = true;
  }
  // With Speicherart 5 the file ends here: links were refused above, which leaves the subsets and,
  // if there is a companion, its lsb node.
  if (Speicherart == 5) return kinder;
  if (LS3->Ankerpunkte) {
    for (const auto& a : *LS3->Ankerpunkte) {
      a->SpeichernEingebettet("Ankerpunkt", this, nullptr);
      kinder = true;
    }
  }
  if (LS3->Animationen) {
    for (const auto& a : *LS3->Animationen) {
      KnotenSchreiben("Animation", nullptr, [this, &a](void*) {
        SchreibeString("AniBeschreibung", a->AniBeschreibung);
        SchreibeInteger("AniID", a->AniID);
        SchreibeBoolean("AniLoopen", a->AniLoopen);
        // Each number gets a node of its own: {2, 5} gives two AniNrs nodes, one with AniNr 2 and
        // one with AniNr 5.
        for (int32_t nr : a->AniNrs)
          KnotenSchreiben("AniNrs", nullptr, [this, nr](void*) {
            SchreibeInteger("AniNr", nr);
            return false;
          });
        // True goes with child nodes, false with attributes alone: an animation without numbers
        // returns false, as Face and Buchstabe do, while Vertex and Schriftfeld return true.
        return !a->AniNrs.empty();
      });
      kinder = true;
    }
  }
  for (const auto& s : LS3->Sounds) {
    // The cast yields null for an empty entry too, so missing sounds and sounds that are not XML
    // objects are passed over alike.
    if (auto* sound = dynamic_cast<TRovuXMLObjekt*>(s.get())) {
      sound->SpeichernEingebettet("Sound", this, nullptr);
      kinder = true;
    }
  }
  const std::pair<const char*, const TRovuAnimationsListe*> listen[] = {
      {"MeshAnimation", LS3->MeshAnimationen.get()}, {"VerknAnimation", LS3->VerknAnimationen.get()}};
  for (const auto& [name, liste] : listen) {
    if (!liste) continue;
    for (const auto& a : *liste) {
      if (!a) continue;
      ObjektAnimationSchreiben(name, *a);
      kinder = true;
    }
  }
  return kinder;
}

void TRovu3DRovuLS3Datei::VerknuepfteSchreiben(const TVerknuepfungsParameter& v) {
  SchreibeInt64("Flags", v.Flags);
  SchreibeString("GruppenName", v.GruppenName);
  // Read as 708, 3000 and 1 when missing: zeros are written.
  SchreibeIntegerImmer("BoundingR", v.BoundingR);
  SchreibeSingle("SichtbarAb", v.SichtbarAb);
  SchreibeSingleImmer("SichtbarBis", v.SichtbarBis);
  SchreibeSingleImmer("Vorlade", v.Vorlade);
  SchreibeInteger("LODbit", v.LODbit);
  SchreibeSingle("Helligkeit", v.Helligkeit);
  // The path is shortened on a copy, because v belongs to the record being saved and has to keep
  // its file name.
  TDatei datei{v.Datei.Dateiname, false};
  PfadKuerzen(datei, DateiVerzeichnis());
  KnotenSchreiben("Datei", nullptr, [this, &datei](void*) { return DateiSchreiben(datei); });
  KnotenSchreiben("p", nullptr, [this, &v](void*) { return VektorSchreiben(v.p); });
  KnotenSchreiben("phi", nullptr, [this, &v](void*) { return VektorSchreibenGenau(v.phi); });
  KnotenSchreiben("sk", nullptr, [this, &v](void*) { return VektorSchreiben(v.sk); });
}

// Meshes, Materialien, Texturen and Texturen2 run in parallel, so entry i has to exist in each of
// them. Attributes are written before child nodes, here and in the nested nodes.
void TRovu3DRovuLS3Datei::SubsetSchreiben(int32_t i) {
  const TRovu3DMesh& mesh = *LS3->Meshes[i];
  const TRovu3DMaterialLS& m = *LS3->Materialien[i];
  const platform::gfx::Material leer{};
  const platform::gfx::Material& mat = m.Material ? m.Material->Material : leer;
  const uint32_t c = ColorValueZuFarbeABGR(mat.diffuse);
  const uint32_t ca = ColorValueZuFarbeABGR(mat.ambient);
  SchreibeFarbe("C", c);
  // Compared after packing, so an ambient colour that packs to the same value as the diffuse one
  // is left out; a missing CA means "same as C".
  if (ca != c) SchreibeFarbe("CA", ca);
  SchreibeFarbe("E", ColorValueZuFarbeABGR(mat.emissive));
  SchreibeInteger("ls3Typ", m.ls3Typ);
  SchreibeInteger("GFTyp", m.GFTyp);
  SchreibeString("GruppenName", m.GruppenName);
  SchreibeInteger("BeleuchtungTyp", m.BeleuchtungTyp);
  SchreibeSingle("Zwangshelligkeit", m.Zwangshelligkeit);
  SchreibeSingle("Blink", m.Blink);
  SchreibeSingle("MeterProTex", mesh.MeterProTex);
  SchreibeSingle("MeterProTex2", mesh.MeterProTex2);
  SchreibeInteger("zBias", mesh.zBias);
  SchreibeSingle("zZoom", mesh.zZoom);
  SchreibeBoolean("DoppeltRendern", mesh.DoppeltRendern);
  SchreibeSingle("Nachtumschaltung", mesh.Nachtumschaltung);
  SchreibeInteger("NachtEinstellung", mesh.NachtEinstellung);
  const bool lsb = !FLsbName.empty();
  // Counts of elements, not of bytes or triangles: a quad with 4 vertices and 2 triangles gives
  // MeshV 4 and MeshI 6.
  if (lsb) {
    SchreibeInteger("MeshV", static_cast<int32_t>(mesh.Vertices.size()));
    SchreibeInteger("MeshI", static_cast<int32_t>(mesh.Indizes.size()));
  }
  // A subset is read starting from the standard render states.
  KnotenSchreiben("RenderFlags", nullptr,
                  [this, &mesh](void*) { return ::RenderFlagsSchreiben(*this, mesh.RenderFlags, StandardRenderFlags()); });
  for (const TRovu3DTextur* t : {LS3->Texturen[i], LS3->Texturen2[i]}) {
    if (!t) continue;
    const TTexturDateiAngaben angaben = TexturAngaben(*t);
    KnotenSchreiben("Textur", nullptr, [this, &angaben](void*) { return TexturSchreiben(angaben); });
  }
  if (!lsb) {
    for (const TRovu3DVertex& v : mesh.Vertices) {
      KnotenSchreiben("Vertex", nullptr, [this, &v](void*) {
        SchreibeSingle("U", v.tu);
        SchreibeSingle("V", v.tv);
        SchreibeSingle("U2", v.tu2);
        SchreibeSingle("V2", v.tv2);
        KnotenSchreiben("p", nullptr, [this, &v](void*) { return VektorSchreiben(v.Position); });
        KnotenSchreiben("n", nullptr, [this, &v](void*) { return VektorSchreiben(v.Normale); });
        return true;
      });
    }
    // Only whole triangles: trailing indices would be read past the array's end.
    const auto& ix = mesh.Indizes;
    // Adding to t copes with an empty array, where size() - 2 would wrap round. With 7 indices the
    // loop runs for t = 0 and t = 3 and leaves the seventh out.
    for (size_t t = 0; t + 2 < ix.size(); t += 3) {
      const std::string text = std::to_string(ix[t]) + ";" + std::to_string(ix[t + 1]) + ";" + std::to_string(ix[t + 2]);
      KnotenSchreiben("Face", nullptr, [this, &text](void*) {
        SchreibeString("i", text);
        return false;
      });
    }
  }
  for (const TBuchstabe& b : mesh.Buchstaben) {
    KnotenSchreiben("Buchstabe", nullptr, [this, &b](void*) {
      SchreibeString("Buchst_Bez", std::string(1, b.Buchst_Bez));
      SchreibeSingle("Buchst_u", b.Buchst_u);
      SchreibeSingle("Buchst_v", b.Buchst_v);
      SchreibeSingle("Buchst_w", b.Buchst_w);
      SchreibeSingle("Buchst_h", b.Buchst_h);
      return false;
    });
  }
  for (const TSchriftfeld& f : mesh.Schriftfelder) {
    KnotenSchreiben("Schriftfeld", nullptr, [this, &f](void*) {
      SchreibeString("Schrift_Bez", f.Schrift_Bez);
      KnotenSchreiben("Schrift_ul", nullptr, [this, &f](void*) { return VektorSchreiben(f.Schrift_ul); });
      KnotenSchreiben("Schrift_ur", nullptr, [this, &f](void*) { return VektorSchreiben(f.Schrift_ur); });
      KnotenSchreiben("Schrift_up", nullptr, [this, &f](void*) { return VektorSchreiben(f.Schrift_up); });
      return true;
    });
  }
}

// Serves both animation lists, which differ in the node name alone. The points keep their stored
// order; nothing is sorted by AniZeit here.
void TRovu3DRovuLS3Datei::ObjektAnimationSchreiben(const char* name, const TRovuAnimation& a) {
  KnotenSchreiben(name, nullptr, [this, &a](void*) {
    SchreibeInteger("AniIndex", a.AniIndex);
    SchreibeInteger("AniNr", a.AniNr);
    SchreibeSingle("AniGeschw", a.AniGeschw);
    for (const TAniPunkt& p : a.Punkte) {
      KnotenSchreiben("AniPunkt", nullptr, [this, &p](void*) {
        SchreibeSingle("AniZeit", p.AniZeit);
        SchreibeSingle("AniDimmung", p.AniDimmung);
        KnotenSchreiben("p", nullptr, [this, &p](void*) { return VektorSchreiben(p.p); });
        KnotenSchreiben("q", nullptr, [this, &p](void*) { return Vektor4Schreiben(p.q); });
        return true;
      });
    }
    return true;
  });
}
