// The cab: its factory, reading and writing the cab file, the dispatch of
// commands, the record, the views and the take-over from the autopilot.
#include <gtest/gtest.h>

#include "FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFstFunktionFabrik.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"

namespace {

using fsttest::TFstTestLauf;

// A family that a later unit builds: registered here under every open name.
class TSpaeteFunktion : public TFstFunktionBasis {
 public:
  void Render() override {}
  void MelderEreignis(TInstrument*, bool, bool) override {}
  void MelderBinden(TInstrument*) override {}
  void MelderLoesen() override {}
};
template <int N>
class TSpaeteArt : public TSpaeteFunktion {};

template <int... N>
void SpaeteArtenRegistrieren(std::integer_sequence<int, N...>) {
  const std::vector<std::string> namen = FstFunktionNamen();
  size_t i = 0;
  auto registrieren = [&](auto erzeuger, std::type_index art) {
    while (i < namen.size() && FstFunktionErzeugen(namen[i])) ++i;
    if (i < namen.size()) FstFunktionArtRegistrieren(namen[i++], erzeuger, art);
  };
  (registrieren([]() -> std::unique_ptr<TFstFunktionBasis> { return std::make_unique<TSpaeteArt<N>>(); },
                typeid(TSpaeteArt<N>)),
   ...);
}

bool AllesNull(const TBediendaten& bd) {
  const TBedienPaar null{};
  for (const TBedienPaar* p : {&bd.Fbv, &bd.Zbv, &bd.Richtungsschalter, &bd.Fahrschalter, &bd.DynBremse, &bd.Zugkraft,
                               &bd.Wandlerfuellung, &bd.AFB, &bd.Gangwahl, &bd.Stufenschalter, &bd.Gruppenschalter,
                               &bd.Hauptschalter, &bd.Stromabnehmer}) {
    if (!(*p == null)) return false;
  }
  for (uint8_t f : {bd.Sanden, bd.Luefter, bd.MgBremse, bd.Zugkraftsperre, bd.Bremsanforderung, bd.Zwangsbremsung,
                    bd.AFBAn, bd.AFBHalt, bd.TempomatAn, bd.Angleicher, bd.LuftpresserAus, bd.Pfeife, bd.Glocke,
                    bd.LokbremseEntlueften}) {
    if (f != 0) return false;
  }
  for (float w : bd.Individuell) {
    if (w != 0) return false;
  }
  return true;
}

TEST(FstFunktionFabrik, AllThirtyFourNamesCreateTheirClassAndAreWrittenUnderTheirName) {
  const std::vector<std::string> namen = FstFunktionNamen();
  ASSERT_EQ(namen.size(), 34u);
  SpaeteArtenRegistrieren(std::make_integer_sequence<int, 22>{});
  for (const std::string& name : namen) {
    std::unique_ptr<TFstFunktionBasis> f = FstFunktionErzeugen(name);
    ASSERT_TRUE(f) << name;
    EXPECT_EQ(FstFunktionElementname(*f), name);
  }
  EXPECT_FALSE(FstFunktionErzeugen("kombischalter"));  // exact case
  EXPECT_FALSE(FstFunktionErzeugen("Schalter"));       // a base only
  EXPECT_FALSE(FstFunktionArtRegistrieren<TSpaeteFunktion>("Unbekannt"));
  EXPECT_TRUE(FstFunktionElementname(TSpaeteFunktion{}).empty());
}

TEST(Fuehrerstand, UnknownChildIsReportedAndFailingFunctionIsDropped) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Sander FktName=\"S1\"/>\n<Quatsch/>\n<Pfeife FktName=\"P\" Unbekannt=\"1\"/>\n"
             "<Luefter Tastaturzuordnung=\"300\"/>\n");
  ASSERT_EQ(fst.Funktionen.size(), 2u);
  EXPECT_EQ(fst.Funktionen[0]->Name, "S1");
  EXPECT_EQ(fst.Funktionen[1]->Name, "Lüfter");  // default name kept
  EXPECT_EQ(fst.Funktionen[1]->Tastaturzuordnung, 44);  // 300: its low byte
  EXPECT_TRUE(meldungen.Enthaelt("Quatsch"));
  EXPECT_TRUE(meldungen.Enthaelt("Unbekannt"));
  // A value the file holds is not the one kept: said, and the file marked.
  EXPECT_TRUE(meldungen.Enthaelt("Tastaturzuordnung 300 liegt außerhalb von 0 bis 255; es gilt 44"));
  EXPECT_TRUE(fst.Unvollstaendig);
}

