#pragma once
// The landscape file (".ls3", kind element "Landschaft") and its geometry
// companion (".lsb"): reading a file into the shared record of a landscape
// object, and writing the record back. Files of version "A.0" store other
// axes and older names; they are read and always written in the current form.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "models/Rovu3DRovuLS3DateiBasis.h"
#include "models/RovuOberbauKategorie.h"

class TLsbLeser;
class TLsbSchreiber;

class TRovu3DRovuLS3Datei : public TRovu3DRovuLS3DateiBasis {
 public:
  TRovu3DRovuLS3Datei();
  ~TRovu3DRovuLS3Datei() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Landschaft"; }
  // `daten`: the caller's link list (TVerknuepfungsListe*) or none; when
  // writing, those links are written in place of the record's.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Reads the file into a new record of this object (named after the file in
  // upper case, not yet in the shared list) and its companion when the option
  // bits ask for one. Links go into `verknuepfungen` and a copy into the
  // record; without a list they are reported and dropped. 0, or platform::kFail
  // when the file is missing or a read error stopped the load (what was read
  // before stays in the record).
  THResult Ls3Lesen(const std::string& basisVerzeichnis, const std::string& dateiname,
                         TVerknuepfungsListe* verknuepfungen);
  // Writes the record as a file, with a companion in layout 1 unless in
  // editing mode, where the option bits choose (layout 1 before 2, else none);
  // a record without subsets gets none. The two are put in place together:
  // a failure leaves both old files as they were, and a save cut off between
  // the two replacements is settled by the next load or save of the file
  // (Ls3PaarBereinigen). `verknuepfungen`: the links to write; none: the
  // record's.
  THResult Ls3Schreiben(const std::string& basisVerzeichnis, const std::string& dateiname,
                        const TVerknuepfungsListe* verknuepfungen = nullptr);

  // Settles what a save of the landscape file at `ls3` (a full path) left
  // when it was cut off between putting its two files in place: while one of
  // them still waits in its "~" file, both old files are put back; once both
  // are in place, only the old ones kept aside are removed. Either is
  // reported. False when another program saves in its folder (reported).
  static bool Ls3PaarBereinigen(const std::filesystem::path& ls3);

  // Reads the file into the object's current record `LS3` (named already).
  THResult DateiEinlesen(const std::string& basisVerzeichnis, const std::string& dateiname,
                         TVerknuepfungsListe* verknuepfungen);

  // Gives up the record read by Ls3Lesen (for the shared list).
  std::unique_ptr<TRovu3DLS3Landschaft> RecordAbgeben();

  // --- The object in a scene: one record per file, shared through the list set.

