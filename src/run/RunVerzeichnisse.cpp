#include "run/RunVerzeichnisse.h"

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLIntern.h"

std::string RunTempVerzeichnis() {
  std::string temp = RovuXMLIntern::TempVerzeichnisHolen();
  if (temp.empty()) temp = Datenverzeichnis + "Temp/";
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
