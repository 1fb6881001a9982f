#pragma once
// A route: one module file ".st3" (element "Strecke") or several modules
// merged into one network. It owns the track elements in a table indexed by
// element number (gaps are empty slots), the reference points, the
// viewpoints, the envelope curves, the sky settings and the UTM origin.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "models/RovuD3DSkydome.h"
#include "platform/gfx/Types.h"
#include "track/Rovu3Referenzpunkte.h"
#include "track/Rovu3StreckenElement.h"

class TRovu3DFrame;
class TRovu3DKamera;

// One viewpoint of the viewpoint selection.
struct TStandort {
  platform::gfx::Vector3 p;       // eye
  platform::gfx::Vector3 lookat;  // target
  platform::gfx::Vector3 up;      // a point: the up direction is up - p
  std::string StrInfo;
};

// One module merged into the route.
struct TModulInfo {
  std::string Modul;
  int32_t Versatz = 0;
  int32_t Letztes = 0;
  int32_t RegisterVersatzGlobal = 0;
  int32_t RegisterVersatzLokal = 0;
};

class TStrecke : public TRovuXMLObjekt {
 public:
  // `frame`: the scene frame the route's objects hang on; may be none for a
  // route opened only for its data.
  explicit TStrecke(TRovu3DFrame* frame = nullptr);
  ~TStrecke() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Strecke"; }
  bool Lesen(const TParse& item, void* daten) override;
  // `daten` may point to a uint8_t selector: 0 (or none) all elements, 2
  // those without function bit 1, 3 those with it, 1 the selected ones.
  bool Schreiben(void* daten) override;
  // Loads the file and then enters its elements into the table.
  uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;

  // Element n; none for negative numbers, numbers beyond the table and gaps.
  TStreckenelement* Element(int32_t n) const;
  int32_t ElementAnzahl() const { return static_cast<int32_t>(FElemente.size()); }
  // Frees everything the file filled; the element table is left without slots.
  void Leeren();
  // Loads one module (relative to the data folder). With `mitUTM` its
  // coordinates are moved to be relative to `referenz`; `versatz` receives
  // that move in metres.
  uint32_t Laden(const std::string& dateiname, const TUTMInfo& referenz, bool mitUTM,
                 platform::gfx::Vector3& versatz);
  // Moves everything by the difference of the old and the new origin.
  void UTMSetzen(const TUTMInfo& utm);
  void Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel);
  TUTMInfo UTM() const { return FUTM; }
  void KameraInitialisieren();
  TRovu3DKamera* KameraSetzen(const TStandort& standort);
  TRovu3DKamera* Kamera() const { return FKamera.get(); }
  TRovu3DFrame* Frame() const { return FFrame; }
  void FrameSetzen(TRovu3DFrame* frame);
  std::string SkyboxTextur(int32_t i) const;
  const std::string& EigeneDatei() const { return Dateiname(); }
  // The first reference point with that number whose module is `modul`
  // exactly; a point without module also matches this route's own file.
  const TReferenzPkt* ReferenzPunkt(int32_t nummer, const std::string& modul) const;
  float Speicherbedarf() const;

  std::vector<std::string> Beschreibung;
  uint8_t Himmelsmodell = 0;  // 1 sky box, 2 sky dome, else one colour
  std::array<std::string, 6> Skybox;
  TSkydomeInitInfo SkyDome;
  std::vector<TModulInfo> Module;
  std::vector<std::unique_ptr<TStandort>> Standorte;
  std::vector<std::unique_ptr<THuellkurve>> Huellkurven;
  int32_t RekTiefe = 0;
  TDatei Verzeichnis{"", true};
  TDatei Landschaft;
  TDatei Hintergrund;
  TDatei BefehlsKonfiguration;
  TDatei Kachelpfad{"", true};
  std::vector<std::unique_ptr<TReferenzPkt>> Referenzpunkte;
  std::vector<std::string> ModulDateien;
  std::unique_ptr<TReferenzPunktVerwaltung> ReferenzVerwaltung;

 private:
  bool StandortLesen(TStandort& s, const TParse& item, void* daten);
  bool ReferenzLesen(TReferenzPkt& r, const TParse& item);
  bool SkyLesen(const TParse& item, void* daten, bool dome);
  void ElementeEintragen();

  TUTMInfo FUTM;
  std::unique_ptr<TRovu3DKamera> FKamera;
  TRovu3DFrame* FFrame = nullptr;
  std::vector<std::unique_ptr<TStreckenelement>> FElemente;
  // Elements read from the file, entered into the table once the whole
  // file is read (their numbers are checked against the file's count).
  std::vector<std::unique_ptr<TStreckenelement>> FGelesen;
};
