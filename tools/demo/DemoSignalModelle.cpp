// The 3D files of the demo signals ("Signale\Demo\*.ls3"), named by the
// signal templates in the order of their display bits. The file of the mast
// and screen is shown with every aspect; it carries a dark lens wherever a
// lamp can light. Each lamp file holds the lit lenses of one colour and is
// shown only where an aspect's display bits switch it on, so the screen shows
// the aspect the signal is set to.
//
// A signal stands beside the track at track height, x along the direction of
// travel: its screens face -x, towards the approaching train. A main signal's
// screen is highest, its substitute signal's lamps below it and a distant
// signal's screen lower still, so that templates merged on one mast do not
// overlap; the speed plate sits on top of a main signal. The 500 Hz magnet
// lies at the rail.
#include <string>
#include <utility>
#include <vector>

#include "DemoArten.h"
#include "DemoModellBau.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

using namespace demomodell;

constexpr uint32_t kMast = Farbe(140, 142, 140);
constexpr uint32_t kBeton = Farbe(160, 158, 150);
constexpr uint32_t kSchirm = Farbe(22, 22, 24);
constexpr uint32_t kLinse = Farbe(52, 52, 50);
constexpr uint32_t kWeiss = Farbe(240, 240, 232);

constexpr float kFront = -0.14f;  // the screens' face

struct TLampen {
  const char* Datei;
  uint32_t Farbe;
  float Radius;
  std::vector<std::pair<float, float>> Orte;  // y, z
};

const TLampen kRot{"Hs_rot.ls3", Farbe(255, 36, 24), 0.1f, {{0.0f, 4.62f}}};
const TLampen kGruen{"Hs_gruen.ls3", Farbe(40, 240, 110), 0.1f, {{0.0f, 5.0f}}};
const TLampen kGelb{"Hs_gelb.ls3", Farbe(255, 190, 30), 0.1f, {{0.0f, 4.22f}}};
// Three white lights in a triangle, below the main screen.
const TLampen kZs1{"Hs_Zs1.ls3", Farbe(255, 255, 236), 0.06f, {{-0.12f, 3.62f}, {0.12f, 3.62f}, {0.0f, 3.82f}}};
// Pairs rising to the right (the driver's right is -y).
const TLampen kVsGelb{"Vs_gelb.ls3", Farbe(255, 190, 30), 0.09f, {{0.17f, 2.18f}, {-0.17f, 2.48f}}};
const TLampen kVsGruen{"Vs_gruen.ls3", Farbe(40, 240, 110), 0.09f, {{0.17f, 2.43f}, {-0.17f, 2.73f}}};

std::string NameSignalModelle(const char* datei) { return std::string("Signale\\Demo\\") + datei; }

// A mast of `breite` square from below the ground to `oben`, on a foundation.
void Mast(TModell& m, float breite, float oben) {
  m.Teil("Fundament", kBeton).Quader({-0.3f, -0.3f, -0.75f}, {0.3f, 0.3f, -0.45f});
  m.Teil("Mast", kMast).Quader({-breite / 2, -breite / 2, -0.7f}, {breite / 2, breite / 2, oben});
}

// A screen from z0 to z1, `breite` wide, with a dark lens and a hood at every place a lamp lights.
void Schirm(TModell& m, float breite, float z0, float z1, const std::vector<const TLampen*>& lampen) {
  m.Teil("Schirm", kSchirm).Quader({kFront, -breite / 2, z0}, {kFront + 0.04f, breite / 2, z1});
  for (const TLampen* l : lampen) {
    for (auto [y, z] : l->Orte) {
      m.Teil("Linsen", kLinse).Scheibe({kFront - 0.02f, y, z}, {-1, 0, 0}, l->Radius * 1.1f);
      m.Teil("Schuten", kSchirm)
          .Quader({kFront - 0.2f, y - l->Radius - 0.03f, z + l->Radius + 0.03f},
                  {kFront, y + l->Radius + 0.03f, z + l->Radius + 0.055f});
    }
  }
}

