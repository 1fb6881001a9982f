// Choosing and showing a signal's aspect: rows (main aspects) and columns
// (distant aspects) found by route type and speed, set, shown on the 3D
// graphic and passed on to the coupled signal.
#include <cmath>
#include <optional>

#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

// Route types "shunting, train, cab signalling": the base aspect's search.
constexpr uint32_t HauptTypen = 7;

// A row fits if it shares a type bit with the request or has no type at all: type 6 fits request
// 2, type 8 does not fit request 7.
bool Passt(uint32_t typ, uint32_t typen) { return (typ & typen) != 0 || typ == typen || typ == 0; }

// A display bit from an event's value; outside `max` it is reported and none.
int32_t Anzeigebit(const TEreignis& e, int32_t max, const std::string& signal) {
  // The test is written as a negation so that NaN fails it too. With max = 63, the value 12 gives
  // bit 12, while 64 is reported and gives -1.
  const float w = std::nearbyint(e.Wert);
  if (!(w >= 0 && w <= static_cast<float>(max))) {
    MeldungAusgeben("", "Signal " + signal + ": Ereignis " + std::to_string(e.Er) + " nennt das Anzeigebit " +
                            std::to_string(e.Wert) + " außerhalb 0.." + std::to_string(max),
                    2);
    return -1;
  }
  return static_cast<int32_t>(w);
}

void Spur(const std::string& text) { MeldungAusgeben("", text, 5); }

// Sets `ergebnis` to the most permissive entry below `v` (or any with v = -1);
// false when there is none.
template <class F>
bool BesteUnter(size_t n, F geschw, float v, size_t& ergebnis) {
  // -2 means nothing chosen yet. When the result is false `ergebnis` is left untouched, so the
  // callers keep their default index 0.
  float beste = -2;
  bool gefunden = false;
  // Nothing lies below stop, and stop entries are skipped in the loop, so a speed of 0 is never
  // found here.
  if (v == 0) return false;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<float> c = geschw(i);
    if (!c.has_value() || *c == 0) continue;
    if (!((GeschwindigkeitGroesser(*c, v) && *c != -1) || v == -1)) continue;
    if (beste == -2 || beste == -1 || GeschwindigkeitKleiner(*c, beste)) {
      ergebnis = i;
      beste = *c;
      gefunden = true;
    }
  }
  return gefunden;
}

}  // namespace

// Finds the n-th column of speed `v`, counted from 0, else the best one below, else column 0. With
// a letter it looks for the variant of that column that also shows the letter and appends it if
// needed, so a search can enlarge the matrix; existing indexes stay valid.
int32_t TSignal::SpalteSuchen(uint32_t typen, int32_t n, float v, const std::string& buchstabe) {
  size_t ergebnis = 0;
  bool gefunden = false;
  int32_t zaehler = 0;
  for (size_t i = 0; i < Spalten.size() && !gefunden; ++i) {
    // The counter moves only when the speeds are equal, so n = 1 picks the second matching column.
    if (GeschwindigkeitGleich(Spalten[i], v) && zaehler++ == n) {
      ergebnis = i;
      gefunden = true;
    }
  }
  if (!gefunden) {
    BesteUnter(Spalten.size(), [this](size_t i) { return std::optional<float>(Spalten[i]); }, v, ergebnis);
  }
  if (buchstabe.empty()) return static_cast<int32_t>(ergebnis);
  int32_t bit = -1;
  // Only the first cell of each column is searched for the letter. An unusable bit number leaves
  // `bit` at -1, and the search goes on in the next column.
  for (size_t i = 0; i < Matrix.size() && bit < 0; ++i) {
    if (Matrix[i].empty()) continue;
    for (const TEreignis& e : Matrix[i][0].Ereignisse) {
      if (e.Er == 38 && e.Beschr == buchstabe) {
        bit = Anzeigebit(e, 30, Bezeichnung());
        break;
      }
    }
  }
  // Row 0 serves as the sample for comparing images, so it must belong to the requested types;
  // type 0 is not accepted as a wildcard here.
  const bool zeile0 = !Zeilen.empty() && ((Zeilen[0].FahrstrTyp & typen) != 0 || Zeilen[0].FahrstrTyp == typen);
  if (bit < 0 || !zeile0 || ergebnis >= Matrix.size() || Matrix[ergebnis].empty()) return static_cast<int32_t>(ergebnis);
  // The wanted image is the column's image plus the letter's bit: image 3 with bit 5 gives 35.
  const uint64_t ziel = Matrix[ergebnis][0].Signalbild | (uint64_t{1} << bit);
  // A column that already shows this image is reused instead of adding another.
  for (size_t i = 0; i < Spalten.size() && i < Matrix.size(); ++i) {
    if (GeschwindigkeitGleich(Spalten[i], v) && !Matrix[i].empty() && Matrix[i][0].Signalbild == ziel) {
      return static_cast<int32_t>(i);
    }
  }
  std::vector<TKombiSigEintrag> neu = Matrix[ergebnis];
  // The letter has to show in whichever row is set later, so each cell of the new column gets the
  // bit.
  for (TKombiSigEintrag& z : neu) z.Signalbild |= uint64_t{1} << bit;
  // Spalten and Matrix grow together, because a column's speed and its cells share one index.
  Spalten.push_back(Spalten[ergebnis]);
  Matrix.push_back(std::move(neu));
  return static_cast<int32_t>(Spalten.size()) - 1;
}

