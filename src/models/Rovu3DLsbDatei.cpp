/*
 * Converts vertices, 16-bit indices and block heads between the engine's arrays and the bytes of a
 * geometry companion. The reader holds the whole file in a string and moves one position forward
 * with every read, so blocks must be asked for in file order. The writer appends in the order of
 * the calls and touches the disk only in Bereitstellen. Values are put together by shifts, so the
 * stored bytes do not depend on the machine's byte order.
 */
#include "models/Rovu3DLsbDatei.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>
#include <new>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuSpeicherVorgang.h"
#include "platform/fs/AtomicSave.h"

namespace {

// Reads through unsigned char because a signed char of 0x80 or more would spread its sign over the
// higher bytes. Each byte is widened before its shift, so b[3] << 24 cannot reach an int's sign
// bit.
uint32_t U32Lesen(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t U16Lesen(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// Keeps the bit pattern: the bytes 00 00 80 3F give 0x3F800000, which is 1.0.
float F32Lesen(const char* p) { return std::bit_cast<float>(U32Lesen(p)); }

void U32Schreiben(std::string& ziel, uint32_t w) {
  const char b[4] = {char(w & 0xFF), char((w >> 8) & 0xFF), char((w >> 16) & 0xFF), char((w >> 24) & 0xFF)};
  ziel.append(b, 4);
}

void U16Schreiben(std::string& ziel, uint16_t w) {
  const char b[2] = {char(w & 0xFF), char((w >> 8) & 0xFF)};
  ziel.append(b, 2);
}

void F32Schreiben(std::string& ziel, float w) { U32Schreiben(ziel, std::bit_cast<uint32_t>(w)); }

TRovu3DVertex VertexAusSpeicher(const TLsbVertex& v) {
  TRovu3DVertex r;
  r.Position = {v.Werte[0], v.Werte[1], v.Werte[2]};
  r.Normale = {v.Werte[3], v.Werte[4], v.Werte[5]};
  r.tu = v.Werte[6];
  r.tv = v.Werte[7];
  r.tu2 = v.Werte[8];
  r.tv2 = v.Werte[9];
  return r;
}

// The order must mirror VertexAusSpeicher, or saved geometry comes back with its values swapped.
TLsbVertex VertexInSpeicher(const TRovu3DVertex& v) {
  return {{v.Position.x, v.Position.y, v.Position.z, v.Normale.x, v.Normale.y, v.Normale.z, v.tu, v.tv, v.tu2,
           v.tv2}};
}

}  // namespace

std::string LsbDateiname(std::string_view ls3Dateiname) {
  const size_t punkt = ls3Dateiname.find_last_of('.');
  // A dot before the last separator belongs to a folder: "a.b/haus" becomes "a.b/haus.lsb", while
  // "haus.ls3" becomes "haus.lsb".
  const size_t trenner = ls3Dateiname.find_last_of("\\/");
  std::string name(ls3Dateiname);
  if (punkt != std::string_view::npos && (trenner == std::string_view::npos || punkt > trenner))
    name.resize(punkt);
  return name + ".lsb";
}

bool TLsbLeser::Oeffnen(const std::string& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  if (!datei) {
    MeldungAusgeben(pfad, "Geometriedatei nicht lesbar", 2);
    return false;
  }
  try {
    Setzen(std::string(std::istreambuf_iterator<char>(datei), {}), pfad);
  } catch (const std::bad_alloc&) {
    // Empties the reader, so that bytes of a file opened before are not taken for this one's.
    Setzen({}, pfad);
    SpeichermangelMelden(pfad);
    return false;
  }
  return true;
}

void TLsbLeser::Setzen(std::string inhalt, std::string name) {
  FInhalt = std::move(inhalt);
  FName = std::move(name);
  FPosition = 0;
}

bool TLsbLeser::VerticesLesen(TRovu3DVertexArray& ziel, size_t anzahl) {
  // Counts whole vertices only. With 100 bytes left and 3 wanted, 2 are read, 20 bytes stay unread
  // and the result is false.
  const size_t vorhanden = std::min(anzahl, Rest() / sizeof(TLsbVertex));
  ziel.reserve(ziel.size() + vorhanden);
  for (size_t i = 0; i < vorhanden; ++i) {
    TLsbVertex v;
    for (int k = 0; k < 10; ++k) v.Werte[k] = F32Lesen(FInhalt.data() + FPosition + 4 * k);
    FPosition += sizeof(TLsbVertex);
    ziel.push_back(VertexAusSpeicher(v));
  }
  return vorhanden == anzahl;
}

bool TLsbLeser::IndizesLesen(TRovu3DIndexArray& ziel, size_t anzahl) {
  const size_t vorhanden = std::min(anzahl, Rest() / 2);
  ziel.reserve(ziel.size() + vorhanden);
  for (size_t i = 0; i < vorhanden; ++i) {
    ziel.push_back(U16Lesen(FInhalt.data() + FPosition));
    FPosition += 2;
  }
  return vorhanden == anzahl;
}

bool TLsbLeser::KopfLesen(TLsbBlockKopf& kopf) {
  if (Rest() < sizeof(TLsbBlockKopf)) {
    // Jumps to the end, so that later reads find nothing instead of taking a torn head for
    // geometry.
    FPosition = FInhalt.size();
    return false;
  }
  kopf.IndexBytes = F32Lesen(FInhalt.data() + FPosition);
  kopf.IndexAnzahl = U16Lesen(FInhalt.data() + FPosition + 4);
  FPosition += sizeof(TLsbBlockKopf);
  return true;
}

void TLsbSchreiber::VerticesSchreiben(const TRovu3DVertexArray& vertices) {
  FInhalt.reserve(FInhalt.size() + vertices.size() * sizeof(TLsbVertex));
  for (const TRovu3DVertex& v : vertices) {
    const TLsbVertex s = VertexInSpeicher(v);
    for (float w : s.Werte) F32Schreiben(FInhalt, w);
  }
}

void TLsbSchreiber::IndizesSchreiben(const TRovu3DIndexArray& indizes) {
  for (uint16_t i : indizes) U16Schreiben(FInhalt, i);
}

bool TLsbSchreiber::KopfSchreiben(size_t indexAnzahl) {
  // Tested before anything is appended, so a refusal leaves the content unchanged. The largest
  // count, 65,535, gives 131,070 bytes, which a float still holds exactly.
  if (indexAnzahl > 0xFFFF) return false;
  const TLsbBlockKopf kopf{static_cast<float>(indexAnzahl * 2), static_cast<uint16_t>(indexAnzahl)};
  F32Schreiben(FInhalt, kopf.IndexBytes);
  U16Schreiben(FInhalt, kopf.IndexAnzahl);
  return true;
}

bool TLsbSchreiber::Bereitstellen(const std::string& pfad) const {
  std::string fehler;
  TSpeicherVorgang* vorgang = TSpeicherVorgang::Aktuell();
  // A save that failed already has said why.
  if (vorgang && !vorgang->Fehler().empty()) return false;
  // Inside a running save the file joins that operation; otherwise it is staged directly. The
  // content is kept either way.
  if (vorgang ? vorgang->Bereitstellen(pfad, FInhalt, fehler) : platform::stageSave(pfad, FInhalt, &fehler)) return true;
  MeldungAusgeben(fehler, "Geometriedatei " + pfad + " nicht gespeichert", 1);
  return false;
}
