// Train protection: the train data, the common base (forced braking, states,
// blink phase), the PZB keys and train types, and the relay Indusi kinds at
// their magnets, stepped on the test clock.
#include <gtest/gtest.h>

#include <cmath>

#include "../FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "foundation/RovuEingabeEreignis.h"
#include "sound/RovuSoundDaten.h"
#include "run/Fahrtenschreiber.h"
#include "track/Streckenvorschau.h"

namespace {

using fsttest::TFstTestLauf;

// Speeds are handed over in m/s while the tables and limits here are in km/h; a figure in km/h
// times this gives m/s, so 120 * kmh is 33.33.
constexpr float kmh = 1.0f / 3.6f;

// A relay Indusi of kind T with its train data set, stepped `dt` seconds a
// step with the clock moving on.
template <class T>
struct Indusi {
  // Leaves the PZB ready to be stepped: step length set, train data in, direction switch at 35,
  // which means in operation. With the defaults that is type U, brh 120 and steps of 0.1 s.
  explicit Indusi(const std::string& zugart = "U", float dt = 0.1f, float brh = 120) : dt_(dt) {
    lauf.Schritt(dt);
    // As the train hands them over.
    TIndusiLZBParameter daten;
    // The brake percentage matters only when `zugart` is empty, because then the type is derived
    // from it: 120 lies above 110 and gives O.
    daten.BRH = static_cast<uint16_t>(brh);
    daten.BRA = 9;
    // Also links the recorder and the look-ahead. Forced brakings are entered in `schreiber`, and
    // the speed for the 500 Hz check shows up in `vorschau.PZBGeschw`.
    pzb.ZugdatenSetzen(zugart, daten, &schreiber, &vorschau, 0, true);
    pzb.GroessenUebernehmen({}, 35);
  }
  // One supervision step at `v` km/h with the brake pipe at `hll` bar.
  void Schritt(float v, float hll = 5.0f, bool autopilot = false) {
    // The step is supervised at the present time and the clock moves on afterwards, so the first
    // step after a magnet still runs at the moment of the magnet. Code that sets the clock itself
    // must set it again after calling this.
    TFstSchritt s;
    s.Autopilot = autopilot;
    s.Geschwindigkeit = v * kmh;
    s.DruckHll = hll;
    pzb.Ueberwachen(s);
    lauf.Warten(dt_);
  }
  // Steps for `sekunden` at `v` km/h.
  void Fahren(float sekunden, float v, float hll = 5.0f) {
    // Rounded, not truncated: a float quotient just below a whole number would otherwise cost a
    // step, and the tests that count to an exact second depend on the number of steps.
    const int n = static_cast<int>(std::lround(sekunden / dt_));
    for (int i = 0; i < n; ++i) Schritt(v, hll);
  }
  // Takes effect at once, between two steps. A check that depends on speed or autopilot uses what
  // the last Schritt handed over, so that step has to come first.
  void Magnet(int32_t hz) { pzb.EreignisVerarbeiten({hz, 0, ""}); }
  // Sent with AktionAuf, where the command alone tells pressing from letting go; the value 0 plays
  // no part. A key stays held until its Up command arrives.
  void Taste(uint8_t kommando) { pzb.Eingabe(15, AktionAuf, 0, kommando); }

