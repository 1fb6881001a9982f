#pragma once
// The demo route of both modules with its signal boxes, as the timetable
// editor loads it for the train editor and the wizard (the data folder set
// by the caller).
#include <gtest/gtest.h>

#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace testsupport {

inline void DemoStreckeLaden(TStrecke& strecke, TStwStellwerksVerwaltung& stellwerke) {
  for (const char* modul : {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"}) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    EXPECT_EQ(strecke.ModulHinzufuegen(modul, true, {}, {}, versatz, landschaft, radius), 0u) << modul;
  }
  strecke.Init();
  stellwerke.Aufbauen(strecke);
}

}  // namespace testsupport
