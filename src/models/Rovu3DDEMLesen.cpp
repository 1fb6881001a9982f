// Reading an elevation grid of the MICRODEM kind.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "models/Rovu3DDEMLesen.h"

namespace gfx = platform::gfx;

namespace {

constexpr size_t kTextLaenge = 256;
constexpr size_t kKopfLaenge = 132;
// Also the largest 16-bit height, so one-byte heights can never match it.
constexpr float kFehlwert = 32767;

void Melden(const std::string& text) { MeldungAusgeben("", text, 2); }

// Copies byte by byte because header fields lie at odd offsets such as k + 3, where a direct
// pointer cast would be misaligned. The bytes are taken in the machine's own order, and the caller
// must have checked that they exist.
template <class T>
T Wert(const uint8_t* daten) {
  T wert;
  std::memcpy(&wert, daten, sizeof wert);
  return wert;
}

// The text part split at CR; an LF right after a CR belongs to that line end.
std::vector<std::string> TextZeilen(const std::string& text) {
  // Starts with one empty line, so zeilen[0] exists whatever the text holds. "A\r\nB" gives "A"
  // and "B", while an LF without a CR before it stays inside its line.
  std::vector<std::string> zeilen(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      zeilen.emplace_back();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      zeilen.back() += text[i];
    }
  }
  return zeilen;
}

// Cuts control characters and zero bytes as well as blanks. The unsigned cast keeps bytes from
// 0x80 up from counting as negative and being cut too.
std::string Getrimmt(const std::string& text) {
  size_t a = 0, e = text.size();
  while (a < e && static_cast<unsigned char>(text[a]) <= ' ') ++a;
  while (e > a && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(a, e - a);
}

// The text before the first blank as a whole number; 0 without a blank.
int32_t ZeilenWert(const std::string& zeile) {
  const size_t blank = zeile.find(' ');
  return blank == std::string::npos ? 0 : ReadInteger(zeile.substr(0, blank));
}

}  // namespace

