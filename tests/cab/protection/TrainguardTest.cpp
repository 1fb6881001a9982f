// Trainguard cab signalling: the governing target along braking parabolas,
// the braking demand, the modes switched by track events with the mode
// lamp and its acknowledgement, the instruments and the file form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuTrainguard.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "track/Streckenvorschau.h"

namespace {

using fsttest::TFstTestLauf;

// Checks how the Trainguard picks the point ahead that governs, derives the permitted speed from
// it and shows the result to the driver. The first test calls the pure calculation Ziel with
// made-up look-ahead points. The others load a cab from a short XML element, replace the contents
// of its look-ahead, step the cab and read the braking demand, the mode lamp and the instruments.
// Track events switch the mode, which decides whether a balise speed and a minimum permitted speed
// enter the calculation.
constexpr float kmh = 1 / 3.6f;

struct TPunkt {
  uint8_t art;
  float entfernung, geschw;
  bool wegpunkt = true;
  bool passiert = false;
};

// Builds a look-ahead by hand: strecke is the limit of the present line, -1 for none, and the
// points keep the order given. Distances are in metres and speeds in m/s.
TStreckenvorschau Vorschau(float strecke, const std::vector<TPunkt>& punkte) {
  TStreckenvorschau v;
  v.StreckenGrenze = strecke;
  for (const TPunkt& p : punkte) {
    TVorschaupunktEintrag e;
    e.Art = p.art;
    e.Entfernung = p.entfernung;
    e.Geschw = p.geschw;
    e.Wegpunkt = p.wegpunkt;
    e.Passiert = p.passiert;
    v.Punkte.push_back(e);
  }
  return v;
}

TEST(Trainguard, TheTargetFollowsTheLowestBrakingParabola) {
  // A balise of -1 means that none has been passed, and laenge is the length of the train, needed
  // when a higher speed may only begin once its rear has passed the point.
  struct Fall {
    const char* was;
    float strecke;
    std::vector<TPunkt> punkte;
    uint8_t modus;
    float balise, laenge;
    int32_t versatz;
    float minSoll;
    TTrainguardZiel erwartet;
  };
  // The permitted speed is the root of the target speed squared plus the distance, capped by the
  // line limit. With 20 m/s at 200 m and a stop at 900 m the roots are 24.5 and 30, so the nearer
  // point governs; with 30 m/s at 200 m and a stop at 800 m they are 33.2 and 28.3, so the farther
  // one does. For the speed increase the train's 200 m are added to the 500. The ITC floor lifts a
  // root of 7.1 to 10.
  const Fall faelle[] = {
      {"a stop signal at 300 m", 33.3f, {{VorschauSignal, 300, 0}}, TrainguardCTC, -1, 100, 0, 0,
       {0, 300, std::sqrt(300.0f)}},
      {"a speed increase counts from the rear", 16.7f, {{VorschauStrecke, 500, 27.8f}}, TrainguardCTC, -1, 200, 0, 0,
       {27.8f, 700, 16.7f}},
      {"the nearer restriction governs", 40, {{VorschauStrecke, 200, 20}, {VorschauSignal, 900, 0}}, TrainguardCTC,
       -1, 100, 0, 0, {20, 200, std::sqrt(600.0f)}},
      {"the farther stop governs when it is nearer on the parabola", 40,
       {{VorschauStrecke, 200, 30}, {VorschauSignal, 800, 0}}, TrainguardCTC, -1, 100, 0, 0,
       {0, 800, std::sqrt(800.0f)}},
      {"the distance offset", 33.3f, {{VorschauSignal, 300, 0}}, TrainguardCTC, -1, 100, 100, 0,
       {0, 200, std::sqrt(200.0f)}},
      {"a balise limits signals in the ITC mode", 33.3f, {{VorschauSignal, 1000, 100 * kmh}}, TrainguardITC, 80 * kmh,
       100, 0, 0, {80 * kmh, 1000, 33.3f}},
      {"not in the CTC mode", 33.3f, {{VorschauSignal, 1000, 100 * kmh}}, TrainguardCTC, 80 * kmh, 100, 0, 0,
       {100 * kmh, 1000, 33.3f}},
      {"the ITC mode's floor", 33.3f, {{VorschauSignal, 50, 0}}, TrainguardITC, -1, 100, 0, 10, {0, 50, 10}},
      {"time points and passed points do not count", 33.3f,
       {{VorschauSignal, 30, 0, false}, {VorschauSignal, -20, 0, true, true}}, TrainguardCTC, -1, 100, 0, 0,
       {33.3f, 0, 33.3f}},
      {"without points the line limit", 25, {}, TrainguardCTC, -1, 100, 0, 0, {25, 0, 25}},
      {"without any limit none", -1, {}, TrainguardCTC, -1, 100, 0, 0, {-1, 0, -1}},
  };
  for (const Fall& f : faelle) {
    TStreckenvorschau v = Vorschau(f.strecke, f.punkte);
    const TTrainguardZiel z = TTrainguard::Ziel(v, f.modus, f.balise, f.laenge, f.versatz, 0, f.minSoll);
    EXPECT_NEAR(z.ZielGeschw, f.erwartet.ZielGeschw, 1e-3) << f.was;
    EXPECT_NEAR(z.ZielEntfernung, f.erwartet.ZielEntfernung, 1e-3) << f.was;
    EXPECT_NEAR(z.SollGeschw, f.erwartet.SollGeschw, 1e-3) << f.was;
  }
}

// A cab with a Trainguard read from XML. The distance instrument and the distance bar are both
// named Weg on purpose, so that one element can serve both.
struct TTgLauf {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  TTrainguard* tg = nullptr;
  TStreckenvorschau vorschau;

