/*
 * Checks how a general sound turns a table of physical quantities into a volume factor, a speed
 * factor and a trigger value. Each dependency picks its quantity from the table by number and
 * works either as a curve, joined to its target by an operator, or as a trigger that compares the
 * new value with the one it remembers. The sound gathers these results and, once registered,
 * passes them on under its index to the manager taken from the central object. Because triggers
 * remember their last value, the order of the steps within a test matters.
 */
#include "sound/RovuAllgSound.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "SoundTestVerwaltung.h"
#include "TempDir.h"

namespace {

using Werte = std::array<float, AnzahlPhysikGroessen>;

// A curve with a single point returns y whatever the quantity is, so the tests can pass a table of
// zeros. The flag sends the result either to the volume or to the speed, not to both.
std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Kurve(uint8_t groesse, float y, bool lautstaerke, uint8_t op) {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = groesse;
  a->Kennfeld.Punkte = {{0, y}};
  a->LautstaerkeAbh = lautstaerke;
  a->SoundGeschwAbh = !lautstaerke;
  a->SoundOperator = op;
  return a;
}

// Sets neither a curve nor a target, so such a dependency acts on the trigger value and leaves
// both factors at 1.
std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Ausloeser(uint8_t art, float grenze, uint8_t groesse = 1) {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = groesse;
  a->Trigger = art;
  a->TriggerGrenze = grenze;
  return a;
}

// The empty braces set the other quantities to 0. The number is used as an index without a check,
// so it must be below AnzahlPhysikGroessen.
Werte Mit(uint8_t groesse, float wert) {
  Werte w{};
  w[groesse] = wert;
  return w;
}

}  // namespace

TEST(AllgSound, OperatorsJoinTheDependenciesOfOneTarget) {
  struct Fall {
    const char* name;
    uint8_t op;
    float a, b, erwartet;
  } faelle[] = {
      {"product", OperatorMal, 0.5f, 0.4f, 0.2f},    {"sum", OperatorPlus, 0.5f, 0.4f, 0.9f},
      {"difference", OperatorMinus, 0.5f, 0.4f, 0.1f}, {"quotient", OperatorDurch, 0.5f, 0.25f, 2.0f},
      {"quotient by 0", OperatorDurch, 0.5f, 0.0f, 1.0f}, {"or", OperatorOder, 0.2f, 0.6f, 1.0f},
      {"or, both low", OperatorOder, 0.5f, 0.5f, 0.0f}, {"and", OperatorUnd, 0.6f, 0.7f, 1.0f},
      {"and, one low", OperatorUnd, 0.6f, 0.5f, 0.0f},
  };
  // The logical operators treat 0.5 itself as not set and 0.6 as set, which is why 0.5 or 0.5
  // gives 0. Dividing by 0 gives the neutral factor 1 instead of infinity.
  for (const auto& f : faelle) {
    TRovuAllgSound s;
    // The second dependency's own operator joins it to the first; the first one's is not used.
    s.Abhaengigkeiten = {Kurve(1, f.a, true, OperatorOder), Kurve(2, f.b, true, f.op)};
    s.AbhaengigkeitenAuswerten(Werte{});
    EXPECT_NEAR(s.Lautstaerkefaktor, f.erwartet, 1e-6) << f.name;
    // Both curves aim at the volume, so the speed has to stay at its neutral 1.
    EXPECT_EQ(s.Geschwindigkeitsfaktor, 1.0f) << f.name;
  }
  EXPECT_EQ(OperatorText(OperatorMal), "x");
  EXPECT_EQ(OperatorText(9), "?");

  // Volume and speed accumulate apart; curves are evaluated at their quantity with the ends held.
  TRovuAllgSound s;
  // The line runs from 0.5 at 0 to 1.5 at 1000, so 500 gives 1.0. That is also the neutral factor;
  // the later step with 5000, held at 1.5, shows that the curve is really applied.
  auto steigend = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  steigend->PhysikGroesse = 15;
  steigend->Kennfeld.Punkte = {{0, 0.5f}, {1000, 1.5f}};
  steigend->SoundGeschwAbh = true;
  s.Abhaengigkeiten = {Kurve(1, 0.8f, true, OperatorPlus), steigend};
  s.AbhaengigkeitenAuswerten(Mit(15, 500));
  EXPECT_FLOAT_EQ(s.Lautstaerkefaktor, 0.8f);
  EXPECT_FLOAT_EQ(s.Geschwindigkeitsfaktor, 1.0f);
  s.AbhaengigkeitenAuswerten(Mit(15, 5000));
  EXPECT_FLOAT_EQ(s.Geschwindigkeitsfaktor, 1.5f);
}

