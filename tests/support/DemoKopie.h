#pragma once
// A copy of some of the demo data's folders in a fresh temporary folder, made
// the data folder for as long as the object lives: editors under test save
// into it without touching the checked-in demo.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "Globale.h"
#include "TempDir.h"

namespace testsupport {

class DemoKopie {
 public:
  explicit DemoKopie(std::initializer_list<const char*> ordner) : datenordner_(Kopieren(ordner)) {}
  DemoKopie(const DemoKopie&) = delete;
  DemoKopie& operator=(const DemoKopie&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  const std::filesystem::path& Kopieren(std::initializer_list<const char*> ordner) const {
    for (const char* o : ordner)
      std::filesystem::copy(std::string(ROVU_DEMO) + "/" + o, dir_.path() / o, std::filesystem::copy_options::recursive);
    return dir_.path();
  }

  TempDir dir_;
  Datenordner datenordner_;
};

}  // namespace testsupport
