#pragma once
// A track element: a straight chord from the start point "g" to the end
// point "b", bent into an arc by its curvature, with per-direction data
// (speed, kilometre, register, events, signal, coupled switch) and, for each
// direction, an ordered list of successors. A direction with more than one
// successor is a switch; its active slot is the switch position.
//
// Directions are booleans throughout: true = the normal direction from "g"
// to "b", false = the opposite one. Coordinates are metres, x east, y north,
// z up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"
#include "track/KleineListe.h"

class TSignal;
class TStrecke;
class TRovu3DFrame;
struct TRegister;
class TStreckenelement;
class TSignalassistentFragen;
struct TSignalStandort;

// One direction of one element.
struct TInfoEineRichtung {
  TInfoEineRichtung();
  ~TInfoEineRichtung();
  TInfoEineRichtung(const TInfoEineRichtung&) = delete;
  TInfoEineRichtung& operator=(const TInfoEineRichtung&) = delete;

  // First what linking and building the signal boxes look at in every
  // direction, so that it shares one cache line.
  int32_t Reg = 0;  // 1..4999 local, 5000 and above global, 0 none
  TRegister* Register = nullptr;
  std::unique_ptr<TSignal> Signal;
  float vMax = -1.0f;  // m/s; -1 = no limit
  float km = 0;        // kilometre where travel in this direction enters; 0 = none
  bool pos = false;    // the kilometre grows in this direction
  TEreignisArray Ereignisse;
  int32_t KoppelWeicheNr = 0;
  bool KoppelWeicheNorm = false;
};

// A reference point named by its number and its module file (empty: the
// module that holds the reference). Links between modules and the
// interlocking routes refer into modules this way; linking fills in the
// element and direction the point names.
struct TVektorElementReferenzExtern {
  uint32_t Nr = 0;
  std::string Modul;
  TStreckenelement* Element = nullptr;
  bool Richtung = true;
};
using TNachfolgerLadeArray = TKleineListe<int32_t, 2>;
using TVektorElementReferenzExternArray = std::vector<TVektorElementReferenzExtern>;
// The resolved successors of one direction, in slot order.
using TNachfolgerTabelle = TKleineListe<TStreckenelement*, 2>;

// What the file names before linking turns it into references. Kept inside
// the element: it is filled for every element read and dropped for every
// element linked, and a block of its own each would cost a route of many
// modules an allocation and a free per element.
struct TEditorUndLadeInfo {
  TNachfolgerLadeArray NachNorm, NachGegen;
  TVektorElementReferenzExternArray NachNormModul, NachGegenModul;
};

class TStreckenelement : public TRovuXMLObjekt {
 public:
  TStreckenelement();
  ~TStreckenelement() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "StrElement"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Reads the element and computes its length; an element of length 0 is
  // reported and kept, with the failure code as result.
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;

  const platform::gfx::Vector3& AnfangsPunkt(bool richtung) const { return richtung ? g : b; }
  const platform::gfx::Vector3& EndPunkt(bool richtung) const { return richtung ? b : g; }
  float Laenge() const { return FLaenge; }
  void LaengeBerechnen();
  float Richtungswinkel() const;
  float Neigungswinkel() const;
  float VMax(bool richtung) const;
  float Ueberhoehung(bool richtung) const { return richtung ? Ueberh : -Ueberh; }
  float Kruemmung(bool richtung) const { return richtung ? kr : -kr; }
  // The direction's info; created with its defaults when missing and asked.
  TInfoEineRichtung* InfoRichtung(bool richtung, bool erzeugen = false);
  const TInfoEineRichtung* InfoRichtung(bool richtung) const;
  bool HelligkeitErzwungen() const { return (Fkt & 1u) != 0; }
  bool FktBit1() const { return (Fkt & 2u) != 0; }
  bool FktBit2() const { return (Fkt & 4u) != 0; }
  float Zwangshelligkeit() const;
  // The forced brightness, else the display options' default brightness.
  float Helligkeit() const;
  bool HatHsig(bool richtung, uint32_t typen) const;
  bool HatVsig(bool richtung, uint32_t typen) const;
  // The direction's own event `nr`; with `mitSignal` the signal's cells are
  // asked first (they give only a text) and the signal is named.
  bool EreignisSuchen(bool richtung, int32_t nr, bool mitSignal, float& wert, std::string& text,
                      TSignal*& signal) const;
  // The own event `nr` (index, value, text), else the current aspect's.
  bool EreignisAbfragen(bool richtung, int32_t nr, int32_t& index, float& wert, std::string& text,
                        int32_t& signalId) const;
  // The platform name: the text of the first platform event, else the
  // operating point of the next train signal; empty without such an event.
  std::string Bahnsteigname(bool richtung) const;
  void Einbinden(TRovu3DFrame* frame, TStrecke* strecke);
  // The editor's marker of the element: a frame of link kind 0 below
  // `frame`, placed along the element and loaded by the object list like any
  // frame. `frame` owns it; the element only removes it again (forced) when
  // it goes or gets a new one, so `frame` must outlive the element or be
  // let go first (`MarkerLoesen`).
  void MarkerEinbinden(TRovu3DFrame* frame);
  void MarkerEntfernen();
  // The frame is going with its parent: only forget it.
  void MarkerLoesen() { Markerframe = nullptr; }
  // The marker is loaded and its object is selected; what the route writer's
  // selector 1 writes.
  bool MarkerAusgewaehlt() const;
  TRovu3DFrame* Markerframe = nullptr;
  void Transformieren(const platform::gfx::Vector3& verschiebung, const platform::gfx::Vector3& winkel);
  float Speicherbedarf() const;
  // Builds the signal of a direction from the current "Signal" element; a
  // signal that cannot be read is dropped with a warning.
  void SignalLaden(bool richtung, void* daten);
  // Puts the signal of `signaldatei` on the direction, creating it there
  // when there is none (placed at `platzierung` relative to the track end).
  // With `assistent` the user is asked for names, place, type and the
  // file's options, and each chosen option's files are built in. A signal
  // that cannot be built is removed; 0, or platform::kFail then.
  uint32_t SignalErzeugen(bool richtung, const std::string& signalname, const std::string& stellwerk,
                          const std::string& betriebsstelle, const TSignalStandort* anker,
                          const std::string& signaldatei, const TSignalStandort& platzierung,
                          TSignalassistentFragen* assistent);

