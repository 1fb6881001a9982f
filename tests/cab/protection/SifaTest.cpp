// The vigilance devices: when lamp, horn and forced braking come for each
// kind at several speeds, what resets the timer, the one recorder entry of a
// braking, the random times and the horn's sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../FstTestLauf.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuMelderBasis.h"
#include "run/Fahrtenschreiber.h"

namespace {

using fsttest::TFstTestLauf;

constexpr float kDt = 0.25f;  // exact in binary: times add up without drift
constexpr uint8_t kSifa = 16;

// The first time (s) each warning was on; -1 when it never was.
struct TZeiten {
  float lampe = -1, hupe = -1, bremse = -1;
};

struct TSifaLauf {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  TFahrtenschreiber schreiber;
  TSifaBasis* sifa = nullptr;
  uint8_t richtung = 35;  // "RischaV"

  explicit TSifaLauf(const std::string& element) {
    lauf.Schritt(kDt);
    lauf.Laden(fst, "<" + element + " NameLM=\"SifaLM\"/>\n");
    sifa = dynamic_cast<TSifaBasis*>(fst.Funktionen.at(0).get());
    fst.ZugdatenSetzen("", {}, &schreiber, 100, nullptr, 0, true);
  }
  void Schritt(float v) {
    fst.Berechnen(v, v, 5, 0, nullptr, false);
    fst.GroessenUebergeben(TPhysikGroessen{}, richtung);
  }
  TZeiten Fahren(float v, float sekunden) {
    TZeiten z;
    for (float t = kDt; t <= sekunden; t += kDt) {
      Schritt(v);
      if (z.lampe < 0 && sifa->Lampe) z.lampe = t;
      if (z.hupe < 0 && sifa->Hupe) z.hupe = t;
      if (z.bremse < 0 && Bremst()) z.bremse = t;
    }
    return z;
  }
  bool Bremst() {
    TBediendaten bd;
    fst.BediendatenErmitteln(bd);
    return bd.Zwangsbremsung != 0;
  }
  size_t SifaEintraege() const {
    size_t n = 0;
    for (const auto& e : schreiber.Eintraege) n += e->FahrtTyp == FahrtTypSifa && e->FahrtText == "Sifa";
    return n;
  }
  void Pedal(bool gedrueckt) { fst.EingabeVerteilen(kSifa, gedrueckt ? 1 : 2, 0, gedrueckt ? 53 : 54); }
};

TEST(Sifa, EachKindWarnsAndBrakesAfterItsTimesAtEachSpeed) {
  struct Fall {
    const char* element;
    float v;  // m/s
    TZeiten erwartet;
  };
  // Times are those of the first step past each limit.
  const Fall faelle[] = {
      {"Sifa_ZeitZeit", 20.0f, {30.25f, 32.75f, 35.25f}},
      {"Sifa_ZeitZeit", 5.0f, {30.25f, 32.75f, 35.25f}},
      // From the lamp on the distance counts: 75 m to the horn, 150 m to braking.
      {"Sifa_ZeitWeg", 10.0f, {30.25f, 37.75f, 45.25f}},
      {"Sifa_ZeitWeg", 5.0f, {30.25f, 45.25f, 60.25f}},
      {"Sifa_ZeitWeg", 20.0f, {30.25f, 34.0f, 37.75f}},
      // Random source at 0.5: lamp after 50 s, horn 3 s later, braking 4.5 s after that.
      {"Sifa_RZM", 20.0f, {50.25f, 53.25f, 57.75f}},
      {"Sifa_RZM", 15.0f / 3.6f, {-1, -1, -1}},  // 15 km/h and below never warns
      {"Sifa86", 20.0f, {-1, -1, -1}},
      {"Sifa66", 20.0f, {-1, -1, -1}},
  };
  SifaZufallsquelleSetzen([] { return 0.5; });
  for (const Fall& f : faelle) {
    TSifaLauf s(f.element);
    ASSERT_NE(s.sifa, nullptr) << f.element;
    const TZeiten z = s.Fahren(f.v, 90);
    EXPECT_FLOAT_EQ(z.lampe, f.erwartet.lampe) << f.element << " at " << f.v;
    EXPECT_FLOAT_EQ(z.hupe, f.erwartet.hupe) << f.element << " at " << f.v;
    EXPECT_FLOAT_EQ(z.bremse, f.erwartet.bremse) << f.element << " at " << f.v;
    EXPECT_EQ(s.SifaEintraege(), f.erwartet.bremse > 0 ? 1u : 0u) << f.element;
  }
  SifaZufallsquelleSetzen(nullptr);
}

TEST(Sifa, TheRandomTimesSpanTheirRanges) {
  for (double r : {0.0, 0.999999}) {
    SifaZufallsquelleSetzen([r] { return r; });
    TFstFunktionSifaRZM rzm;
    EXPECT_NEAR(rzm.Schwelle, 40.0 + 20.0 * r, 1e-4);
    EXPECT_NEAR(rzm.Zusatzzeit, 3.0 + 3.0 * r, 1e-4);
  }
  SifaZufallsquelleSetzen(nullptr);
  // The machine's source stays within them.
  for (int i = 0; i < 20; ++i) {
    TFstFunktionSifaRZM rzm;
    EXPECT_GE(rzm.Schwelle, 40.0f);
    EXPECT_LE(rzm.Schwelle, 60.0f);
    EXPECT_GE(rzm.Zusatzzeit, 3.0f);
    EXPECT_LE(rzm.Zusatzzeit, 6.0f);
  }
}

TEST(Sifa, APedalOperationEndsTheWarningAndTheBraking) {
  TSifaLauf s("Sifa_ZeitZeit");
  s.Fahren(20, 36);
  ASSERT_TRUE(s.Bremst());
  s.Pedal(true);
  s.Schritt(20);
  EXPECT_FALSE(s.Bremst());
  EXPECT_FALSE(s.sifa->Lampe);
  EXPECT_FALSE(s.sifa->Hupe);
  s.Schritt(20);
  s.Pedal(false);  // the release restarts the timer too
  s.Fahren(20, 29);
  s.Pedal(true);
  s.Pedal(false);  // between two steps the device sees nothing
  EXPECT_FLOAT_EQ(s.Fahren(20, 2).lampe, 1.5f);
  s.Pedal(true);
  s.Schritt(20);
  s.Pedal(false);
  const TZeiten z = s.Fahren(20, 31);
  EXPECT_FLOAT_EQ(z.lampe, 30.5f);  // from the release's step on
  EXPECT_EQ(s.SifaEintraege(), 1u);
}

TEST(Sifa, WhatKeepsTheTimerAtZero) {
  struct Fall {
    const char* was;
    std::function<void(TSifaLauf&)> vorher;
    float v;
  };
  const Fall faelle[] = {
      {"direction switch at 0", [](TSifaLauf& s) { s.richtung = 37; }, 20},
      {"time lapse", [](TSifaLauf&) { ZentralObjekt->Timer->ZeitrafferSetzen(4); }, 20},
      {"the autopilot", [](TSifaLauf& s) { s.fst.Autopilot = true; }, 20},
      {"the trainer's mode 1", [](TSifaLauf& s) { s.fst.SifaModusSetzen(1); }, 20},
      {"standstill", [](TSifaLauf&) {}, 0},
  };
  for (const Fall& f : faelle) {
    TSifaLauf s("Sifa_ZeitZeit");
    f.vorher(s);
    const TZeiten z = s.Fahren(f.v, 60);
    EXPECT_EQ(z.lampe, -1.0f) << f.was;
    EXPECT_EQ(s.sifa->Zeit, 0.0f) << f.was;
  }
  // A code the direction switch does not give leaves the enabling as it was.
  TSifaLauf s("Sifa_ZeitZeit");
  s.richtung = 37;
  s.Fahren(20, 1);
  s.richtung = 0;
  EXPECT_EQ(s.Fahren(20, 40).lampe, -1.0f);
  s.richtung = 38;  // taken in the next step
  EXPECT_FLOAT_EQ(s.Fahren(20, 40).lampe, 30.5f);
}

TEST(Sifa, InTheTrainersMode2AnAttentiveDriverIsStillBraked) {
  TSifaLauf s("Sifa_ZeitZeit");
  s.fst.SifaModusSetzen(2);
  for (int i = 0; i < 40; ++i) {
    s.Pedal(i % 2 == 0);
    s.Fahren(20, 1);
  }
  EXPECT_TRUE(s.Bremst());
  EXPECT_EQ(s.SifaEintraege(), 1u);
}

TEST(Sifa, WithADeskThePedalIsHeldAndAReleaseWarnsAtOnce) {
  TSifaLauf s("Sifa_ZeitZeit");
  s.lauf.Einstellungen().SifaFahrpultmodus = true;
  // At standstill with the pedal released the timer waits at the threshold.
  s.Fahren(0, 5);
  EXPECT_EQ(s.sifa->Zeit, 30.0f);
  EXPECT_FALSE(s.sifa->Lampe);
  s.Pedal(true);
  TZeiten z = s.Fahren(20, 40);
  EXPECT_FLOAT_EQ(z.lampe, 30.5f);  // held: the threshold from the press's step on
  s.Pedal(false);
  s.Schritt(20);
  s.Pedal(true);
  z = s.Fahren(20, 10);
  EXPECT_EQ(z.lampe, -1.0f);
  // A release primes the timer to the threshold: the lamp in the next step,
  // horn and braking after the extra times.
  s.Pedal(false);
  z = s.Fahren(20, 10);
  EXPECT_FLOAT_EQ(z.lampe, 0.5f);
  EXPECT_FLOAT_EQ(z.hupe, 3.0f);
  EXPECT_FLOAT_EQ(z.bremse, 5.5f);
}

TEST(Sifa, TheLampFollowsAndTheHornSoundsThroughTheManager) {
  TSifaLauf s("Sifa_ZeitZeit");
  s.sifa->SoundSifa = std::make_unique<TSoundDatenKlasse>();
  s.sifa->SoundSifa->Sounddaten.Datei.Dateiname = "hupe.wav";
  s.sifa->SoundSifaZB = std::make_unique<TSoundDatenKlasse>();
  s.sifa->SoundSifaZB->Sounddaten.Datei.Dateiname = "zb.wav";
  s.sifa->Starten(false);
  ASSERT_NE(s.sifa->SoundSifaIndex, -1);
  ASSERT_NE(s.sifa->SoundSifaZBIndex, -1);
  EXPECT_TRUE(s.sifa->SoundSifa->Sounddaten.Loop);
  EXPECT_TRUE(s.sifa->SoundSifaZB->Sounddaten.Loop);
  TMelderDX lampe;
  lampe.Name = "SifaLM";
  s.sifa->MelderBinden(&lampe);
  s.Fahren(20, 30.25f);
  EXPECT_TRUE(s.sifa->Lampe);
  EXPECT_EQ(lampe.Wert, 0.0f);  // one step later
  s.Fahren(20, kDt);
  EXPECT_EQ(lampe.Wert, 1.0f);
  const std::string spielen = "play " + std::to_string(s.sifa->SoundSifaIndex);
  const std::string stoppen = "stop " + std::to_string(s.sifa->SoundSifaIndex);
  auto zaehlen = [&](const std::string& was) {
    return std::count(s.lauf.Verwaltung->Aufrufe.begin(), s.lauf.Verwaltung->Aufrufe.end(), was);
  };
  const std::string zbSpielen = "play " + std::to_string(s.sifa->SoundSifaZBIndex);
  const std::string zbStoppen = "stop " + std::to_string(s.sifa->SoundSifaZBIndex);
  s.Fahren(20, 10);  // into the forced braking
  EXPECT_EQ(zaehlen(spielen), 1);
  EXPECT_EQ(zaehlen(zbSpielen), 1);
  s.Pedal(true);
  s.Fahren(20, 1);
  EXPECT_EQ(zaehlen(stoppen), 1);
  EXPECT_EQ(zaehlen(zbStoppen), 1);
  // With speech output and none to speak through the warning falls silent.
  s.sifa->Sprachausgabe = true;
  s.Fahren(20, 40);
  EXPECT_EQ(s.sifa->SoundSifaIndex, -1);
}

TEST(Sifa, ReadsAndWritesItsElement) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst,
             "<Sifa_ZeitWeg FktName=\"Sifa\" NameLM=\"LM\" Sprachausgabe=\"1\" NameSchalter=\"Pedal\">"
             "<SoundSifa><Datei Dateiname=\"a.wav\"/></SoundSifa><SoundSifaZB><Datei Dateiname=\"b.wav\"/></SoundSifaZB>"
             "</Sifa_ZeitWeg>\n");
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "neu.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand wieder;
  wieder.DateiLaden("neu.ftd");
  auto* s = dynamic_cast<TFstFunktionSifaZeitWeg*>(wieder.Funktionen.at(0).get());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name, "Sifa");
  EXPECT_EQ(s->NameLM, "LM");
  EXPECT_TRUE(s->Sprachausgabe);
  EXPECT_EQ(s->NameSchalter, "Pedal");
  EXPECT_EQ(s->Tastaturzuordnung, kSifa);
  ASSERT_TRUE(s->SoundSifa && s->SoundSifaZB);
  EXPECT_EQ(s->SoundSifaZB->Sounddaten.Datei.Dateiname, "b.wav");
}

}  // namespace
