// Building a signal's aspect matrix: one source (an embedded "Signal"
// element or a template file) is read into arrays of its own and then either
// becomes the signal's matrix or is merged into it. Merging unites rows and
// columns and shifts the source's display bits above those the signal's 3D
// files already use.
#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"

namespace {

// Holds one source while it is read, so the signal's own arrays stay untouched until
// MatrixErzeugen has decided how to use it. Matrix is indexed [column][row], in step with Spalten
// and Zeilen.
struct TQuelle {
  TKombiMatrix Matrix;
  TSigZeilen Zeilen;
  TSigSpalten Spalten;
  TErsatzsignale Ersatzsignale;
};

// Every column gets one cell per row.
void Normalisieren(TKombiMatrix& m, size_t spalten, size_t zeilen) {
  // Surplus cells are cut and missing ones filled with default entries, so afterwards each index
  // below the two sizes is valid.
  m.resize(spalten);
  for (auto& s : m) s.resize(zeilen);
}

bool Gleich(float a, float b) { return GeschwindigkeitGleich(a, b); }

// The first index whose speed equals one of `vorzug` in that order, else 0.
template <class F>
size_t ErsteMit(size_t n, F geschw, std::initializer_list<float> vorzug) {
  // The preference decides before the position: for speeds {0, -2} and preference {-1, -2, 0} no
  // -1 is found, so -2 at index 1 wins over 0 at index 0.
  for (float v : vorzug) {
    for (size_t i = 0; i < n; ++i) {
      if (geschw(i) == v) return i;
    }
  }
  return 0;
}

// Searches from the end with an exact comparison, so the last of several equal columns wins. -1
// means there is none and must be checked before use as an index.
int32_t Letzte(const TSigSpalten& spalten, float v) {
  for (size_t i = spalten.size(); i-- > 0;) {
    if (spalten[i] == v) return static_cast<int32_t>(i);
  }
  return -1;
}

// `s` is a row of the signal, `n` one of the source, and their order matters: type 0 in `s` fits
// any source type, type 0 in `n` fits only type 0 in `s`. With equal speeds, types 6 and 2 fit
// through their shared bit, types 6 and 8 do not.
bool ZeilenPassen(const TSigZeile& s, const TSigZeile& n) {
  return Gleich(s.HsigGeschw, n.HsigGeschw) && (s.FahrstrTyp == 0 || (s.FahrstrTyp & n.FahrstrTyp) != 0);
}

// The sign is tested before the cast, because -1 stands for no base row or column and would turn
// into a huge index.
bool IndexSignalMatrix(int32_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; }

}  // namespace

// Clears SigAssiKeineGrunddaten here because MatrixErzeugen resets only the other assistant
// values.
uint32_t TSignal::AusElementLaden(TRovuXMLObjekt* eltern, const platform::gfx::Matrix& a,
                                  const platform::gfx::Matrix& b, bool assistent) {
  SigAssiKeineGrunddaten = false;
  return MatrixErzeugen(eltern, nullptr, a, b, assistent);
}

uint32_t TSignal::AusDateiLaden(const std::string& datei, const platform::gfx::Matrix& a,
                                const platform::gfx::Matrix& b, bool assistent) {
  SigAssiKeineGrunddaten = false;
  return MatrixErzeugen(nullptr, &datei, a, b, assistent);
}

