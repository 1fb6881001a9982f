// The landscape of the demo route: one landscape file per module,
// "Strecken\Demo\Nordheim.ls3" and "Strecken\Demo\Suedtal.ls3" with their
// geometry companions, named by the modules. Laid along the module's track:
// a ground strip, the track bed and the rails of every element, the
// platforms where the track carries platform events, a station building
// and a few houses at each station, and trees along the line. Plain
// colours, no textures.
//
// The geometry is written as a landscape file of vertex and face elements,
// read by the landscape file's own reader and written by its own writer
// (with the binary companion).
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DemoArten.h"
#include "DemoModellBau.h"
#include "engine3d/Rovu3DGlobaleListen.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/fs/AtomicSave.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3Strecke.h"

namespace {

using platform::gfx::Vector3;

// One subset: a colour (ABGR) and its triangles.
struct TTeil {
  TTeil(const char* name, uint32_t farbe) : Name(name), Farbe(farbe) {}
  const char* Name;
  uint32_t Farbe;
  std::string Vertices, Faces;
  int Anzahl = 0;

  void Vertex(Vector3 p, Vector3 n) {
    char t[200];
    std::snprintf(t, sizeof t, "<Vertex><p X=\"%.3f\" Y=\"%.3f\" Z=\"%.3f\"/><n X=\"%.3f\" Y=\"%.3f\" Z=\"%.3f\"/></Vertex>\n",
                  p.x, p.y, p.z, n.x, n.y, n.z);
    Vertices += t;
  }
  // A flat four-cornered face, seen from both sides.
  void Viereck(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    const Vector3 n = platform::gfx::normalize(platform::gfx::cross(b - a, d - a));
    for (Vector3 p : {a, b, c, d}) Vertex(p, n);
    const int i = Anzahl;
    char t[160];
    std::snprintf(t, sizeof t, "<Face i=\"%d;%d;%d\"/><Face i=\"%d;%d;%d\"/><Face i=\"%d;%d;%d\"/><Face i=\"%d;%d;%d\"/>\n",
                  i, i + 1, i + 2, i, i + 2, i + 3, i, i + 2, i + 1, i, i + 3, i + 2);
    Faces += t;
    Anzahl += 4;
  }
  void Dreieck(Vector3 a, Vector3 b, Vector3 c) { Viereck(a, b, c, c); }
  std::string Text() const {
    if (Anzahl == 0) return "";
    char c[16];
    std::snprintf(c, sizeof c, "0%08X", Farbe);
    return "<SubSet C=\"" + std::string(c) + "\" GruppenName=\"" + Name + "\">\n" + Vertices + Faces + "</SubSet>\n";
  }
};

struct TLandschaft {
  TTeil Boden{"Boden", 0xFF3C7A46};
  TTeil Schotter{"Gleisbett", 0xFF6E7A84};
  TTeil Schienen{"Schienen", 0xFF384048};
  TTeil Bahnsteig{"Bahnsteig", 0xFFA8B0B4};
  TTeil Waende{"Gebäude", 0xFF5A78C8};
  TTeil Daecher{"Dächer", 0xFF30306E};
  TTeil Baeume{"Bäume", 0xFF2A5A22};
  TTeil Staemme{"Baumstämme", 0xFF28405A};

  // A box of `breite` x `tiefe` m and `hoehe` m standing on `p`, turned by `winkel`, with a gable roof.
  void Haus(Vector3 p, float winkel, float breite, float tiefe, float hoehe) {
    const Vector3 x{std::cos(winkel) * breite / 2, std::sin(winkel) * breite / 2, 0};
    const Vector3 y{-std::sin(winkel) * tiefe / 2, std::cos(winkel) * tiefe / 2, 0};
    const Vector3 h{0, 0, hoehe};
    const Vector3 e[4] = {p - x - y, p + x - y, p + x + y, p - x + y};
    for (int i = 0; i < 4; ++i) Waende.Viereck(e[i], e[(i + 1) % 4], e[(i + 1) % 4] + h, e[i] + h);
    const Vector3 first = h + Vector3{0, 0, tiefe * 0.35f};
    Daecher.Viereck(e[0] + h, e[1] + h, p + x + first, p - x + first);
    Daecher.Viereck(e[2] + h, e[3] + h, p - x + first, p + x + first);
    Waende.Dreieck(e[0] + h, p - x + first, e[3] + h);
    Waende.Dreieck(e[1] + h, e[2] + h, p + x + first);
  }

