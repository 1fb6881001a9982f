// The signal queries the track needs, and the signal's names and placement
// in the element's file. The aspect operations, the matrix and its builder
// come with the signal's own code.
#include "track/Signal.h"

#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuParsen.h"
#include "platform/gfx/Math.h"

TSignal::TSignal() = default;
TSignal::~TSignal() = default;

bool TSignal::Lesen(const TParse& item, void* daten) {
  const std::string& n = item.Name;
  if (IstKnoten(item)) {
    platform::gfx::Vector3* v = n == "p" ? &Position : n == "phi" ? &Winkel : nullptr;
    if (!v) return TRovuXMLObjekt::Lesen(item, daten);
    KnotenLesen(daten, [this, v](const TParse& p, void*) { return VektorLesen(p, *v); });
    return true;
  }
  const std::string& w = item.Wert;
  if (n == "NameBetriebsstelle") NameBetriebsstelle = w;
  else if (n == "Stellwerk") Stellwerk = w;
  else if (n == "Signalname") Signalname = w;
  else if (n == "SignalTyp") SignalTyp = static_cast<uint8_t>(ReadInteger(w));
  else if (n == "BoundingR") BoundingR = ReadInteger(w);
  else if (n == "SignalFlags") SignalFlags = static_cast<uint8_t>(ReadInteger(w));
  else return TRovuXMLObjekt::Lesen(item, daten);
  return true;
}

bool TSignal::Schreiben(void*) {
  SchreibeString("NameBetriebsstelle", NameBetriebsstelle);
  SchreibeString("Stellwerk", Stellwerk);
  SchreibeString("Signalname", Signalname);
  SchreibeInteger("SignalTyp", SignalTyp);
  SchreibeInteger("BoundingR", BoundingR);
  SchreibeInteger("SignalFlags", SignalFlags);
  KnotenSchreiben("p", nullptr, [this](void*) { return VektorSchreiben(Position); });
  KnotenSchreiben("phi", nullptr, [this](void*) { return VektorSchreiben(Winkel); });
  return true;
}

bool TSignal::AusElementLaden(TRovuXMLObjekt* eltern, void* daten) {
  return LadenEingebettet(eltern, daten) == XMLErgebnisOK;
}

bool TSignal::IstHsig(uint32_t typen) const {
  for (const TSigZeile& z : Zeilen) {
    if ((z.FahrstrTyp == typen || (z.FahrstrTyp & typen) != 0) && z.HsigGeschw != -1.0f) return true;
  }
  return false;
}

bool TSignal::IstVsig(uint32_t) const {
  if (Zeilen.empty()) return false;
  for (float v : Spalten) {
    if (v != -1.0f) return true;
  }
  return false;
}

bool TSignal::EreignisSuchen(int32_t nr, std::string& text) const {
  for (size_t z = 0; z < Zeilen.size(); ++z) {
    for (const auto& spalte : Matrix) {
      if (z >= spalte.size()) continue;
      for (const TEreignis& e : spalte[z].Ereignisse) {
        if (e.Er != nr) continue;
        if (text.empty()) {
          text = e.Beschr;
          return true;
        }
        if (e.Beschr == text) return true;
      }
    }
  }
  for (const TErsatzsignal& s : Ersatzsignale) {
    for (const TEreignis& e : s.MatrixEintrag.Ereignisse) {
      if (e.Er == nr) return true;
    }
  }
  return false;
}

bool TSignal::AktuellesEreignis(int32_t nr, float& wert, int32_t& id, std::string& text) const {
  const auto suchen = [&](const TEreignisArray& liste) {
    for (const TEreignis& e : liste) {
      if (e.Er == nr) {
        wert = e.Wert;
        text = e.Beschr;
        return true;
      }
    }
    return false;
  };
  if (ErsatzsignalAktiv) {
    if (AktZeile < 0 || static_cast<size_t>(AktZeile) >= Ersatzsignale.size()) return false;
    const TErsatzsignal& s = Ersatzsignale[static_cast<size_t>(AktZeile)];
    if (!suchen(s.MatrixEintrag.Ereignisse)) return false;
    id = s.ErsatzsigID;
    return true;
  }
  if (AktSpalte < 0 || AktZeile < 0 || static_cast<size_t>(AktSpalte) >= Matrix.size()) return false;
  const auto& spalte = Matrix[static_cast<size_t>(AktSpalte)];
  if (static_cast<size_t>(AktZeile) >= spalte.size()) return false;
  return suchen(spalte[static_cast<size_t>(AktZeile)].Ereignisse);
}

void TSignal::ZeileStellen(int32_t zeile) { AktZeile = zeile; }

void TSignal::Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel) {
  const platform::gfx::Matrix m = MatrixAusStandort(verschiebung, winkel);
  Position = platform::gfx::transformCoord(Position, m);
  Winkel = StandortTransformieren(Winkel, m);
}

void TSignal::FrameSetzen(TRovu3DFrame* eltern) { FrameErzeugen(eltern); }

void TSignal::FrameErzeugen(TRovu3DFrame*) {}

float TSignal::Speicherbedarf() const {
  return static_cast<float>(NameBetriebsstelle.size() + Stellwerk.size() + Signalname.size() +
                            KoppelSignal.Dateiname.size() + 28 * Spalten.size() + 8 * Zeilen.size() +
                            40 * Ersatzsignale.size() + 93);
}

std::string TSignal::Bezeichnung() const { return NameBetriebsstelle + " " + Signalname; }
