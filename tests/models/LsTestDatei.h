#pragma once
// Writes ".ls" texts of our own: links and polygons, one value a line, CR LF.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

namespace lstest {

struct Link {
  std::string datei;
  platform::gfx::Vector3 p, phi;
};

struct Polygon {
  std::vector<platform::gfx::Vector3> punkte;
  uint32_t farbe = 0;
  uint32_t leuchtfarbe = 0;
  std::string blink = "0";
  int32_t art = 0;
};

// A number as the format writes it: comma as decimal separator.
inline std::string Zahl(float x) {
  std::string s = std::to_string(x);
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s;
}

inline std::string Zeile(const std::string& s) { return s + "\r\n"; }

inline std::string PolygonText(const Polygon& e) {
  std::string t = Zeile(std::to_string(e.punkte.size())) + Zeile("Kommentar") + Zeile("#");
  for (const auto& p : e.punkte) t += Zeile(Zahl(p.x)) + Zeile(Zahl(p.y)) + Zeile(Zahl(p.z));
  t += Zeile(std::to_string(e.farbe)) + Zeile(std::to_string(e.leuchtfarbe)) + Zeile(e.blink) + Zeile("frei") +
       Zeile(std::to_string(e.art));
  t += Zeile("a") + Zeile("#") + Zeile("#");
  return t;
}

inline std::string LsText(const std::vector<Link>& links, const std::vector<Polygon>& polygone) {
  std::string t = Zeile("Kopf 1") + Zeile("Kopf 2");
  for (const auto& l : links) {
    t += Zeile(l.datei);
    for (float v : {l.p.x, l.p.y, l.p.z, l.phi.x, l.phi.y, l.phi.z}) t += Zeile(Zahl(v));
  }
  t += Zeile("#");
  for (const auto& e : polygone) t += PolygonText(e);
  return t;
}

// A rectangle in the z = 0.5 plane from (x0, y0) to (x1, y1), counter-clockwise seen from +z.
inline Polygon Rechteck(float x0, float y0, float x1, float y1, uint32_t farbe, uint32_t leuchtfarbe = 0,
                        int32_t art = 0, std::string blink = "0") {
  return {{{x0, y0, 0.5f}, {x1, y0, 0.5f}, {x1, y1, 0.5f}, {x0, y1, 0.5f}}, farbe, leuchtfarbe, std::move(blink), art};
}

inline Polygon Dreieck(float x, float y, uint32_t farbe) {
  return {{{x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0}}, farbe, 0, "0", 0};
}

}  // namespace lstest
