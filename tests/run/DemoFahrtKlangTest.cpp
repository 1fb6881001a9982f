// What the player hears of the demo timetable: the run headless on the demo
// data with its sound rendered by a loopback device. RB 2701 is taken over,
// the autopilot drives it off from Nordheim, and at a few speeds the output
// is recorded: the locomotive's motor and rolling sounds, and the coaches'
// rolling behind it, grow louder and higher with speed. From a viewpoint
// beside the line, the same train driven by the computer is heard while it
// passes near and falls silent when it is far.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Globale.h"
#include "SoundMessung.h"
#include "StreamPumpe.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuSoundVerwaltung.h"
#include "sound/RovuStreamThread.h"
#include "platform/thread/MainThreadQueue.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"
#include "support/LaufAttrappen.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "sound/RovuAllgSound.h"
#include "support/VirtuellerLauf.h"

using namespace testsupport;

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kFenster = 0.5;  // s recorded at each speed
constexpr float kmh = 1.0f / 3.6f;

// Both channels of [von, bis) seconds of a recording as one.
std::vector<double> Mono(const Aufnahme& a, double von, double bis) {
  std::vector<double> x;
  for (auto i = static_cast<size_t>(von * a.rate); i < static_cast<size_t>(bis * a.rate) && i * 2 + 1 < a.samples.size();
       ++i)
    x.push_back((a.samples[i * 2] + a.samples[i * 2 + 1]) / 65536.0);
  return x;
}

// What lies above `grenze` Hz: a fourth-order Butterworth high-pass (two
// biquads). The motor's hum has its harmonics below it; rolling is a rumble
// with much of its sound above.
std::vector<double> Hochpass(std::vector<double> x, double rate, double grenze) {
  const double w = 2 * M_PI * grenze / rate;
  for (double q : {0.5412, 1.3066}) {
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    const double b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
      const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = v;
      y2 = y1;
      y1 = y;
      v = y;
    }
  }
  return x;
}

double Effektivwert(const std::vector<double>& x) {
  double summe = 0;
  for (double v : x) summe += v * v;
  return x.empty() ? 0 : std::sqrt(summe / static_cast<double>(x.size()));
}

// Sign changes per second: for noise, a measure of where its sound lies.
double Nulldurchgaenge(const std::vector<double>& x, double rate) {
  size_t n = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if ((x[i] >= 0) != (x[i - 1] >= 0)) ++n;
  return x.empty() ? 0 : static_cast<double>(n) * rate / static_cast<double>(x.size());
}

// The strongest period between 1/150 s and 1/25 s by normalised
// autocorrelation, as a frequency: the motor's hum, whose fundamental lies
// there while the rumble of rolling has no period.
double Grundton(const std::vector<double>& x, double rate) {
  double besteKorrelation = 0;
  size_t besterAbstand = 0;
  for (auto d = static_cast<size_t>(rate / 150); d <= static_cast<size_t>(rate / 25) && d < x.size(); ++d) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i + d < x.size(); ++i) {
      xy += x[i] * x[i + d];
      xx += x[i] * x[i];
      yy += x[i + d] * x[i + d];
    }
    const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    if (r > besteKorrelation) {
      besteKorrelation = r;
      besterAbstand = d;
    }
  }
  return besterAbstand ? rate / static_cast<double>(besterAbstand) : 0;
}

struct Messpunkt {
  float kmh;
  double pegel;          // RMS of everything heard
  double brummen;        // Hz: the motor's fundamental
  double rollen;         // RMS above 400 Hz
  double rollenDurchg;   // zero crossings per second above 400 Hz
};

