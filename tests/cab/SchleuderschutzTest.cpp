// The wheel-slip protection: when it acts (strictly beyond 0.5 m/s of
// spinning, never for sliding wheels), what each kind writes into the record
// and its lamp and sound.
#include <gtest/gtest.h>

#include <algorithm>

#include "FstTestLauf.h"
#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/RovuMelderBasis.h"

namespace {

using fsttest::TFstTestLauf;

// Runs one cab step at train speed v and wheel speed rad, both in m/s, and reads the result into a
// new record, so nothing in it stems from an earlier step. The cab itself keeps its state between
// calls.
TBediendaten Schritt(TFuehrerstand& fst, float v, float rad) {
  fst.Berechnen(v, rad, 5, 0, nullptr, false);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  return bd;
}

TEST(Schleuderschutz, EachKindActsOnlyWhileTheWheelsSpinBeyondHalfAMetrePerSecond) {
  struct Geschw {
    float v, rad;
    bool wirkt;
  };
  // 10.5 - 10 is exactly 0.5 in binary and must not trigger, which pins the strict comparison;
  // 10.51 must. A difference of -2 shows that the sign counts, and the standing train that no
  // ratio of the speeds is needed.
  const Geschw geschw[] = {
      {10.0f, 10.5f, false}, {10.0f, 10.51f, true}, {10.0f, 8.0f, false},  // sliding wheels
      {0.0f, 0.6f, true},    {20.0f, 20.0f, false},
  };
  // A notch that pulls, then the protection: it overrides what stands before it.
  const std::string zuvor =
      "<Kombischalter><Raste><Belegung Funktion=\"4\" Parameter=\"1\"/><Belegung Funktion=\"19\" "
      "Parameter=\"1\"/></Raste></Kombischalter>\n";
  for (const Geschw& g : geschw) {
    // A new cab for each pair of speeds keeps one case's protection state out of the next.
    TFstTestLauf lauf;
    TFuehrerstand fst;
    lauf.Laden(fst, zuvor + "<SchleuderschutzElektr/>\n<SchleuderschutzDrosselung/>\n<Schleuderschutzbremse/>\n");
    ASSERT_EQ(fst.Funktionen.size(), 4u);
    const TBediendaten bd = Schritt(fst, g.v, g.rad);
    // While the protection acts, its pair {5, 0} replaces the notch's {4, 1}; otherwise the
    // notch's pair must come through unchanged.
    EXPECT_EQ(bd.Fahrschalter, (g.wirkt ? TBedienPaar{5, 0.0f} : TBedienPaar{4, 1.0f})) << g.v << " " << g.rad;
    EXPECT_EQ(bd.Zugkraft, (g.wirkt ? TBedienPaar{20, 0.0f} : TBedienPaar{19, 1.0f})) << g.v << " " << g.rad;
    EXPECT_EQ(bd.Zugkraftsperre, g.wirkt ? 1 : 0) << g.v << " " << g.rad;
  }
  // Standing before the controller, the electronic protection is overwritten.
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<SchleuderschutzElektr/>\n" + zuvor);
  // The wheels spin at 2 m/s, so the protection does act, but the functions write in the order of
  // the file and the controller, now last, has the final word.
  EXPECT_EQ(Schritt(fst, 10, 12).Fahrschalter, (TBedienPaar{4, 1.0f}));
}

TEST(Schleuderschutz, TheLampShowsAndTheThrottlingSoundsWhileActing) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<SchleuderschutzElektr NameLM=\"LMa\"/>\n"
             "<SchleuderschutzDrosselung NameLM=\"LMb\"><Sound><Datei Dateiname=\"schl.wav\"/></Sound>"
             "</SchleuderschutzDrosselung>\n");
  auto* dr = dynamic_cast<TFstFunktionSchleuderschutzDrosselung*>(fst.Funktionen.at(1).get());
  ASSERT_NE(dr, nullptr);
  // The sound index is handed out here; at -1 there would be no play or stop call to count below.
  dr->Starten(false);
  ASSERT_NE(dr->SoundIndex, -1);
  TMelderDX a, b;
  a.Name = "LMa";
  b.Name = "LMb";
  // Both lamps are offered to every function, and each must take only the one whose name equals
  // its NameLM.
  for (const auto& f : fst.Funktionen) {
    f->MelderBinden(&a);
    f->MelderBinden(&b);
  }
  const std::string spielen = "play " + std::to_string(dr->SoundIndex);
  const std::string stoppen = "stop " + std::to_string(dr->SoundIndex);
  auto zaehlen = [&](const std::string& was) {
    return std::count(lauf.Verwaltung->Aufrufe.begin(), lauf.Verwaltung->Aufrufe.end(), was);
  };
  // Five steps at 1 m/s of spinning must give one play call, so the sound hangs on the change into
  // acting and not on the state.
  for (int i = 0; i < 5; ++i) Schritt(fst, 10, 11);
  EXPECT_EQ(a.Wert, 1.0f);
  EXPECT_EQ(b.Wert, 1.0f);
  EXPECT_EQ(zaehlen(spielen), 1);  // once when the cut-off begins
  // Equal speeds end the slip: one step has to put out both lamps and stop the sound.
  Schritt(fst, 10, 10);
  EXPECT_EQ(a.Wert, 0.0f);
  EXPECT_EQ(b.Wert, 0.0f);
  EXPECT_EQ(zaehlen(stoppen), 1);
}

TEST(Schleuderschutz, ReadsAndWritesItsElements) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<SchleuderschutzElektr NameLM=\"A\"/>\n"
             "<SchleuderschutzDrosselung FktName=\"D\" NameLM=\"B\"><Sound><Datei Dateiname=\"s.wav\"/></Sound>"
             "</SchleuderschutzDrosselung>\n<Schleuderschutzbremse/>\n");
  // The saved file is loaded into a second cab, so the checks below see only what was really
  // written.
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "neu.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand wieder;
  wieder.DateiLaden("neu.ftd");
  ASSERT_EQ(wieder.Funktionen.size(), 3u);
  auto* e = dynamic_cast<TFstFunktionSchleuderschutzElektronisch*>(wieder.Funktionen[0].get());
  auto* d = dynamic_cast<TFstFunktionSchleuderschutzDrosselung*>(wieder.Funktionen[1].get());
  // The casts also show that each element name brought back its own type at its old place.
  ASSERT_TRUE(e && d);
  EXPECT_EQ(e->NameLM, "A");
  // The source gave this element no FktName, so the type's default name must stand, while the next
  // one keeps the "D" it was given.
  EXPECT_EQ(e->Name, "Elektronischer Schleuderschutz");
  EXPECT_EQ(d->Name, "D");
  EXPECT_EQ(d->NameLM, "B");
  ASSERT_NE(d->Sound, nullptr);
  EXPECT_EQ(d->Sound->Sounddaten.Datei.Dateiname, "s.wav");
  EXPECT_NE(dynamic_cast<TFstFunktionSchleuderschutzBremse*>(wieder.Funktionen[2].get()), nullptr);
}

}  // namespace
