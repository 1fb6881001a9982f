// Axis calibration: points with a dead zone, curves, the proposal, and the
// axes in a device's layout file.
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "TestAchsgeraet.h"
#include "input/RovuKalibrierung.h"

namespace {

struct Fall {
  int32_t roh, erwartet;
};

TEST(Kalibrierung, AnfangswerteKehrenDieAchseUm) {
  TKalibrierung k;
  for (const Fall& f : {Fall{-1000, 1000}, Fall{0, 0}, Fall{400, -400}, Fall{1500, -1000}})
    EXPECT_EQ(k.Umrechnen(f.roh), f.erwartet) << f.roh;
}

TEST(Kalibrierung, DreiPunkteMitTotbereich) {
  TKalibrierung k;
  k.Unten = -900;
  k.Mitte = 20;
  k.Oben = 880;
  k.Totbereich = 30;
  for (const Fall& f : {Fall{40, 0}, Fall{50, 0}, Fall{465, 500}, Fall{880, 1000}, Fall{-455, -500},
                        Fall{-990, -1000}, Fall{-10, 0}})
    EXPECT_EQ(k.Umrechnen(f.roh), f.erwartet) << f.roh;
  // Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
  TKalibrierung h;
  h.Unten = -2000;
  h.Mitte = 0;
  h.Oben = 2000;
  for (const Fall& f : {Fall{1, 0}, Fall{3, 2}, Fall{5, 2}, Fall{-3, -2}}) EXPECT_EQ(h.Umrechnen(f.roh), f.erwartet);
  // Oben below Mitte: the sides swap; a divisor of 0 gives 0.
  TKalibrierung u;
  u.Unten = 1000;
  u.Mitte = 0;
  u.Oben = -1000;
  u.Totbereich = 1000;
  EXPECT_EQ(u.Umrechnen(-1000), 0);
  EXPECT_EQ(u.Umrechnen(999), 0);
}

TEST(Kalibrierung, KennlinieGibtStufen) {
  testsupport::TempDir dir;
  dir.write("k.joystick.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu><Info DateiTyp=\"Input\" Version=\"A.1\"/><Input>"
            "<K0 Unten=\"-1000\" Oben=\"1000\" Kennlinienmodus=\"1\"><Kennlinie><Pkt PktX=\"-1000\" PktY=\"-5\"/><Pkt PktX=\"0\" PktY=\"0\"/>"
            "<Pkt PktX=\"1000\" PktY=\"10\"/></Kennlinie></K0></Input></Rovu>\n");
  TKalibrierung k;
  // Read through an axis device with one axis.
  TestAchsgeraet g;
  g.Achsen[0]->Mitte = 77;
  ASSERT_EQ(g.LadenDatei(dir.path().string() + "/", "k.joystick.xml", nullptr), 0u);
  const TKalibrierung& a = *g.Achsen[0];
  EXPECT_EQ(a.StufenUnten, -5);
  EXPECT_EQ(a.StufenOben, 10);
  EXPECT_EQ(a.Mitte, 77);  // not in the file: kept
  EXPECT_EQ(a.Umrechnen(-1000), -1000);
  EXPECT_EQ(a.Umrechnen(1000), 1000);
  EXPECT_EQ(a.Umrechnen(-500), -500);  // the curve is -2.5 there
  EXPECT_EQ(a.Stufe(a.Umrechnen(1000)), 10);
  EXPECT_EQ(a.Stufe(a.Umrechnen(-1000)), -5);

  k.Kennlinienmodus = true;  // empty curve
  EXPECT_EQ(k.Umrechnen(-1000), 0);
  EXPECT_EQ(k.Umrechnen(700), 0);

  // Written back and read into a device: extra axis elements are dropped,
  // loading again resets the curve first.
  ASSERT_EQ(g.SpeichernDatei(dir.path().string() + "/", "k2.joystick.xml", nullptr), 0u);
  const std::string text = testsupport::readFile(dir / "k2.joystick.xml");
  EXPECT_NE(text.find("<K0 Unten=\"-1000\" Mitte=\"77\" Oben=\"1000\" Totbereich=\"0\" Kennlinienmodus=\"1\">"),
            std::string::npos);
  g.Achsen.clear();
  EXPECT_EQ(g.LadenDatei(dir.path().string() + "/", "k2.joystick.xml", nullptr), 0u);
}

// The steps a file's curve gives size the curve proposal (a point per step):
// a curve beyond 1000 steps to a side is reported and not taken, and the
// proposal never asks for more points than the range allows.
TEST(Kalibrierung, ACurveWithStepsBeyondTheRangeIsRefusedOnReading) {
  struct StufenFall {
    const char* unten;
    const char* oben;
    bool genommen;
  } faelle[] = {{"-1000", "1000", true}, {"0", "1001", false}, {"-1000000000", "3", false},
                {"0", "1e30", false}};
  testsupport::TempDir dir;
  for (const StufenFall& f : faelle) {
    SCOPED_TRACE(std::string(f.unten) + " .. " + f.oben);
    testsupport::MeldungsMitschnitt meldungen;
    dir.write("s.joystick.xml",
              std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu><Info DateiTyp=\"Input\" Version=\"A.1\"/>"
                          "<Input><K0 Unten=\"-1000\" Oben=\"1000\" Kennlinienmodus=\"1\"><Kennlinie>"
                          "<Pkt PktX=\"-1000\" PktY=\"") +
                  f.unten + "\"/><Pkt PktX=\"1000\" PktY=\"" + f.oben + "\"/></Kennlinie></K0></Input></Rovu>\n");
    TestAchsgeraet g;
    ASSERT_EQ(g.LadenDatei(dir.path().string() + "/", "s.joystick.xml", nullptr), 0u);
    const TKalibrierung& a = *g.Achsen[0];
    EXPECT_EQ(a.Kennlinienmodus, f.genommen);
    EXPECT_EQ(a.Kennlinie->Punkte.size(), f.genommen ? 2u : 0u);
    EXPECT_EQ(meldungen.Enthaelt("die Achse bleibt ohne Kennlinie"), !f.genommen);
    EXPECT_GE(a.StufenUnten, -KalibrierungStufenMax);
    EXPECT_LE(a.StufenOben, KalibrierungStufenMax);
  }
  // Counts beyond the range are limited before they size the proposal.
  TKalibrierung k;
  TKennfeld2D kurve;
  k.VorschlagBinden(kurve, [](TKalibrierung& a) {
    a.StufenAnzahlSetzen(1000000000, 400000000);
    return true;
  });
  kurve.DefaultVorschlagen();
  EXPECT_EQ(kurve.Punkte.size(), static_cast<size_t>(2 * KalibrierungStufenMax + 1));
}

