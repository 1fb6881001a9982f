#pragma once
// One rail vehicle of a train: the object read from a vehicle file (".fzg",
// element "Fahrzeug") with its variants, base data, brakes, compressor,
// dynamic brakes, drives, sounds, individual values and the further vehicle
// files merged into it, together with what it needs at run time: the
// coordinator between the cab's controls and its brakes and drives, the
// per-step physics and physical quantities, its cab, and its placement on the
// track with its 3D frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/gfx/Types.h"
#include "vehicle/RovuAntriebBremse.h"

class TAntriebsmodellBasis;
class TBremseBasis;
class TExterneDatei;
class TFahrzeugGrunddaten;
class TFahrzeugIndividuell;
class TFahrzeugSound;
class TFahrzeugVariante;
class TFuehrerstandBasis;
class TRovu3DFrame;
class TRovu3DKamera;
class TStrecke;
struct TGleisPosition;

// The sound roles of a vehicle in the scene.
inline constexpr uint8_t RolleFuehrend = 0;     // controlling vehicle of the player's train: all sounds
inline constexpr uint8_t RolleSpielerzug = 1;   // other vehicles of the player's train: outside sounds
inline constexpr uint8_t RolleNah = 2;          // a computer train near the camera: outside sounds
inline constexpr uint8_t RolleFern = 3;         // far away: no sounds
inline constexpr uint8_t RolleAusserBetrieb = 4;  // not running: no sounds, no 3D frame

class TFahrzeug : public TRovuXMLObjekt {
 public:
  TFahrzeug();
  ~TFahrzeug() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Fahrzeug"; }
  // The component factory: every child element becomes a component by its name.
  bool Lesen(const TParse& item, void* daten) override;
  // The components by kind: variants, base data, brakes, drives, external
  // files, individual values, sounds.
  bool Schreiben(void* daten) override;

  // ---- file and components ----
  // Chooses the variant (the first for an index outside the list, an empty
  // one without variants), loads its external files and takes the base data.
  void VarianteWaehlen(int32_t index, uint8_t bremsstellung);
  // Loads the chosen variant's external files into this vehicle; a chain or
  // circle stops after 2000 files.
  void ExterneDateienLaden();
  // Creates (or replaces) the cab from the chosen variant's cab file.
  void FuehrerstandErzeugen();
  // 0 not turned, 1 turned, 2 toggles; other values change nothing.
  void GedrehtSetzen(uint8_t wert);
  // Front and rear in the train's direction.
  void LichterSetzen(bool spitzeVorne, bool schlussVorne, bool schlussHinten, bool spitzeHinten);
  void StromabnehmerSetzen(uint8_t zustand) { Stromabnehmer = zustand; }

  // Base data; 0 (or false) without.
  float Masse() const;
  uint8_t Spurweite() const;
  float Achsstandsumme() const;
  float RotationsZuschlag() const;
  float Laenge() const;
  float cwA() const;
  float spMax() const;
  bool HBLVorhanden() const;
  // The chosen variant's; empty without.
  std::string BR() const;
  std::string Farbgebung() const;
  TDatei DateiAussenansicht() const;
  float Bremsgewicht() const { return AntriebBremse.Bremsgewicht(); }

  // Train editor support.
  void VariantenAuflisten(TTextListe& liste);
  void ZugartenAuflisten(TTextListe& liste, int32_t variante);
  void BremsstellungenAuflisten(TTextListe& liste);

  // ---- step and quantities ----
  void Zuruecksetzen();
  // The per-step physics at a level of detail: 0 the controlling vehicle,
  // 1 the other vehicles of its train, 2 a train computed in simplified form;
  // 3 and above are refused. Always 0.
  int32_t Render(uint8_t stufe, float zugLuftentnahme, float zielHBL, float zielHll);
  // The controlling vehicle's handling of the cab control record.
  void BediendatenSetzen(uint8_t unnoetig, const TBediendaten& bd, TMehrfachtraktionsdaten& ergebnis,
                         float leistungsanteil, float schutzgeschwindigkeit, float zuggeschwindigkeit,
                         const TZugSummen& summen);
  // Fills the vehicle's quantities and copies all 103 to `groessen`.
  void GroessenBerechnen(TPhysikGroessen& groessen, float weg, float km, float streckengeschwindigkeit);
  // Fills the vehicle's own quantities only.
  void GroessenBerechnen(float weg, float km, float streckengeschwindigkeit);
  // Fills just the quantities its sounds follow while they are heard from outside.
  void KlangGroessenBerechnen(float weg, float km, float streckengeschwindigkeit);
  void ZugkraftvorschlagSetzen(float wert) { Groessen[PhysikGroesse::ZugkraftvorschlagAutopilot] = wert; }
  float Radgeschwindigkeit() const { return FRadgeschwindigkeit; }
  // Running resistances, N.
  float Hangabtrieb() const;
  float Luftwiderstand() const;
  float Rollwiderstand() const;
  float Bogenwiderstand() const;
  // 1.0 when a pantograph is raised and at rest, else 0.
  float Stromabnehmerfaktor() const;

