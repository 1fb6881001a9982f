// A train's names, lists, description page and timeline picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "FahrtenschreiberTestUmgebung.h"
#include "Globale.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"

namespace {

constexpr double kStunde = 1.0 / 24.0;

// The temporary folder of the settings, pointed at a folder of the test.
class TempOrdner {
 public:
  TempOrdner() {
    XMLObjektUmgebungSetzen({{}, [this] { return dir_.path().string() + "/"; }});
  }
  ~TempOrdner() { XMLObjektUmgebungSetzen({}); }
  std::string operator()(const std::string& name) const { return (dir_ / name).string(); }

 private:
  testsupport::TempDir dir_;
};

void Eintrag(TZug& z, const std::string& betrst, double ank, double abf, std::vector<std::string> signale = {}) {
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = betrst;
  e->Ank = ank;
  e->Abf = abf;
  e->Signale = std::move(signale);
  z.Fahrplan.push_back(std::move(e));
}

TEST(ZugTexte, NamesListsAndTreeText) {
  runtest::SimzeitUmgebung u;
  TZug z;
  z.Gattung = "RB";
  z.Nummer = "2701";
  z.Zuglauf = "Adorf - Cdorf";
  Eintrag(z, "Adorf", 45000 + 8 * kStunde, 45000 + 8.25 * kStunde, {"N1", "N2"});
  // One entry: no bracketed first and last operating points.
  EXPECT_EQ(z.Bezeichnung(), "RB 2701");
  Eintrag(z, "Cdorf", 45000 + 9 * kStunde, 0);
  EXPECT_EQ(z.Bezeichnung(), "RB 2701 (Adorf -> Cdorf )");
  EXPECT_EQ(z.BezeichnungMitZuglauf(), "RB 2701 Adorf - Cdorf (Adorf -> Cdorf )");
  EXPECT_EQ(z.FahrplanListe(), (std::vector<std::string>{"Adorf\t08:00:00\t08:15:00\tN1; N2; ", "Cdorf\t09:00:00\t\t"}));
  EXPECT_EQ(z.KurzInfo(), "  (RB 2701)");

  int32_t symbol = -1;
  u.Zeit(45000 + 7.5 * kStunde);
  EXPECT_EQ(z.BaumText(true, symbol), "(00:30 ->)  RB 2701 Adorf - Cdorf");
  EXPECT_EQ(symbol, 0);
  u.Zeit(45000 + 8.25 * kStunde);
  EXPECT_EQ(z.BaumText(true, symbol), "(-00:15 ->)  RB 2701 Adorf - Cdorf");
  EXPECT_EQ(z.BaumText(false, symbol), "RB 2701 Adorf - Cdorf");
  z.Beendet = true;
  z.BaumText(false, symbol);
  EXPECT_EQ(symbol, 3);
  EXPECT_EQ(z.PhysikwerteText(), "");
  // The cheat line names a permitted speed only once the train has one.
  EXPECT_EQ(z.Schummelinfo(), "0.00 m/s^2   ist:0 km/h   km 0.00");
  z.Erlaubt = 25 / 3.6f;
  EXPECT_EQ(z.Schummelinfo(), "0.00 m/s^2   ist:0 km/h   km 0.00   max:25 km/h");
}

TEST(ZugTexte, TwoHourTimetableGivesAFiveHundredPixelTimeline) {
  QtAnwendung();
  TempOrdner temp;
  TZug z;
  Eintrag(z, "Adorf", 45000 + 8 * kStunde, 45000 + 8.5 * kStunde);
  Eintrag(z, "Bstadt", 45000 + 9 * kStunde, 45000 + 9.25 * kStunde);
  Eintrag(z, "Cdorf", 45000 + 9.75 * kStunde, 45000 + 9.75 * kStunde);
  z.FahrplanZeitraum = [](double& a, double& e) {
    a = 45000 + 8 * kStunde;
    e = 45000 + 10 * kStunde;
  };
  EXPECT_EQ(z.Zeitstrahl(), "zeitstrahl.bmp");
  QImage bild(QString::fromStdString(temp("zeitstrahl.bmp")));
  ASSERT_FALSE(bild.isNull());
  EXPECT_EQ(bild.width(), 500);
  EXPECT_EQ(bild.height(), 30);
  // 250 px per hour: stop at Adorf, run, stop at Bstadt, run, after the train.
  auto farbe = [&](int x) { return bild.pixelColor(x, 7).rgb() & 0xFFFFFF; };
  EXPECT_EQ(farbe(60), 0x8CB985u);   // the train's span
  EXPECT_EQ(farbe(180), 0x00FF00u);  // Adorf to Bstadt
  EXPECT_EQ(farbe(280), 0x8CB985u);
  EXPECT_EQ(farbe(400), 0x00FF00u);  // Bstadt to Cdorf
  EXPECT_EQ(farbe(480), 0xC0C0C0u);  // after the train
  // Labels every 15 minutes: ink below the band near each quarter hour.
  int gruppen = 0;
  bool vorher = false;
  for (int x = 0; x < bild.width(); ++x) {
    bool tinte = false;
    for (int y = 16; y < 30; ++y) tinte = tinte || qGray(bild.pixel(x, y)) < 128;
    if (tinte && !vorher) ++gruppen;
    vorher = tinte;
  }
  EXPECT_GE(gruppen, 7);
}

TEST(ZugTexte, DescriptionPageOfADemoTrain) {
  QtAnwendung();
  TempOrdner temp;
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  TZug z;
  ASSERT_EQ(z.Laden(Datenverzeichnis, "Fahrplaene\\Demo\\Demo\\RB2701.trn"), 0u);
  const std::string seite = z.InfoHTML();
  EXPECT_NE(seite.find("RB 2701"), std::string::npos) << seite;
  EXPECT_NE(seite.find("<img src=\"zeitstrahl.bmp\"><hr>"), std::string::npos);
  size_t li = 0;
  for (size_t p = seite.find("<li>"); p != std::string::npos; p = seite.find("<li>", p + 1)) ++li;
  EXPECT_EQ(li, z.Zusammenstellung.size());
  size_t tr = 0;
  for (size_t p = seite.find("<tr>"); p != std::string::npos; p = seite.find("<tr>", p + 1)) ++tr;
  EXPECT_EQ(tr, z.Fahrplan.size());
  ASSERT_GE(z.Fahrplan.size(), 2u);
  // The first row's arrival stays in normal weight; the first row's
  // departure is bold; the last row's departure is not.
  const std::string erste = seite.substr(seite.find("<tr>"), seite.find("</tr>") - seite.find("<tr>"));
  EXPECT_EQ(erste.find("<strong>" + z.FahrplanListe()[0].substr(z.Fahrplan[0]->Betrst.size() + 1, 8)),
            std::string::npos)
      << erste;
  EXPECT_TRUE(std::filesystem::exists(temp("zeitstrahl.bmp")));
}

}  // namespace