  void Baum(Vector3 p, float hoehe) {
    const float r = hoehe * 0.28f;
    const Vector3 spitze = p + Vector3{0, 0, hoehe};
    const Vector3 ansatz = p + Vector3{0, 0, hoehe * 0.25f};
    const Vector3 e[4] = {ansatz + Vector3{r, 0, 0}, ansatz + Vector3{0, r, 0}, ansatz + Vector3{-r, 0, 0},
                          ansatz + Vector3{0, -r, 0}};
    for (int i = 0; i < 4; ++i) Baeume.Dreieck(e[i], e[(i + 1) % 4], spitze);
    Staemme.Viereck(p + Vector3{-0.2f, 0, 0}, p + Vector3{0.2f, 0, 0}, ansatz + Vector3{0.2f, 0, 0},
                    ansatz + Vector3{-0.2f, 0, 0});
  }

  std::string Text() const {
    std::string t;
    for (const TTeil* teil : {&Boden, &Schotter, &Schienen, &Bahnsteig, &Waende, &Daecher, &Baeume, &Staemme}) {
      t += teil->Text();
    }
    return t;
  }
};

// A platform event of the element's normal direction: 1 on the right, -1 on the left, 0 none.
int BahnsteigSeite(const TStreckenelement& e) {
  const TInfoEineRichtung* info = e.InfoRichtung(true);
  if (!info) return 0;
  for (const TEreignis& er : info->Ereignisse) {
    if (er.Er >= 1000007 && er.Er <= 1000009) return 1;
    if (er.Er >= 1000010 && er.Er <= 1000012) return -1;
  }
  return 0;
}

// A deterministic scatter in [0, 1).
float Streuung(int32_t n, int32_t k) {
  const uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(k) * 40503u;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

TLandschaft Landschaft(const TStrecke& s, const Vector3& bahnhof, float bahnhofRichtung) {
  TLandschaft l;
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    const TStreckenelement* e = s.Element(n);
    if (!e) continue;
    const Vector3 g = e->g, b = e->b;
    const Vector3 r = platform::gfx::normalize(Vector3{b.y - g.y, g.x - b.x, 0});  // right of the normal direction
    const Vector3 unten{0, 0, -0.6f};
    l.Boden.Viereck(g - r * 45 + unten, g + r * 45 + unten, b + r * 45 + unten, b - r * 45 + unten);
    const Vector3 bett{0, 0, -0.05f};
    l.Schotter.Viereck(g - r * 1.7f + bett, g + r * 1.7f + bett, b + r * 1.7f + bett, b - r * 1.7f + bett);
    for (float seite : {-0.75f, 0.75f}) {
      const Vector3 a = r * (seite - 0.04f), c = r * (seite + 0.04f), h{0, 0, 0.15f};
      l.Schienen.Viereck(g + a + h, g + c + h, b + c + h, b + a + h);
    }
    if (const int seite = BahnsteigSeite(*e)) {
      const Vector3 q = r * static_cast<float>(seite);
      const Vector3 h{0, 0, 0.76f};
      l.Bahnsteig.Viereck(g + q * 1.7f + h, g + q * 4.2f + h, b + q * 4.2f + h, b + q * 1.7f + h);
      l.Bahnsteig.Viereck(g + q * 1.7f + h, b + q * 1.7f + h, b + q * 1.7f + unten, g + q * 1.7f + unten);
    }
    // Trees beside the open line, now and then.
    if (!BahnsteigSeite(*e) && Streuung(n, 1) < 0.35f) {
      const float seite = Streuung(n, 2) < 0.5f ? -1.0f : 1.0f;
      const Vector3 p = g + (b - g) * Streuung(n, 3) + r * (seite * (12 + 20 * Streuung(n, 4))) + unten;
      l.Baum(p, 7 + 6 * Streuung(n, 5));
    }
  }
  // The station building and two houses behind it.
  const Vector3 q{std::sin(bahnhofRichtung), -std::cos(bahnhofRichtung), 0};
  const Vector3 vor{std::cos(bahnhofRichtung), std::sin(bahnhofRichtung), 0};
  l.Haus(bahnhof + q * 12, bahnhofRichtung, 16, 9, 6);
  l.Haus(bahnhof + q * 30 + vor * 25, bahnhofRichtung, 9, 8, 5);
  l.Haus(bahnhof + q * 32 - vor * 22, bahnhofRichtung + 0.3f, 8, 8, 5);
  return l;
}

// Writes the landscape of `modul` through the landscape file's reader and writer.
bool LandschaftSchreiben(const std::string& ordner, const char* modul, const char* datei, int32_t bahnsteigElement) {
  TStrecke s;
  Vector3 versatz;
  if (s.Laden(modul, {}, false, versatz) != XMLErgebnisOK) return false;
  const TStreckenelement* b = s.Element(bahnsteigElement);
  if (!b) return false;
  const Vector3 mitte = (b->g + b->b) * 0.5f + Vector3{0, 0, -0.6f};
  const TLandschaft l = Landschaft(s, mitte, std::atan2(b->b.y - b->g.y, b->b.x - b->g.x));
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Landschaft\" "
                           "Version=\"A.1\" MinVersion=\"A.1\"/>\n<Landschaft>\n" +
                           l.Text() + "</Landschaft>\n</Rovu>\n";
  // A name of this process's own: two generators may run at once.
  const std::filesystem::path roh =
      std::filesystem::temp_directory_path() / ("rovu_demo_landschaft_" + std::to_string(::getpid()) + ".ls3");
  if (!platform::atomicSave(roh.string(), text)) return false;

  bool ok = false;
  {
    demomodell::TDemoSzene szene;
    if (!szene.Bereit()) return false;
    TRovu3DRovuLS3Datei ls3;
    ls3.EditiermodusSetzen(true);
    ls3.LsbSchreibenModus1Setzen(true);
    TVerknuepfungsListe links;
    ok = ls3.Ls3Lesen(roh.parent_path().string() + "/", roh.filename().string(), &links) == kOK;
    ls3.Info = {};
    ls3.Info.Beschreibung = std::string("Landschaft der Demo-Strecke, ") + datei;
    ls3.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
    ok = ok && ls3.Ls3Schreiben(ordner, datei) == kOK;
    ls3.RessourcenFreigeben(&szene.Listen());
  }
  std::filesystem::remove(roh);
  return ok;
}

}  // namespace

bool DemoLandschaftSchreiben(const std::string& ordner) {
  // The stations' platform tracks: Nordheim's second platform element, Suedtal's first.
  TStrecke nord, sued;
  Vector3 v;
  if (nord.Laden("Strecken\\Demo\\Nordheim.st3", {}, false, v) != XMLErgebnisOK ||
      sued.Laden("Strecken\\Demo\\Suedtal.st3", {}, false, v) != XMLErgebnisOK) {
    return false;
  }
  const TReferenzPkt* gleisNord = nord.ReferenzPunkt(20, nord.EigeneDatei());
  const TReferenzPkt* gleisSued = sued.ReferenzPunkt(23, sued.EigeneDatei());
  if (!gleisNord || !gleisSued) return false;
  return LandschaftSchreiben(ordner, "Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Nordheim.ls3",
                             gleisNord->StrElement) &&
         LandschaftSchreiben(ordner, "Strecken\\Demo\\Suedtal.st3", "Strecken\\Demo\\Suedtal.ls3",
                             gleisSued->StrElement + 1);
}