  // ---- sounds ----
  void ZustandSetzen(uint8_t rolle);
  // Heard from outside (roles 1 and 2) through sounds that follow the
  // vehicle's own quantities, which the train then computes each step.
  bool KlingtAussen() const { return FKlangGruppen != 0; }

  // ---- placement and 3D frame ----
  virtual void FahrzeugPositionieren(const TGleisPosition& vorne, const TGleisPosition& hinten,
                                     float zugbeschleunigung, float geschwindigkeit);
  void AnimationenSetzen();
  int32_t FrameErzeugen(const TGleisPosition& vorne, const TGleisPosition& hinten,
                        const std::string& schlusslichtDatei);
  int32_t FrameFreigeben();
  void FrameLoesen();
  void KameraSetzen();
  // The camera's view brought up to date from the frame; none without camera or frame.
  TRovu3DKamera** KameraHolen();
  // Moves pantograph `bit` (0..3 in the train's direction) at `position`
  // towards the wire at height `draht`.
  void StromabnehmerBewegen(int bit, float& position, float draht);

  // ---- data ----
  std::unique_ptr<TRovu3DKamera*> Kamerahalter;
  TFahrzeugVariante* GewaehlteVariante = nullptr;
  TFahrzeugGrunddaten* GewaehlteGrunddaten = nullptr;
  std::vector<std::unique_ptr<TFahrzeugVariante>> Varianten;
  std::vector<std::unique_ptr<TFahrzeugGrunddaten>> Grunddaten;
  std::vector<std::unique_ptr<TBremseBasis>> Bremsen;
  std::vector<std::unique_ptr<TAntriebsmodellBasis>> Antriebe;
  std::vector<std::unique_ptr<TExterneDatei>> ExterneDateien;
  std::vector<std::unique_ptr<TFahrzeugSound>> Sounds;
  std::vector<std::unique_ptr<TFahrzeugIndividuell>> Individuelle;
  std::unique_ptr<TGleisPosition> PositionVorne;
  std::unique_ptr<TGleisPosition> PositionHinten;
  bool Gedreht = false;  // runs with its end ("Ende") ahead
  float FRadgeschwindigkeit = 0;  // m/s
  platform::gfx::Vector3 Beschleunigung;  // quantities 79-81
  platform::gfx::Vector3 Positionsschritt, PositionsschrittAenderung;
  platform::gfx::Vector3 Lage;  // roll, pitch, heading of the body, rad
  platform::gfx::Vector3 Lageschritt, LageschrittAenderung;  // the change gives quantities 82-84
  float KruemmungVorne = 0, KruemmungHinten = 0;  // 1/m, at the pivots, rate-limited
  // Set by the train when it passes such track events, cleared after every step.
  uint8_t Tunnel = 0, Schienenstoss = 0, Stahlbruecke = 0, Steinbruecke = 0;
  float Helligkeit = 1.0f;
  platform::gfx::Vector3 DrehpunktVorne, DrehpunktHinten;  // world points of the bogie pivots
  float Rollwinkel = 0;  // rad
  float Neigung = 0;     // tilt of a tilting body, rad
  // Bits 0-3: pantographs raised, counted in the train's direction; bits 4-7: still rising.
  uint8_t Stromabnehmer = 2;
  std::array<float, 4> StromabnehmerPosition{};  // A-D
  // Bit 0 head lights at the beginning, 1 tail lamps at the beginning,
  // 2 head lights at the end, 3 tail lamps at the end.
  uint8_t Lichter = 0;
  TRovu3DFrame* Frame = nullptr;
  TRovu3DFrame* KameraFrame = nullptr;
  TPhysikGroessen Groessen{};
  std::unique_ptr<TFuehrerstandBasis> Fuehrerstand;
  TAntriebBremse AntriebBremse;
  // Where the vehicle's frame hangs (the route's frame) and the route whose
  // UTM data the quantities show; set by the train.
  TRovu3DFrame* StreckenFrame = nullptr;
  TStrecke* Strecke = nullptr;
  // The velocity handed to the sounds and the camera.
  platform::gfx::Vector3 Geschwindigkeitsvektor;
  uint8_t Rolle = RolleAusserBetrieb;  // the sound role last set

 private:
  void ListenZuordnen();
  void FrameLoesenOhneFuehrerstand();
  // The variant chosen for a file without variants.
  std::unique_ptr<TFahrzeugVariante> LeereVariante;
  float ZeitSchritt() const;
  // The vehicle's own quantities of the groups (bits, see the step).
  void GruppenBerechnen(uint8_t gruppen, float weg, float km, float streckengeschwindigkeit);
  // The groups of the quantities the sounds follow, for a role heard from
  // outside; none else.
  void KlangGroessenSammeln();
  uint8_t FKlangGruppen = 0;
};
