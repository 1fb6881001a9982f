/*
 * Checks TRovuXMLObjekt, the base of the data-file classes, through a small class derived from it.
 * On loading, the base reads the frame and the Info and hands each item of the content node to
 * Lesen; on saving, Schreiben writes the content between the frame's tags. Whatever Lesen does not
 * take is reported and marks the object through Unvollstaendig and Lesemeldung, while the rest is
 * still read. MeldungsMitschnitt has to exist before a load or save to catch its reports. The
 * settings given to XMLObjektUmgebungSetzen are shared by all objects, so the tests that set them
 * also empty them again.
 */
#include "foundation/RovuXMLObjekt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "Speichergrenze.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLDokument.h"

using testsupport::MeldungsMitschnitt;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// A data-file class with a bit of every shared group and an embedded child.
class TTestDatei : public TRovuXMLObjekt {
 public:
  // A.1 is the current version and A.0 the oldest one accepted. So a file of A.0 loads with a
  // note, A.2 counts as newer, and an empty version as too old.
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  // Written as DateiTyp of the Info and also used as the name of the content node; a file whose
  // content node is called otherwise has that content refused.
  std::string DateiTyp() override { return "Strecke"; }

  std::string Name;
  TUTMInfo UTM;
  TEreignisArray Ereignisse;
  std::vector<TMeshRenderFlags> Flags;
  std::vector<TTexturDateiAngaben> Texturen;
  platform::gfx::Vector3 p;
  platform::gfx::Vector4 q;
  // Owned by this object; null means that there is no child, and then no node is written for it.
  std::unique_ptr<TTestDatei> Kind;

  // Called for each attribute and each child element of the content node. True means that the item
  // was taken; an item nobody takes is reported as unknown and marks the file as read in part.
  bool Lesen(const TParse& item, void* daten) override {
    // The shared UTM group gets the first look at every item, so its names need no branch of their
    // own below.
    if (UTMLesen(item, UTM)) return true;
    if (!IstKnoten(item)) {
      if (item.Name == "Name") {
        Name = item.Wert;
        return true;
      }
      // The older form of a name this class writes differently.
      if (item.Name == "Bezeichnung" && Info.Version == "A.0") {
        // Works because the Info stands before the content, so Info.Version is already set. In a
        // file of version A.1 the same attribute is passed on to the base class.
        Name = item.Wert;
        return true;
      }
      // The base class takes the attributes common to all data files, such as "ExterneDatei"; this
      // has to stay the last branch, or files could no longer lend content from others.
      return TRovuXMLObjekt::Lesen(item, daten);
    }
    // An entry without a usable number is reported and not added, so the array may hold fewer
    // events than the file has nodes.
    if (item.Name == "Ereignis") return EreignisLesen(Ereignisse);
    if (item.Name == "Render") {
      // The entry is added before its values are read, so it stays even if they are all refused.
      // KnotenLesen gets a pointer into the vector, hence Flags must not grow until it returns.
      Flags.emplace_back();
      // The pointer comes back to the lambda as void*, so the cast has to name the very type that
      // was passed in.
      KnotenLesen(&Flags.back(),
                  [this](const TParse& i, void* d) { return RenderFlagsLesen(i, *static_cast<TMeshRenderFlags*>(d)); });
      return true;
    }
    if (item.Name == "Textur") {
      Texturen.emplace_back();
      // Same scheme as for "Render": the pointer handed over is valid only as long as Texturen
      // does not grow.
      KnotenLesen(&Texturen.back(), [this](const TParse& i, void* d) {
        return TexturLesen(i, *static_cast<TTexturDateiAngaben*>(d));
      });
      return true;
    }
    if (item.Name == "p") {
      KnotenLesen(&p, [this](const TParse& i, void* d) { return VektorLesen(i, *static_cast<platform::gfx::Vector3*>(d)); });
      return true;
    }
    if (item.Name == "q") {
      KnotenLesen(&q, [this](const TParse& i, void* d) { return Vektor4Lesen(i, *static_cast<platform::gfx::Vector4*>(d)); });
      return true;
    }
    if (item.Name == "Kind") {
      // A second "Kind" node would replace the first child.
      Kind = std::make_unique<TTestDatei>();
      // The child reads on from the parent's place in the file, and takes over its file name and
      // data folder.
      Kind->LadenEingebettet(this, daten);
      return true;
    }
    // Leaves an unknown element to be reported, as "Unbekannt" in a later test.
    return false;
  }

  // The counterpart of Lesen: each name written here needs a branch there, or the program's own
  // files would read back as incomplete.
  bool Schreiben(void* daten) override {
    // Name is an attribute of the content node, so it is written ahead of the child elements.
    SchreibeString("Name", Name);
    UTMSchreiben(UTM);
    EreignisseSchreiben(Ereignisse);
    // One node for each entry, even for one holding only defaults, so that number and order
    // survive saving and loading.
    for (const auto& f : Flags) KnotenSchreiben("Render", daten, [this, &f](void*) { return RenderFlagsSchreiben(f); });
    for (const auto& t : Texturen) KnotenSchreiben("Textur", daten, [this, &t](void*) { return TexturSchreiben(t); });
    // The exact form keeps all digits a float needs, so that 0.1f comes back as the same value.
    KnotenSchreiben("p", daten, [this](void*) { return VektorSchreibenGenau(p); });
    KnotenSchreiben("q", daten, [this](void*) { return Vektor4Schreiben(q); });
    if (Kind) Kind->SpeichernEingebettet("Kind", this, daten);
    return true;
  }
};

}  // namespace

