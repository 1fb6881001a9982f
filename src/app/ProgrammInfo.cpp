/*
 * Builds the version texts from printf patterns. The system's version is first read into a
 * TSystemVersion and then worded by a switch over its platform, so a text can also be made for a
 * platform other than the running one.
 */
#include "app/ProgrammInfo.h"

#include <sys/utsname.h>

#include <cstdio>

namespace {

// The program's version: major, minor, release, build.
constexpr int32_t kVersion[4] = {1, 0, 0, 0};

template <typename... T>
std::string Format(const char* muster, T... werte) {
  // Room for 63 characters and the terminator; snprintf cuts off a longer text.
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, muster, werte...);
  return puffer;
}

}  // namespace

std::string VersionText(int32_t major, int32_t minor, int32_t release, int32_t build) {
  return Format(" %d.%d.%d.%d", major, minor, release, build);
}

std::string ProgrammVersion() { return VersionText(kVersion[0], kVersion[1], kVersion[2], kVersion[3]); }

TSystemVersion SystemVersionLesen() {
  TSystemVersion v;
  utsname u{};
  if (uname(&u) != 0) return v;
  v.Plattform = TSystemVersion::Linux;
  // Scanning stops at the first part that does not match and leaves the remaining numbers 0;
  // "6.8.0-45-generic" gives 6, 8 and 0.
  std::sscanf(u.release, "%d.%d.%d", &v.Major, &v.Minor, &v.Build);
  return v;
}

std::string WindowsVersion(const TSystemVersion& v) {
  // Only the low 16 bits count as the build: 0x040A08AE becomes 2222.
  const int32_t build = v.Build & 0xFFFF;
  std::string text;
  switch (v.Plattform) {
    case TSystemVersion::Unlesbar:
      return "Fehler bei GetversionEx()!";
    case TSystemVersion::Windows9x:
      text = v.Major == 4 && v.Minor > 0 ? Format("Windows 98 - Version %d.%.2d.%d", v.Major, v.Minor, build)
                                         : Format("Windows 95 - Version %d.%d Build %d", v.Major, v.Minor, build);
      break;
    case TSystemVersion::WindowsNT:
      text = Format("Microsoft Windows NT Version %d.%.2d.%d", v.Major, v.Minor, build);
      break;
    case TSystemVersion::Linux:
      // "%.2d" pads the minor number to two digits, so 6.8.0 reads 6.08.0.
      text = Format("Linux - Version %d.%.2d.%d", v.Major, v.Minor, build);
      break;
    case TSystemVersion::Andere:
      break;
  }
  return text.substr(0, 51);
}

std::string WindowsVersion() { return WindowsVersion(SystemVersionLesen()); }
