// The simple cab functions: what each writes into the record, which commands
// reach it, the whistle's tones and the cab sound.
#include <gtest/gtest.h>

#include "FstTestLauf.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/RovuMelderBasis.h"
#include "sound/RovuAllgSound.h"

namespace {

using fsttest::TFstTestLauf;

// Hands the cab an empty record on each call. A field that reads 1 was therefore written during
// this very pass, and nothing from an earlier query can leak into a later expectation.
TBediendaten Record(TFuehrerstand& fst) {
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  return bd;
}

TEST(FstFunktionenWeitere, SwitchFunctionsSetTheirFieldsAtPositionOne) {
  struct Fall {
    std::unique_ptr<TFstFunktionSchalter> f;
    // A pointer to member lets one loop check eight different fields. It works because all of them
    // are uint8_t; a field of another type could not join this table.
    uint8_t TBediendaten::*feld;
    bool loeschtAuch;  // writes false at position 0
  };
  std::vector<Fall> faelle;
  faelle.push_back({std::make_unique<TFstFunktionSander>(), &TBediendaten::Sanden, false});
  faelle.push_back({std::make_unique<TFstFunktionMgBremseManuell>(), &TBediendaten::MgBremse, true});
  faelle.push_back({std::make_unique<TFstFunktionLuefter>(), &TBediendaten::Luefter, true});
  faelle.push_back({std::make_unique<TFstFunktionLuftpresserAus>(), &TBediendaten::LuftpresserAus, false});
  faelle.push_back({std::make_unique<TFstFunktionAngleicher>(), &TBediendaten::Angleicher, false});
  faelle.push_back({std::make_unique<TFstFunktionAFBEinAus>(), &TBediendaten::AFBAn, true});
  faelle.push_back({std::make_unique<TFstFunktionTempomatEinAus>(), &TBediendaten::TempomatAn, true});
  faelle.push_back({std::make_unique<TFstFunktionPfeife>(), &TBediendaten::Pfeife, false});
  for (Fall& fall : faelle) {
    TBediendaten bd;
    // The field starts at 1 so that the two kinds of switch can be told apart at position 0: one
    // that writes its state turns it to 0, one that writes just when active leaves the 1 standing.
    bd.*fall.feld = 1;
    fall.f->BediendatenSchreiben(bd);
    EXPECT_EQ(bd.*fall.feld, fall.loeschtAuch ? 0 : 1) << fall.f->Name;
    fall.f->Auf();
    // A cleared record is needed here. Otherwise the 1 from the position 0 check would still be
    // there and the next expectation would pass without any write.
    bd = TBediendaten{};
    fall.f->BediendatenSchreiben(bd);
    EXPECT_EQ(bd.*fall.feld, 1) << fall.f->Name;
  }
  // The loco-brake release writes nothing.
  TFstFunktionLokbremseEntlueften lok;
  // The release is moved to position 1 first, because a field left at 0 would prove nothing for a
  // switch that is still at rest.
  lok.Auf();
  TBediendaten bd;
  lok.BediendatenSchreiben(bd);
  EXPECT_EQ(bd.LokbremseEntlueften, 0);
}

TEST(FstFunktionenWeitere, ASanderAtZeroLeavesTheSandingOfAnEarlierNotch) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  // The notch carries code 53, which requests sanding, and the sander is listed after the
  // controller and rests at 0. If it wrote its own 0, it would wipe out the notch's request.
  lauf.Laden(fst, "<Kombischalter><Raste><Belegung Funktion=\"53\" Parameter=\"1\"/></Raste></Kombischalter>\n"
                  "<Sander/>\n");
  EXPECT_EQ(Record(fst).Sanden, 1);
}

TEST(FstFunktionenWeitere, TheFanIsOperatedByTheMouseOnly) {
  TFuehrerstand fst;
  fst.Funktionen.push_back(std::make_unique<TFstFunktionLuefter>());
  auto& luefter = static_cast<TFstFunktionLuefter&>(*fst.Funktionen[0]);
  luefter.NameSchalter = "Luefter";
  TMelderDX melder;
  melder.Name = "Luefter";
  // The indicator bears the name stored in NameSchalter, which ties it to this switch; mouse
  // events are then passed with the indicator's address.
  luefter.MelderBinden(&melder);
  // The arguments are group, kind of event, value and command. The fan has to stay at 0 here, so
  // the 1 seen further down can come from the mouse press alone.
  fst.EingabeVerteilen(14, 1, 0, 67);
  EXPECT_EQ(luefter.Position, 0);
  // The two flags mean left button and pressed, so this is a left press on the fan's own
  // indicator.
  luefter.MelderEreignis(&melder, true, true);
  EXPECT_EQ(Record(fst).Luefter, 1);
}