  // The order of these members matters: `pzb` is given pointers to `schreiber` and `vorschau`, so
  // it is declared after them and destroyed before them.
  TFstTestLauf lauf;
  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  T pzb;
  float dt_;
};

// ---- train data ----

TEST(Zugsicherungsdaten, TrainTypeAndLookAheadDistanceFollowTheirThresholds) {
  // Both sides of each threshold: up to 65 is U, 66 to 110 is M, from 111 on is O. The last row
  // separates the two classes: with BRH 150 and BRA 3 the plain Indusi still takes O, while the
  // computer-controlled one falls back to U because of its BRA.
  struct {
    float brh;
    uint16_t bra;
    uint8_t indusi, rechner;
  } const zugarten[] = {{65, 9, ZugartU, ZugartU}, {66, 9, ZugartM, ZugartM}, {110, 9, ZugartM, ZugartM},
                        {111, 9, ZugartO, ZugartO}, {150, 3, ZugartO, ZugartU}};
  for (const auto& f : zugarten) {
    TIndusiParameter p;
    p.ZugartBestimmen(f.brh);
    EXPECT_EQ(p.Zugart, f.indusi) << f.brh;
    TIndusiRechnergesteuertParameter r;
    r.BRA = f.bra;
    r.ZugartBestimmen(f.brh);
    EXPECT_EQ(r.Zugart, f.rechner) << f.brh << " BRA " << f.bra;
  }
  // Below a BRH of 60 there is no look-ahead at all, whatever the VMZ. At 60 the distance is 7000
  // at VMZ 100 and 9900 at 101; at 70 it is 4000 at VMZ 160, 7000 at 200 and 9900 at 201. The row
  // with 69 shows that the better steps begin only at 70.
  struct {
    uint16_t brh, vmz, weite;
  } const weiten[] = {{59, 300, 0},     {60, 100, 7000}, {60, 101, 9900}, {70, 160, 4000},
                      {70, 200, 7000}, {70, 201, 9900}, {69, 100, 7000}};
  for (const auto& f : weiten) {
    TIndusiLZBParameter p;
    p.BRH = f.brh;
    p.VMZ = f.vmz;
    p.VorausschauweiteBerechnen();
    EXPECT_EQ(p.Vorausschauweite, f.weite) << f.brh << "/" << f.vmz;
  }
}

TEST(Zugsicherungsdaten, ACopyTakesWhatBothClassesHave) {
  TIndusiLZBParameter quelle;
  quelle.BRH = 123;
  quelle.Zugart = ZugartO;
  quelle.VMZ = 160;
  quelle.Datenquelle = 2;
  quelle.Vorausschauweite = 4000;
  quelle.TfNummer = "4711";
  TIndusiLZBParameter ziel;
  // Source and target are of the same class here, so the fields of the higher class come across as
  // well.
  ziel.Zuweisen(quelle);
  EXPECT_EQ(ziel.BRH, 123);
  EXPECT_EQ(ziel.VMZ, 160);
  EXPECT_EQ(ziel.Datenquelle, 2);
  EXPECT_EQ(ziel.Vorausschauweite, 4000);
  EXPECT_EQ(ziel.TfNummer, "4711");
  // From a lower class the higher fields stay.
  TIndusiParameter niedrig;
  niedrig.BRH = 55;
  ziel.Zuweisen(niedrig);
  EXPECT_EQ(ziel.BRH, 55);
  // The type belongs to the fields both classes have. `niedrig` was never given one, so its unset
  // value is what the copy leaves: Zuweisen doesn't skip fields that were not filled in.
  EXPECT_EQ(ziel.Zugart, ZugartKeine);
  EXPECT_EQ(ziel.VMZ, 160);
  EXPECT_EQ(ziel.TfNummer, "4711");
}

TEST(Zugsicherungsdaten, AValueAboveSixteenBitsIsReportedAndTheRestOfTheFileRead) {
  TFstTestLauf lauf;
  // Two attributes don't fit 16 unsigned bits, 70000 being too large and -3 negative. The valid
  // ones stand between and after them, so a reader that gave up at the first bad value would miss
  // ZL, BRA and the numbers.
  lauf.Ordner.write("daten.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Zugsicherungsparameter\" "
                    "Version=\"A.1\" MinVersion=\"A.0\"/>\n<Zugsicherungsparameter VMZ=\"70000\" BRH=\"-3\" ZL=\"250\" "
                    "BRA=\"7\" Zugnummer=\"RE 12\" TfNummer=\"88\"/>\n</Rovu>\n");
  testsupport::MeldungsMitschnitt meldungen;
  TIndusiLZBParameter p;
  p.LadenDatei(Datenverzeichnis, "daten.xml", nullptr);
  EXPECT_EQ(p.VMZ, 100);  // the default stays
  // -3 is not wrapped round to 65533; the field keeps its default just as VMZ does.
  EXPECT_EQ(p.BRH, 40);
  EXPECT_EQ(p.ZL, 250);
  EXPECT_EQ(p.BRA, 7);
  EXPECT_EQ(p.Zugnummer, "RE 12");
  EXPECT_EQ(p.TfNummer, "88");
  int warnungen = 0;
  for (const auto& m : meldungen.Eintraege()) {
    // Counted by severity and by the quoted value, so that other messages can't stand in for a
    // missing one. One warning is expected for each of the two bad values.
    if (m.schwere == 2 && (m.text.find("70000") != std::string::npos || m.text.find("-3") != std::string::npos)) {
      ++warnungen;
    }
  }
  EXPECT_EQ(warnungen, 2);
}

// ---- processes ----

TEST(Zugsicherungsprozess, MarginsAndTheEndOfCabSignallingAsNoLimit) {
  // The margin grows in steps whose thresholds are speeds in m/s: it changes between 33.32 and
  // 33.33 (about 120 km/h), between 44.43 and 44.44 (160) and between 55.55 and 55.56 (200). For
  // 33.33 m/s it is 11.75 km/h or 3.26 m/s, so supervision begins at 36.59 m/s.
  struct {
    float vSoll, zuschlagKmh;
  } const faelle[] = {{33.32f, 8.75f}, {33.33f, 11.75f}, {44.43f, 11.75f}, {44.44f, 15},
                      {55.55f, 15},    {55.56f, 18.75f}, {66.67f, 20}};
  for (const auto& f : faelle) {
    EXPECT_NEAR(TLZBProzess::Ueberwachungsgeschwindigkeit(f.vSoll), f.vSoll + f.zuschlagKmh * kmh, 1e-4) << f.vSoll;
  }
  // A permitted speed computed from km/h must land on the upper side of the threshold: 120 km/h is
  // 33.333 m/s and gets 11.75, giving 131.75 km/h and not 128.75.
  EXPECT_NEAR(TLZBProzess::Ueberwachungsgeschwindigkeit(120 * kmh), 120 * kmh + 11.75f * kmh, 1e-4);

  fahrzeugtest::TTestLauf lauf(0.5f);
  TLZBProzess p;
  // Outside operation only the way grows.
  for (uint8_t zustand : {uint8_t{0}, uint8_t{2}}) {
    // 20 m/s is twice the permitted 10, so the missing overspeed is due to the state alone. A
    // vWarn of -1 stands for no warning speed.
    p.Info->vSoll = 10;
    p.Schritt(false, false, 20, 5, false, zustand, false);
    EXPECT_FALSE(p.Info->Ueberschreitung);
    EXPECT_EQ(p.Info->vWarn, -1.0f);
  }
  // Two calls of 0.5 s at 20 m/s, 10 m each: the distance is counted in states 0 and 2 as well.
  EXPECT_FLOAT_EQ(p.Weg, 20);
  // The same call with state 3 and vSoll still at 10: now the overspeed is noticed and braking is
  // requested.
  p.Schritt(false, false, 20, 5, false, 3, false);
  EXPECT_TRUE(p.Info->Ueberschreitung);
  EXPECT_TRUE(p.Info->Bremsanforderung);
  // No permitted speed (none, or the end of cab signalling) is no speed to
  // exceed: a marker plus 5 km/h would brake every moving train.
  for (float ohne : {-1.0f, -2.0f}) {
    p.Info->vSoll = ohne;
    p.Schritt(false, false, 20, 5, false, 3, false);
    EXPECT_FALSE(p.Info->Ueberschreitung) << ohne;
    EXPECT_FALSE(p.Info->Bremsanforderung) << ohne;
    EXPECT_EQ(p.Info->vWarn, -1.0f);
  }
}

// ---- the base ----

TEST(ZugsicherungBasis, SwitchingOffActsAtTheNextChangeOfState) {
  // Schalten only records the wish; the state itself changes when it is next set. Until then the
  // PZB goes on as before, which is why the state is checked straight after the call too.
  Indusi<TIndusiI60> i;
  EXPECT_EQ(i.pzb.Zustand, ZugsicherungInBetrieb);
  i.pzb.Schalten(1);
  EXPECT_EQ(i.pzb.Zustand, ZugsicherungInBetrieb);
  // Operation (3) is asked for and Off comes back: the recorded switching-off outranks the state
  // requested.
  EXPECT_EQ(i.pzb.ZustandSetzen(3), ZugsicherungAus);
  // The direction switch re-applies the state each step: it stays off.
  i.Schritt(50);
  EXPECT_EQ(i.pzb.Zustand, ZugsicherungAus);
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeAus);
  // Lifts the switching-off. The next step can then carry out what the direction switch, still at
  // 35, has been asking for.
  i.pzb.Schalten(2);
  i.Schritt(50);
  EXPECT_EQ(i.pzb.Zustand, ZugsicherungInBetrieb);
  // The code reports the state the step began with.
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeAus);
  // The code lags the state by one step, so a second step is needed before it reads normal.
  i.Schritt(50);
  EXPECT_EQ(i.pzb.Zustandscode, IndusiCodeNormal);
}

