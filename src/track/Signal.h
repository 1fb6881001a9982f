#pragma once
// A track-side signal: one per direction of a track element that carries
// one, owned by that direction. Its aspects form a matrix of main-signal rows
// and distant-signal columns; each cell says which parts of the graphic show,
// what speed the aspect permits and which track events it carries.
//
// The track element and the walker need only the queries declared here; the
// aspect operations, the matrix builder and the full file format belong to
// the signal's own code.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TRovu3DFrame;
class TStwStellwerk;

// Route types as bits of a row's FahrstrTyp.
inline constexpr uint32_t TypFahrwegBit = 1;
inline constexpr uint32_t TypRangierBit = 2;
inline constexpr uint32_t TypZugBit = 4;
inline constexpr uint32_t TypLZBBit = 8;

class TSignal : public TRovuXMLObjekt {
 public:
  TSignal();
  ~TSignal() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Signal"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Builds the signal from the current "Signal" element of `eltern`'s file;
  // false when the element could not be read.
  bool AusElementLaden(TRovuXMLObjekt* eltern, void* daten);

  // A row serves one of the route types of `typen` (a row of type 0 does not
  // count here) and permits more than "no aspect".
  bool IstHsig(uint32_t typen) const;
  // The signal has rows and some column shows a distant aspect.
  bool IstVsig(uint32_t typen) const;
  // Cells row by row, then the substitute signals (number only). With a text
  // given only an event with that text counts; without, the text is returned.
  bool EreignisSuchen(int32_t nr, std::string& text) const;
  // The event `nr` of the aspect now shown: value, text and, for a
  // substitute signal, its id.
  bool AktuellesEreignis(int32_t nr, float& wert, int32_t& id, std::string& text) const;
  // Sets the main-signal row (the switch position of route type 0).
  void ZeileStellen(int32_t zeile);
  // Moves the graphic with the route: position and angles through the
  // world matrix of `verschiebung` and `winkel`.
  void Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel);
  // Creates the signal's node under `eltern` and shows the current aspect.
  void FrameSetzen(TRovu3DFrame* eltern);
  void FrameErzeugen(TRovu3DFrame* eltern);
  // Estimated bytes, for the route's memory statistics.
  float Speicherbedarf() const;
  // "NameBetriebsstelle Signalname".
  std::string Bezeichnung() const;

  TRovu3DFrame* Frame = nullptr;
  platform::gfx::Vector3 Position;
  platform::gfx::Vector3 Winkel;
  TStwStellwerk* StellwerkRef = nullptr;
  std::string NameBetriebsstelle;
  std::string Stellwerk;
  std::string Signalname;
  uint8_t SignalTyp = 0;
  TDatei KoppelSignal{"", true};
  int32_t KoppelReferenzNr = 0;
  std::vector<TSigDateiEintrag> Dateien;
  int32_t BoundingR = 10;
  TKombiMatrix Matrix;
  TSigZeilen Zeilen;
  TSigSpalten Spalten;
  TErsatzsignale Ersatzsignale;
  uint8_t SignalFlags = 0;
  int32_t AktSpalte = 0;
  int32_t AktZeile = 0;
  bool ErsatzsignalAktiv = false;
  uint64_t AktSignalbild = 0;
  float AktVsigGeschw = -1;
  float AktGeschw = -1;
  TEreignisArray AktEreignisse;
  const TReferenzPkt* SignalReferenzPunkt = nullptr;
};
