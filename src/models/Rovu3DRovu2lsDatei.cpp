/*
 * Loads a landscape into a record shared through the scene's lists, and draws it. DateiLaden first
 * asks the lists for a record of that name; failing that, it reads the text, has it parsed and
 * built into blocks, and then adds the new record to the lists. An object only borrows its record:
 * the holds on buffers, materials and the record are given back in RessourcenFreigeben, which the
 * destructor also calls. Render walks the blocks and decides for each subset whether and with
 * which material it appears.
 */
#include "models/Rovu3DRovu2lsDatei.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <mutex>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/RovuTimer.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DRovu2lsAufbau.h"
#include "models/Rovu3DRovu2lsLesen.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexFormat.h"

namespace gfx = platform::gfx;

namespace {

// The previous generation's data folder, put in front of linked names: names
// stay relative to the data folder, as every other data-file name.
const std::string kAltesDatenverzeichnis;

constexpr uint16_t kBitNacht = 1u << 5;

// Kinds 23 to 26 are shown only when their link flag bit is set.
bool ArtGezeigt(uint8_t art, uint16_t flags) {
  // The bits do not follow the order of the kinds: 24 uses bit 3 and 25 uses bit 2. Flags of 0x0C
  // therefore show 24 and 25 but hide 23 and 26.
  switch (art) {
    case 23: return (flags & (1u << 1)) != 0;
    case 24: return (flags & (1u << 3)) != 0;
    case 25: return (flags & (1u << 2)) != 0;
    case 26: return (flags & (1u << 4)) != 0;
    default: return true;
  }
}

// A subset with a blink period shows during the first half of every period.
bool BlinkSichtbar(float periode) {
  // A period of 0 means steady light.
  if (periode == 0) return true;
  const int64_t P = RundenGanz64(double(periode) * 1000.0);
  // A period under half a millisecond rounds to 0 and would divide by zero below, so it counts as
  // steady too.
  if (P == 0) return true;
  TRovuTimer* timer = SzenenTimer();
  // Simzeit counts in days, hence the factor of 86,400,000 milliseconds. With a period of 2
  // seconds, t = 4300 leaves 300, below 1000, and the subset shows; t = 5300 leaves 1300 and it is
  // hidden.
  const int64_t t = RundenGanz64((timer != nullptr ? timer->Simzeit() : 0.0) * 86400000.0);
  int64_t rest = t % P;
  // The remainder takes the sign of t, so a time before zero is moved into the period: -300
  // becomes 1700 for P = 2000.
  if (rest < 0) rest += P < 0 ? -P : P;
  return rest < RundenGanz64(double(periode) * 500.0);
}

// Drops everything but the luminous colour, so a subset without one gets no colour of its own at
// night.
gfx::Material NachtMaterial(const gfx::Material& eigenes) {
  gfx::Material m{};
  const gfx::ColorValue& e = eigenes.emissive;
  if (e.r != 0 || e.g != 0 || e.b != 0) m.emissive = e;
  return m;
}

bool TextLesen2lsDatei(const std::filesystem::path& pfad, std::string& text) {
  // Binary mode leaves the line ends as they are; the line reader strips the CR itself.
  std::ifstream f(pfad, std::ios::binary);
  if (!f) return false;
  try {
    text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    SpeichermangelMelden(pfad.string());
    return false;
  }
  // A read error part way through counts as failure, so a truncated text is not parsed as if it
  // were whole.
  return !f.bad();
}

}  // namespace

TRovu3DRovu2lsDatei::TRovu3DRovu2lsDatei() { FArt = ArtLs; }

TRovu3DRovu2lsDatei::~TRovu3DRovu2lsDatei() { RessourcenFreigeben(nullptr); }

// Mirrors the releases in RessourcenFreigeben one for one, apart from the record itself, whose
// hold comes from the request to the list. It is used when an existing record gains another
// holder, not for a freshly built one.
void TRovu3DRovu2lsDatei::RessourcenBelegen(TRovu3DLSDatei& datei) {
  std::lock_guard sperre(SzenenSperre());
  for (TRovu3DLSBlock& b : datei.Bloecke) {
    if (b.VertexBuffer != nullptr) ++b.VertexBuffer->Referenzen;
    for (TRovu3DIndexBuffer* i : b.IndexBuffers) {
      if (i != nullptr) ++i->Referenzen;
    }
    for (TRovu3DMaterialLS& m : b.Materials) {
      if (m.Material != nullptr) ++m.Material->Referenzen;
    }
  }
}

