#include "DemoFstPult.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "DemoFstBild.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuFuehrerstandsgrafik.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuPhysikGroessen.h"

namespace pg = PhysikGroesse;

namespace {

// The desk picture is 512 x 384; element positions below are its pixels.
constexpr double kB = 512, kH = 384;
constexpr uint32_t kSchluessel = 0x00FF00FF;  // keyed out: the 3D window, around lamps and needles
constexpr uint32_t kPult = 0x004A5058;
constexpr uint32_t kRahmen = 0x002C3034;
constexpr int32_t kFensterUnten = 212;
// The LZB locomotive's window ends higher: its lamp strip lies below it.
constexpr int32_t kFensterUntenLZB = 178;

struct TSkala {
  double X, Y, Radius;
  int32_t Maximum, Schritt, ZahlSchritt;
  const char* Beschriftung;
};
constexpr TSkala kTacho{110, 300, 66, 160, 10, 20, "km/h"};
constexpr TSkala kHL{240, 282, 42, 10, 1, 2, "HL"};
constexpr TSkala kBZ{350, 282, 42, 10, 1, 2, "C"};
// The bar: its bottom right corner, height and width (the LZB locomotive's
// lies further right, beside its readouts).
constexpr int32_t kBalkenX = 462, kBalkenXLZB = 492, kBalkenY = 352, kBalkenHoehe = 120, kBalkenBreite = 20;
constexpr int32_t kLampenY = 346;
constexpr int32_t kLampenX[] = {196, 224, 252, 280, 308};
constexpr int32_t kZifferX = 340, kZifferY = 342;
// The left column beside the speedometer: the vigilance lamp with its label,
// and below it the door side selection (a picture per selection).
constexpr int32_t kSifaX = 14, kSifaY = 230;
constexpr int32_t kTuerL = 6, kTuerO = 276, kTuerR = 38, kTuerU = 292;
constexpr int32_t kUhrL = 366, kUhrO = 362, kUhrR = 430, kUhrU = 376;
// The clock's font: cells of 12 x 16 pixels, ten to a row, on a 128 x 128 texture.
constexpr int32_t kZelleB = 12, kZelleH = 16, kSchriftB = 128, kSchriftH = 128;

std::string DateiFstPult(const std::string& name) { return std::string(kPultOrdner) + name; }

// The lamps from left to right: what each shows, the quantity it shows, its
// lit picture and the label printed below it on the desk.
struct TLampe {
  const char* Name;
  uint8_t Groesse;
  const char* An;
  const char* Schild;
};
constexpr TLampe kLampenLok[] = {{"Hauptschalter", pg::Hauptschalter, "LampeBlau.bmp", "HS"},
                                 {"Fahrtrichtung vor", pg::LMFahrtrichtungVor, "LampeGruen.bmp", "vor"},
                                 {"Schleudern", pg::LMSchleudern, "LampeGelb.bmp", "Schl"},
                                 {"H-Bremse", pg::LMHBremse, "LampeRot.bmp", "HBr"},
                                 {"Sand", 0, "LampeGelb.bmp", "Sand"}};
constexpr TLampe kLampenTriebwagen[] = {{"Magnetschienenbremse", pg::LMMgBremse, "LampeRot.bmp", "Mg"},
                                        {"Fahrtrichtung vor", pg::LMFahrtrichtungVor, "LampeGruen.bmp", "vor"},
                                        // lit by the wheel-slip protection
                                        {"Schleudern", 0, "LampeGelb.bmp", "Schl"},
                                        {"H-Bremse", pg::LMHBremse, "LampeRot.bmp", "HBr"},
                                        {"Sand", 0, "LampeGelb.bmp", "Sand"}};
static_assert(std::size(kLampenLok) == std::size(kLampenX) && std::size(kLampenTriebwagen) == std::size(kLampenX));

// The locomotive's train-protection lamps in a column between the brake
// cylinder gauge and the bar.
constexpr int32_t kPZBX = 404;
constexpr int32_t kPZBY[] = {218, 248, 278, 308};
constexpr TLampe kLampenPZB[] = {{kLampePZB1000Hz, 0, "LampeGelb.bmp", "1000"},
                                 {kLampePZBO, 0, "LampeBlau.bmp", "85"},
                                 {kLampePZBM, 0, "LampeBlau.bmp", "70"},
                                 {kLampePZBU, 0, "LampeBlau.bmp", "55"}};
static_assert(std::size(kLampenPZB) == std::size(kPZBY));
// The multiple unit's computer-controlled PZB adds its 500 Hz and order
// lamps in the left column below the door selection.
constexpr int32_t kPZBLinksX = 14;
constexpr int32_t kPZBLinksY[] = {316, 348};
constexpr TLampe kLampenPZBLinks[] = {{kLampePZB500Hz, 0, "LampeRot.bmp", "500"},
                                      {kLampePZBBefehl, 0, "LampeGelb.bmp", "Bef"}};
static_assert(std::size(kLampenPZBLinks) == std::size(kPZBLinksY));

// The LZB locomotive's strip below the window: the PZB part's lamps, the
// LZB's, and the speed control's switch.
constexpr int32_t kStreifenX = 10, kStreifenAbstand = 29, kStreifenY = 182;
constexpr TLampe kLampenStreifen[] = {
    {kLampePZB1000Hz, 0, "LampeGelb.bmp", "1000"}, {kLampePZBO, 0, "LampeBlau.bmp", "85"},
    {kLampePZBM, 0, "LampeBlau.bmp", "70"},        {kLampePZBU, 0, "LampeBlau.bmp", "55"},
    {kLampePZB500Hz, 0, "LampeRot.bmp", "500"},    {kLampePZBBefehl, 0, "LampeGelb.bmp", "Bef"},
    {kLampeLZBH, 0, "LampeRot.bmp", "H"},          {kLampeLZBG, 0, "LampeGelb.bmp", "G"},
    {kLampeLZBE40, 0, "LampeGelb.bmp", "E40"},     {kLampeLZBB, 0, "LampeBlau.bmp", "B"},
    {kLampeLZBEL, 0, "LampeGelb.bmp", "EL"},       {kLampeLZBV40, 0, "LampeGelb.bmp", "V40"},
    {kLampeLZBS, 0, "LampeRot.bmp", "S"},          {kLampeLZBUe, 0, "LampeGelb.bmp", "Ue"},
    {kLampeLZBPruefen, 0, "LampeGelb.bmp", "Pr"},  {kLampeLZBEnde, 0, "LampeGelb.bmp", "Ende"},
    {kLampeAFB, 0, "LampeGruen.bmp", "AFB"}};
static_assert(kStreifenX + (std::size(kLampenStreifen) - 1) * kStreifenAbstand + 16 < kB);

// The LZB locomotive's readouts between the brake cylinder gauge and the
// bar, in the clock's font: their boxes and labels.
struct TAnzeige {
  const char* Name;
  int32_t L, O, Stellen;
  const char* Schild;
};
constexpr TAnzeige kAnzeigenLZB[] = {{kLZBZielgeschwindigkeit, 406, 222, 3, "Ziel km/h"},
                                     {kLZBAFBSoll, 406, 262, 3, "AFB km/h"},
                                     {kLZBZielweg, 400, 302, 4, "Zielweg m"}};

const TLampe* Lampen(TPultArt art) { return art == TPultArt::Triebwagen ? kLampenTriebwagen : kLampenLok; }

// Each cab has its own desk picture: the lamps' labels differ.
const char* PultDatei(TPultArt art) {
  switch (art) {
    case TPultArt::Elektrolok: return "Pult.bmp";
    case TPultArt::Triebwagen: return "PultTriebwagen.bmp";
    case TPultArt::ElektrolokLZB: return "PultLZB.bmp";
  }
  return "Pult.bmp";
}

int32_t FensterUnten(TPultArt art) { return art == TPultArt::ElektrolokLZB ? kFensterUntenLZB : kFensterUnten; }
int32_t BalkenX(TPultArt art) { return art == TPultArt::ElektrolokLZB ? kBalkenXLZB : kBalkenX; }

// A lamp's socket with its label below.
void Fassung(TDemoBild& b, const TLampe& l, int32_t x, int32_t y, int32_t schildAbstand) {
  b.Kreis(x + 8, y + 8, 11, 0x00303438);
  b.Text(l.Schild, x + 8, y + schildAbstand, 1, 0x00D8D8D8);
}

bool Pult(const std::string& ordner, TPultArt art) {
  TDemoBild b(512, 384, kPult);
  const int32_t fensterUnten = FensterUnten(art), balkenX = BalkenX(art);
  b.Rechteck(0, 0, 512, fensterUnten, kRahmen);
  b.Rechteck(12, 10, 500, fensterUnten - 10, kSchluessel);
  b.Rechteck(250, 10, 262, fensterUnten - 10, kRahmen);  // the middle pillar
  b.Rechteck(0, fensterUnten - 4, 512, fensterUnten, 0x00202428);
  for (const TSkala& s : {kTacho, kHL, kBZ}) b.Skala(s.X, s.Y, s.Radius, s.Maximum, s.Schritt, s.ZahlSchritt, s.Beschriftung);
  // The bar's slot with a tick per segment.
  b.Rechteck(balkenX - kBalkenBreite - 4, kBalkenY - kBalkenHoehe - 4, balkenX + 4, kBalkenY + 4, 0x00202428);
  for (int i = 0; i <= 10; ++i) {
    const int32_t y = kBalkenY - i * kBalkenHoehe / 10;
    b.Rechteck(balkenX + 6, y, balkenX + (i % 5 == 0 ? 14 : 10), y + 1, 0x00D0D0D0);
  }
  for (size_t i = 0; i < std::size(kLampenX); ++i) {
    b.Kreis(kLampenX[i] + 8, kLampenY + 8, 11, 0x00303438);
    b.Text(Lampen(art)[i].Schild, kLampenX[i] + 8, kLampenY + 26, 1, 0x00D8D8D8);
  }
  b.Kreis(kSifaX + 8, kSifaY + 8, 11, 0x00303438);
  b.Text("Sifa", kSifaX + 8, kSifaY + 26, 1, 0x00D8D8D8);
  b.Rechteck(kTuerL - 3, kTuerO - 3, kTuerR + 3, kTuerU + 3, 0x00101010);
  b.Text("Tueren", (kTuerL + kTuerR) / 2, kTuerU + 12, 1, 0x00D8D8D8);
  if (art != TPultArt::ElektrolokLZB) {
    for (size_t i = 0; i < std::size(kPZBY); ++i) Fassung(b, kLampenPZB[i], kPZBX, kPZBY[i], 24);
  }
  if (art == TPultArt::Triebwagen) {
    for (size_t i = 0; i < std::size(kPZBLinksY); ++i) Fassung(b, kLampenPZBLinks[i], kPZBLinksX, kPZBLinksY[i], 24);
  }
  if (art == TPultArt::ElektrolokLZB) {
    b.Rechteck(0, fensterUnten, 512, kFensterUnten, 0x00202428);
    for (size_t i = 0; i < std::size(kLampenStreifen); ++i) {
      Fassung(b, kLampenStreifen[i], kStreifenX + int32_t(i) * kStreifenAbstand, kStreifenY, 24);
    }
    for (const TAnzeige& a : kAnzeigenLZB) {
      const int32_t r = a.L + a.Stellen * kZelleB;
      b.Rechteck(a.L - 3, a.O - 3, r + 3, a.O + kZelleH + 3, 0x00101010);
      b.Text(a.Schild, (a.L + r) / 2, a.O + kZelleH + 10, 1, 0x00D8D8D8);
    }
    b.Text("Zielweg", balkenX - kBalkenBreite / 2, kBalkenY + 14, 1, 0x00D8D8D8);
  }
  b.Rechteck(kZifferX - 3, kZifferY - 3, kZifferX + 19, kZifferY + 27, 0x00101010);
  b.Text("Stufe", kZifferX + 8, kZifferY - 10, 1, 0x00D8D8D8);
  b.Rechteck(kUhrL - 3, kUhrO - 3, kUhrR + 3, kUhrU + 3, 0x00101010);
  return b.Speichern(ordner, DateiFstPult(PultDatei(art)));
}

// The speedometer needle, pointing up from the pivot in the middle row, with
// a short tail and the hub.
bool Zeiger(const std::string& ordner) {
  TDemoBild b(16, 128, kSchluessel);
  b.Linie(8, 6, 8, 64, 3.2, 0x00D02010);
  b.Linie(8, 64, 8, 82, 4.5, 0x00D02010);
  b.Kreis(8, 64, 6, 0x00202020);
  return b.Speichern(ordner, DateiFstPult("Zeiger.bmp"));
}

// One segment of the bar and the gap after it.
bool Segment(const std::string& ordner) {
  TDemoBild b(16, 16, kSchluessel);
  b.Rechteck(0, 0, 12, 16, 0x0040D040);
  return b.Speichern(ordner, DateiFstPult("Segment.bmp"));
}

const std::pair<const char*, uint32_t> kLampen[] = {
    {"LampeAus.bmp", 0x00505050}, {"LampeGelb.bmp", 0x00FFD020}, {"LampeRot.bmp", 0x00FF3020},
    {"LampeBlau.bmp", 0x006080FF}, {"LampeGruen.bmp", 0x0030E040}};

bool Lampen(const std::string& ordner) {
  bool ok = true;
  for (const auto& [name, farbe] : kLampen) {
    // The bottom left pixel lies outside the lamp: it is the key colour.
    TDemoBild b(16, 16, kSchluessel);
    b.Kreis(8, 8, 7.5, 0x00181818);
    b.Kreis(8, 8, 6, farbe);
    b.Kreis(6, 6, 2, farbe | 0x00404040);
    ok = b.Speichern(ordner, DateiFstPult(name)) && ok;
  }
  return ok;
}

// The door side selection: "L" and "R" on a dark field, a selected side lit.
bool Tuerseiten(const std::string& ordner) {
  bool ok = true;
  for (int wahl = 0; wahl <= 3; ++wahl) {
    TDemoBild b(kTuerR - kTuerL, kTuerU - kTuerO, 0x00101010);
    const int32_t mitte = (kTuerR - kTuerL) / 2;
    if (wahl & 1) b.Rechteck(0, 0, mitte - 1, kTuerU - kTuerO, 0x00FFD020);
    if (wahl & 2) b.Rechteck(mitte + 1, 0, kTuerR - kTuerL, kTuerU - kTuerO, 0x00FFD020);
    b.Text("L", mitte / 2, 8, 1, wahl & 1 ? 0x00101010 : 0x00808080);
    b.Text("R", mitte + mitte / 2, 8, 1, wahl & 2 ? 0x00101010 : 0x00808080);
    ok = b.Speichern(ordner, DateiFstPult("Tueren" + std::to_string(wahl) + ".bmp")) && ok;
  }
  return ok;
}

bool Ziffern(const std::string& ordner) {
  bool ok = true;
  for (int z = 0; z <= 9; ++z) {
    TDemoBild b(16, 24, 0x00101010);
    b.Text(std::to_string(z), 8, 12, 2, 0x00FF9020);
    ok = b.Speichern(ordner, DateiFstPult("Ziffer" + std::to_string(z) + ".bmp")) && ok;
  }
  return ok;
}

// The clock's font: white glyphs on transparent ground, and the font file
// with the glyph rectangles (characters 32 to 127; those without a picture
// have none).
bool Schrift(const std::string& ordner) {
  TDemoBild b(kSchriftB, kSchriftH, 0x00000000);
  TD3DRovuFont f;
  f.Glyphen.assign(96, TD3DRovuFont::TGlyphe{});
  const std::string& zeichen = TDemoBild::Zeichenvorrat();
  if (zeichen.size() > size_t(10 * (kSchriftH / kZelleH))) return false;  // more characters than cells
  for (size_t i = 0; i < zeichen.size(); ++i) {
    const int32_t x = int32_t(i % 10) * kZelleB, y = int32_t(i / 10) * kZelleH;
    b.Text(std::string(1, zeichen[i]), x + kZelleB / 2, y + kZelleH / 2, 2, 0xFFFFFFFF);
    f.Glyphen[size_t(zeichen[i] - 32)] = {float(x) / kSchriftB, float(y) / kSchriftH, float(x + kZelleB) / kSchriftB,
                                          float(y + kZelleH) / kSchriftH};
  }
  f.FontHoehe = kZelleH;
  f.FontFlags = SchriftFlag::FesterVorschub;
  f.FontSkalierungsfaktor = 1;
  f.Datei.Dateiname = DateiFstPult("Ziffern.png");
  f.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return b.Speichern(ordner, DateiFstPult("Ziffern.png"), true) &&
         f.SpeichernDatei(ordner, DateiFstPult("Ziffern.font.xml"), nullptr) == XMLErgebnisOK;
}

std::unique_ptr<TFstTexture> Textur(const std::string& name, uint8_t modus) {
  auto t = std::make_unique<TFstTexture>();
  auto e = std::make_unique<TFstEinzeltextur>();
  e->Datei.Dateiname = DateiFstPult(name);
  e->Transparent = modus;
  e->TransFarbe = modus == 1 ? kSchluessel : 0;
  t->Einzeltexturen.push_back(std::move(e));
  return t;
}

float AnteilX(double x) { return static_cast<float>(x / kB); }
float AnteilY(double y) { return static_cast<float>(y / kH); }

// An indicator over the pixel rectangle (l, o) - (r, u) of the desk picture.
TMelderDX& Melder(TFuehrerstandsgrafik& g, const std::string& name, uint8_t groesse, double l, double o, double r,
                  double u) {
  auto m = std::make_unique<TMelderDX>();
  m->Name = name;
  m->PhysikGroesse = groesse;
  m->Farbe = 0xFFFFFFFF;
  m->PunktSetzen(0, AnteilX(l), AnteilY(o));
  m->PunktSetzen(1, AnteilX(l), AnteilY(u));
  m->PunktSetzen(2, AnteilX(r), AnteilY(u));
  m->PunktSetzen(3, AnteilX(r), AnteilY(o));
  TMelderDX& ref = *m;
  g.Elemente.push_back(std::move(m));
  return ref;
}

TZeigerStuetzpunkt Stuetzpunkt(double wert, double winkel, double laenge, double breite, uint32_t farbe,
                               double dx = 0, double dy = 0) {
  TZeigerStuetzpunkt s;
  s.Wert = static_cast<float>(wert);
  s.Winkel = static_cast<float>(winkel);
  s.Laenge = static_cast<float>(laenge / kB);
  s.Breite = static_cast<float>(breite / kB);
  s.Farbe = farbe;
  s.X = static_cast<float>(dx / kB);
  s.Y = static_cast<float>(dy / kB);  // offsets are fractions of the width on both axes
  return s;
}

// A round gauge on one of the dials: from the scale's start to its end.
TZeigerinstrumentDX& Rundinstrument(TFuehrerstandsgrafik& g, const std::string& name, uint8_t groesse, float faktor,
                                    const TSkala& s, double laenge, double breite, uint32_t farbe) {
  auto z = std::make_unique<TZeigerinstrumentDX>();
  z->Name = name;
  z->PhysikGroesse = groesse;
  z->Faktor = faktor;
  z->Traegheit = 1;
  z->X1 = AnteilX(s.X);
  z->Y1 = AnteilY(s.Y);
  z->Stuetzpunkte = {Stuetzpunkt(0, kSkalaStart, laenge, breite, farbe),
                     Stuetzpunkt(s.Maximum, kSkalaStart + kSkalaBereich, laenge, breite, farbe)};
  TZeigerinstrumentDX& ref = *z;
  g.Elemente.push_back(std::move(z));
  return ref;
}

std::unique_ptr<TFuehrerstandsgrafik> Grafik(const std::string& name, int32_t richtung, int32_t nummer,
                                             platform::gfx::Vector3 auge) {
  auto g = std::make_unique<TFuehrerstandsgrafik>();
  g->GrafikName = name;
  g->FtdHauptrichtung = richtung;
  g->FtdLfdNr = nummer;
  g->Augpunkt = auge;
  g->Blickpunkt = {auge.x + 40, auge.y, auge.z - 0.6f};
  g->Oben = {auge.x, auge.y, auge.z + 10};
  g->Einstellungen.RenderFlags.TexVoreinstellung = 2;  // day and night
  return g;
}

}  // namespace