TEST(ZugsicherungBasis, ForcedBrakingMarksAChangedCodeAndEntersEveryReason) {
  Indusi<TIndusiI60> i;
  // Cleared first, so that the mark seen next can only come from ZwangsbremsungSetzen.
  i.pzb.GeaendertZuruecksetzen();
  i.pzb.ZwangsbremsungSetzen(4, "erster");
  EXPECT_TRUE(i.pzb.Geaendert());
  i.pzb.GeaendertZuruecksetzen();
  // Same code, new reason: the change mark stays clear because it follows the code, yet the reason
  // is replaced and the recorder gets a second entry.
  i.pzb.ZwangsbremsungSetzen(4, "zweiter");
  EXPECT_FALSE(i.pzb.Geaendert());
  EXPECT_EQ(i.pzb.Zwangsbremsgrund(), "zweiter");
  EXPECT_EQ(i.pzb.Statustext(), "zweiter\r\n");
  ASSERT_EQ(i.schreiber.Eintraege.size(), 2u);
  EXPECT_EQ(i.schreiber.Eintraege[1]->FahrtTyp, FahrtTypZwangsbremsung);
  EXPECT_EQ(i.schreiber.Eintraege[1]->FahrtText, "zweiter");
  TBediendaten bd;
  i.pzb.BediendatenSchreiben(bd);
  EXPECT_EQ(bd.Zwangsbremsung, 1);
  i.pzb.ZwangsbremsungLoesen();
  EXPECT_TRUE(i.pzb.Geaendert());
  EXPECT_EQ(i.pzb.Statustext(), "");
  // Starts from an empty record so that the 1 written above can't carry over into this check.
  bd = TBediendaten{};
  i.pzb.BediendatenSchreiben(bd);
  EXPECT_EQ(bd.Zwangsbremsung, 0);
  // Before the train data have linked a recorder nothing is entered.
  TIndusiI60 ohne;
  ohne.ZwangsbremsungSetzen(1, "x");
  EXPECT_EQ(ohne.Zwangsbremscode, 1);
}

TEST(ZugsicherungBasis, LampsBlinkWithTheSimulatedClock) {
  Indusi<TIndusiI60> i;
  TMelderDX lampe;
  // LeuchtmelderSetzen hands the lamp's value back through this variable as well. It is shared by
  // the cases, so each call begins with the value the previous case left.
  uint8_t zustand = 0;
  // Mode 1 is steadily on. Mode 2 is lit in the first half of each second and mode 3 in the second
  // half, so the two alternate; the change falls exactly at 500 ms. Mode 0 and the unknown mode 7
  // stay dark.
  struct {
    double ms;
    uint8_t modus, wert;
  } const faelle[] = {{0, 2, 1},   {499, 2, 1}, {500, 2, 0}, {999, 2, 0}, {1000, 2, 1},
                      {499, 3, 0}, {500, 3, 1}, {500, 1, 1}, {100, 0, 0}, {100, 7, 0}};
  for (const auto& f : faelle) {
    // A whole day as the base: its milliseconds are exact.
    i.lauf.Uhr(46000 + f.ms / 86400000.0);
    i.Schritt(0);
    // Set again because Schritt has moved the clock on by 0.1 s; the 499 ms case would otherwise
    // be read at 599 ms, in the other half of the second.
    i.lauf.Uhr(46000 + f.ms / 86400000.0);
    i.pzb.ZustandSetzen(3);
    TFstSchritt s;
    // Called by its qualified name so that only the base's part runs and takes the blink phase
    // from the clock just set. Going through Schritt would move the clock once more.
    i.pzb.TZugsicherungBasis::Ueberwachen(s);
    i.pzb.LeuchtmelderSetzen(&lampe, f.modus, "", zustand);
    EXPECT_EQ(zustand, f.wert) << f.ms << " ms, mode " << int(f.modus);
    EXPECT_EQ(lampe.Wert, f.wert);
  }
}

