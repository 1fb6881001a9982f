#include "run/RunVerzeichnisse.h"

#include <filesystem>
#include <system_error>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLIntern.h"
#include "platform/fs/PrivateTemp.h"

std::string RunTempVerzeichnis() {
  std::string temp = RovuXMLIntern::TempVerzeichnisHolen();
  if (temp.empty()) {
    // Without the settings the process's own temporary folder: the data
    // folder may be one that is read only or checked in.
    temp = platform::privateTempFolder().string();
    if (temp.empty()) temp = Datenverzeichnis + "Temp";
  }
  if (temp.back() != '/' && temp.back() != '\\') temp += '/';
  VerzeichnisseAnlegen(temp);
  return temp;
}

std::string DateinamenTeil(std::string_view text) {
  std::string t;
  for (char c : text) t += (c == '/' || c == '\\' || c == ':') ? '_' : c;
  for (size_t p = t.find(".."); p != std::string::npos; p = t.find("..")) t.replace(p, 2, "_");
  t = DateinameBereinigen(t);
  return t.empty() ? "_" : t;
}
