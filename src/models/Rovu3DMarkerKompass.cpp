/*
 * Loads and draws a marker whose mesh comes from a program file, with a teapot as substitute.
 * Laden sets up the object's own record and then fills its mesh. Render colours the first material
 * before each draw, so a changed setting shows without reloading.
 */
#include "models/Rovu3DMarkerKompass.h"

#include <filesystem>

#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/Rovu3DMarkerEinstellungen.h"
#include "platform/fs/DataPath.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/Teapot.h"
#include "platform/gfx/VertexFormat.h"
#include "platform/gfx/XFile.h"

namespace gfx = platform::gfx;

TRovu3DMarkerKompass::TRovu3DMarkerKompass() { FArt = ArtKompass; }

THResult TRovu3DMarkerKompass::Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) {
  try {
    SubsetMarkierungen.assign(1, false);
    EigenenDatensatzAnlegen(Mehrsprachig.Text("RovuAllgStandardoperationen.TM_Kompass"));
    THResult ergebnis = platform::kFail;
    const std::filesystem::path pfad = platform::resolveDataPath("_InstSetup\\kompass.x", Programmverzeichnis);
    // With an error code, is_regular_file returns false on a file system error instead of
    // throwing.
    std::error_code fehler;
    gfx::XMeshData geladen;
    // A missing or unreadable needle is no error worth a message: the teapot stands in.
    if (std::filesystem::is_regular_file(pfad, fehler) && gfx::succeeded(gfx::loadXFile(pfad, geladen)) &&
        geladen.mesh) {
      VoreinstellungUebernehmen(1);
      // The clone's format has room for the normals computed next. The mesh is handed over only
      // when all three steps succeed.
      std::unique_ptr<gfx::Mesh> mesh = geladen.mesh->cloneToFormat(gfx::Fvf::PosNormalTex2);
      if (mesh && gfx::succeeded(mesh->computeNormals()) && MeshAchsenUmstellen(*mesh)) {
        EigenesMesh()->Mesh = std::move(mesh);
        ergebnis = kOK;
      }
    }
    // The object stays drawable although kFail is returned; after an exception, kFail means its
    // resources were released.
    if (ergebnis != kOK) gfx::createTeapot(EigenesMesh()->Mesh);
    Signal = nullptr;
    return ergebnis;
  } catch (...) {
    RessourcenFreigeben(nullptr);
    return platform::kFail;
  }
}

THResult TRovu3DMarkerKompass::Render(uint32_t flags, const gfx::Matrix& welt) {
  if (Datei() && !Datei()->Materials.empty() && Datei()->Materials[0]) {
    gfx::Material& m = Datei()->Materials[0]->Material;
    const bool rot = MarkerEinstellungen.KompassRot;
    // Only the colour changes; the material's alpha is kept, and ambient follows diffuse.
    m.diffuse = {rot ? 1.0f : 0.0f, rot ? 0.0f : 1.0f, 0.0f, m.diffuse.a};
    m.ambient = m.diffuse;
  }
  return TRovu3DXFile::Render(flags, welt);
}

void Rovu3DMarkerKompassRegistrieren() {
  ObjektKlasseRegistrieren(TObjektKlasse::Kompass,
                           [](const TVerknuepfungsParameter&) { return std::make_unique<TRovu3DMarkerKompass>(); });
}