// Merges `s` into `d`: display bits are shifted up by `b` and added, so image 5 with b = 4 adds
// 80. The speed is replaced only on request, and bits already set in `d` stay.
void TSignal::EintragEinfuegen(TKombiSigEintrag& d, const TKombiSigEintrag& s, bool geschwindigkeit, int32_t b) {
  // Shifting a 64-bit value by 64 or more is undefined, so no bits are merged outside 0..63; that
  // is reported only if there were bits to lose.
  if (b >= 0 && b <= 63) {
    d.Signalbild |= s.Signalbild << b;
  } else if (s.Signalbild != 0) {
    MeldungAusgeben(Info.Dateiname,
                    "Signal " + Bezeichnung() + ": Anzeigebit " + std::to_string(b) + " liegt außerhalb 0..63", 2);
  }
  // -3 marks a cell whose speed must not be taken over; the merging steps set it on their copies
  // of the base cell.
  if (geschwindigkeit && s.MatrixGeschw != -3) d.MatrixGeschw = s.MatrixGeschw;
  bool gesehen = false;
  for (const TEreignis& e : s.Ereignisse) {
    for (const TEreignis& z : d.Ereignisse) gesehen = gesehen || z.Er == e.Er;
    const bool nachAnzeiger = !d.Ereignisse.empty() && (d.Ereignisse.back().Er == 29 || d.Ereignisse.back().Er == 38);
    if (gesehen && !nachAnzeiger) continue;
    d.Ereignisse.push_back(e);
    // These events name a display bit, so they get the source's shift as their value; SpalteSuchen
    // and ZeileSuchen later read from it which bit to switch on.
    if (e.Er == 28 || e.Er == 29 || e.Er == 38) d.Ereignisse.back().Wert = static_cast<float>(b);
  }
}

// `datei` is dereferenced whenever `eltern` is null, so one of the two must be given. A source
// lacking rows or columns makes the call fail, except with the assistant, where its substitute
// signals can still be merged.
uint32_t TSignal::MatrixErzeugen(TRovuXMLObjekt* eltern, const std::string* datei, const platform::gfx::Matrix& a,
                                 const platform::gfx::Matrix& b, bool assistent) {
  SignalAssistent.clear();
  TQuelle n;
  // The flags and base indexes describe one source only; left over from an earlier one they would
  // steer this merge.
  SigAssiErgaenzen = SigAssiKeineKODiff = false;
  SigAssiGrundZeile = SigAssiGrundSpalte = -1;
  AktSpalte = AktZeile = 0;
  ErsatzsignalAktiv = false;
  // Taken once before reading, so all cells, events and substitutes of this source move by the
  // same amount.
  const int32_t versatz = Bitversatz();
  TSignalLeseKontext k{assistent, &n.Matrix, &n.Zeilen, &n.Spalten, &n.Ersatzsignale, b, a};
  uint32_t geladen = XMLErgebnisOK;
  if (eltern) LadenEingebettet(eltern, &k);
  // A template file is named as the route names its files.
  else geladen = LadenDatei(Strecke ? Strecke->Datenordner() : Datenordner(), *datei, &k);
  AktSpalte = AktZeile = 0;
  ErsatzsignalAktiv = false;

  const bool vollstaendig = !n.Zeilen.empty() && !n.Spalten.empty();
  if (vollstaendig) {
    Normalisieren(n.Matrix, n.Spalten.size(), n.Zeilen.size());
    // `nh` tells that the source distinguishes main aspects, `nv` that it distinguishes distant
    // ones. Rows 0 and -1 of type 6 with a single column -1 give nh = true and nv = false, and
    // ZellenVereinigen then fills whole rows.
    bool nh = false, nv = false;
    for (const TSigZeile& z : n.Zeilen) nh = nh || ((z.FahrstrTyp == 14 || (z.FahrstrTyp & 14) != 0) && z.HsigGeschw != -1);
    for (float v : n.Spalten) nv = nv || v != -1;
    if (Zeilen.empty()) {
      // The first matrix is taken over as it is, without shifting its display bits.
      Matrix = n.Matrix;
      Zeilen = n.Zeilen;
      Spalten = n.Spalten;
      Ersatzsignale = n.Ersatzsignale;
    } else if (n.Zeilen.size() == 1 && n.Spalten.size() == 1 && n.Matrix[0][0].MatrixGeschw == -1) {
      // An add-on valid in every aspect.
      Normalisieren(Matrix, Spalten.size(), Zeilen.size());
      // The single cell goes into each aspect and, below, each substitute. The speeds are left
      // alone, because the add-on must not change what an aspect permits.
      for (auto& spalte : Matrix) {
        for (TKombiSigEintrag& zelle : spalte) EintragEinfuegen(zelle, n.Matrix[0][0], false, versatz);
      }
      for (TErsatzsignal& e : Ersatzsignale) EintragEinfuegen(e.MatrixEintrag, n.Matrix[0][0], false, versatz);
    } else {
      Normalisieren(Matrix, Spalten.size(), Zeilen.size());
      // Columns come before rows, and both before the cells, since each step works on the sizes
      // the previous one left. A source that only supplements and has several columns or rows adds
      // none of that kind to the signal.
      if (!(SigAssiErgaenzen && n.Spalten.size() > 1)) SpaltenVereinigen(n.Matrix, n.Zeilen, n.Spalten);
      if (!(SigAssiErgaenzen && n.Zeilen.size() > 1)) ZeilenVereinigen(n.Matrix, n.Zeilen, n.Spalten);
      ZellenVereinigen(n.Matrix, n.Zeilen, n.Spalten, nh, nv, versatz);
    }
  } else if (!assistent) {
    // A file that could not be read at all has said why already.
    if (geladen == XMLErgebnisOK) MeldungAusgeben("", StreckenText("", "Signal %s hat keine Matrix", {Bezeichnung()}), 2);
    return platform::kFail;
  }
  if (assistent) ErsatzsignaleVereinigen(n.Matrix, n.Zeilen, n.Spalten, n.Ersatzsignale, versatz);
  // The merge may have added rows and columns, so the position returns to the first cell until an
  // aspect is set.
  AktSpalte = AktZeile = 0;
  ErsatzsignalAktiv = false;
  return XMLErgebnisOK;
}

