/*
 * Exercises the journey recorder against a simulated clock: thinning samples as they arrive,
 * preparing the record, saving and loading it, and splitting a distance range into printed pages.
 * Samples enter through Messung, which is given the second to record at. Text entries take the
 * time last set on the SimzeitUmgebung, so the clock has to be set before they are added. Both
 * kinds land in Eintraege, where -1 stands for a missing position, speed or limit. Aufbereiten
 * derives AufbereiteteEintraege from that list, filling gaps from neighbouring entries and leaving
 * the raw list alone. Times are counted in days, with kSekunde as one second.
 */
#include "run/Fahrtenschreiber.h"

#include <gtest/gtest.h>

#include "FahrtenschreiberTestUmgebung.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"

using runtest::kSekunde;
using runtest::Messung;
using runtest::SimzeitUmgebung;
using testsupport::MeldungsMitschnitt;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// Both thresholds are exclusive: 150 m at second 10 is exactly 50 m and 10 s on and is dropped,
// while 150.01 m or second 10.01 is kept. Types 1 and 7 bypass the thinning, even at the same
// second and place as the last entry.
TEST(Fahrtenschreiber, SamplesAreThinnedToFiftyMetresOrTenSeconds) {
  struct Fall {
    const char* name;
    double sekunde;
    float weg;
    uint8_t typ;
    bool erwartet;
  };
  // The last entry was taken at second 0, 100 m.
  const Fall faelle[] = {
      {"50 m and 10 s later", 10.0, 150.0f, 0, false},
      {"50.01 m later", 1.0, 150.01f, 0, true},
      {"just over 10 s later", 10.01, 100.0f, 0, true},
      {"standing still", 5.0, 100.0f, 0, false},
      {"stop right away", 0.0, 100.0f, 1, true},
      {"drive-on-sight end right away", 0.0, 100.0f, 7, true},
  };
  for (const Fall& f : faelle) {
    // A fresh clock and recorder per case, because a sample that was kept would become the
    // reference for the next one.
    SimzeitUmgebung u;
    TFahrtenschreiber s;
    Messung(s, u, 0, 100.0f, 10.0f);
    ASSERT_EQ(s.Eintraege.size(), 1u);
    Messung(s, u, f.sekunde, f.weg, 10.0f, -1, -1, -1, f.typ);
    EXPECT_EQ(s.Eintraege.size(), f.erwartet ? 2u : 1u) << f.name;
  }
}

TEST(Fahrtenschreiber, AfterATextEntryTheNextSampleCountsFromMinusOne) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 500.0f, 10.0f);
  u.Sekunden(1);
  s.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
  ASSERT_EQ(s.Eintraege.size(), 2u);
  const auto& t = *s.Eintraege[1];
  EXPECT_EQ(t.FahrtTyp, FahrtTypSifa);
  EXPECT_EQ(t.FahrtWeg, -1.0f);
  EXPECT_EQ(t.Fahrtsp, -1.0f);
  EXPECT_EQ(t.FahrtspZugsicherung, -1.0f);
  EXPECT_FALSE(t.FahrtAutopilot);
  EXPECT_EQ(t.FahrtText, "Sifa");
  EXPECT_DOUBLE_EQ(t.FahrtZeit, 45000.0 + kSekunde);

  // Thinning measures from the last entry even if that is a text entry at -1, not from the sample
  // at 500 m. So 49 m counts as 50 m travelled and is dropped, while 49.5 m counts as 50.5 m and
  // is kept. The text entry is one second old, so the time threshold plays no part.
  Messung(s, u, 2, 49.0f, 10.0f);
  EXPECT_EQ(s.Eintraege.size(), 2u);
  Messung(s, u, 2, 49.5f, 10.0f);
  EXPECT_EQ(s.Eintraege.size(), 3u);
}

