// The stepped switch: latching and push-button moves by commands and clicks,
// with its display and detent sound.
#include <gtest/gtest.h>

#include "FstTestLauf.h"
#include "cab/RovuFstFunktionSchalter.h"
#include "cab/RovuMelderBasis.h"
#include "sound/RovuSoundDaten.h"

namespace {

// Carries input group 9, so that Eingabe calls whose first argument is 9 reach the switch.
class TTestSchalter : public TFstFunktionSchalter {
 public:
  TTestSchalter() { Tastaturzuordnung = 9; }
};

// Each round sends a press (action 1, command 43) and then a release (action 2, command 44) and
// records Position after both, so `mal` rounds give 2 * mal entries with the presses at the even
// indices.
std::vector<int32_t> Druecken(TFstFunktionSchalter& s, int mal) {
  std::vector<int32_t> positionen;
  for (int i = 0; i < mal; ++i) {
    s.Eingabe(9, 1, 0, 43);
    positionen.push_back(s.Position);
    s.Eingabe(9, 2, 0, 44);
    positionen.push_back(s.Position);
  }
  return positionen;
}

TEST(FstFunktionSchalter, ALatchingSwitchOfThreePositionsToggles) {
  TTestSchalter s;
  s.Anzahl = 3;
  // Despite three positions the presses alternate between 0 and 1, and each release keeps what its
  // press set.
  EXPECT_EQ(Druecken(s, 3), (std::vector<int32_t>{1, 1, 0, 0, 1, 1}));
  s.Eingabe(8, 1, 0, 43);  // another group
  EXPECT_EQ(s.Position, 1);
}

TEST(FstFunktionSchalter, APushButtonStandsAtOneWhileHeld) {
  TTestSchalter s;
  s.Taster = true;
  s.Eingabe(9, 2, 0, 44);  // a release without a press
  EXPECT_EQ(s.Position, 0);
  EXPECT_EQ(Druecken(s, 2), (std::vector<int32_t>{1, 0, 1, 0}));
}

TEST(FstFunktionSchalter, AnAbsoluteCommandTogglesOnceUnlessItNamesThePosition) {
  struct Fall {
    int32_t start;
    int32_t wert;
    uint8_t kommando;
    int32_t ergebnis;
  };
  // The value is compared, not adopted: from 0, the value 5 leads to 1, while 0 names the position
  // already held and changes nothing. Commands 11 and 14 leave the switch alone even though their
  // value 1 differs from its position.
  for (const Fall& f : {Fall{0, 0, 43, 0}, Fall{0, 5, 43, 1}, Fall{1, 7, 43, 0}, Fall{1, 1, 43, 1},
                        Fall{0, 1, 11, 0}, Fall{0, 1, 14, 0}}) {
    TTestSchalter s;
    s.Position = f.start;
    s.Eingabe(9, 7, f.wert, f.kommando);
    EXPECT_EQ(s.Position, f.ergebnis) << f.start << " " << f.wert << " " << int(f.kommando);
  }
}

TEST(FstFunktionSchalter, AClickOnItsElementWithEitherButtonMovesItAndIsShownAndSounded) {
  fsttest::TFstTestLauf lauf;
  TTestSchalter s;
  s.NameSchalter = "Sand";
  s.RastSound = std::make_unique<TSoundDatenKlasse>();
  s.RastSound->Sounddaten.Datei.Dateiname = "rast.wav";
  TMelderDX melder, fremd;
  melder.Name = "Sand";
  fremd.Name = "Anders";
  s.MelderBinden(&fremd);
  s.MelderBinden(&melder);
  s.Starten(true);
  EXPECT_EQ(s.RastSoundIndex, -1);  // the run's start allocates no switch sound
  s.Starten(false);
  ASSERT_EQ(s.RastSoundIndex, 0);
  s.Starten(false);  // allocated once
  EXPECT_EQ(lauf.Verwaltung->Erzeugt.size(), 1u);
  s.MelderEreignis(&fremd, true, true);
  EXPECT_EQ(s.Position, 0);
  // The second argument picks the button (false is the right one), the third tells a press from a
  // release.
  s.MelderEreignis(&melder, false, true);
  EXPECT_EQ(s.Position, 1);
  EXPECT_EQ(melder.Wert, 1.0f);
  s.MelderEreignis(&melder, true, false);  // a latching switch ignores the release
  s.MelderEreignis(&melder, true, true);
  EXPECT_EQ(s.Position, 0);
  // Only the two clicks that changed the position play the detent; the click on the foreign
  // element and the ignored release add no call.
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 0", "play 0"}));
  s.Stoppen(true);
  EXPECT_EQ(s.RastSoundIndex, -1);
  s.Grundstellung();
  EXPECT_EQ(melder.Wert, 0.0f);
}

}  // namespace
