// Sound data and general sounds as elements of their owners' files.
#include <gtest/gtest.h>

#include <string>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundDaten.h"

namespace {

// A data file that embeds one sound data element "SoundLuefter" and one
// general sound "Sound", as landscape files and vehicle components do.
class Besitzer : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Landschaft"; }
  // Tells the base class an element was consumed by returning true. For the two names it knows,
  // the member object reads the element's attributes and children itself; everything else goes to
  // the base class.
  bool Lesen(const TParse& item, void* daten) override {
    if (IstKnoten(item) && item.Name == "SoundLuefter") {
      daten_.LadenEingebettet(this, daten);
      return true;
    }
    if (IstKnoten(item) && item.Name == "Sound") {
      sound.LadenEingebettet(this, daten);
      return true;
    }
    return TRovuXMLObjekt::Lesen(item, daten);
  }
  // Writes both elements in every save, even when their objects hold just defaults, and does so
  // without calling the base class. The names must match those Lesen compares with, or a saved
  // file would not read back into the same members.
  bool Schreiben(void* daten) override {
    daten_.SpeichernEingebettet("SoundLuefter", this, daten);
    sound.SpeichernEingebettet("Sound", this, daten);
    return true;
  }
  TSoundDatenKlasse daten_;
  TRovuAllgSound sound;
};

// Uses one version for both Version and MinVersion. Besitzer declares A.1 with a minimum of A.0,
// so the files made here for A.1 and A.0 both lie in the range it accepts.
std::string Datei(const std::string& version, const std::string& inhalt) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n<Info DateiTyp=\"Landschaft\" Version=\"" + version +
         "\" MinVersion=\"" + version + "\"/>\n<Landschaft>\n" + inhalt + "\n</Landschaft>\n</Rovu>\n";
}

// Uses EXPECT rather than ASSERT, so one run reports every differing field, with the case name
// beside it. StreamenErlaubt, FreigabeNachStopp and PufferFlags are not compared, because they are
// not stored in the file and have checks of their own in the round trip.
void ErwarteGleich(const TSounddaten& a, const TSounddaten& b, const std::string& name) {
  EXPECT_EQ(a.Datei.Dateiname, b.Datei.Dateiname) << name;
  EXPECT_EQ(a.Datei.NurInfo, b.Datei.NurInfo) << name;
  EXPECT_EQ(a.dreiD, b.dreiD) << name;
  EXPECT_EQ(a.Loop, b.Loop) << name;
  EXPECT_EQ(a.Lautstaerke, b.Lautstaerke) << name;
  EXPECT_EQ(a.PosAnlauf, b.PosAnlauf) << name;
  EXPECT_EQ(a.PosAuslauf, b.PosAuslauf) << name;
  EXPECT_EQ(a.GeschwAendern, b.GeschwAendern) << name;
  EXPECT_EQ(a.MinRadius, b.MinRadius) << name;
  EXPECT_EQ(a.MaxRadius, b.MaxRadius) << name;
}

}  // namespace