TEST(Fuehrerstand, OldFilesCallTheFunctionNameName) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<Sander Name=\"Alt\"/>\n", "", "A.0");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  EXPECT_EQ(fst.Funktionen[0]->Name, "Alt");
}

TEST(Fuehrerstand, EveryFunctionOnAGroupReactsAndTheLaterOneWinsTheRecord) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Kombischalter Tastaturzuordnung=\"20\"><Raste><Belegung Funktion=\"52\" Parameter=\"0\"/></Raste>"
             "</Kombischalter>\n<MgBremseManuell/>\n<MgBremseManuell FktName=\"zweite\"/>\n");
  ASSERT_EQ(fst.Funktionen.size(), 3u);
  fst.EingabeVerteilen(20, 1, 0, 33);
  auto* a = dynamic_cast<TFstFunktionSchalter*>(fst.Funktionen[1].get());
  auto* b = dynamic_cast<TFstFunktionSchalter*>(fst.Funktionen[2].get());
  EXPECT_EQ(a->Position, 1);
  EXPECT_EQ(b->Position, 1);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.MgBremse, 1);  // the switch stands after the controller's notch "off"
  fst.Funktionen.erase(fst.Funktionen.begin() + 1, fst.Funktionen.end());
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.MgBremse, 0);
}

TEST(Fuehrerstand, AnEmptyCabWritesAnAllZeroRecord) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "");
  TBediendaten bd;
  bd.Fbv = {25, 1};
  bd.Sanden = 1;
  bd.Individuell[3] = 2;
  fst.BediendatenErmitteln(bd);
  EXPECT_TRUE(AllesNull(bd));
  EXPECT_TRUE(fst.TuerenAnfordern(true, false, 30));
  EXPECT_TRUE(fst.TuerenGeschlossen());
}

TEST(Fuehrerstand, AMissingFileLeavesAnEmptyCabAndIsReported) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  fst.DateiLaden("fehlt.ftd");
  EXPECT_TRUE(fst.Funktionen.empty());
  EXPECT_TRUE(meldungen.Enthaelt("fehlt.ftd"));
  TFuehrerstand ohneDatei;
  const size_t vorher = meldungen.Anzahl();
  ohneDatei.Aktivieren();
  EXPECT_EQ(meldungen.Anzahl(), vorher);
}

TEST(Fuehrerstand, ViewKeysWalkThePicturesOfADirection) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  const std::string grafiken =
      "<Grafik><Grunddaten FtdHauptrichtung=\"1\" FtdLfdNr=\"1\"/><Melder InstrName=\"x\"/></Grafik>\n"
      "<Grafik><Grunddaten FtdHauptrichtung=\"1\" FtdLfdNr=\"2\"/></Grafik>\n"
      "<Grafik><Grunddaten FtdHauptrichtung=\"1\" FtdLfdNr=\"3\"/></Grafik>\n";
  // Pictures before the functions read the same as after them.
  lauf.Laden(fst, "<Sander/>\n", grafiken);
  EXPECT_EQ(fst.Funktionen.size(), 1u);
  EXPECT_TRUE(fst.Grafiken.empty());  // read only when the view is entered
  fst.Aktivieren();
  ASSERT_EQ(fst.Grafiken.size(), 3u);
  EXPECT_EQ(fst.AktuelleGrafik, nullptr);  // no picture (0, 0)
  EXPECT_EQ(fst.Zeichenbereich(), (std::array<int32_t, 4>{1024, 768, 0, 0}));
  EXPECT_EQ(fst.Bildausschnitt(), (std::array<int32_t, 4>{0, 0, 1024, 768}));
  EXPECT_EQ(fst.Fenster3DPunkt2(600), (std::array<int32_t, 2>{0, 600}));
  const auto blick = fst.Blickpunkt();
  EXPECT_EQ(blick[1].x, 10.0f);
  EXPECT_EQ(blick[2].z, 12.0f);
  EXPECT_FALSE(fst.HelligkeitSetzen(0.5f));
  std::vector<std::pair<int32_t, int32_t>> ansichten;
  for (int i = 0; i < 4; ++i) {
    fst.AnsichtWechseln(1);
    ansichten.emplace_back(fst.Blickrichtung, fst.BlickNummer);
  }
  EXPECT_EQ(ansichten, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 3}, {1, 3}}));
  EXPECT_EQ(fst.AktuelleGrafik, fst.Grafiken[2].get());
  fst.AnsichtWechseln(4);
  EXPECT_EQ(fst.BlickNummer, 2);
  fst.AnsichtWechseln(4);
  fst.AnsichtWechseln(4);  // number 0 means direction 0: there is no (0, 0)
  EXPECT_EQ(std::make_pair(fst.Blickrichtung, fst.BlickNummer), std::make_pair(1, 1));
  fst.Deaktivieren();
  EXPECT_TRUE(fst.Grafiken.empty());
  EXPECT_EQ(fst.Funktionen.size(), 1u);
}

