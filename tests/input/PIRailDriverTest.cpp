// The RailDriver desk on the fake HID backend: the report decoding, the LED
// texts, opening, the paced poll with its events and display, the layout
// file, the capture page and a desk unplugged while in use.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "EingabeTestTabelle.h"
#include "FahrpultTestUmgebung.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuPhysikGroessen.h"
#include "input/PIRailDriver.h"
#include "platform/input/HidFake.h"

namespace {

using platform::input::FakeHidBackend;
using platform::input::FakeHidState;

// The characters a report's three digits show, with the point where it is.
std::string LedText(const std::vector<uint8_t>& r) {
  std::string t;
  for (size_t byte : {4u, 3u, 2u}) {
    const uint8_t seg = r[byte] & 0x7F;
    char c = ' ';
    for (char k : std::string("0123456789-"))
      if (SiebenSegmente(k) == seg) c = k;
    t += c;
    if (r[byte] & 0x80) t += '.';
  }
  return t;
}

std::string WertAnzeige(float x) {
  int32_t punkt = 0;
  const std::string text = RailDriverWertText(x, punkt);
  return LedText(RailDriverAnzeigeBericht(text, punkt, 8));
}

TEST(RailDriverBericht, DecodesEveryInputFromItsByteAndBit) {
  struct Fall {
    size_t byte;
    uint8_t bit;
    int32_t eingang;
  };
  const Fall faelle[] = {{8, 0, 23},  {8, 7, 30},  {9, 0, 31},  {10, 7, 46}, {11, 0, 47}, {11, 3, 50},
                         {11, 4, 17}, {11, 5, 18}, {11, 6, 19}, {11, 7, 22}, {12, 0, 20}, {12, 1, 21},
                         {12, 2, 0},  {12, 7, 5},  {13, 0, 6},  {13, 3, 9}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.eingang);
    std::array<uint8_t, 16> bericht{};
    bericht[f.byte] = static_cast<uint8_t>(1u << f.bit);
    std::array<int32_t, 51> werte;
    werte.fill(-7);
    RailDriverBerichtDekodieren(bericht, werte);
    for (int32_t i = 0; i < 51; ++i) {
      if (i >= 10 && i <= 16) continue;
      EXPECT_EQ(werte[static_cast<size_t>(i)], i == f.eingang ? 1 : 0) << "input " << i;
    }
  }
  std::array<uint8_t, 16> bericht{};
  for (uint8_t i = 0; i < 7; ++i) bericht[1 + i] = static_cast<uint8_t>(200 + i);
  std::array<int32_t, 51> werte{};
  RailDriverBerichtDekodieren(bericht, werte);
  for (int32_t h = 0; h < 7; ++h) EXPECT_EQ(werte[static_cast<size_t>(10 + h)], 200 + h);
  EXPECT_EQ(RailDriverEingangNamen()[11], "Throttle/Dyn.brake");
  EXPECT_EQ(RailDriverEingangNamen()[23], "Button  1");
  EXPECT_EQ(RailDriverEingangNamen()[50], "Button 28");
}

