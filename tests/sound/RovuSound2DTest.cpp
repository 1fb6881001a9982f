// Sounds played through the loopback device: sections, streaming, formats.
#include "sound/RovuSound2D.h"

#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "SoundTestGeraet.h"
#include "Warten.h"
#include "foundation/RovuMeldungen.h"
#include "platform/Diagnostics.h"
#include "platform/thread/StartThread.h"

using testsupport::PcmFormat;
using testsupport::Ton;

namespace {

// Gives these tests a suite name of their own; the manager, the recording and the helpers for
// files and sound data come with the base fixture.
class Sound2D : public testsupport::SoundGeraetTest {};

}  // namespace

TEST_F(Sound2D, StreamedSoundPlaysRunUpLoopsAndPlaysItsWholeRunOutAfterTheLoopIsCut) {
  const auto f = PcmFormat(kRate, 16, 1);
  // Run-up 0.5 s quiet, loop 1.5 s middle, run-out 1 s loud.
  Datei("Sound/drei.wav", f, Ton(f, {{0.5, 0.2}, {1.5, 0.5}, {1.0, 0.8}}));
  // The file was written as Sound/drei.wav. It has to be found despite the backslash and the
  // different case.
  TSounddaten d = Daten("sound\\DREI.wav");
  d.Loop = true;
  // Positions are byte offsets into the data. At 44100 samples of 2 bytes a second has 88200
  // bytes, so the loop starts at 0.5 s and the run-out at 2.0 s.
  d.PosAnlauf = 44100;
  d.PosAuslauf = 176400;
  const int32_t i = verwaltung->SoundErzeugen(d);
  TRovuSound2D& s = *verwaltung->SoundHolen(i);
  ASSERT_TRUE(s.Bereit());
  EXPECT_TRUE(s.Gestreamt());
  ASSERT_TRUE(verwaltung->Abspielen(i));
  Aufnehmen(4.0);
  // Level measured per unit of amplitude, taken from the loop whose amplitude is known to be 0.5.
  // Dividing by it makes the later checks independent of the overall gain; the assertion after it
  // keeps the divisor away from 0.
  const double bezug = aufnahme.Pegel(0.6, 1.9) / 0.5;
  ASSERT_GT(bezug, 0.3);
  EXPECT_NEAR(aufnahme.Pegel(0.05, 0.45) / bezug, 0.2, 0.02) << "run-up";
  // The loop repeats from its start: neither run-up nor run-out comes again.
  EXPECT_NEAR(Dauer(0.5, 0.5, bezug), 3.5, 0.03);

  // The passes begin at 0.5, 2.0 and 3.5 s, so the cut at 4.0 s falls into the third one, which
  // still plays to its end.
  ASSERT_TRUE(verwaltung->LoopAbbrechen(i));
  Aufnehmen(3.0);
  // The loop pass under way ends at 5.0 s; then the whole run-out, then silence.
  EXPECT_NEAR(Dauer(4.0, 0.5, bezug), 1.0, 0.03);
  EXPECT_NEAR(Dauer(5.0, 0.8, bezug), 1.0, 0.03) << "the run-out is heard to its end";
  EXPECT_LT(aufnahme.Pegel(6.05, 7.0), 1e-3) << "nothing stale after the run-out";
  EXPECT_EQ(s.Puffer()->status(), 0u) << "stopped by itself";
  EXPECT_TRUE(s.Letzter());
  EXPECT_FALSE(s.StreamLaeuft());
}

TEST_F(Sound2D, ShortFilesAreHeldWholeLongerOnesStreamed) {
  struct Fall {
    const char* name;
    platform::sound::WaveFormat format;
    double sekunden;
    size_t extra;
    bool gestreamt;
  } faelle[] = {
      {"half a second", PcmFormat(kRate, 16, 1), 0.5, 0, false},
      {"exactly one second", PcmFormat(kRate, 16, 1), 1.0, 0, false},
      {"one byte more", PcmFormat(kRate, 8, 1), 1.0, 1, true},
      {"two seconds stereo", PcmFormat(22050, 16, 2), 2.0, 0, true},
  };
  // The limit is one second of data: exactly one second is held whole, one byte more is streamed.
  // For 8-bit mono that is 44100 against 44101 bytes.
  for (const auto& f : faelle) {
    auto pcm = Ton(f.format, {{f.sekunden, 0.5}});
    // 0x80 is silence in unsigned 8-bit samples.
    pcm.insert(pcm.end(), f.extra, 0x80);
    Datei("k.wav", f.format, pcm);
    const int32_t i = verwaltung->SoundErzeugen(Daten("k.wav"));
    const TRovuSound2D& s = *verwaltung->SoundHolen(i);
    EXPECT_TRUE(s.Bereit()) << f.name;
    EXPECT_EQ(s.Gestreamt(), f.gestreamt) << f.name;
    // The next case writes k.wav anew, so this sound goes first.
    verwaltung->SoundFreigeben(i);
  }
}

