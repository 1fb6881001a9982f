// The demo's sounds ("Sound\Demo\*.wav"), synthesised: mono 16-bit waves of
// 2 s at 22050 Hz that loop without a click (every tone whole periods, every
// noise faded into its own start).
//   Motor.wav       the traction motor's hum: a 50 Hz fundamental with two
//                   harmonics and the fan's slow beat; its pitch follows the
//                   speed (the vehicle's curve).
//   MotorLast.wav   the motor's load harmonics, the 5th to 9th of the same
//                   fundamental: the vehicle plays them as loud as its
//                   tractive effort and as high as its speed.
//   Rollen.wav      rolling: the rumble of the running gear, the roar of the
//                   wheels on the rails and a rail joint's two knocks.
//   Pfeife.wav      the whistle: a two-tone chord (a major third).
//   SifaHupe.wav    the vigilance device's warning: an electronic buzzer,
//                   high and narrow.
//   IndusiHupe.wav  the train protection's horn: a low pneumatic horn, rich
//                   in harmonics, with a slight tremble.
//   Tuerschliessen.wav  the door warning: beeps.
//   LZBSchnarre.wav the LZB's rasp: a buzzing pulse train with noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "DemoArten.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "platform/sound/Wave.h"

namespace {

constexpr uint32_t kRate = 22050;
constexpr double kDauer = 2.0;  // s: every tone below has whole periods in it
constexpr double kZweiPi = 2 * std::numbers::pi;

// A deterministic noise: the same waves on every machine.
class TRauschen {
 public:
  double Naechstes() {
    zustand_ = zustand_ * 1103515245u + 12345u;
    return static_cast<double>((zustand_ >> 16) & 0x7FFF) / 16384.0 - 1.0;
  }

