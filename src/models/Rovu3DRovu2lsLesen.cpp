/*
 * Parses the landscape text in one forward pass. Leser pulls lines from Zeilen, first the links up
 * to a line "#", then the polygons, and fills the result as it goes. The first fault ends the pass
 * and is stored with its line, while everything completed before it stays in the result. The
 * helpers return false after recording a fault, so callers just pass that on.
 */
#include "models/Rovu3DRovu2lsLesen.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "foundation/VerknuepfungsParameter.h"
#include "foundation/Zeichensatz.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

std::string_view OhneRaender(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Reads the text line by line (CR LF or LF) and remembers where it stands.
class Zeilen {
 public:
  explicit Zeilen(std::string_view text) : text_(text) {}

  bool Ende() const { return pos_ >= text_.size(); }
  int32_t Nummer() const { return nummer_; }

  // The returned view points into the text, which must outlive it. A line end at the very end of
  // the text does not produce a further empty line.
  std::optional<std::string_view> Naechste() {
    if (Ende()) return std::nullopt;
    const size_t ende = text_.find('\n', pos_);
    std::string_view zeile = text_.substr(pos_, ende == std::string_view::npos ? std::string_view::npos : ende - pos_);
    pos_ = ende == std::string_view::npos ? text_.size() : ende + 1;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    // Counted only when a line is handed out, so the number is that of the line read last.
    ++nummer_;
    return zeile;
  }

  // Skips up to and including a line "#"; false when the text ends first.
  bool BisRaute() {
    while (auto z = Naechste()) {
      if (OhneRaender(*z) == "#") return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int32_t nummer_ = 0;
};

std::optional<int32_t> Ganzzahl2lsLesen(std::string_view s) {
  s = OhneRaender(s);
  // std::from_chars accepts a minus but no plus, so the plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int32_t wert = 0;
  const auto [ende, fehler] = std::from_chars(s.data(), s.data() + s.size(), wert);
  // The whole line has to be the number: "12a" is refused, and so is a value beyond 32 bits.
  if (s.empty() || fehler != std::errc() || ende != s.data() + s.size()) return std::nullopt;
  return wert;
}

// A decimal number with the comma as separator; a point is no number here.
std::optional<float> Dezimalzahl(std::string_view s) {
  s = OhneRaender(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.size() > 64) return std::nullopt;
  // The view cannot be altered, so the comma is exchanged in a copy: "1,5" is read as 1.5, and
  // "1,2,3" fails because parsing stops at the second point.
  std::string kopie(s);
  for (char& c : kopie) {
    if (c == '.') return std::nullopt;
    if (c == ',') c = '.';
  }
  // from_chars would also take "inf" and "nan".
  const char erstes = kopie[kopie[0] == '-' ? 1 : 0];
  if (!(std::isdigit(static_cast<unsigned char>(erstes)) || erstes == '.')) return std::nullopt;
  float wert = 0;
  const auto [ende, fehler] = std::from_chars(kopie.data(), kopie.data() + kopie.size(), wert);
  if (fehler != std::errc() || ende != kopie.data() + kopie.size() || !std::isfinite(wert)) return std::nullopt;
  return wert;
}

constexpr const char* kDateiende = "Dateiende";

class Leser {
 public:
  Leser(std::string_view text, const std::string& basis, TLsLeseErgebnis& e) : z_(text), basis_(basis), e_(e) {}

  void Lesen() {
    // The first two lines are passed over without being looked at.
    for (int i = 0; i < 2; ++i) z_.Naechste();
    if (!Verknuepfungen()) return;
    Elemente();
  }

 private:
  // At the end of the file the fault lies in the line that is missing.
  bool Fehler(const char* was) {
    e_.FehlerZeile = z_.Nummer() + (z_.Ende() && std::string_view(was) == kDateiende ? 1 : 0);
    e_.Fehler = was;
    return false;
  }

  bool Zahl(float& wert) {
    const auto z = z_.Naechste();
    if (!z) return Fehler(kDateiende);
    const auto w = Dezimalzahl(*z);
    if (!w) return Fehler("keine Zahl");
    wert = *w;
    return true;
  }
  bool Ganz(int32_t& wert) {
    const auto z = z_.Naechste();
    if (!z) return Fehler(kDateiende);
    const auto w = Ganzzahl2lsLesen(*z);
    if (!w) return Fehler("keine ganze Zahl");
    wert = *w;
    return true;
  }
  bool Farbe(uint32_t& wert) {
    int32_t w = 0;
    if (!Ganz(w)) return false;
    // Colours are read as signed 32-bit numbers, so the largest one accepted is 2147483647.
    if (w < 0) return Fehler("negative Farbe");
    wert = static_cast<uint32_t>(w);
    return true;
  }
  bool Vektor(gfx::Vector3& v) { return Zahl(v.x) && Zahl(v.y) && Zahl(v.z); }

  // Each link takes seven lines: the name, three values for p and three for phi. It is added only
  // once all seven are read, so a fault in between leaves no half-filled link.
  bool Verknuepfungen() {
    for (;;) {
      const auto name = z_.Naechste();
      if (!name) return Fehler(kDateiende);
      if (OhneRaender(*name) == "#") return true;
      gfx::Vector3 p, phi;
      if (!Vektor(p) || !Vektor(phi)) return false;
      auto v = std::make_unique<TVerknuepfungsParameter>();
      // Names that are not valid UTF-8 are taken as Windows-1252 and converted, so the stored
      // names are all UTF-8.
      v->Datei.Dateiname = basis_ + (IstUtf8(*name) ? std::string(*name) : Windows1252NachUtf8(*name));
      v->p = p;
      v->phi = phi;
      v->BoundingR = 10;
      v->Objektart = ArtLs;
      e_.Verknuepfungen.push_back(std::move(v));
    }
  }

  void Elemente() {
    while (!z_.Ende()) {
      int32_t n = 0;
      if (!Ganz(n)) return;
      // A count of 0 is followed by a fixed 11 lines to skip, whereas 1 or a negative count skips
      // to the next "#".
      if (n == 0) {
        for (int i = 0; i < 11; ++i) z_.Naechste();
        continue;
      }
      if (n < 2) {
        if (!z_.BisRaute()) return;
        continue;
      }
      // Running out of text while looking for "#" ends the reading without a fault.
      if (!z_.BisRaute()) return;
      TRovu2Element el;
      // The count comes from the file: points are kept only as they are read,
      // so a false count ends in a reported fault, not in a huge allocation.
      const bool behalten = n <= kLsMaxPunkte;
      for (int32_t i = 0; i < n; ++i) {
        gfx::Vector3 p;
        if (!Vektor(p)) return;
        // Points beyond the limit are still read, which keeps the position right for the lines
        // that follow.
        if (behalten) el.Punkte.push_back(p);
      }
      int32_t art = 0;
      if (!Farbe(el.Farbe) || !Farbe(el.Leuchtfarbe) || !Zahl(el.Blinkperiode)) return;
      if (!z_.Naechste()) return void(Fehler(kDateiende));
      if (!Ganz(art)) return;
      // Only the low byte counts, so 279 is stored as 23.
      el.Art = static_cast<uint8_t>(art & 0xFF);
      if (!behalten) ++e_.UebergrosseElemente;
      // Stored before the closing "#" lines are sought, so a last element without them is kept.
      // One stripped of its points is stored as well, and the builder passes over it.
      e_.Elemente.push_back(std::move(el));
      if (!z_.BisRaute() || !z_.BisRaute()) return;
    }
  }

  Zeilen z_;
  const std::string& basis_;
  TLsLeseErgebnis& e_;
};

}  // namespace

gfx::Vector3 TRovu2Element::Normale() const {
  // Two points span no plane, and the lines below need three.
  if (Punkte.size() < 3) return {0, 0, 0};
  const gfx::Vector3& p0 = Punkte[0];
  const gfx::Vector3 a = gfx::normalize(gfx::cross(Punkte[1] - p0, Punkte[2] - p0));
  if (Punkte.size() == 3) return a;
  float summe = 0;
  // Adds up the signed angles between neighbouring points as seen from the first one, with u and v
  // as axes in the plane. A unit square gives 45 + 45 = 90 degrees. In a concave outline the first
  // corner alone may turn against the rest, so the sign of the sum decides.
  for (size_t i = 1; i + 1 < Punkte.size(); ++i) {
    const gfx::Vector3 u = gfx::normalize(Punkte[i] - p0);
    const gfx::Vector3 v = gfx::normalize(gfx::cross(a, u));
    const gfx::Vector3 w = Punkte[i + 1] - p0;
    summe += std::atan2(gfx::dot(w, v), gfx::dot(w, u));
  }
  return summe > 0 ? gfx::Vector3{-a.x, -a.y, -a.z} : a;
}

TLsLeseErgebnis LsDateiLesen(std::string_view text, const std::string& basis) {
  TLsLeseErgebnis e;
  Leser(text, basis, e).Lesen();
  return e;
}
