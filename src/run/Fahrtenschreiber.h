#pragma once
// The speed recorder of a train: periodic samples of the distance travelled
// and four speeds, and marked events (stops, signals passed, forced brakings,
// drive-on-sight sections). It is saved and loaded as a ".result.xml" file,
// and drawn as a speed-over-distance graph through a drawing surface that the
// window layer provides (a bitmap or a printer page).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

// Entry kinds.
inline constexpr uint8_t FahrtTypMessung = 0;          // periodic sample
inline constexpr uint8_t FahrtTypHalt = 1;             // stop away from the timetable station
inline constexpr uint8_t FahrtTypHaltBahnhof = 2;      // stop at a timetable station (text: station)
inline constexpr uint8_t FahrtTypZwangsbremsung = 3;   // forced braking by train protection (text: reason)
inline constexpr uint8_t FahrtTypSifa = 4;             // forced braking by the vigilance device ("Sifa")
inline constexpr uint8_t FahrtTypSignal = 5;           // signal passed (text: signal name)
inline constexpr uint8_t FahrtTypSichtAnfang = 6;      // start of a drive-on-sight section
inline constexpr uint8_t FahrtTypSichtEnde = 7;        // end of a drive-on-sight section

// "No value" for the distance and the speeds of an entry.
inline constexpr float FahrtKeinWert = -1.0f;

class TFahrtenschreiberEintrag : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FahrtEintrag"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Every field of `quelle`.
  void Kopieren(const TFahrtenschreiberEintrag& quelle);

  uint8_t FahrtTyp = 0;
  float FahrtWeg = 0;               // metres since the start; -1 none
  double FahrtZeit = 0;             // simulated date-time
  float Fahrtsp = 0;                // m/s
  float FahrtspStrecke = 0;         // line limit, m/s; -1 none
  float FahrtspSignal = 0;          // signal limit, m/s; -1 none
  float FahrtspZugsicherung = 0;    // supervised by train protection, m/s; -1 none
  bool FahrtAutopilot = false;      // true while the player himself drives
  std::string FahrtText;
};

// The run's basic data, filled by the train when the player's run ends.
struct TFahrtenschreiberGrunddaten {
  std::string Zugnummer;
  std::string TfNummer;
  double Energiebedarf = 0;  // Wh (printed as kWh); not saved
  double Datum = 0;          // wall-clock end of the run
  bool Elektrisch = false;   // every drive of the train electric: its result told in kWh; not saved
};

// The curves of the graph (bits of TFahrtenschrParameter::Kurven).
inline constexpr uint8_t KurveGefahren = 1;
inline constexpr uint8_t KurveStrecke = 2;
inline constexpr uint8_t KurveSignal = 4;
inline constexpr uint8_t KurveZugsicherung = 8;

// The view of the graph; drawing writes automatic ranges back.
struct TFahrtenschrParameter {
  float XMin = 0, XMax = 0;  // metres; XMax - XMin <= 0 asks for the automatic range
  float YMin = 0, YMax = 0;  // display units; YMax - YMin <= 0 asks for the automatic range
  uint8_t Kurven = 0;
  std::array<std::string, 4> Beschriftungen;
};

// Colours of the graph (alpha, red, green, blue).
inline constexpr uint32_t FarbeGefahren = 0xFF000000u;
inline constexpr uint32_t FarbeStrecke = 0xFF0000FFu;
inline constexpr uint32_t FarbeSignal = 0xFFFF0000u;
inline constexpr uint32_t FarbeZugsicherung = 0xFF00FF00u;
inline constexpr uint32_t FarbeSifaText = 0xFF009000u;
inline constexpr uint32_t FarbeGitter = 0xFFE0E0E0u;
inline constexpr uint32_t FarbeGitterText = 0xFFA0A0A0u;
inline constexpr uint32_t FarbeSicht = 0x33FFCC00u;

// Where the graph is drawn, in pixels with y downwards. The window layer
// implements it on a bitmap or a printer page.
class TFahrtenschreiberZeichenflaeche {
 public:
  virtual ~TFahrtenschreiberZeichenflaeche() = default;
  virtual int32_t Breite() const = 0;
  virtual int32_t Hoehe() const = 0;
  virtual void RechteckFuellen(float x0, float y0, float x1, float y1, uint32_t farbe) = 0;
  virtual void Linie(float x0, float y0, float x1, float y1, uint32_t farbe) = 0;
  // The text left-aligned with its top-left corner at (x, y), turned by
  // `winkel` degrees about that point (-90 reads upwards).
  virtual void Text(float x, float y, const std::string& text, uint32_t farbe, float winkel) = 0;
  // How long the text runs, in pixels; a surface without its font's measure
  // counts 6 pixels a character.
  virtual float TextLaenge(const std::string& text) const { return 6.0f * static_cast<float>(text.size()); }
};

class TFahrtenschreiber : public TRovuXMLObjekt {
 public:
  TFahrtenschreiber();
  ~TFahrtenschreiber() override;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "result"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // Replaces the recording by the file's. A file that gives none (missing,
  // empty, cut or damaged before its root) leaves the recorder as it was.
  uint32_t LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) override;

  // Offers one entry; kind 0 is thinned to one per 50 m or 10 s.
  void EintragHinzufuegen(uint8_t typ, bool spielerFaehrt, float v, float vStrecke, float vSignal,
                          float vZugsicherung, float weg, const std::string& text);
  // Offers an entry that carries only a text (every value -1).
  void TextEintragHinzufuegen(uint8_t typ, const std::string& text);
  void Leeren();
  // The share (0..1) of the distance run in which the computer drove the
  // train rather than the player, from the entries' driver flags.
  float Computeranteil() const;
  // Becomes a copy of `q`: its entries and its basic data.
  void Kopieren(const TFahrtenschreiber& q);
  // Rebuilds the prepared list when an add or load has changed the record.
  void Aufbereiten();
  // Draws the graph onto the surface (nothing without one, after preparing)
  // and writes automatic ranges back into the view.
  void Zeichnen(TFahrtenschreiberZeichenflaeche* flaeche, TFahrtenschrParameter& ansicht);

  // The nearest raw entry before / after `index` whose distance is not -1.
  const TFahrtenschreiberEintrag* VorigerEintragMitWert(size_t index) const;
  const TFahrtenschreiberEintrag* NaechsterEintragMitWert(size_t index) const;

  float LetzterWeg = 0;
  double LetzteZeit = 0;
  bool Aufbereitet = false;
  std::vector<std::unique_ptr<TFahrtenschreiberEintrag>> Eintraege;
  std::vector<std::unique_ptr<TFahrtenschreiberEintrag>> AufbereiteteEintraege;
  TFahrtenschreiberGrunddaten Grunddaten;
};

// The multiplier from m/s to the shown speed unit: the display options' factor
// while a run is set up, else 3.6 (km/h).
float FahrtenschreiberGeschwindigkeitsfaktor();

// The distance ranges of the printed pages of a run from `xMin` to `xMax`:
// 8000 m each, every further page starting 500 m before the previous end,
// until a page reaches `xMax`.
struct TDruckSeite {
  float XMin;
  float XMax;
};
std::vector<TDruckSeite> FahrtenschreiberDruckSeiten(float xMin, float xMax);