THResult TRovu3DRovu2lsDatei::RessourcenFreigeben(TGlobaleListen* listen) {
  // Makes a second call harmless, as Datei is cleared at the end.
  if (Datei == nullptr) return kOK;
  if (listen == nullptr) listen = SzenenListen();
  if (listen == nullptr) return platform::kFail;
  // DateiLaden already holds this lock when it calls here, so the lock has to allow the same
  // thread to enter again.
  std::lock_guard sperre(SzenenSperre());
  for (TRovu3DLSBlock& b : Datei->Bloecke) {
    listen->VertexBuffers->Freigeben(b.VertexBuffer);
    for (TRovu3DIndexBuffer* i : b.IndexBuffers) listen->IndexBuffers->Freigeben(i);
    for (TRovu3DMaterialLS& m : b.Materials) listen->Materials->Freigeben(m.Material);
  }
  // The record goes last, because the loop above still reads its blocks and the list may drop it
  // here.
  listen->LSs->Freigeben(Datei);
  Datei = nullptr;
  return kOK;
}

void TRovu3DRovu2lsDatei::DateiName(std::string& name) { name = Datei != nullptr ? Datei->Name : std::string(); }

THResult TRovu3DRovu2lsDatei::Laden(void*, TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) {
  SubsetMarkierungen.assign(1, false);
  return DateiLaden(parameter, verknuepfungen);
}

