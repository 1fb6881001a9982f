// The whistle heard through the sound manager on a loopback device: the
// first press starts its low tone, which loops past the end of its file, and
// the next press ends the loop, after which it falls silent.
#include <gtest/gtest.h>

#include "Globale.h"
#include "SoundTestGeraet.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuZentraleVerwaltung.h"

namespace {

class PfeifeKlang : public testsupport::SoundGeraetTest {};

TEST_F(PfeifeKlang, ThePressStartsTheLoopingLowToneAndTheNextEndsIt) {
  const auto f = testsupport::PcmFormat(kRate, 16, 1);
  Datei("tief.wav", f, testsupport::Ton(f, {{0.5, 0.5}}));
  daten.write("pfeife.ftd",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Fuehrerstand\" Version=\"A.1\"/>\n"
              "<Fuehrerstand>\n<Funktionalitaeten>\n<Pfeife><SoundTief><Datei Dateiname=\"tief.wav\"/></SoundTief>"
              "</Pfeife>\n</Funktionalitaeten>\n</Fuehrerstand>\n</Rovu>\n");
  // The central object borrows the fixture's manager for the test.
  TZentralObjekt zentrale;
  TSoundVerwaltung* v = verwaltung.release();
  zentrale.SoundVerwaltungSetzen(std::unique_ptr<TSoundVerwaltungBasis>(v));
  verwaltung.reset(v);
  const testsupport::GlobalSetzen<TZentralObjekt*> zentraleSetzen(ZentralObjekt, &zentrale);
  struct Rueckgabe {
    TZentralObjekt& z;
    ~Rueckgabe() { z.SoundVerwaltung.release(); }
  } rueckgabe{zentrale};

  TFuehrerstand fst;
  fst.DateiLaden("pfeife.ftd");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  fst.Aktivieren();
  auto schritt = [&] {
    TFstSchritt s;
    fst.Berechnen(s);
  };
  Aufnehmen(0.2);
  EXPECT_LT(aufnahme.Pegel(0.0, 0.2), 1e-4);
  fst.EingabeVerteilen(12, 1, 0, 63);
  schritt();
  fst.EingabeVerteilen(12, 2, 0, 64);
  schritt();
  Aufnehmen(1.2);
  EXPECT_GT(aufnahme.Pegel(0.3, 0.6), 0.1);
  EXPECT_GT(aufnahme.Pegel(1.0, 1.4), 0.1);  // past the file's end: looping
  fst.EingabeVerteilen(12, 1, 0, 63);
  schritt();
  Aufnehmen(1.0);
  EXPECT_LT(aufnahme.Pegel(2.1, 2.4), 1e-4);
  fst.Deaktivieren();
}

}  // namespace
