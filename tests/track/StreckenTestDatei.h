#pragma once
// Route files for the track tests: a "Strecke" element around the given
// content, loaded from a temporary folder, and small networks built in code.
#include <memory>
#include <string>

#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "track/Rovu3Strecke.h"

namespace streckentest {

inline std::string Streckendatei(const std::string& inhalt, const std::string& version = "A.1") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Strecke\" Version=\"" + version +
         "\" MinVersion=\"" + version + "\"/>\n<Strecke>\n" + inhalt + "\n</Strecke>\n</Rovu>\n";
}

// Loads `inhalt` as "name" from `dir` into `strecke`; returns the result code.
inline uint32_t Laden(const testsupport::TempDir& dir, TStrecke& strecke, const std::string& inhalt,
                      const std::string& version = "A.1", const std::string& name = "t.st3") {
  dir.write(name, Streckendatei(inhalt, version));
  return strecke.LadenDatei(dir.path().string() + "/", name, nullptr);
}

// Points the data folder at `ordner` (with a trailing "/") while it lives.
using DatenOrdner = testsupport::Datenordner;

// A straight element `nr` from g to b with children `mehr` and further
// attributes `attribute`.
inline std::string Element(int nr, float gx, float gy, float bx, float by, const std::string& mehr = "",
                           const std::string& attribute = "") {
  auto f = [](float v) { return std::to_string(v); };
  return "<StrElement Nr=\"" + std::to_string(nr) + "\" " + attribute + ">\n<g X=\"" + f(gx) + "\" Y=\"" + f(gy) + "\"/>\n<b X=\"" +
         f(bx) + "\" Y=\"" + f(by) + "\"/>\n" + mehr + "</StrElement>\n";
}

}  // namespace streckentest
