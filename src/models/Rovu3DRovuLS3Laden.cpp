// A landscape object in a scene: loading through the shared record list,
// release by count, save-as and the subset operations on the shared record.
#include <cstdio>
#include <filesystem>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/Rovu3DGlobalerTyp.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuAllgSound.h"
#include "models/Rovu3DLsbDatei.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/Rovu3DTexturKoordinaten.h"
#include "platform/fs/DataPath.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

// The record is still private here. The caller decides whether it goes into the shared list or
// stays with one object.
std::unique_ptr<TRovu3DLS3Landschaft> NeuerRecord(const std::string& name) {
  auto record = std::make_unique<TRovu3DLS3Landschaft>();
  record->Name = NameGross(name);
  return record;
}

}  // namespace

TRovu3DRovuLS3Datei::~TRovu3DRovuLS3Datei() {
  // A shared record would otherwise keep this holder's count for ever.
  if (FImListe) TRovu3DRovuLS3Datei::RessourcenFreigeben(nullptr);
}

// Expects that no record is held, as an earlier LS3 would be overwritten without giving back its
// share. The plain pointer is taken before the move and stays valid, because moving the owner into
// the list does not move the record itself.
void TRovu3DRovuLS3Datei::LS3Anlegen(const std::string& name, TGlobaleListen& listen) {
  auto record = NeuerRecord(name);
  LS3 = record.get();
  listen.LS3s->Hinzufuegen(std::move(record));
  FImListe = true;
}

THResult TRovu3DRovuLS3Datei::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) {
  return LadenMit(parameter, 0, false, verknuepfungen);
}

