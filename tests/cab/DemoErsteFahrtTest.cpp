// The first drive on the demo data folder, headless, as a new user meets
// it: the demo timetable loaded and started as the main window does, each
// train chosen, taken over and driven from its cab with the keyboard layout
// of a first start; the run drawn on an offscreen surface, the sounds played
// on a loopback device. Nothing may be reported above information, and every
// driving key that the README and the demo's welcome page name must act.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "sound/RovuSoundVerwaltung.h"
#include "platform/gfx/Device.h"
#include "platform/input/Keyboard.h"
#include "platform/sound/Device.h"
#include "run/Rovu3Grafik.h"
#include "run/RovuSpielSteuerung.h"
#include "run/Zug.h"
#include "DemoLauf.h"
#include "support/VirtuellerLauf.h"
#include "vehicle/RovuFahrzeug.h"

namespace {

using platform::input::KeyboardFeed;

class DemoErsteFahrt : public TDemoTest {};

TEST_F(DemoErsteFahrt, EveryTrainStartsWithoutAWarning) {
  for (const char* zug : {"RB2701", "VT2803", "GZ4711", "RB2705", "VT2806", "GZ4712"}) {
    SCOPED_TRACE(zug);
    testsupport::MeldungsMitschnitt meldungen;
    {
      TDemoLauf lauf(std::string("Fahrplaene\\Demo\\Demo\\") + zug + ".trn");
      ASSERT_NE(lauf.Zug, nullptr);
      ASSERT_TRUE(lauf.Beginnen());
      EXPECT_EQ(lauf.Steuerung().Ansichtsart(), AnsichtFuehrerstand);
      lauf.Lauf.Bilder(40, kBild);
      lauf.Steuerung().TasteGedrueckt(Taste::Esc);
      lauf.Lauf.Bilder(1, kBild);
      EXPECT_TRUE(lauf.Steuerung().BeendenAngefordert());
    }
    for (const auto& m : meldungen.Eintraege()) {
      if (m.schwere >= 1 && m.schwere <= 2)
        ADD_FAILURE() << "severity " << int(m.schwere) << ": " << m.text;
    }
  }
}

// One step of the key table: a key of the keyboard device (a scan code) or
// of the 3D window (a virtual key), held for a few frames and let go; the
// state read while it is held and after it was let go.
struct TTastenfall {
  const char* name;
  uint8_t scancode;  // 0: a window key
  uint16_t fenstertaste;
  std::function<std::string(TDemoLauf&)> zustand;
  std::string gehalten;  // empty: not checked
  std::string danach;
};

std::string Position(TDemoLauf& l, const std::string& funktion) {
  for (const auto& f : l.Fuehrerstand()->Funktionen) {
    if (f->Name != funktion) continue;
    if (auto* k = dynamic_cast<TFstFunktionKombischalter*>(f.get())) return std::to_string(k->Position);
    if (auto* s = dynamic_cast<TFstFunktionSchalter*>(f.get())) return std::to_string(s->Position);
  }
  return "keine Funktion " + funktion;
}

// Presses the keys of the table one after another and checks their states.
void TastenPruefen(TDemoLauf& lauf, std::initializer_list<TTastenfall> faelle) {
  for (const TTastenfall& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.scancode) {
      KeyboardFeed::scanCode(f.scancode, true);
      lauf.Lauf.Bilder(4, kBild);
      if (!f.gehalten.empty()) {
        EXPECT_EQ(f.zustand(lauf), f.gehalten);
      }
      KeyboardFeed::scanCode(f.scancode, false);
    } else {
      lauf.Steuerung().TasteGedrueckt(f.fenstertaste);
    }
    lauf.Lauf.Bilder(4, kBild);
    EXPECT_EQ(f.zustand(lauf), f.danach);
  }
}