TEST_F(Sound2D, FormatsVolumeAndFrequency) {
  testsupport::MeldungsMitschnitt meldungen;
  struct Fall {
    const char* name;
    platform::sound::WaveFormat format;
    double sekunden;
  } faelle[] = {
      {"8-bit mono", PcmFormat(kRate, 8, 1), 0.5},
      {"16-bit stereo", PcmFormat(kRate, 16, 2), 0.5},
      {"8-bit mono streamed", PcmFormat(kRate, 8, 1), 1.5},
      {"8-bit stereo streamed", PcmFormat(22050, 8, 2), 1.5},
  };
  for (const auto& f : faelle) {
    // A new recording starts again at 0 s, so the time windows below count from the start of this
    // case.
    aufnahme = {};
    Datei("f.wav", f.format, Ton(f.format, {{f.sekunden, 0.5}}));
    const int32_t i = verwaltung->SoundErzeugen(Daten("f.wav"));
    ASSERT_TRUE(verwaltung->Abspielen(i));
    // Records half a second past the end, so that the silence after the sound can be measured too.
    Aufnehmen(f.sekunden + 0.5);
    EXPECT_GT(aufnahme.Pegel(0.05, f.sekunden - 0.05), 0.1) << f.name;
    // After the end: silence, also where a streamed 8-bit file was padded.
    EXPECT_LT(aufnahme.Pegel(f.sekunden + 0.02, f.sekunden + 0.3), 1e-3) << f.name;
    verwaltung->SoundFreigeben(i);
  }

  // A 3D sound must be mono.
  const auto stereo = PcmFormat(kRate, 16, 2);
  Datei("stereo.wav", stereo, Ton(stereo, {{0.2, 0.5}}));
  TSounddaten d = Daten("stereo.wav");
  d.dreiD = true;
  const int32_t raeumlich = verwaltung->SoundErzeugen(d);
  // A refused sound still gets an index and an object; Bereit tells that it has nothing to play.
  EXPECT_FALSE(verwaltung->SoundHolen(raeumlich)->Bereit());
  EXPECT_TRUE(meldungen.Enthaelt("Datei für 3D-Sound muß mono sein (stereo.wav)"));
  EXPECT_TRUE(verwaltung->Abspielen(raeumlich)) << "a sound that did not load still answers";

  // Volume factor 0 is silence; the frequency keeps within 100 .. 200000 Hz.
  const auto mono = PcmFormat(kRate, 16, 1);
  Datei("m.wav", mono, Ton(mono, {{0.5, 0.5}}));
  TSounddaten m = Daten("m.wav");
  m.Loop = true;
  m.GeschwAendern = true;
  const int32_t i = verwaltung->SoundErzeugen(m);
  const TRovuSound2D& s = *verwaltung->SoundHolen(i);
  verwaltung->LautstaerkeSetzen(i, 0.0f);
  // The floor of the volume scale. Factor 0 has no logarithm and has to land here.
  EXPECT_EQ(s.AktuelleLautstaerke(), -10000);
  aufnahme = {};
  verwaltung->Abspielen(i);
  Aufnehmen(0.3);
  EXPECT_LT(aufnahme.Pegel(0.0, 0.3), 1e-4);
  // The expected values follow 1000 * log10(factor): 0.25 gives -602.
  verwaltung->LautstaerkeSetzen(i, 0.25f);
  EXPECT_EQ(s.AktuelleLautstaerke(), -602);
  // 0.2505 would give about -601, one step away and so within the band that is not passed on.
  verwaltung->LautstaerkeSetzen(i, 0.2505f);
  EXPECT_EQ(s.AktuelleLautstaerke(), -602) << "changes of 10 or less are not sent";
  struct Frequenz {
    float faktor;
    int32_t hz;
  } frequenzen[] = {{10.0f, 200000}, {0.0f, 100}, {1.5f, 66150}, {-3.0f, 100}};
  // The base is 44100 Hz: times 10 is 441000, held at 200000, and times 1.5 is 66150. Factors of 0
  // and below end at 100, so the limit has to act before the value becomes unsigned.
  for (const auto& q : frequenzen) {
    verwaltung->FrequenzSetzen(i, q.faktor);
    // Compares the remembered frequency and then the buffer's own, since the two could drift
    // apart.
    EXPECT_EQ(s.AktuelleFrequenz(), q.hz) << q.faktor;
    EXPECT_EQ(s.Puffer()->frequency(), static_cast<uint32_t>(q.hz)) << q.faktor;
  }
}

