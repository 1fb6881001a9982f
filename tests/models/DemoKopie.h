#pragma once
// The demo data folder copied into a fresh folder, which is the data folder
// while the object lives: tests that save files change only their copy.
#include <filesystem>
#include <string>

#include "Globale.h"
#include "TempDir.h"

namespace landschafttest {

class DemoKopie {
 public:
  DemoKopie() : datenordner_(Kopieren()) {}
  DemoKopie(const DemoKopie&) = delete;
  DemoKopie& operator=(const DemoKopie&) = delete;
  const std::filesystem::path& path() const { return daten_.path(); }

 private:
  const std::filesystem::path& Kopieren() const {
    std::filesystem::copy(ROVU_DEMO, daten_.path(), std::filesystem::copy_options::recursive);
    return daten_.path();
  }

  testsupport::TempDir daten_;
  testsupport::Datenordner datenordner_;
};

}  // namespace landschafttest