// Finds a row in stages: equal speed, best one below, then a fallback among the other rows that
// are not stop. Letter and wrong-track marker then select or create a variant of that row. With
// `ersatz` the result is an index into Ersatzsignale, not Zeilen.
int32_t TSignal::ZeileSuchen(uint32_t typen, bool ersatz, float v, bool gegengleis, const std::string& buchstabe) {
  // -999 accepts no replacement, and this is the one case that can return -1; the other paths end
  // at index 0 at worst.
  if (v == -999) {
    for (size_t r = Zeilen.size(); r-- > 0;) {
      if (Passt(Zeilen[r].FahrstrTyp, typen) && Zeilen[r].HsigGeschw == -999) return static_cast<int32_t>(r);
    }
    return -1;
  }
  const auto hat = [](const TEreignisArray& ev, int32_t nr, const std::string* text) {
    for (const TEreignis& e : ev) {
      if (e.Er == nr && (!text || e.Beschr == *text)) return true;
    }
    return false;
  };
  if (ersatz) {
    int32_t ergebnis = 0;
    for (size_t i = 0; i < Ersatzsignale.size(); ++i) {
      // The last substitute whose wrong-track marker agrees with `gegengleis` wins. Index 0 is
      // also returned for an empty list, so HsigStellen checks the range.
      if (hat(Ersatzsignale[i].MatrixEintrag.Ereignisse, 28, nullptr) == gegengleis) ergebnis = static_cast<int32_t>(i);
    }
    return ergebnis;
  }
  // Rows of other route types yield no value, which makes BesteUnter and the loops below pass over
  // them.
  const auto geschw = [this, typen](size_t r) {
    return Passt(Zeilen[r].FahrstrTyp, typen) ? std::optional<float>(Zeilen[r].HsigGeschw) : std::nullopt;
  };
  size_t ergebnis = 0;
  bool gefunden = false;
  for (size_t r = 0; r < Zeilen.size() && !gefunden; ++r) {
    if (geschw(r) && GeschwindigkeitGleich(*geschw(r), v)) {
      ergebnis = r;
      gefunden = true;
    }
  }
  if (!gefunden && BesteUnter(Zeilen.size(), geschw, v, ergebnis)) {
    gefunden = true;
    // `v` becomes the speed actually found, because the search for a variant below compares rows
    // against it.
    v = Zeilen[ergebnis].HsigGeschw;
  }
  // A request for stop gets no fallback to a proceed row; without a stop row it stays at index 0.
  if (!gefunden && v != 0) {
    for (size_t r = 0; r < Zeilen.size(); ++r) {
      const std::optional<float> c = geschw(r);
      if (!c || *c == 0) continue;
      // A -1 row is taken only as the first candidate and never displaces one already found.
      if (!gefunden || (*c != -1 && GeschwindigkeitKleiner(Zeilen[ergebnis].HsigGeschw, *c))) {
        ergebnis = r;
        gefunden = true;
      }
    }
    if (gefunden) v = Zeilen[ergebnis].HsigGeschw;
  }
  // Route indicator letter and wrong-track marker.
  bool mitBuchstabe = false, mitGegengleis = false;
  const auto ueberall = [&](int32_t nr, const std::string* text) {
    for (const auto& spalte : Matrix) {
      for (const TKombiSigEintrag& z : spalte) {
        if (hat(z.Ereignisse, nr, text)) return true;
      }
    }
    for (const TErsatzsignal& e : Ersatzsignale) {
      if (hat(e.MatrixEintrag.Ereignisse, nr, text)) return true;
    }
    return false;
  };
  // The markers are looked for in the whole matrix and the substitutes, but their bits are read
  // below from column 0 alone.
  mitBuchstabe = !buchstabe.empty() && ueberall(29, &buchstabe);
  mitGegengleis = gegengleis && ueberall(28, nullptr);
  if (!(mitBuchstabe || mitGegengleis) || Matrix.empty()) return static_cast<int32_t>(ergebnis);
  int32_t bitA = -1, bitB = -1;
  for (const TKombiSigEintrag& z : Matrix[0]) {
    for (const TEreignis& e : z.Ereignisse) {
      if (bitA < 0 && e.Er == 29 && e.Beschr == buchstabe && mitBuchstabe) bitA = Anzeigebit(e, 63, Bezeichnung());
      if (bitB < 0 && e.Er == 28 && mitGegengleis) bitB = Anzeigebit(e, 63, Bezeichnung());
    }
  }
  // Both markers can apply at once: bits 4 and 6 give 80, and a row with image 1 then needs image
  // 81. If neither bit was found, the image sought is the row's own.
  uint64_t extra = 0;
  if (bitA >= 0) extra |= uint64_t{1} << bitA;
  if (bitB >= 0) extra |= uint64_t{1} << bitB;
  if (ergebnis >= Matrix[0].size()) return static_cast<int32_t>(ergebnis);
  const uint64_t ziel = Matrix[0][ergebnis].Signalbild | extra;
  for (size_t r = 0; r < Zeilen.size() && r < Matrix[0].size(); ++r) {
    if (Passt(Zeilen[r].FahrstrTyp, typen) && GeschwindigkeitGleich(Zeilen[r].HsigGeschw, v) &&
        Matrix[0][r].Signalbild == ziel) {
      return static_cast<int32_t>(r);
    }
  }
  // A row that was only the default and does not fit the types is returned as it is; copying it
  // would add a variant of the wrong type.
  if (!Passt(Zeilen[ergebnis].FahrstrTyp, typen)) return static_cast<int32_t>(ergebnis);
  Zeilen.push_back(Zeilen[ergebnis]);
  for (auto& spalte : Matrix) {
    TKombiSigEintrag zelle = ergebnis < spalte.size() ? spalte[ergebnis] : TKombiSigEintrag{};
    zelle.Signalbild |= extra;
    // Brings each column to the old row count, so the new cell lands at the index of the new row:
    // with 3 rows before, a column of 2 cells is filled up to 3 and the new cell gets index 3.
    spalte.resize(Zeilen.size() - 1);
    spalte.push_back(std::move(zelle));
  }
  return static_cast<int32_t>(Zeilen.size()) - 1;
}

