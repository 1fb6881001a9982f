#pragma once
// A data folder in a temporary folder with small vehicle files, and train
// files written around the content of their "Zug" element.
#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "run/Zug.h"

namespace zugtest {

inline std::string Datei(const std::string& typ, const std::string& inhalt, const std::string& version = "A.1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"" + typ + "\" Version=\"" + version +
         "\"/>\n" + inhalt + "\n</Rovu>\n";
}

class Datenordner {
 public:
  Datenordner() : datenordner_(dir_.path()) {}
  // A vehicle of `masse` kg and `laenge` m, `spMax` m/s.
  void Fahrzeug(const std::string& name, float masse, float laenge, float spMax = 30) const {
    dir_.write(name, Datei("Fahrzeug", "<Fahrzeug><FahrzeugGrunddaten Masse=\"" + std::to_string(masse) +
                                           "\" Laenge=\"" + std::to_string(laenge) + "\" spMax=\"" +
                                           std::to_string(spMax) + "\"/></Fahrzeug>"));
  }
  void Zug(const std::string& name, const std::string& inhalt, const std::string& version = "A.1") const {
    dir_.write(name, Datei("Zug", "<Zug " + inhalt + "</Zug>", version));
  }
  const testsupport::TempDir& dir() const { return dir_; }

 private:
  testsupport::TempDir dir_;
  testsupport::Datenordner datenordner_;
};

}  // namespace zugtest
