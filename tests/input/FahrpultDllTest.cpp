// The desk plug-in host with our sample plug-in, built with the program:
// loading, the frame's queue lengthened for the library's events, counts
// out of bounds, the base state, the configuration and the use flag kept in
// the registry per library.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "FahrpultTestUmgebung.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRegistry.h"
#include "input/RovuFahrpultDll.h"
#include "platform/registry/Registry.h"

namespace {

const std::string kBeispiel = std::string(ROVU_PROGRAMM) + "_InstSetup/lib/Fahrpult/Beispielpult.so";

class TestDllSeite : public TFahrpultDllSeite {
 public:
  void PfadZeigen(const std::string& p) override { pfad = p; }
  void Aufbauen(bool b, const std::string& t) override {
    aufgebaut = true;
    benutzen = b;
    text = t;
  }
  std::string pfad, text;
  bool aufgebaut = false, benutzen = false;
};

class FahrpultDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's own key exists, as after any earlier start.
    TRovuRegistry r(false, true);
    ASSERT_TRUE(r.OpenKey("Software", true) && r.OpenKey("Rovu3", true));
    // The test's own handle on the library reaches its test exports; the
    // host's load shares it.
    ASSERT_TRUE(beispiel.open(kBeispiel)) << beispiel.error();
    ereignis = beispiel.function<void (*)(uint8_t, uint8_t, uint8_t, int32_t)>("BeispielpultEreignis");
    zahlVorgeben = beispiel.function<void (*)(int32_t)>("BeispielpultZahlVorgeben");
    stand = beispiel.function<int32_t (*)(int32_t)>("BeispielpultStand");
    groesse = beispiel.function<float (*)(int32_t)>("BeispielpultGroesse");
    ASSERT_TRUE(ereignis && zahlVorgeben && stand && groesse);
  }
  void Laden(TFahrpultDll& d, bool benutzen = true) {
    EXPECT_EQ(d.Laden(nullptr, kBeispiel, &seite), 0u);
    d.Benutzen = benutzen;
  }
  static TEingabeEreignis Ereignis(uint8_t gruppe) {
    TEingabeEreignis e{};
    e.Tastaturzuordnung = gruppe;
    e.Aktion = 1;
    e.Wert = 1;
    return e;
  }

  testsupport::ScopedRegistryFolder registry;
  platform::DynamicLibrary beispiel;
  void (*ereignis)(uint8_t, uint8_t, uint8_t, int32_t) = nullptr;
  void (*zahlVorgeben)(int32_t) = nullptr;
  int32_t (*stand)(int32_t) = nullptr;
  float (*groesse)(int32_t) = nullptr;
  TestDllSeite seite;
  TZustandEingabe eingaben;
  std::array<float, PhysikGroesse::Anzahl> physik{};
};

TEST_F(FahrpultDllTest, LoadsTheLibraryAndShowsItsTexts) {
  TFahrpultDll d;
  Laden(d);
  EXPECT_TRUE(d.Bereit);
  EXPECT_EQ(d.Bezeichnung(), "Beispielpult");
  EXPECT_EQ(seite.pfad, kBeispiel);
  EXPECT_EQ(seite.text, "Beispielpult 1.0 (Rovu-Entwickler)");
  EXPECT_TRUE(d.Berechnen && d.Befehlzahl && d.Config && d.GrundzustandFunktion);

  const int32_t grund = stand(3), config = stand(4);
  d.Grundzustand();
  d.Konfigurieren(7);
  EXPECT_EQ(stand(3), grund + 1);
  EXPECT_EQ(stand(4), config + 1);

  // A file that is no library: only its path, never polled.
  testsupport::TempDir ordner;
  ordner.write("Kaputt.so", "kein ELF");
  TestDllSeite andere;
  TFahrpultDll k;
  k.Laden(nullptr, (ordner.path() / "Kaputt.so").string(), &andere);
  k.Benutzen = true;
  EXPECT_FALSE(k.Bereit);
  EXPECT_EQ(k.Bezeichnung(), "Fehlerhafte dll");
  EXPECT_FALSE(andere.aufgebaut);
  k.Abfragen(eingaben, physik.data());
  EXPECT_TRUE(eingaben.empty());
}