// Extends both sides until they cover the same column speeds. With signal columns {-1, 0} and
// source columns {-2, 0}, the signal gains -2 as a copy of its -1 column, and the source gains -1
// as a copy of its -2 column.
void TSignal::SpaltenVereinigen(TKombiMatrix& nm, const TSigZeilen& nz, TSigSpalten& ns) {
  for (size_t j = 0, anzahl = ns.size(); j < anzahl; ++j) {
    bool vorhanden = false;
    for (float c : Spalten) vorhanden = vorhanden || Gleich(c, ns[j]);
    if (vorhanden) continue;
    const size_t t = ErsteMit(Spalten.size(), [this](size_t i) { return Spalten[i]; }, {-1, -2, 0});
    Spalten.push_back(ns[j]);
    Matrix.push_back(Matrix.size() > t ? Matrix[t] : std::vector<TKombiSigEintrag>(Zeilen.size()));
  }
  for (float c : std::vector<float>(Spalten)) {
    bool vorhanden = false;
    for (float v : ns) vorhanden = vorhanden || Gleich(c, v);
    if (vorhanden) continue;
    std::vector<TKombiSigEintrag> spalte(nz.size());
    // With a base column, the source's new column is copied from it; a valid base row narrows that
    // to the one base cell for each row. The speed -3 keeps the signal's own speeds in the later
    // merge.
    if (IndexSignalMatrix(SigAssiGrundSpalte, ns.size())) {
      for (size_t r = 0; r < nz.size(); ++r) {
        const size_t quelle = IndexSignalMatrix(SigAssiGrundZeile, nz.size()) ? static_cast<size_t>(SigAssiGrundZeile) : r;
        spalte[r] = nm[static_cast<size_t>(SigAssiGrundSpalte)][quelle];
        spalte[r].MatrixGeschw = -3;
      }
    } else {
      spalte = nm[ErsteMit(ns.size(), [&ns](size_t i) { return ns[i]; }, {-1, -2, 0})];
    }
    ns.push_back(c);
    nm.push_back(std::move(spalte));
  }
}