// The keys of the README and the welcome page in the order a driver presses
// them, on the demo locomotive of RB 2701.
TEST_F(DemoErsteFahrt, EveryKeyTheReadmeNamesActsInTheDemoCab) {
  const auto stellung = [](const char* f) { return [f](TDemoLauf& l) { return Position(l, f); }; };
  // The raised pantographs (the low bits; the high ones say which are still rising).
  const auto stromabnehmer = [](TDemoLauf& l) { return std::to_string(l.Lok()->Stromabnehmer & 0x0F); };
  // The main switch lamp's quantity: 1 while the main switch is out.
  const auto hauptschalterAus = [](TDemoLauf& l) {
    return std::to_string(int(l.Lok()->Groessen[PhysikGroesse::Hauptschalter]));
  };
  // The view and, outside, the vehicle the camera is at (1 the front, 2 the rear).
  const auto ansicht = [](TDemoLauf& l) {
    const TSpielSteuerung& st = l.Steuerung();
    return std::to_string(st.Ansichtsart()) + (st.Ansichtsart() == AnsichtAussen ? "/" + std::to_string(st.Kameraart) : "");
  };
  const auto grafik = [](TDemoLauf& l) { return l.Fuehrerstand()->AktuelleGrafik->GrafikName; };
  const auto tuerseite = [](TDemoLauf& l) {
    for (const auto& f : l.Fuehrerstand()->Funktionen) {
      if (auto* t = dynamic_cast<TFstFunktionTuerSystem2seitig*>(f.get())) return std::to_string(t->Seitenwahl);
    }
    return std::string("keine Türen");
  };
  // The Indusi's keys held: Wachsam, Frei, Befehl as three digits.
  const auto indusi = [](TDemoLauf& l) {
    for (const auto& f : l.Fuehrerstand()->Funktionen) {
      if (auto* i = dynamic_cast<TIndusiBasis*>(f.get())) {
        return std::to_string(int(i->Wachsam)) + std::to_string(int(i->Frei)) + std::to_string(int(i->Befehl));
      }
    }
    return std::string("keine Indusi");
  };
  const auto zeitraffer = [](TDemoLauf& l) { return std::to_string(l.Steuerung().Zeitraffer); };
  const auto pause = [](TDemoLauf& l) { return std::to_string(l.Steuerung().PauseZustand()); };
  const auto zeitsprung = [](TDemoLauf& l) { return std::to_string(l.Steuerung().Zeitsprung); };
  const auto ende = [](TDemoLauf& l) { return std::to_string(l.Steuerung().BeendenAngefordert()); };
  const std::string aussen = std::to_string(AnsichtAussen), fst = std::to_string(AnsichtFuehrerstand);
  const std::string vorn = aussen + "/1", hinten = aussen + "/2";
  const std::string pauseAn = std::to_string(PauseAn), laeuft = std::to_string(PauseLaeuft);
  const std::initializer_list<TTastenfall> faelle = {
      {"Bild auf: vorwärts", 201, 0, stellung("Richtungsschalter"), "", "2"},
      {"I: Stromabnehmer senken", 23, 0, stromabnehmer, "", "0"},
      {"U: Stromabnehmer heben", 22, 0, stromabnehmer, "", "2"},
      {"H: Hauptschalter ein", 35, 0, hauptschalterAus, "", "0"},
      {"W: aufschalten", 17, 0, stellung("Fahrschalter"), "", "1"},
      {"W: aufschalten", 17, 0, stellung("Fahrschalter"), "", "2"},
      {"S: abschalten", 31, 0, stellung("Fahrschalter"), "", "1"},
      {"X: Fahrschalter aus", 45, 0, stellung("Fahrschalter"), "", "0"},
      {"F: bremsen", 33, 0, stellung("Führerbremsventil"), "", "3"},
      {"R: lösen", 19, 0, stellung("Führerbremsventil"), "", "4"},
      {"R gehalten: Füllstoß", 19, 0, stellung("Führerbremsventil"), "5", "4"},
      {"P: pfeifen, solange gehalten", 25, 0, stellung("Pfeife"), "1", "0"},
      {"Enter im Ziffernblock: Wachsam", 156, 0, indusi, "100", "000"},
      {"Entf im Ziffernblock: Frei", 83, 0, indusi, "010", "000"},
      {"0 im Ziffernblock: Befehl", 82, 0, indusi, "001", "000"},
      {"J: Hauptschalter aus", 36, 0, hauptschalterAus, "", "1"},
      {"Bild ab: zurück zur Mitte", 209, 0, stellung("Richtungsschalter"), "", "1"},
      {"Pfeil auf: Blick nach vorn", 200, 0, grafik, "", "Streckenblick"},
      {"Pfeil ab: zurück zum Pult", 208, 0, grafik, "", "Führerstand"},
      {"F11: Außenansicht vorn", 0, Taste::F11, ansicht, "", vorn},
      {"F12: Außenansicht hinten", 0, Taste::F12, ansicht, "", hinten},
      {"F9: Führerstand", 0, Taste::F9, ansicht, "", fst},
      {"F1: Zeitraffer ein", 0, Taste::F1, zeitraffer, "", "1"},
      {"F1: Zeitraffer aus", 0, Taste::F1, zeitraffer, "", "0"},
      {"F2: Pause", 0, Taste::F2, pause, "", pauseAn},
      {"F2: weiter", 0, Taste::F2, pause, "", laeuft},
      {"F4: Zeitsprung ein", 0, Taste::F1 + 3, zeitsprung, "", "1"},
      {"F4: Zeitsprung aus", 0, Taste::F1 + 3, zeitsprung, "", "0"},
      {"Leertaste: Sifa, solange gedrückt", 57, 0, stellung("Zeit-Weg-Sifa"), "1", "0"},
      {"Einfg: Türen links", 210, 0, tuerseite, "", "1"},
      {"Einfg: Türen beide", 210, 0, tuerseite, "", "3"},
      {"Entf: Türen links", 211, 0, tuerseite, "", "1"},
      {"Entf: keine Türseite", 211, 0, tuerseite, "", "0"},
      {"Eingabe: Türtaster, solange gedrückt", 28, 0, stellung("Türsystem SST"), "1", "0"},
      {"Esc: Fahrt beenden", 0, Taste::Esc, ende, "", "1"},
  };
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_NE(lauf.Zug, nullptr);
  ASSERT_TRUE(lauf.Beginnen());
  ASSERT_NE(lauf.Lok(), nullptr);
  EXPECT_EQ(lauf.Geraete.Vorauswahl, VorauswahlIndividuell);  // the demo's own layout
  TastenPruefen(lauf, faelle);
}