TEST(SoundDaten, ReadsEveryVersionAndWritesOnlyWhatDiffersFromNothing) {
  testsupport::TempDir dir;
  // Every field set here differs from its default, so a field that is not read or not written
  // shows up in the comparison. 0.37f also checks the number format: it has to appear as "0.37",
  // not with the extra digits of a float.
  TSounddaten voll;
  voll.Datei = {"Sound\\Luefter.wav", true};
  voll.dreiD = true;
  voll.Loop = true;
  voll.Lautstaerke = 0.37f;
  voll.PosAnlauf = 4410;
  voll.PosAuslauf = 88200;
  voll.GeschwAendern = true;
  voll.MinRadius = 5;
  voll.MaxRadius = 250.5f;
  // Lautstaerke stands before PosAnlauf here, while the program writes it after PosAuslauf.
  // Reading must therefore not depend on the order of the attributes.
  const std::string attribute =
      " dreiD=\"1\" Loop=\"1\" Lautstaerke=\"0.37\" PosAnlauf=\"4410\" PosAuslauf=\"88200\" GeschwAendern=\"1\""
      " MinRadius=\"5\" MaxRadius=\"250.5\"";
  struct Fall {
    const char* name;
    std::string datei;
    TSounddaten erwartet;
  } faelle[] = {
      {"no attributes: the defaults", Datei("A.1", "<SoundLuefter/>"), TSounddaten{}},
      {"file as child element",
       Datei("A.1", "<SoundLuefter" + attribute + ">\n<Datei Dateiname=\"Sound\\Luefter.wav\" NurInfo=\"1\"/>\n"
                    "</SoundLuefter>"),
       voll},
      {"first version: file in the attribute",
       Datei("A.0", "<SoundLuefter Datei=\"Sound\\Luefter.wav\"" + attribute + "/>"), voll},
  };
  // The attribute form of A.0 carries a file name and nothing else, so NurInfo keeps its default
  // of false although the shared record says true.
  faelle[2].erwartet.Datei.NurInfo = false;
  for (const auto& f : faelle) {
    dir.write("l.ls3", f.datei);
    // A new owner for each case: values left from the previous file would otherwise hide an
    // attribute that was not read.
    Besitzer b;
    ASSERT_EQ(b.LadenDatei(dir.path().string(), "l.ls3", nullptr), XMLErgebnisOK) << f.name;
    ErwarteGleich(b.daten_.Sounddaten, f.erwartet, f.name);
  }

  // Defaults write only the volume and an empty file element; a full record reads back the same.
  Besitzer leer;
  ASSERT_EQ(leer.SpeichernDatei(dir.path().string(), "leer.ls3", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(dir / "leer.ls3");
  // The volume is written even at its default of 1, and the file element even when empty. Lines
  // end in CR LF here, although the input files above use a bare LF.
  EXPECT_NE(text.find("<SoundLuefter Lautstaerke=\"1\">\r\n<Datei/>\r\n</SoundLuefter>"), std::string::npos) << text;

  Besitzer b;
  b.daten_.Sounddaten = voll;
  // These three fields get values other than their defaults, so that the checks after reloading
  // can tell "not stored" from "stored and read back".
  b.daten_.Sounddaten.StreamenErlaubt = false;
  b.daten_.Sounddaten.FreigabeNachStopp = true;
  b.daten_.Sounddaten.PufferFlags = 0x20;
  ASSERT_EQ(b.SpeichernDatei(dir.path().string(), "voll.ls3", nullptr), XMLErgebnisOK);
  const std::string volltext = testsupport::readFile(dir / "voll.ls3");
  // The text runs from the element name to the closing bracket, so it fixes the order of the
  // attributes and also fails if a further one, such as PufferFlags, were written.
  EXPECT_NE(volltext.find("<SoundLuefter dreiD=\"1\" Loop=\"1\" PosAnlauf=\"4410\" PosAuslauf=\"88200\" "
                          "Lautstaerke=\"0.37\" GeschwAendern=\"1\" MinRadius=\"5\" MaxRadius=\"250.5\">"),
            std::string::npos)
      << volltext;
  Besitzer wieder;
  ASSERT_EQ(wieder.LadenDatei(dir.path().string(), "voll.ls3", nullptr), XMLErgebnisOK);
  ErwarteGleich(wieder.daten_.Sounddaten, voll, "round trip");
  EXPECT_TRUE(wieder.daten_.Sounddaten.StreamenErlaubt) << "never stored";
  EXPECT_FALSE(wieder.daten_.Sounddaten.FreigabeNachStopp) << "never stored";
  EXPECT_EQ(wieder.daten_.Sounddaten.PufferFlags, 0u) << "never stored";
}

TEST(AllgSoundXML, ReadsAndWritesItsSoundAndDependencies) {
  testsupport::TempDir dir;
  // Has to exist before the file is loaded, since the report about quantity 103 is made during
  // reading.
  testsupport::MeldungsMitschnitt meldungen;
  // The outer Sound element is the general sound, the inner one its sound data. The three
  // dependencies are a trigger on quantity 15, a speed curve with two points, and one with the
  // invalid quantity 103.
  dir.write("l.ls3", Datei("A.1",
                           "<Sound>\n<Sound Loop=\"1\">\n<Datei Dateiname=\"Sound\\Motor.wav\"/>\n</Sound>\n"
                           "<Abhaengigkeit TriggerGrenze=\"2.5\" Trigger=\"1\" PhysikGroesse=\"15\"/>\n"
                           "<Abhaengigkeit PhysikGroesse=\"1\" SoundGeschwAbh=\"1\" SoundOperator=\"2\">\n"
                           "<Kennfeld>\n<Pkt PktX=\"0\" PktY=\"0.5\"/>\n<Pkt PktX=\"40\" PktY=\"2\"/>\n</Kennfeld>\n"
                           "</Abhaengigkeit>\n"
                           "<Abhaengigkeit PhysikGroesse=\"103\" LautstaerkeAbh=\"1\"/>\n</Sound>"));
  Besitzer b;
  ASSERT_EQ(b.LadenDatei(dir.path().string(), "l.ls3", nullptr), XMLErgebnisOK);
  const TRovuAllgSound& s = b.sound;
  EXPECT_TRUE(s.Sounddaten->Sounddaten.Loop);
  // The stored name is "Sound\Motor.wav"; Dateiname() gives it without the folder.
  EXPECT_EQ(s.Dateiname(), "Motor.wav");
  // The refused third dependency still counts: it stays in the list with quantity 0. ASSERT is
  // needed because the lines below index up to 2.
  ASSERT_EQ(s.AnzahlAbhaengigkeiten(), 3);
  const auto& t = *s.Abhaengigkeiten[0];
  EXPECT_EQ(t.PhysikGroesse, 15);
  EXPECT_EQ(t.Trigger, TriggerSteigendAn);
  EXPECT_EQ(t.TriggerGrenze, 2.5f);
  const auto& k = *s.Abhaengigkeiten[1];
  EXPECT_TRUE(k.SoundGeschwAbh);
  EXPECT_EQ(k.SoundOperator, OperatorMal);
  EXPECT_EQ(k.Kennfeld.Punkte.size(), 2u);
  // A quantity beyond the table is refused when read, with a report.
  EXPECT_EQ(s.Abhaengigkeiten[2]->PhysikGroesse, 0);
  EXPECT_TRUE(meldungen.Enthaelt("103"));
  // Of the three dependencies just the first has a Trigger attribute.
  EXPECT_EQ(s.AnzahlTrigger(), 1);
  // Reading leaves the flag as the file has it, although dependency 1 already changes the speed.
  // The flag is raised on saving, which the next checks show.
  EXPECT_FALSE(s.Sounddaten->Sounddaten.GeschwAendern);

  // A speed dependency makes the saved sound changeable in speed, whatever was set.
  ASSERT_EQ(b.SpeichernDatei(dir.path().string(), "neu.ls3", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(dir / "neu.ls3");
  EXPECT_NE(text.find("<Sound Loop=\"1\" Lautstaerke=\"1\" GeschwAendern=\"1\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Abhaengigkeit PhysikGroesse=\"15\" Trigger=\"1\" TriggerGrenze=\"2.5\">"), std::string::npos)
      << text;
  Besitzer wieder;
  ASSERT_EQ(wieder.LadenDatei(dir.path().string(), "neu.ls3", nullptr), XMLErgebnisOK);
  ASSERT_EQ(wieder.sound.AnzahlAbhaengigkeiten(), 3);
  // k still refers to the dependency inside b, so b has to live until this comparison of the curve
  // before and after the round trip.
  EXPECT_EQ(wieder.sound.Abhaengigkeiten[1]->Kennfeld.Punkte, k.Kennfeld.Punkte);
  EXPECT_TRUE(wieder.sound.Sounddaten->Sounddaten.GeschwAendern);
}
