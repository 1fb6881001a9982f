#pragma once
// What the cab tests put around a cab: the vehicle tests' running simulation
// (clock and recording sound manager) with a data folder of their own, and a
// writer of cab files from the content of "Funktionalitaeten".
#include <string>

#include "FahrzeugTestLauf.h"
#include "Globale.h"
#include "TempDir.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/RovuVerzeichnisse.h"

namespace fsttest {

inline constexpr double kSekunde = 1.0 / 86400.0;

class TFstTestLauf : public fahrzeugtest::TTestLauf {
 public:
  TFstTestLauf() {
    // Some day in the simulated calendar: arming "now" must not read as "none".
    Uhr(46000.5);
  }

  // Sets the simulated date-time (days).
  void Uhr(double tage) { ZentralObjekt->Timer->FSimzeit = tage; }
  void Warten(double sekunden) { ZentralObjekt->Timer->FSimzeit += sekunden * kSekunde; }

  // Writes "test.ftd" with the given functions and further content and loads it.
  void Laden(TFuehrerstand& fst, const std::string& funktionen, const std::string& weiteres = "",
             const std::string& version = "A.1") {
    Ordner.write("test.ftd", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Fuehrerstand\" Version=\"" +
                                 version + "\" MinVersion=\"A.0\"/>\n<Fuehrerstand>\n" + weiteres +
                                 "<Funktionalitaeten>\n" + funktionen + "</Funktionalitaeten>\n</Fuehrerstand>\n</Rovu>\n");
    fst.DateiLaden("test.ftd");
  }

  testsupport::TempDir Ordner;

 private:
  testsupport::Datenordner datenordner_{Ordner.path()};
};

}  // namespace fsttest
