#pragma once
// A reading handler that accepts every item except the names it is told to
// refuse and records what it saw, one line per item, indented by depth.
#include <functional>
#include <set>
#include <string>

#include "foundation/RovuXML.h"

namespace testsupport {

struct XmlMitschrift {
  TRovuXML* xml = nullptr;
  std::set<std::string> ablehnen;
  std::string text;
  bool markiert = false;  // the read refused something or ended before its elements did
  int tiefe = 0;
  std::string dateiname = "t.xml";

  // Owning, since it is made anew for each level and handed on.
  std::function<bool(const TParse&, void*)> Handler() {
    return [this](const TParse& p, void* daten) {
      if (ablehnen.count(p.Name)) return false;
      text += std::string(static_cast<size_t>(tiefe) * 2, ' ') + p.Name;
      if (IstKnoten(p)) {
        text += "\n";
        ++tiefe;
        xml->Parsen(daten, dateiname, Handler());
        --tiefe;
      } else {
        text += "=" + p.Wert + "\n";
      }
      return true;
    };
  }
};

}  // namespace testsupport