THResult TRovu3DRovu2lsDatei::DateiLaden(TVerknuepfungsParameter& parameter, TVerknuepfungsListe& verknuepfungen) {
  const std::string& name = parameter.Datei.Dateiname;
  const std::filesystem::path pfad = platform::resolveDataPath(name, Datenverzeichnis);
  std::error_code fehler;
  std::string text;
  // The error code overload reports a bad path as false instead of throwing.
  if (!std::filesystem::is_regular_file(pfad, fehler) || !TextLesen2lsDatei(pfad, text)) {
    MeldungAusgeben("", LsMeldung("Rovu3DRovu2lsDatei.FileNotFound", name), 2);
    return platform::kFail;
  }
  Signal = parameter.Signal;
  TGlobaleListen* listen = SzenenListen();
  if (listen == nullptr) return platform::kFail;

  {
    std::lock_guard sperre(SzenenSperre());
    if (auto* vorhanden = static_cast<TRovu3DLSDatei*>(listen->LSs->Anfordern(name))) {
      RessourcenFreigeben(listen);
      Datei = vorhanden;
      RessourcenBelegen(*vorhanden);
      // The caller receives copies and owns them, so the record's own list stays intact for the
      // next object that loads the same file.
      for (const auto& v : vorhanden->Verknuepfungen) {
        auto kopie = std::make_unique<TVerknuepfungsParameter>();
        kopie->Kopieren(*v);
        verknuepfungen.push_back(std::move(kopie));
      }
      return kOK;
    }
  }

  auto datei = std::make_unique<TRovu3DLSDatei>();
  datei->Name = name;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes above 127 can be where char is signed.
  for (char& c : datei->Name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  MeldungAusgeben("", LsMeldung("Rovu3DRovu2lsDatei.Load", name), 5);
  TLsLeseErgebnis gelesen = LsDateiLesen(text, kAltesDatenverzeichnis);
  // A damaged file keeps what was read before the fault.
  if (gelesen.FehlerZeile != 0) {
    MeldungAusgeben(name + ", Zeile " + std::to_string(gelesen.FehlerZeile) + ": " + gelesen.Fehler,
                    "ls-Datei fehlerhaft, gelesen bis zur Fehlerstelle", 2);
  }
  if (gelesen.UebergrosseElemente != 0) {
    MeldungAusgeben(name, std::to_string(gelesen.UebergrosseElemente) + " Elemente mit zu vielen Punkten ausgelassen",
                    2);
  }
  // The copy for the record has to be made before the original is moved to the caller.
  for (auto& v : gelesen.Verknuepfungen) {
    auto kopie = std::make_unique<TVerknuepfungsParameter>();
    kopie->Kopieren(*v);
    datei->Verknuepfungen.push_back(std::move(kopie));
    verknuepfungen.push_back(std::move(v));
  }
  // Runs without the scene lock held here, as no other object can find the record until it is
  // added to the list. After a reported fault it builds from the elements read so far, and the
  // load still succeeds.
  LsGeometrieAufbauen(*datei, gelesen.Elemente, *listen);
  {
    std::lock_guard sperre(SzenenSperre());
    RessourcenFreigeben(listen);
    // Ownership passes to the list; Datei is a plain pointer to what the list returns.
    Datei = static_cast<TRovu3DLSDatei*>(listen->LSs->Hinzufuegen(std::move(datei)));
  }
  return kOK;
}

THResult TRovu3DRovu2lsDatei::SpeichernUnter(const std::string&, int32_t) {
  MeldungAusgeben("", Mehrsprachig.Text("Rovu3DRovu2lsDatei.Speichern"), 3);
  return platform::kFail;
}

// The clone shares the record instead of copying geometry, and starts with nothing marked. Without
// a record or without lists it comes back empty.
std::unique_ptr<TRovu3DObjekt> TRovu3DRovu2lsDatei::Klonen() {
  auto klon = std::make_unique<TRovu3DRovu2lsDatei>();
  klon->SubsetMarkierungen.assign(SubsetMarkierungen.size(), false);
  TGlobaleListen* listen = SzenenListen();
  if (Datei == nullptr || listen == nullptr) return klon;
  // The clone is a holder of its own: it releases what it shares when it goes.
  std::lock_guard sperre(SzenenSperre());
  if (auto* datei = static_cast<TRovu3DLSDatei*>(listen->LSs->Anfordern(Datei->Name))) {
    klon->Datei = datei;
    RessourcenBelegen(*datei);
  }
  return klon;
}

bool TRovu3DRovu2lsDatei::HatInhalt() { return Datei != nullptr && !Datei->Bloecke.empty(); }

THResult TRovu3DRovu2lsDatei::FlagsSetzen(uint32_t flags) {
  // Only the low 16 bits are kept: 0x10022 becomes 0x0022, which means night light and kind 23
  // shown.
  Verknuepfungsflags = static_cast<uint16_t>(flags & 0xFFFFu);
  return kOK;
}

THResult TRovu3DRovu2lsDatei::Render(uint32_t, const gfx::Matrix&) {
  if (Datei == nullptr) return kOK;
  gfx::Device* device = SzenenDevice();
  if (device == nullptr) return platform::kFail;
  THResult r = device->setRenderState(gfx::RenderState::FillMode, gfx::Fill::Solid);
  if (ZentralObjekt != nullptr) {
    if (const auto* voreinstellung = ZentralObjekt->RenderFlagsVoreinstellung(1)) {
      r = ZentralObjekt->RenderFlagsSetzen(voreinstellung->Flags);
    }
  }
  r = device->setFVF(gfx::Fvf::PosNormalTex2);
  if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DRovu2lsDatei.SetFVF"), 1);
  // The subsets are coloured by material alone, so a texture left over from an earlier object must
  // not stay bound.
  r = device->setTexture(0, nullptr);

  // A failed call is reported and skips at most its own block or subset; the rest is still drawn.
  // The return value is the result of the last step taken, not a summary.
  for (const TRovu3DLSBlock& b : Datei->Bloecke) {
    if (b.VertexBuffer == nullptr || !b.VertexBuffer->VertexBuffer) continue;
    r = device->setStreamSource(0, b.VertexBuffer->VertexBuffer, 0, sizeof(TRovu3DVertex));
    if (gfx::failed(r)) {
      DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DRovu2lsDatei.SetStreamSource"), 1);
      continue;
    }
    for (size_t j = 0; j < b.IndexBuffers.size() && j < b.Materials.size(); ++j) {
      const TRovu3DMaterialLS& m = b.Materials[j];
      const TRovu3DIndexBuffer* ib = b.IndexBuffers[j];
      if (!BlinkSichtbar(m.Blink)) {
        // A subset in its dark phase counts as success, so an earlier failure is not carried along
        // as its result.
        r = kOK;
        continue;
      }
      if (m.Material == nullptr || !ArtGezeigt(m.ls3Typ, Verknuepfungsflags)) continue;
      r = device->setMaterial((Verknuepfungsflags & kBitNacht) != 0 ? NachtMaterial(m.Material->Material)
                                                                     : m.Material->Material);
      if (ib == nullptr || !ib->IndexBuffer) continue;
      const int32_t dreiecke = RundenGanz(ib->Indexanzahl / 3.0);
      // Seven indices would give two triangles, and 2 * 3 differs from 7, so the message appears.
      // The builder adds indices in threes.
      if (dreiecke * 3 != ib->Indexanzahl) MeldungAusgeben("", "Anzahl Indizes kein Vielfaches von 3", 0);
      r = device->setIndices(ib->IndexBuffer);
      if (gfx::failed(r)) {
        DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DRovu2lsDatei.SetIndices"), 1);
        continue;
      }
      r = device->drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0,
                                       static_cast<uint32_t>(b.VertexBuffer->Vertexanzahl), 0,
                                       static_cast<uint32_t>(dreiecke));
      if (gfx::failed(r)) DirectXFehlerMeldung(r, Mehrsprachig.Text("Rovu3DRovu2lsDatei.DrawIndexedPrimitive"), 1);
    }
  }
  return r;
}

void Rovu2lsDateiRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Ls,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DRovu2lsDatei>(); });
}