void TSignal::Unplausibel(int32_t spalte, int32_t zeile) const {
  MeldungAusgeben("", "Signalmatrix " + Bezeichnung() + " wurde unplausibel angesteuert. Vorsignal " +
                          std::to_string(spalte) + ", Hauptsignal " + std::to_string(zeile),
                  2);
}

// Sets the current row, or a substitute, and copies its speed, image and events, but displays
// nothing; ZeileStellen does that. The result tells whether the aspect changed.
bool TSignal::HsigStellen(int32_t zeile, bool ersatz) {
  const int32_t alt = AktZeile;
  // A new main aspect starts from the stop column; the distant aspect has to be set again
  // afterwards.
  AktSpalte = SpalteSuchen(HauptTypen, 0, 0, "");
  const auto inMatrix = [this](int32_t s, int32_t z) {
    return s >= 0 && z >= 0 && static_cast<size_t>(s) < Matrix.size() && static_cast<size_t>(z) < Matrix[static_cast<size_t>(s)].size();
  };
  // Leaving a substitute only the new aspect needs to exist.
  if (!ErsatzsignalAktiv && !inMatrix(AktSpalte, alt)) Unplausibel(AktSpalte, AktZeile);
  bool ergebnis = false;
  if (ersatz) {
    // A substitute that does not exist changes nothing.
    if (zeile >= 0 && static_cast<size_t>(zeile) < Ersatzsignale.size()) {
      const TKombiSigEintrag& zelle = Ersatzsignale[static_cast<size_t>(zeile)].MatrixEintrag;
      // While ErsatzsignalAktiv is set, AktZeile counts in Ersatzsignale and must not be used as a
      // row of the matrix.
      AktZeile = zeile;
      AktGeschw = zelle.MatrixGeschw;
      AktSignalbild = zelle.Signalbild;
      AktEreignisse = zelle.Ereignisse;
      ErsatzsignalAktiv = true;
      ergebnis = true;
    }
  } else {
    if (zeile == -1) {
      // -1 means back to the base aspect, the row for speed 0, and ends a pending request.
      zeile = ZeileSuchen(HauptTypen, false, 0, false, "");
      FAngefordert = false;
    }
    if (inMatrix(AktSpalte, zeile) && (ErsatzsignalAktiv || inMatrix(AktSpalte, alt))) {
      // Leaving a substitute counts as a change even if the numbers are equal, since they index
      // different lists.
      ergebnis = ErsatzsignalAktiv || alt != zeile;
      AktZeile = zeile;
      const TKombiSigEintrag& zelle = Matrix[static_cast<size_t>(AktSpalte)][static_cast<size_t>(AktZeile)];
      AktGeschw = zelle.MatrixGeschw;
      AktSignalbild = zelle.Signalbild;
      AktEreignisse = zelle.Ereignisse;
      ErsatzsignalAktiv = false;
    } else {
      Unplausibel(AktSpalte, zeile);
    }
  }
  Spur("Hsig " + Signalname + " (" + NameBetriebsstelle + ") stellen von Index " + std::to_string(alt) + " auf " +
       std::to_string(zeile) + " (neu: " + std::to_string(AktSpalte) + "/" + std::to_string(AktZeile) + ")");
  return ergebnis;
}

