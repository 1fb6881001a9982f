// The demo route of data/demo: its modules load without a message and its
// network can be walked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/VerknuepfungsParameter.h"
#include "models/RovuModellArten.h"
#include "platform/gfx/Math.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"

using streckentest::DatenOrdner;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

const char* const Module[] = {"Strecken\\Demo\\Nordheim.st3", "Strecken\\Demo\\Suedtal.st3"};
const char* const Vorlagen[] = {"Signale\\Demo\\Hauptsignal.signal.xml", "Signale\\Demo\\Hauptsignal_Zs1.signal.xml",
                                "Signale\\Demo\\Vorsignal.signal.xml", "Signale\\Demo\\Geschwindigkeitstafel.signal.xml"};

// The signals of a route with their element and direction, in table order.
std::vector<TSignal*> Signale(const TStrecke& s) {
  std::vector<TSignal*> liste;
  for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
    for (bool r : {true, false}) {
      const TInfoEineRichtung* info = s.Element(n) ? s.Element(n)->InfoRichtung(r) : nullptr;
      if (info && info->Signal) liste.push_back(info->Signal.get());
    }
  }
  return liste;
}

class DemoStrecke : public ::testing::Test {
 protected:
  DemoStrecke() : ordner_(std::string(ROVU_DEMO) + "/") {}
  // Loads and links one module; every message fails the test.
  void Laden(TStrecke& s, const std::string& datei) {
    MeldungsMitschnitt m;
    platform::gfx::Vector3 versatz;
    EXPECT_EQ(s.Laden(datei, {5500, 500, 32, "U"}, true, versatz), 0u);
    s.NachfolgerVerknuepfen();
    for (const auto& e : m.Eintraege()) ADD_FAILURE() << datei << ": " << e.text;
  }
  // Walks from `start` in 25 m steps until the track ends; returns the last
  // position and counts the elements passed.
  TGleisPosition BisZumEnde(TGleisPosition p, int& elemente) {
    elemente = 1;
    for (int i = 0; i < 1000; ++i) {
      bool ende = false;
      const TGleisPosition q = GleisPositionVerschieben(p, p.Richtung, 25, &ende);
      if (ende) return p;
      if (q.Element != p.Element) ++elemente;
      p = q;
    }
    ADD_FAILURE() << "no end after 25 km";
    return p;
  }
  DatenOrdner ordner_;
};

TEST_F(DemoStrecke, ModulesLoadWithoutMessage) {
  TStrecke nord, sued;
  Laden(nord, "Strecken\\Demo\\Nordheim.st3");
  Laden(sued, "Strecken\\Demo\\Suedtal.st3");
  EXPECT_GT(nord.ElementAnzahl(), 50);
  EXPECT_GT(sued.ElementAnzahl(), 30);
  // The second module's origin lies 2 km east: in the first module's
  // coordinates it starts where the first one's line ends.
  const TReferenzPkt* grenzeNord = nord.ReferenzPunkt(1, nord.EigeneDatei());
  const TReferenzPkt* grenzeSued = sued.ReferenzPunkt(1, sued.EigeneDatei());
  ASSERT_NE(grenzeNord, nullptr);
  ASSERT_NE(grenzeSued, nullptr);
  const auto a = nord.Element(grenzeNord->StrElement)->b;
  const auto b = sued.Element(grenzeSued->StrElement)->g;
  EXPECT_NEAR(a.x, b.x, 0.01);
  EXPECT_NEAR(a.y, b.y, 0.01);
  EXPECT_NEAR(a.z, b.z, 0.01);
}

TEST_F(DemoStrecke, TemplatesBuildWithoutMessage) {
  for (const char* v : Vorlagen) {
    MeldungsMitschnitt m;
    TSignal s;
    EXPECT_EQ(s.AusDateiLaden(v, platform::gfx::Matrix{}, platform::gfx::Matrix{}, false), 0u) << v;
    EXPECT_FALSE(s.Zeilen.empty()) << v;
    for (const auto& e : m.Eintraege()) ADD_FAILURE() << v << ": " << e.text;
  }
}