TEST(Fuehrerstand, KeyFourFromTheFirstPictureGoesToTheMiddlePicture) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "", "<Grafik><Grunddaten FtdHauptrichtung=\"1\" FtdLfdNr=\"1\"/></Grafik>\n<Grafik/>\n");
  fst.Aktivieren();
  EXPECT_EQ(fst.AktuelleGrafik, fst.Grafiken[1].get());  // entering selects (0, 0)
  fst.AnsichtWechseln(1);
  EXPECT_EQ(fst.AktuelleGrafik, fst.Grafiken[0].get());
  fst.AnsichtWechseln(4);
  EXPECT_EQ(std::make_pair(fst.Blickrichtung, fst.BlickNummer), std::make_pair(0, 0));
  EXPECT_EQ(fst.AktuelleGrafik, fst.Grafiken[1].get());
}

TEST(Fuehrerstand, TheBoundElementShowsTheSwitchAndAWrongKindIsReported) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst, "<Sander NameSchalter=\"Sand\"/>\n<Luefter NameSchalter=\"Zeiger\"/>\n", "<Grafik/>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  auto melder = std::make_unique<TMelderDX>();
  melder->Name = "Sand";
  melder->MaxBildNr = 1;  // a lamp: pictures 0 and 1
  TMelderDX* sand = melder.get();
  fst.AktuelleGrafik->Elemente.push_back(std::move(melder));
  auto zeiger = std::make_unique<TZeigerinstrumentDX>();
  zeiger->Name = "Zeiger";
  fst.AktuelleGrafik->Elemente.push_back(std::move(zeiger));
  fst.MelderZuordnen();
  EXPECT_TRUE(meldungen.Enthaelt("Angegebenes Bedienelement (\"Zeiger\") ist nicht vom Typ Melder"));
  fst.EingabeVerteilen(9, 1, 0, 43);
  EXPECT_EQ(sand->Bild, 1);
  EXPECT_EQ(sand->Wert, 1.0f);
}

TEST(Fuehrerstand, SwitchingTheAutopilotOffResetsTheFunctions) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Sander/>\n<Kombischalter Startposition=\"1\" Tastaturzuordnung=\"1\">"
             "<Raste/><Raste/><Raste/></Kombischalter>\n");
  auto* sander = dynamic_cast<TFstFunktionSchalter*>(fst.Funktionen[0].get());
  auto* kombi = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen[1].get());
  EXPECT_EQ(kombi->Position, 1);  // the start position is read as the position
  const TPhysikGroessen groessen{};
  sander->Auf();
  kombi->Position = 2;
  EXPECT_TRUE(fst.AktivSetzen(true, groessen));
  EXPECT_EQ(sander->Position, 1);  // switching it on resets nothing
  EXPECT_FALSE(fst.AktivSetzen(false, groessen));
  EXPECT_EQ(sander->Position, 0);
  EXPECT_EQ(kombi->Position, 1);
  sander->Auf();
  EXPECT_FALSE(fst.AktivSetzen(false, groessen));  // already the player's
  EXPECT_EQ(sander->Position, 1);
}

