// The booklet builder: speeds, kilometres and jumps, tags of booklet
// events, the finishing step, the timetable times and the raw file.
#include "run/Buchfahrplan.h"

#include <gtest/gtest.h>

#include "../track/StreckenNetz.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "run/StwFahrplanEintrag.h"

using namespace netztest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// A chain of `n` linked elements of 100 m along x.
struct Netz {
  explicit Netz(int n) {
    Kette(s, n, 100);
    s.NachfolgerVerknuepfen();
  }
  TInfoEineRichtung& Info(int nr) { return *s.Element(nr)->InfoRichtung(true, true); }
  void Km(int nr, float km, bool steigend = true) {
    Info(nr).km = km;
    Info(nr).pos = steigend;
  }
  void Ereignis(int nr, int32_t er, float wert = 0, const std::string& text = "") {
    Info(nr).Ereignisse.push_back({er, wert, text});
  }
  // Evaluates elements 1..n in order with running distances.
  void Auswerten(TBuchfahrplan& b, int n, uint8_t saegezahl = 0) {
    for (int i = 1; i <= n; ++i) b.ElementAuswerten(false, s.Element(i), true, "1234", 100.0f * static_cast<float>(i), saegezahl, 0);
  }
  TStrecke s;
};

template <class T>
std::vector<T*> Alle(const TBuchfahrplanZeile& z) {
  std::vector<T*> r;
  for (const auto& e : z.Eintraege)
    if (auto* t = dynamic_cast<T*>(e.get())) r.push_back(t);
  return r;
}

template <class T>
std::vector<T*> Alle(const TBuchfahrplan& b) {
  std::vector<T*> r;
  for (const auto& z : b.Zeilen)
    for (T* t : Alle<T>(*z)) r.push_back(t);
  return r;
}

TEST(Buchfahrplan, KilometreJumpIsTakenAboveEightyMetres) {
  struct Fall {
    float km2;
    bool sprung;
  };
  for (const Fall f : {Fall{10.180f, false}, Fall{10.181f, true}, Fall{10.019f, true}}) {
    Netz n(2);
    n.Km(1, 10.0f);
    n.Km(2, f.km2);
    TBuchfahrplan b;
    n.Auswerten(b, 2);
    b.Abschliessen({});
    const auto spruenge = Alle<TFplEintrag_km>(b);
    if (!f.sprung) {
      // Neither row has more than a kilometre: both go.
      EXPECT_TRUE(b.Zeilen.empty()) << f.km2;
      continue;
    }
    ASSERT_EQ(spruenge.size(), 1u) << f.km2;
    EXPECT_TRUE(spruenge[0]->FplSprung);
    EXPECT_NEAR(spruenge[0]->km, 10.2f, 1e-4);
    EXPECT_NEAR(spruenge[0]->FplkmNeu, f.km2 + 0.1f, 1e-4);
  }
}

TEST(Buchfahrplan, JumpAfterAStretchWithoutKilometreMovesTheRowsSinceItsStart) {
  Netz n(4);
  n.Km(1, 5.0f);
  n.Info(2).vMax = 20;  // element 2 has no kilometre: the stretch starts there
  n.Info(3).vMax = 30;
  n.Km(4, 6.0f);  // counted on it would be 5.4: a jump of 600 m
  TBuchfahrplan b;
  n.Auswerten(b, 4);
  // Element 1's row has nothing but a kilometre and is dropped at once.
  ASSERT_EQ(b.Zeilen.size(), 3u);
  // The start row of the stretch carries the jump from its own kilometre.
  const auto start = Alle<TFplEintrag_km>(*b.Zeilen[0]);
  ASSERT_FALSE(start.empty());
  EXPECT_TRUE(start[0]->FplSprung);
  EXPECT_NEAR(start[0]->km, 5.2f, 1e-4);
  EXPECT_NEAR(start[0]->FplkmNeu, 6.1f - (5.4f - 5.2f), 1e-4);
  // The later row of the stretch moved by the jump.
  const auto spaeter = Alle<TFplEintrag_km>(*b.Zeilen[1]);
  ASSERT_FALSE(spaeter.empty());
  EXPECT_NEAR(spaeter[0]->km, 5.2f + (6.1f - 5.4f), 1e-4);
}