TEST_F(Sound2D, LoopsShorterThanHalfASecondAreRefused) {
  testsupport::MeldungsMitschnitt meldungen;
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("zwei.wav", f, Ton(f, {{2.0, 0.5}}));  // 176400 bytes
  struct Fall {
    int32_t anlauf, auslauf;
    bool bereit;
  } faelle[] = {
      {0, 0, true},         {100000, 0, true},     {40000, 90000, true},  {0, 10000, false},
      {30000, 50000, false}, {170000, 0, false},    {50000, 40000, false}, {-2, 0, false},
      {200000, 0, false},
  };
  // Half a second is 44100 bytes, and a run-out of 0 means the end of the data. From 40000 to
  // 90000 leaves 50000 bytes and passes; from 170000 to the end leaves 6400 and fails. A run-out
  // before the run-up's end, a negative start and a start behind the data are refused as well.
  for (const auto& fall : faelle) {
    TSounddaten d = Daten("zwei.wav");
    d.Loop = true;
    d.PosAnlauf = fall.anlauf;
    d.PosAuslauf = fall.auslauf;
    const int32_t i = verwaltung->SoundErzeugen(d);
    // SoundHolen can be used without a null check here, because a refused sound keeps its slot.
    EXPECT_EQ(verwaltung->SoundHolen(i)->Bereit(), fall.bereit) << fall.anlauf << " " << fall.auslauf;
  }
  EXPECT_TRUE(meldungen.Enthaelt("Sounddatei muß zwischen Anlauf und Auslauf mind. 0.50 Sekunden laufen  (zwei.wav)"));
}

TEST_F(Sound2D, RestartingAStoppedStreamIsNotEndedByTheOldStream) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("lang.wav", f, Ton(f, {{3.0, 0.5}}));
  const int32_t i = verwaltung->SoundErzeugen(Daten("lang.wav"));
  verwaltung->Abspielen(i);
  Aufnehmen(0.3);
  // Stopped and started again before the old stream's end reached the main thread.
  verwaltung->Stoppen(i);
  verwaltung->Abspielen(i);
  // The end of the first stream arrives while this is being recorded. If it were taken for the end
  // of the second one, the sound would break off.
  Aufnehmen(1.5);
  // The level before the stop is the measure for the level after the restart.
  const double bezug = aufnahme.Pegel(0.05, 0.25);
  EXPECT_NEAR(aufnahme.Pegel(0.35, 1.75) / bezug, 1.0, 0.05);
  // The restarted sound is 1.5 s into its 3 s, so its stream must still be at work.
  EXPECT_TRUE(verwaltung->SoundHolen(i)->StreamLaeuft());
}

