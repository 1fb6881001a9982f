#pragma once
// What the vehicle tests put around a component: a running simulation (the
// central object with a clock whose step the test sets), the simulator
// settings, and a sound manager that records what the components ask of it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Globale.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuParsen.h"
#include "foundation/SimEinstellungen.h"
#include "sound/RovuAllgSound.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace fahrzeugtest {

struct TSoundProtokoll {
  std::vector<std::string> erzeugt;  // file names, in order; index = position
  std::vector<int32_t> freigegeben;
  std::vector<int32_t> gespielt;
};

// The central object's sound manager as the general sounds use it: records
// what it was asked.
class TSoundVerwaltungAttrappe : public TSoundVerwaltungBasis, public TSoundVerwaltungDienste {
 public:
  explicit TSoundVerwaltungAttrappe(TSoundProtokoll& protokoll) : protokoll_(protokoll) {}
  void AllePausieren() override {}
  void AlleFortsetzen() override {}
  bool PositionSetzen(int32_t index, const platform::gfx::Vector3& p) override {
    Positionen.push_back({index, p});
    return true;
  }
  int32_t SoundErzeugen(TSounddaten daten) override {
    Erzeugt.push_back(daten.Datei.Dateiname);
    protokoll_.erzeugt.push_back(daten.Datei.Dateiname);
    return static_cast<int32_t>(Erzeugt.size()) - 1;
  }
  void SoundFreigeben(int32_t index) override {
    Aufrufe.push_back("frei " + std::to_string(index));
    protokoll_.freigegeben.push_back(index);
  }
  bool Abspielen(int32_t index) override {
    protokoll_.gespielt.push_back(index);
    return Merken("play", index);
  }
  bool AbspielenOhneAnlauf(int32_t index) override { return Merken("loop", index); }
  bool Stoppen(int32_t index) override { return Merken("stop", index); }
  bool LoopAbbrechen(int32_t index) override { return Merken("ende", index); }
  bool FrequenzSetzen(int32_t, float) override { return true; }
  bool LautstaerkeSetzen(int32_t, float) override { return true; }
  bool Merken(const std::string& was, int32_t index) {
    Aufrufe.push_back(was + " " + std::to_string(index));
    return true;
  }
  std::vector<std::string> Erzeugt;
  std::vector<std::string> Aufrufe;
  std::vector<std::pair<int32_t, platform::gfx::Vector3>> Positionen;

 private:
  TSoundProtokoll& protokoll_;
};

class TTestLauf {
 public:
  explicit TTestLauf(float dt = 0.1f) {
    einstellungen_.mueHaftreibungSchiene = 0.4f;
    // The temporary files of a run (a train's booklet and its log) go to the
    // process's own folder: by default they would go below the data folder,
    // which tests set to the checked-in demo.
    einstellungen_.SystemTempBenutzen = true;
    auto verwaltung = std::make_unique<TSoundVerwaltungAttrappe>(Sounds);
    Verwaltung = verwaltung.get();
    zentral_.SoundVerwaltungSetzen(std::move(verwaltung));
    Schritt(dt);
  }
  TTestLauf(const TTestLauf&) = delete;
  TTestLauf& operator=(const TTestLauf&) = delete;

  // The clock's averaged step for the following steps.
  void Schritt(float dt) { zentral_.Timer->FFramezeit = dt; }
  // Ends the run: no central object, as in the editors.
  void OhneSimulation() { ohneSimulation_.emplace(::ZentralObjekt, nullptr); }
  TSimEinstellungen& Einstellungen() { return einstellungen_; }

  TSoundProtokoll Sounds;
  TSoundVerwaltungAttrappe* Verwaltung = nullptr;

 private:
  TSimEinstellungen einstellungen_;
  TZentralObjekt zentral_;
  // Handed as the run's owner hands the program's settings.
  testsupport::GeberSetzen<TFahrzeugUmgebung::TEinstellungsGeber> fahrzeugGeben_{
      TFahrzeugUmgebung::EinstellungenGeben, [this] { return einstellungen_.Fahrzeugeinstellungen(); }};
  testsupport::GeberSetzen<TSzenenGrafikGeber> grafikGeben_{SzenenGrafikGeben,
                                                            [this] { return SzenenGrafikAus(einstellungen_); }};
  testsupport::GlobalSetzen<TZentralObjekt*> zentralSetzen_{::ZentralObjekt, &zentral_};
  std::optional<testsupport::GlobalSetzen<TZentralObjekt*>> ohneSimulation_;
};

}  // namespace fahrzeugtest