TEST(RovuXMLObjekt, SavesAndLoadsTheInfoAndEveryGroup) {
  TempDir dir;
  const std::string ordner = dir.path().string() + "/";
  TTestDatei a;
  a.Info.Beschreibung = "Eine <Strecke>";
  a.Info.ObjektID = 7;
  // Days since 30 December 1899: 45000 is 15 March 2023, and 0.25 of a day is 06:00.
  a.Info.EinsatzAb = 45000.25;
  a.Info.DateiKategorie = "Test";
  a.AutorHinzufuegen({1, "Anna", "anna@example.org", 1.5f, "Gleise"});
  a.AutorHinzufuegen({2, "Bert", "", 0.0f, ""});
  a.Name = "Hauptstrecke";
  // North-south comes before west-east here: 5500 is UTM_NS and 600 is UTM_WE.
  a.UTM = {5500, 600, 32, "U"};
  a.Ereignisse = {{1, 22.5f, ""}, {19, 0.0f, "frei \"Text\""}};
  TMeshRenderFlags voll;
  voll.SHADEMODE = 2;
  voll.SRCBLEND = 5;
  voll.ALPHABLENDENABLE = true;
  voll.ALPHAREF = 128;
  // Stage 0 is left at its defaults while stages 1 and 2 are set, so a mix-up of the stages on
  // reading or writing would show.
  voll.TexturStufen[1].COLOROP = 4;
  voll.TexturStufen[1].COLORARG1 = 2;
  voll.TexturStufen[2].RESULTARG = 1;
  TMeshRenderFlags preset;
  preset.TexVoreinstellung = 4;
  preset.SHADEMODE = 2;  // stands behind the preset and is not written
  a.Flags = {voll, preset, TMeshRenderFlags{}};
  // One texture beside the file, one in another folder.
  a.Texturen = {{ordner + "Bild.dds", 1, 0x00FF00FF, 3}, {"Anderer\\Ordner\\Bild.dds", 0, 0, 0}};
  a.p = {1.5f, -2.0f, 0.1f};
  a.q = {0.0f, 0.0f, 0.707107f, 0.0f};
  a.Kind = std::make_unique<TTestDatei>();
  a.Kind->Name = "Eingebettet";
  // The child has an event of its own, which must not end up among those of the parent.
  a.Kind->Ereignisse = {{3, 0.0f, ""}};

  // The folder is empty because the name is already a full one. A save that succeeds clears
  // Geaendert.
  ASSERT_EQ(a.SpeichernDatei("", ordner + "t.st3", nullptr), XMLErgebnisOK);
  EXPECT_FALSE(a.Geaendert);
  const std::string text = readFile(dir / "t.st3");
  // The same bytes in memory, leaving the changed flag as it is.
  a.Geaendert = true;
  EXPECT_EQ(a.DateiInhalt(ordner + "t.st3", nullptr), text);
  EXPECT_TRUE(a.Geaendert);
  // Neither the type nor the versions were set on the object: they come from the class. MinVersion
  // is A.1, not the A.0 of MinDateiVersion, which only limits what is read. Bert's entry shows
  // that empty texts and zero are left out. Nothing is indented, unlike in a saved TRovuXMLDatei.
  EXPECT_NE(text.find("<Info DateiTyp=\"Strecke\" Version=\"A.1\" MinVersion=\"A.1\" ObjektID=\"7\" "
                      "Beschreibung=\"Eine &lt;Strecke&gt;\" EinsatzAb=\"2023-03-15 06:00:00\" "
                      "DateiKategorie=\"Test\">\r\n"
                      "<AutorEintrag AutorID=\"1\" AutorName=\"Anna\" AutorEmail=\"anna@example.org\" "
                      "AutorAufwand=\"1.5\" AutorBeschreibung=\"Gleise\"/>\r\n"
                      "<AutorEintrag AutorID=\"2\" AutorName=\"Bert\"/>\r\n</Info>\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<Render TexVoreinstellung=\"4\"/>\r\n"), std::string::npos);
  // The third entry holds only defaults, yet its three texture stages are written as nodes.
  EXPECT_NE(text.find("<Render>\r\n<SubSetTexFlags/>\r\n<SubSetTexFlags2/>\r\n<SubSetTexFlags3/>\r\n</Render>"),
            std::string::npos);
  // The colour 0x00FF00FF is written as eight hex digits behind an extra "0". The folder of the
  // picture is that of the file itself, so it is cut off.
  EXPECT_NE(text.find("<Textur TransparentModus=\"1\" TransparentFarbe=\"000FF00FF\" AnzahlMipMapLevel=\"3\">"
                      "\r\n<Datei Dateiname=\"Bild.dds\"/>"),
            std::string::npos);
  EXPECT_NE(text.find("<Datei Dateiname=\"Anderer\\Ordner\\Bild.dds\"/>"), std::string::npos);
  // Components that are 0 are left out and come back as 0 from the defaults.
  EXPECT_NE(text.find("<q Z=\"0.707107\"/>"), std::string::npos);

  TTestDatei b;
  ASSERT_EQ(b.LadenDatei("", ordner + "t.st3", nullptr), XMLErgebnisOK);
  // Filling the fields while loading does not count as a change.
  EXPECT_FALSE(b.Geaendert);
  EXPECT_EQ(b.Info.Version, "A.1");
  EXPECT_EQ(b.Info.MinVersion, "A.1");
  EXPECT_EQ(b.Info.DateiTyp, "Strecke");
  EXPECT_EQ(b.Info.Beschreibung, "Eine <Strecke>");
  EXPECT_EQ(b.Info.ObjektID, 7);
  EXPECT_DOUBLE_EQ(b.Info.EinsatzAb, 45000.25);
  ASSERT_EQ(b.Info.Autoren.size(), 2u);
  EXPECT_EQ(b.Info.Autoren[0].AutorEmail, "anna@example.org");
  EXPECT_FLOAT_EQ(b.Info.Autoren[0].AutorAufwand, 1.5f);
  EXPECT_EQ(b.Info.Autoren[1].AutorName, "Bert");
  EXPECT_EQ(b.DeklarationVersion, "1.0");
  EXPECT_EQ(b.DeklarationEncoding, "UTF-8");
  EXPECT_EQ(b.Name, "Hauptstrecke");
  EXPECT_EQ(b.UTM.UTM_WE, 600);
  EXPECT_EQ(b.UTM.UTM_NS, 5500);
  EXPECT_EQ(b.UTM.UTM_Zone2, "U");
  ASSERT_EQ(b.Ereignisse.size(), 2u);
  EXPECT_FLOAT_EQ(b.Ereignisse[0].Wert, 22.5f);
  EXPECT_EQ(b.Ereignisse[1].Beschr, "frei \"Text\"");
  ASSERT_EQ(b.Flags.size(), 3u);
  EXPECT_EQ(b.Flags[0], voll);
  EXPECT_EQ(b.Flags[1].TexVoreinstellung, 4);
  // The value behind the preset was not in the file, so this entry cannot be compared with preset
  // as a whole.
  EXPECT_EQ(b.Flags[1].SHADEMODE, 0u);
  EXPECT_EQ(b.Flags[2], TMeshRenderFlags{});
  ASSERT_EQ(b.Texturen.size(), 2u);
  // The folder cut off on saving is put back from the place of the file that was read.
  EXPECT_EQ(b.Texturen[0].Dateiname, ordner + "Bild.dds");
  EXPECT_EQ(b.Texturen[0].TransparentFarbe, 0x00FF00FFu);
  EXPECT_EQ(b.Texturen[0].AnzahlMipMapLevel, 3);
  EXPECT_EQ(b.Texturen[1].Dateiname, "Anderer\\Ordner\\Bild.dds");
  EXPECT_EQ(b.p, a.p);
  EXPECT_EQ(b.q, a.q);
  ASSERT_TRUE(b.Kind);
  EXPECT_EQ(b.Kind->Name, "Eingebettet");
  EXPECT_EQ(b.Kind->Ereignisse.size(), 1u);
  // The embedded child answers with the file of its parent.
  EXPECT_EQ(b.Kind->Dateiname(), ordner + "t.st3");
}