// The counterpart of SpaltenVereinigen for rows, but the template is sought in the order 0, -2,
// -1: a new row starts from the stop row if there is one.
void TSignal::ZeilenVereinigen(TKombiMatrix& nm, TSigZeilen& nz, const TSigSpalten& ns) {
  for (size_t k = 0, anzahl = nz.size(); k < anzahl; ++k) {
    bool vorhanden = false;
    for (const TSigZeile& s : Zeilen) vorhanden = vorhanden || ZeilenPassen(s, nz[k]);
    if (vorhanden) continue;
    const size_t t = ErsteMit(Zeilen.size(), [this](size_t i) { return Zeilen[i].HsigGeschw; }, {0, -2, -1});
    Zeilen.push_back(nz[k]);
    for (auto& spalte : Matrix) spalte.push_back(t < spalte.size() ? spalte[t] : TKombiSigEintrag{});
  }
  for (const TSigZeile s : std::vector<TSigZeile>(Zeilen)) {
    bool vorhanden = false;
    for (const TSigZeile& z : nz) {
      // Type 0 on either side counts as a match here, unlike in ZeilenPassen, so a source row
      // without a type also covers a signal row of type 4 with the same speed.
      vorhanden = vorhanden || (Gleich(z.HsigGeschw, s.HsigGeschw) &&
                                (z.FahrstrTyp == 0 || (z.FahrstrTyp & s.FahrstrTyp) != 0 || s.FahrstrTyp == 0));
    }
    if (vorhanden) continue;
    const bool grund = IndexSignalMatrix(SigAssiGrundZeile, nz.size());
    const size_t t = grund ? static_cast<size_t>(SigAssiGrundZeile)
                           : ErsteMit(nz.size(), [&nz](size_t i) { return nz[i].HsigGeschw; }, {0, -2, -1});
    for (size_t j = 0; j < nm.size(); ++j) {
      if (grund) {
        const size_t quelle = IndexSignalMatrix(SigAssiGrundSpalte, ns.size()) ? static_cast<size_t>(SigAssiGrundSpalte) : j;
        // Copied before it is changed, because the base cell itself has to keep its speed.
        TKombiSigEintrag zelle = nm[quelle][t];
        zelle.MatrixGeschw = -3;
        nm[j].push_back(std::move(zelle));
      } else {
        nm[j].push_back(nm[j][t]);
      }
    }
    nz.push_back(s);
  }
}

// Expects the unions to be done. A source that varies in only one direction is spread over the
// other; otherwise each signal cell looks for its own source cell.
void TSignal::ZellenVereinigen(const TKombiMatrix& nm, const TSigZeilen& nz, const TSigSpalten& ns, bool nh, bool nv,
                               int32_t versatz) {
  Normalisieren(Matrix, Spalten.size(), Zeilen.size());
  const int32_t dS = Letzte(Spalten, -2);
  const int32_t dN = Letzte(ns, -2);
  // Merges source cell (j, k) into signal cell (i, r), with stop rows treated apart: a signal row
  // at stop takes the source's -2 column if there is one, and a source row at stop uses the
  // signal's -2 column as target or as base.
  const auto mischen = [&](size_t i, size_t r, size_t j, size_t k) {
    // A row without a type takes on the source's, which narrows what ZeilenPassen accepts for it
    // from then on.
    if (Zeilen[r].FahrstrTyp == 0) Zeilen[r].FahrstrTyp = nz[k].FahrstrTyp;
    if (Zeilen[r].HsigGeschw != 0 || dN == -1) {
      if (nz[k].HsigGeschw != 0 || dS == -1) {
        EintragEinfuegen(Matrix[i][r], nm[j][k], nh, versatz);
      } else if (nv) {
        EintragEinfuegen(Matrix[static_cast<size_t>(dS)][r], nm[j][k], nh, versatz);
      } else {
        // The base has to be copied first; afterwards it would wipe out the bits just merged.
        Matrix[i][r] = Matrix[static_cast<size_t>(dS)][r];
        EintragEinfuegen(Matrix[i][r], nm[j][k], nh, versatz);
      }
    } else {
      EintragEinfuegen(Matrix[i][r], nm[static_cast<size_t>(dN)][k], nh, versatz);
    }
  };
  const auto letzteZeile = [this](const TSigZeile& z) {
    for (size_t r = Zeilen.size(); r-- > 0;) {
      if (ZeilenPassen(Zeilen[r], z)) return static_cast<int32_t>(r);
    }
    return -1;
  };
  if (nv && !nh) {
    // Only the columns differ, so source row 0 applies to each row of the signal.
    for (size_t j = 0; j < ns.size(); ++j) {
      const int32_t i = Letzte(Spalten, ns[j]);
      if (i < 0) continue;
      for (size_t r = 0; r < Zeilen.size(); ++r) mischen(static_cast<size_t>(i), r, j, 0);
    }
  } else if (nh && !nv) {
    // Only the rows differ, so source column 0 applies to each column of the signal.
    for (size_t k = 0; k < nz.size(); ++k) {
      const int32_t r = letzteZeile(nz[k]);
      if (r < 0) continue;
      for (size_t i = 0; i < Spalten.size(); ++i) mischen(i, static_cast<size_t>(r), 0, k);
    }
  } else {
    for (size_t i = 0; i < Spalten.size(); ++i) {
      // This can be -1, for instance when the union of columns was skipped for a supplementing
      // source.
      const int32_t j = Letzte(ns, Spalten[i]);
      for (size_t r = 0; r < Zeilen.size(); ++r) {
        int32_t k = -1;
        for (size_t z = nz.size(); z-- > 0 && k < 0;) {
          if (ZeilenPassen(Zeilen[r], nz[z])) k = static_cast<int32_t>(z);
        }
        if (j >= 0 && k >= 0) {
          mischen(i, r, static_cast<size_t>(j), static_cast<size_t>(k));
        } else if (SigAssiGrundSpalte != -1 || SigAssiGrundZeile != -1) {
          // Without a counterpart the base cell steps in, a missing base index being replaced by
          // the match found. If one of the two is still missing, the signal's cell stays as it is.
          const int32_t sj = IndexSignalMatrix(SigAssiGrundSpalte, ns.size()) ? SigAssiGrundSpalte : j;
          const int32_t sk = IndexSignalMatrix(SigAssiGrundZeile, nz.size()) ? SigAssiGrundZeile : k;
          if (sj < 0 || sk < 0) continue;
          TKombiSigEintrag zelle = nm[static_cast<size_t>(sj)][static_cast<size_t>(sk)];
          zelle.MatrixGeschw = -3;
          EintragEinfuegen(Matrix[i][r], zelle, nh, versatz);
        }
      }
    }
  }
}

