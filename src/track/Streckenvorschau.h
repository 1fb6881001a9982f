#pragma once
// A train's look-ahead: the points ahead of its head that matter for its
// speed (line speeds, signals with their current speed, train-protection
// magnets, the end of cab signalling, platforms), kept up to a range ahead
// and moved with the train each step. From it the train takes its current
// limits and the governing target its automatic driving follows; the
// look-ahead requests signals for the approaching train (holding the request
// back where the track says so), shows written orders, and gives the driver
// hint and the stop position at a platform.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "track/Rovu3GleisPosition.h"

class TSignal;

// What the look-ahead needs of its train.
class TStreckenvorschauZug {
 public:
  virtual ~TStreckenvorschauZug() = default;
  // Shows the written order `nummer` or the order page named by `text`.
  virtual void BefehlErteilen(int32_t nummer, const std::string& text) = 0;
};

// Point kinds.
enum : uint8_t {
  VorschauStrecke = 0,
  VorschauGNT = 1,
  VorschauSignal = 2,
  VorschauPZB = 4,
  VorschauLZB = 5,
  VorschauBahnsteigLinks = 6,
  VorschauBahnsteigRechts = 7,
};
// Speeds of platform points and of the end of cab signalling.
inline constexpr float BahnsteigAnfang = -1, BahnsteigMitte = -2, BahnsteigEnde = -3, BahnsteigHalt = -4;
inline constexpr float LZBEnde = -2;

struct TVorschaupunktEintrag {
  uint8_t Art = VorschauStrecke;
  float Entfernung = 0;   // metres ahead of the head, or seconds for a time point
  bool Wegpunkt = true;   // a distance point
  bool Passiert = false;  // the head passed it; its element is then cleared
  TStreckenelement* Element = nullptr;
  bool Richtung = true;
  std::string Name;
  std::string Zusatz;
  float Geschw = -1;  // m/s, -1 no limit
};

class TStreckenvorschau {
 public:
  void Zuruecksetzen(const TGleisPosition& position, uint8_t art, TStreckenvorschauZug* zug, float geschw);
  // Scans further ahead up to Reichweite; `ds` is the way travelled this step.
  void Erweitern(float ds);
  // Moves the points by the step and takes over the limits of points the
  // whole train (length `l`) has passed.
  void Aktualisieren(float l, float v, float dt, float ds, float zugvmax);
  void Grenzgeschwindigkeiten(float& gnt, float& signal, float& strecke) const;
  void GeschwindigkeitBegrenzen(float v);
  void SignalgeschwindigkeitAufheben();
  // The train passed a "Vorher keine Fahrstraße" point with this delay (s).
  void AnforderungFreigeben(float verzoegerung);
  void PZBGeschwindigkeitSetzen(float v) { PZBGeschw = v; }
  void PunktHinzufuegen(uint8_t art, bool wegpunkt, const std::string& zusatz, const std::string& name,
                        TStreckenelement* element, bool richtung, float geschw, bool passiert, float entfernung);
  void PunktVormerken(uint8_t art, bool wegpunkt, const std::string& zusatz, const std::string& name,
                      TStreckenelement* element, bool richtung, float geschw, bool passiert, float entfernung);
  void LZBEndeEinfuegen();
  void SucheBeginnen() { Cursor = 0; }
  // The next point whose kind is in `arten` (bit = 1 shl kind); none at the end.
  TVorschaupunktEintrag* NaechsterPunkt(uint32_t arten);
  TVorschaupunktEintrag* NaechstesSignal();
  float Signalgeschwindigkeit(const std::string& betriebsstelle) const;
  void BahnsteigEntfernen(const std::string& name);
  void BefehleEinblenden();

  // --- Target, stop position and driver hint ---
  // Sets ZielGeschw, ZielEntfernung, ZielVerzoegerung for a train of length
  // `l` at speed `v` whose braking capability is `aGrenze` (negative).
  void ZielBerechnen(float l, const std::string& halt, bool gnt, float aGrenze, float v);
  std::string NaechstesSignalText() const;
  bool HaltzeigendesSignal(std::string& betriebsstelle, std::string& signalname, float& entfernung) const;
  bool AktuellerBahnsteig(std::string& name, bool& links, bool& rechts) const;
  std::string FahrhinweisText(const std::string& halt, float l);
  // The stop distance at the platform `name` for a train of length `l`.
  float Haltepunkt(const std::string& name, float l);
  static float Bremsweg(float a, float von, float bis) { return (von * von - bis * bis) / (2 * a); }
  std::string Auflisten() const;
  static float Beschleunigung(float vz, float v, float d);
  static float BeschleunigungZeit(float vz, float v, float t);
  static float WegInZeit(float vz, float v, float t) { return t * (vz + v) / 2; }

  float ZielGeschw = -1;
  float ZielEntfernung = 0;
  float ZielVerzoegerung = 1.0f;
  TStreckenvorschauZug* Zug = nullptr;
  uint8_t Art = 2;  // 1 shunting, 2 train, 3 cab signalling
  float Abtastweite = 0;
  float Reichweite = 1500;
  float Zugvmax = -1;
  float Beschraenkung = -1;
  float GNTGrenze = -1;
  float SignalGrenze = -1;
  float StreckenGrenze = -1;
  float GNTUebernommen = -1;
  float SignalUebernommen = -1;
  float StreckeUebernommen = -1;
  float PZBGeschw = -1;
  TStreckenelement* Abtastende = nullptr;
  bool AbtastendeRichtung = true;
  std::vector<TVorschaupunktEintrag> Punkte;
  std::vector<TVorschaupunktEintrag> Vormerkungen;
  int32_t Cursor = 0;
  bool Neustart = true;
  int32_t Sperren = 0;
  float Verzoegerung = 0;
  TSignal* GehaltenesSignal = nullptr;

 private:
  TSignal* HauptsignalAmAbtastende() const;
  void EreignissePruefen();
  // The "Vorher keine Fahrstraße" points counted in Sperren, in the order
  // found: a point found again after the scan was cut back counts once.
  std::vector<std::pair<const TStreckenelement*, bool>> FSperrPunkte;
};