// Refused by the system, the streaming thread is reported once with the sound
// that goes without it; that sound plays nothing rather than repeat its first
// second or never end its loop. Sounds made later try again.
TEST_F(Sound2D, ASoundWhoseThreadIsRefusedPlaysNothingAndSaysSo) {
  // Leads the platform's diagnostics into the messages collected here, so that a refused thread
  // shows up among them.
  PlattformMeldungenUmleiten();
  testsupport::MeldungsMitschnitt meldungen;
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("lang.wav", f, Ton(f, {{3.0, 0.5}}));
  Datei("kurz.wav", f, Ton(f, {{0.8, 0.5}}));
  TSounddaten schleife = Daten("kurz.wav");
  schleife.Loop = true;
  // The first sound needs the thread because it is streamed, the second because it loops, although
  // at 0.8 s it is held whole.
  const int32_t sounds[] = {verwaltung->SoundErzeugen(Daten("lang.wav")), verwaltung->SoundErzeugen(schleife)};
  {
    // Thread starts are refused until the end of this block. Each sound is played twice within it,
    // so that a repeated report would be noticed.
    platform::ThreadStartRefusal verweigert;
    for (int32_t i : sounds) verwaltung->Abspielen(i);
    Aufnehmen(0.3);
    for (int32_t i : sounds) verwaltung->Abspielen(i);
    Aufnehmen(0.2);
  }
  // Takes the redirection out again before the collected messages are examined.
  platform::setDiagnosticSink({});
  EXPECT_LT(aufnahme.Pegel(0.0, 0.5), 1e-3);
  for (int32_t i : sounds) {
    EXPECT_FALSE(verwaltung->SoundHolen(i)->StreamLaeuft());
    EXPECT_EQ(verwaltung->SoundHolen(i)->Puffer()->status(), 0u);
  }
  for (const char* datei : {"lang.wav", "kurz.wav"}) {
    const std::string text =
        std::string("Thread \"Sound-Thread\" konnte nicht gestartet werden; Sound ") + datei + " wird nicht abgespielt";
    size_t n = 0;
    // Adds 1 for each message that contains the text. Two attempts per sound must still give one
    // message.
    for (const auto& e : meldungen.Eintraege()) n += e.text.find(text) != std::string::npos;
    EXPECT_EQ(n, 1u) << datei;
  }
  // The refusal has ended with its block, and this is a new sound. The recording stands at 0.5 s,
  // so the window checked below lies within its playing time.
  verwaltung->Abspielen(verwaltung->SoundErzeugen(Daten("lang.wav")));
  Aufnehmen(0.5);
  EXPECT_GT(aufnahme.Pegel(0.6, 0.9), 0.1);
}

TEST_F(Sound2D, FreeingASoundWhoseRefillIsPendingReturns) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("lang.wav", f, Ton(f, {{3.0, 0.5}}));
  const int32_t i = verwaltung->SoundErzeugen(Daten("lang.wav"));
  verwaltung->Abspielen(i);
  auto& q = platform::MainThreadQueue::instance();
  // Render without pumping until the streaming thread has handed a refill over.
  std::vector<int16_t> s(kRate / 100 * 2);
  // At 10 ms a round the 300 rounds cover at most 3 s, so the loop ends even if no refill ever
  // comes.
  for (int n = 0; n < 300 && q.pending() == 0; ++n) {
    verwaltung->Geraet()->render(s);
    // A notification the streaming thread took reaches the queue.
    if (OffeneStreamBenachrichtigungen() > 0) {
      // Rendering runs faster than real time. Without this wait it could race ahead of the
      // streaming thread.
      ASSERT_TRUE(testsupport::Warten([&] { return q.pending() > 0; }));
    }
  }
  ASSERT_GT(q.pending(), 0u);
  verwaltung->SoundFreigeben(i);
  EXPECT_EQ(verwaltung->SoundHolen(i), nullptr);
  q.drain();  // the handed-over refill finds no sound
  // The counter has to return to 0 even though the refill had no sound left to serve.
  EXPECT_EQ(OffeneStreamBenachrichtigungen(), 0);
}

TEST_F(Sound2D, AStreamStoppedThenFreedLeavesNoNotificationOpen) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("lang.wav", f, Ton(f, {{3.0, 0.5}}));
  const int32_t i = verwaltung->SoundErzeugen(Daten("lang.wav"));
  verwaltung->Abspielen(i);
  Aufnehmen(0.1);
  // Stopped, and freed once the streaming thread has handed its end to the
  // main thread: the free asks the thread, gone by then, to end again.
  auto& q = platform::MainThreadQueue::instance();
  verwaltung->Stoppen(i);
  // Waits without draining the queue, so that the free below happens between the handing over and
  // the delivery.
  ASSERT_TRUE(testsupport::Warten([&] { return q.pending() > 0; }));
  verwaltung->SoundFreigeben(i);
  q.drain();
  EXPECT_EQ(OffeneStreamBenachrichtigungen(), 0);
}

