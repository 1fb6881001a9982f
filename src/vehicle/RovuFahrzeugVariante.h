#pragma once
// One variant of a vehicle (element "FahrzeugVariante"): class designation,
// name, livery, period of use, door system, exterior model, cab file and the
// further vehicle files loaded when this variant is chosen.
#include <memory>
#include <vector>

#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

class TFahrzeugVariante : public TFahrzeugBasisKomponente {
 public:
  TFahrzeugVariante();
  ~TFahrzeugVariante() override;

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;

  // Frees the external-file entries the variant still owns.
  void ExterneDateienFreigeben();

  std::string BR;            // class designation
  std::string Beschreibung;  // variant name
  std::string Farbgebung;    // livery
  double EinsatzAb = 0;      // date-time, 0 = not given
  double EinsatzBis = 0;
  int32_t Tuersystem = 0;    // door-system kind 0..5
  TDatei DateiAussenansicht;  // exterior model (".ls3")
  TDatei DateiFuehrerstand;   // cab file (".ftd")
  // Owned until the vehicle moves them into its own list.
  std::vector<std::unique_ptr<TExterneDatei>> ExterneDateien;
};
