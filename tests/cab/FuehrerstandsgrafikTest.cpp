// The cab picture: file form, layout around the 3D window, cover links, hit
// test, the incremental drawing passes, and the text indicator function.
#include "cab/RovuFuehrerstandsgrafik.h"

#include <gtest/gtest.h>

#include "FstGrafikTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"

namespace {

using fsttest::TFstGrafikTestLauf;
using fsttest::TFstTestLauf;
namespace gfx = platform::gfx;

TEST(Fuehrerstandsgrafik, TheLayoutKeepsThePicturesAspectAroundThe3DWindow) {
  const struct {
    uint8_t flags;
    int32_t w, h;
    float aspekt;
    std::array<int32_t, 4> bereich;  // width, height, left, top
    std::array<int32_t, 4> fenster;
  } faelle[] = {
      {98, 1280, 720, 0.75f, {960, 720, 0, 0}, {0, 0, 960, 360}},        // too wide, left
      {98, 800, 800, 0.75f, {800, 600, 0, 100}, {0, 0, 800, 300}},       // too narrow, middle
      {0x40 | 16, 1280, 720, 0.75f, {960, 720, 160, 0}, {0, 0, 960, 360}},
      {0x40 | 8, 1280, 720, 0.75f, {960, 720, 320, 0}, {0, 0, 960, 360}},
      {0x40 | 1, 800, 800, 0.75f, {800, 600, 0, 200}, {0, 0, 800, 300}},
      {0x40 | 4, 800, 800, 0.75f, {800, 600, 0, 0}, {0, 0, 800, 300}},
      {0x40, 800, 800, 0.75f, {800, 600, 3, 4}, {0, 0, 800, 300}},      // no position bit: kept
      {98, 800, 800, 0.0f, {800, 800, 5, 7}, {0, 0, 800, 400}},         // no aspect known: fills
      {0, 1280, 720, 0.75f, {1280, 720, 5, 7}, {0, 0, 1280, 360}},      // aspect not kept
  };
  for (const auto& f : faelle) {
    TFuehrerstandsgrafik g;
    g.Seitenverhaeltnis = f.aspekt;
    g.Fensteranteile = {0, 0, 1, 0.5f};
    g.Einstellungen.Links = 3;
    g.Einstellungen.Oben = 4;
    g.Anordnen(f.flags, f.w, f.h, 5, 7);
    EXPECT_EQ(g.Zeichenbereich(), f.bereich) << int(f.flags) << " " << f.w << "x" << f.h;
    EXPECT_EQ(g.Bildausschnitt(), f.fenster) << int(f.flags) << " " << f.w << "x" << f.h;
  }
  // Without a 3D-window element the corners are those of the picture.
  TFuehrerstandsgrafik g;
  g.Anordnen(0, 640, 480, 10, 20);
  EXPECT_EQ(g.Fenster3DPunkt1(), (std::array<int32_t, 2>{10, 20}));
  EXPECT_EQ(g.Fenster3DPunkt2(0), (std::array<int32_t, 2>{10, 500}));
  EXPECT_EQ(g.Grafikbereich(), (std::array<int32_t, 4>{1024, 768, 10, 20}));
}

TEST(Fuehrerstandsgrafik, AnOldFileTurnsTheViewpointsAxes) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "",
             "<Grafik><Grunddaten EyeX=\"1\" EyeY=\"2\" EyeZ=\"3\" LookAtX=\"4\" LookAtY=\"5\" LookAtZ=\"6\" "
             "UpX=\"0\" UpY=\"1\" UpZ=\"0\" FtdHauptrichtung=\"2\"/></Grafik>\n",
             "A.0");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);  // the direction is not read from old files
  const auto blick = fst.Blickpunkt();
  EXPECT_EQ(blick[0], (platform::gfx::Vector3{3, -1, 2}));
  EXPECT_EQ(blick[1], (platform::gfx::Vector3{6, -4, 5}));
  EXPECT_EQ(blick[2], (platform::gfx::Vector3{0, 0, 1}));
}

