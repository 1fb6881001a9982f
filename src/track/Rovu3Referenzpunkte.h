#pragma once
// Reference points are the route's named anchors on the track (one element,
// one direction); the manager lists and finds them for the windows and the
// signals. The envelope curve is a list of points kept with the route.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"

// Reference kinds ("RefTyp").
enum : uint8_t {
  RefAufgleisPkt = 0,
  RefModulGrenze = 1,
  RefRegister = 2,
  RefWeiche = 3,
  RefSignal = 4,
  RefAufloesePkt = 5,
  RefSigHaltfall = 6,
};

// The language text naming a reference kind; empty beyond the kinds.
std::string ReferenzTypText(uint8_t typ);

class TReferenzPunktVerwaltung {
 public:
  explicit TReferenzPunktVerwaltung(const std::vector<std::unique_ptr<TReferenzPkt>>& punkte) : FPunkte(punkte) {}

  // Fills `liste` with "Info (Ref. Nr, Modul)" of every point of the module
  // (any letter case) whose kind is in `typen` (bit = 1 shl kind).
  void Auflisten(const std::string& modul, uint8_t typen, std::vector<std::string>& liste);
  const TReferenzPkt* Suchen(const std::string& modul, int32_t nummer) const;
  int32_t ListenIndex(int32_t nummer) const;
  const TReferenzPkt* ListenEintrag(int32_t index) const;
  // Every module name of the points, once each.
  void ModuleAuflisten(std::vector<std::string>& liste) const;

 private:
  const std::vector<std::unique_ptr<TReferenzPkt>>& FPunkte;
  std::vector<const TReferenzPkt*> FAnzeige;
};

class THuellkurve : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Huellkurve"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  std::vector<platform::gfx::Vector3> Punkte;
};