// The PZB is rendered bare, without train data, bound elements or a start, and even then no
// message may come out.
TEST(ZugsicherungBasis, RenderingReportsNothingTheUserSees) {
  testsupport::MeldungsMitschnitt meldungen;
  TIndusiI54 pzb;
  pzb.Render();
  EXPECT_EQ(meldungen.Anzahl(), 0u);
}

// ---- PZB base ----

TEST(IndusiBasis, KeysOfTheOwnGroupAndClicksOnTheirElements) {
  Indusi<TIndusiI60> i;
  TMelderDX wachsam, frei, befehl;
  // Elements are matched by name, so both sides get the same name before MelderBinden is called.
  wachsam.Name = i.pzb.NameWachsam = "W";
  frei.Name = i.pzb.NameFrei = "F";
  befehl.Name = i.pzb.NameBefehl = "B";
  for (TMelderDX* m : {&wachsam, &frei, &befehl}) i.pzb.MelderBinden(m);
  // The rows build on one another: the keys keep their state from row to row, so Wachsam from row
  // 1 is still held in row 2. With AktionAuf the command decides and the value 0 is ignored; with
  // AktionZustand and AktionAchse a value of 0 lets the key go even though the command is a Down
  // one, and 1 presses it.
  struct {
    uint8_t gruppe, aktion;
    int32_t wert;
    uint8_t kommando;
    bool w, f, b;
  } const faelle[] = {
      {15, AktionAuf, 0, PZBWachsamDown, true, false, false},
      {15, AktionAuf, 0, PZBBefehlDown, true, false, true},
      {15, AktionZustand, 0, PZBWachsamDown, false, false, true},  // state 0: let go
      {15, AktionAchse, 0, PZBBefehlDown, false, false, false},
      {15, AktionZustand, 1, PZBFreiDown, false, true, false},
      {14, AktionAuf, 0, PZBWachsamDown, false, true, false},  // another group
      {15, AktionAuf, 0, PZBFreiUp, false, false, false},
  };
  for (const auto& f : faelle) {
    i.pzb.Eingabe(f.gruppe, f.aktion, f.wert, f.kommando);
    EXPECT_EQ(i.pzb.Wachsam, f.w) << int(f.kommando);
    EXPECT_EQ(i.pzb.Frei, f.f) << int(f.kommando);
    EXPECT_EQ(i.pzb.Befehl, f.b) << int(f.kommando);
    // The bound elements move along with keyboard input, so the cab shows the key that is held.
    EXPECT_EQ(wachsam.Wert, f.w ? 1.0f : 0.0f);
    EXPECT_EQ(frei.Wert, f.f ? 1.0f : 0.0f);
  }
  // Listening to another group: keyboard events of group 15 go by, clicks
  // on the elements still count.
  i.pzb.Tastaturzuordnung = 3;
  i.Taste(PZBWachsamDown);
  EXPECT_FALSE(i.pzb.Wachsam);
  i.pzb.MelderEreignis(&wachsam, true, true);
  EXPECT_TRUE(i.pzb.Wachsam);
  i.pzb.MelderEreignis(&wachsam, true, false);
  EXPECT_FALSE(i.pzb.Wachsam);
  // Once unbound, a click on the same element no longer reaches the key, although element and PZB
  // still carry the same name.
  i.pzb.MelderLoesen();
  i.pzb.MelderEreignis(&wachsam, true, true);
  EXPECT_FALSE(i.pzb.Wachsam);
}

// The name matches, but the element is a pointer instrument where an indicator is needed. The
// binding stays null and one message of severity 2 quotes the element's name; an element of the
// right class still binds afterwards.
TEST(IndusiBasis, AnElementOfAnotherClassIsReportedAndNotBound) {
  TIndusiI60 pzb;
  pzb.NameWachsam = "W";
  pzb.NameLM1000Hz = "L";
  TZeigerinstrumentDX zeiger;
  zeiger.Name = "W";
  testsupport::MeldungsMitschnitt meldungen;
  pzb.MelderBinden(&zeiger);
  EXPECT_EQ(pzb.ElementWachsam, nullptr);
  ASSERT_EQ(meldungen.Anzahl(), 1u);
  EXPECT_EQ(meldungen.Eintraege()[0].schwere, 2);
  EXPECT_TRUE(meldungen.Enthaelt("\"W\""));
  TMelderDX lampe;
  lampe.Name = "L";
  pzb.MelderBinden(&lampe);
  EXPECT_EQ(pzb.LM1000Hz, &lampe);
}

TEST(IndusiBasis, TrainTypesOnlyWhereEnabled) {
  TIndusiI60 pzb;
  TTextListe liste;
  pzb.ZugartenAuflisten(liste, true);
  EXPECT_EQ(liste, (TTextListe{"O", "M", "U"}));
  // The bits of Zugarten lock types, so 0 means that all are enabled.
  pzb.Zugarten = ZugartOGesperrt | ZugartMGesperrt;
  pzb.ZugartenAuflisten(liste, true);
  EXPECT_EQ(liste, (TTextListe{"U"}));
  // With false the locks are ignored and the list is complete again.
  pzb.ZugartenAuflisten(liste, false);
  EXPECT_EQ(liste.size(), 3u);
  TStreckenvorschau vorschau;
  TIndusiLZBParameter daten;
  pzb.ZugdatenSetzen("U", daten, nullptr, &vorschau, 0, true);
  EXPECT_EQ(pzb.Zugart, ZugartU);
  // O is locked here, so the request is passed over and U from the previous call stays.
  pzb.ZugdatenSetzen("O", daten, nullptr, &vorschau, 0, true);
  EXPECT_EQ(pzb.Zugart, ZugartU);
  // A desk's data change the type but not the speeds.
  pzb.Zugarten = 0;
  daten.Zugart = ZugartO;
  // Unlike ZugdatenSetzen, this leaves the limits alone: the type becomes O, but the 500 Hz speed
  // stays at the 40 km/h of U and doesn't rise to the 65 of O, in the look-ahead as well.
  pzb.ParameterSetzen(daten);
  EXPECT_EQ(pzb.Zugart, ZugartO);
  EXPECT_FLOAT_EQ(pzb.v500Hz, 40 * kmh);
  EXPECT_FLOAT_EQ(vorschau.PZBGeschw, 40 * kmh);
}

