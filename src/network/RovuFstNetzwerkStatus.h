#pragma once
// The states cab functions report to desks: train protection, door systems
// and vigilance devices each write their own nodes or attributes into the
// desk's values node; other functions write nothing.
class TFstFunktionBasis;
class TTCPPaketKnoten;

// Which kinds of state a desk asked for.
struct TFstStatusAuswahl {
  bool Zugsicherung = false;  // quantity 101
  bool Tueren = false;        // quantity 102
  bool Sifa = false;          // quantity 95
};

// Writes the state of `funktion` into `knoten` when its kind was asked for;
// with `nurAenderungen` only a changed function (or one asked for its full
// state) writes.
void NetzwerkStatusSchreiben(TFstFunktionBasis& funktion, TTCPPaketKnoten& knoten, const TFstStatusAuswahl& auswahl,
                             bool nurAenderungen);
