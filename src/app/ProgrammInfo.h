#pragma once
// The texts of the info window: the program's version and the operating
// system's.
#include <cstdint>
#include <string>

// A blank and the four numbers of the program's version joined by ".".
std::string ProgrammVersion();
std::string VersionText(int32_t major, int32_t minor, int32_t release, int32_t build);

struct TSystemVersion {
  enum TPlattform : uint8_t { Unlesbar, Windows9x, WindowsNT, Linux, Andere };
  TPlattform Plattform = Unlesbar;
  int32_t Major = 0, Minor = 0, Build = 0;
};
// The running system's version (the kernel's release on Linux).
TSystemVersion SystemVersionLesen();
// The version as the info window shows it, at most 51 characters.
std::string WindowsVersion(const TSystemVersion& v);
std::string WindowsVersion();
