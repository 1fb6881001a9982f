// Every value of a route module or a signal template set to 0 comes back as
// 0 through a save, also where a missing attribute reads as something else
// (a signal's bounding radius of 10 m, its coupled signal's "NurInfo").
#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

// `text` read from a folder of its own as a file of kind T and saved again;
// the data folder stays the demo's, where the signals find their models.
template <class T>
std::string LadenSpeichern(const std::string& text, const char* endung) {
  testsupport::TempDir dir;
  const std::string ordner = dir.path().string() + "/";
  dir.write(std::string("f.") + endung, text);
  T objekt;
  objekt.LadenDatei(ordner, std::string("f.") + endung, nullptr);
  objekt.SpeichernDatei(ordner, std::string("g.") + endung, nullptr);
  return testsupport::readFile(dir / (std::string("g.") + endung));
}

// No zeros that are lost: an event needs its number (one without is
// reported and dropped), a successor names an element of the module (none is
// numbered 0 there), a route's type is written as a name, and references into
// other modules always read only the Info element of their file.
std::vector<std::string> NichtZuPruefen() {
  std::vector<std::string> a{"Ereignis.Er", "NachNorm.Nr", "NachGegen.Nr", "Fahrstrasse.FahrstrTyp"};
  for (const char* bezug : {"NachNormModul", "NachGegenModul", "ModulDateien", "FahrstrStart", "FahrstrZiel",
                            "FahrstrRegister", "FahrstrAufloesung", "FahrstrTeilaufloesung", "FahrstrSigHaltfall",
                            "FahrstrWeiche", "FahrstrSignal", "FahrstrVSignal"}) {
    a.push_back(std::string(bezug) + "/Datei.NurInfo");
  }
  return a;
}

std::string Demo(const std::string& name) { return testsupport::readFile(std::string(ROVU_DEMO) + "/" + name); }

}  // namespace

TEST(StreckeNullwerte, EveryValueOfARouteModuleAndItsSignalsKeepsItsZero) {
  const testsupport::Datenordner demo(ROVU_DEMO);
  testsupport::MeldungsMitschnitt meldungen;
  for (const char* modul : {"Nordheim.st3", "Suedtal.st3"}) {
    SCOPED_TRACE(modul);
    const auto e = testsupport::NullWertePruefen(
        Demo(std::string("Strecken/Demo/") + modul), [](const std::string& t) { return LadenSpeichern<TStrecke>(t, "st3"); },
        NichtZuPruefen(), true);
    EXPECT_GT(e.geprueft, 50u);
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}

TEST(StreckeNullwerte, EveryValueOfASignalTemplateKeepsItsZero) {
  const testsupport::Datenordner demo(ROVU_DEMO);
  testsupport::MeldungsMitschnitt meldungen;
  for (const char* vorlage : {"Hauptsignal.signal.xml", "Hauptsignal_Zs1.signal.xml", "Vorsignal.signal.xml",
                              "Geschwindigkeitstafel.signal.xml"}) {
    SCOPED_TRACE(vorlage);
    const auto e = testsupport::NullWertePruefen(
        Demo(std::string("Signale/Demo/") + vorlage),
        [](const std::string& t) { return LadenSpeichern<TSignal>(t, "signal.xml"); }, NichtZuPruefen());
    EXPECT_GT(e.geprueft, 5u);
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}
