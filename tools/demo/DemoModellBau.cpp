/*
 * Turns shape calls into vertex and index lists and hands the finished model to the landscape
 * file's writer. The solids all come down to Punkt, which appends a vertex, and Flaeche, which
 * appends a triangle: boxes and beams get there through Viereck, cylinder ends through Scheibe.
 * ModellSchreiben then makes one mesh per subset, in order, and one numbered animation per motion.
 * It keeps a TDemoSzene alive throughout, because that owns the lists the meshes come from and
 * replaces the global ZentralObjekt meanwhile.
 */
#include "DemoModellBau.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/Rovu3D3DStandardoperationen.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"

namespace demomodell {

namespace gfx = platform::gfx;

// Equal points are not merged: corners that meet at an edge keep their own normals, so the edge
// shades hard. Indices have 16 bits, which limits a subset to 65536 vertices.
uint16_t TModellTeil::Punkt(Vector3 p, Vector3 n) {
  TRovu3DVertex v;
  v.Position = p;
  v.Normale = n;
  Vertices.push_back(v);
  return static_cast<uint16_t>(Vertices.size() - 1);
}

// The run culls faces whose corners run counter-clockwise on screen, so a
// face given counter-clockwise from its front is stored the other way round.
void TModellTeil::Flaeche(uint16_t a, uint16_t b, uint16_t c) { Indizes.insert(Indizes.end(), {a, c, b}); }

// The normal comes from a, b and c alone, so d must lie in their plane. Corners (0,0,0), (1,0,0),
// (1,1,0) give (0,0,1), towards the viewer who sees them counter-clockwise.
void TModellTeil::Viereck(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  const Vector3 n = gfx::normalize(gfx::cross(b - a, c - a));
  const uint16_t i = Punkt(a, n), j = Punkt(b, n), k = Punkt(c, n), l = Punkt(d, n);
  Flaeche(i, j, k);
  Flaeche(i, k, l);
}

void TModellTeil::Dreieck(Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 n = gfx::normalize(gfx::cross(b - a, c - a));
  // The three calls may run in any order, but each returned index still reaches its own corner.
  Flaeche(Punkt(a, n), Punkt(b, n), Punkt(c, n));
}

// For `normale` (-1,0,0) and width 0.46, `rechts` is (0,-0.23,0). A vertical normal would make it
// zero and flatten the rectangle.
void TModellTeil::Rechteck(Vector3 mitte, Vector3 normale, float breite, float hoehe) {
  // Seen from the front, this runs to the right.
  const Vector3 rechts = gfx::cross(Vector3{0, 0, 1}, normale) * (breite / 2);
  const Vector3 oben{0, 0, hoehe / 2};
  Viereck(mitte - rechts - oben, mitte + rechts - oben, mitte + rechts + oben, mitte - rechts + oben);
}

// `u` must be the lower corner on each axis; swapping one coordinate turns the faces inward.
void TModellTeil::Quader(Vector3 u, Vector3 o) {
  const Vector3 e[8] = {{u.x, u.y, u.z}, {o.x, u.y, u.z}, {o.x, o.y, u.z}, {u.x, o.y, u.z},
                        {u.x, u.y, o.z}, {o.x, u.y, o.z}, {o.x, o.y, o.z}, {u.x, o.y, o.z}};
  Viereck(e[0], e[3], e[2], e[1]);  // bottom
  Viereck(e[4], e[5], e[6], e[7]);  // top
  Viereck(e[0], e[1], e[5], e[4]);  // right (-y)
  Viereck(e[2], e[3], e[7], e[6]);  // left (+y)
  Viereck(e[1], e[2], e[6], e[5]);  // front (+x)
  Viereck(e[3], e[0], e[4], e[7]);  // rear (-x)
}

void TModellTeil::Balken(Vector3 a, Vector3 b, float breite, float dicke) {
  const Vector3 laengs = gfx::normalize(b - a);
  const Vector3 quer{0, breite / 2, 0};
  // Along, y and `hoch` are right-handed whichever way a-b points, so Quader's corner order fits
  // here too. a and b must differ.
  const Vector3 hoch = gfx::normalize(gfx::cross(laengs, Vector3{0, 1, 0})) * (dicke / 2);
  const Vector3 e[8] = {a - quer - hoch, b - quer - hoch, b + quer - hoch, a + quer - hoch,
                        a - quer + hoch, b - quer + hoch, b + quer + hoch, a + quer + hoch};
  Viereck(e[0], e[3], e[2], e[1]);
  Viereck(e[4], e[5], e[6], e[7]);
  Viereck(e[0], e[1], e[5], e[4]);
  Viereck(e[2], e[3], e[7], e[6]);
  Viereck(e[1], e[2], e[6], e[5]);
  Viereck(e[3], e[0], e[4], e[7]);
}

namespace {

// Two unit vectors square to `achse` and to each other, (u, v, achse) right-handed.
void Basis(Vector3 achse, Vector3& u, Vector3& v) {
  // Crossing nearly parallel vectors gives almost zero, so an axis close to z takes x as its
  // helper instead.
  const Vector3 hilf = std::fabs(achse.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
  u = gfx::normalize(gfx::cross(hilf, achse));
  v = gfx::cross(achse, u);
}

}  // namespace

void TModellTeil::Zylinder(Vector3 mitte, Vector3 achse, float radius, float laenge, int segmente) {
  Vector3 u, v;
  Basis(achse, u, v);
  const Vector3 halb = achse * (laenge / 2);
  Scheibe(mitte + halb, achse, radius, segmente);
  Scheibe(mitte - halb, -achse, radius, segmente);
  const uint16_t erster = static_cast<uint16_t>(Vertices.size());
  for (int i = 0; i <= segmente; ++i) {
    // The last pair of points repeats the first with its exact angle, as 12 % 12 is 0, so rounding
    // leaves no gap at the seam.
    const float w = 2 * std::numbers::pi_v<float> * float(i % segmente) / float(segmente);
    const Vector3 n = u * std::cos(w) + v * std::sin(w);
    Punkt(mitte - halb + n * radius, n);
    Punkt(mitte + halb + n * radius, n);
  }
  for (int i = 0; i < segmente; ++i) {
    // Points alternate between lower and upper end: a and b belong to this step, d and c to the
    // next.
    const auto a = uint16_t(erster + 2 * i), b = uint16_t(a + 1), c = uint16_t(a + 3), d = uint16_t(a + 2);
    Flaeche(a, d, c);
    Flaeche(a, c, b);
  }
}

void TModellTeil::Scheibe(Vector3 mitte, Vector3 normale, float radius, int segmente) {
  Vector3 u, v;
  Basis(normale, u, v);
  const uint16_t m = Punkt(mitte, normale);
  for (int i = 0; i < segmente; ++i) {
    const float w = 2 * std::numbers::pi_v<float> * float(i) / float(segmente);
    Punkt(mitte + (u * std::cos(w) + v * std::sin(w)) * radius, normale);
  }
  // The modulo closes the rim: with 12 segments the last triangle is m, m+12, m+1.
  for (int i = 0; i < segmente; ++i) Flaeche(m, uint16_t(m + 1 + i), uint16_t(m + 1 + (i + 1) % segmente));
}

// Colours and type count only on the call that creates the group; later calls get the existing
// subset unchanged.
TModellTeil& TModell::Teil(const std::string& gruppe, uint32_t farbe, uint32_t leuchten, uint8_t ls3Typ) {
  const int32_t i = Index(gruppe);
  if (i >= 0) return Teile[size_t(i)];
  TModellTeil& t = Teile.emplace_back();
  t.Gruppe = gruppe;
  t.Farbe = farbe;
  t.Leuchten = leuchten;
  t.ls3Typ = ls3Typ;
  return t;
}

int32_t TModell::Index(const std::string& gruppe) const {
  for (size_t i = 0; i < Teile.size(); ++i) {
    if (Teile[i].Gruppe == gruppe) return static_cast<int32_t>(i);
  }
  return -1;
}

// A half turn about y through (0,0,2) takes the pivot to (0,0,-2), so the offset is (0,0,4) and
// brings it back.
std::vector<TAniPunkt> Drehung(Vector3 drehpunkt, Vector3 achse, const std::vector<std::pair<float, float>>& zeitWinkel) {
  std::vector<TAniPunkt> punkte;
  for (auto [zeit, winkel] : zeitWinkel) {
    const gfx::Quaternion q = gfx::quaternionRotationAxis(achse, winkel);
    TAniPunkt p;
    p.AniZeit = zeit;
    p.q = {q.x, q.y, q.z, q.w};
    // Turned about the origin, then moved so that the pivot stays.
    p.p = drehpunkt - gfx::transformCoord(drehpunkt, gfx::rotationQuaternion(q));
    punkte.push_back(p);
  }
  return punkte;
}

TDemoSzene::TDemoSzene() {
  if (gfx::Device::createNull({}, FGeraet) != gfx::kOk) FGeraet.reset();
  FZentrale.D3Device = FGeraet.get();
  FZentrale.GlobaleListen = &FListen;
  FZentrale.Einstellungen = &FEinstellungen;
  // Saved before the overwrite, and even when the device failed, so the destructor can restore it
  // either way.
  FAlt = ZentralObjekt;
  ZentralObjekt = &FZentrale;
}

// Runs before the members are destroyed, so the global no longer points at FZentrale by then.
// Nested scenes must end in reverse order.
TDemoSzene::~TDemoSzene() { ZentralObjekt = FAlt; }

bool ModellSchreiben(const std::string& ordner, const std::string& datei, const TModell& modell,
                     const std::string& beschreibung) {
  // Declared before `ls3`, so the lists outlive the file object that uses them.
  TDemoSzene szene;
  if (!szene.Bereit()) return false;
  TGlobaleListen& listen = szene.Listen();
  TRovu3DRovuLS3Datei ls3;
  ls3.LS3Anlegen(datei, listen);
  TRovu3DLS3Landschaft& r = *ls3.LS3;
  for (const TModellTeil& t : modell.Teile) {
    // The mesh count so far makes the name unique within the file: "%0", "%1" and so on.
    TRovu3DMesh* mesh = listen.Meshes->Anfordern(r.Name + "%" + std::to_string(r.Meshes.size()));
    mesh->RenderFlags.TexVoreinstellung = 1;
    mesh->MeterProTex = mesh->MeterProTex2 = 0;  // no textures
    mesh->Vertices = t.Vertices;
    mesh->Indizes = t.Indizes;
    r.Meshes.push_back(mesh);
    // Empty entries keep both texture lists as long as the mesh list.
    r.Texturen.push_back(nullptr);
    r.Texturen2.push_back(nullptr);
    auto info = std::make_unique<TRovu3DMaterialLS>();
    const gfx::ColorValue c = FarbeABGRZuColorValue(t.Farbe);
    info->Material = listen.Materials->Hinzufuegen(c, c, {}, FarbeABGRZuColorValue(t.Leuchten), 100.0f);
    info->ls3Typ = t.ls3Typ;
    info->GruppenName = t.Gruppe;
    r.Materialien.push_back(std::move(info));
  }
  if (!modell.Bewegungen.empty()) {
    r.Animationen = std::make_unique<std::vector<std::unique_ptr<TRovuAnimationInfo>>>();
    r.MeshAnimationen = std::make_unique<TRovuAnimationsListe>();
  }
  for (size_t b = 0; b < modell.Bewegungen.size(); ++b) {
    const TModellBewegung& bewegung = modell.Bewegungen[b];
    // Numbers start at 1 and tie the description to its key points; a motion of two subsets adds
    // two animations with the same number.
    const auto nr = static_cast<int32_t>(b + 1);
    auto info = std::make_unique<TRovuAnimationInfo>();
    info->AniBeschreibung = bewegung.Name;
    info->AniID = bewegung.Funktion;
    info->AniNrs = {nr};
    r.Animationen->push_back(std::move(info));
    for (const auto& teil : bewegung.Teile) {
      auto a = std::make_unique<TRovuAnimation>();
      a->AniNr = nr;
      // Meshes were added in the order of modell.Teile, so a position from Index is also the
      // mesh's position.
      a->AniIndex = teil.Teil;
      a->AniGeschw = 1;
      a->Punkte = teil.Punkte;
      r.MeshAnimationen->push_back(std::move(a));
    }
  }
  ls3.Info.Beschreibung = beschreibung;
  ls3.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  // The result is kept rather than returned at once, so the resources are released after a failed
  // write too.
  const bool ok = ls3.Ls3Schreiben(ordner, datei) == kOK;
  ls3.RessourcenFreigeben(&listen);
  return ok;
}

}  // namespace demomodell
