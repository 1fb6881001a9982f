#pragma once
// A stand-in for the vehicle file in the component tests: an element
// "Fahrzeug" whose child elements become components by element name, loaded
// from and saved to a temporary folder.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

namespace fahrzeugtest {

class TFahrzeugTestDatei : public TRovuXMLObjekt {
 public:
  using TFabrik = std::function<std::unique_ptr<TFahrzeugBasisKomponente>()>;

  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Fahrzeug"; }

  template <class T>
  void Kennen(const std::string& element) {
    fabrik_[element] = [] { return std::make_unique<T>(); };
  }

  bool Lesen(const TParse& item, void* daten) override {
    auto f = fabrik_.find(item.Name);
    if (!IstKnoten(item) || f == fabrik_.end()) return TRovuXMLObjekt::Lesen(item, daten);
    auto k = f->second();
    k->LadenEingebettet(this, daten);
    Komponenten.emplace_back(item.Name, std::move(k));
    return true;
  }

  bool Schreiben(void* daten) override {
    for (auto& [name, k] : Komponenten) k->SpeichernEingebettet(name, this, daten);
    return !Komponenten.empty();
  }

  // The i-th component of type T (in file order), or none.
  template <class T>
  T* Komponente(size_t i = 0) {
    for (auto& e : Komponenten) {
      if (auto* t = dynamic_cast<T*>(e.second.get())) {
        if (i-- == 0) return t;
      }
    }
    return nullptr;
  }

  std::vector<std::pair<std::string, std::unique_ptr<TFahrzeugBasisKomponente>>> Komponenten;

 private:
  std::map<std::string, TFabrik> fabrik_;
};

// A whole vehicle file around `inhalt`, the content of its "Fahrzeug" element.
inline std::string Fahrzeugdatei(const std::string& inhalt, const std::string& version = "A.1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Fahrzeug\" Version=\"" + version +
         "\"/>\n<Fahrzeug>\n" + inhalt + "\n</Fahrzeug>\n</Rovu>\n";
}

// Loads `inhalt` into `datei` from a file in `dir`.
inline void Laden(const testsupport::TempDir& dir, TFahrzeugTestDatei& datei, const std::string& inhalt,
                  const std::string& version = "A.1") {
  dir.write("t.fzg", Fahrzeugdatei(inhalt, version));
  datei.LadenDatei(dir.path().string() + "/", "t.fzg", nullptr);
}

// Saves `datei` into `dir` and returns the file's text.
inline std::string Speichern(const testsupport::TempDir& dir, TFahrzeugTestDatei& datei) {
  datei.SpeichernDatei(dir.path().string() + "/", "s.fzg", nullptr);
  return testsupport::readFile(dir / "s.fzg");
}

// The line of `text` that starts with `anfang`, or "".
inline std::string Zeile(const std::string& text, const std::string& anfang) {
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    if (text.compare(p, anfang.size(), anfang) == 0) {
      std::string z = text.substr(p, e - p);
      if (!z.empty() && z.back() == '\r') z.pop_back();
      return z;
    }
    p = e + 1;
  }
  return "";
}

}  // namespace fahrzeugtest
