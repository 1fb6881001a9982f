// The signal's queries, names and placement.
#include "track/Signal.h"

#include <cmath>

#include "engine3d/Rovu3DGeometrie.h"
#include "platform/gfx/Math.h"
#include "track/StreckenMeldungen.h"

namespace {

// Translates route types between number and text and answers queries on a signal's aspects. The
// numbers 0 to 3 index the tables here, whereas a row's FahrstrTyp is a bit mask. Some queries
// scan the whole matrix, indexed [column][row]; others look only at the aspect picked by
// AktSpalte, AktZeile and ErsatzsignalAktiv, together with the events of a timetable entry if one
// is set.
constexpr const char* TypNamen[4] = {"TypFahrweg", "TypRangier", "TypZug", "TypLZB"};

}  // namespace

void KombiSigEintragKopieren(const TKombiSigEintrag& quelle, TKombiSigEintrag& ziel) { ziel = quelle; }

void FahrstrTypText(int32_t typ, std::string& text) {
  static constexpr const char* texte[4][2] = {{"Signal.TypFahrweg", "Fahrweg"},
                                              {"Signal.TypRangier", "Rangierfahrt"},
                                              {"Signal.TypZug", "Zugfahrt"},
                                              {"Signal.TypLZB", "LZB"}};
  if (typ >= 0 && typ < 4) text = StreckenText(texte[typ][0], texte[typ][1]);
}

void FahrstrTypName(int32_t typ, std::string& text) {
  if (typ >= 0 && typ < 4) text = TypNamen[typ];
}

int32_t FahrstrTypWert(const std::string& text) {
  for (int32_t i = 0; i < 4; ++i) {
    if (text == TypNamen[i]) return i;
  }
  return -1;
}

std::string SignalBezeichnung(const std::string& betriebsstelle, const std::string& name) {
  return betriebsstelle + " " + name;
}

TSignal::TSignal() = default;
TSignal::~TSignal() { FrameFreigeben(); }

bool TSignal::IstHsig(uint32_t typen) const {
  for (const TSigZeile& z : Zeilen) {
    // One shared bit is enough: typen 6 matches a row of type 4, as 6 & 4 = 4. The equality test
    // matters only for typen 0, where the bit test cannot succeed. A speed of -1 marks a row
    // without a main aspect.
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

// text works both ways: empty, it accepts the first event with this number and receives its text;
// filled, a matrix event must carry the same text. The search covers all columns of one row before
// the next row. Substitute signals come last, match by number alone and leave text as it was.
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
  bool gefunden = false;
  // AktZeile has two meanings: an index into Ersatzsignale while a substitute signal is shown,
  // otherwise a matrix row. Only the first case writes id, so the caller must preset it.
  if (ErsatzsignalAktiv) {
    if (AktZeile >= 0 && static_cast<size_t>(AktZeile) < Ersatzsignale.size()) {
      const TErsatzsignal& s = Ersatzsignale[static_cast<size_t>(AktZeile)];
      gefunden = suchen(s.MatrixEintrag.Ereignisse);
      if (gefunden) id = s.ErsatzsigID;
    }
  } else if (AktSpalte >= 0 && AktZeile >= 0 && static_cast<size_t>(AktSpalte) < Matrix.size() &&
             static_cast<size_t>(AktZeile) < Matrix[static_cast<size_t>(AktSpalte)].size()) {
    gefunden = suchen(Matrix[static_cast<size_t>(AktSpalte)][static_cast<size_t>(AktZeile)].Ereignisse);
  }
  // The timetable entry is a fallback: an event of the shown aspect with the same number wins.
  if (!gefunden && FahrplanEintrag) gefunden = suchen(FahrplanEintrag->Ereignisse());
  return gefunden;
}

void TSignal::AktuelleEreignisse(TEreignisArray& ereignisse) const {
  ereignisse = AktEreignisse;
  if (FahrplanEintrag) {
    const TEreignisArray& weitere = FahrplanEintrag->Ereignisse();
    ereignisse.insert(ereignisse.end(), weitere.begin(), weitere.end());
  }
}

void TSignal::DateienAuflisten(std::vector<std::string>& liste) const {
  for (const TSigDateiEintrag& d : Dateien) liste.push_back(d.Datei.Dateiname);
}

float TSignal::Speicherbedarf() const {
  // One row, one column, no substitute signals and empty names give 28 + 8 + 93 = 129.
  return static_cast<float>(NameBetriebsstelle.size() + Stellwerk.size() + Signalname.size() +
                            KoppelSignal.Dateiname.size() + 28 * Spalten.size() + 8 * Zeilen.size() +
                            40 * Ersatzsignale.size() + 93);
}

int32_t TSignal::Bitversatz() const {
  int32_t bits = 0;
  // A file without animations and one with three need 1 + 3 = 4 bits.
  for (const TSigDateiEintrag& d : Dateien) bits += d.Animationen.empty() ? 1 : static_cast<int32_t>(d.Animationen.size());
  return bits;
}

bool TSignal::DateiStandortSetzen(int32_t index, const platform::gfx::Vector3& p, const platform::gfx::Vector3& phi) {
  // -1 addresses the last file; with no files it stays -1 and the range check below refuses it.
  if (index == -1) index = static_cast<int32_t>(Dateien.size()) - 1;
  if (index < 0 || static_cast<size_t>(index) >= Dateien.size()) return false;
  Dateien[static_cast<size_t>(index)].p = p;
  Dateien[static_cast<size_t>(index)].phi = phi;
  return true;
}

void TSignal::Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel) {
  const platform::gfx::Matrix m = MatrixAusStandort(verschiebung, winkel);
  Position = platform::gfx::transformCoord(Position, m);
  Winkel = StandortTransformieren(Winkel, m);
}