class DemoFahrtKlang : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MainThreadQueue::instance().setMainThread();
    FuehrerstandFabrikSetzen([this] { return std::make_unique<ProtokollFuehrerstand>(p_); });
  }
  void TearDown() override {
    FuehrerstandFabrikSetzen({});
    platform::MainThreadQueue::instance().drain();
  }

  // The run's sound goes to a loopback device, which the test renders.
  platform::sound::Device* Lautsprecher(VirtuellerLauf& lauf) {
    std::string fehler;
    auto geraet = platform::sound::Device::openLoopback(kRate, fehler);
    EXPECT_TRUE(geraet) << fehler;
    if (!geraet) return nullptr;
    platform::sound::Device* ausgabe = geraet.get();
    auto verwaltung = std::make_unique<TSoundVerwaltung>();
    verwaltung->GeraetSetzen(std::move(geraet));
    lauf.Grafik->Zentrale->SoundVerwaltungSetzen(std::move(verwaltung));
    return ausgabe;
  }

  // RB 2701 taken over with the sound on `ausgabe`, a time jump until it
  // stands at its first platform, then the autopilot drives it off when it is due.
  TZug* AutopilotAbNordheim(VirtuellerLauf& lauf, platform::sound::Device*& ausgabe) {
    ausgabe = Lautsprecher(lauf);
    TZug* zug = ausgabe ? lauf.SpielerzugStarten("Fahrplaene\\Demo\\Demo.fpn", "2701") : nullptr;
    if (!zug) return nullptr;
    TSpielSteuerung& st = *lauf.Grafik->Steuerung;
    st.TasteGedrueckt(Taste::F1 + 3);
    lauf.Bilder(1);
    for (int i = 0; i < 2000 && st.Zeitsprung; ++i) lauf.Bilder(1);
    lauf.Bilder(2);
    if (zug->Zustand != ZugSpieler || !st.AutopilotSchalten()) return nullptr;
    return zug;
  }

  // What is heard in a window of 0.5 s once the train has reached each speed.
  void Messen(VirtuellerLauf& lauf, TZug& zug, platform::sound::Device& ausgabe, std::vector<float> ziele,
              std::vector<Messpunkt>& punkte) {
    for (float ziel : ziele) {
      for (int i = 0; i < 6000 && zug.Geschwindigkeit < ziel * kmh; ++i) lauf.Bilder(1, 0.1);
      ASSERT_GE(zug.Geschwindigkeit, ziel * kmh) << "the autopilot did not reach " << ziel << " km/h";
      punkte.push_back(Hoeren(ausgabe, zug.Geschwindigkeit / kmh));
    }
  }

  // Records a window; its first 0.1 s may still carry a change of volume and pitch.
  Messpunkt Hoeren(platform::sound::Device& ausgabe, float kmhJetzt) {
    const double von = aufnahme_.Sekunden() + 0.1, bis = von + kFenster;
    Aufnehmen(ausgabe, kFenster + 0.1);
    const std::vector<double> x = Mono(aufnahme_, von, bis), oben = Hochpass(x, kRate, 400);
    return {kmhJetzt, Effektivwert(x), Grundton(x, kRate), Effektivwert(oben), Nulldurchgaenge(oben, kRate)};
  }

  static std::string Text(const std::vector<Messpunkt>& punkte) {
    std::ostringstream gefunden;
    for (const Messpunkt& m : punkte)
      gefunden << "\n" << m.kmh << " km/h: RMS " << m.pegel << ", motor hum " << m.brummen << " Hz, above 400 Hz RMS "
               << m.rollen << " with " << m.rollenDurchg << " zero crossings/s";
    return gefunden.str();
  }

  // Renders in pieces of 10 ms; the refills the streaming threads ask for run
  // on this (the main) thread in between, as the run's main loop does.
  void Aufnehmen(platform::sound::Device& geraet, double sekunden) {
    for (size_t n = static_cast<size_t>(sekunden * 100 + 0.5); n > 0; --n) {
      std::vector<int16_t> s(kRate / 100 * 2);
      ASSERT_TRUE(geraet.render(s));
      aufnahme_.Anhaengen(s);
      ASSERT_TRUE(testsupport::StreamBenachrichtigungenAbarbeiten());
    }
  }

  Protokoll p_;
  Aufnahme aufnahme_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};
};

