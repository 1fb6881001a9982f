#pragma once
// The outputs a trainer station asks for (0x000A..0x0013): the files that
// describe the run, the player train's position and look-ahead, switch and
// route positions, written orders and run results. Each fills its
// attributes from its fields just before it is queued and travels alone
// under a root 0x0003. Only the simulator writes them: received from a peer
// they stay unknown nodes (TTCP_0003_ClientAusbilder).
#include <cstdint>
#include <string>
#include <vector>

#include "network/RovuTCPPaket.h"
#include "network/TCPKennungen.h"
#include "track/Streckenvorschau.h"

class TTCP_0003_00xx_OutputBasis : public TTCPPaketKnoten {
 public:
  using TTCPPaketKnoten::TTCPPaketKnoten;
  // Builds the attributes and children from the fields. False (with the
  // reason in `fehler`) when a file it carries cannot be read: such an
  // output is not sent, so the station keeps its copy.
  virtual bool AttributeFuellen(std::string& fehler);
};

// 0x000A timetable, 0x000B module, 0x000C train: the name relative to the
// data folder and the whole file, read below `datenordner` (the folder of the
// file that names it).
class TTCP_0003_Datei : public TTCP_0003_00xx_OutputBasis {
 public:
  TTCP_0003_Datei(uint16_t kennung, std::string dateiname, std::string datenordner);
  bool AttributeFuellen(std::string& fehler) override;
  std::string Dateiname;
  std::string Datenordner;
};

class TTCP_0003_000D_AusbilderTrainPos : public TTCP_0003_00xx_OutputBasis {
 public:
  TTCP_0003_000D_AusbilderTrainPos() : TTCP_0003_00xx_OutputBasis(TCPKennung::AusbilderTrainPos) {}
  bool AttributeFuellen(std::string& fehler) override;
  std::string Zugnummer;
  float X = 0, Y = 0, Z = 0, Richtung = 0, Geschwindigkeit = 0, Km = 0;
  std::string Zwangsbremsgrund;
  // The simulated date-time in days.
  double Simzeit = 0;
};

class TTCP_0003_000E_AusbilderTrainview : public TTCP_0003_00xx_OutputBasis {
 public:
  TTCP_0003_000E_AusbilderTrainview() : TTCP_0003_00xx_OutputBasis(TCPKennung::AusbilderTrainview) {}
  bool AttributeFuellen(std::string& fehler) override;
  std::string Zugnummer;
  float vMax = -1, Streckengrenze = -1, Signalgrenze = -1, Reichweite = 0;
  std::vector<TVorschaupunktEintrag> Punkte;
};

class TTCP_0003_000F_AusbilderSwitchPos : public TTCP_0003_00xx_OutputBasis {
 public:
  TTCP_0003_000F_AusbilderSwitchPos() : TTCP_0003_00xx_OutputBasis(TCPKennung::AusbilderSwitchPos) {}
  bool AttributeFuellen(std::string& fehler) override;
  std::string Modul;
  int32_t ReferenzNr = 0;
  uint8_t Lage = 0;
};

class TTCP_0003_0011_AusbilderRoutePos : public TTCP_0003_00xx_OutputBasis {
 public:
  TTCP_0003_0011_AusbilderRoutePos() : TTCP_0003_00xx_OutputBasis(TCPKennung::AusbilderRoutePos) {}
  bool AttributeFuellen(std::string& fehler) override;
  std::string Stellwerk, Fahrstrasse;
  uint8_t FahrstrTyp = 2;
  uint8_t Aktion = 0;
};

// 0x0012 written order, 0x0013 run result: the whole file, without its name.
class TTCP_0003_Inhalt : public TTCP_0003_00xx_OutputBasis {
 public:
  // `pfad` is a path of this machine.
  TTCP_0003_Inhalt(uint16_t kennung, std::string pfad);
  bool AttributeFuellen(std::string& fehler) override;
  std::string Pfad;
};

// The result file's name: "Fahrtenschreiber_" + year_month_day hour_minute of
// the local time `jetzt` (days) + ".result.xml".
std::string AusbilderErgebnisDateiname(double jetzt);