TEST(FstFunktionenWeitere, TheSpeedControlSwitchTakesOnlyItsOwnButton) {
  TFuehrerstand fst;
  fst.Funktionen.push_back(std::make_unique<TFstFunktionAFBEinAus>());
  fst.EingabeVerteilen(3, 1, 0, 11);  // "AFBAuf_Down" on the same group
  EXPECT_EQ(Record(fst).AFBAn, 0);
  fst.EingabeVerteilen(3, 1, 0, 16);
  // Letting the button go sends kind 2 with command 17. The switch latches, so AFBAn still has to
  // read 1 afterwards.
  fst.EingabeVerteilen(3, 2, 0, 17);
  EXPECT_EQ(Record(fst).AFBAn, 1);
}

TEST(FstFunktionenWeitere, TheEqualiserFollowsAbsoluteCommandsUntilReleased) {
  TFstFunktionAngleicher a;
  a.Eingabe(4, 7, 1, 27);
  EXPECT_EQ(a.Position, 1);
  // An absolute command with value 0 does not bring the switch back. It stays at 1 until the
  // release event, kind 2 with command 28, arrives.
  a.Eingabe(4, 7, 0, 27);
  EXPECT_EQ(a.Position, 1);
  a.Eingabe(4, 2, 0, 28);
  EXPECT_EQ(a.Position, 0);
}

TEST(FstFunktionenWeitere, TheIndividualFunctionPassesTheValueOfItsGroup) {
  TFuehrerstand fst;
  auto f30 = std::make_unique<TFstFunktionIndividuell>();
  // For both groups that reach a slot the index is the group number less 22: 30 gives 8 and 41
  // gives 19. The labels beside the expectations count from 1 and so are one higher.
  f30->Tastaturzuordnung = 30;
  auto f41 = std::make_unique<TFstFunktionIndividuell>();
  f41->Tastaturzuordnung = 41;
  auto f10 = std::make_unique<TFstFunktionIndividuell>();
  f10->Tastaturzuordnung = 10;
  fst.Funktionen.push_back(std::move(f30));
  fst.Funktionen.push_back(std::move(f41));
  fst.Funktionen.push_back(std::move(f10));
  fst.EingabeVerteilen(30, 1, 1, 0);
  fst.EingabeVerteilen(41, 7, -4, 0);
  fst.EingabeVerteilen(10, 1, 1, 0);
  TBediendaten bd = Record(fst);
  EXPECT_EQ(bd.Individuell[8], 1.0f);   // "Individuell 09"
  EXPECT_EQ(bd.Individuell[19], -4.0f);  // "Individuell 20"
  // The sum over all slots catches a stray write that the two single checks would miss. 1 - 4
  // gives -3; had group 10 stored its 1 somewhere, the result would be -2.
  float summe = 0;
  for (float w : bd.Individuell) summe += w;
  EXPECT_EQ(summe, -3.0f);  // group 10's value went nowhere
  // For this function the release carries the value 0, and the slot follows it back to 0, unlike
  // the latching switches.
  fst.EingabeVerteilen(30, 2, 0, 0);
  EXPECT_EQ(Record(fst).Individuell[8], 0.0f);
}

