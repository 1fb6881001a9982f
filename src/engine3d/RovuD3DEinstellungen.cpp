/*
 * Keeps the display switches and device settings of a 3D run and answers queries about them.
 * Subset groups live in two parallel lists, names and on/off flags, which share one index and are
 * reached under gruppenSperre_; the other settings are read and written without that lock. Saving
 * a device setting also selects the mode that later queries for the current setting follow.
 */
#include "engine3d/RovuD3DEinstellungen.h"

#include "platform/fs/DataPath.h"
#include "platform/gfx/Texture.h"

TRovuD3DEinstellungen::TRovuD3DEinstellungen(bool editormodus) : Editormodus(editormodus) {
  Ls3TypAn.fill(true);
  GFTypAn.fill(true);
  Ls3TypKachel[4] = Ls3TypKachel[5] = true;
}

TRovuD3DEinstellungen::~TRovuD3DEinstellungen() = default;

void TRovuD3DEinstellungen::Bildgroesse(int32_t& breite, int32_t& hoehe) const {
  breite = Bildbreite;
  hoehe = Bildhoehe;
}

void TRovuD3DEinstellungen::BildgroesseSetzen(int32_t breite, int32_t hoehe) {
  Bildbreite = breite;
  Bildhoehe = hoehe;
}

namespace {
// Takes no lock itself, so callers must already hold gruppenSperre_.
int32_t GruppeSuchen(const std::vector<std::string>& gruppen, const std::string& name) {
  for (size_t i = 0; i < gruppen.size(); ++i) {
    if (platform::sameNameIgnoringCase(gruppen[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}
}  // namespace

void TRovuD3DEinstellungen::GruppeHinzufuegen(const std::string& name) {
  // One lock spans search and insertion, so two threads cannot both add the same name.
  std::lock_guard sperre(gruppenSperre_);
  if (GruppeSuchen(gruppen_, name) >= 0) return;
  gruppen_.push_back(name);
  gruppenAn_.push_back(true);
}

void TRovuD3DEinstellungen::GruppenAuflisten(std::vector<std::string>& liste) const {
  std::lock_guard sperre(gruppenSperre_);
  liste = gruppen_;
}

bool TRovuD3DEinstellungen::GruppeSichtbar(const std::string& name) const {
  std::lock_guard sperre(gruppenSperre_);
  const int32_t i = GruppeSuchen(gruppen_, name);
  return i < 0 || gruppenAn_[static_cast<size_t>(i)];
}

void TRovuD3DEinstellungen::GruppeSchalten(const std::string& name, bool an) {
  std::lock_guard sperre(gruppenSperre_);
  const int32_t i = GruppeSuchen(gruppen_, name);
  // An unknown name is ignored and not remembered: a group registered afterwards still starts
  // switched on.
  if (i >= 0) gruppenAn_[static_cast<size_t>(i)] = an;
}

bool TRovuD3DEinstellungen::Ls3TypSichtbar(int32_t typ, bool kachel) const {
  // The range is tested before the cast, because -1 would turn into a huge index.
  if (typ < 0 || typ >= kAnzahlLs3Typen) return false;
  return kachel ? Ls3TypKachel[static_cast<size_t>(typ)] : Ls3TypAn[static_cast<size_t>(typ)];
}

bool TRovuD3DEinstellungen::GFTypSichtbar(int32_t typ) const {
  return typ >= 0 && typ < kAnzahlGFTypen && GFTypAn[static_cast<size_t>(typ)];
}

void TRovuD3DEinstellungen::GeraeteEinstellungSpeichern(bool vollbild, const TGeraeteEinstellung& e) {
  // Fields are copied one by one so that Vertexverarbeitung and Tiefenformat of the target set
  // keep their values.
  TGeraeteEinstellung& ziel = vollbild ? VollbildEinstellung : FensterEinstellung;
  ziel.Adapter = e.Adapter;
  ziel.Device = e.Device;
  ziel.Kombination = e.Kombination;
  ziel.Anzeigemodus = e.Anzeigemodus;
  ziel.Multisample = e.Multisample;
  ziel.Tiefenpuffer = e.Tiefenpuffer;
  Fenstermodus = !vollbild;
}

const TGeraeteEinstellung& TRovuD3DEinstellungen::AktuelleEinstellung() const {
  return Fenstermodus ? FensterEinstellung : VollbildEinstellung;
}