// Taken over from the autopilot while it moves, a train's direction switch is
// laid as a driver would move it: leaving "0" frees the power controller that
// "0" locks, a switch the power controller locks stays, and a train rolling
// back keeps the start position rather than "R" (reverse running).
TEST(Fuehrerstand, ATrainTakenOverMovingLaysItsDirectionSwitchThroughItsLocks) {
  struct Fall {
    const char* was;
    float v;                      // m/s at the take-over
    bool schalterVerriegelt;      // the power controller stood in its notch that locks the switch
    int32_t richtung;             // the direction switch afterwards: 0 R, 1 "0", 2 V
    int32_t fahrschalterDanach;   // after one press up
  } faelle[] = {
      {"running forwards", 12.0f, false, 2, 1},
      {"rolling back", -0.5f, false, 1, 0},
      {"switch locked by the power controller", 12.0f, true, 1, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    TFstTestLauf lauf;
    TFuehrerstand fst;
    lauf.Laden(fst,
               "<Kombischalter FktName=\"Fahrschalter\" Tastaturzuordnung=\"1\"><Raste/>"
               "<Raste><Koppelung NameGekoppelterSchalter=\"Richtungsschalter\" Koppelart=\"Koppelart_Verriegeln\"/>"
               "</Raste><Raste/></Kombischalter>\n"
               "<Kombischalter Startposition=\"1\" Mittelposition=\"1\" FktName=\"Richtungsschalter\" "
               "Tastaturzuordnung=\"7\"><Raste><Belegung Funktion=\"38\"/></Raste>"
               "<Raste><Belegung Funktion=\"37\"/><Koppelung NameGekoppelterSchalter=\"Fahrschalter\" "
               "Koppelart=\"Koppelart_Verriegeln\"/></Raste><Raste><Belegung Funktion=\"35\"/></Raste></Kombischalter>\n");
    auto* fahr = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen.at(0).get());
    auto* richtung = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen.at(1).get());
    ASSERT_TRUE(fahr && richtung);
    ASSERT_EQ(fahr->Rasten[1]->Koppelung.Schalter, richtung);
    TBediendaten bd;
    TPhysikGroessen groessen{};
    // The player stood with the switch at "0", which locks the power controller.
    fst.AktivSetzen(false, groessen);
    fst.BediendatenErmitteln(bd);
    ASSERT_TRUE(fahr->Verriegelt);
    if (f.schalterVerriegelt) richtung->Verriegelt = true;
    fst.AktivSetzen(true, groessen);
    groessen[PhysikGroesse::Geschwindigkeit] = f.v;
    fst.AktivSetzen(false, groessen);
    EXPECT_EQ(richtung->Position, f.richtung);
    fst.BediendatenErmitteln(bd);
    EXPECT_NE(bd.Richtungsschalter.Funktion, Bedienfunktion::RischaR);
    fahr->AufVormerken();
    fst.BediendatenErmitteln(bd);
    EXPECT_EQ(fahr->Position, f.fahrschalterDanach);
  }
}

TEST(Fuehrerstand, ControllersAreCoupledByNameAfterLoading) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Kombischalter FktName=\"A\"><Raste><Koppelung NameGekoppelterSchalter=\"B\" Koppelart=\"Koppelart_"
             "Verriegeln\"/></Raste><Raste><Koppelung NameGekoppelterSchalter=\"C\" Koppelart=\"Quer\"/></Raste>"
             "</Kombischalter>\n<Kombischalter FktName=\"B\"/>\n<Sander FktName=\"C\"/>\n");
  auto* a = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen[0].get());
  EXPECT_EQ(a->Rasten[0]->Koppelung.Schalter, fst.Funktionen[1].get());
  EXPECT_EQ(a->Rasten[0]->Koppelung.Koppelart, KoppelartVerriegeln);
  EXPECT_EQ(a->Rasten[1]->Koppelung.Koppelart, KoppelartNichts);
  EXPECT_TRUE(meldungen.Enthaelt("Unbekannte Koppelungsfunktion \"Quer\""));
  a->Rasten[1]->Koppelung.NameGekoppelterSchalter = "C";
  a->Koppeln(fst.Funktionen[2].get());  // a sander cannot be coupled
  EXPECT_TRUE(meldungen.Enthaelt("Fehler bei Koppelungsfunktion: C ist kein Kombischalter"));
  EXPECT_EQ(a->Rasten[1]->Koppelung.Schalter, nullptr);
}