TEST_F(Sound2D, TextsOfTheDiagnosticsAndTheFileCheck) {
  const auto f = PcmFormat(22050, 16, 1);
  Datei("Sound/t.wav", f, Ton(f, {{1.5, 0.5}}));
  TSoundDatenKlasse klasse;
  klasse.Sounddaten = Daten("Sound\\t.wav");
  // One block of 16-bit mono is 2 bytes, so both odd positions are reported, each on its own line.
  klasse.Sounddaten.PosAnlauf = 3;
  klasse.Sounddaten.PosAuslauf = 66151;
  EXPECT_EQ(klasse.Pruefen(), "Anlauf-Ende (3 in t.wav) muß ein Vielfaches von 2 sein.\r\n"
                             "Auslauf-Anfang (66151 in t.wav) muß ein Vielfaches von 2 sein.\r\n");
  // 44100 bytes make a second here, so these positions are 0.10 s and 1.00 s, and the 66150 bytes
  // of data are 1.50 s.
  klasse.Sounddaten.PosAnlauf = 4410;
  klasse.Sounddaten.PosAuslauf = 44100;
  EXPECT_EQ(klasse.Pruefen(), "");
  EXPECT_EQ(klasse.Eigenschaften(),
            "Sound\\t.wav\r\nnChannels : 1\r\nnSamplesPerSec : 22050\r\nnAvgBytesPerSec : 44100\r\n"
            "wBitsPerSample : 16\r\nnBlockAlign : 2\r\ncbSize : 0\r\nWaveStream.Size : 66150\r\n1.50 s\r\n"
            "Pos1 : 0.10 s\r\nPos2 : 1.00 s");

  const int32_t i = verwaltung->SoundErzeugen(klasse.Sounddaten);
  std::vector<std::string> liste;
  // Flags appear in the list as -1 for true and 0 for false. The sound counts as streamed because
  // 1.5 s is over the limit of one second.
  verwaltung->SoundListe(liste);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0],
            "Bereit: -1  3D : 0  Letzter: 0  LoopAbbr: 0  Streamen: -1  Lautst: 0  Freq: 22050  OrigFr: 22050;"
            "  Pos: 4410 - 44100;  t.wav;  Dateigröße 66150;  ");
  verwaltung->SoundFreigeben(i);
  verwaltung->SoundListe(liste);
  EXPECT_EQ(liste, std::vector<std::string>{"-"});
}

TEST_F(Sound2D, LoopsRunToTheEndOfTheDataWhenTheRunOutStartsNowhere) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("rund.wav", f, Ton(f, {{1.0, 0.2}, {1.0, 0.5}}));
  TSounddaten d = Daten("rund.wav");
  d.Loop = true;
  d.PosAnlauf = 88200;  // the loop is the second second
  const int32_t i = verwaltung->SoundErzeugen(d);
  verwaltung->Abspielen(i);
  // The quiet first second is heard once; then the second one repeats from 1.0 s up to the end of
  // the recording at 4.0 s.
  Aufnehmen(4.0);
  const double bezug = aufnahme.Pegel(1.1, 1.9) / 0.5;
  EXPECT_NEAR(Dauer(0.0, 0.2, bezug), 1.0, 0.03);
  EXPECT_NEAR(Dauer(1.0, 0.5, bezug), 3.0, 0.03) << "from the end of the data back to the loop start";

  // Resuming without the run-up starts at the loop.
  aufnahme = {};
  verwaltung->Stoppen(i);
  // The new recording starts at 0 s and has to show the loop's amplitude of 0.5 at once, not the
  // 0.2 of the run-up.
  verwaltung->AbspielenOhneAnlauf(i);
  Aufnehmen(0.5);
  EXPECT_NEAR(Dauer(0.0, 0.5, bezug), 0.5, 0.03);
}

TEST_F(Sound2D, ALoopingSoundHeldWholeStopsAfterItsLoopIsEnded) {
  const auto f = PcmFormat(kRate, 16, 1);
  Datei("kurz.wav", f, Ton(f, {{0.8, 0.5}}));
  TSounddaten d = Daten("kurz.wav");
  d.Loop = true;
  const int32_t i = verwaltung->SoundErzeugen(d);
  const TRovuSound2D& s = *verwaltung->SoundHolen(i);
  EXPECT_FALSE(s.Gestreamt());
  verwaltung->Abspielen(i);
  Aufnehmen(1.0);
  EXPECT_TRUE(s.StreamLaeuft()) << "a thread watches the loop";
  EXPECT_NE(s.Puffer()->status(), 0u);
  // The sound is 0.2 s into its second pass of 0.8 s when the loop is ended.
  verwaltung->LoopAbbrechen(i);
  Aufnehmen(2.0);
  // Past one eighth of the buffer the thread is told to end, at five eighths it stops the buffer.
  EXPECT_EQ(s.Puffer()->status(), 0u);
  EXPECT_FALSE(s.StreamLaeuft());
  // This window begins 1.6 s after the cut, two whole passes later, so a loop that had kept
  // running would be heard.
  EXPECT_LT(aufnahme.Pegel(2.6, 3.0), 1e-3);
}