// Substitutes are matched by ErsatzsigID. A known one is extended and keeps its speed; an unknown
// one is built on the stop aspect, unless it is marked as merely supplementing.
void TSignal::ErsatzsignaleVereinigen(const TKombiMatrix& nm, const TSigZeilen& nz, const TSigSpalten& ns,
                                      const TErsatzsignale& ne, int32_t versatz) {
  for (const TErsatzsignal& n : ne) {
    TErsatzsignal* gleich = nullptr;
    for (TErsatzsignal& s : Ersatzsignale) {
      if (!gleich && s.ErsatzsigID == n.ErsatzsigID) gleich = &s;
    }
    if (gleich) {
      EintragEinfuegen(gleich->MatrixEintrag, n.MatrixEintrag, false, versatz);
      continue;
    }
    if (n.SigAssiErgaenzen) continue;
    TErsatzsignal neu;
    // The stop aspect is the base; a signal without a matrix yet starts
    // from an empty cell.
    const int32_t s0 = Letzte(Spalten, 0);
    const size_t spalte = s0 >= 0 ? static_cast<size_t>(s0) : 0;
    size_t zeile = 0;
    for (size_t r = 0; r < Zeilen.size(); ++r) {
      // The last stop row wins; without one, row 0 is the base.
      if (Zeilen[r].HsigGeschw == 0) zeile = r;
    }
    if (spalte < Matrix.size() && zeile < Matrix[spalte].size()) neu.MatrixEintrag = Matrix[spalte][zeile];
    neu.ErsatzsigBezeichnung = n.ErsatzsigBezeichnung;
    neu.ErsatzsigID = n.ErsatzsigID;
    // Here the speed is taken over too, since the copied one belongs to the stop aspect.
    EintragEinfuegen(neu.MatrixEintrag, n.MatrixEintrag, true, versatz);
    Ersatzsignale.push_back(std::move(neu));
  }
  if (IndexSignalMatrix(SigAssiGrundSpalte, ns.size()) && IndexSignalMatrix(SigAssiGrundZeile, nz.size()) &&
      static_cast<size_t>(SigAssiGrundSpalte) < nm.size()) {
    const TKombiSigEintrag& grund = nm[static_cast<size_t>(SigAssiGrundSpalte)][static_cast<size_t>(SigAssiGrundZeile)];
    // Runs after the loop so that substitutes just added receive the base cell's bits and events
    // as well.
    for (TErsatzsignal& s : Ersatzsignale) EintragEinfuegen(s.MatrixEintrag, grund, false, versatz);
  }
}