TEST(Fuehrerstandsgrafik, ThePictureIsWrittenInTheCurrentFormAndReadBack) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "",
             "<Grafik><RenderFlags TexVoreinstellung=\"2\"/>"
             "<Grunddaten GrafikName=\"Vorn\" FtdHauptrichtung=\"1\" FtdLfdNr=\"1\"><p X=\"1\" Y=\"2\" Z=\"3\"/></Grunddaten>"
             "<Melder InstrName=\"Lampe\" PhysikGroesse=\"29\" MaxBildNr=\"1\" Farbe=\"0FFFFFFFF\" MinWert=\"-1\">"
             "<InstrPkt1 X=\"0.1\" Y=\"0.2\"/><InstrPkt3 X=\"0.3\" Y=\"0.4\"/>"
             "<FstTextur TexRight=\"16\"><EinzelTextur Transparent=\"1\" TransFarbe=\"000FF00FF\">"
             "<Datei Dateiname=\"Fst\\aus.bmp\"/></EinzelTextur></FstTextur>"
             "<Ueberdeckend InstrName=\"Tacho\"/><Font Dateiname=\"Ziffern.font.xml\"/></Melder>"
             "<Zeigerinstrument InstrName=\"Tacho\" Zeigertyp=\"1\" Segmente=\"8\" Traegheit=\"0.5\">"
             "<ZeigerStuetzpunkt ZeigerWert=\"44.5\" ZeigerWinkel=\"1.25\" ZeigerFarbe=\"0FF00FF00\"/>"
             "</Zeigerinstrument><Unbekannt/></Grafik>\n");
  fst.AnsichtWechseln(1);
  fst.Aktivieren();
  fst.AnsichtWechseln(1);
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  ASSERT_EQ(fst.AktuelleGrafik->Elemente.size(), 2u);
  ASSERT_EQ(fst.SpeichernDatei(lauf.Ordner.path().string() + "/", "neu.ftd", nullptr), 0u);
  const std::string text = testsupport::readFile(lauf.Ordner / "neu.ftd");
  EXPECT_NE(text.find("<Grunddaten GrafikName=\"Vorn\" FtdHauptrichtung=\"1\" FtdLfdNr=\"1\">"), std::string::npos)
      << text;
  TFuehrerstand neu;
  neu.DateiLaden("neu.ftd");
  neu.Aktivieren();
  neu.AnsichtWechseln(1);
  ASSERT_NE(neu.AktuelleGrafik, nullptr);
  const TFuehrerstandsgrafik& g = *neu.AktuelleGrafik;
  EXPECT_EQ(g.GrafikName, "Vorn");
  EXPECT_EQ(g.Augpunkt, (platform::gfx::Vector3{1, 2, 3}));
  EXPECT_EQ(g.Einstellungen.RenderFlags.TexVoreinstellung, 2);
  ASSERT_EQ(g.Elemente.size(), 2u);
  const auto& m = dynamic_cast<const TMelderDX&>(*g.Elemente[0]);
  EXPECT_EQ(m.Name, "Lampe");
  EXPECT_EQ(m.PhysikGroesse, 29);
  EXPECT_EQ(m.Farbe, 0xFFFFFFFFu);
  EXPECT_EQ(m.FMinWert, -1.0f);
  EXPECT_FLOAT_EQ(m.Punkt(2).X, 0.3f);
  EXPECT_EQ(m.Font.Dateiname, "Ziffern.font.xml");
  EXPECT_EQ(m.Ueberdeckend, (std::vector<std::string>{"Tacho"}));
  ASSERT_EQ(m.Texturen.size(), 1u);
  EXPECT_EQ(m.Texturen[0]->TexRight, 16.0f);
  ASSERT_EQ(m.Texturen[0]->Einzeltexturen.size(), 1u);
  EXPECT_EQ(m.Texturen[0]->Einzeltexturen[0]->Datei.Dateiname, "Fst\\aus.bmp");
  EXPECT_EQ(m.Texturen[0]->Einzeltexturen[0]->TransFarbe, 0x00FF00FFu);
  const auto& z = dynamic_cast<const TZeigerinstrumentDX&>(*g.Elemente[1]);
  EXPECT_EQ(z.Zeigertyp, 1);
  EXPECT_EQ(z.Segmente, 8);
  EXPECT_EQ(z.Traegheit, 0.5f);
  ASSERT_EQ(z.Stuetzpunkte.size(), 1u);
  EXPECT_EQ(z.Stuetzpunkte[0].Wert, 44.5f);
  EXPECT_EQ(z.Stuetzpunkte[0].Farbe, 0xFF00FF00u);
}