TEST(AllgSound, TriggersFireOncePerCrossing) {
  struct Fall {
    const char* name;
    uint8_t art;
    float grenze;
    std::vector<float> werte;
    std::vector<int> erwartet;
  } faelle[] = {
      {"rising on at the threshold", TriggerSteigendAn, 10, {9, 10, 11}, {0, 1, 0}},
      {"rising off", TriggerSteigendAus, 10, {9, 12, 8, 12}, {0, -1, 0, -1}},
      {"falling on", TriggerFallendAn, 1, {2, 1, 0, 2, 0.5f}, {0, 1, 0, 0, 1}},
      {"falling off at the threshold", TriggerFallendAus, 0.5f, {1, 0.5f}, {0, -1}},
      {"both directions on", TriggerBeide, 5, {6, 4, 6, 6}, {1, 1, 1, 0}},
  };
  for (const auto& f : faelle) {
    // Each case needs a fresh trigger, since the remembered value would carry over. A new one
    // starts below these thresholds: with the limit 5 a first value of 6 already counts as rising.
    auto a = Ausloeser(f.art, f.grenze);
    for (size_t i = 0; i < f.werte.size(); ++i)
      EXPECT_EQ(a->Auswerten(Mit(1, f.werte[i])), f.erwartet[i]) << f.name << " step " << i;
  }

  // Two triggers firing in one step: the later one in the list decides. A
  // sound with triggers only plays at full volume and speed.
  TRovuAllgSound s;
  // Both quantities pass their limit in the same step. Adding the results would give 0, so the
  // expected -1 shows that the second one replaces the first.
  s.Abhaengigkeiten = {Ausloeser(TriggerSteigendAn, 1, 1), Ausloeser(TriggerSteigendAus, 1, 2)};
  Werte w{};
  w[1] = 2;
  w[2] = 2;
  s.AbhaengigkeitenAuswerten(w);
  EXPECT_EQ(s.TriggerWert, -1);
  EXPECT_EQ(s.Lautstaerkefaktor, 1.0f);
  EXPECT_EQ(s.Geschwindigkeitsfaktor, 1.0f);
  EXPECT_EQ(s.AnzahlTrigger(), 2);
}

TEST(AllgSound, StepsDriveTheSoundInTheManager) {
  testsupport::ZentraleMitVerwaltung z;
  auto& v = *z.verwaltung;
  TRovuAllgSound s;
  // Start and end have separate limits: rising to 10 plays, falling to 5 ends. Between them the
  // sound keeps its state.
  s.Abhaengigkeiten = {Ausloeser(TriggerSteigendAn, 10), Ausloeser(TriggerFallendAus, 5),
                       Kurve(1, 0.25f, true, OperatorPlus)};
  s.SoundErzeugen();
  ASSERT_EQ(s.Index, 0);
  EXPECT_EQ(v.lautstaerke, 0.0f) << "silent until the first step";
  s.SoundErzeugen();
  EXPECT_EQ(v.erzeugt.size(), 1u) << "a registered sound is not registered again";

  // 9 is still below the start limit, 11 plays, 12 crosses nothing and 4 falls past 5 and ends the
  // sound. Two calls therefore come out of four steps.
  for (float q : {9.0f, 11.0f, 12.0f, 4.0f}) s.Berechnen(Mit(1, q));
  EXPECT_EQ(v.aufrufe, (std::vector<std::string>{"play 0", "ende 0"}));
  EXPECT_FLOAT_EQ(v.lautstaerke, 0.25f);
  EXPECT_FLOAT_EQ(v.frequenz, 1.0f);

  // A manager that no longer knows the index makes the sound forget it.
  v.weg = true;
  s.Berechnen(Mit(1, 4));
  EXPECT_EQ(s.Index, -1);

  v.weg = false;
  v.aufrufe.clear();
  TRovuAllgSound t;
  t.SoundErzeugen();
  // Freeing stops the sound before it releases it and then clears the index. The number is 1
  // because the manager counts on from the first sound.
  t.SoundFreigeben();
  EXPECT_EQ(v.aufrufe, (std::vector<std::string>{"stop 1", "frei 1"}));
  EXPECT_EQ(t.Index, -1);
}

TEST(AllgSound, ResynchronisingResumesALoopByItsRememberedState) {
  testsupport::ZentraleMitVerwaltung z;
  auto& v = *z.verwaltung;
  TRovuAllgSound s;
  s.Sounddaten->Sounddaten.Loop = true;
  auto an = Ausloeser(TriggerSteigendAn, 10);
  s.Abhaengigkeiten = {an};
  s.SoundErzeugen();
  an->LetzterWert = 5;  // below the threshold: the loop stays off
  // The table holds zeros on purpose: the value remembered by the trigger decides here, not the
  // one passed in.
  s.Aktualisieren(Werte{});
  EXPECT_TRUE(v.aufrufe.empty());
  an->LetzterWert = 15;
  s.Aktualisieren(Werte{});
  EXPECT_EQ(v.aufrufe, (std::vector<std::string>{"loop 0"}));
  // Resuming a loop is no crossing, so it leaves no trigger value behind.
  EXPECT_EQ(s.TriggerWert, 0);

  s.Sounddaten->Sounddaten.Loop = false;  // any other sound stops
  v.aufrufe.clear();
  s.Aktualisieren(Werte{});
  EXPECT_EQ(v.aufrufe, (std::vector<std::string>{"stop 0"}));
}

