// The "Signal" element: embedded in a direction of a track element or as
// the content of a signal template file ".signal.xml".
#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuWertLesen.h"
#include "platform/gfx/Math.h"
#include "track/Signal.h"
#include "track/StreckenMeldungen.h"

namespace {

// Reads a signal from its XML element and writes it back. Lesen takes one item at a time:
// attributes go into the signal's fields, while child nodes are read through nested handlers into
// local entries that are appended once their node is done. Matrix, rows, columns and substitute
// signals go to the arrays named by the context, everything else into the signal itself. Rows and
// columns must be read before the matrix cells, which carry no position of their own, and
// Schreiben keeps that order. Files of version A.0 use other attribute names and store placements
// as attributes.
bool IstEinheit(const platform::gfx::Matrix& m) { return m == platform::gfx::Matrix{}; }

// The older attribute form of a position and angles: x = "Z", y = -"X",
// z = "Y"; angles x = -"phiZ", y = "phiX", z = -"phiY".
bool AltePlatzierung(const std::string& praefix, const TParse& item, platform::gfx::Vector3& p,
                     platform::gfx::Vector3& phi) {
  // The prefix is cut off and at least one character must remain. With prefix "Sig", "SigphiZ"
  // leaves "phiZ", and a value of 0.5 sets phi.x to -0.5.
  const TXMLText n = item.Name;
  if (n.size() < praefix.size() + 1 || n.compare(0, praefix.size(), praefix) != 0) return false;
  const std::string rest = n.substr(praefix.size());
  const float w = ReadSingle(item.Wert);
  if (rest == "Z") p.x = w;
  else if (rest == "X") p.y = -w;
  else if (rest == "Y") p.z = w;
  else if (rest == "phiZ" || rest == "PhiZ") phi.x = -w;
  else if (rest == "phiX" || rest == "PhiX") phi.y = w;
  else if (rest == "phiY" || rest == "PhiY") phi.z = -w;
  else return false;
  return true;
}

// A 64-bit mask: written as a signed number, also read as an unsigned one.
uint64_t Maske(const std::string& text) {
  uint64_t v = 0;
  const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The unsigned reading counts only if it used up the whole text. "-1" fails here because of its
  // sign and goes through ReadInt64, which yields a mask with all 64 bits set.
  if (fehler == std::errc() && ende == text.data() + text.size()) return v;
  return static_cast<uint64_t>(ReadInt64(text));
}

}  // namespace