TEST(Fahrtenschreiber, PreparationPlacesTextEntriesBetweenTheirNeighbours) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  // Two samples in the same second, as a file keeps them, with a forced
  // braking between them.
  Messung(s, u, 0, 1000.0f, 20.0f, 30.0f, 25.0f, 22.0f);
  // Sekunden sets an absolute second of the run instead of advancing the clock, so 0 puts the
  // braking at the same moment as the samples on both sides.
  u.Sekunden(0);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "1000 Hz");
  Messung(s, u, 0, 1100.0f, 10.0f, 30.0f, 15.0f, 12.0f, FahrtTypHalt);
  // One four seconds later, a quarter of the way to the next sample.
  u.Sekunden(4);
  s.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
  Messung(s, u, 16, 1500.0f, 30.0f, 30.0f, 15.0f, 12.0f);

  s.Aufbereiten();
  ASSERT_EQ(s.AufbereiteteEintraege.size(), 5u);
  // With equal times on both sides there is no share of time to go by, so the entry sits halfway:
  // (1000 + 1100) / 2 = 1050 m, and speeds 20 and 10 give 15. The signal and train protection
  // limits are averaged the same way.
  const auto& halb = *s.AufbereiteteEintraege[1];
  EXPECT_FLOAT_EQ(halb.FahrtWeg, 1050.0f);
  EXPECT_FLOAT_EQ(halb.Fahrtsp, 15.0f);
  EXPECT_FLOAT_EQ(halb.FahrtspSignal, 20.0f);
  EXPECT_FLOAT_EQ(halb.FahrtspZugsicherung, 17.0f);
  // A raw text entry holds false here, so the true can only come from the neighbouring samples.
  EXPECT_TRUE(halb.FahrtAutopilot);
  EXPECT_EQ(halb.FahrtText, "1000 Hz");
  // Second 4 between samples at 0 and 16 is a quarter of the time: 1100 + 0.25 * 400 = 1200 m, and
  // 10 + 0.25 * 20 = 15 for the speed.
  const auto& viertel = *s.AufbereiteteEintraege[3];
  EXPECT_FLOAT_EQ(viertel.FahrtWeg, 1200.0f);
  EXPECT_FLOAT_EQ(viertel.Fahrtsp, 15.0f);
  // The raw record stays as it was.
  EXPECT_EQ(s.Eintraege[1]->FahrtWeg, -1.0f);
}

TEST(Fahrtenschreiber, TextEntryWithOneOrNoNeighbour) {
  SimzeitUmgebung u;
  TFahrtenschreiber nurText;
  nurText.TextEintragHinzufuegen(FahrtTypSifa, "Sifa");
  nurText.Aufbereiten();
  // With no sample to borrow from, the entry keeps its -1 values after preparation.
  const auto& allein = *nurText.AufbereiteteEintraege[0];
  EXPECT_EQ(allein.FahrtWeg, -1.0f);
  EXPECT_EQ(allein.Fahrtsp, -1.0f);
  EXPECT_EQ(allein.FahrtspStrecke, -1.0f);

  TFahrtenschreiber davor;
  Messung(davor, u, 0, 300.0f, 12.0f, 20.0f, -1.0f, 18.0f);
  u.Sekunden(5);
  davor.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "Befehl");
  davor.Aufbereiten();
  // A single neighbour hands over its values unchanged. The five seconds in between do not move
  // the position on, and its missing signal limit is taken over as -1 too.
  const auto& k = *davor.AufbereiteteEintraege[1];
  EXPECT_EQ(k.FahrtWeg, 300.0f);
  EXPECT_EQ(k.Fahrtsp, 12.0f);
  EXPECT_EQ(k.FahrtspStrecke, 20.0f);
  EXPECT_EQ(k.FahrtspSignal, -1.0f);
  EXPECT_EQ(k.FahrtspZugsicherung, 18.0f);
}

// A limit that exists on one side only is not blended with the "none" of the
// other: the limit of the earlier sample holds.
TEST(Fahrtenschreiber, PreparationDoesNotBlendALimitWithNone) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 0.0f, 10.0f, 30.0f, 20.0f, -1.0f);
  u.Sekunden(5);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "x");
  Messung(s, u, 10, 100.0f, 10.0f, 30.0f, -1.0f, 25.0f);
  s.Aufbereiten();
  // Each limit is decided separately. The signal limit goes from 20 to none and stays 20; the
  // train protection limit goes from none to 25 and stays none. The position has values on both
  // sides and is still blended, 5 of 10 s giving 50 m.
  const auto& k = *s.AufbereiteteEintraege[1];
  EXPECT_EQ(k.FahrtspSignal, 20.0f);
  EXPECT_EQ(k.FahrtspZugsicherung, -1.0f);
  EXPECT_FLOAT_EQ(k.FahrtWeg, 50.0f);
}

