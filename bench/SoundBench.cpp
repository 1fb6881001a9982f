// One frame of sound control: 200 playing 3D sounds, the sounds of 50
// vehicles with four general sounds each, driven by their physical quantities
// (curves on speed and motor speed, a trigger), then placed where their
// vehicle is, and the listener committed. The goal is under 1 ms per frame.
// The "Mischen" variant also renders the frame's 25 ms of audio on the
// loopback device, which on a real output OpenAL does on a thread of its own.
// The "NachFreigaben" variant first creates and frees a number of sounds, as
// a long run does: the frame must not grow with how many sounds a run has
// ever made; "SoundVerwaltungJeBild" times the manager's own share alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchGroessen.h"
#include "TempDir.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/sound/Wave.h"
#include "platform/thread/MainThreadQueue.h"

namespace {

constexpr int kFahrzeuge = 50;
constexpr int kSoundsJeFahrzeug = 4;
constexpr uint32_t kRate = 44100;

std::shared_ptr<TRovuAllgSoundAbhaengigkeit> Kurve(uint8_t groesse, bool lautstaerke, float bis, uint8_t op) {
  auto a = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
  a->PhysikGroesse = groesse;
  a->Kennfeld.Punkte = {{0, 0.2f}, {bis / 2, 0.7f}, {bis, 1.0f}};
  a->LautstaerkeAbh = lautstaerke;
  a->SoundGeschwAbh = !lautstaerke;
  a->SoundOperator = op;
  return a;
}

struct Welt {
  Welt() {
    platform::MainThreadQueue::instance().setMainThread();
    Datenverzeichnis = daten.path().string() + "/";
    platform::sound::WaveFormat f{platform::sound::kWaveFormatPcm, 1, kRate, kRate * 2, 2, 16, 0};
    std::vector<uint8_t> pcm(kRate * 2);
    for (size_t i = 0; i < kRate; ++i) {
      const auto v = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.07));
      pcm[2 * i] = static_cast<uint8_t>(v & 0xFF);
      pcm[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    const auto bytes = platform::sound::buildWave(f, pcm);
    daten.write("motor.wav", std::string(bytes.begin(), bytes.end()));
    const auto kurz = platform::sound::buildWave(f, std::vector<uint8_t>(pcm.begin(), pcm.begin() + 64));
    daten.write("kurz.wav", std::string(kurz.begin(), kurz.end()));

    std::string fehler;
    auto v = std::make_unique<TSoundVerwaltung>();
    v->GeraetSetzen(platform::sound::Device::openLoopback(kRate, fehler));
    verwaltung = v.get();
    zentrale.SoundVerwaltungSetzen(std::move(v));
    ZentralObjekt = &zentrale;

    for (int n = 0; n < kFahrzeuge * kSoundsJeFahrzeug; ++n) {
      auto s = std::make_unique<TRovuAllgSound>();
      TSounddaten& d = s->Sounddaten->Sounddaten;
      d.Datei.Dateiname = "motor.wav";
      d.dreiD = true;
      d.Loop = true;
      d.GeschwAendern = true;
      d.MinRadius = 5;
      d.MaxRadius = 2000;
      s->Abhaengigkeiten = {Kurve(1, true, 40, OperatorPlus), Kurve(15, true, 2000, OperatorMal),
                            Kurve(15, false, 2000, OperatorPlus)};
      auto an = std::make_shared<TRovuAllgSoundAbhaengigkeit>();
      an->PhysikGroesse = 19;
      an->Trigger = TriggerSteigendAn;
      an->TriggerGrenze = 0.5f;
      s->Abhaengigkeiten.push_back(an);
      s->SoundErzeugen();
      sounds.push_back(std::move(s));
    }
    kamera.Setzen({0, 0, 3}, {0, 1, 3}, {0, 0, 4}, {0, 0, 0}, nullptr);
  }
  ~Welt() {
    ZentralObjekt = nullptr;
    sounds.clear();
  }