  // The scene graph's load: layout code 0, not editing.
  THResult Laden(void* ziel, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) override;
  // Layout codes 0, 1, 4, 5 read companion layout 1; 2, 3, 6 layout 2; others
  // change neither option. The list receives copies of the record's links.
  // A missing file is reported and leaves no record. 0 or platform::kFail.
  THResult LadenMit(TVerknuepfungsParameter& parameter, int32_t layout, bool editieren,
                    TVerknuepfungsListe& verknuepfungen);
  // Drops this object's share; the last user releases the record's meshes,
  // textures and materials. Null `listen`: the scene's list set.
  THResult RessourcenFreigeben(TGlobaleListen* listen) override;
  // Layout code 1/3 writes companion layout 1, 2/4 layout 2 (in editing mode);
  // `speicherart` as Speicherart; `verknuepfungen` the links to write (none:
  // the record's). Missing folders are created.
  THResult SpeichernUnter(const std::string& datei, const TVerknuepfungsListe* verknuepfungen, int32_t layout,
                          int32_t speicherart);
  THResult SpeichernUnter(const std::string& datei, int32_t art) override {
    return SpeichernUnter(datei, nullptr, 0, art);
  }
  void DateiName(std::string& name) override;
  void SubsetUebernehmen(int32_t subset, const TLadeSubset& daten) override;
  // A new object of the same file: the record of the same name in the scene's
  // list set (a share of its own, released like any other; none when it is
  // not there), the Info, the changed flag and as many (cleared) mark flags.
  std::unique_ptr<TRovu3DObjekt> Klonen() override;
  // A node per subset ("<mesh> triangle=<n>") and per sound of the object.
  void BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) override;
  void Treffer(const TStrahl& strahl, bool& treffer, platform::gfx::Vector3& position) override;
  int32_t Markieren(const TMarkierAuftrag& auftrag, TMarkierungsListe& liste,
                    const platform::gfx::Matrix& welt) override;
  int32_t RechteckMarkieren(const platform::gfx::Rect& rechteck, uint32_t optionen, const TArtTabelle* arten,
                            TMarkierungsListe& liste, const platform::gfx::Matrix& welt) override;
  void AllesMarkieren(TMarkierungsListe& liste, const TArtTabelle* arten) override;
  void AlleVerticesProjizieren(T2DPunktListe& punkte, bool nurMarkierte, const platform::gfx::Matrix& welt) override;
  // The box of all subsets with a drawable mesh; platform::kFail when none has one.
  THResult BoundingBox(platform::gfx::Vector3& minimum, platform::gfx::Vector3& maximum) override;
  bool HatInhalt() override;
  // parameter: start triangle, metres per texture repeat, mode, coordinate set.
  void TexturKoordinatenBerechnen(int32_t subset, const std::vector<float>& parameter) override;

  // --- geometry edits of an editing host -------------------------------------
  // Each works on the shared record, marks the object changed and rebuilds
  // the subsets it touched. Marked triangles are the subsets' Schluessel lists.
  void VertexVerschieben(const platform::gfx::Vector3& alt, const platform::gfx::Vector3& neu, bool texturBehalten,
                         const platform::gfx::Matrix& welt) override;
  void SubsetVerschieben(const platform::gfx::Vector3& vektor, int32_t subset) override;
  // Shears the world positions by the tangents of the three angles.
  void SubsetScheren(const platform::gfx::Vector3& winkel, const platform::gfx::Matrix& welt, int32_t subset) override;
  bool SubsetSchluesselHinzufuegen(int32_t subset, int32_t dreieck) override;
  // Marks every triangle reached from `dreieck` over shared edges.
  void DreieckeVerbundenMarkieren(int32_t subset, int32_t dreieck) override;
  void MarkierteDreieckeVerschieben(const platform::gfx::Vector3& vektor) override;
  // Moves the marked triangles of all subsets into one new subset that looks
  // like the last subset with marks.
  void DreieckeAbtrennen() override;
  void DreieckeLoeschen() override;
  void DreieckeUmdrehen() override;
  void TexturKoordinatenSkalieren(uint8_t modus, int32_t subset, int32_t dreieck, uint8_t saetze, float a,
                                  float b) override;
  // Inserts the mark's point into its triangle, or into the edge `Kante` and
  // the neighbour across it.
  void DreieckTeilen(const TMarkierungsEintrag& markierung, bool aufKante) override;
  // Merges subsets that look alike while the sum stays below 4000 vertices.
  void Zusammenfuehren() override;
  // --- closing seams between objects (reference arrays in world coordinates) --
  void VerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const platform::gfx::Matrix& welt) override;
  void RandVerticesSammeln(uint8_t ls3Typ, TRovu3DVertexArray& referenz, const platform::gfx::Matrix& welt) override;
  void VerticesFangen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz, const platform::gfx::Vector3& toleranz,
                      const platform::gfx::Matrix& welt) override;
  void VerticesVerschieben(uint8_t ls3Typ, const TRovu3DVertexArray& referenz, const platform::gfx::Vector3& toleranz,
                           const platform::gfx::Matrix& welt) override;
  void VerticesAnpassen(uint8_t ls3Typ, const TRovu3DVertexArray& referenz, const platform::gfx::Vector3& toleranz,
                        const platform::gfx::Matrix& welt) override;
  void AnkerpunkteSammeln(std::vector<std::unique_ptr<TAnkerpunktKlasse>>& liste,
                          const platform::gfx::Matrix& welt) override;
  bool AnkerpunktHinzufuegen(std::unique_ptr<TAnkerpunktKlasse>& anker) override;

  // Turns the flat rail bands (kinds 16 and 17) into textured rails with
  // flanks, after the host's category "Default" or the built-in one.
  void OberbauErzeugen() override;
  const TOberbauKategorien* OberbauKategorien = nullptr;

  // --- the property dialog and the editor overlays -----------------------------
  // Through the registered user interface; 2 when there is none.
  int32_t EigenschaftenAnzeigen(int32_t subset, const std::vector<TRovu3DObjekt*>& objekte, bool nurLesen) override;
  const TVerknuepfungsListe* Verknuepfungen() override;
  // Copies every subset of `andere`, placed by scale, position and angles
  // (a scale of 0 counts as 1), into this file.
  void Einbinden(TRovu3DRovuLS3Datei* andere, const platform::gfx::Vector3& position,
                 const platform::gfx::Vector3& skalierung, const platform::gfx::Vector3& winkel);
  // A copy of subset `index` of `andere` for this file: a mesh record under
  // a temporary name filled from the subset, its two textures requested
  // again and a new material with the same colours and kinds.
  struct TSubsetKopie {
    TRovu3DMesh* Mesh = nullptr;
    TRovu3DTextur* Textur[2] = {};
    std::unique_ptr<TRovu3DMaterialLS> Info;
  };
  TSubsetKopie SubsetKopieren(const TRovu3DRovuLS3Datei& andere, int32_t index);
  // Appends an empty mesh or link animation (number 0, row index -1).
  void AnimationNeu(bool verknuepfung);
  void AnimationLoeschen(bool verknuepfung, int32_t index);
  // Writes vertex numbers on the central object's drawing canvas: of every
  // marked subset (subset -1) or of the corners of one triangle.
  void VertexNummernZeichnen(const platform::gfx::Matrix& welt, int32_t subset, int32_t dreieck) override;
  // The descriptions of the marker-flag anchor points, when the options ask for them.
  void AnkerpunktTexteZeichnen(const TRovuD3DEinstellungen* optionen, const platform::gfx::Matrix& welt) override;
  // Draws one triangle highlighted (wireframe when the options say so); 0.
  int32_t DreieckZeichnen(int32_t subset, int32_t dreieck) override;

  // Appends a subset (creating the record when there is none) and resets the mark flags.
  void SubsetHinzufuegen(TRovu3DMesh* mesh, TRovu3DTextur* textur, std::unique_ptr<TRovu3DMaterialLS> info,
                         TRovu3DTextur* textur2);
  // Progress of Zusammenfuehren for the host: start (caption, maximum), step, end.
  std::function<void(const std::string&, int32_t)> FortschrittStart;
  std::function<void()> FortschrittSchritt;
  std::function<void()> FortschrittEnde;

  // A new record with one holder, named `name` upper-cased, appended to the list set.
  void LS3Anlegen(const std::string& name, TGlobaleListen& listen);
  int32_t SubsetAnzahl() const { return LS3 ? LS3->SubsetAnzahl() : 0; }
  TRovu3DTextur* Textur(bool stufe2, int32_t index) const;
  TRovu3DMaterialLS* MaterialInfo(int32_t index) const;
  // Mesh i is named after the record: Name + "%" + i.
  void SubsetsBenennen();
  // Removes a subset from the shared record, for every object of the file.
  void SubsetLoeschen(int32_t index);
  // Replaces the texture of one stage of subset `index`; a missing file leaves none.
  void TexturErsetzen(const TTexturDateiAngaben& textur, bool stufe2, int32_t index);

  // Replaces subset `subset`'s arrays and rebuilds its drawable mesh (kept
  // render flags). Without a device only the arrays change (0). kMeshLeer
  // when an array is empty, else the last drawing-layer result.
  THResult MeshAufbauen(const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes, int32_t subset);
  // Cuts a hole of the tile's outline (world coordinates, `welt` the
  // object's placement) into every subset of a kind switched on for tile
  // clipping; a subset left empty is deleted.
  void MeshesNeuAufbauen(const TRovu3DVertexArray& kachel, const TRovu3DIndexArray& kachelIndizes,
                         const platform::gfx::Matrix& welt) override;
  // Every subset with individual flags switches to the default preset; their names are listed.
  void SubsetsUebergeben(std::vector<std::string>& liste) override;
  // A quarter turn about the vertical axis, (x, y) -> (y, -x), of vertices,
  // normals and animation key points; links, anchors and sounds stay.
  void KoordinatenUmrechnen() override;
  // Appends the "AniBeschreibung" of every "Animation" of a landscape file
  // without loading it; nothing for a missing file or another kind.
  static void AnimationsListeLesen(const std::string& dateiname, std::vector<std::string>& liste);
  void DateinameSetzen(const std::string& name);

  // True when a value out of range or a broken companion stopped the last read.
  bool Lesefehler() const { return FLesefehler; }

  // 4: only subsets and links of switched-on groups; 5: only subsets of
  // visible kinds and no links, animations or sounds; other values: all.
  int32_t Speicherart = 0;
  std::unique_ptr<TLadeSubset> LadeSubset;

 private:
  bool AlteVersion() const { return Info.Version == "A.0"; }
  // Marks the read as failed; everything after is skipped.
  // `dateifehler`: the fault lies in the file (the landscape is then one
  // read in part), not in the program's state.
  void Lesefehler(const std::string& was, bool dateifehler = true);
  // Skips an item after a read error, with all an element holds.
  void Ueberspringen(const TParse& item);

  void VerknuepfteLesen(void* daten);
  void AnimationLesen();
  void ObjektAnimationLesen(std::unique_ptr<TRovuAnimationsListe>& liste);
  void SubsetLesen();
  bool SubsetAttributLesen(const TParse& item);
  bool SubsetKnotenLesen(const TParse& item);
  void VertexLesen();
  void AnzahlSetzen(const TParse& item, bool vertices);
  void LsbGeometrieLesen();
  void SubsetAbschliessen();
  TRovu3DTextur* TexturAnfordern(const std::optional<TTexturDateiAngaben>& textur);
  void NachAlterVersion(TVerknuepfungsListe* verknuepfungen);

  bool SubsetSpeichern(int32_t i) const;
  bool VerknuepfungSpeichern(const TVerknuepfungsParameter& v) const;
  uint8_t LsbSchreibLayout() const;
  bool LsbZusammenstellen(TLsbSchreiber& schreiber) const;
  void VerknuepfteSchreiben(const TVerknuepfungsParameter& v);
  void SubsetSchreiben(int32_t i);
  void ObjektAnimationSchreiben(const char* name, const TRovuAnimation& a);

  // Subset i shown by the display options (kind, terrain kind and, when asked, group).
  bool SubsetSichtbar(int32_t i, bool mitGruppe) const;
  void TexturLoslassen(TRovu3DTextur* textur, TGlobaleListen* listen) const;
  void RecordLeeren(TRovu3DLS3Landschaft& record, TGlobaleListen* listen) const;

  std::unique_ptr<TRovu3DLS3Landschaft> FEigenesLS3;
  bool FImListe = false;  // LS3 is a shared record of the scene's list set
  std::unique_ptr<TLsbLeser> FLsb;
  std::string FLsbName;  // the companion's stored name while writing, else empty
  bool FLesefehler = false;
};

// Lets the scene graph create this kind for links to ".ls3" files.
void Rovu3DRovuLS3DateiRegistrieren();