bool LampenSignalModelle(const std::string& ordner, const TLampen& l) {
  TModell m;
  TModellTeil& licht = m.Teil("Licht", l.Farbe, l.Farbe);
  for (auto [y, z] : l.Orte) licht.Scheibe({kFront - 0.04f, y, z}, {-1, 0, 0}, l.Radius);
  return ModellSchreiben(ordner, NameSignalModelle(l.Datei), m, "Signallicht");
}

bool HauptsignalSignalModelle(const std::string& ordner) {
  TModell m;
  Mast(m, 0.16f, 5.35f);
  Schirm(m, 0.6f, 3.95f, 5.25f, {&kRot, &kGruen, &kGelb});
  return ModellSchreiben(ordner, NameSignalModelle("Hs_Schirm.ls3"), m, "Hauptsignal: Mast und Schirm");
}

bool Vorsignal(const std::string& ordner) {
  TModell m;
  // Thinner than a main signal's mast, which hides it where both stand together.
  Mast(m, 0.12f, 2.95f);
  Schirm(m, 0.66f, 1.95f, 2.95f, {&kVsGelb, &kVsGruen});
  return ModellSchreiben(ordner, NameSignalModelle("Vs_Tafel.ls3"), m, "Vorsignal: Mast und Schirm");
}

// A speed plate on top of a main signal: a white-edged black square with a
// white 4 (40 km/h) in seven segments.
bool Geschwindigkeitstafel(const std::string& ordner) {
  TModell m;
  m.Teil("Mast", kMast).Quader({-0.05f, -0.05f, 5.2f}, {0.05f, 0.05f, 5.95f});
  m.Teil("Tafelrand", kWeiss).Quader({-0.12f, -0.27f, 5.38f}, {-0.1f, 0.27f, 5.92f});
  m.Teil("Tafel", kSchirm).Rechteck({-0.13f, 0, 5.65f}, {-1, 0, 0}, 0.46f, 0.46f);
  TModellTeil& ziffer = m.Teil("Ziffer", kWeiss);
  const Vector3 n{-1, 0, 0};
  ziffer.Rechteck({-0.15f, 0.07f, 5.73f}, n, 0.04f, 0.18f);   // upper left
  ziffer.Rechteck({-0.15f, -0.07f, 5.65f}, n, 0.04f, 0.34f);  // right, the whole height
  ziffer.Rechteck({-0.15f, 0, 5.64f}, n, 0.18f, 0.04f);       // middle
  return ModellSchreiben(ordner, NameSignalModelle("Tafel_Geschwindigkeit.ls3"), m, "Geschwindigkeitstafel 40 km/h");
}

// The 500 Hz magnet: a yellow box with a black top beside the right rail,
// 3 m left of where the signal stands.
bool Magnet(const std::string& ordner) {
  TModell m;
  m.Teil("Magnet", Farbe(230, 180, 20)).Quader({-0.35f, 2.1f, -0.05f}, {0.35f, 2.3f, 0.08f});
  m.Teil("Deckel", kSchirm).Quader({-0.33f, 2.12f, 0.08f}, {0.33f, 2.28f, 0.1f});
  return ModellSchreiben(ordner, NameSignalModelle("PZB_Magnet.ls3"), m, "500-Hz-Gleismagnet");
}

}  // namespace

bool DemoSignalModelleSchreiben(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Signale/Demo/");
  bool ok = HauptsignalSignalModelle(ordner);
  ok = Vorsignal(ordner) && ok;
  ok = Geschwindigkeitstafel(ordner) && ok;
  ok = Magnet(ordner) && ok;
  for (const TLampen* l : {&kRot, &kGruen, &kGelb, &kZs1, &kVsGelb, &kVsGruen}) ok = LampenSignalModelle(ordner, *l) && ok;
  return ok;
}
