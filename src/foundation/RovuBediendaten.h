#pragma once
// The cab control record: the one record through which a cab drives its
// vehicle. The cab builds a fresh one every step while the player drives
// (every field zero, then each cab function writes its part in file order, a
// later function overwriting an earlier one), and the vehicle applies it in
// the same step. It carries no history: a family that no function addressed
// in a step arrives as code 0, "nothing commanded".
//
// It lives here, below both the vehicle and the cab, so that the vehicle can
// read it without depending on the cab.
#include <array>
#include <cstdint>
#include <type_traits>

// One function group: a code of the shared 80-row function table
// (KombischalterFunktionen) and its value.
struct TBedienPaar {
  uint8_t Funktion = 0;
  float Wert = 0;
  bool operator==(const TBedienPaar&) const = default;
};

struct TBediendaten {
  TBedienPaar Fbv;                   // driver's brake valve, codes 21..25; value: pressure step of 22
  TBedienPaar Zbv;                   // independent brake valve, codes 27..29
  TBedienPaar Richtungsschalter;     // codes 35..38 (V, M, 0, R); the code alone matters
  uint8_t Sanden = 0;
  uint8_t Luefter = 0;
  uint8_t MgBremse = 0;              // manual magnetic track brake
  uint8_t Zugkraftsperre = 0;        // traction cut-off: drives must not pull
  uint8_t Bremsanforderung = 0;      // braking demanded by a train-protection supervision
  uint8_t Zwangsbremsung = 0;        // non-zero: forced braking (train protection 1, vigilance its byte)
  TBedienPaar Fahrschalter;          // power controller, codes 1..5
  TBedienPaar DynBremse;             // dynamic brake, codes 6..10
  TBedienPaar Zugkraft;              // tractive effort, codes 16..20
  TBedienPaar Wandlerfuellung;       // code 78; value 0..1
  TBedienPaar AFB;                   // automatic speed control, codes 11..14; value: target speed, m/s
  TBedienPaar Gangwahl;              // gear selection, codes 30..34
  TBedienPaar Stufenschalter;        // tap changer, codes 39..41
  TBedienPaar Gruppenschalter;       // codes 42..45
  TBedienPaar Hauptschalter;         // codes 49..51
  TBedienPaar Stromabnehmer;         // pantograph, codes 46..48
  uint8_t AFBAn = 0;
  uint8_t AFBHalt = 0;               // the continuous train control holds the speed control, one step
  uint8_t TempomatAn = 0;            // cruise control on
  uint8_t Angleicher = 0;            // brake-valve equaliser
  uint8_t LuftpresserAus = 0;        // compressor off
  uint8_t Pfeife = 0;                // whistle
  uint8_t Glocke = 0;                // bell
  uint8_t LokbremseEntlueften = 0;   // loco brake release
  std::array<float, 20> Individuell{};  // "Individuell 01" .. "Individuell 20"
};
// A plain value: copied and cleared as a whole.
static_assert(std::is_trivially_copyable_v<TBediendaten>);

// Codes of the function table that the vehicle and the cab act on by number.
namespace Bedienfunktion {
inline constexpr uint8_t Nichts = 0;
inline constexpr uint8_t Fahrstufe = 1;
inline constexpr uint8_t FahrstufeSchnellAus = 2;
inline constexpr uint8_t FahrstufeAuf = 3;
inline constexpr uint8_t FahrstufeFahren = 4;
inline constexpr uint8_t FahrstufeAb = 5;
inline constexpr uint8_t DynBremseX = 6;
inline constexpr uint8_t DynBremsenull = 7;
inline constexpr uint8_t DynBremseAuf = 8;
inline constexpr uint8_t DynBremseBremsen = 9;
inline constexpr uint8_t DynBremseAb = 10;
inline constexpr uint8_t AFB = 11;
inline constexpr uint8_t AFBEinAus = 15;
inline constexpr uint8_t Zugkraft = 16;
inline constexpr uint8_t ZugkraftSchnellAus = 17;
inline constexpr uint8_t ZugkraftAuf = 18;
inline constexpr uint8_t ZugkraftFahren = 19;
inline constexpr uint8_t ZugkraftAb = 20;
inline constexpr uint8_t HllFuellen = 21;
inline constexpr uint8_t HllDruck = 22;
inline constexpr uint8_t HllAbschluss = 23;
inline constexpr uint8_t HllMittel = 24;
inline constexpr uint8_t HllBremsen = 25;
inline constexpr uint8_t Angleicher = 26;
inline constexpr uint8_t ZbvLoesen = 27;
inline constexpr uint8_t ZbvMittel = 28;
inline constexpr uint8_t ZbvBremsen = 29;
inline constexpr uint8_t RischaV = 35;
inline constexpr uint8_t RischaM = 36;
inline constexpr uint8_t Rischa0 = 37;
inline constexpr uint8_t RischaR = 38;
inline constexpr uint8_t GruppenschalterStop = 42;
inline constexpr uint8_t GruppenschalterStart = 45;
inline constexpr uint8_t StromabnehmerAb = 46;
inline constexpr uint8_t StromabnehmerAuf = 48;
inline constexpr uint8_t HauptschalterAus = 49;
inline constexpr uint8_t HauptschalterEin = 51;
inline constexpr uint8_t MgBremse = 52;
inline constexpr uint8_t Sanden = 53;
inline constexpr uint8_t Pfeife = 54;
inline constexpr uint8_t Glocke = 55;
inline constexpr uint8_t LokbremseEntlueften = 56;
inline constexpr uint8_t Luefter = 57;
inline constexpr uint8_t WandlerfuellungX = 78;
inline constexpr uint8_t LuftpresserAus = 79;
}  // namespace Bedienfunktion

// The pair field that carries the family of `code`; none for codes that set
// a flag or nothing.
TBedienPaar* BedienPaarZuFunktion(TBediendaten& daten, uint8_t code);
// The flag field that `code` sets (15, 26, 52..57, 79); none for other codes.
uint8_t* BedienFlagZuFunktion(TBediendaten& daten, uint8_t code);
// What a controller notch with this code and value writes: the pair of its
// family, or its flag as value != 0; codes 0, 58..77 and codes beyond the
// table write nothing.
void BedienfunktionSchreiben(TBediendaten& daten, uint8_t code, float wert);
