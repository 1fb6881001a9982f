#pragma once
// The shared vocabulary of the program: the constant tables every subsystem
// indexes (file kinds, events, physical quantities, notch functions, command
// values and the small enumerations) and the records many data files share.
// The tables are fixed at build time; a row's index (for events: its number)
// is part of file and wire formats and never changes.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/RovuBefehlswertnamen.h"
#include "foundation/RovuDateiTypen.h"
#include "foundation/RovuEreignisDefinitionen.h"
#include "foundation/RovuKombischalterFunktionen.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuXMLText.h"
#include "platform/gfx/Types.h"

// One name/value pair as the XML reader hands it out: views valid while the
// handler runs (see TXMLText).
struct TParse {
  TXMLText Name;
  TXMLText Wert;
};

// A name/value pair kept beyond the read (the document tree's attributes);
// handed to a handler it reads as a TParse.
struct TXMLAttribut {
  TXMLAttribut() = default;
  TXMLAttribut(std::string name, std::string wert) : Name(std::move(name)), Wert(std::move(wert)) {}
  TXMLAttribut(const TParse& p) : Name(p.Name), Wert(p.Wert) {}
  operator TParse() const { return {TXMLText(std::string_view(Name)), TXMLText(std::string_view(Wert))}; }
  bool operator==(const TXMLAttribut&) const = default;

  std::string Name;
  std::string Wert;
};

// A reference to another data file; NurInfo: only its Info element is wanted.
struct TDatei {
  std::string Dateiname;
  bool NurInfo = false;
};

struct TAutor {
  int32_t AutorID = 0;
  std::string AutorName;
  std::string AutorEmail;
  float AutorAufwand = 0;  // effort
  std::string AutorBeschreibung;
};
using TAutoren = std::vector<TAutor>;

// The Info element of every data file. Dates are days since 1899-12-30.
struct TInfo {
  std::string DateiTyp;
  std::string Dateiname;
  std::string Version;
  std::string MinVersion;
  TAutoren Autoren;
  int32_t ObjektID = 0;
  int32_t Lizenz = 0;
  double EinsatzAb = 0;
  double EinsatzBis = 0;
  std::string DateiKategorie;
  std::string Beschreibung;
};

struct TUTMInfo {
  int32_t UTM_NS = 0;
  int32_t UTM_WE = 0;
  int32_t UTM_Zone = 0;
  std::string UTM_Zone2;
};

// One event carried by a track element, a signal cell or a 3D file.
struct TEreignis {
  int32_t Er = 0;  // event number, see EreignisDefinitionen
  float Wert = 0;
  std::string Beschr;
};
using TEreignisArray = std::vector<TEreignis>;

// A named anchor on the track: one element and one of its directions.
struct TReferenzPkt {
  int32_t ReferenzNr = 0;
  int32_t StrElement = 0;  // track element number
  bool StrNorm = false;    // true: the element's normal direction
  uint8_t RefTyp = 0;
  std::string Info;
  std::string Modul;  // the module file, set at run time when modules are merged
};

// The signal matrix: rows are main-signal aspects, columns distant-signal
// aspects; the matrix is indexed [column][row].
struct TSigZeile {
  uint32_t FahrstrTyp = 0;  // bit set of route types, bit = 1 shl type
  float HsigGeschw = 0;
};
using TSigZeilen = std::vector<TSigZeile>;
using TSigSpalten = std::vector<float>;  // VsigGeschw of each column

struct TKombiSigEintrag {
  uint64_t Signalbild = 0;  // bit i set: display bit i of the graphic on
  float MatrixGeschw = 0;
  int32_t SignalID = 0;
  TEreignisArray Ereignisse;
};
using TKombiMatrix = std::vector<std::vector<TKombiSigEintrag>>;

struct TErsatzsignal {
  std::string ErsatzsigBezeichnung;
  int32_t ErsatzsigID = 0;  // written as a colour value, read as hexadecimal
  bool SigAssiErgaenzen = false;
  TKombiSigEintrag MatrixEintrag;
};
using TErsatzsignale = std::vector<TErsatzsignal>;

// One 3D file of a signal's graphic.
struct TSigDateiEintrag {
  TDatei Datei;
  platform::gfx::Vector3 p;
  platform::gfx::Vector3 phi;
  std::vector<std::string> Animationen;
  int32_t WeichenbaugruppeIndex = 0;
  int32_t WeichenbaugruppeNr = 0;
  std::string WeichenbaugruppeBeschreibung;
  bool WeichenbaugruppePos0 = false;
  bool WeichenbaugruppePos1 = false;
  TEreignisArray Ereignisse;
};

using TIntegerArray = std::vector<int32_t>;

// Nominal catenary voltage in volts, by catenary type (FahrleitungsTypen).
inline constexpr std::array<int32_t, 7> Fahrleitungsspannungen{{0, 0, 15000, 25000, 1500, 1200, 3000}};
// Maximum motor voltage in volts the drive dialogs propose for a catenary type.
inline constexpr std::array<int32_t, 7> MaxMotorspannungen{{0, 500, 500, 500, 1500, 1200, 3000}};
// Track gauges in metres.
inline constexpr std::array<float, 3> Spurweiten{{1.435f, 1.0f, 0.9f}};

inline constexpr float PiSingle = 3.14159265358979323846f;
// Start value of every world matrix.
inline constexpr platform::gfx::Matrix EinheitsMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// A gauge as the lists show it: "%d mm" of the value in millimetres.
std::string SpurweiteText(float spurweite);
