/*
 * Checks the manager that hands out sounds by index and passes each call on to the sound behind
 * it. An index stands for one sound until all are freed together; a call with an unknown or freed
 * index answers false. Part of the tests run without an output device, where sounds are registered
 * and answer but stay silent. The others render through a loopback device and measure the recorded
 * level, covering late opening, pausing, freeing, position in space and general sounds that reach
 * their sound through the central object.
 */
#include "sound/RovuSoundVerwaltung.h"

#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "SoundTestGeraet.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/VerknuepfungsParameter.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"

using testsupport::PcmFormat;
using testsupport::Ton;

namespace {

// The tests without a device use another suite name, because GoogleTest does not allow TEST and
// TEST_F to share one suite.
class SoundVerwaltung : public testsupport::SoundGeraetTest {};

}  // namespace

TEST(SoundVerwaltungOhneGeraet, IndicesCountAndEveryCallAnswers) {
  TSoundVerwaltung v;
  EXPECT_FALSE(v.Verfuegbar());
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(v.SoundErzeugen(TSounddaten{}), n);
  v.SoundFreigeben(2);
  EXPECT_EQ(v.SoundHolen(2), nullptr);
  for (int32_t i : {0, 1, 3, 4}) EXPECT_TRUE(v.Abspielen(i)) << i;
  // Three kinds of invalid index: below the range, already freed, and one past the last.
  for (int32_t i : {-1, 2, 5}) {
    EXPECT_FALSE(v.Abspielen(i)) << i;
    EXPECT_FALSE(v.Stoppen(i)) << i;
    EXPECT_FALSE(v.LautstaerkeSetzen(i, 1)) << i;
    EXPECT_FALSE(v.PositionSetzen(i, {})) << i;
  }
  v.SoundFreigeben(2);  // nothing
  // The freed slot 2 is not filled again. Someone still holding the old index would otherwise
  // steer a different sound.
  EXPECT_EQ(v.SoundErzeugen(TSounddaten{}), 5);
  std::vector<std::string> liste;
  v.SoundListe(liste);
  // The list keeps a line for each index given out, so its line numbers match the indices.
  ASSERT_EQ(liste.size(), 6u);
  EXPECT_EQ(liste[2], "-");
  EXPECT_EQ(liste[0].rfind("Bereit: 0", 0), 0u) << liste[0];

  // The speech output is the same door.
  TSprachausgabe sprache(&v);
  // The first argument is the index of a sound, so the freed 2 and the unknown 9 are turned down
  // as above.
  EXPECT_TRUE(sprache.Sprechen(1, 2));
  EXPECT_FALSE(sprache.Sprechen(2, 2));
  EXPECT_TRUE(sprache.SprechenBeenden(3));
  EXPECT_FALSE(sprache.SprechenBeenden(9));

  // Pauses do not nest.
  v.AllePausieren();
  v.AllePausieren();
  EXPECT_TRUE(v.Pausiert());
  v.AlleFortsetzen();
  EXPECT_FALSE(v.Pausiert());

  v.AlleSoundsFreigeben();
  EXPECT_EQ(v.SoundHolen(0), nullptr);
  // Freeing all sounds at once also starts the numbering again, unlike freeing them singly.
  // Indices kept from before must not be used after it.
  EXPECT_EQ(v.SoundErzeugen(TSounddaten{}), 0);
}

// Walks over all sounds reach exactly the living ones, however the freed
// ones were spread (first, last, middle, the last again).
TEST(SoundVerwaltungOhneGeraet, WalksReachEveryLivingSoundAfterFreesInAnyOrder) {
  TSoundVerwaltung v;
  for (int n = 0; n < 8; ++n) v.SoundErzeugen(TSounddaten{});
  // Index 3 comes twice, and the second time must change nothing. That leaves 1, 2, 4 and 5 alive,
  // while the 8 slots remain.
  for (int32_t i : {0, 7, 3, 6, 3}) v.SoundFreigeben(i);
  EXPECT_EQ(v.Anzahl(), 8);
  EXPECT_EQ(v.AnzahlLebend(), 4);
  const int32_t neu = v.SoundErzeugen(TSounddaten{});
  EXPECT_EQ(neu, 8) << "a freed index stays dead";
  const std::vector<int32_t> lebend{1, 2, 4, 5, 8};
  // Ending the loop sets a mark on each living sound and the reset clears it, so a sound left out
  // by the walk would still show its mark.
  for (int32_t i : lebend) ASSERT_TRUE(v.LoopAbbrechen(i)) << i;
  v.AlleZuruecksetzen();
  for (int32_t i : lebend) EXPECT_FALSE(v.SoundHolen(i)->LoopAbbr()) << i;
  // Frees the newest sound and the first living one, then walks again over what remains.
  v.SoundFreigeben(8);
  v.SoundFreigeben(1);
  EXPECT_EQ(v.AnzahlLebend(), 3);
  for (int32_t i : {2, 4, 5}) EXPECT_TRUE(v.LoopAbbrechen(i)) << i;
  v.AlleZuruecksetzen();
  for (int32_t i : {2, 4, 5}) EXPECT_FALSE(v.SoundHolen(i)->LoopAbbr()) << i;
}