TEST_F(FahrpultDllTest, TheQueueGrowsByTheLibrarysZeroedEventsEveryFrame) {
  TFahrpultDll d;
  Laden(d);
  physik[PhysikGroesse::Geschwindigkeit] = 12.5f;
  // Two events of earlier devices, three queued by the desk.
  eingaben = {Ereignis(5), Ereignis(6)};
  for (uint8_t g : {uint8_t{10}, uint8_t{11}, uint8_t{12}}) ereignis(g, 1, 9, 1);
  const int32_t aufrufe = stand(0);
  d.Abfragen(eingaben, physik.data());
  EXPECT_EQ(stand(0), aufrufe + 1);
  EXPECT_EQ(stand(1), 5);  // the count includes the new events
  EXPECT_EQ(stand(2), 1);  // which arrived zeroed
  EXPECT_EQ(groesse(PhysikGroesse::Geschwindigkeit), 12.5f);
  EXPECT_EQ(EreignisTexte(eingaben),
            (std::vector<std::string>{"5/1/0/1", "6/1/0/1", "10/1/9/1", "11/1/9/1", "12/1/9/1"}));

  // Nothing queued: still called every frame, the queue unchanged; with no
  // event at all it gets no address and the count 0.
  d.Abfragen(eingaben, physik.data());
  EXPECT_EQ(stand(0), aufrufe + 2);
  EXPECT_EQ(eingaben.size(), 5u);
  eingaben.clear();
  d.Abfragen(eingaben, physik.data());
  EXPECT_EQ(stand(1), 0);
  EXPECT_EQ(stand(5), 1);
  EXPECT_TRUE(eingaben.empty());

  // Unticked: no call from the next frame on.
  d.BenutzenGeklickt(false);
  d.Abfragen(eingaben, physik.data());
  EXPECT_EQ(stand(0), aufrufe + 3);
}

TEST_F(FahrpultDllTest, ACountOutOfBoundsNeitherCutsTheQueueNorTakesTheMemory) {
  TFahrpultDll d;
  Laden(d);
  testsupport::MeldungsMitschnitt m;
  struct Fall {
    int32_t zahl;
    size_t laenge;  // of the queue after the poll, from 2 events
  };
  for (const Fall f : {Fall{-5, 2}, Fall{2'000'000'000, 2 + TFahrpultDll::HoechsteBefehlzahl}, Fall{-1, 2}}) {
    SCOPED_TRACE(f.zahl);
    eingaben = {Ereignis(5), Ereignis(6)};
    zahlVorgeben(f.zahl);
    d.Abfragen(eingaben, physik.data());
    ASSERT_EQ(eingaben.size(), f.laenge);
    EXPECT_EQ(eingaben[0].Tastaturzuordnung, 5);
    EXPECT_EQ(eingaben[1].Tastaturzuordnung, 6);
  }
  EXPECT_EQ(m.Anzahl(), 1u);  // reported once per library
  EXPECT_TRUE(m.Enthaelt("Befehlzahl"));
}

TEST_F(FahrpultDllTest, TheUseFlagIsKeptPerLibraryInTheRegistry) {
  {
    TFahrpultDll d;
    d.Laden(nullptr, kBeispiel, &seite);
    // Never run on this computer: off until the user ticks it.
    EXPECT_FALSE(d.Benutzen);
    EXPECT_FALSE(seite.benutzen);
    d.Abfragen(eingaben, physik.data());
    d.BenutzenGeklickt(true);
  }
  TFahrpultDll d;
  d.Laden(nullptr, kBeispiel, &seite);
  EXPECT_TRUE(d.Benutzen);
  EXPECT_TRUE(seite.benutzen);
  TRovuRegistry r(false, false);
  ASSERT_TRUE(r.OpenKey("Software", false) && r.OpenKey("Rovu3", false) && r.OpenKey("lib", false) &&
              r.OpenKey("Fahrpult", false) && r.OpenKey("Beispielpult", false));
  EXPECT_TRUE(r.ReadBool("Benutzen"));

  TFahrpultDll punkte;
  punkte.Pfad = "/irgendwo/Pult.Test.dll";
  EXPECT_EQ(punkte.RegistrySchluessel(), "Pult.Test");
}

// With the settings' ini choice, handed by the owner, the flag lives in the
// ini file and the registry stays untouched.
TEST_F(FahrpultDllTest, WithTheIniChoiceTheUseFlagLivesInTheIniFile) {
  testsupport::TempDir programm;
  const testsupport::Programmordner programmordner(programm.path());
  // The program's own key exists, as after any earlier start.
  const auto ini =
      programm.write("_InstSetup/rovu.ini", "[\\Software]\r\nDefault=\r\n[\\Software\\Rovu3]\r\nDefault=\r\n");
  {
    TFahrpultDll d;
    d.IniBenutzen = [] { return true; };
    d.Laden(nullptr, kBeispiel, &seite);
    EXPECT_FALSE(d.Benutzen);
    d.BenutzenGeklickt(true);
  }
  const std::string text = testsupport::readFile(ini);
  EXPECT_NE(text.find("[\\Software\\Rovu3\\lib\\Fahrpult\\Beispielpult]"), std::string::npos) << text;
  EXPECT_FALSE(platform::Registry(platform::RegistryRoot::CurrentUser).keyExists("Software\\Rovu3\\lib"));
  TFahrpultDll d;
  d.IniBenutzen = [] { return true; };
  d.Laden(nullptr, kBeispiel, &seite);
  EXPECT_TRUE(d.Benutzen);
}

}  // namespace