TEST(RovuXMLObjekt, ReadsAnOldFileWithItsOlderNames) {
  TempDir dir;
  // Uses the older names: "Autor" and "Aufwand" directly in the Info, "Bezeichnung" for Name, and
  // "TexturDatei" instead of a "Datei" node. The effort has a decimal comma.
  dir.write("alt.st3",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Rovu>\r\n"
            "<Info DateiTyp=\"Strecke\" Version=\"A.0\" MinVersion=\"A.0\" Autor=\"Alt\" Aufwand=\"2,5\"/>\r\n"
            "<Strecke Bezeichnung=\"Alte Strecke\">\r\n"
            "<Textur TexturDatei=\"Ordner\\Bild.bmp\" AnzahlMipMapLevel=\"-3\"/>\r\n"
            "<Ereignis Er=\"3045\" Beschr=\"Sound.wav\"/>\r\n"
            "<Ereignis Er=\"27\" Wert=\"4\"/>\r\n"
            "<Ereignis Wert=\"1\"/>\r\n"
            "</Strecke>\r\n</Rovu>\r\n");
  MeldungsMitschnitt mitschnitt;
  TTestDatei a;
  const std::string name = (dir / "alt.st3").string();
  ASSERT_EQ(a.LadenDatei("", name, nullptr), XMLErgebnisOK);
  // A.0 is not below the minimum, so the file loads and this is only a note.
  EXPECT_TRUE(mitschnitt.Enthaelt("Dateiversion ist nicht der letzte Stand: " + name + " ist Version A.0 - aktuell ist A.1"));
  EXPECT_TRUE(mitschnitt.Enthaelt("Ereignis-Eintrag ohne Ereignis-Nummer"));
  EXPECT_EQ(a.Name, "Alte Strecke");
  ASSERT_EQ(a.Texturen.size(), 1u);
  EXPECT_EQ(a.Texturen[0].Dateiname, "Ordner\\Bild.bmp");
  // The file says -3; a negative count becomes 0.
  EXPECT_EQ(a.Texturen[0].AnzahlMipMapLevel, 0);
  // Two of the three entries are left: the one without a number was skipped.
  ASSERT_EQ(a.Ereignisse.size(), 2u);
  // The old event number 3045 is turned into 31 on reading, while 27 stays as it is.
  EXPECT_EQ(a.Ereignisse[0].Er, 31);
  EXPECT_EQ(a.Ereignisse[1].Er, 27);
  // This event had no text in the file and gets the full name of the file it stands in.
  EXPECT_EQ(a.Ereignisse[1].Beschr, name);
  // The two attributes of the Info became one ordinary author entry.
  ASSERT_EQ(a.Info.Autoren.size(), 1u);
  EXPECT_EQ(a.Info.Autoren[0].AutorName, "Alt");
  EXPECT_FLOAT_EQ(a.Info.Autoren[0].AutorAufwand, 2.5f);

  // Written back in the current form.
  ASSERT_EQ(a.SpeichernDatei("", name, nullptr), XMLErgebnisOK);
  const std::string text = readFile(name);
  EXPECT_NE(text.find("<AutorEintrag AutorName=\"Alt\" AutorAufwand=\"2.5\"/>"), std::string::npos);
  // The old attribute is gone. The search text cannot match "AutorName=", since the "=" has to
  // follow "Autor" at once.
  EXPECT_EQ(text.find("Autor=\""), std::string::npos);
  EXPECT_NE(text.find("<Ereignis Er=\"31\" Beschr=\"Sound.wav\"/>"), std::string::npos);
}

TEST(RovuXMLObjekt, FrameProblemsAreReportedAndLoadingGoesOn) {
  struct Fall {
    const char* name;
    std::string info, wurzel, inhalt;
    std::string meldung;
    // Compared together with the text, so the right words with another severity do not pass.
    uint8_t schwere;
    bool inhaltGelesen;
    // False where the file has no root "Rovu": a failed load, marked.
    bool rovu = true;
    // A file of another kind is read in part: its content is refused.
    bool markiert = !rovu;
  } faelle[] = {
      {"a newer file still loads", "<Info Version=\"A.2\" MinVersion=\"A.2\"/>", "Rovu", "Strecke",
       " ist mit Version A.2 zu neu, das Programm kann nur Dateiformat A.1 lesen", 2, true},
      {"a newer version readable by this program", "<Info Version=\"A.2\" MinVersion=\"A.1\"/>", "Rovu", "Strecke",
       " ist mit Version A.2 neuer als das installierte Programm (A.1)", 5, true},
      {"an empty version is older than every minimum", "<Info/>", "Rovu", "Strecke",
       "Dateiversion zu alt: ", 2, true},
      {"a lower-case root is not a data file", "<Info Version=\"A.1\"/>", "rovu", "Strecke",
       "Keine Rovu-Datei (\"", 2, false, false, true},
      {"a file of another kind loads its Info only", "<Info Version=\"A.1\"/>", "Rovu", "Fahrzeug",
       "Falscher Knotenname (\"Fahrzeug\") in Datei \"f.st3\", Zeile 4; erwartet ist \"Strecke\"", 2, false, true,
       true},
  };
  for (const auto& f : faelle) {
    TempDir dir;
    dir.write("f.st3", "<?xml version=\"1.0\"?>\n<" + f.wurzel + ">\n" + f.info + "\n<" + f.inhalt +
                           " Name=\"gelesen\"/>\n</" + f.wurzel + ">\n");
    MeldungsMitschnitt mitschnitt;
    TTestDatei a;
    EXPECT_EQ(a.LadenDatei(dir.path().string(), "f.st3", nullptr), f.rovu ? XMLErgebnisOK : platform::kFail)
        << f.name;
    // Problems with the version alone do not mark the file; a wrong root or a wrong content node
    // does.
    EXPECT_EQ(a.Unvollstaendig, f.markiert) << f.name;
    bool gefunden = false;
    for (const auto& e : mitschnitt.Eintraege()) {
      // Text and severity must belong to the same report, since a load may give several.
      if (e.text.find(f.meldung) != std::string::npos && e.schwere == f.schwere) gefunden = true;
    }
    EXPECT_TRUE(gefunden) << f.name;
    // A version that is too new or too old does not keep the content from being read.
    EXPECT_EQ(a.Name, f.inhaltGelesen ? "gelesen" : "") << f.name;
  }
}