bool TSignal::Lesen(const TParse& item, void* daten) {
  // Used when the caller passes no context. Its two transforms are default matrices, which
  // IstEinheit recognises, so the 3D files keep their placement as read.
  TSignalLeseKontext eigener{false, &Matrix, &Zeilen, &Spalten, &Ersatzsignale, {}, {}};
  // The cast is unchecked: daten must be null or point to a TSignalLeseKontext.
  TSignalLeseKontext& k = daten ? *static_cast<TSignalLeseKontext*>(daten) : eigener;
  const TXMLText n = item.Name;
  const bool a0 = Info.Version == "A.0";
  if (!IstKnoten(item)) {
    const TXMLText w = item.Wert;
    // Names that merely share the prefix fall through to the comparisons below: "Signalname"
    // leaves "nalname", which is no placement name.
    if (a0 && AltePlatzierung("Sig", item, Position, Winkel)) return true;
    if (n == "NameBetriebsstelle") NameBetriebsstelle = w;
    else if (n == "Stellwerk") Stellwerk = w;
    else if (n == "Signalname") Signalname = w;
    else if (n == "BeideRichtungen" || n == "SignalFlags") ByteLesen(item, SignalFlags);
    else if (n == "SignalTyp") ByteLesen(item, SignalTyp);
    else if (n == "BoundingR") BoundingR = ReadInteger(w);
    else if (n == "SigAssiErgaenzen") SigAssiErgaenzen = ReadBoolean(w, SigAssiErgaenzen);
    else if (n == "SigAssiKeineGrunddaten") SigAssiKeineGrunddaten = ReadBoolean(w, SigAssiKeineGrunddaten);
    else if (n == "SigAssiKeineKODiff") SigAssiKeineKODiff = ReadBoolean(w, SigAssiKeineKODiff);
    else if (n == "SigAssiGrundZeile") SigAssiGrundZeile = ReadInteger(w);
    else if (n == "SigAssiGrundSpalte") SigAssiGrundSpalte = ReadInteger(w);
    else return TRovuXMLObjekt::Lesen(item, daten);
    return true;
  }
  if (!a0 && (n == "p" || n == "phi")) {
    platform::gfx::Vector3& v = n == "p" ? Position : Winkel;
    KnotenLesen(daten, [this, &v](const TParse& p, void*) { return VektorLesen(p, v); });
  } else if (n == "KoppelSignal") {
    // Preset with the file being read, so a coupling without a "Datei" node refers to a signal in
    // this same file.
    KoppelSignal.Dateiname = Info.Dateiname;
    KnotenLesen(daten, [this](const TParse& p, void* d) {
      if (IstKnoten(p) && p.Name == "Datei") {
        KnotenLesen(d, [this](const TParse& q, void*) { return DateiLesen(q, KoppelSignal); });
        return true;
      }
      if (IstKnoten(p) || p.Name != "ReferenzNr") return false;
      KoppelReferenzNr = ReadInteger(p.Wert);
      return true;
    });
  } else if (n == "SignalFrame") {
    DateiEintragLesen(k, daten);
  } else if (n == "HsigBegriff") {
    TSigZeile zeile;
    KnotenLesen(daten, [&zeile, a0](const TParse& p, void*) {
      if (IstKnoten(p)) return false;
      if (p.Name == (a0 ? "Typ" : "FahrstrTyp")) {
        int32_t typ = 0;
        // A negative number must not reach the cast: -1 would become a mask with every bit set,
        // and the row would then match any nonzero route type.
        if (IntegerGelesen(p.Wert, typ) && typ < 0) {
          XMLWertAblehnen("Negativer Fahrstraßentyp " + p.Wert + " wird als 0 gelesen");
          typ = 0;
        }
        zeile.FahrstrTyp = static_cast<uint32_t>(typ);
      } else if (p.Name == "HsigGeschw") {
        zeile.HsigGeschw = ReadSingle(p.Wert);
      } else {
        return false;
      }
      return true;
    });
    // The position in this array is the row number that matrix cells are stored under, so file
    // order matters.
    k.Zeilen->push_back(zeile);
  } else if (n == "VsigBegriff") {
    float v = 0;
    KnotenLesen(daten, [&v](const TParse& p, void*) {
      if (IstKnoten(p) || p.Name != "VsigGeschw") return false;
      v = ReadSingle(p.Wert);
      return true;
    });
    // A node without "VsigGeschw" still adds a column, with speed 0. That counts as a distant
    // aspect in IstVsig, where only -1 means none.
    k.Spalten->push_back(v);
  } else if (n == "MatrixEintrag") {
    MatrixEintragLesen(k, daten);
  } else if (n == "Ersatzsignal") {
    // A substitute signal brings its own cell, which lies outside the matrix and does not move the
    // cell cursor.
    TErsatzsignal e;
    KnotenLesen(daten, [this, &e](const TParse& p, void* d) {
      if (IstKnoten(p)) {
        if (p.Name != "MatrixEintrag") return false;
        KnotenLesen(d, [this, &e](const TParse& q, void*) { return ZelleLesen(e.MatrixEintrag, q); });
        return true;
      }
      if (p.Name == "ErsatzsigBezeichnung") e.ErsatzsigBezeichnung = p.Wert;
      else if (p.Name == "ErsatzsigID") e.ErsatzsigID = static_cast<int32_t>(HexWertGeprueft(p.Wert));
      else if (p.Name == "SigAssiErgaenzen") e.SigAssiErgaenzen = ReadBoolean(p.Wert, e.SigAssiErgaenzen);
      else return false;
      return true;
    });
    k.Ersatzsignale->push_back(std::move(e));
  } else if (n == "SigAssiPosition" || n == "SigAssiRadio" || n == "SigAssiCheck" || n == "SigAssiText") {
    const uint8_t art = n == "SigAssiPosition" ? 0 : n == "SigAssiRadio" ? 1 : n == "SigAssiCheck" ? 2 : 3;
    // Outside the assistant the node is still run through KnotenLesen, but with an empty handler,
    // so nothing of it is kept.
    if (k.Assistent) AssistentLesen(art, daten);
    else KnotenLesen(daten, {});
  } else {
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  return true;
}

// Shared by matrix cells and substitute signals. False for an unknown item lets the calling
// handler report it as not taken.
bool TSignal::ZelleLesen(TKombiSigEintrag& zelle, const TParse& item) {
  if (IstKnoten(item)) return item.Name == "Ereignis" && EreignisLesen(zelle.Ereignisse);
  if (item.Name == "Signalbild") zelle.Signalbild = Maske(item.Wert);
  else if (item.Name == "MatrixGeschw") zelle.MatrixGeschw = ReadSingle(item.Wert);
  else if (item.Name == "SignalID") zelle.SignalID = ReadInteger(item.Wert);
  else return false;
  return true;
}

// AktSpalte and AktZeile serve as the write cursor during reading and must both be 0 before the
// first cell. The column runs fastest: with three columns, cells one to three fill row 0 and the
// fourth goes to [0][1]. After a full matrix AktZeile equals the number of rows and thus names no
// row until it is set again.
void TSignal::MatrixEintragLesen(TSignalLeseKontext& k, void* daten) {
  TKombiSigEintrag zelle;
  // The node is read before the checks, so its contents are consumed even if the cell is then
  // refused.
  KnotenLesen(daten, [this, &zelle](const TParse& p, void*) { return ZelleLesen(zelle, p); });
  const size_t spalten = k.Spalten->size();
  const size_t zeilen = k.Zeilen->size();
  // Fitted anew for each cell to the rows and columns known so far; cells already stored keep
  // their contents.
  k.Matrix->resize(spalten);
  for (auto& spalte : *k.Matrix) spalte.resize(zeilen);
  // Refuses a cell when rows or columns are still lacking, or when the file holds more cells than
  // rows times columns. The cursor stays where it is.
  if (spalten == 0 || zeilen == 0 || AktSpalte < 0 || AktZeile < 0 || static_cast<size_t>(AktSpalte) >= spalten ||
      static_cast<size_t>(AktZeile) >= zeilen) {
    XMLWertAblehnen(StreckenText("Signal.ParserMatrix", "Signalmatrix ist nicht vollständig (%s)", {Bezeichnung()}) +
                    "; der Eintrag wird nicht gelesen");
    return;
  }
  (*k.Matrix)[static_cast<size_t>(AktSpalte)][static_cast<size_t>(AktZeile)] = std::move(zelle);
  // Moves the cursor on only after a stored cell: past the last column it returns to column 0 of
  // the next row.
  if (static_cast<size_t>(++AktSpalte) >= spalten) {
    AktSpalte = 0;
    ++AktZeile;
  }
}

void TSignal::DateiEintragLesen(TSignalLeseKontext& k, void* daten) {
  TSigDateiEintrag e;
  const bool a0 = Info.Version == "A.0";
  KnotenLesen(daten, [this, &e, a0](const TParse& p, void* d) {
    const TXMLText n = p.Name;
    if (IstKnoten(p)) {
      if (n == "Ereignis") return EreignisLesen(e.Ereignisse);
      // In version A.0 an event is the only child node accepted here; file name and placement
      // arrive as attributes further down.
      if (a0) return false;
      if (n == "p" || n == "phi") {
        platform::gfx::Vector3& v = n == "p" ? e.p : e.phi;
        KnotenLesen(d, [this, &v](const TParse& q, void*) { return VektorLesen(q, v); });
        return true;
      }
      if (n != "Datei") return false;
      KnotenLesen(d, [this, &e](const TParse& q, void*) { return DateiLesen(q, e.Datei); });
      return true;
    }
    if (a0 && AltePlatzierung("Sig", p, e.p, e.phi)) return true;
    if (a0 && n == "SignalDatei") e.Datei.Dateiname = p.Wert;
    else if (n == "WeichenbaugruppeIndex") e.WeichenbaugruppeIndex = ReadInteger(p.Wert);
    else if (n == "WeichenbaugruppeNr") e.WeichenbaugruppeNr = ReadInteger(p.Wert);
    else if (n == "WeichenbaugruppeBeschreibung") e.WeichenbaugruppeBeschreibung = p.Wert;
    else if (n == "WeichenbaugruppePos0") e.WeichenbaugruppePos0 = ReadBoolean(p.Wert, e.WeichenbaugruppePos0);
    else if (n == "WeichenbaugruppePos1") e.WeichenbaugruppePos1 = ReadBoolean(p.Wert, e.WeichenbaugruppePos1);
    else return false;
    return true;
  });
  // Template files are placed relative to the signal; an identity leaves
  // the stored values exactly as read.
  const platform::gfx::Matrix& t = SigAssiKeineKODiff ? k.Transform2 : k.Transform1;
  // The transform was chosen by SigAssiKeineKODiff, so that attribute has to be read before the
  // first "SignalFrame" for it to have an effect.
  if (!IstEinheit(t)) StandortAusMatrix(MatrixAusStandort(e.p, e.phi) * t, e.p, e.phi);
  // Bitversatz counts one bit per animation, so the descriptions must be in the entry before
  // anyone asks for the signal's bits.
  DateiAnimationenLesen(e);
  // The order of reading fixes the index DateiStandortSetzen uses; its -1 addresses the entry
  // appended here last.
  Dateien.push_back(std::move(e));
}

// Reads three nested levels: the control, its "SigAssiEintrag" choices and their
// "SigAssiDateiEintrag" files. Each level fills a local object and moves it into its parent only
// after its own node has been read, so file order is kept throughout.
void TSignal::AssistentLesen(uint8_t art, void* daten) {
  TSignalAssistentEintrag a;
  a.Art = art;
  const bool a0 = Info.Version == "A.0";
  KnotenLesen(daten, [this, &a, a0](const TParse& p, void* d) {
    if (!IstKnoten(p)) {
      if (p.Name == "SigAssiTitel") a.SigAssiTitel = p.Wert;
      else if (p.Name == "SigAssiVorbelegung") a.SigAssiVorbelegung = ReadInteger(p.Wert);
      else if (p.Name == "SigAssiPassiv") a.SigAssiPassiv = ReadInteger(p.Wert);
      else return false;
      return true;
    }
    if (p.Name != "SigAssiEintrag") return false;
    TEintrag eintrag;
    KnotenLesen(d, [this, &eintrag, a0](const TParse& q, void* d2) {
      if (!IstKnoten(q)) {
        if (q.Name == "SigAssiBezeichnung") eintrag.SigAssiBezeichnung = q.Wert;
        else if (q.Name == "SigAssiBild") eintrag.SigAssiBild = q.Wert;
        else return false;
        return true;
      }
      if (q.Name != "SigAssiDateiEintrag") return false;
      TDateiEintrag de;
      KnotenLesen(d2, [this, &de, a0](const TParse& r, void* d3) {
        if (!IstKnoten(r)) {
          // Version A.0 gives the file and its placement purely as attributes, the latter with the
          // longer prefix, as in "SigAssiphiX". Later versions use the child nodes "Datei", "p"
          // and "phi" instead, and each form is refused in the other version.
          if (!a0) return false;
          if (r.Name == "SigAssiDatei") {
            de.Datei.Dateiname = r.Wert;
            return true;
          }
          return AltePlatzierung("SigAssi", r, de.p, de.phi);
        }
        if (a0) return false;
        if (r.Name == "Datei") {
          KnotenLesen(d3, [this, &de](const TParse& s, void*) { return DateiLesen(s, de.Datei); });
          return true;
        }
        if (r.Name != "p" && r.Name != "phi") return false;
        platform::gfx::Vector3& v = r.Name == "p" ? de.p : de.phi;
        KnotenLesen(d3, [this, &v](const TParse& s, void*) { return VektorLesen(s, v); });
        return true;
      });
      eintrag.Dateien.push_back(std::move(de));
      return true;
    });
    a.Eintraege.push_back(std::move(eintrag));
    return true;
  });
  SignalAssistent.push_back(std::move(a));
}

bool TSignal::ZelleSchreiben(const TKombiSigEintrag& zelle) {
  // Written as signed, a mask with bit 63 set comes out negative; Maske turns it back into the
  // same bits.
  SchreibeInt64("Signalbild", static_cast<int64_t>(zelle.Signalbild));
  SchreibeSingle("MatrixGeschw", zelle.MatrixGeschw);
  SchreibeInteger("SignalID", zelle.SignalID);
  return EreignisseSchreiben(zelle.Ereignisse);
}

// Writing also changes the signal in memory: repeated events are removed from the matrix itself,
// and the files' NurInfo flags are cleared.
bool TSignal::Schreiben(void*) {
  // An event repeated in a cell (number, value and text) is kept once.
  for (auto& spalte : Matrix) {
    for (TKombiSigEintrag& zelle : spalte) {
      TEreignisArray& ev = zelle.Ereignisse;
      // Starts at 1 because the first event has nothing before it to repeat.
      for (size_t i = 1; i < ev.size();) {
        const bool doppelt = std::any_of(ev.begin(), ev.begin() + static_cast<std::ptrdiff_t>(i), [&](const TEreignis& e) {
          return e.Er == ev[i].Er && e.Wert == ev[i].Wert && e.Beschr == ev[i].Beschr;
        });
        // After an erase i stays put, since the next event has moved into its place. For A, B, A,
        // C the second A goes at i = 2 and C is then checked at the same index. The first
        // occurrence stays, so the order holds.
        if (doppelt) ev.erase(ev.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
      }
    }
  }
  SchreibeString("NameBetriebsstelle", NameBetriebsstelle);
  SchreibeString("Stellwerk", Stellwerk);
  SchreibeString("Signalname", Signalname);
  SchreibeInteger("SignalFlags", SignalFlags);
  SchreibeInteger("SignalTyp", SignalTyp);
  // Missing, the radius reads as 10 m: a radius of 0 is written too.
  SchreibeIntegerImmer("BoundingR", BoundingR);
  KnotenSchreiben("p", nullptr, [this](void*) { return VektorSchreiben(Position); });
  KnotenSchreiben("phi", nullptr, [this](void*) { return VektorSchreibenGenau(Winkel); });
  KnotenSchreiben("KoppelSignal", nullptr, [this](void*) {
    SchreibeInteger("ReferenzNr", KoppelReferenzNr);
    KnotenSchreiben("Datei", nullptr, [this](void*) {
      // Missing, "NurInfo" of the coupled signal's file reads as set.
      SchreibeString("Dateiname", KoppelSignal.Dateiname);
      SchreibeBooleanImmer("NurInfo", KoppelSignal.NurInfo);
      return false;
    });
    return true;
  });
  for (TSigDateiEintrag& d : Dateien) {
    KnotenSchreiben("SignalFrame", nullptr, [this, &d](void*) {
      SchreibeInteger("WeichenbaugruppeIndex", d.WeichenbaugruppeIndex);
      SchreibeInteger("WeichenbaugruppeNr", d.WeichenbaugruppeNr);
      SchreibeString("WeichenbaugruppeBeschreibung", d.WeichenbaugruppeBeschreibung);
      SchreibeBoolean("WeichenbaugruppePos0", d.WeichenbaugruppePos0);
      SchreibeBoolean("WeichenbaugruppePos1", d.WeichenbaugruppePos1);
      KnotenSchreiben("p", nullptr, [this, &d](void*) { return VektorSchreiben(d.p); });
      KnotenSchreiben("phi", nullptr, [this, &d](void*) { return VektorSchreibenGenau(d.phi); });
      // Files of the signal's own graphic are written with the flag off, whatever it was before,
      // unlike the coupled signal's file above, whose flag is written as it stands.
      d.Datei.NurInfo = false;
      KnotenSchreiben("Datei", nullptr, [this, &d](void*) { return DateiSchreiben(d.Datei); });
      EreignisseSchreiben(d.Ereignisse);
      return true;
    });
  }
  // Rows and columns go out ahead of the cells because MatrixEintragLesen sizes the matrix by them
  // and refuses cells that come earlier.
  for (const TSigZeile& z : Zeilen) {
    KnotenSchreiben("HsigBegriff", nullptr, [this, &z](void*) {
      SchreibeSingle("HsigGeschw", z.HsigGeschw);
      // The 64-bit form keeps an unsigned type with its top bit set from turning negative in the
      // file.
      SchreibeInt64("FahrstrTyp", z.FahrstrTyp);
      return false;
    });
  }
  for (float v : Spalten) {
    KnotenSchreiben("VsigBegriff", nullptr, [this, v](void*) {
      SchreibeSingle("VsigGeschw", v);
      return false;
    });
  }
  // Rows outside, columns inside: this must match the cursor in MatrixEintragLesen. Two rows and
  // two columns are written as [0][0], [1][0], [0][1], [1][1]. As only the order tells a cell's
  // place, the matrix should hold a cell for every row and column.
  for (size_t z = 0; z < Zeilen.size(); ++z) {
    for (size_t s = 0; s < Spalten.size() && s < Matrix.size(); ++s) {
      if (z >= Matrix[s].size()) continue;
      const TKombiSigEintrag& zelle = Matrix[s][z];
      KnotenSchreiben("MatrixEintrag", nullptr, [this, &zelle](void*) { return ZelleSchreiben(zelle); });
    }
  }
  for (const TErsatzsignal& e : Ersatzsignale) {
    KnotenSchreiben("Ersatzsignal", nullptr, [this, &e](void*) {
      SchreibeString("ErsatzsigBezeichnung", e.ErsatzsigBezeichnung);
      // Lesen takes the ID back through HexWertGeprueft, so the two calls must stay a pair; a
      // plain SchreibeInteger would not fit the reader.
      SchreibeFarbe("ErsatzsigID", static_cast<uint32_t>(e.ErsatzsigID));
      KnotenSchreiben("MatrixEintrag", nullptr, [this, &e](void*) { return ZelleSchreiben(e.MatrixEintrag); });
      return true;
    });
  }
  return true;
}