// A module and a template read and written again give the same bytes.
TEST_F(DemoStrecke, FilesWriteBackByteForByte) {
  TempDir aus;
  std::filesystem::create_directories(aus / "Strecken/Demo");
  std::filesystem::create_directories(aus / "Signale/Demo");
  for (const char* modul : Module) {
    TStrecke s;
    platform::gfx::Vector3 versatz;
    ASSERT_EQ(s.Laden(modul, {}, false, versatz), 0u);
    ASSERT_EQ(s.SpeichernDatei(aus.path().string() + "/", modul, nullptr), 0u);
    EXPECT_EQ(testsupport::readFile(aus / "Strecken/Demo" / (std::string(modul).substr(14))),
              testsupport::readFile(std::string(ROVU_DEMO) + "/Strecken/Demo/" + std::string(modul).substr(14)))
        << modul;
  }
  for (const char* vorlage : Vorlagen) {
    TSignal s;
    ASSERT_EQ(s.LadenDatei(Datenverzeichnis, vorlage, nullptr), 0u);
    ASSERT_EQ(s.SpeichernDatei(aus.path().string() + "/", vorlage, nullptr), 0u);
    const std::string name = std::string(vorlage).substr(14);
    EXPECT_EQ(testsupport::readFile(aus / "Signale/Demo" / name),
              testsupport::readFile(std::string(ROVU_DEMO) + "/Signale/Demo/" + name))
        << vorlage;
  }
}

// Every signal shows every cell of its matrix and every substitute on its
// scene node.
TEST_F(DemoStrecke, EverySignalShowsEachAspect) {
  TRovu3DFrame wurzel;
  size_t anzahl = 0;
  for (const char* modul : Module) {
    TStrecke s;
    Laden(s, modul);
    s.FrameSetzen(&wurzel);
    for (TSignal* sig : Signale(s)) {
      SCOPED_TRACE(sig->Bezeichnung());
      ++anzahl;
      ASSERT_NE(sig->Frame, nullptr);
      EXPECT_TRUE(sig->IstHsig(TypZugBit) || sig->IstVsig(0));
      MeldungsMitschnitt m;
      for (size_t z = 0; z < sig->Zeilen.size(); ++z) {
        for (size_t sp = 0; sp < sig->Spalten.size(); ++sp) {
          sig->HsigStellen(static_cast<int32_t>(z), false);
          sig->VsigStellen(static_cast<int32_t>(sp), sig->Spalten[sp]);
          sig->SignalbildAnzeigen();
          EXPECT_EQ(sig->AktSignalbild, sig->Matrix[sp][z].Signalbild) << z << "/" << sp;
          EXPECT_EQ(sig->Frame->Unsichtbarkeit, sig->AktSignalbild ^ uint64_t(INT64_MAX));
        }
      }
      for (size_t e = 0; e < sig->Ersatzsignale.size(); ++e) {
        EXPECT_TRUE(sig->HsigStellen(static_cast<int32_t>(e), true));
        EXPECT_EQ(sig->AktSignalbild, sig->Ersatzsignale[e].MatrixEintrag.Signalbild);
      }
      for (const auto& e : m.Eintraege()) {
        if (e.schwere <= 2) ADD_FAILURE() << e.text;
      }
    }
  }
  EXPECT_EQ(anzahl, 14u);
}

// Every signal stands right beside its own track where it acts (the end of
// its element in its direction), and no two stand on one spot: Suedtal's
// exit signals N1 and N2 both stood at the switch, and a driver on track 2
// saw N1's red lamp over his own N2's green.
TEST_F(DemoStrecke, EverySignalStandsBesideItsOwnTrackApartFromTheOthers) {
  for (const char* modul : Module) {
    TStrecke s;
    Laden(s, modul);
    std::vector<const TSignal*> gesehen;
    for (int32_t n = 0; n < s.ElementAnzahl(); ++n) {
      for (bool r : {true, false}) {
        const TInfoEineRichtung* info = s.Element(n) ? s.Element(n)->InfoRichtung(r) : nullptr;
        if (!info || !info->Signal) continue;
        const TSignal& sig = *info->Signal;
        SCOPED_TRACE(sig.Bezeichnung());
        const platform::gfx::Vector3 ende = s.Element(n)->EndPunkt(r);
        const platform::gfx::Vector3 richtung = platform::gfx::normalize(ende - s.Element(n)->AnfangsPunkt(r));
        const platform::gfx::Vector3 d = sig.Position - ende;
        const float laengs = d.x * richtung.x + d.y * richtung.y, rechts = d.x * richtung.y - d.y * richtung.x;
        EXPECT_LT(std::fabs(laengs), 1.0f) << "not where it acts";
        EXPECT_GT(rechts, 2.0f) << "not right beside the track";
        EXPECT_LT(rechts, 4.0f) << "not right beside the track";
        for (const TSignal* anderes : gesehen) {
          EXPECT_GT(platform::gfx::length(sig.Position - anderes->Position), 2.0f) << "on the spot of "
                                                                                  << anderes->Bezeichnung();
        }
        gesehen.push_back(&sig);
      }
    }
    EXPECT_GT(gesehen.size(), 5u);
  }
}

