#include "network/DateiInhalt.h"

#include <fstream>
#include <iterator>

bool DateiGanzLesen(const std::string& pfad, std::vector<uint8_t>& inhalt, std::string& fehler) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) {
    fehler = "Datei kann nicht geöffnet werden";
    return false;
  }
  inhalt.assign(std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>());
  if (datei.bad()) {
    fehler = "Datei kann nicht gelesen werden";
    return false;
  }
  return true;
}