// An output left to its first need opens once: with the first sound made,
// which plays on it; later needs open nothing more.
TEST_F(SoundVerwaltung, AnOutputOpenedOnFirstNeedPlaysTheSoundThatOpenedIt) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("a.wav", f, Ton(f, {{0.5, 0.5}}));
  int geoeffnet = 0;
  // Replaces the fixture's manager, which already has its device, by one without.
  verwaltung = std::make_unique<TSoundVerwaltung>();
  // The function is kept and not called here. It counts through a reference, so the counter has to
  // outlive the calls.
  verwaltung->DirectSoundErstellenBeiBedarf([&](std::string& fehler) {
    ++geoeffnet;
    return platform::sound::Device::openLoopback(kRate, fehler);
  });
  TRovu3DKamera kamera;
  verwaltung->ListenerSetzen(kamera);
  verwaltung->AllePausieren();
  verwaltung->AlleFortsetzen();
  EXPECT_EQ(geoeffnet, 0) << "nothing of this needs the output";
  EXPECT_FALSE(verwaltung->Verfuegbar());
  const int32_t i = verwaltung->SoundErzeugen(Daten("a.wav"));
  EXPECT_EQ(geoeffnet, 1);
  ASSERT_TRUE(verwaltung->Verfuegbar());
  ASSERT_TRUE(verwaltung->SoundHolen(i)->Bereit());
  // An explicit request after the output is open must not open a second one.
  verwaltung->GeraetOeffnen();
  verwaltung->SoundErzeugen(Daten("a.wav"));
  EXPECT_EQ(geoeffnet, 1);
  verwaltung->Abspielen(i);
  Aufnehmen(0.3);
  EXPECT_GT(aufnahme.Pegel(0.05, 0.3), 0.1);
}

// Without an output the first need reports it once; the sounds made before
// and after are registered and answer, silent.
TEST(SoundVerwaltungOhneGeraet, AnOutputMissingAtFirstNeedIsReportedOnce) {
  testsupport::MeldungsMitschnitt meldungen;
  TSoundVerwaltung v;
  int versuche = 0;
  // The return type is spelled out because nullptr alone would not give the function the pointer
  // type that is expected.
  v.DirectSoundErstellenBeiBedarf([&](std::string& fehler) -> std::unique_ptr<platform::sound::Device> {
    ++versuche;
    fehler = "kein Gerät";
    return nullptr;
  });
  EXPECT_EQ(meldungen.Anzahl(), 0u);
  EXPECT_EQ(v.SoundErzeugen(TSounddaten{}), 0);
  EXPECT_EQ(v.SoundErzeugen(TSounddaten{}), 1);
  // Two sounds and this request are three needs, yet the failed attempt is not repeated.
  v.GeraetOeffnen();
  EXPECT_EQ(versuche, 1);
  EXPECT_FALSE(v.Verfuegbar());
  EXPECT_TRUE(v.Abspielen(0));
  size_t berichte = 0;
  for (const auto& e : meldungen.Eintraege()) {
    if (e.text.find("kein Gerät") != std::string::npos) ++berichte;
  }
  EXPECT_EQ(berichte, 1u);
}

