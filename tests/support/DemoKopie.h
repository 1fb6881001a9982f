#pragma once
// A copy of some of the demo data's folders in a fresh temporary folder, made
// the data folder for as long as the object lives: editors under test save
// into it without touching the checked-in demo.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

namespace testsupport {

class DemoKopie {
 public:
  explicit DemoKopie(std::initializer_list<const char*> ordner) : alt_(Datenverzeichnis) {
    for (const char* o : ordner) {
      std::filesystem::copy(std::string(ROVU_DEMO) + "/" + o, dir_.path() / o, std::filesystem::copy_options::recursive);
    }
    Datenverzeichnis = dir_.path().string() + "/";
  }
  ~DemoKopie() { Datenverzeichnis = alt_; }
  DemoKopie(const DemoKopie&) = delete;
  DemoKopie& operator=(const DemoKopie&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string alt_;
};

}  // namespace testsupport