TEST(IndusiBasis, TheHornSoundsForForcedBrakingUnlessSpeechIsUsed) {
  for (bool sprache : {false, true}) {
    Indusi<TIndusiI60> i("O");
    i.pzb.Hupe = std::make_unique<TSoundDatenKlasse>();
    i.pzb.Hupe->Sounddaten.Datei.Dateiname = "hupe.wav";
    i.pzb.Sprachausgabe = sprache;
    // The horn has to be in place before this call, which gives it its sound index. That happens
    // with speech output too; only the playing is left out then.
    i.pzb.Starten(false);
    ASSERT_EQ(i.pzb.HupenIndex, 0);
    i.Schritt(50);
    i.Magnet(2000);
    i.Schritt(50);
    EXPECT_EQ(i.pzb.Zwangsbremscode, Zwangsbremsung2000Hz);
    EXPECT_EQ(i.lauf.Sounds.gespielt.size(), sprache ? 0u : 1u) << sprache;
  }
}

// Reverse running after a 2000 Hz braking: the horn is wanted outside
// operation and sounds on, started once and not again every step.
TEST(IndusiBasis, AHornWantedOutsideOperationSoundsOnWithoutRestarting) {
  Indusi<TIndusiI60> i("O");
  i.pzb.Hupe = std::make_unique<TSoundDatenKlasse>();
  i.pzb.Hupe->Sounddaten.Datei.Dateiname = "hupe.wav";
  i.pzb.Starten(false);
  i.Schritt(20);
  i.Magnet(2000);
  // The switch goes to reverse before any step has run after the magnet, so the horn is first
  // wanted when the PZB is already leaving operation.
  i.pzb.GroessenUebernehmen({}, 38);
  // Eleven steps with the horn wanted throughout: a restart in each step would show as eleven
  // sounds played instead of one.
  for (int n = 0; n < 11; ++n) i.Schritt(0);
  EXPECT_EQ(i.pzb.Zustand, ZugsicherungRueckwaerts);
  EXPECT_EQ(i.pzb.Zwangsbremscode, Zwangsbremsung2000Hz);
  EXPECT_EQ(i.lauf.Sounds.gespielt.size(), 1u);
}

TEST(IndusiBasis, TheDirectionSwitchSetsTheState) {
  Indusi<TIndusiI60> i;
  TMelderDX lampe;
  lampe.Name = i.pzb.NameLM1000Hz = "L";
  i.pzb.MelderBinden(&lampe);
  // 37 switches off, 38 is reverse running, 35 and 36 are operation. A position that isn't known,
  // here 99, counts as operation as well and doesn't switch the protection off.
  struct {
    uint8_t schalter, zustand;
    uint16_t code;
  } const faelle[] = {{37, 0, IndusiCodeAus}, {38, 1, IndusiCodeRueckwaerts}, {36, 3, IndusiCodeNormal},
                      {99, 3, IndusiCodeNormal}, {35, 3, IndusiCodeNormal}};
  for (const auto& f : faelle) {
    i.pzb.GroessenUebernehmen({}, f.schalter);
    // Two steps for each position: the first takes the new state, the second reports it in the
    // code.
    i.Schritt(10);
    i.Schritt(10);
    EXPECT_EQ(i.pzb.Zustand, f.zustand) << int(f.schalter);
    EXPECT_EQ(i.pzb.Zustandscode, f.code) << int(f.schalter);
  }
  // Reverse running blinks the 1000 Hz lamp.
  i.pzb.GroessenUebernehmen({}, 38);
  // Twenty steps of 0.1 s span two whole blink periods, so both the lit and the dark half are
  // bound to be seen.
  bool an = false, aus = false;
  for (int n = 0; n < 20; ++n) {
    i.Schritt(10);
    an = an || lampe.Wert == 1;
    aus = aus || lampe.Wert == 0;
  }
  EXPECT_TRUE(an && aus);
}

// ---- relay kinds ----

template <class T>
void ZugdatenPruefen(const char* art, uint8_t zugart, float v500, float vEnde, int32_t dauer) {
  // Built anew for each call, so that no limits of an earlier type remain. The harness supplies
  // brh 120 and BRA 9.
  Indusi<T> i(art);
  EXPECT_EQ(i.pzb.Zugart, zugart) << art;
  EXPECT_FLOAT_EQ(i.pzb.v500Hz, v500 * kmh) << art;
  EXPECT_FLOAT_EQ(i.pzb.v1000HzEnde, vEnde * kmh) << art;
  EXPECT_EQ(i.pzb.Dauer1000Hz, dauer) << art;
  EXPECT_FLOAT_EQ(i.vorschau.PZBGeschw, v500 * kmh) << art;
}