TEST_F(SoundVerwaltung, PausedSoundsStartTogetherOnResume) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("a.wav", f, Ton(f, {{0.5, 0.5}}));
  TSounddaten d = Daten("a.wav");
  d.Loop = true;
  const int32_t laufend = verwaltung->SoundErzeugen(d);
  const int32_t gestoppt = verwaltung->SoundErzeugen(d);
  // Played and stopped before the pause, so that the resume can be checked for not reviving it.
  verwaltung->Abspielen(gestoppt);
  verwaltung->Stoppen(gestoppt);
  verwaltung->AllePausieren();
  // Starting a sound during a pause succeeds, but it is heard only after AlleFortsetzen.
  EXPECT_TRUE(verwaltung->Abspielen(laufend));
  Aufnehmen(0.3);
  EXPECT_LT(aufnahme.Pegel(0, 0.3), 1e-4) << "silent while paused";
  // A second pause must not lose which sounds are waiting to start.
  verwaltung->AllePausieren();
  verwaltung->AlleFortsetzen();
  Aufnehmen(0.3);
  const double einer = aufnahme.Pegel(0.32, 0.6);
  EXPECT_GT(einer, 0.1);
  // A second sound playing doubles the amplitude: the stopped one stayed stopped.
  verwaltung->Abspielen(gestoppt);
  Aufnehmen(0.3);
  // Two equal sounds in step would double the level; 1.5 leaves room for the shift between them.
  EXPECT_GT(aufnahme.Pegel(0.62, 0.9) / einer, 1.5);
}

TEST_F(SoundVerwaltung, SoundsFreedAfterStopLeaveTheirSlot) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("a.wav", f, Ton(f, {{0.2, 0.5}}));
  TSounddaten d = Daten("a.wav");
  d.FreigabeNachStopp = true;
  const int32_t i = verwaltung->SoundErzeugen(d);
  verwaltung->Abspielen(i);
  // Records past the sound's 0.2 s, so it has reached its end by itself before it is stopped
  // explicitly.
  Aufnehmen(0.3);
  EXPECT_NE(verwaltung->SoundHolen(i), nullptr) << "reaching its end does not free it";
  EXPECT_TRUE(verwaltung->Stoppen(i));
  EXPECT_EQ(verwaltung->SoundHolen(i), nullptr);
  // The freed slot 0 stays empty and the next sound gets 1.
  EXPECT_EQ(verwaltung->SoundErzeugen(Daten("a.wav")), 1);
}

TEST_F(SoundVerwaltung, ThreeDSoundsAreHeardFromWhereTheyAreAroundTheCamera) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("p.wav", f, Ton(f, {{0.5, 0.5}}));
  TSounddaten d = Daten("p.wav");
  d.dreiD = true;
  d.Loop = true;
  d.MinRadius = 1;
  d.MaxRadius = 100;
  const int32_t i = verwaltung->SoundErzeugen(d);
  ASSERT_TRUE(verwaltung->SoundHolen(i)->Bereit());
  // A camera at (10, 20, 2) looking along +y with z up: -x is its left.
  TRovu3DKamera kamera;
  // Eye, target and a point above the eye, given as positions and not as directions.
  kamera.Setzen({10, 20, 2}, {10, 21, 2}, {10, 20, 3}, {0, 0, 0}, nullptr);
  kamera.WeltAuge = {10, 20, 2};
  verwaltung->Abspielen(i);
  verwaltung->PositionSetzen(i, {5, 20, 2});
  verwaltung->ListenerSetzen(kamera);
  Aufnehmen(0.3);
  // The last argument picks the channel, 0 for left and 1 for right. The windows in this test
  // start 0.1 s after each move, so the change itself is not measured.
  EXPECT_GT(aufnahme.Pegel(0.1, 0.3, 0), 2 * aufnahme.Pegel(0.1, 0.3, 1));
  verwaltung->PositionSetzen(i, {15, 20, 2});
  verwaltung->ListenerSetzen(kamera);
  Aufnehmen(0.3);
  EXPECT_GT(aufnahme.Pegel(0.4, 0.6, 1), 2 * aufnahme.Pegel(0.4, 0.6, 0));
  // Beyond "MaxRadius" it is muted.
  verwaltung->PositionSetzen(i, {10, 150, 2});
  verwaltung->ListenerSetzen(kamera);
  Aufnehmen(0.3);
  EXPECT_LT(aufnahme.Pegel(0.7, 0.9), 1e-4);

  // A camera in a frame turned half round looks along -y: -x is its right.
  TRovu3DFrame wurzel;
  TVerknuepfungsParameter link;
  link.Datei.Dateiname = "fahrzeug";
  TRovu3DFrame* fahrzeug = wurzel.KindHinzufuegen(link, false);
  fahrzeug->PositionSetzen({0, 0, 0}, {0, 0, static_cast<float>(M_PI)}, true);
  TRovu3DKamera gedreht;
  // The camera looks along +y within its frame. The half turn about z makes that -y in the world,
  // so the view direction has to be taken through the frame.
  gedreht.Setzen({0, 0, 2}, {0, 1, 2}, {0, 0, 3}, {0, 0, 0}, fahrzeug);
  gedreht.WeltAuge = {0, 0, 2};
  verwaltung->PositionSetzen(i, {-5, 0, 2});
  verwaltung->ListenerSetzen(gedreht);
  Aufnehmen(0.3);
  EXPECT_GT(aufnahme.Pegel(1.0, 1.2, 1), 2 * aufnahme.Pegel(1.0, 1.2, 0));
}

