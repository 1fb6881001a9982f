#include "network/DateiInhalt.h"

#include <fstream>
#include <iterator>

bool DateiGanzLesen(const std::string& pfad, TTCPNutzlast& inhalt, std::string& fehler) {
  std::ifstream datei(pfad, std::ios::binary | std::ios::ate);
  if (!datei) {
    fehler = "Datei kann nicht geöffnet werden";
    return false;
  }
  // The size first, so a large file is read into one block of its own.
  const std::streamoff groesse = datei.tellg();
  datei.seekg(0);
  inhalt.clear();
  if (groesse > 0) inhalt.reserve(static_cast<size_t>(groesse));
  inhalt.assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  if (datei.bad()) {
    fehler = "Datei kann nicht gelesen werden";
    return false;
  }
  return true;
}
