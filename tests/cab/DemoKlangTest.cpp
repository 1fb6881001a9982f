// What the demo's sounds sound like, rendered by OpenAL's loopback device:
// the electric locomotive's motor hums with a fundamental that rises with the
// speed, its load harmonics are heard while it pulls and not while it rolls
// freely, and they rise with the speed too; the demo cab's vigilance horn and
// its train-protection horn are two different sounds, told apart by their
// spectra.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Globale.h"
#include "SoundTestGeraet.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuPhysikGroessen.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugSound.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kmh = 1.0f / 3.6f;

// The level (RMS) of the tone at `frequenz` Hz in `x` (Goertzel).
double TonPegel(const std::vector<double>& x, double rate, double frequenz) {
  const double w = 2 * kPi * frequenz / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (double v : x) {
    const double s0 = v + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return x.empty() ? 0 : std::sqrt(2 * std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / static_cast<double>(x.size());
}

// The spectrum's levels from 100 Hz to 5 kHz in steps of 25 Hz.
std::vector<double> Spektrum(const std::vector<double>& x, double rate) {
  std::vector<double> s;
  for (double f = 100; f <= 5000; f += 25) s.push_back(TonPegel(x, rate, f));
  return s;
}
double Spitze(const std::vector<double>& spektrum) {
  return 100 + 25.0 * static_cast<double>(std::max_element(spektrum.begin(), spektrum.end()) - spektrum.begin());
}
// How alike two spectra are: 1 for the same shape, 0 for nothing in common.
double Aehnlichkeit(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) ab += a[i] * b[i], aa += a[i] * a[i], bb += b[i] * b[i];
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

class DemoKlang : public testsupport::SoundGeraetTest {
 protected:
  void SetUp() override {
    testsupport::SoundGeraetTest::SetUp();
    zentral_.SoundVerwaltungSetzen(std::move(verwaltung));
    zentral_.Timer->FFramezeit = 0.025f;
  }
  TSoundVerwaltung& Verwaltung() { return *dynamic_cast<TSoundVerwaltung*>(zentral_.SoundVerwaltung.get()); }
  // `sekunden` of what is heard (the first 0.1 s left out: volume and pitch settle).
  std::vector<double> Hoeren(double sekunden) {
    const double von = aufnahme.Sekunden() + 0.1;
    for (size_t n = static_cast<size_t>((sekunden + 0.1) * 100 + 0.5); n > 0; --n) {
      std::vector<int16_t> s(kRate / 100 * 2);
      EXPECT_TRUE(Verwaltung().Geraet()->render(s));
      aufnahme.Anhaengen(s);
      Pumpen();
    }
    std::vector<double> x;
    for (auto i = static_cast<size_t>(von * kRate); i * 2 + 1 < aufnahme.samples.size(); ++i)
      x.push_back((aufnahme.samples[i * 2] + aufnahme.samples[i * 2 + 1]) / 65536.0);
    return x;
  }

  TZentralObjekt zentral_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};  // over the sound fixture's own folder
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{ZentralObjekt, &zentral_};
};

TEST_F(DemoKlang, TheMotorHumsHigherWithSpeedAndItsLoadHarmonicsFollowTheTractiveEffort) {
  TFahrzeug lok;
  ASSERT_EQ(lok.LadenDatei(Datenverzeichnis, "Fahrzeuge\\Demo\\Elektrolok.fzg", nullptr), XMLErgebnisOK);
  lok.VarianteWaehlen(0, 0);
  lok.ZustandSetzen(RolleSpielerzug);
  ASSERT_GE(lok.Sounds.size(), 2u);
  // The locomotive's quantities as its step hands them to its sounds.
  const auto fahren = [&](float v, float kraft) {
    lok.Groessen[PhysikGroesse::Geschwindigkeit] = v;
    lok.Groessen[PhysikGroesse::ZugkraftGesamt] = kraft;
    for (auto& s : lok.Sounds) s->GroessenAuswerten(lok.Groessen);
    return Hoeren(0.5);
  };
  // The hum's fundamental: 50 Hz at 0.8 times standing, 1.3 times at 140 km/h.
  const auto grundton = [](float v) { return 50.0 * (0.8 + 0.5 * std::min(1.0f, v / (140 * kmh))); };
  const auto last = [&](const std::vector<double>& x, double f0) {
    double summe = 0;
    for (int k = 5; k <= 9; ++k) summe += TonPegel(x, kRate, f0 * k);
    return summe;
  };
  const std::vector<double> ziehend40 = fahren(40 * kmh, 120000), rollend40 = fahren(40 * kmh, 0),
                            ziehend100 = fahren(100 * kmh, 120000);
  const double f40 = grundton(40 * kmh), f100 = grundton(100 * kmh);
  // The hum at its fundamental, which moves up with the speed.
  EXPECT_GT(TonPegel(rollend40, kRate, f40), 5 * TonPegel(rollend40, kRate, f100));
  EXPECT_GT(TonPegel(ziehend100, kRate, f100), 5 * TonPegel(ziehend100, kRate, f40));
  // The load harmonics: with the tractive effort, not without; higher with the speed.
  EXPECT_GT(last(ziehend40, f40), 5 * last(rollend40, f40));
  EXPECT_GT(last(ziehend100, f100), 5 * last(ziehend100, f40));
  RecordProperty("Messung", "load harmonics at 40 km/h pulling " + std::to_string(last(ziehend40, f40)) +
                                ", rolling " + std::to_string(last(rollend40, f40)));
  lok.ZustandSetzen(RolleFern);
}

TEST_F(DemoKlang, TheVigilanceAndTheProtectionHornsOfTheDemoCabSoundDifferent) {
  TFuehrerstand fst;
  fst.DateiLaden("Fahrzeuge\\Demo\\Elektrolok.ftd");
  const TSoundDatenKlasse* sifa = nullptr;
  const TSoundDatenKlasse* pzb = nullptr;
  for (const auto& f : fst.Funktionen) {
    if (auto* s = dynamic_cast<TSifaBasis*>(f.get())) sifa = s->SoundSifa.get();
    if (auto* i = dynamic_cast<TIndusiBasis*>(f.get())) pzb = i->Hupe.get();
  }
  ASSERT_NE(sifa, nullptr);
  ASSERT_NE(pzb, nullptr);
  const auto spielen = [&](const TSoundDatenKlasse& d) {
    TSounddaten klang = d.Sounddaten;
    klang.dreiD = false;
    klang.Loop = true;
    const int32_t i = Verwaltung().SoundErzeugen(klang);
    EXPECT_TRUE(Verwaltung().Abspielen(i));
    std::vector<double> x = Hoeren(0.5);
    Verwaltung().Stoppen(i);
    return Spektrum(x, kRate);
  };
  const std::vector<double> a = spielen(*sifa), b = spielen(*pzb);
  const double spitzeSifa = Spitze(a), spitzePzb = Spitze(b);
  RecordProperty("Messung", "Sifa horn strongest at " + std::to_string(spitzeSifa) + " Hz, PZB horn at " +
                                std::to_string(spitzePzb) + " Hz, likeness " + std::to_string(Aehnlichkeit(a, b)));
  EXPECT_GT(std::max(spitzeSifa, spitzePzb) / std::min(spitzeSifa, spitzePzb), 1.5);
  EXPECT_LT(Aehnlichkeit(a, b), 0.3);
  // Both sound: each spectrum has its peak well above its floor.
  for (const auto* s : {&a, &b}) {
    std::vector<double> sortiert = *s;
    std::sort(sortiert.begin(), sortiert.end());
    EXPECT_GT(sortiert.back(), 20 * sortiert[sortiert.size() / 2]);
  }
}

}  // namespace