TEST(Buchfahrplan, FallAfterAStretchWithoutLimitIsEnteredWhereItBegan) {
  Netz n(5);
  for (int i = 1; i <= 5; ++i) n.Km(i, 1.0f + 0.1f * static_cast<float>(i - 1));
  n.Info(1).vMax = 30;
  n.Info(2).vMax = -1;
  n.Info(3).vMax = -1;
  n.Info(4).vMax = 20;  // a fall: goes to element 2's row
  n.Info(5).vMax = 25;  // a rise: at its own element
  TBuchfahrplan b;
  n.Auswerten(b, 5);
  std::vector<std::pair<float, float>> speeds;  // (laufweg, v)
  for (const auto& z : b.Zeilen)
    for (auto* v : Alle<TFplEintrag_sp>(*z)) speeds.emplace_back(z->FplLaufweg, v->vMax);
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_EQ(speeds[0], std::make_pair(100.0f, 30.0f));
  EXPECT_EQ(speeds[1], std::make_pair(200.0f, 20.0f));
  EXPECT_EQ(speeds[2], std::make_pair(500.0f, 25.0f));
  // The fall carries the kilometre counted at the start of its stretch,
  // entered right after it.
  const auto& eintraege = b.Zeilen[1]->Eintraege;
  ASSERT_EQ(eintraege.size(), 3u);
  ASSERT_TRUE(dynamic_cast<TFplEintrag_sp*>(eintraege[1].get()));
  auto* km = dynamic_cast<TFplEintrag_km*>(eintraege[2].get());
  ASSERT_TRUE(km);
  EXPECT_NEAR(km->km, 1.1f, 1e-4);
}

// The way's first element brings its speed before any kilometre has been
// counted: its row carries the kilometre where the element begins, not 0,
// whether the element has a kilometre of its own or the next one ahead gives it.
TEST(Buchfahrplan, TheFirstSpeedRowCarriesTheKilometreWhereTheWayBegins) {
  for (bool eigener : {true, false}) {
    SCOPED_TRACE(eigener ? "own kilometre" : "kilometre ahead");
    Netz n(3);
    n.Km(1, eigener ? 10.1f : 0.0f);
    n.Km(2, 10.2f);
    n.Km(3, 10.3f);
    n.Info(1).vMax = 20;
    n.Ereignis(1, 6, 2, "Adorf");
    TBuchfahrplan b;
    n.Auswerten(b, 3);
    b.Abschliessen({});
    ASSERT_FALSE(b.Zeilen.empty());
    const auto km = Alle<TFplEintrag_km>(*b.Zeilen[0]);
    ASSERT_EQ(km.size(), 1u);
    EXPECT_NEAR(km[0]->km, 10.1f, 1e-4);
  }
}

TEST(Buchfahrplan, RowWithOnlyAKilometreIsRemovedWhenFinished) {
  Netz n(3);
  n.Km(1, 1.0f);
  n.Km(2, 1.1f);
  n.Km(3, 1.2f);
  n.Info(1).vMax = 30;
  n.Info(2).vMax = -1;  // kept as pending row while its stretch is open
  n.Ereignis(3, 6, 1, "Adorf");
  TBuchfahrplan b;
  n.Auswerten(b, 3);
  ASSERT_EQ(b.Zeilen.size(), 3u);
  b.Abschliessen({});
  ASSERT_EQ(b.Zeilen.size(), 2u);
  EXPECT_EQ(b.Zeilen[1]->NameText(), "Adorf");
}

TEST(Buchfahrplan, TagsOfBookletEvents) {
  struct Fall {
    std::string text;
    bool hauptsignal;  // element carries a main signal of type 10
    int signaltyp;     // -1: no signal-type entry after finishing
    std::vector<int> symbole;
    std::string name;
  };
  const Fall faelle[] = {
      {"@signal=300@", false, 44, {}, ""},
      {"@signal=12@", false, 12, {}, ""},
      {"@signal=0@", true, -1, {}, ""},
      {"", true, 10, {}, "Ort"},
      {"@icon=0@ Halt", false, -1, {}, "Halt"},
      {"@icon=7@ Brücke", false, -1, {7, 11}, "Brücke"},
      {"@signal =12@ x", false, -1, {11}, "x"},  // key with a blank: ignored
  };
  for (const Fall& f : faelle) {
    Netz n(2);
    n.Km(1, 1.0f);
    if (f.hauptsignal) {
      TSignal* s = Hauptsignal(n.s.Element(1), true, "A");
      s->SignalTyp = 10;
    }
    n.Ereignis(1, 6, 2, f.text);
    n.Ereignis(1, 41);  // "Hauptschalter ausschalten": symbol 11 unless suppressed
    TBuchfahrplan b;
    n.Auswerten(b, 1);
    b.Abschliessen({});
    ASSERT_FALSE(b.Zeilen.empty()) << f.text;
    const auto typ = Alle<TFplEintrag_Signaltyp>(b);
    if (f.signaltyp < 0) {
      EXPECT_TRUE(typ.empty()) << f.text;
    } else {
      ASSERT_EQ(typ.size(), 1u) << f.text;
      EXPECT_EQ(typ[0]->FplSignaltypNr, f.signaltyp) << f.text;
    }
    std::vector<int> symbole;
    for (auto* i : Alle<TFplEintrag_Icon>(b)) symbole.push_back(i->FplIconNr);
    if (f.text != "@icon=0@ Halt" && f.symbole.empty()) {
      EXPECT_EQ(symbole, std::vector<int>{11}) << f.text;
    } else {
      EXPECT_EQ(symbole, f.symbole) << f.text;
    }
    EXPECT_EQ(b.Zeilen[0]->NameText(), f.name) << f.text;
  }
}