TEST(AllgSound, ClockDrivenValuesFollowTheSimulatedTime) {
  testsupport::ZentraleMitVerwaltung z;
  // The clock takes a fraction of a day, here 13:30:15. Quantity 16 is the hour with its minutes
  // (13.5, seconds left out), 17 the minute with its seconds (30 + 15/60 = 30.25) and 18 the
  // second (15).
  z.zentrale.Timer->Starten((13 * 3600 + 30 * 60 + 15) / 86400.0);
  TRovuAllgSound s;
  // Each quantity drives a curve that returns the quantity itself.
  for (uint8_t g : {uint8_t{16}, uint8_t{17}, uint8_t{18}}) {
    auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
    a->PhysikGroesse = g;
    a->Kennfeld.Punkte = {{0, 0}, {100, 100}};
    a->LautstaerkeAbh = true;
    a->SoundOperator = OperatorPlus;
    s.Abhaengigkeiten = {a};
    s.UhrzeitBerechnen();
    const float erwartet = g == 16 ? 13.5f : g == 17 ? 30.25f : 15.0f;
    EXPECT_NEAR(s.Lautstaerkefaktor, erwartet, 1e-4) << int(g);
  }
  {
    const testsupport::GlobalSetzen<TZentralObjekt*> ohneZentrale(ZentralObjekt, nullptr);
    // None of the curves above can yield -1, so finding it unchanged proves that nothing was
    // computed.
    s.Lautstaerkefaktor = -1;
    s.UhrzeitBerechnen();
    EXPECT_EQ(s.Lautstaerkefaktor, -1) << "nothing without the central object";
  }
}

TEST(AllgSound, CopiesShareTheDependenciesAndListEditsKeepOrder) {
  auto quelle = std::make_unique<TRovuAllgSound>();
  quelle->Sounddaten->Sounddaten.Datei.Dateiname = "Sound\\Wald\\Vogel.wav";
  quelle->Abhaengigkeiten = {Ausloeser(TriggerSteigendAn, 1)};
  // The copy takes over the index too, so source and copy then name the same registered sound.
  quelle->Index = 7;
  auto kopie = quelle->Kopie();
  auto& k = static_cast<TRovuAllgSound&>(*kopie);
  EXPECT_EQ(k.Index, 7);
  EXPECT_EQ(k.Dateiname(), "Vogel.wav");
  ASSERT_EQ(k.Abhaengigkeiten.size(), 1u);
  EXPECT_EQ(k.Abhaengigkeiten[0], quelle->Abhaengigkeiten[0]) << "shared, not copied";
  // The first sharer evaluated sees the crossing, the next does not.
  EXPECT_EQ(quelle->Abhaengigkeiten[0]->Auswerten(Mit(1, 2)), 1.0f);
  EXPECT_EQ(k.Abhaengigkeiten[0]->Auswerten(Mit(1, 2)), 0.0f);
  quelle.reset();
  EXPECT_EQ(k.Abhaengigkeiten[0]->Trigger, TriggerSteigendAn) << "still alive after the source went";

  TRovuAllgSound s;
  s.AbhaengigkeitEinfuegen(5);  // not an index: appended
  s.Abhaengigkeiten[0]->PhysikGroesse = 1;
  // Inserting at 0 puts the new entry in front of 1, and -1 appends like the 5 above, which gives
  // 2, 1, 3.
  s.AbhaengigkeitEinfuegen(0);
  s.Abhaengigkeiten[0]->PhysikGroesse = 2;
  s.AbhaengigkeitEinfuegen(-1);
  s.Abhaengigkeiten[2]->PhysikGroesse = 3;
  // Joins the numbers without a separator, which stays readable while each has one digit.
  auto reihe = [&s] {
    std::string r;
    for (const auto& a : s.Abhaengigkeiten) r += std::to_string(a->PhysikGroesse);
    return r;
  };
  EXPECT_EQ(reihe(), "213");
  s.AbhaengigkeitNachOben(0);
  s.AbhaengigkeitNachUnten(2);
  EXPECT_EQ(reihe(), "213") << "moves past the ends do nothing";
  // Swaps entry 2 with the one before it: 213 becomes 231. Moving entry 0 down then gives 321.
  s.AbhaengigkeitNachOben(2);
  EXPECT_EQ(reihe(), "231");
  s.AbhaengigkeitNachUnten(0);
  EXPECT_EQ(reihe(), "321");
  s.AbhaengigkeitLoeschen(1);
  // An index past the end removes nothing.
  s.AbhaengigkeitLoeschen(9);
  EXPECT_EQ(reihe(), "31");
}
