// The signal creation on a track element: a signal file built into the
// direction's signal, and the placement assistant's answers applied to it.
#include "track/SignalErzeugen.h"

#include <cmath>
#include <numbers>

#include "engine3d/Rovu3DGeometrie.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3Strecke.h"
#include "track/Rovu3StreckenElement.h"
#include "track/StreckenMeldungen.h"

namespace {

constexpr uint8_t kArtPosition = 0, kArtRadio = 1, kArtCheck = 2;

// The track end of `richtung` as a place looking along the track.
platform::gfx::Matrix Gleisende(const TStreckenelement& e, bool richtung) {
  const float kurs = e.Richtungswinkel() + (richtung ? 0.0f : std::numbers::pi_v<float>);
  return MatrixAusStandort(e.EndPunkt(richtung), {0, 0, kurs});
}

void Platzieren(TSignal& s, const TSignalStandort& relativ, const platform::gfx::Matrix& ende) {
  StandortAusMatrix(MatrixAusStandort(relativ.p, relativ.phi) * ende, s.Position, s.Winkel);
}

// Builds the files of one option into the signal, each at its placement.
void OptionEinbauen(TSignal& s, const TEintrag& option) {
  // The option's placement moves its files on the signal, unless its file
  // says its coordinates are the signal's own already.
  for (const TDateiEintrag& d : option.Dateien) {
    if (d.Datei.Dateiname.empty()) continue;
    s.AusDateiLaden(d.Datei.Dateiname, platform::gfx::Matrix{}, MatrixAusStandort(d.p, d.phi), true);
  }
}

void AssistentFragen(TSignal& s, const TStreckenelement& e, bool richtung, const TSignalStandort* anker,
                     const std::string& signaldatei, TSignalassistentFragen& fragen) {
  // Every later build clears the entries; the signal keeps those of its file.
  const TSignalAssistent assistent = s.SignalAssistent;
  std::vector<std::string> betriebsstellen, stellwerke;
  if (e.Strecke) {
    e.Strecke->BetriebsstellenAuflisten(betriebsstellen);
    e.Strecke->StellwerkeAuflisten(stellwerke);
  }
  TSignalGrunddaten d;
  d.Betriebsstelle = s.NameBetriebsstelle.empty() ? "@" : s.NameBetriebsstelle;
  d.Stellwerk = s.Stellwerk.empty() ? "@" : s.Stellwerk;
  d.Signalname = s.Signalname.empty() ? "@" : s.Signalname;
  d.SignalTyp = s.SignalTyp;
  if (!fragen.Grunddaten(betriebsstellen, stellwerke, assistent, anker != nullptr, d)) return;
  s.NameBetriebsstelle = d.Betriebsstelle;
  s.Stellwerk = d.Stellwerk;
  s.Signalname = d.Signalname;
  s.SignalTyp = d.SignalTyp;
  const platform::gfx::Matrix ende = Gleisende(e, richtung);
  if (d.Standort == 0) {
    Platzieren(s, d.Platzierung, ende);
  } else if (d.Standort == 1 && anker) {
    s.Position = anker->p;
    s.Winkel = anker->phi;
  } else if (d.Standort >= 2) {
    // An option of the position entry places the signal by its first file entry.
    for (const TSignalAssistentEintrag& a : assistent) {
      if (a.Art != kArtPosition) continue;
      const auto k = static_cast<size_t>(d.Standort - 2);
      if (k < a.Eintraege.size() && !a.Eintraege[k].Dateien.empty())
        Platzieren(s, {a.Eintraege[k].Dateien[0].p, a.Eintraege[k].Dateien[0].phi}, ende);
      break;
    }
  }

  std::vector<const TSignalAssistentEintrag*> bloecke;
  for (const TSignalAssistentEintrag& a : assistent)
    if (a.Art != kArtPosition) bloecke.push_back(&a);
  std::vector<int32_t> antworten;
  if (!bloecke.empty() && fragen.Optionen(assistent, signaldatei, antworten)) {
    for (size_t i = 0; i < bloecke.size() && i < antworten.size(); ++i) {
      const TSignalAssistentEintrag& a = *bloecke[i];
      for (size_t k = 0; k < a.Eintraege.size(); ++k) {
        const bool gewaehlt = a.Art == kArtRadio   ? antworten[i] == static_cast<int32_t>(k)
                              : a.Art == kArtCheck ? k < 32 && ((static_cast<uint32_t>(antworten[i]) >> k) & 1u) != 0
                                                   : false;
        if (gewaehlt) OptionEinbauen(s, a.Eintraege[k]);
      }
    }
  }
  s.SignalAssistent = assistent;
}

}  // namespace

uint32_t TStreckenelement::SignalErzeugen(bool richtung, const std::string& signalname, const std::string& stellwerk,
                                          const std::string& betriebsstelle, const TSignalStandort* anker,
                                          const std::string& signaldatei, const TSignalStandort& platzierung,
                                          TSignalassistentFragen* assistent) {
  TInfoEineRichtung& info = *InfoRichtung(richtung, true);
  const bool neu = !info.Signal;
  if (neu) {
    info.Signal = std::make_unique<TSignal>();
    info.Signal->NameBetriebsstelle = betriebsstelle;
    info.Signal->Stellwerk = stellwerk;
    info.Signal->Signalname = signalname;
    Platzieren(*info.Signal, platzierung, Gleisende(*this, richtung));
  }
  TSignal& s = *info.Signal;
  s.Strecke = Strecke;
  // The file's 3D files stand on the signal as the file places them. The
  // assistant's entries are read only for the assistant, which also takes a
  // file without a matrix of its own.
  if (s.AusDateiLaden(signaldatei, platform::gfx::Matrix{}, platform::gfx::Matrix{}, assistent != nullptr) !=
      XMLErgebnisOK) {
    if (!neu)
      StreckenMeldung("", "", "Signal an Streckenelement %d war fehlerhaft und wird entfernt.", {std::to_string(Nr)},
                      2);
    info.Signal.reset();
    return platform::kFail;
  }
  if (assistent && !s.SigAssiKeineGrunddaten) AssistentFragen(s, *this, richtung, anker, signaldatei, *assistent);
  return XMLErgebnisOK;
}
