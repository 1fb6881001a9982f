/*
 * Gives landscape tests a run on a null device, with files in a temporary data folder. SetUp
 * creates the device and enters it, the resource lists and the display options in the central
 * object, so it must succeed before a landscape is read. Lesen then parses a file of that folder
 * into a Landschaft and gathers its links in `links`, while Ls3Text supplies the file's frame.
 */
#pragma once
// A 3D run without a window (null device, resource lists, display options)
// and a landscape object that only reads and writes its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Globale.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Device.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"

namespace landschafttest {

// Release, draw and load report success without doing anything, and Klonen yields no copy.
class Landschaft : public TRovu3DRovuLS3Datei {
 public:
  THResult RessourcenFreigeben(TGlobaleListen*) override { return kOK; }
  THResult Render(uint32_t, const platform::gfx::Matrix&) override { return kOK; }
  THResult Laden(void*, TVerknuepfungsParameter&, TVerknuepfungsListe&) override { return kOK; }
  std::unique_ptr<TRovu3DObjekt> Klonen() override { return nullptr; }
};

// `inhalt` goes in unescaped, so it must be well-formed XML.
inline std::string Ls3Text(const std::string& version, const std::string& inhalt) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Landschaft\" Version=\"" + version +
         "\" MinVersion=\"A.0\"/>\n<Landschaft>\n" + inhalt + "\n</Landschaft>\n</Rovu>\n";
}

class LandschaftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::gfx::Device::createNull({}, device_), platform::gfx::kOk);
    zentral_.D3Device = device_.get();
    zentral_.GlobaleListen = &listen_;
    zentral_.Einstellungen = &einstellungen_;
  }

  // Reads `name` (below the data folder) into `objekt`, links into `links`.
  THResult Lesen(Landschaft& objekt, const std::string& name) {
    return objekt.Ls3Lesen(Datenverzeichnis, name, &links);
  }

  // Must stand before datenordner_, whose initialiser already asks it for the path.
  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_{daten_.path()};
  std::unique_ptr<platform::gfx::Device> device_;
  TZentralObjekt zentral_;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
  TGlobaleListen listen_;
  TRovuD3DEinstellungen einstellungen_{false};
  testsupport::MeldungsMitschnitt meldungen;
  TVerknuepfungsListe links;
};

}  // namespace landschafttest
