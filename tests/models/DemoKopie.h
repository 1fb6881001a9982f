#pragma once
// The demo data folder copied into a fresh folder, which is the data folder
// while the object lives: tests that save files change only their copy.
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

namespace landschafttest {

class DemoKopie {
 public:
  DemoKopie() : alt_(Datenverzeichnis) {
    std::filesystem::copy(ROVU_DEMO, daten_.path(), std::filesystem::copy_options::recursive);
    Datenverzeichnis = daten_.path().string() + "/";
  }
  ~DemoKopie() { Datenverzeichnis = alt_; }
  DemoKopie(const DemoKopie&) = delete;
  DemoKopie& operator=(const DemoKopie&) = delete;
  const std::filesystem::path& path() const { return daten_.path(); }

 private:
  std::string alt_;
  testsupport::TempDir daten_;
};

}  // namespace landschafttest