TEST(RovuXMLObjekt, AMissingFileChangesNothingAndAFailedSaveKeepsTheChangedFlag) {
  TempDir dir;
  TTestDatei a;
  a.Info.Dateiname = "vorher.st3";
  a.AutorHinzufuegen({1, "Anna", "", 0, ""});
  MeldungsMitschnitt mitschnitt;
  EXPECT_EQ(a.LadenDatei(dir.path().string(), "fehlt.st3", nullptr), platform::kFail);
  EXPECT_EQ(a.Info.Dateiname, "vorher.st3");
  // A fresh load would have replaced the authors; here the file was not even opened, so the entry
  // stays.
  EXPECT_EQ(a.Info.Autoren.size(), 1u);
  EXPECT_TRUE(a.Geaendert);

  // Makes a folder called "besetzt.st3~", the name the save writes to first, so the save fails
  // with "Is a directory".
  dir.write("besetzt.st3~/x", "");
  EXPECT_EQ(a.SpeichernDatei(dir.path().string(), "besetzt.st3", nullptr), platform::kFail);
  EXPECT_TRUE(a.Geaendert);
  EXPECT_TRUE(mitschnitt.Enthaelt("konnte nicht gespeichert werden"));
  // The object is still the file it was, and says why the save failed.
  EXPECT_EQ(a.Info.Dateiname, "vorher.st3");
  // A version stamped for the save must not stay behind when it fails.
  EXPECT_EQ(a.Info.Version, "");
  EXPECT_NE(a.Speicherfehler.find("besetzt.st3"), std::string::npos) << a.Speicherfehler;
  EXPECT_NE(a.Speicherfehler.find("Is a directory"), std::string::npos) << a.Speicherfehler;
}