TEST(FstFunktionenWeitere, TheWhistlePlaysItsLowToneAndEndsItsLoop) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<Pfeife><SoundHoch><Datei Dateiname=\"Sound\\hoch.wav\"/></SoundHoch>"
                  "<SoundTief><Datei Dateiname=\"Sound\\tief.wav\"/></SoundTief></Pfeife>\n");
  auto& pfeife = static_cast<TFstFunktionPfeife&>(*fst.Funktionen.at(0));
  fst.Aktivieren();
  // The sounds are created in this order on activation, so index 0 is the high tone and index 1
  // the low one. The later "play 1" and "ende 1" entries refer to these indices.
  ASSERT_EQ(lauf.Verwaltung->Erzeugt, (std::vector<std::string>{"Sound\\hoch.wav", "Sound\\tief.wav"}));
  EXPECT_TRUE(pfeife.SoundTief->Sounddaten.Loop);
  auto schritt = [&] {
    TFstSchritt s;
    fst.Berechnen(s);
  };
  fst.EingabeVerteilen(12, 1, 0, 63);
  schritt();
  fst.EingabeVerteilen(12, 2, 0, 64);
  schritt();
  // One entry after two steps shows that the tone is started once on the press; neither the
  // release nor the second step starts it again.
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 1"}));
  EXPECT_EQ(Record(fst).Pfeife, 1);
  fst.EingabeVerteilen(12, 1, 0, 63);  // latching: the next press ends it
  schritt();
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 1", "ende 1"}));
  // Silenced by a trainer station: no tone, still the flag.
  fst.PfeifeSetzen(1);
  fst.EingabeVerteilen(12, 1, 0, 63);
  schritt();
  // The count stays at the two earlier calls, so the muted whistle neither starts a tone nor ends
  // one.
  EXPECT_EQ(lauf.Verwaltung->Aufrufe.size(), 2u);
  EXPECT_EQ(Record(fst).Pfeife, 1);
  fst.Deaktivieren();
  // Deactivating drops both indices to -1, the mark for a sound that is not created. An index kept
  // beyond this point would refer to a sound of the previous activation.
  EXPECT_EQ(pfeife.SoundTiefIndex, -1);
  EXPECT_EQ(pfeife.SoundHochIndex, -1);
}

TEST(FstFunktionenWeitere, ACabSoundIsNamedAfterItsFileAndFollowsTheQuantities) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  lauf.Laden(fst, "<FuehrerstandSound><Sound><Datei Dateiname=\"Sound\\Horn\\horn.wav\"/></Sound>"
                  "</FuehrerstandSound>\n");
  ASSERT_EQ(fst.Funktionen.size(), 1u);
  auto& sound = static_cast<TFstFunktionSound&>(*fst.Funktionen[0]);
  EXPECT_EQ(sound.Name, "Sound (horn.wav)");
  // The name is derived from the file while loading. That must not count as an edit, or a cab that
  // was just opened would already appear changed.
  EXPECT_FALSE(sound.Geaendert());
  fst.ZugdatenSetzen();  // a 2D sound lives only while the cab is viewed
  EXPECT_EQ(sound.Sound->Index, -1);
  fst.Aktivieren();
  EXPECT_EQ(sound.Sound->Index, 0);
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 0"}));  // no dependencies: plays at once
  TFstSchritt s;
  fst.Berechnen(s);  // the per-step pass leaves cab sounds alone
  fst.Deaktivieren();
  EXPECT_EQ(sound.Sound->Index, -1);
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "kopie.ftd", nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(lauf.Ordner / "kopie.ftd");
  // The saved text carries a volume of 1 although the loaded text named none, so the default is
  // written out. The expectation also fixes the CRLF line ends and the unchanged relative path.
  EXPECT_NE(text.find("<FuehrerstandSound>\r\n<Sound Lautstaerke=\"1\">\r\n<Datei Dateiname=\"Sound\\Horn\\horn.wav\"/>"), std::string::npos) << text;
}

TEST(FstFunktionenWeitere, ACabSoundWaitsOnlyForATrigger) {
  TFstTestLauf lauf;
  TFuehrerstand fst;
  // A fan whose volume follows the speed, and a chime that a rising speed starts.
  lauf.Laden(fst,
             "<FuehrerstandSound><Sound><Datei Dateiname=\"luefter.wav\"/></Sound>"
             "<Abhaengigkeit PhysikGroesse=\"1\" LautstaerkeAbh=\"1\"><Kennfeld><Pkt PktX=\"0\" PktY=\"0.2\"/>"
             "<Pkt PktX=\"40\" PktY=\"1\"/></Kennfeld></Abhaengigkeit></FuehrerstandSound>\n"
             "<FuehrerstandSound><Sound><Datei Dateiname=\"gong.wav\"/></Sound>"
             "<Abhaengigkeit PhysikGroesse=\"1\" Trigger=\"1\" TriggerGrenze=\"5\"/></FuehrerstandSound>\n");
  ASSERT_EQ(fst.Funktionen.size(), 2u);
  fst.Aktivieren();
  // The fan's dependency alters just its volume, so it starts on activation. The chime has a
  // trigger and stays silent for now.
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 0"}));
  TPhysikGroessen g{};
  // The quantity rises from 0 to 6 and passes the limit of 5, which starts the chime. The fan
  // reads the same quantity but is not started a second time.
  g[1] = 6;
  fst.GroessenUebergeben(g, 35);
  EXPECT_EQ(lauf.Verwaltung->Aufrufe, (std::vector<std::string>{"play 0", "play 1"}));
  fst.Deaktivieren();
}

}  // namespace
