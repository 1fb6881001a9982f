// What the run asks of a track element: brightness, signals and events of a
// direction, the platform name, and the element's place in the scene.
#include "engine3d/Rovu3DGeometrie.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3StreckenElement.h"
#include "track/Signal.h"

// Answers questions about one track element, mostly for one direction at a time. InfoRichtung
// supplies the direction's record, and where that is null the queries report nothing found.
// Questions about aspects go on to the signal the record owns; the record's own events are
// searched in stored order and the first match decides. Moving the element moves the signals of
// both directions with it.
float TStreckenelement::Zwangshelligkeit() const { return HelligkeitErzwungen() ? 0.002f : FZwangshelligkeit; }

bool TStreckenelement::HatHsig(bool richtung, uint32_t typen) const {
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  return info && info->Signal && info->Signal->IstHsig(typen);
}

bool TStreckenelement::HatVsig(bool richtung, uint32_t typen) const {
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  return info && info->Signal && info->Signal->IstVsig(typen);
}

// The outputs are reset first, and the empty text makes the signal's search accept the first event
// with this number. A hit in the signal leaves wert at 0. signal stays set even when the hit comes
// from the direction's own list or there is none.
bool TStreckenelement::EreignisSuchen(bool richtung, int32_t nr, bool mitSignal, float& wert, std::string& text,
                                      TSignal*& signal) const {
  wert = 0;
  text.clear();
  signal = nullptr;
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  if (!info) return false;
  if (mitSignal && info->Signal) {
    signal = info->Signal.get();
    if (signal->EreignisSuchen(nr, text)) return true;
  }
  for (const TEreignis& e : info->Ereignisse) {
    if (e.Er == nr) {
      wert = e.Wert;
      text = e.Beschr;
      return true;
    }
  }
  return false;
}

// True with an index of -1 means the hit came from the signal's current aspect or its timetable
// entry, not from Ereignisse.
bool TStreckenelement::EreignisAbfragen(bool richtung, int32_t nr, int32_t& index, float& wert, std::string& text,
                                        int32_t& signalId) const {
  index = -1;
  wert = 0;
  text.clear();
  signalId = 0;
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  if (!info) return false;
  for (size_t i = 0; i < info->Ereignisse.size(); ++i) {
    const TEreignis& e = info->Ereignisse[i];
    if (e.Er == nr) {
      index = static_cast<int32_t>(i);
      wert = e.Wert;
      text = e.Beschr;
      return true;
    }
  }
  return info->Signal && info->Signal->AktuellesEreignis(nr, wert, signalId, text);
}

std::string TStreckenelement::Bahnsteigname(bool richtung) const {
  const TInfoEineRichtung* info = InfoRichtung(richtung);
  if (!info) return {};
  for (const TEreignis& e : info->Ereignisse) {
    // Both bounds count. The first event in this range settles the answer with its own text or, if
    // that is empty, with NameBetriebsstelle of the next signal found.
    if (e.Er < 1000007 || e.Er > 1000012) continue;
    if (!e.Beschr.empty()) return e.Beschr;
    bool signalRichtung = richtung, durchgehend = false;
    const TStreckenelement* s = NaechstesSignal(richtung, 2, signalRichtung, durchgehend);
    const TInfoEineRichtung* si = s ? s->InfoRichtung(signalRichtung) : nullptr;
    return si && si->Signal ? si->Signal->NameBetriebsstelle : std::string();
  }
  return {};
}

void TStreckenelement::Transformieren(const platform::gfx::Vector3& verschiebung,
                                      const platform::gfx::Vector3& winkel) {
  const platform::gfx::Matrix m = MatrixAusStandort(verschiebung, winkel);
  g = platform::gfx::transformCoord(g, m);
  b = platform::gfx::transformCoord(b, m);
  for (bool richtung : {true, false}) {
    TInfoEineRichtung* info = InfoRichtung(richtung);
    if (info && info->Signal) info->Signal->Verschieben(verschiebung, winkel);
  }
}

float TStreckenelement::Speicherbedarf() const {
  // Both directions present, no signals and an empty Oberbau give 103 + 2 * 36 = 175.
  float bytes = 103.0f + static_cast<float>(Oberbau.size());
  for (bool richtung : {true, false}) {
    const TInfoEineRichtung* info = InfoRichtung(richtung);
    if (!info) continue;
    bytes += 36;
    if (info->Signal) bytes += info->Signal->Speicherbedarf();
  }
  return bytes;
}
