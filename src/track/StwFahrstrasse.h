#pragma once
// An interlocking route: one way through the network from a start main
// signal to a target, with the switch positions, main-signal rows and
// distant-signal columns it sets, the registers (track sections) it
// reserves, and the points at which it is released behind a train. Routes
// are read with their route module, their references are resolved when the
// merged network is linked, and the signal boxes set, release and dissolve
// them. A route changes only the state of other objects: switches, signals
// and register records.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"
#include "track/Rovu3StreckenElement.h"

struct TRegister;
class TSignal;

struct TStwWeichenAbzweig : TVektorElementReferenzExtern {
  int32_t FahrstrWeichenlage = 0;  // successor slot, 1-based
};
struct TStwHsigSignalSchaltung : TVektorElementReferenzExtern {
  int32_t FahrstrSignalZeile = 0;
  bool FahrstrSignalErsatzsignal = false;
};
struct TStwVsigSignalSchaltung : TVektorElementReferenzExtern {
  int32_t FahrstrSignalSpalte = 0;
};

class TStwFahrstrasse : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Fahrstrasse"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // 0 free, platform::kFail when a register is neither free nor released.
  uint32_t BelegtPruefen() const;
  // `behalten` leaves the last main signal (and every distant signal)
  // alone; `abstand` and `geschw` are the train's distance to its next
  // signal and its speed (0, 0 without a train). 0 set, platform::kFail not.
  uint32_t FahrstrasseStellen(bool behalten, float abstand, float geschw);
  // Releases from pointer A (`komplett`) or B up to `bis`, giving the
  // registers on the way `zustand`.
  void FreigebenBis(const TStreckenelement* bis, bool komplett, uint8_t zustand);
  uint32_t Aufloesen();
  static void HsigGrundstellung(TSignal* signal);
  static void VsigGrundstellung(TSignal* signal);
  std::string Bezeichnung() const;
  bool HatErsatzsignal() const;
  float Speicherbedarf() const;
  // The signal of an entry's element in the entry's direction; none when
  // unresolved.
  static TSignal* SignalVon(const TVektorElementReferenzExtern& ref);

  bool AufloesungBegonnen = false;
  std::string FahrstrName;
  uint8_t FahrstrTyp = 1;
  std::string FahrstrStrecke;
  uint8_t RglGgl = 0;
  bool Gestellt = false;
  // How often the route was set: each trainer station reports each setting once.
  uint32_t Stellungen = 0;
  TStreckenelement* ZeigerA = nullptr;
  bool ZeigerARichtung = true;
  TStreckenelement* ZeigerB = nullptr;
  bool ZeigerBRichtung = true;
  TVektorElementReferenzExtern FahrstrStart;
  TVektorElementReferenzExtern FahrstrZiel;
  // Filled by linking; an entry may be none (a register that could not be
  // found), which every reader skips.
  std::vector<TRegister*> Register;
  std::vector<TVektorElementReferenzExtern> FahrstrRegister;
  std::vector<TStwWeichenAbzweig> FahrstrWeiche;
  std::vector<TStwHsigSignalSchaltung> FahrstrSignal;
  std::vector<TStwVsigSignalSchaltung> FahrstrVSignal;
  std::vector<TVektorElementReferenzExtern> FahrstrAufloesung;
  std::vector<TVektorElementReferenzExtern> FahrstrTeilaufloesung;
  std::vector<TVektorElementReferenzExtern> FahrstrSigHaltfall;

 private:
  // Reads one element reference child; the entry's own attributes go to
  // `weiter`. False when its "Ref" is out of range (reported).
  bool ReferenzLesen(TVektorElementReferenzExtern& ref, void* daten,
                     const std::function<bool(const TParse&)>& weiter);
  void ReferenzSchreiben(const char* name, const TVektorElementReferenzExtern& ref,
                         const std::function<void()>& weiter);
  void ElementFreigeben(TStreckenelement* e, bool richtung, const TStreckenelement* vorher, bool vorherRichtung,
                        bool komplett, uint8_t zustand);
  // The distant signal's next main signal for train routes is one of this
  // route's main signals; with `start` it must lie on the start element.
  bool VsigGehoertZuRoute(const TStwVsigSignalSchaltung& v, bool nurStart) const;
};