TEST(Kalibrierung, VorschlagIstEineGeradeUeberDieStufen) {
  TKalibrierung k;  // Unten 1000, Oben -1000
  TKennfeld2D kurve;
  k.VorschlagBinden(kurve, [](TKalibrierung& a) {
    a.StufenAnzahlSetzen(0, 10);
    return true;
  });
  kurve.DefaultVorschlagen();
  ASSERT_EQ(kurve.Punkte.size(), 11u);
  EXPECT_FLOAT_EQ(kurve.Punkte.front().x, -1000);
  EXPECT_FLOAT_EQ(kurve.Punkte.front().y, 10);
  EXPECT_FLOAT_EQ(kurve.Punkte.back().x, 1000);
  EXPECT_FLOAT_EQ(kurve.Punkte.back().y, 0);

  // Cancelled: no proposal.
  TKennfeld2D leer;
  k.VorschlagBinden(leer, [](TKalibrierung&) { return false; });
  leer.DefaultVorschlagen();
  EXPECT_TRUE(leer.Punkte.empty());
}

TEST(Kalibrierung, PlatineErkanntAufStufeEins) {
  TKalibrierung k;
  k.Platinenzuordnung = k.Kennlinienmodus = true;
  k.Kennlinie->Punkte = {{-1000, 0}, {1000, 4}};
  k.StufenAusKennlinie();
  k.RohwertSetzen(-500);  // step 1 of 0..4
  EXPECT_TRUE(k.PlatineErkannt());
  k.RohwertSetzen(0);
  EXPECT_FALSE(k.PlatineErkannt());
}

// A layout file that gives nothing (missing, empty, cut in its first line)
// leaves every axis its curve and calibration, as the keys keep theirs.
TEST(Kalibrierung, EineUnlesbareDateiLaesstKennlinieUndKalibrierung) {
  testsupport::TempDir dir;
  dir.write("leer.joystick.xml", "");
  dir.write("geschnitten.joystick.xml", "<?xml version=\"1.");
  TestAchsgeraet g;
  TKalibrierung& a = *g.Achsen[0];
  a.Platinenzuordnung = a.Kennlinienmodus = true;
  a.Kennlinie->Punkte = {{-1000, 0}, {1000, 4}};
  a.Totbereich = 30;
  for (const char* datei : {"fehlt.joystick.xml", "leer.joystick.xml", "geschnitten.joystick.xml"}) {
    SCOPED_TRACE(datei);
    EXPECT_NE(g.LadenDatei(dir.path().string() + "/", datei, nullptr), 0u);
    EXPECT_TRUE(a.Kennlinienmodus);
    EXPECT_TRUE(a.Platinenzuordnung);
    EXPECT_EQ(a.Kennlinie->Punkte.size(), 2u);
    EXPECT_EQ(a.Totbereich, 30);
  }
}

}  // namespace