bool DEMGitterLesen(std::span<const uint8_t> bytes, const gfx::Vector3& ursprung, TDEMGitter& gitter) {
  // Drops a grid read earlier. X, Y and Hoehen get their sizes only after the last check, so a
  // failed read leaves no points behind.
  gitter = {};
  if (bytes.size() < kTextLaenge) {
    Melden(TextFormatieren(Mehrsprachig.Text("Rovu3DDEM.HeaderFehler"), {std::to_string(bytes.size())}));
    return false;
  }
  const std::vector<std::string> zeilen = TextZeilen(std::string(bytes.begin(), bytes.begin() + kTextLaenge));
  const std::string version = Getrimmt(zeilen[0]);
  if (version != "*MICRODEM DEM" && version != "*MICRODEM v.2") {
    Melden(TextFormatieren(Mehrsprachig.Text("Rovu3DDEM.UnbekanntesDEM"), {version}));
    return false;
  }
  gitter.Version2 = version == "*MICRODEM v.2";
  const int64_t versatz = zeilen.size() > 1 ? ZeilenWert(zeilen[1]) : 0;
  auto fehler = [] {
    Melden(Mehrsprachig.Text("Rovu3DDEM.Fehler"));
    return false;
  };
  // The sign is tested before the cast, which would turn a negative offset into a huge one. Once
  // this holds, the fixed header offsets below, the last being k + 41, need no checks of their
  // own.
  if (versatz < 0 || static_cast<uint64_t>(versatz) + kKopfLaenge > bytes.size()) return fehler();
  const uint8_t* k = bytes.data() + versatz;
  std::memcpy(gitter.Kopf.data(), k, kKopfLaenge);

  int32_t spalten, zeilenAnzahl, typ = 0;
  float zeilenAbstand, spaltenAbstand, x0, y0;
  uint8_t einheit;
  // The two versions place their fields differently. Version 2 has a height type and float
  // spacings and origin; the older one has spacings of one byte (0 to 255) and a whole-number
  // origin, and keeps typ 0.
  if (gitter.Version2) {
    typ = k[1];
    spalten = Wert<int16_t>(k + 3);
    zeilenAnzahl = Wert<int16_t>(k + 5);
    zeilenAbstand = Wert<float>(k + 15);
    spaltenAbstand = Wert<float>(k + 19);
    x0 = Wert<float>(k + 23);
    y0 = Wert<float>(k + 27);
    einheit = k[31];
  } else {
    spalten = Wert<int16_t>(k + 0);
    zeilenAnzahl = Wert<int16_t>(k + 2);
    zeilenAbstand = k[11];
    spaltenAbstand = k[12];
    x0 = static_cast<float>(Wert<int32_t>(k + 33));
    y0 = static_cast<float>(Wert<int32_t>(k + 37));
    einheit = k[41];
  }
  // Nothing below converts units, so only unit code 0 is accepted.
  if (einheit != 0) {
    Melden(Mehrsprachig.Text("Rovu3DDEM.HeaderMeter"));
    return false;
  }
  // A negative count from a damaged header would index nothing sensible.
  if (spalten < 0 || zeilenAnzahl < 0) return fehler();

  const size_t punkte = size_t(spalten) * size_t(zeilenAnzahl);
  // Bytes per height, 0 for an unknown type. A version 2 grid of 100 columns and 200 rows with
  // type 1 needs 20,000 * 4 = 80,000 bytes after the header.
  const size_t groesse = !gitter.Version2 || typ == 0 ? 2 : typ == 1 ? 4 : typ == 2 ? 1 : 0;
  const uint8_t* h = k + kKopfLaenge;
  // A height kind of its own reads no heights, but the file must still hold
  // at least a byte per point: a few hundred bytes must not claim a grid of
  // gigabytes.
  if (static_cast<size_t>(h - bytes.data()) + punkte * std::max<size_t>(groesse, 1) > bytes.size()) return fehler();

  auto& X = gitter.X;
  auto& Y = gitter.Y;
  X.resize(size_t(spalten));
  Y.resize(size_t(zeilenAnzahl));
  // Each position is computed from its index, so rounding errors do not add up along the grid.
  // With x0 500000, spacing 30 and origin 499000, column 2 lies at 1060.
  for (int32_t c = 0; c < spalten; ++c) X[size_t(c)] = x0 + float(c) * spaltenAbstand - ursprung.x;
  for (int32_t r = 0; r < zeilenAnzahl; ++r) Y[size_t(r)] = y0 + float(r) * zeilenAbstand - ursprung.y;
  // Another height type reads nothing: every height stays 0.
  gitter.Hoehen.assign(punkte, 0.0f);
  // File order is kept, which is the order Hoehe() indexes: with 200 rows, column 3 and row 5 are
  // point 605.
  for (size_t i = 0; i < punkte && groesse != 0; ++i) {
    const uint8_t* p = h + i * groesse;
    const float wert = groesse == 2 ? float(Wert<int16_t>(p)) : groesse == 4 ? Wert<float>(p) : float(*p);
    // The exact comparison works because a float holds 32767 without rounding.
    gitter.Hoehen[i] = wert == kFehlwert ? 0.0f : wert;
  }
  return true;
}

void DEMTransformationLesen(std::string_view text, TDEMTransformation& t) {
  while (!text.empty()) {
    // Without a further LF, find gives npos and the minimum makes it the text's end, so an
    // unterminated last line is read too. For "a=1\nb=2" ende is 3 and four characters are
    // removed.
    const size_t ende = std::min(text.find('\n'), text.size());
    std::string_view zeile = text.substr(0, ende);
    text.remove_prefix(std::min(ende + 1, text.size()));
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    const size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos) continue;
    const std::string_view schluessel = zeile.substr(0, gleich);
    // Split at the first "=", so the value may contain more of them. Nothing is trimmed: a blank
    // before the "=" makes the key an unknown one. When a key is repeated, the last value stands.
    const std::string wert(zeile.substr(gleich + 1));
    if (schluessel == "Transformation") t.Transformation = wert;
    else if (schluessel == "Punkt0_t.x") t.Punkt0_t.x = ReadSingle(wert);
    else if (schluessel == "Punkt0_t.y") t.Punkt0_t.y = ReadSingle(wert);
    else if (schluessel == "Skalierung.x") t.Skalierung.x = ReadSingle(wert);
    else if (schluessel == "Skalierung.y") t.Skalierung.y = ReadSingle(wert);
    else if (schluessel == "UTMZone") t.UTMZone = wert;
    else if (schluessel == "Groesse.x") t.Groesse.x = ReadSingle(wert);
    else if (schluessel == "Groesse.y") t.Groesse.y = ReadSingle(wert);
    else if (schluessel == "png") t.Png = true;
    // "Punkt0.x", "Punkt0.y", "Alpha" and "Scherung" take no part in the terrain.
  }
}