TEST(IndusiRelais, EachKindTakesTheValuesOfItsTrainType) {
  // The arguments after the type text are the expected type, the 500 Hz speed, the end speed after
  // a 1000 Hz magnet, both in km/h, and the 1000 Hz time in seconds.
  ZugdatenPruefen<TIndusiI54>("U", ZugartU, 40, 60, 34);
  ZugdatenPruefen<TIndusiI54>("O", ZugartKeine, 40, 60, 34);  // one type only: the U row stays
  ZugdatenPruefen<TIndusiI60>("O", ZugartO, 65, 95, 20);
  ZugdatenPruefen<TIndusiI60>("M", ZugartM, 50, 75, 26);
  ZugdatenPruefen<TIndusiI60>("U", ZugartU, 40, 60, 34);
  // This kind has no type U, as its list below shows, and takes the M row for it.
  ZugdatenPruefen<TPZB60>("U", ZugartM, 50, 70, 26);
  ZugdatenPruefen<TPZB60>("O", ZugartO, 65, 90, 20);
  ZugdatenPruefen<TIndusiI60M>("U", ZugartU, 10, 25, 45);
  // Like the I54, this kind has one row of values: asked for O it reports no type but keeps
  // supervising with the values of U.
  ZugdatenPruefen<TIndusiI60M>("O", ZugartKeine, 10, 25, 45);
  ZugdatenPruefen<TIndusiI60DR>("U", ZugartU, 40, 50, 34);
  ZugdatenPruefen<TIndusiI60DR>("M", ZugartM, 50, 65, 26);
  ZugdatenPruefen<TIndusiI60DR>("O", ZugartO, 65, 90, 20);
  // Without a type text the brake percentage decides.
  ZugdatenPruefen<TIndusiI60>("", ZugartO, 65, 95, 20);
  TTextListe liste;
  TPZB60 pzb60;
  pzb60.ZugartenAuflisten(liste, true);
  EXPECT_EQ(liste, (TTextListe{"O", "M"}));
}

TEST(IndusiRelais, AnUnacknowledgedThousandHertzMagnetBrakesAfterFourSeconds) {
  // A step of 0.25 s takes the count exactly to 0: that is run out too.
  for (float dt : {0.1f, 0.25f, 0.3f}) {
    Indusi<TIndusiI60> i("O", dt);
    i.Magnet(1000);
    float t = 0;
    // The limit of 10 s only ends the loop if no braking comes; the checks below then fail on the
    // code.
    while (i.pzb.Zwangsbremscode == 0 && t < 10) {
      i.Schritt(60);
      t += dt;
    }
    EXPECT_EQ(i.pzb.Zwangsbremscode, ZwangsbremsungWachsam) << dt;
    EXPECT_GT(t, 4.0f) << dt;
    // Up to two steps of delay are allowed because the count is looked at only once a step; for
    // 0.25 s the braking must come after 4.0 s and by 4.5 s. The small extra covers the rounding
    // of the summed floats.
    EXPECT_LE(t, 4.0f + 2 * dt + 1e-3f) << dt;
    EXPECT_EQ(i.pzb.Zwangsbremsgrund(), "Indusi Wachsam");
    EXPECT_EQ(i.schreiber.Eintraege.size(), 1u);
  }
  // Wachsam in the step at 4 s is in time.
  Indusi<TIndusiI60> i("O", 0.25f);
  i.Magnet(1000);
  // 15 steps of 0.25 s. With the key pressed now, the 16th step, the one that completes 4 s, is
  // the first to see it.
  i.Fahren(3.75f, 60);
  i.Taste(PZBWachsamDown);
  i.Fahren(2, 60);
  EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
}

TEST(IndusiRelais, TheThousandHertzEndSpeedIsCheckedOnceWhenItsTimeRunsOut) {
  TMelderDX lampe;
  struct {
    float vEnde;
    uint16_t code;
  } const faelle[] = {{100, Zwangsbremsung1000Hz}, {95, 0}, {90, 0}};
  // Each case gets a new Indusi, while the lamp outlives them all and is bound again by name.
  for (const auto& f : faelle) {
    Indusi<TIndusiI60> i("O", 0.25f);
    lampe.Name = i.pzb.NameLM1000Hz = "L";
    i.pzb.MelderBinden(&lampe);
    i.Magnet(1000);
    i.Schritt(100);
    i.Taste(PZBWachsamDown);
    i.Schritt(100);
    i.Taste(PZBWachsamUp);
    i.Schritt(100);
    EXPECT_EQ(lampe.Wert, 1);  // latched once acknowledged
    // 20 s in all at 100 km/h, then the end speed.
    i.Fahren(20 - 0.75f - 0.25f, 100);
    EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
    // The one step that decides: 100 km/h brakes, while 95, exactly the limit, passes.
    i.Schritt(f.vEnde);
    EXPECT_EQ(i.pzb.Zwangsbremscode, f.code) << f.vEnde;
    if (f.code) {
      EXPECT_EQ(i.pzb.Zwangsbremsgrund(), "Indusi angehängte Geschw.-Prüfung (max. 95 km/h)");
    }
    // Once only: a later overspeed is not checked again.
    i.pzb.ZwangsbremsungLoesen();
    i.Fahren(5, 120);
    EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
    i.Schritt(120);
    EXPECT_EQ(lampe.Wert, 0);
  }
}

TEST(IndusiRelais, FiveHundredAndTwoThousandHertzMagnets) {
  struct {
    int32_t hz;
    float v;
    bool befehl, autopilot;
    uint16_t code;
    const char* grund;
  } const faelle[] = {
      {500, 65, false, false, 0, ""},  // exactly at the limit
      {500, 65.1f, false, false, Zwangsbremsung500Hz, "Indusi 500 Hz (max. 65 km/h)"},
      {2000, 10, false, false, Zwangsbremsung2000Hz, "Indusi 2000 Hz"},
      {2000, 10, true, false, 0, ""},
      {2000, 10, false, true, 0, ""},
  };
  for (const auto& f : faelle) {
    Indusi<TIndusiI60> i("O");
    // Hands over the speed and the autopilot flag that the magnet is judged by.
    i.Schritt(f.v, 5, f.autopilot);
    if (f.befehl) i.Taste(PZBBefehlDown);
    // The result is read without another step: these two magnets brake at the moment they are
    // passed, whereas the 1000 Hz magnet starts a time.
    i.Magnet(f.hz);
    EXPECT_EQ(i.pzb.Zwangsbremscode, f.code) << f.hz << " " << f.v;
    EXPECT_EQ(i.pzb.Zwangsbremsgrund(), f.grund);
    if (f.code) {
      // Forced braking holds the look-ahead at 0.
      i.Schritt(f.v);
      EXPECT_EQ(i.vorschau.Beschraenkung, 0.0f);
    }
  }
}