// A controller whose notches name the controller itself with "Mitnehmen"
// (a damaged or hand-made cab): the cab couples a controller only with
// another one, so the coupling takes no effect: one press moves the lever one
// notch in a step, and moving it to a notch ends there. Nothing of the file
// is lost, so it is read whole. Coupled by hand it is refused too: before,
// such a lever moved two notches in one step.
TEST(Fuehrerstand, AControllerCoupledToItselfMovesOneNotchAStep) {
  TFstTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  const std::string selbst = "<Koppelung NameGekoppelterSchalter=\"A\" RastenNummer=\"%\" Koppelart=\"Koppelart_Mitnehmen\"/>";
  const auto raste = [&](const char* nummer, const char* belegung) {
    std::string k = selbst;
    k.replace(k.find('%'), 1, nummer);
    return std::string("<Raste>") + belegung + k + "</Raste>";
  };
  lauf.Laden(fst, "<Kombischalter FktName=\"A\">" + raste("0", "") + "<Raste/>" +
                      raste("2", "<Belegung Funktion=\"35\" Parameter=\"1\"/>") + "<Raste/><Raste/></Kombischalter>\n");
  EXPECT_FALSE(fst.Unvollstaendig) << fst.Lesemeldung;
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  auto* a = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen[0].get());
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->Rasten.size(), 5u);
  a->Koppeln(a);
  for (const auto& r : a->Rasten) EXPECT_EQ(r->Koppelung.Schalter, nullptr);
  TBediendaten bd;
  a->AufVormerken();
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(a->Position, 1);
  a->Position = 0;
  EXPECT_TRUE(a->RasteWaehlen(Bedienfunktion::RischaV));
  EXPECT_EQ(a->Position, 2);
}

// A controller taken along moves as the step moves it: one notch, shown, with
// its own detent sound (the lever that takes it along sounds its own too).
TEST(Fuehrerstand, AControllerTakenAlongSoundsItsOwnDetent) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  const std::string rast = "<RastSound><Datei Dateiname=\"Sound\\rast.wav\"/></RastSound>";
  lauf.Laden(fst, "<Kombischalter FktName=\"A\">" + rast +
                      "<Raste><Koppelung NameGekoppelterSchalter=\"B\" Koppelart=\"Koppelart_Mitnehmen\"/></Raste>"
                      "<Raste/><Raste><Belegung Funktion=\"35\" Parameter=\"1\"/></Raste></Kombischalter>\n"
                      "<Kombischalter FktName=\"B\">" + rast + "<Raste/><Raste/><Raste/></Kombischalter>\n");
  auto* a = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen[0].get());
  auto* b = dynamic_cast<TFstFunktionKombischalter*>(fst.Funktionen[1].get());
  ASSERT_TRUE(a && b);
  a->Starten(false);
  b->Starten(false);
  ASSERT_GE(a->RastSoundIndex, 0);
  ASSERT_GE(b->RastSoundIndex, 0);
  const std::string spielA = "play " + std::to_string(a->RastSoundIndex);
  const std::string spielB = "play " + std::to_string(b->RastSoundIndex);
  TBediendaten bd;
  a->AufVormerken();
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(a->Position, 1);
  EXPECT_EQ(b->Position, 1);
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{spielA, spielB}));
  // Moved to a notch by the program, the lever itself is silent; what it
  // takes along is not.
  a->Position = 0;
  b->Position = 0;
  lauf.Verwaltung->Aufrufe.clear();
  EXPECT_TRUE(a->RasteWaehlen(Bedienfunktion::RischaV));
  EXPECT_EQ(a->Position, 2);
  EXPECT_EQ(b->Position, 1);
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{spielB}));
}

