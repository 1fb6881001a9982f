// Every value of a train or timetable file set to 0 comes back as 0 through
// a save, also where a missing attribute reads as something else (a random
// group's share of 1.0, a route-search depth of 5).
#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "run/Buchfahrplan.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplan.h"
#include "run/Zug.h"

namespace {

// Sends sample files through a load and a save and reports values whose zero got lost on the way.
// Each test hands NullWertePruefen a sample text and a round trip for the matching type, built on
// this template. The result carries the number of values checked and a list of the lost ones, and
// each lost one becomes a failure of its own. Every round trip works in a fresh temporary folder,
// so no files carry over from one to the next.
template <class T>
std::string LadenSpeichern(const std::string& text, const char* endung) {
  testsupport::TempDir dir;
  dir.write(std::string("f.") + endung, text);
  {
    // The folder object has to exist before Datenverzeichnis is used below. It ends with the
    // block, while the temporary folder outside lives on until the saved file has been read.
    const testsupport::Datenordner datenordner(dir.path());
    T objekt;
    objekt.LadenDatei(Datenverzeichnis, std::string("f.") + endung, nullptr);
    // Saved under a second name, so the text returned can't be the untouched input.
    objekt.SpeichernDatei(Datenverzeichnis, std::string("g.") + endung, nullptr);
  }
  return testsupport::readFile(dir / (std::string("g.") + endung));
}

// Trains lie one folder below the timetable: "Demo/RB2701.trn" leads to
// Fahrplaene/Demo/Demo/RB2701.trn, "Demo.fpn" to Fahrplaene/Demo/Demo.fpn.
std::string Demo(const std::string& name) { return testsupport::readFile(std::string(ROVU_DEMO) + "/Fahrplaene/Demo/" + name); }

}  // namespace

TEST(ZugNullwerte, EveryValueOfATrainKeepsItsZero) {
  struct Fall {
    std::string name, text;
  };
  // The hand-written case puts one variants group inside another, whatever the demo trains happen
  // to contain.
  std::vector<Fall> faelle{
      {"defaults", "<?xml version=\"1.0\"?><Rovu><Info Version=\"A.1\"/><Zug><FahrplanEintrag/><FahrzeugVarianten>"
                   "<FahrzeugInfo/><FahrzeugVarianten PerZufallUebernehmen=\"1\"><FahrzeugInfo/></FahrzeugVarianten>"
                   "</FahrzeugVarianten></Zug></Rovu>"}};
  for (const char* zug : {"RB2701.trn", "VT2803.trn", "GZ4711.trn"}) faelle.push_back({zug, Demo(std::string("Demo/") + zug)});
  testsupport::MeldungsMitschnitt meldungen;
  for (const Fall& f : faelle) {
    // The same checks run for every sample, so a failure needs the sample's name to be traceable.
    SCOPED_TRACE(f.name);
    const auto e = testsupport::NullWertePruefen(f.text, [](const std::string& t) { return LadenSpeichern<TZug>(t, "trn"); });
    // Without a minimum, a sample in which nothing was checked would pass, as its list of losses
    // is empty too. Here at least four values must be checked.
    EXPECT_GT(e.geprueft, 3u);
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}

TEST(ZugNullwerte, EveryValueOfATimetableKeepsItsZero) {
  testsupport::MeldungsMitschnitt meldungen;
  const auto e = testsupport::NullWertePruefen(
      Demo("Demo.fpn"), [](const std::string& t) { return LadenSpeichern<TStwFahrplan>(t, "fpn"); });
  EXPECT_GT(e.geprueft, 5u);
  for (const std::string& v : e.verloren) ADD_FAILURE() << v;
}

TEST(ZugNullwerte, EveryValueOfABookletAndASpeedRecordKeepsItsZero) {
  struct Fall {
    const char* name;
    std::string text;
    // A plain function pointer is enough because the lambdas capture nothing; one that captures
    // would no longer convert. It lets booklets and speed records, which load into different
    // types, share one table.
    std::string (*ladenSpeichern)(const std::string&);
  };
  const auto booklet = [](const std::string& t) { return LadenSpeichern<TBuchfahrplan>(t, "timetable.xml"); };
  const Fall faelle[] = {
      {"booklet with every kind of entry",
       "<?xml version=\"1.0\"?><Rovu><Info DateiTyp=\"Buchfahrplan\" Version=\"A.1\"/><Buchfahrplan Gattung=\"RB\" "
       "Nummer=\"1\" Zuglauf=\"A - B\" BR=\"111\" Masse=\"300\" spMax=\"33.3\"><FplZeile FplRglGgl=\"1\" "
       "FplLaufweg=\"120.5\" FahrstrStrecke=\"1234\"><FplvMax vMax=\"22.2\"/><FplvMaxGNT vMax=\"25\"/>"
       "<Fplkm km=\"1.2\" FplSprung=\"1\" FplkmNeu=\"3.4\"/><FplName FplNameText=\"A\" FplWichtigkeit=\"2\"/>"
       "<FplSignaltyp FplSignaltypNr=\"9\"/><FplIcon FplIconNr=\"5\"/><FplTunnel FplNameText=\"T\" "
       "FplTunnelAnfang=\"1\"/><FplNameRechts FplNameText=\"R\"/><FplSaegelinien FplAnzahl=\"2\"/>"
       "<FplAnk Ank=\"2026-06-01 08:00:00\"/><FplAbf Abf=\"2026-06-01 08:01:00\"/></FplZeile></Buchfahrplan></Rovu>",
       booklet},
      {"a demo train's booklet", Demo("Demo/RB2701.timetable.xml"), booklet},
      {"speed record",
       "<?xml version=\"1.0\"?><Rovu><Info Version=\"A.1\"/><result Zugnummer=\"RB 2701\" TfNummer=\"7\" "
       "Datum=\"2026-06-01 08:00:00\"><FahrtEintrag FahrtTyp=\"5\" FahrtWeg=\"120.5\" FahrtZeit=\"2026-06-01 08:01:00\" "
       "Fahrtsp=\"12.5\" FahrtspStrecke=\"22.2\" FahrtspSignal=\"-1\" FahrtspZugsicherung=\"16.6\" "
       "FahrtAutopilot=\"1\" FahrtText=\"A\"/></result></Rovu>",
       [](const std::string& t) { return LadenSpeichern<TFahrtenschreiber>(t, "fahrt.xml"); }},
  };
  testsupport::MeldungsMitschnitt meldungen;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const auto e = testsupport::NullWertePruefen(f.text, f.ladenSpeichern);
    EXPECT_GT(e.geprueft, 8u);
    // ADD_FAILURE doesn't end the test, so one run lists every lost value of every sample.
    for (const std::string& v : e.verloren) ADD_FAILURE() << v;
  }
}