TEST(IndusiRelais, ReleaseFollowsTheRuleOfTheKind) {
  // I54: Frei once the brake pipe is below 2.2 bar.
  {
    // The key is held over both steps, so the pressure alone decides: nothing at 2.3 bar, release
    // at 2.1 bar, with no waiting time.
    Indusi<TIndusiI54> i("U");
    i.pzb.ZwangsbremsungSetzen(4, "x");
    i.Taste(PZBFreiDown);
    i.Schritt(0, 2.3f);
    EXPECT_EQ(i.pzb.Zwangsbremscode, 4);
    i.Schritt(0, 2.1f);
    EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
  }
  // I60 family: Frei more than 6 s after the pipe was last above 2 bar.
  for (bool pzb60 : {false, true}) {
    // Both kinds are built in each pass, but only the one under test is stepped and checked.
    Indusi<TIndusiI60> i60("O", 0.5f);
    Indusi<TPZB60> p60("O", 0.5f);
    TIndusiI60& pzb = pzb60 ? static_cast<TIndusiI60&>(p60.pzb) : i60.pzb;
    auto schritt = [&](float hll) { pzb60 ? p60.Schritt(0, hll) : i60.Schritt(0, hll); };
    schritt(5);
    pzb.ZwangsbremsungSetzen(4, "x");
    pzb.Eingabe(15, AktionAuf, 0, PZBFreiDown);
    schritt(2.1f);  // last above 2 bar now
    // With steps of 0.5 s these twelve run 0.5 to 6.0 s after the last reading above 2 bar.
    // Exactly 6 s is not yet enough; the 13th step, at 6.5 s, releases.
    for (int n = 0; n < 12; ++n) {
      schritt(1.5f);
      EXPECT_EQ(pzb.Zwangsbremscode, 4) << n;
    }
    schritt(1.5f);  // 6.5 s after
    EXPECT_EQ(pzb.Zwangsbremscode, 0);
  }
  // The autopilot releases at once; standing, it presses Frei itself.
  Indusi<TIndusiI60> i("O");
  i.pzb.ZwangsbremsungSetzen(4, "x");
  // The pipe stays at 5 bar, so neither pressure rule applies. The first step presses Frei, the
  // second releases the braking and the third lets the key go.
  i.Schritt(0, 5, true);
  EXPECT_TRUE(i.pzb.Frei);
  i.Schritt(0, 5, true);
  EXPECT_EQ(i.pzb.Zwangsbremscode, 0);
  i.Schritt(0, 5, true);
  EXPECT_FALSE(i.pzb.Frei);
}

TEST(IndusiRelais, TrainTypeLampsNeedAChargedBrakePipe) {
  Indusi<TIndusiI60> i("M");
  TMelderDX o, m, u, z;
  o.Name = i.pzb.NameLMZugart[0] = "O";
  m.Name = i.pzb.NameLMZugart[1] = "M";
  u.Name = i.pzb.NameLMZugart[2] = "U";
  for (TMelderDX* l : {&o, &m, &u}) i.pzb.MelderBinden(l);
  i.Schritt(0, 5);
  // Each lamp has its own decimal place, so 10 means that M is lit and both O and U are dark.
  EXPECT_EQ(o.Wert + m.Wert * 10 + u.Wert * 100, 10);
  i.Schritt(0, 2.2f);
  EXPECT_EQ(m.Wert, 0);
  // The I54 has a single type lamp instead of three. It goes dark when the protection is switched
  // off, even with the pipe still at 5 bar.
  Indusi<TIndusiI54> j("U");
  z.Name = j.pzb.NameLMZugart = "Z";
  j.pzb.MelderBinden(&z);
  j.Schritt(0, 5);
  EXPECT_EQ(z.Wert, 1);
  j.pzb.GroessenUebernehmen({}, 37);
  j.Schritt(0, 5);
  EXPECT_EQ(z.Wert, 0);
}

// ---- in the cab ----

// A PZB that brakes followed by a Trainguard that does not: the cab reports
// the PZB's reason, not the empty one of the last function.
TEST(ZugsicherungImFuehrerstand, TheForcedBrakingReasonIsThatOfTheFunctionThatBrakes) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<IndusiI60/>\n<Trainguard/>\n");
  ASSERT_EQ(fst.Funktionen.size(), 2u);
  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  // The order follows that of a run: train data, step length, direction switch, then one computed
  // step. Only after that is the Indusi in operation when the magnet comes.
  fst.ZugdatenSetzen("O", TIndusiLZBParameter{}, &schreiber, 200, &vorschau, 0, true);
  lauf.Schritt(0.1f);
  fst.GroessenUebergeben({}, 35);
  fst.Berechnen(20, 20, 5, 0, &vorschau, false);
  EXPECT_EQ(fst.Zwangsbremsgrund(), "");
  fst.EreignisVerarbeiten({2000, 0, ""});
  EXPECT_EQ(fst.Zwangsbremsgrund(), "Indusi 2000 Hz");
}