TEST_F(DemoFahrtKlang, MotorAndRollingGrowLouderAndHigherWithSpeed) {
  std::vector<Messpunkt> punkte;
  {
    VirtuellerLauf lauf;
    platform::sound::Device* ausgabe = nullptr;
    TZug* zug = AutopilotAbNordheim(lauf, ausgabe);
    ASSERT_NE(zug, nullptr);
    Messen(lauf, *zug, *ausgabe, {0.0f, 20.0f, 50.0f, 80.0f}, punkte);
    lauf.Beenden();
  }
  const std::string gefunden = Text(punkte);
  ASSERT_EQ(punkte.size(), 4u);
  // Standing, the motor idles and nothing rolls.
  EXPECT_GT(punkte[0].pegel, 0.01) << gefunden;
  EXPECT_LT(punkte[0].rollen, punkte[1].rollen / 3) << gefunden;
  for (size_t i = 1; i < punkte.size(); ++i) {
    EXPECT_GT(punkte[i].pegel, punkte[i - 1].pegel * 1.05) << gefunden;
    EXPECT_GT(punkte[i].brummen, punkte[i - 1].brummen * 1.05) << gefunden;
    EXPECT_GT(punkte[i].rollen, punkte[i - 1].rollen * 1.2) << gefunden;
    if (i > 1) {
      EXPECT_GT(punkte[i].rollenDurchg, punkte[i - 1].rollenDurchg * 1.03) << gefunden;
    }
  }
  RecordProperty("Messung", gefunden);
}

TEST_F(DemoFahrtKlang, CoachesRollLouderAndHigherWithSpeed) {
  std::vector<Messpunkt> punkte;
  std::vector<float> wagenGeschw;
  {
    VirtuellerLauf lauf;
    platform::sound::Device* ausgabe = nullptr;
    TZug* zug = AutopilotAbNordheim(lauf, ausgabe);
    ASSERT_NE(zug, nullptr);
    ASSERT_GE(zug->Zusammenstellung.size(), 2u);
    // Only the coaches are heard: the locomotive falls silent.
    zug->SteuerndesFahrzeug()->ZustandSetzen(RolleFern);
    for (float ziel : {0.0f, 40.0f, 80.0f}) {
      Messen(lauf, *zug, *ausgabe, {ziel}, punkte);
      wagenGeschw.push_back(zug->Zusammenstellung[1]->Fahrzeug->Groessen[PhysikGroesse::Geschwindigkeit] / kmh);
    }
    lauf.Beenden();
  }
  const std::string gefunden = Text(punkte);
  ASSERT_EQ(punkte.size(), 3u);
  // A coach's own speed is what its sounds follow.
  EXPECT_NEAR(wagenGeschw[1], punkte[1].kmh, 1.0f) << gefunden;
  EXPECT_NEAR(wagenGeschw[2], punkte[2].kmh, 1.0f) << gefunden;
  // Standing, nothing rolls; then the rumble grows louder and higher.
  EXPECT_LT(punkte[0].pegel, 0.001) << gefunden;
  EXPECT_GT(punkte[1].rollen, 0.002) << gefunden;
  EXPECT_GT(punkte[2].rollen, punkte[1].rollen * 1.2) << gefunden;
  EXPECT_GT(punkte[2].rollenDurchg, punkte[1].rollenDurchg * 1.03) << gefunden;
  RecordProperty("Messung", gefunden);
}

