#pragma once
// A track-side signal: one per direction of a track element that carries
// one, owned by that direction. Its aspects form a matrix of main-signal rows
// and distant-signal columns (indexed [column][row]); each cell says which
// display bits of the graphic show, what speed the aspect permits and which
// track events it carries. Substitute signals are aspects shown instead of
// the matrix. The matrix is built from the "Signal" element of a route or
// from signal template files ".signal.xml", and a coupled signal repeats
// this one's aspect.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

class TRovu3DFrame;
class TStrecke;
class TStwStellwerk;
class TStwFahrstrasse;

// Route types as bits of a row's FahrstrTyp.
inline constexpr uint32_t TypFahrwegBit = 1;
inline constexpr uint32_t TypRangierBit = 2;
inline constexpr uint32_t TypZugBit = 4;
inline constexpr uint32_t TypLZBBit = 8;

// What a signal reads of the timetable entry of the train it is set for.
class TSignalFahrplanEintrag {
 public:
  virtual ~TSignalFahrplanEintrag() = default;
  // The substitute signal the entry asks for, plus 1; 0 = none.
  virtual int32_t ErsatzsignalzeilePlus1() const = 0;
  virtual const TEreignisArray& Ereignisse() const = 0;
};

// One placement of a file in an assistant entry.
struct TDateiEintrag {
  TDatei Datei;
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
};
struct TEintrag {
  std::string SigAssiBezeichnung;
  std::string SigAssiBild;
  std::vector<TDateiEintrag> Dateien;
};
// One control of the signal placement assistant (kind 0 "SigAssiPosition",
// 1 "SigAssiRadio", 2 "SigAssiCheck", 3 "SigAssiText").
struct TSignalAssistentEintrag {
  uint8_t Art = 0;
  std::string SigAssiTitel;
  int32_t SigAssiVorbelegung = 0;
  int32_t SigAssiPassiv = 0;
  std::vector<TEintrag> Eintraege;
};
using TSignalAssistent = std::vector<TSignalAssistentEintrag>;

// Where the reader puts what it reads of a "Signal" element: the matrix
// arrays of the source and the two placement transforms of its 3D files.
struct TSignalLeseKontext {
  bool Assistent = false;
  TKombiMatrix* Matrix = nullptr;
  TSigZeilen* Zeilen = nullptr;
  TSigSpalten* Spalten = nullptr;
  TErsatzsignale* Ersatzsignale = nullptr;
  platform::gfx::Matrix Transform1;  // for template files, unless SigAssiKeineKODiff
  platform::gfx::Matrix Transform2;
};

// A deep copy of a cell.
void KombiSigEintragKopieren(const TKombiSigEintrag& quelle, TKombiSigEintrag& ziel);

// Route type names: "TypFahrweg" 0, "TypRangier" 1, "TypZug" 2, "TypLZB" 3.
// The text functions leave `text` unchanged for other types.
void FahrstrTypText(int32_t typ, std::string& text);
void FahrstrTypName(int32_t typ, std::string& text);
// -1 for a text that names no route type.
int32_t FahrstrTypWert(const std::string& text);
// "a b": how signals are named and compared by name.
std::string SignalBezeichnung(const std::string& betriebsstelle, const std::string& name);

class TSignal : public TRovuXMLObjekt {
 public:
  TSignal();
  ~TSignal() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Signal"; }
  // `daten`: a TSignalLeseKontext; without one the matrix goes into the
  // signal's own arrays.
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // --- Building the matrix ---
  // From the current "Signal" element of `eltern`'s file, or from a template
  // file; `a` and `b` place template 3D files. 0, or platform::kFail when the
  // source has no matrix (reported, except for the assistant).
  uint32_t AusElementLaden(TRovuXMLObjekt* eltern, const platform::gfx::Matrix& a, const platform::gfx::Matrix& b,
                           bool assistent);
  uint32_t AusDateiLaden(const std::string& datei, const platform::gfx::Matrix& a, const platform::gfx::Matrix& b,
                         bool assistent);
  // Merges cell `s` into `d`: masks shifted by `b` bits, the speed taken
  // when `geschwindigkeit`, events added as the builder does.
  void EintragEinfuegen(TKombiSigEintrag& d, const TKombiSigEintrag& s, bool geschwindigkeit, int32_t b);

  // --- Aspects ---
  int32_t SpalteSuchen(uint32_t typen, int32_t n, float v, const std::string& buchstabe);
  int32_t ZeileSuchen(uint32_t typen, bool ersatz, float v, bool gegengleis, const std::string& buchstabe);
  bool HsigStellen(int32_t zeile, bool ersatz);
  bool VsigStellen(int32_t spalte, float vsigGeschw);
  void SpalteStellen(int32_t spalte);
  bool ZeileStellen(int32_t zeile, bool ersatz = false);
  bool SignalbildSetzen(const TEreignisArray& ereignisse, float geschw, uint64_t maske);
  void SignalbildAnzeigen();
  float ZeilenGeschw() const;
  float Geschwindigkeit() const { return AktGeschw; }
  bool BefehlEreignis(int32_t zeile, bool ersatz, float& wert) const;
  void Anfordern() { FAngefordert = true; }
  bool Angefordert() const { return FAngefordert; }

