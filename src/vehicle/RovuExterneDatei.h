#pragma once
// A reference to a further vehicle file (element "ExterneDatei") whose
// components are merged into the vehicle when it is loaded.
#include "vehicle/RovuFahrzeugBasisKomponente.h"

class TExterneDatei : public TFahrzeugBasisKomponente {
 public:
  TExterneDatei();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;

  // The file, relative to the data folder (child element "Datei").
  TDatei Datei;
};
