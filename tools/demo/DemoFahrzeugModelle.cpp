// The exterior models of the demo vehicles ("Fahrzeuge\Demo\*.ls3"), the
// files their variants name: the body with windows, doors, lamps and buffers,
// bogies or wheelsets, and on the electric locomotive two pantographs.
//
// A vehicle's model begins at its front end (x = 0) and runs to -length;
// its bogies turn with the track's curvature, the locomotive's pantographs
// rise to the wire and the multiple unit's body tilts, each driven by the
// vehicle through an animation of its function. The head lights (and the
// locomotive's tail lights) are subsets of the kinds the vehicle's lights
// switch; the other vehicles carry the train's tail lantern, a model of its own.
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "DemoArten.h"
#include "DemoModellBau.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/gfx/Math.h"

namespace {

using namespace demomodell;
namespace gfx = platform::gfx;

constexpr float kPi = std::numbers::pi_v<float>;
// The rail top above the track line, as the demo landscape lays its rails.
constexpr float kSchiene = 0.15f;

constexpr uint32_t kRahmenFahrzeugModelle = Farbe(38, 38, 40);
constexpr uint32_t kRad = Farbe(72, 64, 58);
constexpr uint32_t kGlas = Farbe(34, 46, 60);
constexpr uint32_t kDach = Farbe(112, 114, 118);
constexpr uint32_t kGehaeuse = Farbe(22, 22, 22);
constexpr uint32_t kSpitzenlicht = Farbe(255, 248, 220);
constexpr uint32_t kSchlusslicht = Farbe(255, 30, 20);
constexpr uint32_t kPufferbohle = Farbe(150, 30, 25);
constexpr uint32_t kStromabnehmer = Farbe(86, 88, 94);
constexpr uint32_t kIsolator = Farbe(150, 70, 45);

struct TKasten {
  float Anfang, Ende;  // x of the end walls, Anfang > Ende
  float Breite;
  float Boden, Seite, Dach;  // z of the floor, of the side walls' top, of the ridge
};

// The walls all around, from z0 to z1.
void WaendeFahrzeugModelle(TModellTeil& t, const TKasten& k, float z0, float z1) {
  const float y = k.Breite / 2, mx = (k.Anfang + k.Ende) / 2, mz = (z0 + z1) / 2;
  const float l = k.Anfang - k.Ende, h = z1 - z0;
  t.Rechteck({mx, y, mz}, {0, 1, 0}, l, h);
  t.Rechteck({mx, -y, mz}, {0, -1, 0}, l, h);
  t.Rechteck({k.Anfang, 0, mz}, {1, 0, 0}, k.Breite, h);
  t.Rechteck({k.Ende, 0, mz}, {-1, 0, 0}, k.Breite, h);
}

// The floor and the curved roof with its ends.
void Dach(TModellTeil& t, const TKasten& k) {
  const float y = k.Breite / 2, h = k.Dach - k.Seite;
  const std::array<std::pair<float, float>, 5> profil = {
      {{y, k.Seite}, {0.6f * y, k.Seite + 0.7f * h}, {0, k.Dach}, {-0.6f * y, k.Seite + 0.7f * h}, {-y, k.Seite}}};
  for (size_t i = 0; i + 1 < profil.size(); ++i) {
    const auto [y0, z0] = profil[i];
    const auto [y1, z1] = profil[i + 1];
    t.Viereck({k.Anfang, y0, z0}, {k.Ende, y0, z0}, {k.Ende, y1, z1}, {k.Anfang, y1, z1});
  }
  const auto punkt = [&](float x, size_t i) { return Vector3{x, profil[i].first, profil[i].second}; };
  for (size_t i = 0; i + 2 < profil.size(); ++i) {
    t.Dreieck(punkt(k.Anfang, 4), punkt(k.Anfang, i), punkt(k.Anfang, i + 1));
    t.Dreieck(punkt(k.Ende, 4), punkt(k.Ende, i + 1), punkt(k.Ende, i));
  }
  t.Viereck({k.Anfang, -y, k.Boden}, {k.Ende, -y, k.Boden}, {k.Ende, y, k.Boden}, {k.Anfang, y, k.Boden});
}

// A window (or door) on both sides, just outside the wall.
void Seitenfenster(TModellTeil& t, const TKasten& k, float x0, float x1, float z0, float z1, float vor = 0.03f) {
  for (float seite : {1.0f, -1.0f}) {
    t.Rechteck({(x0 + x1) / 2, seite * (k.Breite / 2 + vor), (z0 + z1) / 2}, {0, seite, 0}, std::fabs(x1 - x0),
               z1 - z0);
  }
}

// A window in both end walls, `y` its middle seen from the front end.
void Stirnfenster(TModellTeil& t, const TKasten& k, float y, float breite, float z0, float z1) {
  t.Rechteck({k.Anfang + 0.03f, y, (z0 + z1) / 2}, {1, 0, 0}, breite, z1 - z0);
  t.Rechteck({k.Ende - 0.03f, -y, (z0 + z1) / 2}, {-1, 0, 0}, breite, z1 - z0);
}

// x measured from the front end, mirrored to the rear end of a body of `laenge`.
float Gespiegelt(float x, float laenge) { return -laenge - x; }

// A side window (or door) from x0 to x1 near the front end, and its mirror near the rear end.
void AnBeidenEnden(TModellTeil& t, const TKasten& k, float laenge, float x0, float x1, float z0, float z1,
                   float vor = 0.03f) {
  Seitenfenster(t, k, x0, x1, z0, z1, vor);
  Seitenfenster(t, k, Gespiegelt(x0, laenge), Gespiegelt(x1, laenge), z0, z1, vor);
}

// Doors from x0 down to x1 near both ends, each with a window `rand` inside its edges.
void TuerenFahrzeugModelle(TModellTeil& tueren, TModellTeil& glas, const TKasten& k, float laenge, float x0, float x1, float z0,
            float z1, float rand, float glasZ0, float glasZ1) {
  AnBeidenEnden(tueren, k, laenge, x0, x1, z0, z1, 0.02f);
  AnBeidenEnden(glas, k, laenge, x0 - rand, x1 + rand, glasZ0, glasZ1, 0.04f);
}

// `anzahl` windows of `breite` from x backwards, `abstand` apart.
void Fensterreihe(TModellTeil& glas, const TKasten& k, float x, int anzahl, float breite, float abstand, float z0,
                  float z1) {
  for (int i = 0; i < anzahl; ++i) {
    const float x0 = x - abstand * float(i);
    Seitenfenster(glas, k, x0, x0 - breite, z0, z1);
  }
}

const char* Lichtgruppe(uint8_t typ) {
  switch (typ) {
    case 21: return "Spitzenlicht vorne";
    case 22: return "Schlusslicht vorne";
    case 23: return "Spitzenlicht hinten";
    default: return "Schlusslicht hinten";
  }
}

// A lamp in the end wall at x facing `richtung` (+1 forward): its housing
// always, its light when the vehicle switches lights of kind `typ`.
void Lampe(TModell& m, float x, float richtung, float y, float z, float r, uint32_t farbe, uint8_t typ) {
  const Vector3 n{richtung, 0, 0};
  m.Teil("Lampengehäuse", kGehaeuse).Scheibe({x + richtung * 0.02f, y, z}, n, r * 1.25f);
  m.Teil(Lichtgruppe(typ), farbe, farbe, typ).Scheibe({x + richtung * 0.04f, y, z}, n, r);
}

// Head lights (two low, one high) at both ends and, where `zSchluss` is
// given, two tail lights below them. Vehicles whose data name tail-lamp
// places carry the train's tail lanterns there instead.
void Stirnlampen(TModell& m, const TKasten& k, float yUnten, float zUnten, float zOben,
                 std::optional<float> zSchluss = std::nullopt) {
  for (const auto& [x, richtung, spitze, schluss] :
       {std::tuple{k.Anfang, 1.0f, uint8_t(21), uint8_t(22)}, std::tuple{k.Ende, -1.0f, uint8_t(23), uint8_t(24)}}) {
    for (float y : {yUnten, -yUnten}) {
      Lampe(m, x, richtung, y, zUnten, 0.11f, kSpitzenlicht, spitze);
      if (zSchluss) Lampe(m, x, richtung, y, *zSchluss, 0.075f, kSchlusslicht, schluss);
    }
    Lampe(m, x, richtung, 0, zOben, 0.1f, kSpitzenlicht, spitze);
  }
}

// Buffers and buffer beams at both ends of a vehicle of `laenge`, the bodies' ends at `kopf` inside.
void Puffer(TModell& m, float laenge, float kopf) {
  for (const auto& [x, richtung] : {std::pair{0.0f, 1.0f}, std::pair{-laenge, -1.0f}}) {
    const float bohle = x - richtung * (kopf - 0.05f);
    m.Teil("Pufferbohle", kPufferbohle)
        .Quader({std::min(bohle, x - richtung * kopf), -1.4f, kSchiene + 0.8f},
                {std::max(bohle, x - richtung * kopf), 1.4f, kSchiene + 1.3f});
    TModellTeil& puffer = m.Teil("Puffer", kRahmenFahrzeugModelle);
    for (float y : {0.875f, -0.875f}) {
      const float laengeStange = kopf - 0.05f;
      puffer.Zylinder({x - richtung * (0.05f + laengeStange / 2), y, kSchiene + 1.06f}, {1, 0, 0}, 0.11f, laengeStange,
                      10);
      puffer.Zylinder({x - richtung * 0.025f, y, kSchiene + 1.06f}, {1, 0, 0}, 0.2f, 0.05f, 12);
    }
  }
}

// A wheelset at x: two wheels and the axle.
void Radsatz(TModellTeil& t, float x, float durchmesser) {
  const float z = kSchiene + durchmesser / 2;
  for (float y : {0.745f, -0.745f}) t.Zylinder({x, y, z}, {0, 1, 0}, durchmesser / 2, 0.13f, 14);
  t.Zylinder({x, 0, z}, {0, 1, 0}, 0.08f, 1.62f, 8);
}

// A two-axle bogie turning about its pivot at x with the curvature the
// vehicle hands to `funktion`; `vorzeichen` -1 at the vehicle's end, where a
// bogie turns the other way under the body.
void Drehgestell(TModell& m, const std::string& name, float x, float achsabstand, float durchmesser, int32_t funktion,
                 float vorzeichen) {
  const float z = kSchiene + durchmesser / 2;
  const float halb = achsabstand / 2;
  TModellTeil& rahmen = m.Teil("Drehgestell " + name, kRahmenFahrzeugModelle);
  for (float seite : {1.0f, -1.0f}) {
    rahmen.Quader({x - halb - 0.45f, seite > 0 ? 0.9f : -1.1f, z - 0.12f},
                  {x + halb + 0.45f, seite > 0 ? 1.1f : -0.9f, z + 0.2f});
    for (float a : {x - halb, x + halb}) {
      rahmen.Quader({a - 0.2f, seite > 0 ? 0.85f : -1.15f, z - 0.16f}, {a + 0.2f, seite > 0 ? 1.15f : -0.85f, z + 0.14f});
    }
  }
  rahmen.Quader({x - 0.35f, -1.1f, z}, {x + 0.35f, 1.1f, z + 0.25f});
  TModellTeil& raeder = m.Teil("Radsätze " + name, kRad);
  Radsatz(raeder, x - halb, durchmesser);
  Radsatz(raeder, x + halb, durchmesser);

  // The value is 0.5 plus the bogie's angle to the body over a right angle, at most 45 degrees either way.
  std::vector<std::pair<float, float>> zeitWinkel;
  for (float grad : {-45.0f, -20.0f, -10.0f, -5.0f, -2.0f, 0.0f, 2.0f, 5.0f, 10.0f, 20.0f, 45.0f}) {
    zeitWinkel.emplace_back(0.5f + grad / 90.0f, vorzeichen * grad * kPi / 180.0f);
  }
  TModellBewegung b;
  b.Name = "Drehgestell " + name;
  b.Funktion = funktion;
  for (const std::string& teil : {"Drehgestell " + name, "Radsätze " + name}) {
    b.Teile.push_back({m.Index(teil), Drehung({x, 0, 0}, {0, 0, 1}, zeitWinkel)});
  }
  m.Bewegungen.push_back(std::move(b));
}

// The key point that carries the bar a0-b0 (in an x-z plane) onto a-b.
TAniPunkt Verlegung(Vector3 a0, Vector3 b0, Vector3 a, Vector3 b, float zeit) {
  const float w0 = std::atan2(b0.z - a0.z, b0.x - a0.x), w = std::atan2(b.z - a.z, b.x - a.x);
  // Turning about +y carries z towards x: the angle in the x-z plane falls.
  const gfx::Quaternion q = gfx::quaternionRotationAxis({0, 1, 0}, w0 - w);
  TAniPunkt p;
  p.AniZeit = zeit;
  p.q = {q.x, q.y, q.z, q.w};
  p.p = a - gfx::transformCoord(a0, gfx::rotationQuaternion(q));
  return p;
}

// Where the arms of lengths `unten` (from h) and `oben` (to u) meet, on the side `seite` (+1: forward).
Vector3 Knie(Vector3 h, Vector3 u, float unten, float oben, float seite) {
  const Vector3 d = u - h;
  const float l = gfx::length(d);
  const Vector3 e = d * (1 / l);
  const float s = (unten * unten - oben * oben + l * l) / (2 * l);
  const float q = std::sqrt(std::max(unten * unten - s * s, 0.0f));
  const Vector3 quer{e.z, 0, -e.x};
  const Vector3 k1 = h + e * s + quer * q, k2 = h + e * s - quer * q;
  return (k1.x - k2.x) * seite > 0 ? k1 : k2;
}

// A single-arm pantograph on a roof whose ridge is at `dach`, its head at x,
// its knee towards `seite`. The vehicle hands (wire height - rest height) /
// 2.5 to `funktion`: time 0 is folded with the head's top at `ruhe`, time 1
// is the head 2.5 m higher.
void Stromabnehmer(TModell& m, const std::string& name, int32_t funktion, float x, float seite, float dach,
                   float ruhe) {
  TModellTeil& sockel = m.Teil("Stromabnehmersockel", kStromabnehmer);
  TModellTeil& isolatoren = m.Teil("Isolatoren", kIsolator);
  const float rahmen = dach + 0.12f;
  for (float dx : {-0.6f, 0.6f}) {
    for (float y : {-0.45f, 0.45f}) isolatoren.Quader({x + dx - 0.07f, y - 0.07f, dach - 0.15f}, {x + dx + 0.07f, y + 0.07f, rahmen});
  }
  sockel.Quader({x - 0.75f, -0.52f, rahmen}, {x + 0.75f, 0.52f, rahmen + 0.08f});

  constexpr float unten = 1.8f, oben = 1.75f;
  const Vector3 gelenk{x - seite * 0.05f, 0, rahmen + 0.13f};
  const Vector3 kopf0{x, 0, ruhe - 0.12f};  // where the upper arm holds the head
  const Vector3 knie0 = Knie(gelenk, kopf0, unten, oben, seite);
  TModellTeil& unterarm = m.Teil("Stromabnehmer " + name + " Unterarm", kStromabnehmer);
  unterarm.Balken(gelenk, knie0, 0.16f, 0.09f);
  TModellTeil& oberarm = m.Teil("Stromabnehmer " + name + " Oberarm", kStromabnehmer);
  oberarm.Balken(knie0, kopf0, 0.1f, 0.06f);
  TModellTeil& wippe = m.Teil("Stromabnehmer " + name + " Wippe", kRahmenFahrzeugModelle);
  wippe.Quader({x - 0.04f, -0.05f, kopf0.z - 0.02f}, {x + 0.04f, 0.05f, ruhe - 0.1f});
  wippe.Quader({x - 0.12f, -0.95f, ruhe - 0.1f}, {x + 0.12f, 0.95f, ruhe});
  for (float y : {1.0f, -1.0f}) {
    wippe.Quader({x - 0.05f, y > 0 ? 0.95f : -1.08f, ruhe - 0.2f}, {x + 0.05f, y > 0 ? 1.08f : -0.95f, ruhe - 0.08f});
  }

  TModellBewegung b;
  b.Name = "Stromabnehmer " + name;
  b.Funktion = funktion;
  b.Teile = {{m.Index("Stromabnehmer " + name + " Unterarm"), {}},
             {m.Index("Stromabnehmer " + name + " Oberarm"), {}},
             {m.Index("Stromabnehmer " + name + " Wippe"), {}}};
  // Close key points where the wire is met (about 0.3), wider above.
  for (float zeit : {0.0f, 0.04f, 0.08f, 0.12f, 0.16f, 0.2f, 0.24f, 0.28f, 0.32f, 0.36f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    const Vector3 hub{0, 0, 2.5f * zeit};
    const Vector3 knie = Knie(gelenk, kopf0 + hub, unten, oben, seite);
    b.Teile[0].Punkte.push_back(Verlegung(gelenk, knie0, gelenk, knie, zeit));
    b.Teile[1].Punkte.push_back(Verlegung(knie0, kopf0, knie, kopf0 + hub, zeit));
    TAniPunkt p;
    p.AniZeit = zeit;
    p.p = hub;
    p.q = {0, 0, 0, 1};
    b.Teile[2].Punkte.push_back(p);
  }
  m.Bewegungen.push_back(std::move(b));
}

bool ElektrolokFahrzeugModelle(const std::string& ordner) {
  constexpr float laenge = 16.5f, kopf = 0.55f;
  const TKasten k{-kopf, -laenge + kopf, 3.0f, 1.2f, 3.55f, 4.0f};
  TModell m;
  WaendeFahrzeugModelle(m.Teil("Lokkasten", Farbe(30, 80, 160)), k, 1.55f, k.Seite);
  WaendeFahrzeugModelle(m.Teil("Schürze", Farbe(20, 52, 110)), k, k.Boden, 1.55f);
  Dach(m.Teil("Dach", kDach), k);
  m.Teil("Rahmen", kRahmenFahrzeugModelle).Quader({-laenge + 0.45f, -1.45f, 0.98f}, {-0.45f, 1.45f, k.Boden});
  TModellTeil& glas = m.Teil("Fenster", kGlas);
  for (float y : {0.68f, -0.68f}) Stirnfenster(glas, k, y, 1.15f, 2.6f, 3.25f);
  AnBeidenEnden(glas, k, laenge, -1.0f, -1.9f, 2.45f, 3.2f);
  TuerenFahrzeugModelle(m.Teil("Türen", Farbe(20, 52, 110)), glas, k, laenge, -2.0f, -2.75f, 1.35f, 3.3f, 0.12f, 2.55f, 3.1f);
  Fensterreihe(glas, k, -4.75f, 5, 0.9f, 1.5f, 2.75f, 3.15f);  // the machine room's
  m.Teil("Dachaufbau", kDach).Quader({-10.4f, -0.55f, k.Dach - 0.05f}, {-6.2f, 0.55f, k.Dach + 0.22f});
  Stirnlampen(m, k, 1.05f, 1.8f, 3.42f, 1.5f);
  Puffer(m, laenge, kopf);
  Drehgestell(m, "vorne", -4.0f, 2.6f, 1.25f, AniFkt_KruemmungAnfg, 1);
  Drehgestell(m, "hinten", -laenge + 4.0f, 2.6f, 1.25f, AniFkt_KruemmungEnde, -1);
  Stromabnehmer(m, "A", AniFkt_StromabnA, -3.6f, 1, k.Dach, 4.7f);
  Stromabnehmer(m, "B", AniFkt_StromabnB, -laenge + 3.6f, -1, k.Dach, 4.7f);
  return ModellSchreiben(ordner, "Fahrzeuge\\Demo\\Elektrolok.ls3", m, "Elektrolok, Außenansicht");
}

bool TriebwagenFahrzeugModelle(const std::string& ordner) {
  constexpr float laenge = 25.5f, kopf = 0.45f;
  const TKasten k{-kopf, -laenge + kopf, 2.9f, 1.1f, 3.45f, 3.8f};
  TModell m;
  WaendeFahrzeugModelle(m.Teil("Wagenkasten unten", Farbe(190, 30, 30)), k, k.Boden, 2.0f);
  WaendeFahrzeugModelle(m.Teil("Wagenkasten oben", Farbe(236, 236, 232)), k, 2.0f, k.Seite);
  Dach(m.Teil("Dach", kDach), k);
  TModellTeil& glas = m.Teil("Fenster", kGlas);
  Stirnfenster(glas, k, 0, 2.3f, 2.25f, 3.05f);
  AnBeidenEnden(glas, k, laenge, -1.0f, -1.9f, 2.2f, 3.0f);
  TuerenFahrzeugModelle(m.Teil("Türen", Farbe(150, 24, 24)), glas, k, laenge, -2.3f, -3.6f, 1.2f, 3.2f, 0.15f, 2.1f, 3.0f);
  Fensterreihe(glas, k, -4.85f, 10, 1.25f, 1.65f, 2.15f, 2.95f);
  m.Teil("Dachaufbau", kDach).Quader({-15.0f, -0.8f, k.Dach - 0.08f}, {-10.5f, 0.8f, k.Dach + 0.2f});
  m.Teil("Unterflur", kRahmenFahrzeugModelle).Quader({-16.0f, -1.1f, 0.6f}, {-9.5f, 1.1f, k.Boden});
  TModellTeil& kupplung = m.Teil("Kupplung", kRahmenFahrzeugModelle);
  kupplung.Quader({-kopf, -0.15f, 0.95f}, {0, 0.15f, 1.15f});
  kupplung.Quader({-laenge, -0.15f, 0.95f}, {-laenge + kopf, 0.15f, 1.15f});
  Stirnlampen(m, k, 0.95f, 1.6f, 3.25f);
  const size_t kasten = m.Teile.size();
  Drehgestell(m, "vorne", -4.5f, 2.3f, 0.85f, AniFkt_KruemmungAnfg, 1);
  Drehgestell(m, "hinten", -laenge + 4.5f, 2.3f, 0.85f, AniFkt_KruemmungEnde, -1);

  // The body leans into curves by up to 8 degrees about a line at floor height;
  // the vehicle hands 0.5 plus half the tilt over the largest tilt.
  constexpr float neigung = 8.0f * kPi / 180.0f;
  TModellBewegung b;
  b.Name = "Neigetechnik";
  b.Funktion = AniFkt_Neigetechnik;
  for (size_t i = 0; i < kasten; ++i) {
    b.Teile.push_back({int32_t(i), Drehung({0, 0, 1.0f}, {1, 0, 0},
                                           {{0.0f, -neigung}, {0.25f, -neigung / 2}, {0.5f, 0.0f},
                                            {0.75f, neigung / 2}, {1.0f, neigung}})});
  }
  m.Bewegungen.push_back(std::move(b));
  return ModellSchreiben(ordner, "Fahrzeuge\\Demo\\Triebwagen.ls3", m, "Dieseltriebwagen, Außenansicht");
}

bool Reisezugwagen(const std::string& ordner) {
  constexpr float laenge = 26.4f, kopf = 0.5f;
  const TKasten k{-kopf, -laenge + kopf, 2.85f, 1.15f, 3.5f, 3.95f};
  TModell m;
  WaendeFahrzeugModelle(m.Teil("Wagenkasten", Farbe(40, 100, 62)), k, k.Boden, k.Seite);
  Dach(m.Teil("Dach", kDach), k);
  m.Teil("Rahmen", kRahmenFahrzeugModelle).Quader({-laenge + 0.45f, -1.3f, 0.98f}, {-0.45f, 1.3f, k.Boden});
  TModellTeil& uebergang = m.Teil("Übergang", kRahmenFahrzeugModelle);
  uebergang.Quader({-kopf, -0.5f, 1.5f}, {-kopf + 0.25f, 0.5f, 3.3f});
  uebergang.Quader({-laenge + kopf - 0.25f, -0.5f, 1.5f}, {-laenge + kopf, 0.5f, 3.3f});
  TModellTeil& glas = m.Teil("Fenster", kGlas);
  TuerenFahrzeugModelle(m.Teil("Türen", Farbe(28, 72, 44)), glas, k, laenge, -1.0f, -2.0f, 1.25f, 3.3f, 0.2f, 2.2f, 2.9f);
  Fensterreihe(glas, k, -3.55f, 12, 1.2f, 1.65f, 2.05f, 2.85f);
  Puffer(m, laenge, kopf);
  Drehgestell(m, "vorne", -4.3f, 2.5f, 0.92f, AniFkt_KruemmungAnfg, 1);
  Drehgestell(m, "hinten", -laenge + 4.3f, 2.5f, 0.92f, AniFkt_KruemmungEnde, -1);
  return ModellSchreiben(ordner, "Fahrzeuge\\Demo\\Reisezugwagen.ls3", m, "Reisezugwagen, Außenansicht");
}

bool Gueterwagen(const std::string& ordner, const std::string& farbname, uint32_t farbe, uint32_t dunkel) {
  constexpr float laenge = 14.0f, kopf = 0.45f;
  const TKasten k{-kopf, -laenge + kopf, 2.9f, 1.25f, 3.6f, 3.95f};
  TModell m;
  WaendeFahrzeugModelle(m.Teil("Wagenkasten", farbe), k, k.Boden, k.Seite);
  Dach(m.Teil("Dach", kDach), k);
  TModellTeil& rippen = m.Teil("Rungen", dunkel);
  for (int i = 0; i < 12; ++i) {
    const float x = -1.0f - 1.1f * float(i);
    if (x < -4.6f && x > -9.4f) continue;  // the door
    Seitenfenster(rippen, k, x + 0.06f, x - 0.06f, k.Boden, k.Seite, 0.04f);
  }
  Seitenfenster(m.Teil("Schiebetür", dunkel), k, -5.4f, -8.6f, 1.3f, 3.5f, 0.05f);
  Seitenfenster(m.Teil("Türschiene", kRahmenFahrzeugModelle), k, -4.6f, -9.4f, 3.5f, 3.58f, 0.06f);
  m.Teil("Rahmen", kRahmenFahrzeugModelle).Quader({-laenge + 0.35f, -1.3f, 1.0f}, {-0.35f, 1.3f, k.Boden});
  TModellTeil& laufwerk = m.Teil("Laufwerk", kRahmenFahrzeugModelle);
  TModellTeil& raeder = m.Teil("Radsätze", kRad);
  for (float x : {-2.5f, -laenge + 2.5f}) {
    Radsatz(raeder, x, 1.0f);
    for (float y : {1.0f, -1.0f}) {
      const float y0 = y > 0 ? 0.85f : -1.15f;
      laufwerk.Quader({x - 0.18f, y0, 0.5f}, {x + 0.18f, y0 + 0.3f, 0.8f});
      laufwerk.Quader({x - 0.85f, y0 + 0.05f, 0.8f}, {x + 0.85f, y0 + 0.25f, 0.92f});
    }
  }
  Puffer(m, laenge, kopf);
  return ModellSchreiben(ordner, "Fahrzeuge\\Demo\\Gueterwagen_" + farbname + ".ls3", m,
                         "Gedeckter Güterwagen " + farbname + ", Außenansicht");
}

// The train's tail lantern, hung at a vehicle's tail-lamp places: its lens
// faces +x, which the places turn backwards at the train's end.
bool Schlusslaterne(const std::string& ordner) {
  TModell m;
  TModellTeil& gehaeuse = m.Teil("Gehäuse", kGehaeuse);
  gehaeuse.Quader({-0.14f, -0.1f, -0.12f}, {-0.01f, 0.1f, 0.12f});
  gehaeuse.Quader({-0.1f, -0.02f, 0.12f}, {-0.06f, 0.02f, 0.2f});
  m.Teil("Licht", kSchlusslicht, kSchlusslicht).Scheibe({0.0f, 0, 0}, {1, 0, 0}, 0.08f);
  return ModellSchreiben(ordner, "Fahrzeuge\\Demo\\Schlusslaterne.ls3", m, "Zugschlusslaterne");
}

}  // namespace

bool DemoFahrzeugModelleSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Fahrzeuge/Demo/");
  bool ok = ElektrolokFahrzeugModelle(ordner);
  ok = TriebwagenFahrzeugModelle(ordner) && ok;
  ok = Reisezugwagen(ordner) && ok;
  ok = Gueterwagen(ordner, "braun", Farbe(112, 58, 40), Farbe(84, 42, 30)) && ok;
  ok = Gueterwagen(ordner, "grau", Farbe(128, 130, 126), Farbe(96, 98, 96)) && ok;
  ok = Schlusslaterne(ordner) && ok;
  return ok;
}