bool DemoFstBilderSchreiben(const std::string& ordner) {
  bool ok = Pult(ordner, TPultArt::Elektrolok);
  ok = Pult(ordner, TPultArt::Triebwagen) && ok;
  ok = Pult(ordner, TPultArt::ElektrolokLZB) && ok;
  ok = Zeiger(ordner) && ok;
  ok = Segment(ordner) && ok;
  ok = Lampen(ordner) && ok;
  ok = Tuerseiten(ordner) && ok;
  ok = Ziffern(ordner) && ok;
  ok = Schrift(ordner) && ok;
  return ok;
}

std::unique_ptr<TFuehrerstandsgrafik> DemoPult(TPultArt art) {
  const bool lok = art != TPultArt::Triebwagen, lzb = art == TPultArt::ElektrolokLZB;
  auto g = Grafik("Führerstand", 0, 0, {-2.0f, 0.0f, 3.3f});
  TMelderDX& hg = Melder(*g, "Pult", pg::Hintergrundbild, 0, 0, kB, kH);
  hg.Texturen.push_back(Textur(PultDatei(art), 1));
  hg.Dunkelfarbe = 0xFF303040;
  TMelderDX& fenster = Melder(*g, "3D-Fenster", pg::Fenster3D, 0, 0, kB, FensterUnten(art));
  fenster.Texturen.push_back(Textur(PultDatei(art), 1));
  // The permitted speed's needle lies below the speedometer's, its red tip
  // reaching beyond it.
  if (lzb) Rundinstrument(*g, kLZBSollgeschwindigkeit, pg::KeineFunktion, 3.6f, kTacho, 64, 3, 0xFFE02020);

  TZeigerinstrumentDX& tacho =
      Rundinstrument(*g, "Tacho", pg::Geschwindigkeit, 3.6f, kTacho, 59, 59 * 2.0 * 16 / 128, 0xFFFFFFFF);
  tacho.Texturen.push_back(Textur("Zeiger.bmp", 1));
  Rundinstrument(*g, "Hauptluftleitung", pg::DruckHauptluftleitung, 1, kHL, 36, 3, 0xFF101010);
  Rundinstrument(*g, "Bremszylinder", pg::DruckBremszylinder, 1, kBZ, 36, 3, 0xFFC02020);

  // Motor current of the locomotive, engine speed of the multiple unit; the
  // LZB's target distance up to 4 km.
  auto balken = std::make_unique<TZeigerinstrumentDX>();
  balken->Name = lzb ? kLZBZielwegBalken : lok ? "Motorstrom" : "Motordrehzahl";
  balken->PhysikGroesse = lzb ? pg::KeineFunktion : lok ? pg::Motorstrom : pg::Motordrehzahl;
  balken->Zeigertyp = 1;
  balken->Segmente = 10;
  balken->Traegheit = 1;
  balken->X1 = AnteilX(BalkenX(art));
  balken->Y1 = AnteilY(kBalkenY);
  const double maximum = lzb ? 4000 : lok ? 1000 : 2500;
  const double halb = std::numbers::pi / 2;  // the bar's width lies to the left
  balken->Stuetzpunkte = {Stuetzpunkt(0, halb, kBalkenBreite, 0, 0xFFFFFFFF),
                          Stuetzpunkt(maximum, halb, kBalkenBreite, 0, 0xFFFFFFFF, 0, -kBalkenHoehe)};
  balken->Texturen.push_back(Textur("Segment.bmp", 1));
  g->Elemente.push_back(std::move(balken));

  // The clock lies before the lamps in the list, so they are drawn after a
  // text in its font.
  TMelderDX& uhr = Melder(*g, "Uhr", pg::LMUhrzeitDigital, kUhrL, kUhrO, kUhrR, kUhrU);
  uhr.Font.Dateiname = DateiFstPult("Ziffern.font.xml");
  uhr.Vorkomma = 8;
  uhr.Farbe = uhr.Dunkelfarbe = 0xFFFF9020;
  if (lzb) {
    for (const TAnzeige& a : kAnzeigenLZB) {
      TMelderDX& m = Melder(*g, a.Name, pg::KeineFunktion, a.L, a.O, a.L + a.Stellen * kZelleB, a.O + kZelleH);
      m.Font.Dateiname = DateiFstPult("Ziffern.font.xml");
      m.Vorkomma = a.Stellen;
      m.Faktor = a.Name == std::string(kLZBZielweg) ? 1.0f : 3.6f;
      m.Farbe = m.Dunkelfarbe = 0xFFFF9020;
    }
  }
  const auto lampe = [&g](const TLampe& l, double x, double y) {
    TMelderDX& m = Melder(*g, l.Name, l.Groesse, x, y, x + 16, y + 16);
    m.MaxBildNr = 1;
    m.Texturen.push_back(Textur("LampeAus.bmp", 2));
    m.Texturen.push_back(Textur(l.An, 2));
  };
  for (size_t i = 0; i < std::size(kLampenX); ++i) lampe(Lampen(art)[i], kLampenX[i], kLampenY);
  if (lzb) {
    for (size_t i = 0; i < std::size(kLampenStreifen); ++i) {
      lampe(kLampenStreifen[i], kStreifenX + double(i) * kStreifenAbstand, kStreifenY);
    }
  } else {
    for (size_t i = 0; i < std::size(kPZBY); ++i) lampe(kLampenPZB[i], kPZBX, kPZBY[i]);
  }
  if (!lok) {
    for (size_t i = 0; i < std::size(kPZBLinksY); ++i) lampe(kLampenPZBLinks[i], kPZBLinksX, kPZBLinksY[i]);
  }
  // Lamp and door selection are shown by their cab functions, not by a quantity.
  TMelderDX& sifa = Melder(*g, "Sifa", pg::KeineFunktion, kSifaX, kSifaY, kSifaX + 16, kSifaY + 16);
  sifa.MaxBildNr = 1;
  sifa.Texturen.push_back(Textur("LampeAus.bmp", 2));
  sifa.Texturen.push_back(Textur("LampeGelb.bmp", 2));
  TMelderDX& tueren = Melder(*g, "Tueren", pg::KeineFunktion, kTuerL, kTuerO, kTuerR, kTuerU);
  tueren.MaxBildNr = 3;
  for (int wahl = 0; wahl <= 3; ++wahl) tueren.Texturen.push_back(Textur("Tueren" + std::to_string(wahl) + ".bmp", 0));
  TMelderDX& ziffer = Melder(*g, kFahrstufenanzeige, pg::KeineFunktion, kZifferX, kZifferY, kZifferX + 16, kZifferY + 24);
  ziffer.MaxBildNr = 9;
  for (int z = 0; z <= 9; ++z) ziffer.Texturen.push_back(Textur("Ziffer" + std::to_string(z) + ".bmp", 0));
  return g;
}

std::unique_ptr<TFuehrerstandsgrafik> DemoStreckenblick() {
  auto g = Grafik("Streckenblick", 1, 1, {-1.0f, 0.0f, 4.0f});
  Melder(*g, "3D-Fenster", pg::Fenster3D, 0, 0, kB, kH);
  return g;
}