 private:
  uint32_t zustand_ = 12345;
};

// A one-pole low pass: `staerke` near 0 keeps only the lowest sounds.
struct TTiefpass {
  double staerke, wert = 0;
  double operator()(double x) { return wert += (x - wert) * staerke; }
};

// Sum of sines of `grundton`, the amplitude of harmonic k given by `anteile[k-1]`.
double KlangKlaenge(double t, double grundton, const std::vector<double>& anteile) {
  double w = 0;
  for (size_t k = 1; k <= anteile.size(); ++k) w += anteile[k - 1] * std::sin(kZweiPi * grundton * double(k) * t);
  return w;
}

// The samples of `kDauer` seconds, `quelle` giving each at time t (seconds).
std::vector<double> Abtasten(const std::function<double(double)>& quelle) {
  const auto n = static_cast<size_t>(kRate * kDauer);
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = quelle(double(i) / kRate);
  return x;
}

// A noise made to loop: its last 50 ms are faded into its first.
void Schliessen(std::vector<double>& x) {
  const size_t n = x.size(), blende = kRate / 20;
  for (size_t i = 0; i < blende; ++i) {
    const double a = double(i) / blende;
    x[i] = x[i] * a + x[n - blende + i] * (1 - a);
  }
  x.resize(n - blende);
}

bool SpeichernKlaenge(const std::string& ordner, const std::string& name, const std::vector<double>& x, double pegel) {
  double spitze = 0;
  for (double v : x) spitze = std::max(spitze, std::fabs(v));
  const double faktor = spitze > 0 ? pegel * 32767 / spitze : 0;
  std::vector<uint8_t> daten(x.size() * 2);
  for (size_t i = 0; i < x.size(); ++i) {
    const auto s = static_cast<int16_t>(std::lround(std::clamp(x[i] * faktor, -32767.0, 32767.0)));
    daten[2 * i] = static_cast<uint8_t>(s & 0xFF);
    daten[2 * i + 1] = static_cast<uint8_t>((s >> 8) & 0xFF);
  }
  platform::sound::WaveFormat f;
  f.formatTag = platform::sound::kWaveFormatPcm;
  f.channels = 1;
  f.samplesPerSec = kRate;
  f.bitsPerSample = 16;
  f.blockAlign = 2;
  f.avgBytesPerSec = kRate * 2;
  const std::vector<uint8_t> datei = platform::sound::buildWave(f, daten);
  VerzeichnisseAnlegen(ordner + "Sound/Demo/");
  return platform::atomicSave(ordner + "Sound/Demo/" + name,
                              std::string_view(reinterpret_cast<const char*>(datei.data()), datei.size()));
}

std::vector<double> Motor() {
  // The fan beats at 2 Hz with the fundamental: whole periods in 2 s.
  return Abtasten([](double t) {
    return KlangKlaenge(t, 50, {1.0, 0.55, 0.3}) * (0.85 + 0.15 * std::sin(kZweiPi * 2 * t));
  });
}

std::vector<double> MotorLast() {
  return Abtasten([](double t) { return KlangKlaenge(t, 50, {0, 0, 0, 0, 0.9, 1.0, 0.8, 0.55, 0.35}); });
}

std::vector<double> Rollen() {
  TRauschen rauschen;
  TTiefpass rumpeln{0.02}, brausenTief{0.35}, brausenHoch{0.05};
  std::vector<double> x = Abtasten([&](double t) {
    const double r = rauschen.Naechstes();
    // The roar: noise between a few hundred and a few thousand hertz.
    const double tief = brausenTief(r);
    const double brausen = tief - brausenHoch(tief);
    double w = rumpeln(r) * 6.0 + brausen * 0.9;
    // A rail joint: two knocks (front and rear bogie) once per loop.
    for (double stoss : {0.40, 0.62}) {
      const double d = t - stoss;
      if (d >= 0 && d < 0.06) w += 0.8 * std::exp(-d * 70) * std::sin(kZweiPi * 140 * d);
    }
    return w;
  });
  Schliessen(x);
  return x;
}

std::vector<double> PfeifeKlaenge() {
  // 370 and 466 Hz: whole periods in 2 s; each tone with its overtones.
  return Abtasten([](double t) { return KlangKlaenge(t, 370, {1.0, 0.35, 0.15}) + KlangKlaenge(t, 466, {0.9, 0.3, 0.12}); });
}

std::vector<double> SifaHupe() {
  // An electronic buzzer: a narrow 2 kHz tone with a little of its third.
  return Abtasten([](double t) { return KlangKlaenge(t, 2000, {1.0, 0, 0.12}); });
}

std::vector<double> IndusiHupe() {
  // A pneumatic horn at 300 Hz: many harmonics, a tremble of 0.5 %.
  return Abtasten([](double t) {
    const double zittern = 0.005 * 300 / 6.0 * std::sin(kZweiPi * 6 * t);  // phase of a 6 Hz vibrato
    double w = 0;
    for (int k = 1; k <= 10; ++k)
      w += std::sin(kZweiPi * 300 * k * t + k * zittern) / std::pow(double(k), 0.8);
    return w;
  });
}

std::vector<double> Tuerschliessen() {
  // Beeps of 1.2 kHz, 0.25 s on and 0.25 s off.
  return Abtasten([](double t) {
    const double phase = std::fmod(t, 0.5);
    const double huelle = phase < 0.25 ? std::min({1.0, phase / 0.01, (0.25 - phase) / 0.01}) : 0.0;
    return huelle * KlangKlaenge(t, 1200, {1.0, 0.2});
  });
}

std::vector<double> LZBSchnarre() {
  TRauschen rauschen;
  return Abtasten([&](double t) {
    // 110 Hz pulses, each a short decaying burst, and some noise.
    const double phase = std::fmod(t * 110, 1.0);
    return std::exp(-phase * 12) * (0.9 + 0.3 * rauschen.Naechstes()) - 0.08;
  });
}

}  // namespace

bool DemoKlaengeSchreiben(const std::string& ordner) {
  bool ok = SpeichernKlaenge(ordner, "Motor.wav", Motor(), 0.37);
  ok = SpeichernKlaenge(ordner, "MotorLast.wav", MotorLast(), 0.3) && ok;
  ok = SpeichernKlaenge(ordner, "Rollen.wav", Rollen(), 0.45) && ok;
  ok = SpeichernKlaenge(ordner, "Pfeife.wav", PfeifeKlaenge(), 0.5) && ok;
  ok = SpeichernKlaenge(ordner, "SifaHupe.wav", SifaHupe(), 0.4) && ok;
  ok = SpeichernKlaenge(ordner, "IndusiHupe.wav", IndusiHupe(), 0.5) && ok;
  ok = SpeichernKlaenge(ordner, "Tuerschliessen.wav", Tuerschliessen(), 0.4) && ok;
  ok = SpeichernKlaenge(ordner, "LZBSchnarre.wav", LZBSchnarre(), 0.4) && ok;
  return ok;
}