TEST(RailDriverAnzeige, NumbersAndValuesOnThreeDigits) {
  EXPECT_EQ(LedText(RailDriverAnzeigeBericht(RailDriverZahlText(1234), 0, 8)), "12-");
  EXPECT_EQ(LedText(RailDriverAnzeigeBericht(RailDriverZahlText(7), 0, 8)), "  7");
  struct Fall {
    float x;
    const char* led;
  };
  const Fall faelle[] = {
      {5.25f, "5.25"}, {88.4f, "88.4"}, {0.05f, "0.05"}, {-3.5f, "-3.5"}, {12.5f * 3.6f, "45.0"},
      {1234.5f, "12-"}, {-12.5f, "-12"}, {0.0f, "0.00"},
      // Rounded as a whole: the carried hundredths make 10.0, never "9.10".
      {9.996f, "10.0"}, {99.996f, "100"},
      // The sign of a value between -1 and 0 stays.
      {-0.5f, "-0.5"}, {-0.004f, "0.00"},
      {std::numeric_limits<float>::quiet_NaN(), "   "}, {1e30f, "10-"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(WertAnzeige(f.x), f.led) << f.x;
  // The point after the first digit is bit 0x80 of byte 4.
  int32_t punkt = 0;
  const std::string text = RailDriverWertText(5.25f, punkt);
  const std::vector<uint8_t> r = RailDriverAnzeigeBericht(text, punkt, 9);
  EXPECT_EQ(r.size(), 9u);
  EXPECT_EQ(r[1], 134);
  EXPECT_EQ(r[4], SiebenSegmente('5') | 0x80);
  EXPECT_EQ(r[3], SiebenSegmente('2'));
  EXPECT_EQ(r[2], SiebenSegmente('5'));
}

class RailDriverTest : public ::testing::Test {
 protected:
  FakeHidState& Pult(uint16_t seite = 12, uint16_t produkt = 0xD2) {
    FakeHidState& s = hid.add(0x05F3, produkt, seite);
    s.outputLength = 9;
    return s;
  }
  // A report with the levers at `hebel` (inputs 10..16) and bytes set.
  static std::vector<uint8_t> Bericht(uint8_t hebel, std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    std::vector<uint8_t> r(16, 0);
    for (size_t i = 1; i <= 7; ++i) r[i] = hebel;
    for (auto [b, w] : bytes) r[b] = w;
    return r;
  }
  void Oeffnen(TPIRailDriver& rd) {
    uhr.Einsetzen(rd);
    ASSERT_EQ(rd.DirectInputSetzen(nullptr), 0u);
    ASSERT_TRUE(rd.Bereit);
  }
  // One poll `sekunden` after the previous one, or at the time `t`.
  void Abfragen(TPIRailDriver& rd, double sekunden = 0.3) { AbfragenUm(rd, uhr.jetzt + sekunden); }
  void AbfragenUm(TPIRailDriver& rd, double t) {
    uhr.jetzt = t;
    rd.Abfragen(eingaben, physik.data());
  }

  FakeHidBackend hid;
  TestUhr uhr;
  TZustandEingabe eingaben;
  std::array<float, PhysikGroesse::Anzahl> physik{};
};

TEST_F(RailDriverTest, OpensTheMatchingDeskWithCalibratedLeversAndTheStartText) {
  Pult(1);           // another page of the same maker
  Pult(12, 0xD3);    // another product
  FakeHidState& pult = Pult();
  TPIRailDriver rd;
  Oeffnen(rd);
  ASSERT_EQ(rd.Achsen.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(rd.Achsen[i]->ObjektIndex, static_cast<int32_t>(10 + i));
    EXPECT_EQ(rd.Achsen[i]->Unten, 255);
    EXPECT_EQ(rd.Achsen[i]->Mitte, 128);
    EXPECT_EQ(rd.Achsen[i]->Oben, 0);
  }
  EXPECT_EQ(rd.AusgabeLaenge, 9);
  EXPECT_EQ(rd.EingangNamen.size(), 51u);
  // Twelve steps of the sliding text, 200 ms apart, ending on a dash.
  ASSERT_EQ(pult.written.size(), 12u);
  EXPECT_EQ(pult.written.front()[2], SiebenSegmente('R'));  // "  R"
  EXPECT_EQ(LedText(pult.written.back()), " - ");
  EXPECT_EQ(uhr.pausen, std::vector<int32_t>(11, 200));
  EXPECT_EQ(rd.AchsNamen().front(), "Reverser");
}

TEST_F(RailDriverTest, WithoutADeskOpeningFailsAndTwoDesksKeepOneSetOfLevers) {
  {
    TPIRailDriver rd;
    uhr.Einsetzen(rd);
    EXPECT_EQ(rd.DirectInputSetzen(nullptr), platform::kFail);
    EXPECT_FALSE(rd.Bereit);
  }
  Pult();
  FakeHidState& zweites = Pult();
  TPIRailDriver rd;
  Oeffnen(rd);
  EXPECT_EQ(rd.Achsen.size(), 7u);  // not seven per desk found
  // The last desk opened is the one read.
  zweites.send(Bericht(128, {{8, 1}}));
  ASSERT_TRUE(rd.BerichtLesen());
  EXPECT_EQ(rd.WerteNeu[23], 1);
}

TEST_F(RailDriverTest, ReadsAtMostFourTimesASecond) {
  FakeHidState& pult = Pult();
  TPIRailDriver rd;
  Oeffnen(rd);
  for (int k = 0; k < 40; ++k) AbfragenUm(rd, 100.0 + k * 0.025);  // one second at 40 frames
  EXPECT_EQ(pult.reads, 4);
  struct Fall {
    double t;
    int32_t lesungen;
  };
  // Exactly 0.25 s after a read is not more than a quarter second.
  for (const Fall f : {Fall{200.0, 5}, Fall{200.1, 5}, Fall{200.25, 5}, Fall{200.26, 6}, Fall{200.5, 6}}) {
    AbfragenUm(rd, f.t);
    EXPECT_EQ(pult.reads, f.lesungen) << f.t;
  }
}

TEST_F(RailDriverTest, ButtonsAndLeversBecomeEventsAndTheDisplayShowsTheSpeed) {
  FakeHidState& pult = Pult();
  TPIRailDriver rd;
  Oeffnen(rd);
  rd.TasteSetzen(9, 0, 4);    // "Alerter" -> sander on/off
  rd.TasteSetzen(1, 0, 11);   // throttle -> power controller axis
  rd.TasteSetzen(4, 0, 51);   // beyond the inputs: never read
  rd.TasteSetzen(5, 0, 99);
  physik[PhysikGroesse::Geschwindigkeit] = 12.5f;

  pult.send(Bericht(255, {{12, 1 << 6}}));  // Alerter pressed, levers at their lower end
  Abfragen(rd);
  EXPECT_EQ(EreignisTexte(eingaben), (std::vector<std::string>{"1/8/1/-1000", "9/1/43/1"}));
  EXPECT_EQ(LedText(pult.written.back()), "45.0");

  eingaben.clear();
  Abfragen(rd);  // no new report: the last one stays, nothing changed
  EXPECT_TRUE(eingaben.empty());

  pult.send(Bericht(0));  // released, throttle fully up
  Abfragen(rd);
  EXPECT_EQ(EreignisTexte(eingaben), (std::vector<std::string>{"1/8/1/1000", "9/2/44/0"}));

  rd.AusgabeTyp = 0;
  Abfragen(rd);
  EXPECT_EQ(LedText(pult.written.back()), "   ");
  rd.AusgabeTyp = PhysikGroesse::DruckHauptluftleitung;
  physik[PhysikGroesse::DruckHauptluftleitung] = 5.0f;
  Abfragen(rd);
  EXPECT_EQ(LedText(pult.written.back()), "5.00");
}

TEST_F(RailDriverTest, LayoutKeepsDisplayAndSpeakerAndChecksTheQuantity) {
  testsupport::TempDir ordner;
  {
    TPIRailDriver rd;
    rd.AusgabeTyp = 0;              // display off
    rd.LautsprecherAn = false;      // speaker silent
    rd.TasteSetzen(1, 0, 11);
    ASSERT_EQ(rd.SpeichernDatei(ordner.path().string() + "/", "a.raildriver.xml", nullptr), 0u);
  }
  TPIRailDriver rd;
  ASSERT_EQ(rd.LadenDatei(ordner.path().string() + "/", "a.raildriver.xml", nullptr), 0u);
  EXPECT_EQ(rd.AusgabeTyp, 0);
  EXPECT_FALSE(rd.LautsprecherAn);
  EXPECT_EQ(rd.Zuordnungen[1][0].Taste, 11);

  const std::string gespeichert = testsupport::readFile(ordner / "a.raildriver.xml");
  const std::string alt = "RailDriverAusgabeTyp=\"0\"";
  ASSERT_NE(gespeichert.find(alt), std::string::npos) << gespeichert;
  for (const char* typ : {"103", "-1", "70000", "x"}) {
    SCOPED_TRACE(typ);
    std::string text = gespeichert;
    text.replace(text.find(alt), alt.size(), std::string("RailDriverAusgabeTyp=\"") + typ + "\"");
    ordner.write("b.raildriver.xml", text);
    TPIRailDriver b;
    b.AusgabeTyp = 7;
    testsupport::MeldungsMitschnitt m;
    b.LadenDatei(ordner.path().string() + "/", "b.raildriver.xml", nullptr);
    EXPECT_EQ(b.AusgabeTyp, std::string(typ) == "x" ? 0 : 7);  // a text that is no number reads as 0
    if (std::string(typ) != "x") {
      EXPECT_TRUE(m.Enthaelt("RailDriverAusgabeTyp")) << typ;
    }
  }
}

// The capture page as the manager's timer runs it.
class TestSeite : public TRailDriverSeite {
 public:
  void EinstellungenZeigen(int32_t typ, bool an) override {
    ausgabeTyp = typ;
    lautsprecher = an;
  }
  int32_t AusgabeTypGewaehlt() const override { return ausgabeTyp; }
  bool LautsprecherGewaehlt() const override { return lautsprecher; }
  void EinstellungenFreigeben() override { freigegeben = true; }
  void TastenZeigen(std::span<const int32_t> w) override { tasten.assign(w.begin(), w.end()); }
  void HebelZeigen(int32_t h, int32_t w) override { hebel[static_cast<size_t>(h)] = w; }
  int32_t ausgabeTyp = 0;
  bool lautsprecher = false, freigegeben = false;
  std::vector<int32_t> tasten;
  std::array<int32_t, 7> hebel{};
};

TEST_F(RailDriverTest, CapturePageCountsPressesAndLeverMovesBeyondTheirJitter) {
  FakeHidState& pult = Pult();
  TPIRailDriver rd;
  TestTabelle tab;
  TestSeite seite;
  rd.Tabelle = &tab;
  rd.Seite = &seite;
  Oeffnen(rd);
  seite.ausgabeTyp = 5;
  seite.lautsprecher = true;
  tab.zeile = 1;  // power controller "Auf"

  pult.send(Bericht(100));
  rd.TasteErfassen();  // a lever leaving 0 counts: the first read is taken as it comes
  EXPECT_TRUE(seite.freigegeben);
  EXPECT_EQ(rd.AusgabeTyp, 5);
  EXPECT_EQ(pult.written.back()[1], 133);  // the speaker report
  EXPECT_EQ(pult.written.back()[7], 1);
  EXPECT_EQ(seite.hebel[0], 155);  // the reverser's gauge stands inverted
  EXPECT_EQ(seite.hebel[6], 100);
  rd.TasteSetzen(1, 0, -1);

  struct Schritt {
    const char* name;
    std::vector<uint8_t> bericht;
    int32_t erwartet;  // the input assigned, -1 none
  };
  const Schritt schritte[] = {
      {"lever by 10", Bericht(110), -1},
      {"lever by 20", Bericht(130), 16},  // every lever moved; the last one counts
      {"button pressed", Bericht(130, {{9, 1}}), 31},  // "Button  9"
      {"button released", Bericht(130), -1},
  };
  for (const Schritt& s : schritte) {
    SCOPED_TRACE(s.name);
    rd.TasteSetzen(1, 0, -1);
    pult.send(s.bericht);
    rd.TasteErfassen();
    EXPECT_EQ(rd.Zuordnungen[1][0].Taste, s.erwartet);
    if (s.erwartet == 31) {
      EXPECT_EQ(tab.Zelle(1, 1), "Auf: Button  9");
    }
  }

  tab.spalte = 4;  // group 1 has three sub-functions
  pult.send(Bericht(130, {{9, 2}}));
  rd.TasteErfassen();
  EXPECT_EQ(tab.signaltoene, 1);
}

TEST_F(RailDriverTest, ADeskUnpluggedWhileDrivingIsReportedOnceAndNotReadAgain) {
  FakeHidState& pult = Pult();
  TPIRailDriver rd;
  Oeffnen(rd);
  rd.TasteSetzen(1, 0, 11);
  pult.send(Bericht(128));
  Abfragen(rd);
  pult.unplugged = true;
  testsupport::MeldungsMitschnitt m;
  eingaben.clear();
  for (int i = 0; i < 5; ++i) Abfragen(rd);
  EXPECT_FALSE(rd.Bereit);
  EXPECT_TRUE(eingaben.empty());
  ASSERT_EQ(m.Anzahl(), 1u);
  EXPECT_EQ(m.Eintraege()[0].schwere, 2);
  EXPECT_TRUE(m.Enthaelt("antwortet nicht mehr"));
  EXPECT_EQ(pult.reads, 2);  // the read that found it gone was the last
}

}  // namespace