// Sets the distant aspect within the current row; a showing substitute blocks it. AktGeschw is
// left alone. The result says only whether the column number changed, even if no cell exists for
// it.
bool TSignal::VsigStellen(int32_t spalte, float vsigGeschw) {
  const std::string namen = Signalname + " (" + NameBetriebsstelle + ")";
  if (ErsatzsignalAktiv) {
    Spur("Vsig " + namen + " stellen auf Spalte " + std::to_string(spalte));
    return false;
  }
  const int32_t alt = AktSpalte;
  if (spalte == -1) spalte = SpalteSuchen(HauptTypen, 0, 0, "");
  // Compared before AktSpalte is overwritten; afterwards the two would always be equal.
  const bool ergebnis = spalte != AktSpalte;
  AktSpalte = spalte;
  if (AktSpalte >= 0 && AktZeile >= 0 && static_cast<size_t>(AktSpalte) < Matrix.size() &&
      static_cast<size_t>(AktZeile) < Matrix[static_cast<size_t>(AktSpalte)].size()) {
    const TKombiSigEintrag& zelle = Matrix[static_cast<size_t>(AktSpalte)][static_cast<size_t>(AktZeile)];
    AktSignalbild = zelle.Signalbild;
    AktEreignisse = zelle.Ereignisse;
    AktVsigGeschw = vsigGeschw;
    Spur("Vsig " + namen + " stellen von Spalte " + std::to_string(alt) + " auf " + std::to_string(spalte) +
         " (neu: " + std::to_string(AktSpalte) + "/" + std::to_string(AktZeile) + ")");
  } else {
    Spur("Vsig " + namen + " stellen auf Spalte " + std::to_string(spalte) + " fehlgeschlagen (neu soll: " +
         std::to_string(AktSpalte) + " / " + std::to_string(AktZeile) + ")");
  }
  return ergebnis;
}