TEST(Fahrtenschreiber, MissingLineLimitTakesTheLowerOfItsNeighbours) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 0.0f, 10.0f, 30.0f);
  Messung(s, u, 20, 100.0f, 10.0f, -1.0f);
  Messung(s, u, 40, 200.0f, 10.0f, 22.0f);
  Messung(s, u, 60, 300.0f, 10.0f, -1.0f);
  s.Aufbereiten();
  // Entry 1 lies between limits 30 and 22 and takes 22. Entry 3 has no later sample, so the limit
  // before it is used alone.
  EXPECT_EQ(s.AufbereiteteEintraege[1]->FahrtspStrecke, 22.0f);
  EXPECT_EQ(s.AufbereiteteEintraege[3]->FahrtspStrecke, 22.0f);
  // Preparation runs again only after a change.
  s.AufbereiteteEintraege[1]->FahrtspStrecke = 99.0f;
  s.Aufbereiten();
  // The planted 99 is a marker: it survives while the record is unchanged. The sample added next
  // makes Aufbereiten rebuild the list from the raw entries, which wipes it out.
  EXPECT_EQ(s.AufbereiteteEintraege[1]->FahrtspStrecke, 99.0f);
  Messung(s, u, 80, 400.0f, 10.0f, 22.0f);
  s.Aufbereiten();
  EXPECT_EQ(s.AufbereiteteEintraege[1]->FahrtspStrecke, 22.0f);
}

TEST(Fahrtenschreiber, SaveAndLoadKeepEveryEntryButTheEnergyAndFractionsOfSeconds) {
  TempDir dir;
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  s.Grunddaten = {"RE 4711", "0815", 123456.0, 46000.5};
  u.Zeit(46000.25 + 0.4 * kSekunde);
  s.EintragHinzufuegen(0, true, 0.0f, 16.6667f, -1.0f, 0.0f, 0.0f, "");
  u.Zeit(46000.25 + 30.7 * kSekunde);
  // The angle brackets and quotes in the text have to survive being written as an XML attribute
  // and read back.
  s.EintragHinzufuegen(FahrtTypSignal, false, 12.5f, 16.6667f, 11.1111f, -1.0f, 420.125f, "A <1> \"Nord\"");
  u.Zeit(46000.25 + 31 * kSekunde);
  s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "2000 Hz");

  const std::string pfad = (dir / "fahrt.result.xml").string();
  ASSERT_EQ(s.SpeichernDatei("", pfad, nullptr), XMLErgebnisOK);
  const std::string text = readFile(pfad);
  // The date is a day count whose fraction is the time of day, so 46000.5 is written as noon.
  EXPECT_NE(text.find("<result Zugnummer=\"RE 4711\" TfNummer=\"0815\" Datum=\"2025-12-09 12:00:00\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("FahrtspSignal=\"-1\""), std::string::npos);
  EXPECT_NE(text.find("FahrtAutopilot=\"1\""), std::string::npos);
  EXPECT_EQ(text.find("Energiebedarf"), std::string::npos);

  TFahrtenschreiber g;
  g.Grunddaten.Energiebedarf = 5.0;
  ASSERT_EQ(g.LadenDatei("", pfad, nullptr), XMLErgebnisOK);
  EXPECT_EQ(g.Grunddaten.Zugnummer, "RE 4711");
  EXPECT_EQ(g.Grunddaten.TfNummer, "0815");
  EXPECT_DOUBLE_EQ(g.Grunddaten.Datum, 46000.5);
  ASSERT_EQ(g.Eintraege.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& a = *s.Eintraege[i];
    const auto& b = *g.Eintraege[i];
    EXPECT_EQ(b.FahrtTyp, a.FahrtTyp);
    EXPECT_NEAR(b.FahrtWeg, a.FahrtWeg, 1e-4);
    EXPECT_NEAR(b.Fahrtsp, a.Fahrtsp, 1e-4);
    EXPECT_NEAR(b.FahrtspStrecke, a.FahrtspStrecke, 1e-4);
    EXPECT_NEAR(b.FahrtspSignal, a.FahrtspSignal, 1e-4);
    EXPECT_NEAR(b.FahrtspZugsicherung, a.FahrtspZugsicherung, 1e-4);
    EXPECT_EQ(b.FahrtAutopilot, a.FahrtAutopilot);
    EXPECT_EQ(b.FahrtText, a.FahrtText);
  }
  // Fractions are cut off, not rounded: 0.4 s comes back as 0 and 30.7 s as 30. The tolerance of
  // 1e-9 days is under a tenth of a millisecond, so a leftover fraction would show.
  EXPECT_NEAR(g.Eintraege[0]->FahrtZeit, 46000.25, 1e-9);
  EXPECT_NEAR(g.Eintraege[1]->FahrtZeit, 46000.25 + 30 * kSekunde, 1e-9);
  // A loaded record counts as unprepared, so Aufbereiten has to run before the prepared list is
  // used.
  EXPECT_FALSE(g.Aufbereitet);

  // Loading again replaces the record instead of adding to it.
  ASSERT_EQ(g.LadenDatei("", pfad, nullptr), XMLErgebnisOK);
  EXPECT_EQ(g.Eintraege.size(), 3u);
}