TEST(Buchfahrplan, TagReading) {
  struct Fall {
    std::string text, schluessel, wert, rest;
    bool gefunden;
  };
  const Fall faelle[] = {
      {"a @ km = 5 @b", "km ", "5", "a b", true},
      {"@tunnel=Langer Tunnel@", "tunnel", "Langer Tunnel", "", true},
      {"@tunnelende@", "tunnelende", "", "", true},
      {"ohne", "", "", "ohne", false},
      {"nur @ eins", "", "", "nur @ eins", false},
  };
  for (const Fall& f : faelle) {
    std::string t = f.text, k, w;
    EXPECT_EQ(FplTagLesen(t, k, w), f.gefunden) << f.text;
    EXPECT_EQ(k, f.schluessel) << f.text;
    EXPECT_EQ(w, f.wert) << f.text;
    EXPECT_EQ(t, f.rest) << f.text;
  }
}

TEST(Buchfahrplan, KmTagAndTunnelsAndSawTeeth) {
  Netz n(1);
  n.Km(1, 3.0f);
  n.Ereignis(1, 6, 0, "@km=5@@tunnel=Berg@ @sep=rechts@");
  TBuchfahrplan b;
  n.Auswerten(b, 1, 2);
  b.Abschliessen({});
  ASSERT_EQ(b.Zeilen.size(), 1u);
  const auto& z = *b.Zeilen[0];
  EXPECT_TRUE(Alle<TFplEintrag_km>(z).empty());
  ASSERT_EQ(Alle<TFplEintrag_Tunnel>(z).size(), 1u);
  EXPECT_EQ(Alle<TFplEintrag_Tunnel>(z)[0]->FplNameText, "Berg");
  EXPECT_TRUE(Alle<TFplEintrag_Tunnel>(z)[0]->FplTunnelAnfang);
  EXPECT_EQ(Alle<TFplEintrag_NameRechtsbuendig>(z)[0]->FplNameText, "rechts");
  EXPECT_EQ(Alle<TFplEintrag_Saegelinie>(z)[0]->FplAnzahl, 2);
}

TEST(Buchfahrplan, TimetableTimesGoToTheMatchingRows) {
  Netz n(3);
  n.Ereignis(1, 6, 1, "Adorf");
  n.Ereignis(2, 6, 1, "Bstadt");
  n.Ereignis(3, 6, 1, "Cdorf");
  TBuchfahrplan b;
  n.Auswerten(b, 3);
  b.Abschliessen({});
  std::vector<std::unique_ptr<TStwFahrplanEintrag>> fpl;
  auto eintrag = [&](const std::string& betrst, double ank, double abf) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Betrst = betrst;
    e->Ank = ank;
    e->Abf = abf;
    fpl.push_back(std::move(e));
  };
  eintrag("Adorf", 0, 1.0);
  eintrag("Xheim", 1.1, 1.2);  // no row: nothing, the row position stays
  eintrag("Bstadt", 1.5, 0);
  eintrag("Bstadt", 1.6, 1.7);  // only this one has both times
  eintrag("Cdorf", 2.0, 0);
  b.FahrplanzeitenEinfuegen(fpl);
  auto zeiten = [&](size_t r) {
    std::vector<double> t;
    for (auto* a : Alle<TFplEintrag_Ank>(*b.Zeilen[r])) t.push_back(a->Zeit);
    for (auto* a : Alle<TFplEintrag_Abf>(*b.Zeilen[r])) t.push_back(a->Zeit);
    return t;
  };
  EXPECT_EQ(zeiten(0), std::vector<double>{1.0});
  EXPECT_EQ(zeiten(1), (std::vector<double>{1.6, 1.7}));
  EXPECT_EQ(zeiten(2), std::vector<double>{2.0});
}