TEST_F(SoundVerwaltung, AResetSoundIsHeardAgainAtFullVolume) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("a.wav", f, Ton(f, {{0.5, 0.5}}));
  TSounddaten d = Daten("a.wav");
  d.Loop = true;
  const int32_t i = verwaltung->SoundErzeugen(d);
  verwaltung->Abspielen(i);
  Aufnehmen(0.2);
  const double voll = aufnahme.Pegel(0.05, 0.2);
  verwaltung->LautstaerkeSetzen(i, 0.0f);
  // Small volume changes are not passed on, so after the reset the remembered volume and the
  // buffer have to agree. Otherwise setting 1.0 could be dropped as unchanged and the sound stay
  // silent.
  verwaltung->AlleZuruecksetzen();
  verwaltung->LautstaerkeSetzen(i, 1.0f);
  Aufnehmen(0.2);
  EXPECT_NEAR(aufnahme.Pegel(0.25, 0.4) / voll, 1.0, 0.05);
}

TEST_F(SoundVerwaltung, GeneralSoundsDriveTheirSoundByIndex) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("motor.wav", f, Ton(f, {{0.5, 0.5}}));
  testsupport::MeldungsMitschnitt meldungen;
  TZentralObjekt zentrale;
  // The manager moves from the fixture into the central object, which owns it from here on. The
  // fixture's pointer is empty afterwards, so the test works through the plain pointer v and
  // renders for itself.
  auto eigene = std::move(verwaltung);
  TSoundVerwaltung* v = eigene.get();
  zentrale.SoundVerwaltungSetzen(std::move(eigene));
  // Declared after the central object, so it is destroyed before the object it points to.
  const testsupport::GlobalSetzen zentral(ZentralObjekt, &zentrale);

  TRovuAllgSound s;
  s.Sounddaten->Sounddaten = Daten("motor.wav");
  s.Sounddaten->Sounddaten.Loop = true;
  auto an = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  an->PhysikGroesse = 1;
  an->Trigger = TriggerSteigendAn;
  an->TriggerGrenze = 1;
  s.Abhaengigkeiten = {an};
  s.SoundErzeugen();
  ASSERT_EQ(s.Index, 0);
  std::array<float, AnzahlPhysikGroessen> werte{};
  s.Berechnen(werte);
  // Each call renders the given time in stereo into a recording of its own, so the level covers
  // that stretch alone.
  auto render = [&](double sek) {
    std::vector<int16_t> puffer(static_cast<size_t>(sek * kRate) * 2);
    v->Geraet()->render(puffer);
    testsupport::Aufnahme a;
    a.Anhaengen(puffer);
    return a.Pegel(0, sek);
  };
  EXPECT_LT(render(0.2), 1e-4) << "waits for its trigger";
  // The quantity goes from 0 to 2 and so crosses the limit of 1, which starts the loop.
  werte[1] = 2;
  s.Berechnen(werte);
  EXPECT_GT(render(0.2), 0.1);
  // Frees through the general sound: its index is cleared and the manager's slot is empty as well.
  s.SoundFreigeben();
  EXPECT_EQ(s.Index, -1);
  EXPECT_EQ(v->SoundHolen(0), nullptr);
}