  // --- Queries ---
  // A row serves one of the route types of `typen` (a row of type 0 does not
  // count here) and permits more than "no aspect".
  bool IstHsig(uint32_t typen) const;
  // The signal has rows and some column shows a distant aspect.
  bool IstVsig(uint32_t typen) const;
  bool EreignisSuchen(int32_t nr, std::string& text) const;
  bool AktuellesEreignis(int32_t nr, float& wert, int32_t& id, std::string& text) const;
  void AktuelleEreignisse(TEreignisArray& ereignisse) const;
  void DateienAuflisten(std::vector<std::string>& liste) const;
  float Speicherbedarf() const;
  bool KurzeSichtweite() const { return (SignalFlags & 2) != 0; }
  bool KoppelungZaehlen() const { return (SignalFlags & 8) != 0; }
  std::string Bezeichnung() const { return SignalBezeichnung(NameBetriebsstelle, Signalname); }
  void StellwerkSetzen(TStwStellwerk* stellwerk) { StellwerkRef = stellwerk; }
  TStwStellwerk* StellwerkHolen() const { return StellwerkRef; }

  // --- Placement and the scene ---
  bool DateiStandortSetzen(int32_t index, const platform::gfx::Vector3& p, const platform::gfx::Vector3& phi);
  void Verschieben(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel);
  // Creates the signal's node under `eltern` with its 3D files as sub-links.
  void FrameErzeugen(TRovu3DFrame* eltern);
  // FrameErzeugen, then shows the current aspect.
  void FrameSetzen(TRovu3DFrame* eltern);
  // Takes the node out of the scene where the editor owns it; in the
  // simulator the scene graph owns and frees it, so only the link goes.
  void FrameFreigeben();
  // The scene that holds the node is being freed by its owner: the link
  // goes without touching the node.
  void FrameLoesen() { Frame = nullptr; }
  // Display bits the 3D files use: one per file, or one per animation.
  int32_t Bitversatz() const;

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
  bool SigAssiKeineKODiff = false;
  bool SigAssiErgaenzen = false;
  bool SigAssiKeineGrunddaten = false;
  int32_t SigAssiGrundZeile = -1;
  int32_t SigAssiGrundSpalte = -1;
  TKombiMatrix Matrix;
  TSigZeilen Zeilen;
  TSigSpalten Spalten;
  TErsatzsignale Ersatzsignale;
  uint8_t SignalFlags = 0;
  int32_t AktSpalte = 0;
  int32_t AktZeile = 0;
  bool ErsatzsignalAktiv = false;
  uint64_t AktSignalbild = 0;
  float AktVsigGeschw = 0;
  float AktGeschw = 0;
  TEreignisArray AktEreignisse;
  int16_t Koppelzaehler = 0;
  const TSignalFahrplanEintrag* FahrplanEintrag = nullptr;
  std::vector<TStwFahrstrasse*> Fahrstrassen;
  TSignalAssistent SignalAssistent;
  const TReferenzPkt* SignalReferenzPunkt = nullptr;
  uint8_t Editormarke = 0;
  // The route whose reference points find the coupled signal.
  TStrecke* Strecke = nullptr;

 private:
  uint32_t MatrixErzeugen(TRovuXMLObjekt* eltern, const std::string* datei, const platform::gfx::Matrix& a,
                          const platform::gfx::Matrix& b, bool assistent);
  void SpaltenVereinigen(TKombiMatrix& nm, const TSigZeilen& nz, TSigSpalten& ns);
  void ZeilenVereinigen(TKombiMatrix& nm, TSigZeilen& nz, const TSigSpalten& ns);
  void ZellenVereinigen(const TKombiMatrix& nm, const TSigZeilen& nz, const TSigSpalten& ns, bool nh, bool nv,
                        int32_t versatz);
  void ErsatzsignaleVereinigen(const TKombiMatrix& nm, const TSigZeilen& nz, const TSigSpalten& ns,
                               const TErsatzsignale& ne, int32_t versatz);
  bool ZelleLesen(TKombiSigEintrag& zelle, const TParse& item);
  // Appends the animation descriptions of a landscape file to the entry.
  static void DateiAnimationenLesen(TSigDateiEintrag& eintrag);
  void MatrixEintragLesen(TSignalLeseKontext& k, void* daten);
  void DateiEintragLesen(TSignalLeseKontext& k, void* daten);
  void AssistentLesen(uint8_t art, void* daten);
  bool ZelleSchreiben(const TKombiSigEintrag& zelle);
  void Unplausibel(int32_t spalte, int32_t zeile) const;
  // The signal the coupled reference names, or none.
  TSignal* KoppelPartner() const;

  bool FAngefordert = false;
  // Set while this signal passes a setting on to its coupled signal: a
  // chain that leads back here stops.
  bool FWirdGestellt = false;
};
