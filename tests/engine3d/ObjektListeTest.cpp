#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "Warten.h"
#include "SzenenTestObjekt.h"
#include "TempDir.h"
#include "engine3d/ObjektListe.h"
#include "engine3d/Rovu3DKamera.h"
#include "engine3d/SzenenZugriff.h"
#include "platform/gfx/Math.h"
#include "foundation/RovuMeldungen.h"
#include "platform/Diagnostics.h"
#include "platform/thread/MainThreadQueue.h"
#include "platform/thread/StartThread.h"

namespace {

using platform::gfx::Vector3;
using szenentest::Link;
using szenentest::TestObjekt;
using szenentest::Verknuepfung;

struct ObjektListeTest : ::testing::Test {
  ObjektListeTest() {
    platform::MainThreadQueue::instance().setMainThread();
    fixture.grafik.LadeThread = false;
    wurzel.ZustandSetzen(TFrameZustand::Rendern);
    liste.SzeneSetzen(&wurzel, nullptr);
    kamera.Setzen({0, 0, 0}, {10, 0, 0}, {0, 0, 1}, {}, nullptr);
    kamera.ViewMatrixBerechnen(platform::gfx::identityMatrix());
  }

  float Aktualisieren() {
    float naechster = 0;
    fixture.Baum().Leeren();
    return liste.Aktualisieren(kamera, naechster, std::numbers::pi_v<float> / 4);
  }

  // A loaded child in the given state.
  TRovu3DFrame* Geladen(const std::string& datei, Vector3 p, int32_t r, uint8_t zustand) {
    TRovu3DFrame* f = wurzel.KindHinzufuegen(*Link(datei, p, r), false);
    EXPECT_EQ(f->ObjektErzeugen(), kOK);
    f->ZustandSetzen(zustand);
    return f;
  }