TEST(Fuehrerstandsgrafik, CoverLinksFindTheBottomElementsAndCutCycles) {
  TFstGrafikTestLauf lauf;
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  lauf.Laden(fst, "",
             "<Grafik>"
             "<Melder InstrName=\"A\"><Ueberdeckend InstrName=\"B\"/></Melder>"
             "<Melder InstrName=\"B\"><Ueberdeckend InstrName=\"A\"/></Melder>"
             "<Melder InstrName=\"C\"><Ueberdeckend InstrName=\"D\"/><Ueberdeckend InstrName=\"niemand\"/></Melder>"
             "<Melder InstrName=\"D\"/>"
             "</Grafik>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  TFuehrerstandsgrafik& g = *fst.AktuelleGrafik;
  ASSERT_EQ(g.Unterste.size(), 1u);
  EXPECT_EQ(g.Unterste[0]->Name, "C");
  EXPECT_EQ(g.Elemente[3]->Dahinter, (std::vector<TInstrument*>{g.Elemente[2].get()}));
  fst.HintergrundZeichnen();
  EXPECT_TRUE(meldungen.Enthaelt("Endlos-Überdeckung im Führerstand"));
  const size_t berichte = meldungen.Anzahl();
  fst.Zeichnen();
  EXPECT_GT(meldungen.Anzahl(), berichte);  // once per walk and frame, and the frame ends
  // Many elements that all name each other: every walk ends at once (each
  // element is entered once per walk) and reports the cycle once.
  std::string dicht = "<Grafik>";
  for (int i = 0; i < 30; ++i) {
    dicht += "<Melder InstrName=\"M" + std::to_string(i) + "\">";
    for (int j = 0; j < 30; ++j) dicht += "<Ueberdeckend InstrName=\"M" + std::to_string(j) + "\"/>";
    dicht += "</Melder>";
  }
  TFuehrerstand dichter;
  lauf.Laden(dichter, "", dicht + "</Grafik>\n");
  dichter.Aktivieren();
  ASSERT_NE(dichter.AktuelleGrafik, nullptr);
  const size_t vorDicht = meldungen.Anzahl();
  dichter.AllesNeuZeichnen();
  dichter.HintergrundZeichnen();
  dichter.Zeichnen();
  EXPECT_EQ(meldungen.Anzahl() - vorDicht, 30u * 3);  // one per marking walk: in front and behind, behind again
  // Without a device nothing is drawn and nothing reported.
  ZentralObjekt->D3Device = nullptr;
  const size_t ohne = meldungen.Anzahl();
  fst.HintergrundZeichnen();
  fst.Zeichnen();
  EXPECT_EQ(meldungen.Anzahl(), ohne);
  ZentralObjekt->D3Device = lauf.Device.get();
}

TEST(Fuehrerstandsgrafik, AClickHitsTheLaterOfTwoElements) {
  TFstGrafikTestLauf lauf;
  TFuehrerstand fst;
  const std::string viereck = "<InstrPkt1 X=\"0.1\" Y=\"0.1\"/><InstrPkt2 X=\"0.1\" Y=\"0.5\"/>"
                              "<InstrPkt3 X=\"0.5\" Y=\"0.5\"/><InstrPkt4 X=\"0.5\" Y=\"0.1\"/>";
  lauf.Laden(fst, "<Sander NameSchalter=\"Oben\"/>\n",
             "<Grafik><Melder InstrName=\"Unten\" MaxBildNr=\"1\">" + viereck + "</Melder><Melder InstrName=\"Oben\" MaxBildNr=\"1\">" +
                 viereck + "</Melder></Grafik>\n");
  fst.Aktivieren();
  fst.Anordnen(0, 200, 100, 50, 10);
  TFuehrerstandsgrafik& g = *fst.AktuelleGrafik;
  EXPECT_EQ(g.ElementAnPunkt(50 + 60, 10 + 30), g.Elemente[1].get());
  EXPECT_EQ(g.ElementAnPunkt(60, 30), nullptr);  // the point is in window pixels
  fst.MausEingabe(50 + 60, 10 + 30, true, true);
  EXPECT_EQ(dynamic_cast<TMelderDX&>(*g.Elemente[1]).Bild, 1);  // the sander's indicator
  EXPECT_EQ(dynamic_cast<TMelderDX&>(*g.Elemente[0]).Bild, 0);
}

// A panel of 256 x 192: background (quantity 40) with a magenta 3D window in
// its upper half, the 3D-window indicator, two lamps red/green.
class Zeichnen : public ::testing::Test {
 protected:
  void SetUp() override {
    lauf_.BmpSchreiben("Fst\\hg.bmp", 64, 48, [](uint32_t, uint32_t y) { return y < 24 ? 0x00FF00FFu : 0x00404040u; });
    lauf_.BmpSchreiben("Fst\\rot.bmp", 8, 8, [](uint32_t, uint32_t) { return 0x00FF0000u; });
    lauf_.BmpSchreiben("Fst\\gruen.bmp", 8, 8, [](uint32_t, uint32_t) { return 0x0000FF00u; });
    const std::string hg = "<FstTextur><EinzelTextur Transparent=\"1\" TransFarbe=\"000FF00FF\">"
                           "<Datei Dateiname=\"Fst\\hg.bmp\"/></EinzelTextur></FstTextur>";
    const auto tex = [](const char* datei) {
      return std::string("<FstTextur><EinzelTextur><Datei Dateiname=\"Fst\\") + datei + "\"/></EinzelTextur></FstTextur>";
    };
    const auto viereck = [](float l, float o, float r, float u) {
      const auto p = [](int n, float x, float y) {
        return "<InstrPkt" + std::to_string(n) + " X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"/>";
      };
      return p(1, l, o) + p(2, l, u) + p(3, r, u) + p(4, r, o);
    };
    lauf_.Laden(fst_, "",
                "<Grafik><RenderFlags TexVoreinstellung=\"2\"/>"
                "<Melder InstrName=\"HG\" PhysikGroesse=\"40\" DunkelFarbe=\"0FF000000\" Farbe=\"0FFFFFFFF\">" +
                    viereck(0, 0, 1, 1) + hg + "</Melder>" + "<Melder InstrName=\"3D\" PhysikGroesse=\"22\">" +
                    viereck(0, 0, 1, 0.5f) + hg + "</Melder>" +
                    "<Melder InstrName=\"Lampe\" MaxBildNr=\"1\" Farbe=\"0FFFFFFFF\">" + viereck(0.1f, 0.6f, 0.3f, 0.8f) +
                    tex("rot.bmp") + tex("gruen.bmp") + "</Melder>" +
                    "<Melder InstrName=\"Zwei\" MaxBildNr=\"1\" Farbe=\"0FFFFFFFF\">" + viereck(0.6f, 0.6f, 0.8f, 0.8f) +
                    tex("rot.bmp") + tex("gruen.bmp") + "</Melder></Grafik>\n");
    fst_.Aktivieren();
    ASSERT_NE(fst_.AktuelleGrafik, nullptr);
    fst_.Anordnen(98, 256, 192, 0, 0);
  }

  // One frame as the frame routine draws it; the scene is a blue fill of the 3D window.
  void Bild() { lauf_.BildZeichnen(fst_, 0xFF0000FFu); }

  TFstGrafikTestLauf lauf_;
  TFuehrerstand fst_;
};

TEST_F(Zeichnen, ThePanelFramesThe3DWindowAndOnlyChangedElementsAreDrawnAgain) {
  const TFuehrerstandsgrafik& g = *fst_.AktuelleGrafik;
  EXPECT_FLOAT_EQ(g.Seitenverhaeltnis, 0.75f);
  EXPECT_EQ(fst_.Zeichenbereich(), (std::array<int32_t, 4>{256, 192, 0, 0}));
  EXPECT_EQ(fst_.Bildausschnitt(), (std::array<int32_t, 4>{0, 0, 256, 96}));
  EXPECT_EQ(fst_.Fenster3DPunkt2(0), (std::array<int32_t, 2>{0, 96}));
  lauf_.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  fst_.AllesNeuZeichnen();
  Bild();
  auto b = lauf_.Bild();
  EXPECT_EQ(lauf_.Pixel(b, 128, 40), 0x0000FFu);   // the scene through the window
  EXPECT_EQ(lauf_.Pixel(b, 128, 180), 0x404040u);  // the desk
  EXPECT_EQ(lauf_.Pixel(b, 51, 134), 0xFF0000u);   // both lamps off
  EXPECT_EQ(lauf_.Pixel(b, 179, 134), 0xFF0000u);
  // Paint over both lamps; then only the one that changed is drawn again.
  const gfx::Rect flecken[] = {{30, 120, 70, 150}, {160, 120, 200, 150}};
  lauf_.Device->clear(gfx::ClearFlag::Target, 0xFFFFFFFFu, 1.0f, 0, flecken, 2);
  TPhysikGroessen groessen{};
  fst_.GroessenUebergeben(groessen, 0);
  dynamic_cast<TMelderDX&>(*fst_.AktuelleGrafik->Elemente[2]).WertSetzen("@@", 1);
  Bild();
  b = lauf_.Bild();
  EXPECT_EQ(lauf_.Pixel(b, 51, 134), 0x00FF00u);
  EXPECT_EQ(lauf_.Pixel(b, 179, 134), 0xFFFFFFu);  // untouched since the last frame
  EXPECT_EQ(lauf_.Pixel(b, 128, 40), 0x0000FFu);
  // Dusk: the background fades to its dark colour; the lamps keep theirs.
  EXPECT_TRUE(fst_.HelligkeitSetzen(0.0f));
  fst_.AllesNeuZeichnen();
  Bild();
  b = lauf_.Bild();
  EXPECT_EQ(lauf_.Pixel(b, 128, 180), 0x000000u);
  EXPECT_EQ(lauf_.Pixel(b, 51, 134), 0x00FF00u);
}

// The scene is drawn only where the frame of the 3D window lets it show:
// the frame's opaque border hides the rest, and the picture is the same as
// with the scene drawn over the whole window.
TEST(Zeichnen3DFenster, TheSceneLimitedToTheFramesOpeningGivesTheSamePicture) {
  TFstGrafikTestLauf lauf;
  ASSERT_TRUE(lauf.Device);
  // The window (upper half) has a grey border of four texels and a pillar;
  // magenta is transparent.
  lauf.BmpSchreiben("Fst\\rahmen.bmp", 64, 48, [](uint32_t x, uint32_t y) {
    const bool rahmen = y >= 24 || x < 4 || x >= 60 || y < 4 || (x >= 30 && x < 34);
    return rahmen ? 0x00404040u : 0x00FF00FFu;
  });
  const std::string hg = "<FstTextur><EinzelTextur Transparent=\"1\" TransFarbe=\"000FF00FF\">"
                         "<Datei Dateiname=\"Fst\\rahmen.bmp\"/></EinzelTextur></FstTextur>";
  const auto viereck = [](float r, float u) {
    return "<InstrPkt1/><InstrPkt2 Y=\"" + std::to_string(u) + "\"/><InstrPkt3 X=\"" + std::to_string(r) +
           "\" Y=\"" + std::to_string(u) + "\"/><InstrPkt4 X=\"" + std::to_string(r) + "\"/>";
  };
  TFuehrerstand fst;
  lauf.Laden(fst, "",
             "<Grafik><RenderFlags TexVoreinstellung=\"2\"/>"
             "<Melder InstrName=\"HG\" PhysikGroesse=\"40\" Farbe=\"0FFFFFFFF\">" + viereck(1, 1) + hg +
                 "</Melder><Melder InstrName=\"3D\" PhysikGroesse=\"22\">" + viereck(1, 0.5f) + hg +
                 "</Melder></Grafik>\n");
  fst.Aktivieren();
  ASSERT_NE(fst.AktuelleGrafik, nullptr);
  fst.Anordnen(98, 256, 192, 0, 0);
  std::array<int32_t, 4> a{};
  EXPECT_FALSE(fst.Szenenausschnitt(a)) << "unknown before the first drawing";
  lauf.Device->clear(gfx::ClearFlag::Target, 0xFF000000u, 1.0f, 0);
  fst.AllesNeuZeichnen();
  lauf.BildZeichnen(fst, 0xFF0000FFu);
  ASSERT_TRUE(fst.Szenenausschnitt(a));
  // The opening is pixels 16..239 x 16..95 (four pixels a texel); the border
  // outside it, with a margin for filtering, is hidden.
  EXPECT_LE(a[0], 16);
  EXPECT_LE(a[1], 16);
  EXPECT_GE(a[2], 240);
  EXPECT_GE(a[3], 96);
  EXPECT_GT(a[0], 0);
  EXPECT_GT(a[1], 0);
  EXPECT_LT(a[2], 256);
  // The next frame's scene in another colour, limited and not limited.
  const gfx::Rect sichtbar{a[0], a[1], a[2], a[3]};
  lauf.BildZeichnen(fst, 0xFF00FF00u, &sichtbar);
  const auto begrenzt = lauf.Bild();
  lauf.BildZeichnen(fst, 0xFF00FF00u);
  const auto ganz = lauf.Bild();
  EXPECT_EQ(lauf.Pixel(begrenzt, 60, 50), 0x00FF00u);  // the scene through the opening
  EXPECT_EQ(lauf.Pixel(begrenzt, 200, 90), 0x00FF00u);
  EXPECT_EQ(lauf.Pixel(begrenzt, 4, 50), 0x404040u);  // the frame
  EXPECT_EQ(lauf.Pixel(begrenzt, 128, 50), 0x404040u);  // the pillar
  size_t anders = 0;
  for (size_t i = 0; i < ganz.size(); ++i) anders += (ganz[i] & 0xFFFFFF) != (begrenzt[i] & 0xFFFFFF);
  EXPECT_EQ(anders, 0u);
  // A new layout forgets the opening until the picture is drawn again.
  fst.Anordnen(98, 128, 96, 0, 0);
  EXPECT_FALSE(fst.Szenenausschnitt(a));
}

TEST(Textmelder, ShowsTheLastTrackEventOnItsIndicator) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<Textmelder NameLM=\"Anzeige\"/>\n<Textmelder FktName=\"Falsch\" NameLM=\"Tacho\"/>\n",
             "<Grafik><Melder InstrName=\"Anzeige\" MaxBildNr=\"9\"/><Zeigerinstrument InstrName=\"Tacho\"/></Grafik>\n");
  ASSERT_EQ(fst.Funktionen.size(), 2u);
  auto* richtig = dynamic_cast<TFstFunktionTextmelder*>(fst.Funktionen[0].get());
  auto* falsch = dynamic_cast<TFstFunktionTextmelder*>(fst.Funktionen[1].get());
  ASSERT_TRUE(richtig && falsch);
  EXPECT_EQ(richtig->Name, "Textmelder");
  fst.EreignisVerarbeiten({1, 7, ""});  // no picture shown: dropped
  fst.Aktivieren();
  ASSERT_NE(richtig->Melder, nullptr);
  EXPECT_EQ(falsch->Melder, nullptr);  // a gauge binds nothing
  auto& anzeige = dynamic_cast<TMelderDX&>(*fst.AktuelleGrafik->Elemente[0]);
  EXPECT_EQ(anzeige.Bild, 0);
  for (const auto& [wert, bild] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{-1.0f, 0}, std::pair{6.0f, 6}}) {
    fst.EreignisVerarbeiten({3, wert, ""});
    EXPECT_EQ(anzeige.Bild, bild) << wert;
  }
  fst.Deaktivieren();
  EXPECT_EQ(richtig->Melder, nullptr);
  fst.EreignisVerarbeiten({3, 1, ""});
  // Written and read back.
  ASSERT_EQ(fst.SpeichernDatei(lauf.Ordner.path().string() + "/", "neu.ftd", nullptr), 0u);
  EXPECT_NE(testsupport::readFile(lauf.Ordner / "neu.ftd").find("<Textmelder NameLM=\"Anzeige\" FktName=\"Textmelder\" Tastaturzuordnung=\"0\"/>"),
            std::string::npos);
}

}  // namespace
