/*
 * Checks how BedienfunktionSchreiben files a control function code and its value in a TBediendaten
 * record. A code of a control family stores itself and the value in that family's TBedienPaar, a
 * flag code stores 0 or 1, and the other codes tried change nothing. The tables pair codes with
 * pointers to members, so one loop can look at a different field for each row. Nothing ranks one
 * writer above another, so the last write to a field counts.
 */
#include "foundation/RovuBediendaten.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace bf = Bedienfunktion;

TEST(Bediendaten, EachCodeWritesTheFieldOfItsFamily) {
  struct Fall {
    uint8_t code;
    TBedienPaar TBediendaten::*paar;
  };
  const Fall faelle[] = {
      {bf::Fahrstufe, &TBediendaten::Fahrschalter},  {bf::FahrstufeAb, &TBediendaten::Fahrschalter},
      {bf::DynBremseX, &TBediendaten::DynBremse},    {bf::DynBremseAb, &TBediendaten::DynBremse},
      {bf::AFB, &TBediendaten::AFB},                 {14, &TBediendaten::AFB},
      {bf::Zugkraft, &TBediendaten::Zugkraft},       {bf::ZugkraftAb, &TBediendaten::Zugkraft},
      {bf::HllFuellen, &TBediendaten::Fbv},          {bf::HllBremsen, &TBediendaten::Fbv},
      {bf::ZbvLoesen, &TBediendaten::Zbv},           {bf::ZbvBremsen, &TBediendaten::Zbv},
      {30, &TBediendaten::Gangwahl},                 {34, &TBediendaten::Gangwahl},
      {bf::RischaV, &TBediendaten::Richtungsschalter}, {bf::RischaR, &TBediendaten::Richtungsschalter},
      {39, &TBediendaten::Stufenschalter},           {41, &TBediendaten::Stufenschalter},
      {bf::GruppenschalterStop, &TBediendaten::Gruppenschalter},
      {bf::GruppenschalterStart, &TBediendaten::Gruppenschalter},
      {bf::StromabnehmerAb, &TBediendaten::Stromabnehmer}, {bf::StromabnehmerAuf, &TBediendaten::Stromabnehmer},
      {bf::HauptschalterAus, &TBediendaten::Hauptschalter}, {bf::HauptschalterEin, &TBediendaten::Hauptschalter},
      {bf::WandlerfuellungX, &TBediendaten::Wandlerfuellung},
  };
  for (const Fall& f : faelle) {
    TBediendaten d;
    BedienfunktionSchreiben(d, f.code, 0.25f);
    // The code is stored along with the value, since several codes share a field. The extra
    // parentheses keep the comma in the braces from splitting the macro arguments, and int()
    // prints the code as a number instead of a character.
    EXPECT_EQ(d.*f.paar, (TBedienPaar{f.code, 0.25f})) << int(f.code);
  }
}

TEST(Bediendaten, FlagCodesWriteTrueOrFalseAndOthersNothing) {
  struct Fall {
    uint8_t code;
    uint8_t TBediendaten::*flag;
  };
  const Fall faelle[] = {{bf::AFBEinAus, &TBediendaten::AFBAn},   {bf::Angleicher, &TBediendaten::Angleicher},
                         {bf::MgBremse, &TBediendaten::MgBremse}, {bf::Sanden, &TBediendaten::Sanden},
                         {bf::Pfeife, &TBediendaten::Pfeife},     {bf::Glocke, &TBediendaten::Glocke},
                         {bf::LokbremseEntlueften, &TBediendaten::LokbremseEntlueften},
                         {bf::Luefter, &TBediendaten::Luefter},   {bf::LuftpresserAus, &TBediendaten::LuftpresserAus}};
  for (const Fall& f : faelle) {
    TBediendaten d;
    // 2.0 has to be stored as 1, not as 2, and the second write to the same record shows that 0
    // clears the flag.
    BedienfunktionSchreiben(d, f.code, 2.0f);
    EXPECT_EQ(d.*f.flag, 1) << int(f.code);
    BedienfunktionSchreiben(d, f.code, 0.0f);
    EXPECT_EQ(d.*f.flag, 0) << int(f.code);
  }
  // "Nichts", the individual notches and codes beyond the table leave the record as it was.
  // (Value-initialised, so their padding is zero too.)
  const TBediendaten leer{};
  for (uint8_t code : {uint8_t{0}, uint8_t{58}, uint8_t{77}, uint8_t{80}, uint8_t{255}}) {
    TBediendaten d{};
    BedienfunktionSchreiben(d, code, 1.0f);
    // Compares the whole record bytewise, so a write to an unexpected field is noticed too. 80 is
    // the first code past the table, and 255 the highest a uint8_t holds.
    EXPECT_EQ(std::memcmp(&d, &leer, sizeof d), 0) << int(code);
  }
}

TEST(Bediendaten, ALaterWriterOverwritesAnEarlierOne) {
  // A controller notch with "MgBremse" 0, then a magnetic-brake switch in position 1.
  TBediendaten d;
  BedienfunktionSchreiben(d, bf::MgBremse, 0.0f);
  d.MgBremse = 1;
  EXPECT_EQ(d.MgBremse, 1);
  // The reverse order.
  TBediendaten r;
  r.MgBremse = 1;
  BedienfunktionSchreiben(r, bf::MgBremse, 0.0f);
  EXPECT_EQ(r.MgBremse, 0);
}

TEST(Bediendaten, AFreshRecordCommandsNothing) {
  const TBediendaten d{};
  // Function 0 is "Nichts", which writes no field, so a fresh record equals one that received no
  // command.
  EXPECT_EQ(d.Fbv.Funktion, 0);
  EXPECT_EQ(d.Richtungsschalter.Funktion, 0);
  EXPECT_EQ(d.Zwangsbremsung, 0);
  for (float w : d.Individuell) EXPECT_EQ(w, 0.0f);
}

}  // namespace