TEST(ZugsicherungImFuehrerstand, CabFilesCreateTheKindsAndTheCabPassesItsOperationsOn) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  // Five kinds in a fixed order, which the indexes below rely on. The I54 is given no FktName and
  // falls back to its built-in name.
  lauf.Laden(fst,
             "<IndusiI54 LMZugart=\"Z\" LM1000Hz=\"L54\"/>\n<PZB60 FktName=\"PZB\" SchalterWachsam=\"W\" "
             "SchalterFrei=\"F\" SchalterBefehl=\"B\" LM1000Hz=\"L\" LMZugartO=\"O\" LMZugartM=\"M\" Sprachausgabe=\"1\">"
             "<SoundIndusiHupe><Datei Dateiname=\"Sound\\hupe.wav\"/></SoundIndusiHupe></PZB60>\n"
             "<IndusiI60/>\n<IndusiI60M/>\n<IndusiI60DR Zugarten=\"6\"/>\n");
  ASSERT_EQ(fst.Funktionen.size(), 5u);
  auto* i54 = dynamic_cast<TIndusiI54*>(fst.Funktionen[0].get());
  auto* pzb60 = dynamic_cast<TPZB60*>(fst.Funktionen[1].get());
  ASSERT_TRUE(i54 && pzb60);
  EXPECT_TRUE(dynamic_cast<TIndusiI60M*>(fst.Funktionen[3].get()));
  EXPECT_EQ(i54->Name, "Indusi I54");
  EXPECT_EQ(i54->NameLMZugart, "Z");
  EXPECT_EQ(pzb60->Name, "PZB");
  EXPECT_EQ(pzb60->NameLMZugart[1], "M");
  EXPECT_TRUE(pzb60->Sprachausgabe);
  ASSERT_TRUE(pzb60->Hupe);
  EXPECT_EQ(pzb60->Hupe->Sounddaten.Datei.Dateiname, "Sound\\hupe.wav");
  EXPECT_EQ(pzb60->Tastaturzuordnung, 15);

  // Every function's enabled types, one after the other into the same list:
  // the last one stands.
  TTextListe liste;
  fst.ZugartenAuflisten(liste);
  // The I60DR comes last, and its Zugarten of 6 leaves only O enabled.
  EXPECT_EQ(liste, (TTextListe{"O"}));

  TFahrtenschreiber schreiber;
  TStreckenvorschau vorschau;
  TIndusiLZBParameter daten;
  daten.BRA = 9;
  fst.ZugdatenSetzen("U", daten, &schreiber, 200, &vorschau, 0, true);
  EXPECT_EQ(i54->Zugart, ZugartU);
  // The same "U" reaches every function, and each turns it into a type it has: the PZB60 takes M.
  EXPECT_EQ(pzb60->Zugart, ZugartM);
  lauf.Schritt(0.1f);
  fst.GroessenUebergeben({}, 35);
  fst.Berechnen(20, 20, 5, 0, &vorschau, false);
  fst.EreignisVerarbeiten({2000, 0, ""});
  // One magnet reaches all five, and each adds its own line, ended by CR LF. They share one
  // recorder, so it gets five entries as well.
  EXPECT_EQ(fst.ZugsicherungStatustext(), "Indusi 2000 Hz\r\nIndusi 2000 Hz\r\nIndusi 2000 Hz\r\nIndusi 2000 Hz\r\n"
                                          "Indusi 2000 Hz\r\n");
  EXPECT_EQ(fst.Zwangsbremsgrund(), "Indusi 2000 Hz");
  EXPECT_EQ(schreiber.Eintraege.size(), 5u);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.Zwangsbremsung, 1);
  // Befehl from the keyboard reaches every kind.
  fst.EingabeVerteilen(15, AktionAuf, 0, PZBBefehlDown);
  EXPECT_TRUE(i54->Befehl && pzb60->Befehl);

  // The trainer switches protection off; the next step takes it.
  fst.ZugsicherungSchalten(1);
  // ZugsicherungSchalten doesn't change the state by itself; the computed step does, for switching
  // on again as well.
  fst.Berechnen(0, 0, 5, 0, &vorschau, false);
  EXPECT_EQ(i54->Zustand, ZugsicherungAus);
  fst.ZugsicherungSchalten(2);
  fst.Berechnen(0, 0, 5, 0, &vorschau, false);
  EXPECT_EQ(pzb60->Zustand, ZugsicherungInBetrieb);

  // A desk's train data: the type changes where it is enabled.
  TIndusiLZBParameter pult;
  pult.Zugart = ZugartO;
  fst.ZugsicherungsparameterSetzen(pult);
  EXPECT_EQ(pzb60->Zugart, ZugartO);
  // The I54 has only its one type, so the desk's O passes it by while the PZB60 changes.
  EXPECT_EQ(i54->Zugart, ZugartU);
  EXPECT_TRUE(pzb60->VollSenden);

  // Written and read again, the file is the same.
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "kopie.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand zweiter;
  zweiter.DateiLaden("kopie.ftd");
  ASSERT_EQ(zweiter.SpeichernDatei(Datenverzeichnis, "kopie2.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "kopie.ftd");
  // Compares two saves with a load between them, which shows up anything that reading loses or
  // changes.
  EXPECT_EQ(text, testsupport::readFile(lauf.Ordner / "kopie2.ftd"));
  // An attribute left out by both saves would still give equal files, so the text is also searched
  // for the values loaded at the start.
  for (const char* teil : {"<IndusiI54 LMZugart=\"Z\" LM1000Hz=\"L54\"", "<PZB60 LMZugartO=\"O\" LMZugartM=\"M\"",
                           "SchalterWachsam=\"W\"", "Sprachausgabe=\"1\"", "<SoundIndusiHupe", "<IndusiI60M",
                           "<IndusiI60DR Zugarten=\"6\""}) {
    EXPECT_NE(text.find(teil), std::string::npos) << teil << "\n" << text;
  }
}

}  // namespace