  TTgLauf() {
    lauf.Laden(fst, "<Trainguard LMTGModus=\"Modus\" NameInstrTGZielGeschw=\"Ziel\" NameInstrTGSollGeschw=\"Soll\" "
                    "NameInstrTGZielweg=\"Weg\" NameBalkenTGZielweg=\"Weg\"/>\n");
    tg = dynamic_cast<TTrainguard*>(fst.Funktionen.at(0).get());
    // The Trainguard keeps this address, so a test may assign a new look-ahead to vorschau at any
    // time and the next step uses it.
    fst.ZugdatenSetzen("", {}, nullptr, 150, &vorschau, 0, true);
  }
  // Starts from fresh TBediendaten in every call, so a demand can only come from the step just
  // calculated.
  uint8_t Schritt(float v) {
    fst.Berechnen(v, v, 5, 0, nullptr, false);
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    return bd.Bremsanforderung;
  }
};

TEST(Trainguard, BrakingIsDemandedAboveThePermittedSpeedOnly) {
  TTgLauf t;
  ASSERT_NE(t.tg, nullptr);
  t.vorschau = Vorschau(33.3f, {{VorschauSignal, 300, 0}});
  EXPECT_EQ(t.Schritt(20), 1);  // above sqrt(300) = 17.3 m/s
  EXPECT_EQ(t.Schritt(17), 0);
  // No permitted speed at all is no limit: no braking however fast.
  t.vorschau = Vorschau(-1, {});
  // The speed of -1 stands for no limit and must be left out of the comparison; taken as a number,
  // 60 would exceed it and brake.
  EXPECT_EQ(t.Schritt(60), 0);
  EXPECT_EQ(t.tg->SollGeschw, -1.0f);
  // Without a look-ahead the values stay as they were.
  t.vorschau = Vorschau(33.3f, {{VorschauSignal, 300, 0}});
  // This step stores a target 300 m away. Once the pointer is cleared, 20 m/s is still measured
  // against the stored 17.3 m/s and brakes again.
  t.Schritt(10);
  t.tg->Vorschau = nullptr;
  EXPECT_EQ(t.Schritt(20), 1);
  EXPECT_NEAR(t.tg->ZielEntfernung, 300, 1e-3);
}

TEST(Trainguard, TrackEventsSwitchTheModeAndTheAutomaticModeIsAcknowledged) {
  TTgLauf t;
  t.lauf.Schritt(0.1f);
  TMelderDX lampe;
  lampe.Name = "Modus";
  t.tg->MelderBinden(&lampe);
  // The lamp must change with the event itself, as no step lies between the event and the check.
  t.fst.EreignisVerarbeiten({3051, 0, ""});
  EXPECT_EQ(t.tg->Modus, TrainguardCTC);
  EXPECT_EQ(lampe.Wert, 1.0f);
  t.fst.EreignisVerarbeiten({3052, 0, ""});
  EXPECT_EQ(t.tg->Modus, TrainguardITC);
  EXPECT_EQ(lampe.Wert, 0.0f);
  // Pressing Frei too early must not count, or the next automatic mode would begin as already
  // acknowledged.
  t.fst.EingabeVerteilen(15, 3, 0, 49);  // "Frei" outside the automatic mode
  EXPECT_FALSE(t.tg->Quittiert);
  // Automatic mode: the lamp blinks 2/3 with the clock for 5 s, then shows 3.
  t.fst.EreignisVerarbeiten({3050, 0, ""});
  EXPECT_EQ(t.tg->Modus, TrainguardAuto);
  std::vector<float> gezeigt;
  // Ten looks a quarter of a second apart span 2.5 s of the clock. Both values must turn up, but
  // their order is left open.
  for (int i = 0; i < 10; ++i) {
    t.Schritt(0);
    gezeigt.push_back(lampe.Wert);
    t.lauf.Warten(0.25);
  }
  EXPECT_NE(std::find(gezeigt.begin(), gezeigt.end(), 2.0f), gezeigt.end());
  EXPECT_NE(std::find(gezeigt.begin(), gezeigt.end(), 3.0f), gezeigt.end());
  // Runs the remaining time down to exactly 0. The next loop lets the clock go on for another 2.5
  // s to prove that the lamp has stopped blinking and rests at 3.
  for (int i = 0; i < 50; ++i) t.Schritt(0);
  EXPECT_EQ(t.tg->Quittierzeit, 0.0);
  for (int i = 0; i < 10; ++i) {
    t.lauf.Warten(0.25);
    t.Schritt(0);
    EXPECT_EQ(lampe.Wert, 3.0f);
  }
  // The PZB "Frei" key of any group acknowledges.
  t.fst.EingabeVerteilen(3, 3, 0, 49);
  t.Schritt(0);
  EXPECT_EQ(lampe.Wert, 2.0f);
  // A new automatic mode asks again.
  t.fst.EreignisVerarbeiten({3050, 0, ""});
  EXPECT_FALSE(t.tg->Quittiert);
}

TEST(Trainguard, TheBaliseSetsItsSpeedOnlyWithAPositiveValue) {
  TTgLauf t;
  t.fst.EreignisVerarbeiten({3053, 80, ""});
  EXPECT_NEAR(t.tg->BaliseGeschw, 22.22f, 0.01f);
  // Values of -1 and 0 leave the 80 km/h (22.22 m/s) of the first balise in place.
  t.fst.EreignisVerarbeiten({3053, -1, ""});
  EXPECT_NEAR(t.tg->BaliseGeschw, 22.22f, 0.01f);
  t.fst.EreignisVerarbeiten({3053, 0, ""});
  EXPECT_NEAR(t.tg->BaliseGeschw, 22.22f, 0.01f);
  // In the ITC mode a signal allowing 100 km/h is then taken as 80.
  t.vorschau = Vorschau(33.3f, {{VorschauSignal, 1000, 100 * kmh}});
  // No mode event was sent, so the signal's 100 km/h being cut to 80 also shows that a new
  // Trainguard starts in the ITC mode.
  t.Schritt(10);
  EXPECT_NEAR(t.tg->ZielGeschw, 22.22f, 0.01f);
}

TEST(Trainguard, InstrumentsOfAnyKindShowTheValuesAndTheModeLampMustBeAnIndicator) {
  TTgLauf t;
  // Must exist before the binding, so that it catches the message about the wrong kind of mode
  // lamp.
  testsupport::MeldungsMitschnitt meldungen;
  TMelderDX ziel, soll, weg;
  TZeigerinstrumentDX modusFalsch;
  ziel.Name = "Ziel";
  soll.Name = "Soll";
  weg.Name = "Weg";  // one element under two names
  for (TMelderDX* m : {&ziel, &soll, &weg}) m->Font.Dateiname = "Ziffern.font.xml";  // text indicators
  modusFalsch.Name = "Modus";
  for (TInstrument* e : std::initializer_list<TInstrument*>{&ziel, &soll, &weg, &modusFalsch}) t.tg->MelderBinden(e);
  EXPECT_TRUE(meldungen.Enthaelt("Angegebenes Bedienelement (\"Modus\") ist nicht vom Typ Melder"));
  EXPECT_EQ(t.tg->Moduslampe, nullptr);
  // Instrumente has no place for the mode lamp, so its indices are one lower than those in Namen:
  // 2 is the distance instrument and 3 the bar.
  EXPECT_EQ(t.tg->Instrumente[2], &weg);
  EXPECT_EQ(t.tg->Instrumente[3], &weg);
  t.vorschau = Vorschau(100 * kmh, {{VorschauSignal, 400.4f, 40 * kmh}});
  t.Schritt(10);
  EXPECT_NEAR(ziel.Wert, 40.0f, 1e-3);
  // 40 km/h is 11.11 m/s; squared and added to 400.4 this gives 523.9, whose root of 22.89 m/s is
  // 82.4 km/h. The line limit of 100 km/h does not cut it, and the text shows the whole number 82.
  EXPECT_NEAR(soll.Wert, std::sqrt(40 * kmh * 40 * kmh + 400.4f) * 3.6f, 1e-2);
  EXPECT_NEAR(weg.Wert, 400.4f, 1e-3);
  EXPECT_EQ(ziel.Text, "40");
  EXPECT_EQ(soll.Text, "82");
  EXPECT_EQ(weg.Text, "400");
  // t is declared before the indicators and outlives them, so its pointers have to be cleared
  // while they still exist.
  t.tg->MelderLoesen();
  EXPECT_EQ(t.tg->Instrumente[0], nullptr);
}

TEST(Trainguard, ReadsOldAndCurrentNamesAndWritesTheCurrent) {
  TFstTestLauf lauf;
  TFuehrerstand alt;
  // The old names carry an underscore after LM, NameInstr and NameBalken. Reading puts them into
  // the same Namen array as the current ones, with the mode lamp first.
  lauf.Laden(alt,
             "<Trainguard Name=\"TG\" LM_TGModus=\"M\" NameInstr_TGZielGeschw=\"Z\" NameInstr_TGSollGeschw=\"S\" "
             "NameInstr_TGZielweg=\"W\" NameBalken_TGZielweg=\"B\"/>\n",
             "", "A.0");
  auto* tg = dynamic_cast<TTrainguard*>(alt.Funktionen.at(0).get());
  ASSERT_NE(tg, nullptr);
  EXPECT_EQ(tg->Name, "TG");
  EXPECT_EQ(tg->Namen, (std::array<std::string, 5>{"M", "Z", "S", "W", "B"}));
  ASSERT_EQ(alt.SpeichernDatei(Datenverzeichnis, "neu.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "neu.ftd");
  // Searched as one string, so the check covers the order of the attributes as well as their new
  // spelling.
  EXPECT_NE(text.find("LMTGModus=\"M\" NameInstrTGZielGeschw=\"Z\" NameInstrTGSollGeschw=\"S\" "
                      "NameInstrTGZielweg=\"W\" NameBalkenTGZielweg=\"B\""),
            std::string::npos)
      << text;
  TFuehrerstand neu;
  // Reading the written file back must give the same five names, which shows that the current
  // spelling is understood as well as the old.
  neu.DateiLaden("neu.ftd");
  auto* n = dynamic_cast<TTrainguard*>(neu.Funktionen.at(0).get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->Namen, tg->Namen);
}

}  // namespace