TEST_F(DemoFahrtKlang, AComputerTrainIsHeardWhileItPassesNear) {
  Messpunkt vorher{}, nah{}, danach{};
  std::vector<uint8_t> rollenNah, rollenDanach;
  std::vector<bool> spieltNah, spieltDanach;
  float lokGeschw = 0, zugGeschw = 0;
  {
    VirtuellerLauf lauf;
    // Near means within 400 m of the camera.
    lauf.Einstellungen.VorladeSichtweite = 400;
    platform::sound::Device* ausgabe = Lautsprecher(lauf);
    ASSERT_NE(ausgabe, nullptr);
    ASSERT_TRUE(lauf.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    ASSERT_EQ(lauf.Beginnen(), 0u);
    TZug* zug = lauf.Fahrplan->ZugSuchenNachNummer("2701");
    ASSERT_NE(zug, nullptr);
    for (int i = 0; i < 3000 && !zug->Aufgegleist(); ++i) lauf.Bilder(1, 0.1);
    ASSERT_TRUE(zug->Aufgegleist());
    // A viewpoint 10 m beside the line, 900 m ahead of the train.
    const TGleisPosition vorne = GleisPositionVerschieben(*zug->Spitze, zug->Spitze->Richtung, 900);
    const platform::gfx::Vector3 p = vorne.Punkt;
    TStandort standort;
    standort.p = {p.x, p.y + 10, p.z + 2};
    standort.lookat = {p.x, p.y, p.z + 2};
    standort.up = {p.x, p.y + 10, p.z + 3};
    ASSERT_EQ(lauf.Grafik->Steuerung->StandortSetzen(1, 0, standort), 0u);
    lauf.Bilder(2, 0.1);
    ASSERT_EQ(zug->Zustand, ZugFern);
    vorher = Hoeren(*ausgabe, zug->Geschwindigkeit / kmh);

    const auto abstand = [&] {
      const platform::gfx::Vector3 k = zug->Spitze->Punkt;
      return std::hypot(k.x - standort.p.x, k.y - standort.p.y);
    };
    for (int i = 0; i < 6000 && abstand() > 30; ++i) lauf.Bilder(1, 0.1);
    ASSERT_LE(abstand(), 30) << "the train did not come by";
    ASSERT_EQ(zug->Zustand, ZugNah);
    const auto rollen = [&](std::vector<uint8_t>& r, std::vector<bool>& spielt) {
      for (TFahrzeugInfo* f : zug->Zusammenstellung) {
        r.push_back(f->Fahrzeug->Rolle);
        for (auto& s : f->Fahrzeug->Sounds) spielt.push_back(s->Sound->Index != -1);
      }
    };
    rollen(rollenNah, spieltNah);
    lokGeschw = zug->SteuerndesFahrzeug()->Groessen[PhysikGroesse::Geschwindigkeit];
    zugGeschw = zug->Geschwindigkeit;
    nah = Hoeren(*ausgabe, zug->Geschwindigkeit / kmh);

    for (int i = 0; i < 6000 && zug->Zustand == ZugNah; ++i) lauf.Bilder(1, 0.1);
    ASSERT_EQ(zug->Zustand, ZugFern);
    rollen(rollenDanach, spieltDanach);
    danach = Hoeren(*ausgabe, zug->Geschwindigkeit / kmh);
    lauf.Beenden();
  }
  const std::string gefunden = Text({vorher, nah, danach});
  EXPECT_LT(vorher.pegel, 0.001) << gefunden;
  EXPECT_GT(nah.pegel, 0.01) << gefunden;
  EXPECT_GT(nah.rollen, 0.002) << gefunden;
  EXPECT_LT(danach.pegel, 0.001) << gefunden;
  // Its vehicles sound in the role of a near computer train, the
  // locomotive's motor following the speed it runs at.
  EXPECT_EQ(rollenNah, std::vector<uint8_t>(rollenNah.size(), RolleNah));
  EXPECT_EQ(spieltNah, std::vector<bool>(spieltNah.size(), true));
  EXPECT_GT(zugGeschw, 5.0f);
  EXPECT_NEAR(lokGeschw, zugGeschw, 0.5f);
  EXPECT_EQ(rollenDanach, std::vector<uint8_t>(rollenDanach.size(), RolleFern));
  EXPECT_EQ(spieltDanach, std::vector<bool>(spieltDanach.size(), false));
  RecordProperty("Messung", gefunden);
}

}  // namespace
