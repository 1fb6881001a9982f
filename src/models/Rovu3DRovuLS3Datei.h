#pragma once
// The landscape file (".ls3", kind element "Landschaft") and its geometry
// companion (".lsb"): reading a file into the shared record of a landscape
// object, and writing the record back. Files of version "A.0" store other
// axes and older names; they are read and always written in the current form.
#include <cstdint>
#include <memory>
#include <string>

#include "models/Rovu3DRovuLS3DateiBasis.h"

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
  // `daten`: the caller's link list (TVerknuepfungsListe*) or none.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Reads the file into a new record of this object (named after the file in
  // upper case, not yet in the shared list) and its companion when the option
  // bits ask for one. Links go into `verknuepfungen` and a copy into the
  // record; without a list they are reported and dropped. 0, or 0x80004005
  // when the file is missing or a read error stopped the load (what was read
  // before stays in the record).
  THResult Ls3Lesen(const std::string& basisVerzeichnis, const std::string& dateiname,
                         TVerknuepfungsListe* verknuepfungen);
  // Writes the record as a file, with a companion in layout 1 unless in
  // editing mode, where the option bits choose (layout 1 before 2, else none);
  // a record without subsets gets none. Each file is replaced atomically. The companion is written first,
  // so a failure there leaves both old files as they were.
  THResult Ls3Schreiben(const std::string& basisVerzeichnis, const std::string& dateiname);

  // Gives up the record read by DateiEinlesen (for the shared list).
  std::unique_ptr<TRovu3DLS3Landschaft> RecordAbgeben();

  // True when a value out of range or a broken companion stopped the last read.
  bool Lesefehler() const { return FLesefehler; }

  // 4: only subsets and links of switched-on groups; 5: only subsets of
  // visible kinds and no links, animations or sounds; other values: all.
  int32_t Speicherart = 0;
  std::unique_ptr<TLadeSubset> LadeSubset;

 private:
  bool AlteVersion() const { return Info.Version == "A.0"; }
  // Marks the read as failed; everything after is skipped.
  void Lesefehler(const std::string& was);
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

  std::unique_ptr<TRovu3DLS3Landschaft> FEigenesLS3;
  std::unique_ptr<TLsbLeser> FLsb;
  std::string FLsbName;  // the companion's stored name while writing, else empty
  bool FLesefehler = false;
};