// The run shown may not be saved yet: a file that holds no recording at all
// (missing, empty, cut or damaged before its root) leaves it as it was.
TEST(Fahrtenschreiber, AFileWithoutARecordingLeavesTheRecordAsItWas) {
  const std::pair<const char*, const char*> faelle[] = {
      {"fehlt.result.xml", nullptr},
      {"leer.result.xml", ""},
      {"kurz.result.xml", "<?xml version=\"1.0\" enc"},
      {"deklaration.result.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"\xCA>\n<Rovu>\n<result Zugnummer=\"9\"/>\n"},
  };
  for (const auto& [name, inhalt] : faelle) {
    TempDir dir;
    // A null content leaves the file missing, whereas the empty string creates a file with nothing
    // in it.
    if (inhalt) dir.write(name, inhalt);
    SimzeitUmgebung u;
    TFahrtenschreiber s;
    s.Grunddaten.Zugnummer = "2701";
    Messung(s, u, 0, 0.0f, 1.0f);
    MeldungsMitschnitt meldungen;
    EXPECT_EQ(s.LadenDatei("", (dir / name).string(), nullptr), platform::kFail) << name;
    EXPECT_EQ(s.Eintraege.size(), 1u) << name;
    EXPECT_EQ(s.Grunddaten.Zugnummer, "2701") << name;
    EXPECT_GT(meldungen.Anzahl(), 0u) << name;
  }
}

TEST(Fahrtenschreiber, ADamagedFileKeepsWhatWasReadAndReportsTheRest) {
  TempDir dir;
  const auto pfad = dir.write("kaputt.result.xml",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Rovu>\n<Info DateiTyp=\"result\" Version=\"A.1\" MinVersion=\"A.1\"/>\n"
                              "<result Zugnummer=\"7\">\n"
                              "<FahrtEintrag FahrtTyp=\"5\" FahrtWeg=\"12,5\" FahrtText=\"A\"/>\n"
                              "<FahrtEintrag FahrtTyp=\"999\" Fahrtsp=\"schnell\" Unbekannt=\"1\"/>\n"
                              "<FahrtEintrag FahrtWeg=\"3");
  MeldungsMitschnitt meldungen;
  TFahrtenschreiber s;
  // The result is not checked, since the file breaks off inside its third entry. For the same
  // reason the count below is a minimum: the two complete entries must be there, the cut one may
  // or may not be.
  s.LadenDatei("", pfad.string(), nullptr);
  EXPECT_EQ(s.Grunddaten.Zugnummer, "7");
  ASSERT_GE(s.Eintraege.size(), 2u);
  EXPECT_EQ(s.Eintraege[0]->FahrtTyp, FahrtTypSignal);
  // A decimal comma is accepted, so "12,5" reads as 12.5.
  EXPECT_FLOAT_EQ(s.Eintraege[0]->FahrtWeg, 12.5f);
  EXPECT_EQ(s.Eintraege[0]->FahrtText, "A");
  // Values that cannot be used fall back to 0 without losing the entry: 999 as a type and
  // "schnell" as a speed. The number and the unknown attribute name must both appear in the
  // messages.
  EXPECT_EQ(s.Eintraege[1]->FahrtTyp, 0);
  EXPECT_EQ(s.Eintraege[1]->Fahrtsp, 0.0f);
  EXPECT_TRUE(meldungen.Enthaelt("999"));
  EXPECT_TRUE(meldungen.Enthaelt("Unbekannt"));
}

