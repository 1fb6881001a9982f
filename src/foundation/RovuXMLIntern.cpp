/*
 * Converts between the bytes of a data file and the UTF-8 text held in memory. On the way in,
 * DateiLesen fetches the raw bytes, and ZeilenVerbinden cuts them into lines, converts each one by
 * itself and joins them. On the way out, WertMaskieren converts and escapes a value and asks
 * ReferenzRumpfLaenge which "&" would be read back as a reference. The functions keep no state of
 * their own between calls.
 */
#include "foundation/RovuXMLIntern.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Zeichensatz.h"

namespace RovuXMLIntern {

std::string Text(std::string_view schluessel, std::string_view ersatz) {
  std::string text = Mehrsprachig.Text(schluessel);
  if (text.empty()) text = ersatz;
  return text;
}

std::string AllesErsetzen(std::string_view text, std::string_view alt, std::string_view neu) {
  std::string ergebnis;
  // An empty `alt` would be found at the same place forever.
  if (alt.empty()) return std::string(text);
  size_t von = 0;
  for (;;) {
    const size_t fund = text.find(alt, von);
    if (fund == std::string_view::npos) break;
    ergebnis.append(text.substr(von, fund - von));
    ergebnis.append(neu);
    // The search goes on behind the match in the source text, so matches do not overlap: "aaa"
    // with "aa" replaced by "b" gives "ba".
    von = fund + alt.size();
  }
  ergebnis.append(text.substr(von));
  return ergebnis;
}

// The result counts the ";" but not the "&": for "#252;" it is 5. Only the form is checked, not
// whether the number stands for a character; "#;" and an upper-case "#X" give 0.
size_t ReferenzRumpfLaenge(std::string_view nachUnd) {
  for (const std::string_view name : {"lt;", "gt;", "quot;", "amp;", "apos;"}) {
    if (nachUnd.starts_with(name)) return name.size();
  }
  if (!nachUnd.starts_with('#')) return 0;
  const bool hex = nachUnd.size() > 1 && nachUnd[1] == 'x';
  const size_t ziffern = hex ? 2 : 1;
  size_t i = ziffern;
  const auto ziffer = [hex](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  };
  while (i < nachUnd.size() && ziffer(nachUnd[i])) ++i;
  // The end must be tested before the character at `i` is looked at.
  if (i == ziffern || i == nachUnd.size() || nachUnd[i] != ';') return 0;
  return i + 1;
}

std::string WertMaskieren(std::string_view wert) {
  // A text that is not UTF-8 would turn its whole line into Windows-1252 for
  // the reader; it is written as the Windows-1252 text it must be.
  std::string umgesetzt;
  if (!IstUtf8(wert)) {
    umgesetzt = Windows1252NachUtf8(wert);
    // `wert` now views `umgesetzt`, which therefore has to live until the function returns.
    wert = umgesetzt;
  }
  if (wert.find_first_of("<>\"&") == std::string_view::npos) return std::string(wert);
  std::string ergebnis;
  ergebnis.reserve(wert.size() + 16);
  for (size_t i = 0; i < wert.size(); ++i) {
    const char c = wert[i];
    switch (c) {
      case '<': ergebnis += "&lt;"; break;
      case '>': ergebnis += "&gt;"; break;
      case '"': ergebnis += "&quot;"; break;
      // "&lt;" typed as text is written "&amp;lt;" and so reads back as typed, while the "&" in "A
      // & B" stays bare. At the last character the rest is empty and gives 0.
      case '&': ergebnis += ReferenzRumpfLaenge(wert.substr(i + 1)) > 0 ? "&amp;" : "&"; break;
      default: ergebnis += c;
    }
  }
  return ergebnis;
}

std::string ZeileAlsUtf8(std::string_view zeile) {
  if (IstUtf8(zeile)) return std::string(zeile);
  return Windows1252NachUtf8(zeile);
}

std::string ZeilenVerbinden(std::string_view inhalt) {
  std::string text;
  while (!inhalt.empty()) {
    const size_t lf = inhalt.find('\n');
    std::string_view zeile = inhalt.substr(0, lf);
    inhalt = lf == std::string_view::npos ? std::string_view() : inhalt.substr(lf + 1);
    // One CR directly before the LF, or at the end of the contents, belongs to the line end; any
    // other stays in the text.
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    text += ZeileAlsUtf8(zeile);
  }
  return text;
}

// After a failure `daten` is null and `groesse` 0. After success the buffer exists even for an
// empty file, but it is larger than the content and has no closing zero, so only `groesse` tells
// the length.
bool DateiLesen(const std::string& pfad, std::unique_ptr<char[]>& daten, size_t& groesse, std::string& fehler) {
  daten.reset();
  groesse = 0;
  const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fehler = std::strerror(errno);
    return false;
  }
  // A file beyond any data file's size (a device image a file names) is
  // refused instead of exhausting memory.
  constexpr size_t grenze = size_t{1} << 30;
  const auto scheitern = [&](std::string grund) {
    fehler = std::move(grund);
    ::close(fd);
    daten.reset();
    groesse = 0;
    return false;
  };
  struct stat st {};
  size_t kapazitaet = 0;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    if (static_cast<uint64_t>(st.st_size) > grenze) return scheitern("größer als 1 GiB");
    // One byte more, so the read that finds the end needs no more room.
    kapazitaet = static_cast<size_t>(st.st_size) + 1;
    daten.reset(new char[kapazitaet]);
  }
  for (;;) {
    if (groesse == kapazitaet) {
      // Size unknown or the file grew: more room, keeping what was read.
      if (kapazitaet >= grenze) return scheitern("größer als 1 GiB");
      // An empty file or one of unknown size starts at 65536 bytes; after that the room doubles up
      // to the limit.
      kapazitaet = std::min(grenze, std::max(kapazitaet * 2, size_t{65536}));
      std::unique_ptr<char[]> groesser(new char[kapazitaet]);
      // Before the first allocation `daten` is null, which memcpy may not be given even for zero
      // bytes.
      if (groesse > 0) std::memcpy(groesser.get(), daten.get(), groesse);
      daten = std::move(groesser);
    }
    // A read may deliver less than asked for; only 0 means the end of the file.
    const ssize_t n = ::read(fd, daten.get() + groesse, kapazitaet - groesse);
    if (n < 0) {
      // A signal came before any byte was read, so the same read is simply repeated.
      if (errno == EINTR) continue;
      return scheitern(std::strerror(errno));
    }
    if (n == 0) break;
    groesse += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

bool DateiLesen(const std::string& pfad, std::string& inhalt, std::string& fehler) {
  std::unique_ptr<char[]> daten;
  size_t groesse = 0;
  const bool ok = DateiLesen(pfad, daten, groesse, fehler);
  // After a failure this empties `inhalt`, so no earlier content remains in it.
  inhalt.assign(daten.get(), groesse);
  return ok;
}

}  // namespace RovuXMLIntern