  // --- Navigation (switches, signals, kilometres; successors and the walk
  // are in Rovu3GleisPosition.h) ---
  int8_t Weichenlage(bool richtung) const;
  // Sets the active slot (0 = none); `tiefe` 0 also sets the coupled switch.
  // `ablehnen` refuses an element that is no switch here; `still` reports
  // nothing. 0 set, platform::kFail refused.
  uint32_t WeicheStellen(int32_t slot, int32_t tiefe, bool richtung, bool ablehnen, bool still);
  // The first main signal of route type `typ` from this element on (this
  // element first); none when the track ends or loops. `durchgehend`: every
  // switch on the way is also set for the way back.
  TStreckenelement* NaechstesSignal(bool richtung, int32_t typ, bool& signalRichtung, bool& durchgehend) const;
  // The same search begun on the active successor.
  TStreckenelement* FolgendesSignal(bool richtung, int32_t typ, bool& signalRichtung, bool& durchgehend) const;
  // Kilometre `x` metres into the element in `richtung`.
  float Kilometrierung(bool richtung, float x, bool& vorhanden, bool& positiv) const;
  // The kilometre from the nearest element ahead that has one.
  float KilometrierungSuchen(bool richtung, float x, bool& gefunden, bool& positiv) const;

  // Linking: a successor number (kept once) with its connection bit; the
  // resolved successor of a slot (1-based; slot 1 also becomes active).
  void NachfolgerNrHinzufuegen(bool richtung, int32_t nr, bool gegenNorm);
  void VerknuepfungSetzen(bool richtung, int32_t slot, TStreckenelement* element);
  TNachfolgerTabelle& Nachfolger(bool richtung) { return richtung ? FNachNorm : FNachGegen; }
  const TNachfolgerTabelle& Nachfolger(bool richtung) const { return richtung ? FNachNorm : FNachGegen; }
  bool AnschlussBit(bool richtung, int32_t slot) const;
  void AnschlussBitSetzen(bool richtung, int32_t slot, bool gesetzt);

  // What linking and building the signal boxes read and write of every
  // element stands together: a walk over a long route then fetches a few
  // cache lines per element instead of the whole element.
  int32_t Nr = 0;
  uint16_t Anschluss = 0;
  int32_t AktivNorm = 0;
  int32_t AktivGegen = 0;
  uint32_t Fkt = 0;
  std::unique_ptr<TInfoEineRichtung> InfoNorm;
  std::unique_ptr<TInfoEineRichtung> InfoGegen;
  std::optional<TEditorUndLadeInfo> LadeInfo;

 private:
  TNachfolgerTabelle FNachNorm;
  TNachfolgerTabelle FNachGegen;

 public:
  TStrecke* Strecke = nullptr;
  platform::gfx::Vector3 g;
  platform::gfx::Vector3 b;
  float Ueberh = 0;
  float kr = 0;
  float spTrass = 27.777779f;
  std::string Oberbau;
  uint8_t Volt = 0;
  float Drahthoehe = 0;
  float FZwangshelligkeit = 0;

 private:
  using TRovuXMLObjekt::InfoLesen;
  bool InfoLesen(TInfoEineRichtung& info, bool richtung, const TParse& item, void* daten);
  bool InfoSchreiben(const TInfoEineRichtung& info, void* daten);
  void ReferenzLesen(TVektorElementReferenzExternArray& liste, void* daten);
  void FunktionUmsetzen(int32_t v);

  float FLaenge = 0;
};