void TSignal::SpalteStellen(int32_t spalte) {
  const float s0 = AktGeschw;
  if (spalte == -1) {
    VsigStellen(-1, 0);
  } else if (ZeilenGeschw() != 0 || AktVsigGeschw == 0) {
    // Reached only if the row's speed is not 0 or the last distant speed was 0; otherwise the
    // column stays and the image is merely shown again.
    if (spalte >= 0 && static_cast<size_t>(spalte) < Spalten.size()) {
      VsigStellen(spalte, Spalten[static_cast<size_t>(spalte)]);
    } else {
      MeldungAusgeben("", "Spalte " + std::to_string(spalte) + " am Signal " + Bezeichnung() +
                              " konnte nicht gestellt werden",
                      2);
    }
    if (!ErsatzsignalAktiv && AktSpalte >= 0 && AktZeile >= 0 && static_cast<size_t>(AktSpalte) < Matrix.size() &&
        static_cast<size_t>(AktZeile) < Matrix[static_cast<size_t>(AktSpalte)].size() &&
        Matrix[static_cast<size_t>(AktSpalte)][static_cast<size_t>(AktZeile)].MatrixGeschw != s0) {
      ZeileStellen(AktZeile, false);
    }
  }
  SignalbildAnzeigen();
}

// Follows the reference to its element, direction and signal on each call instead of keeping a
// pointer. The signal stays owned by its element, and null means there is no partner to set.
TSignal* TSignal::KoppelPartner() const {
  if (KoppelReferenzNr == 0 || !Strecke || !Strecke->ReferenzVerwaltung) return nullptr;
  const TReferenzPkt* r = Strecke->ReferenzVerwaltung->Suchen(KoppelSignal.Dateiname, KoppelReferenzNr);
  // A point read into the route itself has no module name yet.
  if (!r) r = Strecke->ReferenzPunkt(KoppelReferenzNr, KoppelSignal.Dateiname);
  const TStreckenelement* e = r ? Strecke->Element(r->StrElement) : nullptr;
  const TInfoEineRichtung* info = e ? e->InfoRichtung(r->StrNorm) : nullptr;
  return info ? info->Signal.get() : nullptr;
}