TEST(Fuehrerstand, AWrittenCabReadsBackTheSame) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Kombischalter FktName=\"Fahrschalter\" Tastaturzuordnung=\"1\" Mittelposition=\"1\" Startposition=\"1\" "
             "FedertOben=\"1\"><RastSound><Datei Dateiname=\"Sound\\rast.wav\"/></RastSound><Raste SperreRauf=\"1\" "
             "SperrZeit=\"2\"><Belegung Funktion=\"5\" Parameter=\"0.5\"/><Koppelung NameGekoppelterSchalter=\"B\" "
             "RastenNummer=\"2\" Koppelart=\"Koppelart_Mitnehmen\"/></Raste><Raste/></Kombischalter>\n"
             "<Pfeife Taster=\"1\"><SoundTief><Datei Dateiname=\"Sound\\tief.wav\"/></SoundTief></Pfeife>\n"
             "<TempomatEinAus TempomatTyp=\"2\"/>\n<FtdIndividuell Tastaturzuordnung=\"30\"/>\n");
  ASSERT_EQ(fst.Funktionen.size(), 4u);
  EXPECT_EQ(fst.TempomatTyp(), 2);
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "kopie.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand zweiter;
  zweiter.DateiLaden("kopie.ftd");
  ASSERT_EQ(zweiter.SpeichernDatei(Datenverzeichnis, "kopie2.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "kopie.ftd");
  EXPECT_EQ(text, testsupport::readFile(lauf.Ordner / "kopie2.ftd"));
  for (const char* teil : {"<Kombischalter FedertOben=\"1\" Startposition=\"1\" Mittelposition=\"1\" Taster=\"0\" "
                           "FktName=\"Fahrschalter\" Tastaturzuordnung=\"1\">",
                           "<Raste SperreRauf=\"1\" SperrZeit=\"2\">", "Koppelart=\"Koppelart_Mitnehmen\"",
                           "<Pfeife Taster=\"1\"", "<SoundTief Lautstaerke=\"1\">", "TempomatTyp=\"2\"", "<FtdIndividuell"}) {
    EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
  }
}

}  // namespace

namespace {

// A function that guides the train as continuous train control does: its
// set speed falls by 0.1 m/s per step.
class TFuehrendeFunktion : public TFstFunktionBasis {
 public:
  void Render() override {}
  void MelderEreignis(TInstrument*, bool, bool) override {}
  void MelderBinden(TInstrument*) override {}
  void MelderLoesen() override {}
  void SchrittBerechnen(TFstSchritt& s) override {
    if (!Fuehren) return;
    s.LZBFuehrung = true;
    s.LZBSoll = Soll;
    s.Schutzgeschwindigkeit = Soll + 2;
    Soll -= 0.1f;
  }
  bool Fuehren = false;
  float Soll = 30;
};

TEST(FuehrerstandFuerDenZug, StepOutputsAndTheGuidedLimitTenSecondsAhead) {
  fsttest::TFstTestLauf lauf;
  lauf.Schritt(0.5f);
  TFuehrerstand fst;
  TZugFuehrerstand& zugseite = fst;
  // Without train protection nothing is set.
  TFuehrerstandSchritt s = zugseite.Berechnen(10, 10, 5, -1, nullptr, false);
  EXPECT_EQ(s.Schutzgeschwindigkeit, -1.0f);
  EXPECT_EQ(s.Schutzgrenzgeschwindigkeit, -1.0f);
  EXPECT_FALSE(s.Fuehrung);
  EXPECT_EQ(zugseite.TfNummer(), "");
  auto f = std::make_unique<TFuehrendeFunktion>();
  TFuehrendeFunktion& fuehrend = *f;
  fst.Funktionen.push_back(std::move(f));
  fuehrend.Fuehren = true;
  s = zugseite.Berechnen(10, 10, 5, -1, nullptr, false);
  EXPECT_TRUE(s.Fuehrung);
  EXPECT_EQ(s.Schutzgeschwindigkeit, 32.0f);
  EXPECT_EQ(s.Schutzgrenzgeschwindigkeit, 30.0f);  // no rate known yet
  s = zugseite.Berechnen(10, 10, 5, -1, nullptr, false);
  // 29.9 falling 0.1 per 0.5 s: 2 m/s lower 10 s ahead.
  EXPECT_NEAR(s.Schutzgrenzgeschwindigkeit, 27.9f, 1e-4);
  fuehrend.Fuehren = false;
  s = zugseite.Berechnen(10, 10, 5, -1, nullptr, false);
  EXPECT_FALSE(s.Fuehrung);
  EXPECT_EQ(s.Schutzgrenzgeschwindigkeit, -1.0f);
  // The train takes the record and shows its quantities through the same side.
  TBediendaten bd;
  bd.Sanden = 7;
  zugseite.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.Sanden, 0);
  EXPECT_TRUE(zugseite.TuerenAnfordern(true, false, 30));
}

}  // namespace