TEST_F(DemoStrecke, WalkThroughTheStationSwitch) {
  TStrecke s;
  Laden(s, "Strecken\\Demo\\Nordheim.st3");
  const TReferenzPkt* start = s.ReferenzVerwaltung->Suchen("", 2);
  const TReferenzPkt* grenze = s.ReferenzVerwaltung->Suchen("", 1);
  const TReferenzPkt* weiche = s.ReferenzVerwaltung->Suchen("", 5);
  ASSERT_TRUE(start && grenze && weiche);
  TStreckenelement* w = s.Element(weiche->StrElement);
  ASSERT_EQ(AnzahlNachfolger(w, true), 2);
  TStreckenelement* anfang = s.Element(start->StrElement);
  const TGleisPosition p{anfang->AnfangsPunkt(true), anfang, true};

  int elemente = 0;
  TGleisPosition ende = BisZumEnde(p, elemente);
  EXPECT_EQ(ende.Element, s.Element(grenze->StrElement)) << "the main track leads to the module boundary";
  // The kilometre counts the metres walked, so booklet, cab and recorder agree.
  bool gefunden = false, positiv = false;
  const float kmAnfang = anfang->KilometrierungSuchen(true, 0, gefunden, positiv);
  float weg = 0;
  for (TGleisPosition q = p; q.Element != ende.Element;) {
    weg += q.Element->Laenge();
    bool r = q.Richtung;
    q = {{}, NachfolgerElement(q.Element, q.Richtung, r), r};
    ASSERT_NE(q.Element, nullptr);
  }
  EXPECT_NEAR(ende.Element->KilometrierungSuchen(true, 0, gefunden, positiv), kmAnfang + weg / 1000, 0.002);
  EXPECT_TRUE(positiv);

  // The siding: switch 1 to position 2, then switch 2 either way, each to a
  // buffer stop; and back from there to the start.
  ASSERT_EQ(w->WeicheStellen(2, 0, true, true, false), 0u);
  const TReferenzPkt* gleis3 = s.ReferenzVerwaltung->Suchen("", 3);
  const TReferenzPkt* gleis4 = s.ReferenzVerwaltung->Suchen("", 4);
  ASSERT_TRUE(gleis3 && gleis4);
  ende = BisZumEnde(p, elemente);
  EXPECT_EQ(ende.Element, s.Element(gleis3->StrElement));
  s.Element(s.ReferenzVerwaltung->Suchen("", 6)->StrElement)->WeicheStellen(2, 0, true, true, false);
  ende = BisZumEnde(p, elemente);
  EXPECT_EQ(ende.Element, s.Element(gleis4->StrElement));
  // Back from there past the start of the platform track, into the track
  // that runs on behind Z for a few hundred metres, to its west end.
  ende.Richtung = !ende.Richtung;
  ende = BisZumEnde(ende, elemente);
  EXPECT_FALSE(ende.Richtung);
  EXPECT_GT(anfang->g.x - ende.Element->g.x, 250.0f);
}

