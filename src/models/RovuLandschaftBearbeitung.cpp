/*
 * Hosts landscape files for editing by hooking its own lists, display options and, if there is
 * none, a null device into the global ZentralObjekt. The loaded files live in dateien_: index 0 is
 * the one Speichern writes, and Fangen aligns one file to another by index. The constructor notes
 * what it replaced and the destructor puts it back, so the lifetimes of two such hosts must nest.
 */
#include "models/RovuLandschaftBearbeitung.h"

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuMeldungen.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {
constexpr int32_t kLsbLayout1 = 1;  // read and written with a companion in layout 1
}

TLandschaftBearbeitung::TLandschaftBearbeitung() : listen_(std::make_unique<TGlobaleListen>()) {
  // Outside a run the editor keeps its own central object: the landscape
  // operations find their lists and display options through it.
  if (!ZentralObjekt) {
    eigenesZentralObjekt_ = std::make_unique<TZentralObjekt>();
    eigenesZentralObjekt_->Programmmodus = 1;
    ZentralObjekt = eigenesZentralObjekt_.get();
  }
  vorherListen_ = ZentralObjekt->GlobaleListen;
  vorherEinstellungen_ = ZentralObjekt->Einstellungen;
  ZentralObjekt->GlobaleListen = listen_.get();
  ZentralObjekt->Einstellungen = &Einstellungen;
  // The flag remembers that the device came from here; if creating it fails, D3Device stays empty.
  if (!ZentralObjekt->D3Device.load() && gfx::Device::createNull({}, geraet_) == gfx::kOk) {
    ZentralObjekt->D3Device = geraet_.get();
    geraetGeliehen_ = true;
  }
}

// The files go first, while listen_ and the device are still hooked in. The device is taken out if
// it is still the one lent, so a device set since then stays.
TLandschaftBearbeitung::~TLandschaftBearbeitung() {
  Schliessen();
  if (geraetGeliehen_ && ZentralObjekt && ZentralObjekt->D3Device.load() == geraet_.get())
    ZentralObjekt->D3Device = nullptr;
  if (eigenesZentralObjekt_ && ZentralObjekt == eigenesZentralObjekt_.get()) {
    ZentralObjekt = nullptr;
  } else if (ZentralObjekt) {
    ZentralObjekt->GlobaleListen = vorherListen_;
    ZentralObjekt->Einstellungen = vorherEinstellungen_;
  }
}

void TLandschaftBearbeitung::Schliessen() {
  Markierungen.Bestand.clear();
  Markierungen.Neu.clear();
  // Resources are released in reverse order of loading, before the objects themselves are
  // destroyed.
  for (auto it = dateien_.rbegin(); it != dateien_.rend(); ++it)
    if (it->Objekt) it->Objekt->RessourcenFreigeben(listen_.get());
  dateien_.clear();
}

// On failure ziel.Objekt is empty again. A loaded object refers to Kategorien of this host, so it
// must not outlive the host.
bool TLandschaftBearbeitung::Laden(const std::string& datei, TBearbeiteteDatei& ziel) {
  ziel.Objekt = std::make_unique<TRovu3DRovuLS3Datei>();
  ziel.Datei = datei;
  TVerknuepfungsParameter parameter;
  parameter.Datei.Dateiname = datei;
  TVerknuepfungsListe links;
  const THResult r = ziel.Objekt->LadenMit(parameter, kLsbLayout1 - 1, true, links);
  if (r != kOK || !ziel.Objekt->LS3) {
    ziel.Objekt->RessourcenFreigeben(listen_.get());
    ziel.Objekt.reset();
    return false;
  }
  ziel.Objekt->OberbauKategorien = &Kategorien;
  ziel.Objekt->SubsetMarkierungen.assign(size_t(ziel.Objekt->SubsetAnzahl()), false);
  ziel.Objekt->Geaendert = false;
  return true;
}

// The old files are closed before the load, so a failure leaves nothing open.
bool TLandschaftBearbeitung::Oeffnen(const std::string& datei) {
  Schliessen();
  TBearbeiteteDatei d;
  if (!Laden(datei, d)) return false;
  dateien_.push_back(std::move(d));
  return true;
}

// Call after Oeffnen: in an empty list the neighbour becomes index 0, the file that Speichern
// writes.
int32_t TLandschaftBearbeitung::NachbarHinzufuegen(const std::string& datei, const gfx::Vector3& position) {
  TBearbeiteteDatei d;
  if (!Laden(datei, d)) return -1;
  d.Welt = gfx::translationMatrix(position.x, position.y, position.z);
  dateien_.push_back(std::move(d));
  return int32_t(dateien_.size() - 1);
}

bool TLandschaftBearbeitung::Speichern(const std::string& datei) {
  TRovu3DRovuLS3Datei* o = Objekt();
  if (!o) return false;
  const std::string name = datei.empty() ? dateien_[0].Datei : datei;
  if (o->SpeichernUnter(name, nullptr, kLsbLayout1, 0) != kOK) return false;
  // Taken over after a successful save, so a failed one keeps the old name.
  dateien_[0].Datei = name;
  return true;
}

void TLandschaftBearbeitung::Fangen(size_t ziel, size_t referenz, uint8_t art, const gfx::Vector3& toleranz,
                                    int modus) {
  TRovu3DRovuLS3Datei* z = Objekt(ziel);
  TRovu3DRovuLS3Datei* r = Objekt(referenz);
  if (!z || !r) return;
  TRovu3DVertexArray ref;
  // Mode 0 collects from the vertices, the other modes from the border. Each file's Welt is handed
  // along, because the two may be placed differently.
  if (modus == 0) r->VerticesSammeln(art, ref, dateien_[referenz].Welt);
  else r->RandVerticesSammeln(art, ref, dateien_[referenz].Welt);
  switch (modus) {
    case 0: z->VerticesFangen(art, ref, toleranz, dateien_[ziel].Welt); break;
    case 1: z->VerticesVerschieben(art, ref, toleranz, dateien_[ziel].Welt); break;
    default: z->VerticesAnpassen(art, ref, toleranz, dateien_[ziel].Welt); break;
  }
}