  void Frame(int nummer) {
    for (int fz = 0; fz < kFahrzeuge; ++fz) {
      std::array<float, AnzahlPhysikGroessen> werte{};
      werte[1] = static_cast<float>((nummer + fz * 7) % 40);
      werte[15] = static_cast<float>((nummer * 13 + fz * 31) % 2000);
      werte[19] = 1.0f;  // switched on: the first frame starts every sound
      const platform::gfx::Vector3 ort{static_cast<float>(fz * 20 - 500), static_cast<float>(nummer % 100), 0};
      const platform::gfx::Vector3 geschwindigkeit{0, werte[1], 0};
      for (int k = 0; k < kSoundsJeFahrzeug; ++k) {
        TRovuAllgSound& s = *sounds[static_cast<size_t>(fz * kSoundsJeFahrzeug + k)];
        s.Berechnen(werte);
        verwaltung->PositionSetzen(s.Index, ort);
        verwaltung->GeschwindigkeitSetzen(s.Index, geschwindigkeit);
      }
    }
    kamera.WeltAuge = {0, static_cast<float>(nummer % 50), 3};
    verwaltung->ListenerSetzen(kamera);
    verwaltung->GesamtlautstaerkeSetzen(0.8f);
  }

  testsupport::TempDir daten;
  TZentralObjekt zentrale;
  TSoundVerwaltung* verwaltung = nullptr;
  std::vector<std::unique_ptr<TRovuAllgSound>> sounds;
  TRovu3DKamera kamera;
};

// Creates and frees `anzahl` short sounds, a few at a time as vehicles and
// events come and go.
void KommenUndGehen(Welt& welt, int64_t anzahl) {
  TSounddaten d;
  d.Datei.Dateiname = "kurz.wav";
  std::vector<int32_t> lebend;
  for (int64_t i = 0; i < anzahl; ++i) {
    lebend.push_back(welt.verwaltung->SoundErzeugen(d));
    if (lebend.size() == 8) {
      for (int32_t index : lebend) welt.verwaltung->SoundFreigeben(index);
      lebend.clear();
    }
  }
  for (int32_t index : lebend) welt.verwaltung->SoundFreigeben(index);
}

void Frame(benchmark::State& state, bool mischen, int64_t freigegeben = 0) {
  Welt welt;
  KommenUndGehen(welt, freigegeben);
  std::vector<int16_t> puffer(kRate / 40 * 2);
  int nummer = 0;
  for (auto _ : state) {
    welt.Frame(nummer++);
    if (mischen) welt.verwaltung->Geraet()->render(puffer);
    platform::MainThreadQueue::instance().drain();
  }
  int spielend = 0;
  for (const auto& s : welt.sounds) {
    const TRovuSound2D* sound = welt.verwaltung->SoundHolen(s->Index);
    if (sound && sound->Puffer() && (sound->Puffer()->status() & platform::sound::kStatusPlaying)) ++spielend;
  }
  if (spielend != kFahrzeuge * kSoundsJeFahrzeug) state.SkipWithError("not every sound plays");
  state.counters["Sounds"] = spielend;
}

void BM_SoundFrame(benchmark::State& state) { Frame(state, false); }
void BM_SoundFrameMischen(benchmark::State& state) { Frame(state, true); }
void BM_SoundFrameNachFreigaben(benchmark::State& state) {
  Frame(state, false, BenchGroesse(state.range(0), std::min<int64_t>(state.range(0), 100)));
}

// The manager's own share of a frame (the listener and the overall volume of
// every sound) after `freigegeben` sounds came and went: it is what grows
// when freed slots cost a frame anything, and the whole frame's noise hides it.
void BM_SoundVerwaltungJeBild(benchmark::State& state) {
  Welt welt;
  KommenUndGehen(welt, BenchGroesse(state.range(0), std::min<int64_t>(state.range(0), 100)));
  welt.Frame(0);
  for (auto _ : state) {
    welt.verwaltung->ListenerSetzen(welt.kamera);
    welt.verwaltung->GesamtlautstaerkeSetzen(0.8f);
  }
}

}  // namespace

BENCHMARK(BM_SoundVerwaltungJeBild)->Arg(0)->Arg(100000)->ArgName("freigegeben")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundFrameMischen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundFrameNachFreigaben)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(100000)
    ->ArgName("freigegeben")
    ->Unit(benchmark::kMicrosecond);