// Selector 1 writes the elements whose marker the editor selected: exactly
// those, with their places, switches and successors, and no routes.
TEST_F(DemoStrecke, SelectedMarkersWriteTheirElements) {
  ModellArtenRegistrieren();
  struct Abmelden {
    ~Abmelden() { ModellArtenAbmelden(); }
  } abmelden;
  TRovu3DFrame wurzel;  // outlives the route, whose elements hang their markers on it
  {
    TStrecke s;
    Laden(s, "Strecken\\Demo\\Nordheim.st3");
    ASSERT_FALSE(s.Fahrstrassen.empty());
    s.FrameSetzen(&wurzel);
    const TStreckenelement* weiche = s.Element(s.ReferenzVerwaltung->Suchen("", 5)->StrElement);
    std::set<int32_t> gewaehlt{weiche->Nr};
    for (int32_t n = 1; n < s.ElementAnzahl(); n += 7) gewaehlt.insert(n);
    const int32_t losgelassen = weiche->Nr == 2 ? 4 : 2;  // a marker that is chosen and then let go again
    gewaehlt.insert(losgelassen);
    for (int32_t n = 1; n < s.ElementAnzahl(); ++n) {
      TStreckenelement* e = s.Element(n);
      if (!e) continue;
      e->MarkerEinbinden(&wurzel);
      ASSERT_NE(e->Markerframe, nullptr);
      TRovu3DFrame* f = e->Markerframe;
      if (n % 2 == 0 && !gewaehlt.count(n)) continue;  // never loaded: nothing to select
      ASSERT_EQ(f->ObjektErzeugen(), kOK);
      TVerknuepfungsListe kinder;
      ASSERT_EQ(f->FObjekt->Laden(nullptr, *f->Parameter, kinder), kOK);
      // The spindle lies along the element: its ends are the element's ends.
      const platform::gfx::Vector3 ende = platform::gfx::transformCoord({e->Laenge() / 2, 0, 0}, f->WeltMatrix());
      EXPECT_NEAR(ende.x, e->b.x, 0.01) << n;
      EXPECT_NEAR(ende.y, e->b.y, 0.01) << n;
      EXPECT_NEAR(ende.z, e->b.z, 0.01) << n;
      if (gewaehlt.count(n)) f->FObjekt->SubsetMarkierungSetzen(true, 0);
    }
    s.Element(losgelassen)->Markerframe->FObjekt->SubsetMarkierungSetzen(false, 0);
    gewaehlt.erase(losgelassen);

    TempDir aus;
    uint8_t auswahl = 1;
    ASSERT_EQ(s.SpeichernDatei(aus.path().string() + "/", "teil.st3", &auswahl), 0u);
    EXPECT_EQ(testsupport::readFile(aus / "teil.st3").find("<Fahrstrasse"), std::string::npos);
    TStrecke t;
    ASSERT_EQ(t.LadenDatei(aus.path().string() + "/", "teil.st3", nullptr), 0u);
    std::set<int32_t> gelesen;
    for (int32_t n = 0; n < t.ElementAnzahl(); ++n) {
      const TStreckenelement* neu = t.Element(n);
      if (!neu) continue;
      gelesen.insert(n);
      const TStreckenelement* alt = s.Element(n);
      ASSERT_NE(alt, nullptr) << n;
      EXPECT_EQ(neu->g, alt->g) << n;
      EXPECT_EQ(neu->b, alt->b) << n;
      EXPECT_EQ(neu->Anschluss, alt->Anschluss) << n;
      for (bool r : {true, false}) {
        std::vector<int32_t> erwartet, nummern(neu->LadeInfo->NachNorm.begin(), neu->LadeInfo->NachNorm.end());
        if (!r) nummern.assign(neu->LadeInfo->NachGegen.begin(), neu->LadeInfo->NachGegen.end());
        for (const TStreckenelement* nach : alt->Nachfolger(r)) erwartet.push_back(nach->Nr);
        EXPECT_EQ(nummern, erwartet) << n << (r ? " Norm" : " Gegen");
      }
    }
    EXPECT_EQ(gelesen, gewaehlt);
    ASSERT_NE(t.Element(weiche->Nr), nullptr);
    EXPECT_EQ(t.Element(weiche->Nr)->LadeInfo->NachNorm.size(), 2u) << "the switch keeps both ways";
  }
  // The elements take their markers with them (the signals' frames stay).
  for (const auto& kind : wurzel.Kinder) EXPECT_NE(kind->Parameter->Objektart, ArtGleismarker) << kind->Name;
}

}  // namespace
