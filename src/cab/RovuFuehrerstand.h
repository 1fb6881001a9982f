#pragma once
// The cab of one vehicle: a data file (".ftd", element "Fuehrerstand") that
// lists the cab functions under "Funktionalitaeten" and the cab pictures
// ("Grafik"). The cab creates the functions through the factory and owns
// them; it hands every driver command, every click on the picture and every
// track event of interest to them in file order, runs them once per step,
// collects their settings into the control record the vehicle applies, and
// selects the picture of the current view. The file order is behaviour: it is
// the order of the per-step pass, of event delivery and of the record writes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cab/RovuFstFunktionalitaetBasis.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "run/FuehrerstandAnzeige.h"
#include "run/ZugFuehrerstand.h"
#include "vehicle/RovuFuehrerstandDienste.h"

class TFuehrerstand : public TRovuXMLObjekt,
                      public TFuehrerstandBasis,
                      public TFuehrerstandAnzeige,
                      public TZugFuehrerstand {
 public:
  TFuehrerstand();
  ~TFuehrerstand() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Fuehrerstand"; }
  // `daten` points to the only-graphics flag of the load (none: false).
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  uint32_t KnotenLesen(void* daten, const TXMLLeseHandler& handler) override;

  // ---- lifecycle and loading ----
  void DateiLaden(const std::string& dateiname) override;
  // With true only the pictures are read, with false only the functions,
  // which are then coupled.
  void Laden(bool nurGrafik);
  // The reader of one child of "Funktionalitaeten".
  bool FunktionErzeugen(const TParse& item, void* daten);
  // Writes every function under its element name; true when there was one.
  bool SchreibenFunktionalitaet(void* daten);
  // Entering the cab view: pictures read, the first view, sounds allocated,
  // display elements bound. Leaving it frees the pictures; the functions stay.
  int32_t Aktivieren() override;
  void Deaktivieren() override;
  // Start of a run: every function starts with the run-start flag.
  void ZugdatenSetzen();
  // The same as the train hands it over with its train data.
  void ZugdatenSetzen(const std::string& zugart, const TIndusiLZBParameter& daten, TFahrtenschreiber* schreiber,
                      float laenge, TStreckenvorschau* vorschau, float spAnfang, bool spieler) override;
  // Stores the autopilot flag; the player taking over from the autopilot
  // first resets the functions and sounds. Returns the new flag.
  bool AktivSetzen(bool autopilot, const TPhysikGroessen& groessen) override;
  void SoundsZuruecksetzen(const TPhysikGroessen& groessen);

  // ---- per step ----
  // The pass over all functions; the caller presets the outputs of `schritt`
  // (and sets its autopilot flag when the computer drives).
  void Berechnen(TFstSchritt& schritt);
  // The pass as the train's step runs it: outputs preset to none, and while
  // continuous train control guides the train its set speed extrapolated
  // 10 s ahead as the limit of the automatic speed control.
  TFuehrerstandSchritt Berechnen(float v, float radgeschwindigkeit, float hll, float afbSoll,
                                 TStreckenvorschau* vorschau, bool computer) override;
  // A fresh record: all zero, then every function writes its part.
  void BediendatenErmitteln(TBediendaten& bd) override;
  void GroessenUebergeben(const TPhysikGroessen& groessen, uint8_t richtungsschalter) override;

  // ---- input and events ----
  void EingabeVerteilen(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override;
  void MausEingabe(int32_t x, int32_t y, bool links, bool gedrueckt) override;
  void EreignisVerarbeiten(const TEreignis& ereignis) override;

  // ---- views and drawing ----
  int32_t AnsichtWechseln(int32_t richtung) override;
  int32_t GrafikWaehlen(int32_t index);
  void MelderZuordnen();
  void Anordnen(uint8_t flags, int32_t breite, int32_t hoehe, int32_t versatzX, int32_t versatzY) override;
  void AllesNeuZeichnen() override;
  void HintergrundZeichnen() override;
  void Zeichnen() override;
  bool HelligkeitSetzen(float helligkeit) override;
  // Width, height, left, top of the current picture (1024, 768, 0, 0 without one).
  std::array<int32_t, 4> Zeichenbereich() const override;
  std::array<int32_t, 4> Grafikbereich() const override;
  // Left, top, right, bottom of the 3D scene (0, 0, 1024, 768 without a picture).
  std::array<int32_t, 4> Bildausschnitt() const override;
  bool Szenenausschnitt(std::array<int32_t, 4>& ausschnitt) const override;
  // Corners of the picture's 3D-window element; without a picture (0, 0) and
  // (0, height of the 3D output window).
  std::array<int32_t, 2> Fenster3DPunkt1() const override;
  std::array<int32_t, 2> Fenster3DPunkt2(int32_t fensterhoehe) const override;
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override;

  // ---- function families ----
  uint8_t TempomatTyp() override;
  // The enabled train types of every train-protection function.
  void ZugartenAuflisten(TTextListe& liste) override;
  // Train protection: new train data; the status texts in file order; the
  // forced-braking reason of the last function; 1 off, 2 on.
  void ZugsicherungsparameterSetzen(const TZugsicherungsparameter& daten);
  std::string ZugsicherungStatustext() override;
  std::string Zwangsbremsgrund();
  void ZugsicherungSchalten(uint8_t wert);
  // Door systems' answers; true without door systems.
  bool TuerenAnfordern(bool links, bool rechts, float haltezeit) override;
  bool TuerenGeschlossen() override;
  // The driver number of the train protection; empty without one.
  std::string TfNummer() override;
  void PfeifeSetzen(uint8_t zustand);
  // The trainer's mode for every vigilance device.
  void SifaModusSetzen(uint8_t modus);

  // ---- network ----
  void FunktionenZumSenden(std::vector<TFstFunktionBasis*>& liste, bool nurAenderungen);
  void AllesGeaendertSetzen();
  void GeaendertZuruecksetzen();

  std::vector<std::unique_ptr<TFuehrerstandsgrafik>> Grafiken;
  TFuehrerstandsgrafik* AktuelleGrafik = nullptr;
  uint8_t Anzeigeflags = 0;
  int32_t Blickrichtung = 0;  // 0 none, 1..4
  int32_t BlickNummer = 0;
  std::vector<std::unique_ptr<TFstFunktionBasis>> Funktionen;
  bool Autopilot = false;

 private:
  std::array<int32_t, 4> FFenster{1024, 768, 0, 0};
  // The guided set speed of the last step, for its rate of change; -1 none.
  float FVorigesLZBSoll = -1;
  // While a function reads itself: its element's items are counted.
  bool FFunktionLesen = false;
  int32_t FFunktionEintraege = 0;
};

// Installs the cab as the vehicles' cab factory.
void FuehrerstandDiensteEinrichten();
