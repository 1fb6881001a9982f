// Every value of a font file set to 0 comes back as 0 through a save.
#include <gtest/gtest.h>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "NullWerte.h"
#include "TempDir.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuVerzeichnisse.h"

TEST(FontNullwerte, EveryValueOfAFontFileKeepsItsZero) {
  testsupport::MeldungsMitschnitt meldungen;
  const auto e = testsupport::NullWertePruefen(
      "<?xml version=\"1.0\"?><Rovu><Info DateiTyp=\"Font\" Version=\"A.1\"/><Font FontHoehe=\"16\" FontFlags=\"37\" "
      "FontZeichenAbstand=\"2\" FontSkalierungsfaktor=\"0.9\"><Datei Dateiname=\"Fst\\Ziffern.png\" NurInfo=\"1\"/>"
      "<FontUV fontx1=\"0.01\" fonty1=\"0.02\" fontx2=\"0.0938\" fonty2=\"0.125\"/><FontUV fontx2=\"0.5\"/></Font></Rovu>",
      [](const std::string& text) {
        // The file read as a cab display's font reads it (its texture is
        // another matter), and saved as the export saves it.
        testsupport::TempDir dir;
        const testsupport::Datenordner ordner(dir.path());
        dir.write("f.font.xml", text);
        TD3DRovuFont font;
        font.FontSkalierungsfaktor = 1.0f;
        font.LadenDatei(Datenverzeichnis, "f.font.xml", nullptr);
        font.SpeichernDatei(Datenverzeichnis, "g.font.xml", nullptr);
        return testsupport::readFile(dir / "g.font.xml");
      },
      // The glyphs are drawn at their texel size divided by the factor: a
      // factor of 0 is none, and loading takes 1 for it.
      {"Font.FontSkalierungsfaktor"});
  EXPECT_GT(e.geprueft, 8u);
  for (const std::string& v : e.verloren) ADD_FAILURE() << v;
}