TEST(Fahrtenschreiber, PrintedPagesOverlapByFiveHundredMetres) {
  struct Fall {
    float xMin, xMax;
    std::vector<TDruckSeite> seiten;
  };
  // A page spans 8000 m and the next starts 7500 m further on. A range of exactly 8000 m fits on
  // one page, 10 m more needs a second, and the last page keeps its full length even beyond xMax.
  const Fall faelle[] = {
      {0, 50, {{0, 8000}}},
      {0, 8000, {{0, 8000}}},
      {0, 8010, {{0, 8000}, {7500, 15500}}},
      {-100, 20000, {{-100, 7900}, {7400, 15400}, {14900, 22900}}},
  };
  for (const Fall& f : faelle) {
    const auto s = FahrtenschreiberDruckSeiten(f.xMin, f.xMax);
    ASSERT_EQ(s.size(), f.seiten.size()) << f.xMax;
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].XMin, f.seiten[i].XMin);
      EXPECT_EQ(s[i].XMax, f.seiten[i].XMax);
    }
  }
  // At 7500 m per page this range would need about 1.3e26 pages, so the count must be capped.
  EXPECT_LE(FahrtenschreiberDruckSeiten(0, 1e30f).size(), 1000u);
}

}  // namespace

TEST(Fahrtenschreiber, ReadsAnOlderA0File) {
  TempDir dir;
  const auto pfad = dir.write("alt.result.xml",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Rovu>\n<Info DateiTyp=\"result\" Version=\"A.0\" MinVersion=\"A.0\"/>\n"
                              "<result Zugnummer=\"12\" Datum=\"2025-12-09 12:00:00\">\n"
                              "<FahrtEintrag FahrtWeg=\"50\" Fahrtsp=\"10\" FahrtspStrecke=\"-1\"/>\n"
                              "<FahrtEintrag FahrtTyp=\"3\" FahrtWeg=\"-1\" Fahrtsp=\"-1\" FahrtspStrecke=\"-1\" FahrtText=\"PZB\"/>\n"
                              "<FahrtEintrag FahrtWeg=\"150\" Fahrtsp=\"20\" FahrtspStrecke=\"25\"/>\n"
                              "</result>\n</Rovu>\n");
  MeldungsMitschnitt meldungen;
  TFahrtenschreiber s;
  ASSERT_EQ(s.LadenDatei("", pfad.string(), nullptr), XMLErgebnisOK);
  // Only the note that the file is of an older version.
  for (const auto& e : meldungen.Eintraege()) {
    // Any message other than the version note fails the test, so the older format must load
    // without complaints about its entries.
    if (e.text.find("Dateiversion") == std::string::npos) ADD_FAILURE() << e.text;
  }
  EXPECT_EQ(s.Grunddaten.Zugnummer, "12");
  ASSERT_EQ(s.Eintraege.size(), 3u);
  EXPECT_EQ(s.Eintraege[1]->FahrtText, "PZB");
  s.Aufbereiten();
  // Equal times: the text entry sits halfway, and the missing line limit of
  // the first sample takes its later neighbour's.
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[1]->FahrtWeg, 100.0f);
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[0]->FahrtspStrecke, 25.0f);
}

TEST(Fahrtenschreiber, LongStretchesWithoutValuesArePreparedLikeShortOnes) {
  SimzeitUmgebung u;
  TFahrtenschreiber s;
  Messung(s, u, 0, 0.0f, 0.0f, 30.0f);
  // One text entry per second between samples at 0 s and 2001 s, whose position and speed both
  // rise to 2001. Entry i therefore has to come out at i metres and speed i, however far away its
  // samples are.
  for (int i = 1; i <= 2000; ++i) {
    u.Sekunden(i);
    s.TextEintragHinzufuegen(FahrtTypZwangsbremsung, "x");
  }
  Messung(s, u, 2001, 2001.0f, 2001.0f, 30.0f);
  // Steps of 20 s and 60 m exceed both thinning thresholds, so these samples are all kept. That
  // gives 1 + 2000 + 1 + 2000 + 1 = 4003 entries.
  for (int i = 1; i <= 2000; ++i) Messung(s, u, 2001 + 20 * i, 2001.0f + 60.0f * static_cast<float>(i), 10.0f);
  Messung(s, u, 50000, 200000.0f, 10.0f, 20.0f);
  s.Aufbereiten();
  ASSERT_EQ(s.AufbereiteteEintraege.size(), 4003u);
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[1000]->FahrtWeg, 1000.0f);
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[1000]->Fahrtsp, 1000.0f);
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[1000]->FahrtspStrecke, 30.0f);
  // A sample without line limit takes the lower of its neighbours' limits.
  EXPECT_FLOAT_EQ(s.AufbereiteteEintraege[3000]->FahrtspStrecke, 20.0f);
}