TEST(Buchfahrplan, RawFileRoundTripAndBadBytes) {
  TempDir dir;
  TBuchfahrplan b;
  b.Kopf = {"RB", "2701", "A - B", "E 10", 300000, 33.3333f};
  auto& z = *b.Zeilen.emplace_back(std::make_unique<TBuchfahrplanZeile>());
  z.FplRglGgl = 2;
  z.FplLaufweg = 1234.5f;
  z.FahrstrStrecke = "1700";
  z.Hinzufuegen<TFplEintrag_sp>()->vMax = 27.7778f;
  auto* k = z.Hinzufuegen<TFplEintrag_km>();
  k->km = 12.3f;
  k->FplSprung = true;
  k->FplkmNeu = 14.0f;
  z.Hinzufuegen<TFplEintrag_Name>()->FplNameText = "Adorf";
  z.Hinzufuegen<TFplEintrag_spGNT>()->vMax = 30;
  z.Hinzufuegen<TFplEintrag_Abf>()->Zeit = 46000.5;
  const std::string pfad = (dir / "b.timetable.xml").string();
  ASSERT_EQ(b.SpeichernDatei("", pfad, nullptr), XMLErgebnisOK);
  const std::string text = testsupport::readFile(pfad);
  EXPECT_NE(text.find("<Buchfahrplan Gattung=\"RB\" Nummer=\"2701\" Zuglauf=\"A - B\" BR=\"E 10\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<FplAbf Abf=\"2025-12-09 12:00:00\""), std::string::npos) << text;

  TBuchfahrplan g;
  ASSERT_EQ(g.LadenDatei("", pfad, nullptr), XMLErgebnisOK);
  EXPECT_EQ(g.Kopf.BR, "E 10");
  ASSERT_EQ(g.Zeilen.size(), 1u);
  const auto& r = *g.Zeilen[0];
  EXPECT_EQ(r.FplRglGgl, 2);
  EXPECT_EQ(r.FahrstrStrecke, "1700");
  ASSERT_EQ(r.Eintraege.size(), 5u);
  EXPECT_EQ(r.Eintraege[3]->Elementname, "FplvMaxGNT");
  EXPECT_NEAR(Alle<TFplEintrag_km>(r)[0]->FplkmNeu, 14.0f, 1e-4);
  EXPECT_TRUE(Alle<TFplEintrag_km>(r)[0]->FplSprung);

  // A byte beyond 255 is reported; the rest of the file is still read.
  const auto kaputt = dir.write("k.timetable.xml",
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rovu>\n"
                                "<Info DateiTyp=\"Buchfahrplan\" Version=\"A.1\" MinVersion=\"A.1\"/>\n"
                                "<Buchfahrplan Nummer=\"1\"><FplZeile FplRglGgl=\"300\">"
                                "<FplIcon FplIconNr=\"256\"/><FplSignaltyp FplSignaltypNr=\"300\"/></FplZeile>"
                                "<FplZeile><FplName FplNameText=\"B\"/></FplZeile></Buchfahrplan>\n</Rovu>\n");
  MeldungsMitschnitt m;
  TBuchfahrplan k2;
  k2.LadenDatei("", kaputt.string(), nullptr);
  // Each said once, and the file is one read in part: a save writes other values.
  EXPECT_EQ(m.Anzahl(), 3u);
  EXPECT_TRUE(m.Enthaelt("FplRglGgl 300 liegt außerhalb von 0 bis 255; es bleibt 0"));
  EXPECT_TRUE(m.Enthaelt("FplIconNr 256 liegt außerhalb von 0 bis 255"));
  EXPECT_TRUE(m.Enthaelt("FplSignaltypNr 300 liegt außerhalb von 0 bis 255; es gilt 44"));
  EXPECT_TRUE(k2.Unvollstaendig);
  ASSERT_EQ(k2.Zeilen.size(), 2u);
  EXPECT_EQ(Alle<TFplEintrag_Signaltyp>(*k2.Zeilen[0])[0]->FplSignaltypNr, 44);
  EXPECT_EQ(k2.Zeilen[1]->NameText(), "B");
}

}  // namespace