// The speed control's keys of the README on the LZB locomotive of RB 2705.
TEST_F(DemoErsteFahrt, TheSpeedControlKeysActOnTheLZBLocomotive) {
  const auto stellung = [](const char* f) { return [f](TDemoLauf& l) { return Position(l, f); }; };
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2705.trn");
  ASSERT_NE(lauf.Zug, nullptr);
  ASSERT_TRUE(lauf.Beginnen());
  TastenPruefen(lauf, {
                          {"Y: AFB ein", 21, 0, stellung("AFB"), "", "1"},
                          {"Q: Sollgeschwindigkeit höher", 16, 0, stellung("AFB-Sollwert"), "", "1"},
                          {"Q: Sollgeschwindigkeit höher", 16, 0, stellung("AFB-Sollwert"), "", "2"},
                          {"A: Sollgeschwindigkeit tiefer", 30, 0, stellung("AFB-Sollwert"), "", "1"},
                          {"Y: AFB aus", 21, 0, stellung("AFB"), "", "0"},
                      });
}

// Time lapse, pause and the frame-rate text lay their icons and text over
// the 3D window of the demo cab. The next frame paints the window over, so
// the panel is not drawn anew for them, and the picture stays the one the
// panel drawn whole gives.
TEST_F(DemoErsteFahrt, OverlaysInTheWindowLeaveThePictureAsThePanelDrawnWhole) {
  TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
  ASSERT_TRUE(lauf.Beginnen());
  TRovu3Grafik& g = *lauf.Lauf.Grafik;
  lauf.Lauf.Einstellungen.fpsAnzeige = true;
  lauf.Steuerung().ZeitrafferSchalten(1);
  // Paused, the player's train and the panel stand still.
  lauf.Steuerung().PauseSchalten(1);
  lauf.Lauf.Bilder(20, kBild);
  EXPECT_FALSE(g.UeberlagerungGezeichnet);
  const auto bild = [&g] {
    uint32_t w = 0, h = 0;
    std::vector<platform::gfx::Color> pixel;
    EXPECT_EQ(g.Geraet->readBackBuffer(w, h, pixel), platform::gfx::kOk);
    return pixel;
  };
  const std::vector<platform::gfx::Color> stueckweise = bild();
  g.UeberlagerungGezeichnet = true;
  lauf.Lauf.Bilder(1, kBild);
  const std::vector<platform::gfx::Color> ganz = bild();
  ASSERT_EQ(stueckweise.size(), ganz.size());
  size_t anders = 0;
  for (size_t i = 0; i < ganz.size(); ++i) anders += stueckweise[i] != ganz[i];
  EXPECT_EQ(anders, 0u);
}

}  // namespace
