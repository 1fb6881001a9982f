// Every data file the demo folder ships, read by the reader of its kind as a
// machine without input devices reads it: none is marked read in part, none
// is refused, and none makes a warning or an error in the message list. A
// first start of the program shows the demo, so a warning there is a fault
// of the demo or of its reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "DemoKopie.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/Rovu3DFont.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "input/RovuJoystick.h"
#include "input/RovuTastatur.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Device.h"
#include "run/Befehl.h"
#include "run/Buchfahrplan.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "vehicle/RovuFahrzeug.h"

// A namespace of its own: the test sources are compiled in batches.
namespace demodateien {

namespace fs = std::filesystem;

// What a reader left of one file: whether it read it all.
struct Gelesen {
  bool ok = false;
  std::string warum;
};

template <class T>
Gelesen Von(const T& objekt, uint32_t ergebnis) {
  return {ergebnis == 0 && !objekt.Unvollstaendig, objekt.Lesemeldung};
}

template <class T>
Gelesen Datei(const std::string& d) {
  T objekt;
  return Von(objekt, objekt.LadenDatei(Datenverzeichnis, d, nullptr));
}

struct Leser {
  const char* endung;
  std::function<Gelesen(const std::string&)> lesen;
};

const Leser kLeser[] = {
    {".fpn", Datei<TStwFahrplan>},
    {".trn",
     [](const std::string& d) {
       TZug z;
       return Von(z, z.Laden(Datenverzeichnis, d));
     }},
    {".st3",
     [](const std::string& d) {
       TStrecke s;
       platform::gfx::Vector3 versatz;
       return Von(s, s.Laden(d, TUTMInfo{}, false, versatz));
     }},
    {".ls3",
     [](const std::string& d) {
       // As the scene reads it: with its geometry file.
       TRovu3DRovuLS3Datei o;
       o.LsbLesenModus1Setzen(true);
       return Von(o, o.Ls3Lesen(Datenverzeichnis, d, nullptr));
     }},
    {".ftd",
     [](const std::string& d) {
       TFuehrerstand f;
       bool nurGrafik = false;
       return Von(f, f.LadenDatei(Datenverzeichnis, d, &nurGrafik));
     }},
    {".fzg", Datei<TFahrzeug>},
    {".signal.xml",
     [](const std::string& d) {
       TSignal s;
       return Von(s, s.AusDateiLaden(d, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false));
     }},
    {".timetable.xml", Datei<TBuchfahrplan>},
    {".authority.xml",
     [](const std::string& d) {
       const auto gelesen = BefehlskonfigurationLesen(Datenverzeichnis, d);
       return Gelesen{!gelesen->Konfiguration.Unvollstaendig, gelesen->Konfiguration.Lesemeldung};
     }},
    {".font.xml",
     [](const std::string& d) {
       TD3DRovuFont f;
       return Von(f, f.Laden(d));
     }},
    {".keyboard.xml", Datei<TTastatur>},
    // A controller of the demo's three axes.
    {".joystick.xml",
     [](const std::string& d) {
       TJoystick j{platform::input::ControllerInfo{}};
       for (int32_t i = 0; i < 3; ++i) {
         j.Achsen.push_back(std::make_unique<TKalibrierung>());
         j.Achsen.back()->ObjektIndex = i;
       }
       return Von(j, j.LadenDatei(Datenverzeichnis, d, nullptr));
     }},
    {".raildriver.xml", Datei<TPIRailDriver>},
    // As the input devices read it at every start: the desk looked for
    // first, and not found.
    {".dbfahrpult.xml",
     [](const std::string& d) {
       TDB_LZBPZB_Fahrpult p;
       EXPECT_NE(p.DirectInputSetzen(nullptr), 0u) << "a desk answered";
       return Von(p, p.LadenDatei(Datenverzeichnis, d, nullptr));
     }},
};

// What the demo ships beside its data files: pictures, sounds, pages and the
// landscapes' geometry, read with the files that name them.
const std::set<std::string> kKeineDatendateien = {".bmp", ".tga", ".dds", ".png", ".wav", ".htm", ".lsb"};

bool EndetMit(const std::string& name, const std::string& endung) {
  return name.size() >= endung.size() &&
         std::equal(endung.rbegin(), endung.rend(), name.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

TEST(DemoDateien, EveryShippedFileIsReadWholeWithoutAWarning) {
  testsupport::DemoKopie demo({"Befehle", "Fahrplaene", "Fahrzeuge", "Signale", "Sound", "Strecken", "_InstSetup",
                               "_setup"});
  // A run's resource lists on a device that draws nothing, for the landscapes.
  std::unique_ptr<platform::gfx::Device> geraet;
  ASSERT_EQ(platform::gfx::Device::createNull({}, geraet), platform::gfx::kOk);
  TGlobaleListen listen;
  TRovuD3DEinstellungen anzeige{false};
  TZentralObjekt zentral;
  zentral.D3Device = geraet.get();
  zentral.GlobaleListen = &listen;
  zentral.Einstellungen = &anzeige;
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen{ZentralObjekt, &zentral};

  size_t gelesen = 0;
  std::set<std::string> arten;
  for (const auto& e : fs::recursive_directory_iterator(demo.path())) {
    if (!e.is_regular_file()) continue;
    std::string name = fs::relative(e.path(), demo.path()).generic_string();
    const Leser* leser = nullptr;
    for (const Leser& l : kLeser)
      if (EndetMit(name, l.endung)) leser = &l;
    if (!leser) {
      EXPECT_TRUE(kKeineDatendateien.count(e.path().extension().string())) << name << ": no reader named for it";
      continue;
    }
    SCOPED_TRACE(name);
    std::replace(name.begin(), name.end(), '/', '\\');
    testsupport::MeldungsMitschnitt meldungen;
    const Gelesen g = leser->lesen(name);
    EXPECT_TRUE(g.ok) << g.warum;
    for (const auto& m : meldungen.Eintraege())
      EXPECT_GT(m.schwere, 2) << int(m.schwere) << ": " << m.text;
    ++gelesen;
    arten.insert(leser->endung);
  }
  EXPECT_EQ(arten.size(), std::size(kLeser)) << "a kind the demo no longer ships";
  EXPECT_GE(gelesen, 50u);
}

}  // namespace demodateien