// Sets a row, shows it and passes it on to the coupled signal. The result is false when the
// timetable entry put its substitute in place of the requested row; it does not tell whether the
// aspect changed.
bool TSignal::ZeileStellen(int32_t zeile, bool ersatz) {
  // Dropped before the check below, so a reset to the base aspect cannot be replaced by the
  // timetable's substitute.
  if (zeile == -1) FahrplanEintrag = nullptr;
  bool ergebnis = true;
  if (FahrplanEintrag && FahrplanEintrag->ErsatzsignalzeilePlus1() != 0) {
    ersatz = true;
    // The stored number is one higher than the index, leaving 0 for none: 3 means substitute 2.
    zeile = FahrplanEintrag->ErsatzsignalzeilePlus1() - 1;
    ergebnis = false;
  }
  const bool c = HsigStellen(zeile, ersatz);
  SignalbildAnzeigen();
  TSignal* p = KoppelPartner();
  // A chain of coupled signals that leads back to one being set stops there.
  if (!p || FWirdGestellt || p->FWirdGestellt) return ergebnis;
  // Marks this signal for the duration of the call. If A is coupled to B and B to A, B finds A
  // marked and does not call back.
  FWirdGestellt = true;
  if (!KoppelungZaehlen()) {
    p->ZeileStellen(zeile, ersatz);
  } else if (c && zeile == -1) {
    // With counting, the partner is released only by the last signal holding it: two signals set
    // it to 1 and 2, the first reset leaves 1, the second reaches 0 and resets it. `zeile` is
    // still -1 here, as HsigStellen replaces only its own copy.
    if (--p->Koppelzaehler <= 0) {
      p->ZeileStellen(-1, ersatz);
      p->Koppelzaehler = 0;
    }
  } else if (c) {
    // Only the step from 0 to 1 sets the partner; further signals just raise the count.
    if (++p->Koppelzaehler == 1) p->ZeileStellen(zeile, ersatz);
  } else if (zeile == -1) {
    // A reset that changed nothing here is still passed on, without touching the count.
    p->ZeileStellen(-1, ersatz);
  }
  FWirdGestellt = false;
  return ergebnis;
}

// Imposes an image directly, leaving AktZeile and AktSpalte as they are. Speed and events are
// taken over each time, but display and coupling follow only when the image differs.
bool TSignal::SignalbildSetzen(const TEreignisArray& ereignisse, float geschw, uint64_t maske) {
  const bool geaendert = maske != AktSignalbild;
  AktSignalbild = maske;
  AktGeschw = geschw;
  AktEreignisse = ereignisse;
  if (geaendert) {
    SignalbildAnzeigen();
    TSignal* p = KoppelPartner();
    if (p && !FWirdGestellt && !p->FWirdGestellt) {
      // The same mark as in ZeileStellen, so a ring of coupled signals ends here too.
      FWirdGestellt = true;
      p->SignalbildSetzen(ereignisse, geschw, maske);
      FWirdGestellt = false;
    }
  }
  return geaendert;
}

// Without a valid current row the speed counts as 0, that is, stop.
float TSignal::ZeilenGeschw() const {
  return AktZeile >= 0 && static_cast<size_t>(AktZeile) < Zeilen.size() ? Zeilen[static_cast<size_t>(AktZeile)].HsigGeschw
                                                                        : 0;
}

// Looks up event 32 in the aspect that `zeile` would set, without setting it. `wert` is written
// only when the result is true.
bool TSignal::BefehlEreignis(int32_t zeile, bool ersatz, float& wert) const {
  // The same replacement by the timetable's substitute as in ZeileStellen; -1 is exempt because a
  // reset drops the timetable entry there.
  if (zeile != -1 && FahrplanEintrag && FahrplanEintrag->ErsatzsignalzeilePlus1() != 0) {
    ersatz = true;
    zeile = FahrplanEintrag->ErsatzsignalzeilePlus1() - 1;
  }
  if (zeile == -1) return false;
  const auto suchen = [&wert](const TEreignisArray& ev) {
    for (const TEreignis& e : ev) {
      if (e.Er == 32) {
        wert = e.Wert;
        return true;
      }
    }
    return false;
  };
  if (ersatz) {
    // A substitute index out of range just yields false, while a missing matrix cell is reported
    // below.
    return zeile >= 0 && static_cast<size_t>(zeile) < Ersatzsignale.size() &&
           suchen(Ersatzsignale[static_cast<size_t>(zeile)].MatrixEintrag.Ereignisse);
  }
  if (AktSpalte >= 0 && zeile >= 0 && static_cast<size_t>(AktSpalte) < Matrix.size() &&
      static_cast<size_t>(zeile) < Matrix[static_cast<size_t>(AktSpalte)].size()) {
    return suchen(Matrix[static_cast<size_t>(AktSpalte)][static_cast<size_t>(zeile)].Ereignisse);
  }
  Unplausibel(AktSpalte, zeile);
  return false;
}