  szenentest::SzenenFixture fixture;
  TRovu3DFrame wurzel;
  TObjektListe liste;
  TRovu3DKamera kamera;
};

TEST_F(ObjektListeTest, Ladelast) {
  struct Fall {
    int nah, fern;
    float last;
  };
  for (Fall f : {Fall{200, 200, 400 * 0.5f / 7000 * 10 + 200.0f / 7000 * 10}, Fall{700, 0, 1.0f}, Fall{0, 0, 0}}) {
    wurzel.KinderLoeschen();
    // Waiting frames count; those within sight (1700 m) also count as in range.
    for (int i = 0; i < f.nah; ++i)
      wurzel.KindHinzufuegen(*Link("n.ls3", {100, 0, 0}), false)->ZustandSetzen(WartenLaden);
    for (int i = 0; i < f.fern; ++i)
      wurzel.KindHinzufuegen(*Link("f.ls3", {5000, 0, 0}), false)->ZustandSetzen(WartenLaden);
    EXPECT_NEAR(Aktualisieren(), f.last, 1e-5f) << f.nah << "/" << f.fern;
    EXPECT_EQ(liste.Zaehler, f.nah + f.fern);
  }
  EXPECT_NEAR(0.5714286f, 400 * 0.5f / 7000 * 10 + 200.0f / 7000 * 10, 1e-6f);
}

TEST_F(ObjektListeTest, JenseitsDerVorladeweiteWirdEntladen) {
  const float p = 4700;  // preload range x factor 1
  TRovu3DFrame* weit = Geladen("weit.ls3", {p + 150, 0, 0}, 0, Bereit);
  TRovu3DFrame* nah = Geladen("nah.ls3", {p + 80, 0, 0}, 0, Bereit);
  TRovu3DFrame* dauer = Geladen("dauer.ls3", {p + 150, 0, 0}, 0, Bereit);
  dauer->DauerhaftSetzen(true);
  Aktualisieren();
  EXPECT_EQ(weit->Zustand(), Loeschen);
  EXPECT_EQ(nah->Zustand(), Bereit);
  EXPECT_EQ(dauer->Zustand(), Bereit);
  Aktualisieren();  // queued and, with no loader thread running, unloaded
  EXPECT_EQ(weit->Zustand(), Schlummern);
  EXPECT_EQ(weit->Objekt(), nullptr);
  EXPECT_NE(nah->Objekt(), nullptr);
  EXPECT_EQ(TestObjekt::entladen, 1);
}

TEST_F(ObjektListeTest, ImBlickfeldWirdGezeichnetSonstNicht) {
  TRovu3DFrame* vorn = Geladen("vorn.ls3", {100, 0, 0}, 5, Bereit);
  TRovu3DFrame* hinten = Geladen("hinten.ls3", {-100, 0, 0}, 5, Bereit);
  TRovu3DFrame* fern = Geladen("fern.ls3", {1000, 0, 0}, 5, Bereit);
  Aktualisieren();
  EXPECT_EQ(vorn->Zustand(), TFrameZustand::Rendern);
  EXPECT_EQ(hinten->Zustand(), Bereit);
  EXPECT_EQ(fern->Zustand(), TFrameZustand::Rendern);
  std::vector<TRovu3DFrame*> reihe;
  fixture.Baum().ZeichnenSetzen([&](TRovu3DFrame* f) { reihe.push_back(f); });
  fixture.Baum().Zeichnen();
  EXPECT_EQ(reihe, (std::vector<TRovu3DFrame*>{fern, vorn}));  // far to near

  // Turning round: the frames ahead leave the cone and are drawn a last
  // time; the one behind comes in.
  kamera.Setzen({0, 0, 0}, {-10, 0, 0}, {0, 0, 1}, {}, nullptr);
  kamera.ViewMatrixBerechnen(platform::gfx::identityMatrix());
  Aktualisieren();
  EXPECT_EQ(vorn->Zustand(), Bereit);
  EXPECT_EQ(hinten->Zustand(), TFrameZustand::Rendern);
  EXPECT_EQ(fixture.Baum().AnzahlFern, 3);
  Aktualisieren();
  EXPECT_EQ(fixture.Baum().AnzahlFern, 1);
}

// Parent and child at one spot have equal keys, so the one inserted later is
// drawn first: a frame that starts to be drawn goes in before its children,
// one that was drawn already after them.
TEST_F(ObjektListeTest, ReihenfolgeGleicherSchluesselBeimErstenZeichnen) {
  TRovu3DFrame* eltern = Geladen("eltern.ls3", {100, 0, 0}, 5, Bereit);
  TRovu3DFrame* kind = eltern->KindHinzufuegen(*Link("kind.ls3"), false);
  ASSERT_EQ(kind->ObjektErzeugen(), kOK);
  kind->ZustandSetzen(Bereit);
  std::vector<TRovu3DFrame*> reihe;
  fixture.Baum().ZeichnenSetzen([&](TRovu3DFrame* f) { reihe.push_back(f); });
  Aktualisieren();
  fixture.Baum().Zeichnen();
  EXPECT_EQ(reihe, (std::vector<TRovu3DFrame*>{kind, eltern}));
  reihe.clear();
  Aktualisieren();
  fixture.Baum().Zeichnen();
  EXPECT_EQ(reihe, (std::vector<TRovu3DFrame*>{eltern, kind}));
}

// Frame trees are as deep as the data makes them: nothing that walks them may
// use the call stack.
TEST_F(ObjektListeTest, TiefeKetteOhneRekursion) {
  struct OhneInhalt : TestObjekt {
    using TestObjekt::TestObjekt;
    bool HatInhalt() override { return false; }  // keeps the unbalanced sort tree out of it
  };
  constexpr int kTiefe = 100000;
  const auto link = Link("k.ls3", {1, 0, 0});
  std::vector<TRovu3DFrame*> kette;
  TRovu3DFrame* f = &wurzel;
  for (int i = 0; i < kTiefe; ++i) {
    f = f->KindHinzufuegen(*link, false);
    f->ObjektSetzen(std::make_unique<OhneInhalt>("k.ls3"));
    f->ZustandSetzen(TFrameZustand::Rendern);
    kette.push_back(f);
  }
  TRovu3DFrame* blatt = kette.back();
  blatt->ZustandSetzen(Bereit);
  Aktualisieren();
  EXPECT_EQ(blatt->Zustand(), TFrameZustand::Rendern);  // the walk got down to it

  kette.front()->PositionSetzen({5, 0, 0}, {}, false);
  EXPECT_FLOAT_EQ(blatt->WeltPosition().x, float(5 + kTiefe - 1));

  blatt->Parameter->LODbit = 8;  // not among the setting's levels
  wurzel.SichtbarkeitBerechnen(true);
  EXPECT_EQ(blatt->Sichtbarkeit, 0);

  wurzel.Rendern(nullptr, true);
  EXPECT_EQ(static_cast<TestObjekt*>(blatt->Objekt())->renders, 1);

  size_t knoten = 0;
  wurzel.StatusText(
      4, {},
      [&](void* e, const std::string&) {
        ++knoten;
        return e;
      },
      nullptr);
  EXPECT_EQ(knoten, size_t(kTiefe) + 1);

  // The lower half goes now, the rest with the root.
  kette[kTiefe / 2 - 1]->KinderLoeschen();
  EXPECT_EQ(TestObjekt::entladen, kTiefe / 2);
}

TEST_F(ObjektListeTest, OhneThreadLaedtDerGanzeBaumBisZumNachladen) {
  TestObjekt::szenario["a.ls3"] = {{"b.ls3"}, {"c.x"}};
  TestObjekt::szenario["b.ls3"] = {{"d.ls3"}};
  TestObjekt::szenario["m.ls3"] = {{"e.ls3", {100, 0, 0}, 0}, {"g.ls3", {20000, 0, 0}, 0}};
  TestObjekt::szenario["e.ls3"] = {{"e1.ls3"}};
  std::vector<std::string> fortschritt;
  liste.Fortschritt = [&](const std::string& d) { fortschritt.push_back(d); };
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a.ls3"), false);
  TRovu3DFrame* m = wurzel.KindHinzufuegen(*Link("m.ls3"), false);
  m->NachladenSetzen(true);
  Aktualisieren();
  EXPECT_EQ(fortschritt, (std::vector<std::string>{"a.ls3", "m.ls3", "b.ls3", "c.x", "d.ls3"}));
  EXPECT_EQ(a->Zustand(), Bereit);
  EXPECT_EQ(a->Kinder[0]->Kinder[0]->Zustand(), Bereit);
  ASSERT_EQ(m->Kinder.size(), 2u);
  EXPECT_EQ(m->Kinder[0]->Zustand(), Schlummern);
  Aktualisieren();  // m is drawn; the walk finds e in range
  EXPECT_EQ(m->Kinder[0]->Zustand(), Bereit);
  EXPECT_EQ(m->Kinder[0]->Kinder[0]->Zustand(), Bereit);
  EXPECT_EQ(m->Kinder[1]->Zustand(), Schlummern);
  EXPECT_EQ(TestObjekt::geladen, 7);
}

// A file that links itself, or two that link each other, would load frames
// without end (four self-links grew the tree fourfold at every level): the
// link back is left out and reported, and links below a bounded depth too.
TEST_F(ObjektListeTest, VerknuepfungenImKreisUndZuTiefWerdenUebergangen) {
  testsupport::MeldungsMitschnitt meldungen;
  TestObjekt::szenario["selbst.ls3"] = {{"selbst.ls3"}, {"SELBST.LS3"}, {".\\Selbst.ls3"}, {"x\\..\\selbst.ls3"},
                                        {"blatt.x"}};
  TestObjekt::szenario["a.ls3"] = {{"Ordner\\b.ls3"}};
  TestObjekt::szenario["Ordner\\b.ls3"] = {{"a.ls3"}, {"blatt.x"}};
  for (int i = 0; i < 100; ++i)
    TestObjekt::szenario["t" + std::to_string(i) + ".ls3"] = {{"t" + std::to_string(i + 1) + ".ls3"}};
  TRovu3DFrame* selbst = wurzel.KindHinzufuegen(*Link("selbst.ls3"), false);
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a.ls3"), false);
  TRovu3DFrame* t = wurzel.KindHinzufuegen(*Link("t0.ls3"), false);
  Aktualisieren();

  ASSERT_EQ(selbst->Kinder.size(), 1u);
  EXPECT_EQ(selbst->Kinder[0]->Parameter->Datei.Dateiname, "blatt.x");
  ASSERT_EQ(a->Kinder.size(), 1u);
  TRovu3DFrame* b = a->Kinder[0].get();
  ASSERT_EQ(b->Kinder.size(), 1u);
  EXPECT_EQ(b->Kinder[0]->Parameter->Datei.Dateiname, "blatt.x");
  int tiefe = 1;  // the root's child
  for (; !t->Kinder.empty(); t = t->Kinder[0].get()) ++tiefe;
  EXPECT_EQ(tiefe, 32);
  EXPECT_EQ(t->Zustand(), Bereit);

  const auto meldungenMit = [&](const std::string& teil) {
    int n = 0;
    for (const auto& e : meldungen.Eintraege()) n += e.schwere == 2 && e.text.find(teil) != std::string::npos;
    return n;
  };
  EXPECT_EQ(meldungenMit("(selbst.ls3)"), 4);
  EXPECT_TRUE(meldungen.Enthaelt("Verknüpfung auf x/../selbst.ls3 übergangen"));
  EXPECT_EQ(
      meldungenMit("Verknüpfung auf a.ls3 übergangen: die Datei verknüpft sich damit selbst (im Kreis) (Ordner/b.ls3)"),
      1);
  EXPECT_EQ(meldungenMit("Verknüpfungen tiefer als 32 Ebenen werden übergangen (t31.ls3)"), 1);
}

// Files that each link the next one twice double the frames at every level:
// twenty of them made a million frames. Links beyond the scene's bound are
// left out, said once.
TEST_F(ObjektListeTest, VerknuepfungenUeberDieGrenzeDerSzeneHinausWerdenUebergangen) {
  testsupport::MeldungsMitschnitt meldungen;
  const size_t grenzeAlt = TObjektListe::MaxFrames;
  TObjektListe::MaxFrames = 3000;
  for (int i = 0; i < 16; ++i) {
    const std::string naechste = "k" + std::to_string(i + 1) + ".ls3";
    TestObjekt::szenario["k" + std::to_string(i) + ".ls3"] = {{naechste}, {naechste, {1, 0, 0}}};
  }
  const size_t vorher = TRovu3DFrame::Anzahl();
  wurzel.KindHinzufuegen(*Link("k0.ls3"), false);
  Aktualisieren();
  TObjektListe::MaxFrames = grenzeAlt;
  EXPECT_LE(TRovu3DFrame::Anzahl() - vorher, 3000u);
  EXPECT_GT(TRovu3DFrame::Anzahl() - vorher, 1000u);
  int n = 0;
  for (const auto& e : meldungen.Eintraege()) n += e.text.find("mehr als erlaubt (3000)") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST_F(ObjektListeTest, LadefehlerUndUnbekannteDateien) {
  TRovu3DFrame* kaputt = wurzel.KindHinzufuegen(*Link("kaputt.ls3"), false);
  TRovu3DFrame* fremd = wurzel.KindHinzufuegen(*Link("fremd.txt"), false);
  Aktualisieren();
  EXPECT_EQ(kaputt->Zustand(), LadeFehler);
  EXPECT_EQ(kaputt->Objekt(), nullptr);
  EXPECT_EQ(fremd->Zustand(), LadeFehler);
  Aktualisieren();  // stays so and is not queued again
  EXPECT_EQ(liste.WarteschlangeAnzahl(), 0u);
  EXPECT_EQ(kaputt->Zustand(), LadeFehler);
}

TEST_F(ObjektListeTest, LadepauseLaedtSofortBeiAngehaltenerUhr) {
  fixture.grafik.LadeThread = true;
  liste.Ladepause();
  EXPECT_TRUE(fixture.zentral.Timer->Pausiert);
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a.ls3"), false);
  Aktualisieren();
  EXPECT_FALSE(liste.LadeThreadAktiv());
  EXPECT_EQ(a->Zustand(), Bereit);  // loaded on the spot, not in the thread
  for (int i = 0; i < 7; ++i) Aktualisieren();
  EXPECT_TRUE(fixture.zentral.Timer->Pausiert);
  Aktualisieren();  // the countdown has run out: the clock runs again
  EXPECT_FALSE(fixture.zentral.Timer->Pausiert);
}

TEST_F(ObjektListeTest, EditormodusLaedtAllesUndMisstDenAbstand) {
  fixture.EditormodusSetzen(true);
  fixture.grafik.LadeThread = true;  // never used in the editor
  TRovu3DFrame* fern = wurzel.KindHinzufuegen(*Link("fern.ls3", {50000, 0, 0}, 10), false);
  TRovu3DFrame* sofort = wurzel.KindHinzufuegen(*Link("sofort.ls3", {30, 0, 0}, 10), false);
  sofort->ZustandSetzen(SofortLaden);
  TRovu3DFrame* mitFrame = Geladen("mitframe.ls3", {40, 0, 0}, 0, LoeschenMitFrame);
  Aktualisieren();
  EXPECT_FALSE(liste.LadeThreadAktiv());
  EXPECT_EQ(fern->Zustand(), Bereit);  // queued whatever its distance
  EXPECT_EQ(sofort->Zustand(), TFrameZustand::Rendern);
  EXPECT_EQ(mitFrame->Zustand(), LoeschenMitFrame);  // reported, not deleted
  float naechster = 0;
  liste.Aktualisieren(kamera, naechster, 0.785f);
  EXPECT_FLOAT_EQ(naechster, 20);  // 30 m minus its 10 m radius
}

// The loader thread blocks in Laden of "langsam.ls3" until released.
struct LadeThreadTest : ObjektListeTest {
  LadeThreadTest() { fixture.grafik.LadeThread = true; }
  ~LadeThreadTest() override { freigabe = true; }
  static inline std::atomic<bool> freigabe{true};

  // Works the main thread's queue off until `b` holds (only a hang waits out the deadline).
  template <class Bedingung>
  bool Warten(Bedingung b) {
    return testsupport::Warten([&] {
      if (b()) return true;
      platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
      return false;
    });
  }
};

class LangsamesObjekt : public TestObjekt {
 public:
  using TestObjekt::TestObjekt;
  THResult Laden(void* z, TVerknuepfungsParameter& p, TVerknuepfungsListe& l) override {
    while (!LadeThreadTest::freigabe.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return TestObjekt::Laden(z, p, l);
  }
};

TEST_F(LadeThreadTest, LaedtDenBaumImHintergrund) {
  TestObjekt::szenario["a.ls3"] = {{"b.ls3"}, {"c.ls3"}};
  TestObjekt::szenario["b.ls3"] = {{"d.ls3"}, {"e.ls3"}};
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a.ls3"), false);
  Aktualisieren();
  EXPECT_EQ(fixture.zentral.Timer->Mittelungsanzahl, 3);
  ASSERT_TRUE(Warten([&] { return !liste.LadeThreadAktiv(); }));
  liste.LadeThreadAbwarten();
  EXPECT_EQ(TestObjekt::geladen, 5);
  ASSERT_EQ(a->Kinder.size(), 2u);
  EXPECT_EQ(a->Kinder[0]->Kinder[1]->Zustand(), Bereit);
  for (int i = 0; i < 4; ++i) Aktualisieren();
  EXPECT_EQ(a->Kinder[0]->Kinder[1]->Zustand(), TFrameZustand::Rendern);
}

// A loader thread the system refuses is reported once; the objects load on
// the main thread, in this frame and the following ones.
TEST_F(LadeThreadTest, OhneThreadVomSystemLaedtDerHauptthreadUndSagtEsEinmal) {
  PlattformMeldungenUmleiten();
  testsupport::MeldungsMitschnitt meldungen;
  TestObjekt::szenario["a.ls3"] = {{"b.ls3"}, {"c.ls3"}};
  TRovu3DFrame* a = wurzel.KindHinzufuegen(*Link("a.ls3"), false);
  {
    platform::ThreadStartRefusal verweigert;
    Aktualisieren();
    EXPECT_FALSE(liste.LadeThreadAktiv());
    EXPECT_EQ(TestObjekt::geladen, 3);
    EXPECT_EQ(a->Kinder[1]->Zustand(), Bereit);
    wurzel.KindHinzufuegen(*Link("d.ls3"), false);
    Aktualisieren();
    EXPECT_EQ(TestObjekt::geladen, 4);
  }
  platform::setDiagnosticSink({});
  size_t gemeldet = 0;
  for (const auto& e : meldungen.Eintraege()) {
    gemeldet += e.text.find("Thread \"3D-Lade-Thread\" konnte nicht gestartet werden; die Objekte werden im "
                            "Hauptthread geladen") != std::string::npos;
  }
  EXPECT_EQ(gemeldet, 1u);
}

TEST_F(LadeThreadTest, LoeschungenWartenAufDenThread) {
  ObjektKlasseRegistrieren(TObjektKlasse::X, [](const TVerknuepfungsParameter& p) {
    return std::make_unique<LangsamesObjekt>(p.Datei.Dateiname);
  });
  freigabe = false;
  TRovu3DFrame* langsam = wurzel.KindHinzufuegen(*Link("langsam.x"), false);
  TRovu3DFrame* weg = Geladen("weg.ls3", {5000, 0, 0}, 0, Bereit);
  Aktualisieren();
  EXPECT_TRUE(liste.LadeThreadAktiv());
  EXPECT_EQ(weg->Zustand(), Loeschen);
  ASSERT_TRUE(Warten([&] { return langsam->Zustand() == Laedt; }));
  // Queued by the walk while the thread works on the queue: it loads it too.
  TRovu3DFrame* spaet = wurzel.KindHinzufuegen(*Link("spaet.ls3"), false);
  for (int i = 0; i < 3; ++i) {
    Aktualisieren();
    platform::MainThreadQueue::instance().drain();
  }
  EXPECT_EQ(weg->Zustand(), LoeschenLaeuft);
  EXPECT_NE(weg->Objekt(), nullptr);
  freigabe = true;
  liste.LadeThreadAbwarten();
  EXPECT_EQ(langsam->Zustand(), Bereit);
  EXPECT_EQ(spaet->Zustand(), Bereit);
  Aktualisieren();
  EXPECT_EQ(weg->Zustand(), Schlummern);
  EXPECT_EQ(weg->Objekt(), nullptr);
}

TEST_F(LadeThreadTest, EndeDesLaufsLeertDieWarteschlange) {
  ObjektKlasseRegistrieren(TObjektKlasse::X, [](const TVerknuepfungsParameter& p) {
    return std::make_unique<LangsamesObjekt>(p.Datei.Dateiname);
  });
  freigabe = false;
  TRovu3DFrame* erster = wurzel.KindHinzufuegen(*Link("erster.x"), false);
  TRovu3DFrame* zweiter = wurzel.KindHinzufuegen(*Link("zweiter.x"), false);
  Aktualisieren();
  ASSERT_TRUE(Warten([&] { return erster->Zustand() == Laedt; }));
  fixture.zentral.Timer->Ende = true;
  freigabe = true;
  liste.LadeThreadAbwarten();
  EXPECT_EQ(erster->Zustand(), Bereit);  // the frame it had taken
  EXPECT_EQ(zweiter->Zustand(), WartenLaden);
  EXPECT_EQ(liste.WarteschlangeAnzahl(), 0u);
}

// Laden of an ".x" file waits while its gate is shut: "eltern.x" has a gate
// of its own, every other file the second one.
class TorObjekt : public TestObjekt {
 public:
  static inline std::atomic<bool> torEltern{true};
  static inline std::atomic<bool> torKinder{true};
  explicit TorObjekt(const std::string& datei) : TestObjekt(datei), eltern_(datei == "eltern.x") {}
  THResult Laden(void* z, TVerknuepfungsParameter& p, TVerknuepfungsListe& l) override {
    const std::atomic<bool>& tor = eltern_ ? torEltern : torKinder;
    while (!tor.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return TestObjekt::Laden(z, p, l);
  }

 private:
  bool eltern_;
};

// A moving vehicle whose object animates its link 0 with a dimming.
class Fahrzeug : public TestObjekt {
 public:
  using TestObjekt::TestObjekt;
  const std::vector<TVerknuepfungsAnimation>* VerknuepfungsAnimationen() override { return &animationen_; }

 private:
  std::vector<TVerknuepfungsAnimation> animationen_{{0, platform::gfx::identityMatrix(), 0.5f}};
};

// The main thread keeps walking, moving, drawing and listing the tree while
// the thread loads a frame below a moving vehicle, and then that frame's
// children while the frame itself starts to be drawn (which applies its mask
// to the children being loaded).
TEST_F(LadeThreadTest, HauptthreadArbeitetWaehrendDerThreadLaedt) {
  ObjektKlasseRegistrieren(TObjektKlasse::X,
                           [](const TVerknuepfungsParameter& p) { return std::make_unique<TorObjekt>(p.Datei.Dateiname); });
  TestObjekt::szenario["eltern.x"] = {{"k0.x"}, {"k1.x"}};
  TestObjekt::szenario["k0.x"] = {{"k00.x"}};
  TorObjekt::torEltern = false;
  TorObjekt::torKinder = false;
  TRovu3DFrame* fahrzeug = wurzel.KindHinzufuegen(*Link("fahrzeug"), false);
  fahrzeug->ObjektSetzen(std::make_unique<Fahrzeug>("fahrzeug"));
  fahrzeug->ZustandSetzen(Bereit);
  TRovu3DFrame* eltern = fahrzeug->KindHinzufuegen(*Link("eltern.x"), false);
  eltern->DauerhaftSetzen(true);
  eltern->Unsichtbarkeit = 0b10;  // the second child hidden

  int schritte = 0;
  auto schritt = [&] {
    ++schritte;
    fahrzeug->PositionSetzen({float(schritte), 0, 0}, {}, false);
    Aktualisieren();
    wurzel.Rendern(nullptr, true);
    wurzel.StatusText(7, {}, [](void* e, const std::string&) { return e; }, nullptr);
    platform::MainThreadQueue::instance().waitAndDrain(std::chrono::milliseconds(1));
  };
  schritt();
  ASSERT_TRUE(Warten([&] { return eltern->Zustand() == Laedt; }));
  for (int i = 0; i < 20; ++i) schritt();
  TorObjekt::torEltern = true;
  ASSERT_TRUE(Warten([&] { return eltern->Kinder.size() == 2 && eltern->Kinder[0]->Zustand() == Laedt; }));
  EXPECT_EQ(eltern->Zustand(), Bereit);
  for (int i = 0; i < 20; ++i) schritt();
  EXPECT_EQ(eltern->Zustand(), TFrameZustand::Rendern);
  TorObjekt::torKinder = true;
  for (int i = 0; i < 20000 && liste.LadeThreadAktiv(); ++i) schritt();
  liste.LadeThreadAbwarten();

  EXPECT_EQ(TestObjekt::geladen, 4);
  TRovu3DFrame* k0 = eltern->Kinder[0].get();
  TRovu3DFrame* k1 = eltern->Kinder[1].get();
  EXPECT_FALSE(k0->Ausgeblendet());
  EXPECT_TRUE(k1->Ausgeblendet());
  ASSERT_EQ(k0->Kinder.size(), 1u);
  TRovu3DFrame* k00 = k0->Kinder[0].get();
  // Loaded; a walk may have run before the thread marked itself ended.
  EXPECT_TRUE(k00->Zustand() == Bereit || k00->Zustand() == TFrameZustand::Rendern) << int(k00->Zustand());
  EXPECT_TRUE(k00->Dauerhaft());  // handed down from "eltern.x"
  // Frames loaded while the vehicle moved are where it is now.
  EXPECT_FLOAT_EQ(k00->WeltPosition().x, fahrzeug->Position.x);
  EXPECT_FLOAT_EQ(k1->WeltPosition().x, fahrzeug->Position.x);
  EXPECT_FLOAT_EQ(eltern->Objekt()->Dimmung, 0.5f);
}

// Resetting or freeing the scene stops the loader thread and waits for it:
// the frame it is loading is freed only afterwards.
TEST_F(LadeThreadTest, FreigebenWartetAufDenThread) {
  ObjektKlasseRegistrieren(TObjektKlasse::X, [](const TVerknuepfungsParameter& p) {
    return std::make_unique<LangsamesObjekt>(p.Datei.Dateiname);
  });
  TestObjekt::szenario["langsam.x"] = {{"kind.ls3"}};
  for (bool zuruecksetzen : {true, false}) {
    TestObjekt::geladen = 0;
    TestObjekt::entladen = 0;
    freigabe = false;
    TRovu3DFrame* inhalt = wurzel.KindHinzufuegen(*Link("inhalt"), false);
    inhalt->ZustandSetzen(TFrameZustand::Rendern);
    liste.SzeneSetzen(&wurzel, inhalt);
    TRovu3DFrame* langsam = inhalt->KindHinzufuegen(*Link("langsam.x"), false);
    Aktualisieren();
    ASSERT_TRUE(Warten([&] { return langsam->Zustand() == Laedt; }));
    // Released only once the main thread pumps, which it does while it waits.
    std::thread([] { platform::MainThreadQueue::instance().post([] { freigabe = true; }); }).join();
    testsupport::MeldungsMitschnitt meldungen;
    if (zuruecksetzen)
      liste.Zuruecksetzen();
    else
      liste.AllesFreigeben();
    EXPECT_FALSE(liste.LadeThreadAktiv()) << zuruecksetzen;
    EXPECT_FALSE(meldungen.Enthaelt("Frame löschen während Thread läuft!")) << zuruecksetzen;
    EXPECT_TRUE(wurzel.Kinder.empty()) << zuruecksetzen;
    EXPECT_EQ(TestObjekt::geladen, 1) << zuruecksetzen;  // its child was queued, then dropped
    EXPECT_EQ(TestObjekt::entladen, 1) << zuruecksetzen;
    EXPECT_EQ(liste.WarteschlangeAnzahl(), 0u) << zuruecksetzen;
  }
}

// The walk's values without a settings object are those a first start gives.
TEST(SzenenGrafikTest, WithoutSettingsTheWalkUsesTheDefaultsOfAFirstStart) {
  testsupport::ScopedRegistryFolder registry;
  TSimEinstellungen ersterStart;
  ersterStart.Initialisieren();
  const TSzenenGrafik ohne = [] {
    const testsupport::GeberSetzen<TSzenenGrafikGeber> ohneEinstellungen(SzenenGrafikGeben, {});
    return SzenenGrafik();
  }();
  EXPECT_EQ(ohne.Horizont, ersterStart.Horizont);
  EXPECT_EQ(ohne.VorladeSichtweite, ersterStart.VorladeSichtweite);
  EXPECT_EQ(ohne.LOD, ersterStart.LOD);
  EXPECT_EQ(ohne.LODSichtweitenFaktor, ersterStart.LODSichtweitenFaktor);
  EXPECT_EQ(ohne.LadeThread, ersterStart.LadeThread);
  EXPECT_EQ(ohne.zZoomFaktor, ersterStart.zZoomFaktor);
  // The frame limit an object holds before its defaults are set is the same.
  EXPECT_EQ(TSimEinstellungen().Framebremse, ersterStart.Framebremse);
  EXPECT_EQ(ersterStart.Framebremse, kStandardFramebremse);
}

}  // namespace