THResult TRovu3DRovuLS3Datei::LadenMit(TVerknuepfungsParameter& parameter, int32_t layout, bool editieren,
                                       TVerknuepfungsListe& verknuepfungen) {
  // On a second load the old share goes back first; otherwise overwriting LS3 would leave its
  // count too high.
  if (LS3) RessourcenFreigeben(nullptr);
  EditiermodusSetzen(editieren);
  // The layout selects how LSB data is read; a number outside 0 to 6 leaves the reading modes as
  // they are. SpeichernUnter maps its layout numbers differently, so a value cannot be carried
  // from one to the other.
  switch (layout) {
    case 0: case 1: case 4: case 5: LsbLesenModus1Setzen(true); break;
    case 2: case 3: case 6: LsbLesenModus2Setzen(true); break;
    default: break;
  }
  const std::string& name = parameter.Datei.Dateiname;
  // A new file gets a record of its own outside the shared list, so two unsaved objects under this
  // same name do not edit each other's content. FImListe stays false, which later tells
  // RessourcenFreigeben to take the record from FEigenesLS3.
  if (name == "NewFile.ls3") {
    FEigenesLS3 = NeuerRecord(name);
    LS3 = FEigenesLS3.get();
    return kOK;
  }
  Signal = parameter.Signal;
  Geaendert = false;
  TGlobaleListen* listen = SzenenListen();
  if (!listen) return platform::kFail;

  THResult ergebnis = kOK;
  // Takes over a record another object has registered. The share is already counted when this
  // runs, so the record cannot disappear while the lock is awaited. The file is not read again,
  // hence the links come from the record, as separate copies for this holder's list.
  auto gefunden = [&](TRovu3DLS3* record) {
    LS3 = static_cast<TRovu3DLS3Landschaft*>(record);
    FImListe = true;
    // The first loader may still be reading the file into it.
    std::lock_guard gelesen(LS3->LeseSperre);
    for (const auto& v : LS3->Verknuepfungen) {
      auto kopie = std::make_unique<TVerknuepfungsParameter>();
      kopie->Kopieren(*v);
      verknuepfungen.push_back(std::move(kopie));
    }
  };
  if (TRovu3DLS3* record = listen->LS3s->Anfordern(name)) {
    gefunden(record);
  } else if (!DateiVorhanden(Datenverzeichnis, name)) {
    // No record is left behind for a file that is not there: a later link may
    // find it once it has been written.
    SystemFehlerMeldung(0, TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.FileNotFound"), {name}), 2);
    return platform::kFail;
  } else {
    std::unique_ptr<TRovu3DLS3> neu = NeuerRecord(name);
    auto* eigener = static_cast<TRovu3DLS3Landschaft*>(neu.get());
    // Locked before the record is registered: from the moment other loaders can find it, they wait
    // in `gefunden` until the file has been read, instead of seeing an empty landscape.
    std::unique_lock lesen(eigener->LeseSperre);
    // Another loader may have registered the file since the lookup above.
    TRovu3DLS3* vorhanden = listen->LS3s->AnfordernOderHinzufuegen(neu);
    // Getting back a different record means another loader was faster between the lookup and here.
    if (vorhanden != eigener) {
      // The lock lives inside the record about to be destroyed, and destroying a held mutex is
      // undefined, so it is released first.
      lesen.unlock();
      neu.reset();
      gefunden(vorhanden);
    } else {
      MeldungAusgeben("", TextFormatieren(Mehrsprachig.Text("Rovu3DRovuLS3Datei.Load"), {name}), 5);
      LS3 = eigener;
      FImListe = true;
      // The reading lock is held to the end of this block and is gone before the sounds are handed
      // to the main thread, which therefore never has to wait for it.
      ergebnis = DateiEinlesen(Datenverzeichnis, LS3->Name, &verknuepfungen);
    }
  }
  AnimationenInitialisieren();
  // The sound manager belongs to the main thread: a loader thread hands the
  // registration of the sounds over and waits for it.
  if ((LS3 && !LS3->Sounds.empty()) || !Sounds.empty())
    platform::MainThreadQueue::instance().synchronize([this] { SoundsInitialisieren(); });
  return ergebnis;
}

void TRovu3DRovuLS3Datei::TexturLoslassen(TRovu3DTextur* textur, TGlobaleListen* listen) const {
  if (!textur || !listen || !LS3) return;
  // Editing-mode copies belong to the record, not to the texture list.
  for (const auto& eigene : LS3->EigeneTexturen)
    if (eigene.get() == textur) return;
  // Gives back one share only; the list decides when the texture itself goes.
  listen->Texturen->Freigeben(textur);
}

namespace {

// Removes the elements one at a time from the end, which fixes the order of destruction; clear()
// leaves that order open.
template <class L>
void VonHintenFreigeben(L& liste) {
  while (!liste.empty()) liste.pop_back();
}

}  // namespace

void TRovu3DLS3Landschaft::AnkerpunkteFreigeben() {
  if (Ankerpunkte) VonHintenFreigeben(*Ankerpunkte);
}

void TRovu3DLS3Landschaft::SoundsFreigeben() { VonHintenFreigeben(Sounds); }

void TRovu3DLS3Landschaft::AnimationenFreigeben() {
  if (MeshAnimationen) VonHintenFreigeben(*MeshAnimationen);
  if (VerknAnimationen) VonHintenFreigeben(*VerknAnimationen);
}

// Empties a record nobody holds any more. Anchors, sounds and animations belong to the record and
// go in any case, while textures, meshes and materials are shares in the global lists and can only
// be returned when `listen` is given. LS3 must still point to the record, because TexturLoslassen
// looks there for the record's own textures.
void TRovu3DRovuLS3Datei::RecordLeeren(TRovu3DLS3Landschaft& record, TGlobaleListen* listen) const {
  record.AnkerpunkteFreigeben();
  record.SoundsFreigeben();
  record.AnimationenFreigeben();
  if (!listen) return;
  for (TRovu3DTextur* t : record.Texturen) TexturLoslassen(t, listen);
  for (TRovu3DTextur* t : record.Texturen2) TexturLoslassen(t, listen);
  for (TRovu3DMesh* m : record.Meshes) listen->Meshes->Freigeben(m);
  for (const auto& info : record.Materialien)
    if (info && info->Material) listen->Materials->Freigeben(info->Material);
  // The entries are plain pointers whose shares have just been returned, so they are dropped at
  // once to keep them from being used or released twice.
  record.Texturen.clear();
  record.Texturen2.clear();
  record.Meshes.clear();
  record.Materialien.clear();
}

// Gives up this object's hold on its record and can be called again without harm, since LS3 is
// null afterwards. `letzter` is filled only when nobody else holds the record; then it is emptied
// and destroyed here, otherwise it lives on in the list.
THResult TRovu3DRovuLS3Datei::RessourcenFreigeben(TGlobaleListen* listen) {
  if (!LS3) return kOK;
  if (!listen) listen = SzenenListen();
  THResult ergebnis = kOK;
  try {
    std::unique_ptr<TRovu3DLS3Landschaft> letzter;
    if (FImListe) {
      if (!listen) {
        ergebnis = platform::kFail;
      } else {
        // Dropping this share and taking a record at 0 out of the list are one
        // locked step, so a loader never picks up a record being stripped.
        std::unique_ptr<TRovu3DLS3> frei = listen->LS3s->Herausgeben(LS3);
        // The list hands out the base type, so ownership is moved over by hand. An empty result
        // means other holders remain, and `letzter` stays null.
        letzter.reset(static_cast<TRovu3DLS3Landschaft*>(frei.release()));
      }
    } else {
      letzter = std::move(FEigenesLS3);
    }
    if (letzter) RecordLeeren(*letzter, listen);
  } catch (...) {
    // The destructor calls this method too, and an exception leaving a destructor ends the
    // program, so a failure is turned into a result.
    ergebnis = platform::kFail;
  }
  // Comes only after RecordLeeren, which still needs LS3, and runs on failure as well, so the
  // object never keeps a pointer to a record it has let go.
  LS3 = nullptr;
  FImListe = false;
  AnimationenInitialisieren();
  SoundsFreigeben();
  return ergebnis;
}

THResult TRovu3DRovuLS3Datei::SpeichernUnter(const std::string& datei, const TVerknuepfungsListe* verknuepfungen,
                                             int32_t layout, int32_t speicherart) {
  // Both modes are set on every save, so nothing is left over from an earlier one: layouts 1 and 3
  // switch on the first, 2 and 4 the second, any other number neither.
  LsbSchreibenModus1Setzen(layout == 1 || layout == 3);
  LsbSchreibenModus2Setzen(layout == 2 || layout == 4);
  Speicherart = speicherart;
  std::error_code fehler;
  // Given an error code, create_directories does not throw. A folder that could not be made shows
  // up through the result of Ls3Schreiben.
  std::filesystem::create_directories(platform::resolveDataPath(datei, Datenverzeichnis).parent_path(), fehler);
  const THResult r = Ls3Schreiben(Datenverzeichnis, datei, verknuepfungen);
  // A failed save leaves the changes unsaved.
  if (r == kOK) Geaendert = false;
  return r;
}

// The clone shares the record instead of copying it, so a change to the geometry through one of
// the two is seen by the other. Without scene lists, or when the record is not found under its
// name, the clone has no record.
std::unique_ptr<TRovu3DObjekt> TRovu3DRovuLS3Datei::Klonen() {
  auto klon = std::make_unique<TRovu3DRovuLS3Datei>();
  klon->InfoSetzen(Info);
  klon->Geaendert = Geaendert;
  klon->SubsetMarkierungen.assign(SubsetMarkierungen.size(), false);
  TGlobaleListen* listen = SzenenListen();
  // The clone releases its record as every holder does, so it takes a share.
  if (LS3 && listen) {
    if (TRovu3DLS3* record = listen->LS3s->Anfordern(LS3->Name)) {
      klon->LS3 = static_cast<TRovu3DLS3Landschaft*>(record);
      klon->FImListe = true;
      klon->ZustaendeAnlegen();
      // Set again after ZustaendeAnlegen, so that the clone ends with as many marks as the source,
      // all of them off.
      klon->SubsetMarkierungen.assign(SubsetMarkierungen.size(), false);
    }
  }
  return klon;
}

void TRovu3DRovuLS3Datei::BaumknotenErzeugen(TObjektBaum& baum, void* knoten, int32_t& dreiecke, int32_t& subsets) {
  for (int32_t i = 0; i < SubsetAnzahl(); ++i) {
    const TRovu3DMesh* mesh = LS3->Meshes[size_t(i)];
    if (!mesh) continue;
    // Twelve indices count as 4 triangles. Both counters are added to and not reset, so the caller
    // can total several objects.
    const int32_t n = RundenGanz(double(mesh->Indizes.size()) / 3.0);
    baum.KnotenHinzufuegen(knoten, mesh->Name + " triangle=" + std::to_string(n), 1);
    ++subsets;
    dreiecke += n;
  }
  for (const auto& sound : Sounds)
    if (const auto* allg = dynamic_cast<const TRovuAllgSound*>(sound.get()))
      baum.KnotenHinzufuegen(knoten, allg->Dateiname(), 8);
}

void TRovu3DRovuLS3Datei::DateiName(std::string& name) { name = LS3 ? LS3->Name : std::string(); }

// Null stands for no record, an index out of range and an empty slot alike, so a caller needs a
// single test. The mesh stays the property of the mesh list.
TRovu3DMesh* TRovu3DRovuLS3DateiBasis::Subset(int32_t subset) {
  if (!LS3 || subset < 0 || subset >= LS3->SubsetAnzahl()) return nullptr;
  return LS3->Meshes[size_t(subset)];
}

bool TRovu3DRovuLS3Datei::HatInhalt() {
  // An anchor list that exists but is empty still counts as content, because the pointer is tested
  // and not the number of entries.
  return LS3 && (LS3->SubsetAnzahl() > 0 || LS3->Ankerpunkte || LS3->Animationen);
}

TRovu3DTextur* TRovu3DRovuLS3Datei::Textur(bool stufe2, int32_t index) const {
  if (!LS3 || index < 0) return nullptr;
  const auto& liste = stufe2 ? LS3->Texturen2 : LS3->Texturen;
  return size_t(index) < liste.size() ? liste[size_t(index)] : nullptr;
}

TRovu3DMaterialLS* TRovu3DRovuLS3Datei::MaterialInfo(int32_t index) const {
  if (!LS3 || index < 0 || size_t(index) >= LS3->Materialien.size()) return nullptr;
  return LS3->Materialien[size_t(index)].get();
}

// The name follows the position: the third subset of a record named "A" is "A%2".
// MeshesNeuAufbauen requests meshes under the same pattern, so names and positions have to stay in
// step.
void TRovu3DRovuLS3Datei::SubsetsBenennen() {
  if (!LS3) return;
  for (size_t i = 0; i < LS3->Meshes.size(); ++i)
    if (LS3->Meshes[i]) LS3->Meshes[i]->Name = LS3->Name + "%" + std::to_string(i);
}

// Texturen decides whether the index is valid; the other lists may be shorter and are checked one
// by one. The same position is removed from each of them, as the index alone ties a subset's
// texture, material, mesh and mark together.
void TRovu3DRovuLS3Datei::SubsetLoeschen(int32_t index) {
  if (!LS3 || index < 0 || size_t(index) >= LS3->Texturen.size()) return;
  TGlobaleListen* listen = SzenenListen();
  const auto i = size_t(index);
  TexturLoslassen(LS3->Texturen[i], listen);
  LS3->Texturen.erase(LS3->Texturen.begin() + index);
  if (i < LS3->Texturen2.size()) {
    TexturLoslassen(LS3->Texturen2[i], listen);
    LS3->Texturen2.erase(LS3->Texturen2.begin() + index);
  }
  if (i < LS3->Materialien.size()) {
    if (listen && LS3->Materialien[i] && LS3->Materialien[i]->Material)
      listen->Materials->Freigeben(LS3->Materialien[i]->Material);
    LS3->Materialien.erase(LS3->Materialien.begin() + index);
  }
  if (i < LS3->Meshes.size()) {
    if (listen) listen->Meshes->Freigeben(LS3->Meshes[i]);
    LS3->Meshes.erase(LS3->Meshes.begin() + index);
  }
  // The later subsets have moved up by one: after "A%1" is deleted, the former "A%2" takes over
  // that name.
  SubsetsBenennen();
  if (i < SubsetMarkierungen.size()) SubsetMarkierungen.erase(SubsetMarkierungen.begin() + index);
  Geaendert = true;
}

void TRovu3DRovuLS3Datei::TexturErsetzen(const TTexturDateiAngaben& textur, bool stufe2, int32_t index) {
  if (!LS3 || index < 0) return;
  auto& liste = stufe2 ? LS3->Texturen2 : LS3->Texturen;
  if (size_t(index) >= liste.size()) return;
  TexturLoslassen(liste[size_t(index)], SzenenListen());
  // The slot is emptied but kept, so the indices of the other subsets do not shift. An empty file
  // name or a missing file thus leaves the subset without a texture.
  liste[size_t(index)] = nullptr;
  if (!textur.Dateiname.empty() && DateiVorhanden(Datenverzeichnis, textur.Dateiname))
    liste[size_t(index)] = TexturAnfordern(textur);
}

void TRovu3DRovuLS3Datei::SubsetUebernehmen(int32_t subset, const TLadeSubset& daten) {
  if (!LS3 || subset < 0 || subset >= LS3->SubsetAnzahl()) return;
  // A texture absent from `daten` becomes an empty file name, which makes TexturErsetzen clear the
  // slot instead of keeping the old texture.
  TexturErsetzen(daten.Textur.value_or(TTexturDateiAngaben{}), false, subset);
  TexturErsetzen(daten.Textur2.value_or(TTexturDateiAngaben{}), true, subset);
  if (TRovu3DMesh* mesh = LS3->Meshes[size_t(subset)]) {
    mesh->MeterProTex = daten.MeterProTex;
    mesh->MeterProTex2 = daten.MeterProTex2;
    mesh->RenderFlags = daten.RenderFlags;
    mesh->zBias = daten.zBias;
  }
  TRovu3DMaterialLS* info = MaterialInfo(subset);
  if (!info) return;
  if (info->Material) {
    auto& m = info->Material->Material;
    m.diffuse = FarbeABGRZuColorValue(daten.C);
    // Without an ambient colour of its own the subset takes the diffuse one.
    m.ambient = FarbeABGRZuColorValue(daten.CAGesetzt ? daten.CA : daten.C);
    m.emissive = FarbeABGRZuColorValue(daten.E);
    m.specular = FarbeABGRZuColorValue(daten.S);
    m.power = daten.Glanz;
  }
  info->ls3Typ = daten.ls3Typ;
  info->GFTyp = daten.GFTyp;
  info->Zwangshelligkeit = daten.Zwangshelligkeit;
  info->GruppenName = daten.GruppenName;
  info->Blink = daten.Blink;
  info->BeleuchtungTyp = daten.BeleuchtungTyp;
  Geaendert = true;
}

void Rovu3DRovuLS3DateiRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Landschaft, [](const TVerknuepfungsParameter& p) {
    auto objekt = std::make_unique<TRovu3DRovuLS3Datei>();
    // A link asking for a new file gets an empty landscape under its name.
    if (p.NeueDatei) objekt->DateinameSetzen(p.Datei.Dateiname);
    return objekt;
  });
}

void TRovu3DRovuLS3Datei::TexturKoordinatenBerechnen(int32_t subset, const std::vector<float>& parameter) {
  // Missing parameters count as 0, so {2, 1.5} calls the function with 2, 1.5, 0 and 0. The call
  // itself needs the leading `::`, because the plain name would find this method instead of the
  // free function.
  auto wert = [&](size_t i) { return i < parameter.size() ? parameter[i] : 0.0f; };
  ::TexturKoordinatenBerechnen(*this, subset, RundenGanz(wert(0)), wert(1), RundenGanz(wert(2)), RundenGanz(wert(3)));
}
