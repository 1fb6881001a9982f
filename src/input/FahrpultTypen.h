#pragma once
// The desks: input devices with hardware inputs of their own, each known by
// a fixed input number and a name. A desk turns every assigned input whose
// value changed into an event (buttons pressed and released, levers as axis
// values), keeps its layout in a file of its own name, and is read against
// real time rather than the frame rate. A desk that stops answering while
// in use is reported once and is not read again.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "input/RovuKalibrierung.h"

class TFahrpult : public TEingabegeraetAchsen {
 public:
  explicit TFahrpult(std::string geraeteName = {});
  ~TFahrpult() override;

  // The input names in input-number order.
  std::vector<std::string> EingaengeAuflisten() override { return EingangNamen; }
  // A desk's inputs are those of its hardware (none known: unknown).
  int32_t FesteEingangszahl() const override {
    return EingangNamen.empty() ? -1 : static_cast<int32_t>(EingangNamen.size());
  }
  // Fills the grid: each sub-function's name and ": ", then its input's
  // name when assigned; empty cells while the desk is not used.
  void Anzeigen() override;
  // Desks without levers have nothing to calibrate.
  void AchsenAktualisieren() override {}
  // The layout file below the data folder that the desk's page proposes and
  // the manager keeps the desk's assignment in between program runs; empty
  // for a desk whose library keeps its own.
  virtual std::string LayoutDatei() { return {}; }
  // Kept by the manager with its page while it is not found, so that the
  // user can say there where it hangs. Base: no.
  virtual bool OhneGeraetWaehlbar() const { return false; }
  // Before the desk is opened: takes from its layout file below `ordner`
  // where to look for it. Base: nothing.
  virtual void AnschlussLaden(const std::string& /*ordner*/) {}
  // The names of the lever calibrations' inputs, in axis order (for the
  // calibration window).
  std::vector<std::string> AchsNamen() const;

  std::vector<std::string> EingangNamen;
  // Real time in seconds and a blocking pause in milliseconds (the desks
  // limit their reading rate and pace their start-up); tests replace both.
  std::function<double()> Echtzeit;
  std::function<void(int32_t)> Pausieren;
  // Set when the desk stopped answering while in use.
  bool Getrennt = false;

 protected:
  // One event per assigned sub-function whose input's value differs
  // between `alt` and `neu` (one value per input); `hebel(n)` tells the
  // inputs that are levers (axis events with the current value).
  void EreignisseAnhaengen(TZustandEingabe& eingaben, std::span<const int32_t> alt, std::span<const int32_t> neu,
                           const std::function<bool(int32_t)>& hebel);
  // Each lever calibration whose input lies among `werte` turns that value
  // into its command value; a calibration of another input is passed over.
  void HebelUmrechnen(std::span<int32_t> werte) const;
  // Hands each such calibration its input's raw value (the calibration window).
  void RohwerteUebergeben(std::span<const int32_t> werte);
  // "_setup\input\" + the cleaned device name + `endung`.
  std::string LayoutDateiMitEndung(const std::string& endung);
  // The desk stopped answering: reported once (with `grund`), not ready.
  void Verloren(const std::string& grund);
};