// What the reader refused is said once each, the rest is read, and the
// object is marked with the first refusal and how many followed. A second
// read of the same file (as a cab's pictures are read on activation) says
// none of it again and keeps the mark; a hostile file of refusals keeps a
// bounded list of what it said.
TEST(RovuXMLObjekt, RefusalsMarkTheFileAndASecondReadDoesNotRepeatThem) {
  // Gives the test a way to NochmalLaden, the second read that keeps the mark and stays silent
  // about what was already said.
  struct TZweimal : TTestDatei {
    uint32_t Nochmal(const std::string& ordner, const std::string& datei) { return NochmalLaden(ordner, datei, nullptr); }
  };
  TempDir dir;
  // The event "1x" causes two reports: its number cannot be converted, and then the entry has
  // none.
  dir.write("f.st3", "<Rovu><Info Version=\"A.1\"/>\r\n<Strecke Nme=\"x\" Name=\"gelesen\">\r\n<Unbekannt/>\r\n"
                     "<Ereignis Er=\"1x\"/>\r\n<Ereignis Er=\"5\"/>\r\n</Strecke></Rovu>");
  TZweimal a;
  {
    MeldungsMitschnitt mitschnitt;
    ASSERT_EQ(a.LadenDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
    EXPECT_EQ(mitschnitt.Anzahl(), 4u);  // the attribute, the element, the value, the event without number
    EXPECT_TRUE(a.Unvollstaendig);
    EXPECT_TRUE(a.Lesemeldung.starts_with("Unbekanntes xml-Attribut \"Nme\" in Datei \"f.st3\", Zeile 2"))
        << a.Lesemeldung;
    EXPECT_NE(a.Lesemeldung.find("dazu 3 weitere"), std::string::npos) << a.Lesemeldung;
    EXPECT_EQ(a.Name, "gelesen");
    // The event with the unreadable number was left out, the one after it was read.
    ASSERT_EQ(a.Ereignisse.size(), 1u);
    EXPECT_EQ(a.Ereignisse[0].Er, 5);
  }
  {
    MeldungsMitschnitt mitschnitt;
    a.Nochmal(dir.path().string(), "f.st3");
    EXPECT_EQ(mitschnitt.Anzahl(), 0u);
    EXPECT_TRUE(a.Unvollstaendig);
  }
  // Whole again: the mark goes with the next plain load.
  dir.write("f.st3", "<Rovu><Info Version=\"A.1\"/>\r\n<Strecke Name=\"ganz\"/></Rovu>");
  // The same object is used again, so this also shows that LadenDatei forgets the earlier
  // refusals.
  ASSERT_EQ(a.LadenDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
  EXPECT_FALSE(a.Unvollstaendig);
  EXPECT_TRUE(a.Lesemeldung.empty());

  std::string viele = "<Rovu><Info Version=\"A.1\"/>\r\n<Strecke";
  // Gives 5000 different unknown attributes, u0 to u4999, so that none counts as a repeat.
  for (int i = 0; i < 5000; ++i) viele += " u" + std::to_string(i) + "=\"1\"";
  dir.write("viele.st3", viele + "/></Rovu>");
  MeldungsMitschnitt mitschnitt;
  ASSERT_EQ(a.LadenDatei(dir.path().string(), "viele.st3", nullptr), XMLErgebnisOK);
  EXPECT_EQ(mitschnitt.Anzahl(), 5000u);
  // All 5000 are reported, but at most 256 are remembered, so a file cannot make the object grow
  // without limit. The message counts on: one in full and 4999 more.
  EXPECT_LE(a.Gemeldet.size(), 256u);
  EXPECT_NE(a.Lesemeldung.find("dazu 4999 weitere"), std::string::npos) << a.Lesemeldung;
}

TEST(RovuXMLObjekt, AValueThatIsNoNumberIsReportedWithItsFileAndLine) {
  TempDir dir;
  dir.write("f.st3", "<Rovu><Info Version=\"A.1\"/>\r\n<Strecke>\r\n<p X=\"nan\" Y=\"inf\" Z=\"1e99\"/>\r\n</Strecke></Rovu>");
  MeldungsMitschnitt mitschnitt;
  TTestDatei a;
  ASSERT_EQ(a.LadenDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
  // "nan" and "inf" are words a usual conversion would accept, and 1e99 is a number but beyond the
  // range of a float; all three are refused alike.
  for (const char* wert : {"nan", "inf", "1e99"}) {
    EXPECT_TRUE(mitschnitt.Enthaelt(std::string("Konvertierung von \"") + wert +
                                    "\" in Gleitkommazahl fehlgeschlagen in Datei \"f.st3\", Zeile 3"))
        << wert;
  }
  // The refused component keeps its default.
  EXPECT_EQ(a.p.x, 0.0f);
}

// A value a shared group cannot take is refused the way the reader refuses an
// unknown item: said once with its place, the file marked read in part, and
// the field keeps what it held (a negative count of mipmap levels is "all",
// 0). Before, 8-bit values were cut to their range and any text but "1" was
// a silent false, so a save wrote another value over the file's unasked.
TEST(RovuXMLObjekt, ValuesTheSharedGroupsCannotTakeAreRefusedAndMarkTheFile) {
  struct Fall {
    const char* inhalt;
    const char* meldung;
    // Tells whether the field still has its value from before. For "NurInfo" there is nothing to
    // look at, so that case checks the report alone.
    std::function<bool(const TTestDatei&)> behalten;
  };
  // Hands out a default entry if none was read, so that the checks below can name a field
  // directly.
  const auto flags = [](const TTestDatei& d) { return d.Flags.empty() ? TMeshRenderFlags{} : d.Flags[0]; };
  const auto textur = [](const TTestDatei& d) { return d.Texturen.empty() ? TTexturDateiAngaben{} : d.Texturen[0]; };
  // The range given for SRCBLEND covers both the signed and the unsigned spelling of 32 bits, from
  // -2^31 to 2^32 - 1; 4294967296 is the first value above it. The reports end in "es bleibt"
  // where the old value is kept and in "es gilt" where the count of mipmap levels is set to 0.
  const Fall faelle[] = {
      {"<Render ALPHAREF=\"300\"/>", "ALPHAREF 300 liegt außerhalb von 0 bis 255; es bleibt 0",
       [&](const TTestDatei& d) { return flags(d).ALPHAREF == 0; }},
      {"<Render TexVoreinstellung=\"256\"/>", "TexVoreinstellung 256 liegt außerhalb von 0 bis 255",
       [&](const TTestDatei& d) { return flags(d).TexVoreinstellung == 0; }},
      {"<Render SRCBLEND=\"4294967296\"/>", "SRCBLEND 4294967296 liegt außerhalb von -2147483648 bis 4294967295",
       [&](const TTestDatei& d) { return flags(d).SRCBLEND == 0; }},
      {"<Render ALPHABLENDENABLE=\"ja\"/>", "Konvertierung von \"ja\" in Wahrheitswert (0 oder 1) fehlgeschlagen",
       [&](const TTestDatei& d) { return !flags(d).ALPHABLENDENABLE; }},
      {"<Textur TransparentModus=\"-1\"/>", "TransparentModus -1 liegt außerhalb von 0 bis 255",
       [&](const TTestDatei& d) { return textur(d).TransparentModus == 0; }},
      {"<Textur AnzahlMipMapLevel=\"-2\"/>", "AnzahlMipMapLevel -2 liegt außerhalb von 0 bis 2147483647; es gilt 0",
       [&](const TTestDatei& d) { return textur(d).AnzahlMipMapLevel == 0; }},
      {"<Textur>\r\n<Datei Dateiname=\"a.dds\" NurInfo=\"true\"/></Textur>",
       "Konvertierung von \"true\" in Wahrheitswert", [](const TTestDatei&) { return true; }},
      {"<Ereignis Wert=\"1\"/>", "Ereignis-Eintrag ohne Ereignis-Nummer; er wird nicht gelesen",
       [](const TTestDatei& d) { return d.Ereignisse.empty(); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.inhalt);
    TempDir dir;
    dir.write("f.st3", std::string("<Rovu><Info Version=\"A.1\"/>\r\n<Strecke Name=\"gelesen\">\r\n") + f.inhalt +
                           "\r\n</Strecke></Rovu>");
    MeldungsMitschnitt mitschnitt;
    TTestDatei a;
    ASSERT_EQ(a.LadenDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
    // Exactly one report: a refused value must not be reported a second time as an unknown
    // attribute.
    ASSERT_EQ(mitschnitt.Anzahl(), 1u);
    const std::string meldung = mitschnitt.Eintraege().front().text;
    EXPECT_NE(meldung.find(f.meldung), std::string::npos) << meldung;
    // The line number is left open, since the "Datei" node of the "NurInfo" case stands one line
    // lower than the other items.
    EXPECT_NE(meldung.find("in Datei \"f.st3\", Zeile "), std::string::npos) << meldung;
    EXPECT_TRUE(a.Unvollstaendig);
    EXPECT_NE(a.Lesemeldung.find(f.meldung), std::string::npos) << a.Lesemeldung;
    EXPECT_TRUE(f.behalten(a));
    // The refused value does not keep the rest of the content from being read.
    EXPECT_EQ(a.Name, "gelesen");
  }
  // What the writer writes is read back whole: a render state it writes
  // unsigned, "0" and "1".
  TTestDatei a;
  TMeshRenderFlags f;
  // Both values are above the largest signed 32-bit number, 2147483647, so they come back right
  // only if the reader takes the unsigned spelling.
  f.SRCBLEND = 0xFFFFFFFFu;
  f.TexturStufen[0].COLOROP = 0x80000000u;
  f.ALPHATESTENABLE = true;
  a.Flags = {f};
  TempDir dir;
  ASSERT_EQ(a.SpeichernDatei(dir.path().string(), "g.st3", nullptr), XMLErgebnisOK);
  EXPECT_NE(readFile(dir / "g.st3").find("SRCBLEND=\"4294967295\""), std::string::npos);
  TTestDatei b;
  MeldungsMitschnitt mitschnitt;
  ASSERT_EQ(b.LadenDatei(dir.path().string(), "g.st3", nullptr), XMLErgebnisOK);
  EXPECT_FALSE(b.Unvollstaendig) << b.Lesemeldung;
  ASSERT_EQ(b.Flags.size(), 1u);
  EXPECT_EQ(b.Flags[0], f);
}

// No reader takes a text that is no finite number, so the writer writes none:
// a value that is no number as 0, an infinite one as the largest float of
// its sign. Before, "NAN", "INF" and "-INF" were written, and the file the
// program had just written read back as one read in part.
TEST(RovuXMLObjekt, ANonFiniteValueIsWrittenAsTheNearestNumberAndReadBackWhole) {
  constexpr float kGross = std::numeric_limits<float>::max();
  constexpr float kUnendlich = std::numeric_limits<float>::infinity();
  // The two text functions are checked first on their own, then through a file.
  EXPECT_EQ(TRovuXML::SingleText(std::numeric_limits<float>::quiet_NaN()), "0");
  // These are all the digits of the largest float, so reading them gives exactly that value again.
  EXPECT_EQ(TRovuXML::SingleGenauText(-kUnendlich), "-340282346638528859811704183484516925440");
  TTestDatei a;
  a.p = {std::numeric_limits<float>::quiet_NaN(), kUnendlich, -kUnendlich};
  a.q = {0, 0, 0, kUnendlich};
  a.UTM.UTM_Zone = 1;
  TempDir dir;
  ASSERT_EQ(a.SpeichernDatei(dir.path().string(), "n.st3", nullptr), XMLErgebnisOK);
  const std::string text = readFile(dir / "n.st3");
  // Looks at the raw text, since the reader would only show that something was refused.
  EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
  EXPECT_EQ(text.find("INF"), std::string::npos) << text;
  MeldungsMitschnitt mitschnitt;
  TTestDatei b;
  ASSERT_EQ(b.LadenDatei(dir.path().string(), "n.st3", nullptr), XMLErgebnisOK);
  EXPECT_FALSE(b.Unvollstaendig) << b.Lesemeldung;
  EXPECT_EQ(mitschnitt.Anzahl(), 0u);
  EXPECT_EQ(b.p.x, 0.0f);
  EXPECT_EQ(b.p.y, kGross);
  EXPECT_EQ(b.p.z, -kGross);
  // q is written by Vektor4Schreiben and not in the exact form, yet the largest float must survive
  // this way too. Cut to six digits it would read back smaller than kGross.
  EXPECT_EQ(b.q.w, kGross);
}

TEST(RovuXMLObjekt, AFileCutBeforeItsRootIsClosedIsReportedAndMarkedReadInPart) {
  TempDir dir;
  TTestDatei a;
  a.Name = "ganz";
  // The events are numbered 1 to 4 with one line each, so the number read tells how far the reader
  // came.
  for (int32_t i = 1; i <= 4; ++i) a.Ereignisse.push_back({i, 0, ""});
  ASSERT_EQ(a.SpeichernDatei(dir.path().string(), "ganz.st3", nullptr), XMLErgebnisOK);
  const std::string ganz = readFile(dir / "ganz.st3");
  // Line 1 the declaration, 2 "Rovu", 3 the Info, 4 "Strecke", 5-8 the
  // events, 9 and 10 the vectors, then the closing tags.
  const auto zeilen = [&ganz](int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) pos = ganz.find('\n', pos) + 1;
    return ganz.substr(0, pos);
  };
  struct Fall {
    const char* name;
    std::string inhalt;
    size_t ereignisse;
    int zeile;  // of the report; 0: none
  } faelle[] = {
      {"whole", ganz, 4, 0},
      {"cut after an element", zeilen(6), 2, 6},
      {"cut before the closing tag of the root", ganz.substr(0, ganz.rfind("</Rovu")), 4, 11},
      // What the cut value holds is taken, as far as it goes.
      {"cut inside an attribute", zeilen(6) + "<Ereignis Er=\"3", 3, 7},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    dir.write("f.st3", f.inhalt);
    MeldungsMitschnitt mitschnitt;
    TTestDatei b;
    ASSERT_EQ(b.LadenDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
    EXPECT_EQ(b.Ereignisse.size(), f.ereignisse);
    // A cut file loads with XMLErgebnisOK, so callers have to look at Unvollstaendig to notice the
    // loss.
    EXPECT_EQ(b.Unvollstaendig, f.zeile != 0);
    const std::string meldung = "Datei \"f.st3\" ist unvollständig: sie endet in Zeile " + std::to_string(f.zeile);
    EXPECT_EQ(mitschnitt.Enthaelt(meldung), f.zeile != 0);
    EXPECT_EQ(mitschnitt.Anzahl(), f.zeile != 0 ? 1u : 0u);
    // Saved again, the file is whole.
    if (f.zeile != 0) {
      ASSERT_EQ(b.SpeichernDatei(dir.path().string(), "f.st3", nullptr), XMLErgebnisOK);
      // The object now matches the file on disk, which is complete again, so the mark is dropped.
      EXPECT_FALSE(b.Unvollstaendig);
    }
  }
  // A cut or empty file lent through "ExterneDatei" leaves the file naming
  // it read in part.
  dir.write("aussen.st3", "<Rovu><Info Version=\"A.1\"/><Strecke ExterneDatei=\"" + (dir / "f.st3").string() +
                              "\" Name=\"aussen\"/></Rovu>");
  // The second text is an empty file. On its own that is a failed load, but here the outer file
  // still loads.
  for (const std::string& fremd : {zeilen(6), std::string()}) {
    dir.write("f.st3", fremd);
    MeldungsMitschnitt mitschnitt;
    TTestDatei c;
    ASSERT_EQ(c.LadenDatei(dir.path().string(), "aussen.st3", nullptr), XMLErgebnisOK);
    // This attribute follows the reference, so reading went on after the damaged file.
    EXPECT_EQ(c.Name, "aussen");
    EXPECT_TRUE(c.Unvollstaendig) << fremd.size();
    // The inner file is reported once, and the outer one does not add a report of its own.
    EXPECT_EQ(mitschnitt.Anzahl(), 1u);
  }
}

// Not even the frame of a data file: nothing is read, the load fails, and
// the file is said to be damaged once, with its name and what is wrong, and
// marked, so that it is not taken for an empty file that may be written over.
TEST(RovuXMLObjekt, AFileWithoutACompleteRootIsAFailedLoadReportedOnceAndMarked) {
  TempDir dir;
  TTestDatei a;
  a.Name = "ganz";
  ASSERT_EQ(a.SpeichernDatei(dir.path().string(), "ganz.st3", nullptr), XMLErgebnisOK);
  const std::string ganz = readFile(dir / "ganz.st3");
  const size_t deklaration = ganz.find("?>");
  ASSERT_NE(deklaration, std::string::npos);
  std::string zerbrochen = ganz;
  // Overwrites the "?" of "?>", so the declaration is never closed before "Rovu" begins.
  zerbrochen[deklaration] = '\xCA';
  // Everything after the first line: the root and its content without the declaration.
  const std::string ohneDeklaration = ganz.substr(ganz.find('\n') + 1);
  struct Fall {
    const char* name;
    std::string inhalt;
    std::string meldung;
    bool gelesen;  // the root "Rovu" after all, whole
  } faelle[] = {
      {"empty", "", "Datei \"f.st3\" ist leer; es wurde nichts gelesen", false},
      {"a byte-order mark and line ends", "\xEF\xBB\xBF\r\n\r\n", "Datei \"f.st3\" ist leer", false},
      {"one byte of the declaration broken", zerbrochen,
       "Datei \"f.st3\" ist beschädigt: ihre xml-Deklaration ist nicht abgeschlossen, bevor der Knoten "
       "\"Rovu\" beginnt; es wurde nichts gelesen",
       false},
      {"cut inside the declaration", ganz.substr(0, 20), "Datei \"f.st3\" ist unvollständig: sie endet in Zeile 1",
       false},
      {"cut right after the declaration", ganz.substr(0, ganz.find('\n') + 1),
       "Datei \"f.st3\" ist unvollständig: sie endet, bevor ihr Wurzelknoten \"Rovu\" beginnt", false},
      {"another root", "<Wurzel>\r\n<Info/>\r\n<Strecke Name=\"x\"/>\r\n</Wurzel>\r\n",
       "Keine Rovu-Datei (\"f.st3\")", false},
      {"elements before the root", "<a/><b>\r\n<c/></b>\r\n" + ohneDeklaration, "Keine Rovu-Datei (\"f.st3\")",
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    dir.write("f.st3", f.inhalt);
    MeldungsMitschnitt mitschnitt;
    TTestDatei b;
    // Only the last case succeeds: the stray elements are reported and mark the file, but the root
    // behind them is read whole.
    EXPECT_EQ(b.LadenDatei(dir.path().string(), "f.st3", nullptr), f.gelesen ? XMLErgebnisOK : platform::kFail);
    // After a failed load the fresh object still has its empty name.
    EXPECT_EQ(b.Name, f.gelesen ? "ganz" : "");
    EXPECT_TRUE(b.Unvollstaendig);
    ASSERT_EQ(mitschnitt.Anzahl(), 1u);
    const auto e = mitschnitt.Eintraege().front();
    EXPECT_EQ(e.schwere, 2);
    EXPECT_TRUE(e.text.starts_with(f.meldung)) << e.text;
    // With one report there is nothing to count, so the message is the report word for word,
    // without "weitere".
    EXPECT_EQ(b.Lesemeldung, e.text);
  }
}

TEST(RovuXMLObjekt, ExternalFilesLoadAndCyclesStopAtTheRepeat) {
  TempDir dir;
  const std::string a = (dir / "a.st3").string();
  const std::string b = (dir / "b.st3").string();
  // Builds a file in which wer shows up everywhere: as encoding, in the description, as author,
  // and with its length as ObjektID. Mixing up the information of two files would then show at
  // once.
  const auto datei = [](const std::string& inhalt, const std::string& wer = "") {
    const std::string info = wer.empty() ? "<Info Version=\"A.1\"/>"
                                         : "<Info Version=\"A.1\" ObjektID=\"" + std::to_string(wer.size()) +
                                               "\" Beschreibung=\"Datei " + wer + "\"><AutorEintrag AutorName=\"" +
                                               wer + "\"/></Info>";
    return "<?xml version=\"1.0\" encoding=\"" + (wer.empty() ? "UTF-8" : wer) + "\"?><Rovu>" + info +
           "<Strecke " + inhalt + "/></Rovu>";
  };
  // a names b, b names a: the second visit of a is refused; what each file
  // holds around the reference is kept, and so is a's own information.
  dir.write("a.st3", datei("ExterneDatei=\"" + b + "\" Name=\"aus a\"", "Anna"));
  // The zone stands before the reference and the name in a.st3 after it, so both sides of a
  // reference are covered.
  dir.write("b.st3", datei("UTM_Zone=\"32\" ExterneDatei=\"" + a + "\"", "Bert-Otto"));
  dir.write("selbst.st3", datei("ExterneDatei=\"" + (dir / "selbst.st3").string() + "\" UTM_NS=\"9\""));
  MeldungsMitschnitt mitschnitt;
  TTestDatei x;
  ASSERT_EQ(x.LadenDatei("", a, nullptr), XMLErgebnisOK);
  // Comes from b.st3: its content was lent although its own reference back was refused.
  EXPECT_EQ(x.UTM.UTM_Zone, 32);
  EXPECT_EQ(x.Name, "aus a");
  EXPECT_EQ(x.Dateiname(), a);
  EXPECT_EQ(x.Info.Beschreibung, "Datei Anna");
  // "Anna" has four letters; the Info of the lent file would have given 9 for "Bert-Otto".
  EXPECT_EQ(x.Info.ObjektID, 4);
  ASSERT_EQ(x.Info.Autoren.size(), 1u);
  EXPECT_EQ(x.Info.Autoren[0].AutorName, "Anna");
  // The declaration, too, stays that of the file which was asked for.
  EXPECT_EQ(x.DeklarationEncoding, "Anna");
  EXPECT_TRUE(mitschnitt.Enthaelt("Zirkelbezug"));

  TTestDatei y;
  ASSERT_EQ(y.LadenDatei("", (dir / "selbst.st3").string(), nullptr), XMLErgebnisOK);
  // The attribute after the reference to itself is still read.
  EXPECT_EQ(y.UTM.UTM_NS, 9);
}

// A file names further files relative to the data folder it was read
// against; its embedded objects and the files it lends content from are read
// against that folder too, whatever the program's data folder is.
TEST(RovuXMLObjekt, AnObjectHandsTheFolderItWasLoadedFromToTheFilesItNames) {
  TempDir daten;
  TempDir anderswo;
  // The program's data folder points elsewhere for this test, so a lookup against it would not
  // find "extern.st3".
  const testsupport::Datenordner programm(anderswo.path());
  daten.write("Teile/Extern.st3", "<Rovu><Info Version=\"A.1\"/><Strecke Name=\"extern\"/></Rovu>");
  // The reference differs from the name on disk in case and separator and must be found all the
  // same. The empty "Kind" node is there to create an embedded object.
  daten.write("f.st3", "<Rovu><Info Version=\"A.1\"/><Strecke ExterneDatei=\"teile\\extern.st3\"><Kind/></Strecke></Rovu>");
  const std::string ordner = testsupport::Datenordner::Ordnertext(daten.path());

  TTestDatei a;
  // Before anything is loaded, an object falls back to the program's data folder.
  EXPECT_EQ(a.Datenordner(), Datenverzeichnis);
  ASSERT_EQ(a.LadenDatei(ordner, "f.st3", nullptr), XMLErgebnisOK);
  EXPECT_EQ(a.Name, "extern");
  EXPECT_EQ(a.Datenordner(), ordner);
  ASSERT_TRUE(a.Kind);
  EXPECT_EQ(a.Kind->Datenordner(), ordner);

  // A folder handed by the owner stays when a full name is loaded without one.
  TTestDatei b;
  b.DatenordnerSetzen(ordner);
  // The empty folder argument means "none given" and must not overwrite the one set before.
  ASSERT_EQ(b.LadenDatei("", (daten / "f.st3").string(), nullptr), XMLErgebnisOK);
  EXPECT_EQ(b.Name, "extern");
  EXPECT_EQ(b.Datenordner(), ordner);
}

TEST(RovuXMLObjekt, NewObjectsCarryTheSettingsAuthorAndLoadedOnesTheFileAuthors) {
  TempDir dir;
  // The first function supplies the author for new objects; the second, for the temporary folder,
  // is left empty.
  XMLObjektUmgebungSetzen({[] { return TAutor{5, "Ich", "ich@example.org", 0, ""}; }, {}});
  TTestDatei neu;
  ASSERT_EQ(neu.Info.Autoren.size(), 1u);
  EXPECT_EQ(neu.Info.Autoren[0].AutorName, "Ich");
  dir.write("f.st3", "<Rovu><Info><AutorEintrag AutorName=\"Datei\"/></Info></Rovu>");
  // Starts with the author "Ich" like any new object here; the load has to replace that entry, not
  // add to it.
  TTestDatei geladen;
  geladen.LadenDatei(dir.path().string(), "f.st3", nullptr);
  // Taken back at once, as the setting would reach the objects of later tests too.
  XMLObjektUmgebungSetzen({});
  ASSERT_EQ(geladen.Info.Autoren.size(), 1u);
  EXPECT_EQ(geladen.Info.Autoren[0].AutorName, "Datei");
  EXPECT_TRUE(TTestDatei().Info.Autoren.empty());
}

TEST(RovuXMLObjekt, SavingUnderAnUmlautNameWritesTheCleanedNameAndKeepsThePassedOne) {
  TempDir dir;
  TTestDatei a;
  ASSERT_EQ(a.SpeichernDatei(dir.path().string(), "Müller.st3", nullptr), XMLErgebnisOK);
  // On disk the umlaut is spelled out, while the object goes on using the name its caller knows.
  EXPECT_TRUE(std::filesystem::exists(dir / "Mueller.st3"));
  EXPECT_EQ(a.Dateiname(), "Müller.st3");
}

TEST(RovuXMLObjekt, PathHelpers) {
  std::string name = "Bild.dds";
  TRovuXMLObjekt::PfadErgaenzen(name, "Ordner\\");
  EXPECT_EQ(name, "Ordner\\Bild.dds");
  TRovuXMLObjekt::PfadErgaenzen(name, "Anderer\\");
  // A name that already has a folder is left alone, so calling it twice does no harm.
  EXPECT_EQ(name, "Ordner\\Bild.dds");
  TDatei d{"ORDNER\\bild.dds", false};
  TRovuXMLObjekt::PfadKuerzen(d, "Ordner\\");
  // The folder is compared without regard to case.
  EXPECT_EQ(d.Dateiname, "bild.dds");
  TDatei e{"Ordner\\Unter\\bild.dds", false};
  TRovuXMLObjekt::PfadKuerzen(e, "Ordner\\");
  // Only the file's own folder is cut off. Shortened to "Unter\bild.dds", the name would still
  // hold a folder and would not be completed again on reading.
  EXPECT_EQ(e.Dateiname, "Ordner\\Unter\\bild.dds");
  std::string seite = "<p>@TEXT@ und @TEXT@</p>";
  // The replacement contains the placeholder itself. The search must go on behind the inserted
  // text, or it would never end.
  TRovuXMLObjekt::PlatzhalterErsetzen("@TEXT@", "[@TEXT@]", seite);
  EXPECT_EQ(seite, "<p>[@TEXT@] und [@TEXT@]</p>");
}

TEST(RovuXMLObjekt, TheInformationPageFillsTheTemplateAndCopiesItsPictures) {
  TempDir programm, temp;
  // The placeholder, the line breaks and a picture in a subfolder are what the page has to deal
  // with.
  programm.write("_InstSetup/basis.htm", "<html><body>\r\n<img src=\"bilder/logo.png\">@TEXT@\r\n</body></html>\r\n");
  programm.write("_InstSetup/bilder/logo.png", "PNG");
  // Held in an optional, so that it can be ended before the checks and not only at the end of the
  // test.
  std::optional<testsupport::Programmordner> programmordner(programm.path());
  // Only the second function is set: it names the folder the pictures are copied to.
  XMLObjektUmgebungSetzen({{}, [&temp] { return temp.path().string(); }});
  TTestDatei a;
  a.Info.DateiTyp = "Strecke";
  a.Info.Dateiname = "Strecken\\a.st3";
  a.Info.Version = "A.1";
  a.Info.Beschreibung = "<b>fett</b> & mehr";
  const std::string seite = a.InfoHTML();
  XMLObjektUmgebungSetzen({});
  programmordner.reset();
  // The line breaks of the template are gone, and the markup in the description is escaped, so it
  // shows as text. Fields without a value still leave their "<p>".
  EXPECT_EQ(seite,
            "<html><body><img src=\"bilder/logo.png\">Strecke<p>Strecken\\a.st3<p>A.1<p>"
            "&lt;b&gt;fett&lt;/b&gt; &amp; mehr<p><p></body></html>");
  // The copy lies directly in the temporary folder, without the "bilder" of its source.
  EXPECT_EQ(readFile(temp / "logo.png"), "PNG");
}

TEST(RovuXMLObjekt, RunningOutOfMemoryWhileReadingIsAFailedLoad) {
  // A 16 MB attribute with room for the file but not for a copy of the
  // value: the load fails with a report naming the file, the program goes on.
  // The document tree reads the same file with the same result.
  TempDir dir;
  // 16 << 20 is 16777216 characters in a single value.
  dir.write("gross.st3", "<?xml version=\"1.0\"?>\r\n<Rovu>\r\n<Info DateiTyp=\"Strecke\" Version=\"A.1\"/>\r\n"
                         "<Strecke Name=\"" + std::string(16 << 20, 'x') + "\"/>\r\n</Rovu>\r\n");
  // The file takes about 16 MB of the 24 MB allowed, and a copy of the value would need another
  // 16. Both loads stand first in the && chain, so the two reports counted afterwards are one from
  // each reader.
  testsupport::MitSpeichergrenzeErwarten(size_t{24} << 20, [&] {
    MeldungsMitschnitt mitschnitt;
    TTestDatei a;
    TRovuXMLDatei baum;
    return a.LadenDatei(dir.path().string(), "gross.st3", nullptr) == platform::kFail &&
           baum.LadenDatei(dir.path().string(), "gross.st3") == nullptr && mitschnitt.Anzahl() == 2 &&
           mitschnitt.Enthaelt("Nicht genug Speicher zum Lesen der Datei gross.st3");
  });
}
