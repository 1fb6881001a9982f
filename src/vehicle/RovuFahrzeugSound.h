#pragma once
// The vehicle's sound components: a sound whose pitch, volume and triggers
// follow the vehicle's physical quantities ("FahrzeugSound"), and an
// individual value that carries one of the cab control record's 20 individual
// values into one of the quantities ("FktIndividuell"), so that cab functions
// can drive the vehicle's sounds and displays.
#include <cstdint>
#include <memory>

#include "foundation/RovuBediendaten.h"
#include "foundation/RovuPhysikGroessen.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

class TRovuAllgSound;

class TFahrzeugSound : public TFahrzeugBasisKomponente {
 public:
  TFahrzeugSound();
  ~TFahrzeugSound() override;

  // The element's content is the sound's own.
  uint32_t LadenEingebettet(TRovuXMLObjekt* eltern, void* daten) override;
  uint32_t SpeichernEingebettet(const std::string& name, TRovuXMLObjekt* eltern, void* daten) override;
  void SoundsStarten(bool nurAussen) override;
  void SoundsStoppen(bool nurInnen) override;
  void SoundPositionSetzen(const std::array<float, 3>& position, const std::array<float, 3>& geschwindigkeit) override;
  std::string BaumBeschriftung() override;

  // The per-step control of the sound from the quantities.
  virtual void GroessenAuswerten(const TPhysikGroessen& groessen);
  // The trigger-only first evaluation before a run.
  void Initialisieren(const TPhysikGroessen& groessen);

  std::unique_ptr<TRovuAllgSound> Sound;
};

class TFahrzeugIndividuell : public TFahrzeugBasisKomponente {
 public:
  TFahrzeugIndividuell();

  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string BaumBeschriftung() override;

  // Takes the record's individual value when the quantity is one of
  // "Individuell 01".."Individuell 20" (55..74); keeps its value otherwise.
  virtual void BediendatenLesen(const TBediendaten& bd);
  // Writes the value into its quantity; nothing for a number beyond the array.
  virtual void GroesseEintragen(TPhysikGroessen& groessen);

  uint8_t PhysikGroesse = 0;  // "PhysikGroesse"
  float Wert = 0;
};
