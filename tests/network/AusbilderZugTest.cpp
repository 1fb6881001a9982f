// A trainer station's train commands on the player's demo train: whistle,
// vigilance mode, train protection and track events go to the cab, the
// first of them that is set; the compressor to the train; the LZB end into
// the look-ahead.
#include <gtest/gtest.h>

#include "AusbilderNachrichten.h"
#include "DemoLauf.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "Warten.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionenWeitere.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "network/RovuNetzwerk.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuBremseBasis.h"

namespace {

using namespace testclient;

// Counts how deep the drains of received messages nest.
struct Zaehlnetz : TRovuNetzwerk {
  void PaketeAusfuehren() override {
    Hoechsttiefe = std::max(Hoechsttiefe, ++tiefe_);
    TRovuNetzwerk::PaketeAusfuehren();
    --tiefe_;
  }
  int Hoechsttiefe = 0;

 private:
  int tiefe_ = 0;
};

TEST(AusbilderZug, TrainPropertiesActOnTheCabInTheirOrderAndOnTheTrain) {
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  FuehrerstandDiensteEinrichten();
  testsupport::ScopedRegistryFolder registry;
  {
    Zaehlnetz netz;
    netz.FifoErzeugen();
    ASSERT_TRUE(netz.ServerStarten({"127.0.0.1"}, 0));
    TDemoLauf lauf("Fahrplaene\\Demo\\Demo\\RB2701.trn");
    ASSERT_NE(lauf.Zug, nullptr);
    lauf.Lauf.Grafik->DiensteSetzen(&lauf.Geraete, &netz);
    ASSERT_TRUE(lauf.Beginnen());
    TFuehrerstand* fst = lauf.Fuehrerstand();
    TFstFunktionPfeife* pfeife = nullptr;
    TSifaBasis* sifa = nullptr;
    for (const auto& f : fst->Funktionen) {
      if (auto* p = dynamic_cast<TFstFunktionPfeife*>(f.get())) pfeife = p;
      if (auto* s = dynamic_cast<TSifaBasis*>(f.get())) sifa = s;
    }
    ASSERT_TRUE(pfeife && sifa && lauf.Lok()->AntriebBremse.Luftpresser);
    std::string fehler;
    auto station = AusbilderVerbinden(netz.Port(), "Stw", {}, fehler);
    ASSERT_TRUE(station) << fehler;
    auto eigenschaft = [&](uint8_t pf, uint8_t lp, uint8_t sm, uint8_t zs, int32_t er) {
      Nachricht n;
      n.Knoten(3).Knoten(0x010F).Byte(1, pf).Byte(2, lp).Byte(3, sm).Byte(4, zs).Integer(5, er);
      const Bytes b = n.Fertig();
      ASSERT_TRUE(station->writeAll(b.data(), b.size()));
      ASSERT_TRUE(testsupport::Warten([&] { return netz.Fifo->Anzahl() > 0; }));
      lauf.Lauf.Bilder(2, kBild);
    };
    const uint8_t sifaVorher = sifa->Modus;
    // Whistle and compressor: both act.
    eigenschaft(1, 1, 0, 0, 0);
    EXPECT_EQ(pfeife->Pfeifenmodus, 1);
    EXPECT_FALSE(lauf.Lok()->AntriebBremse.Luftpresser->InBetrieb);
    // Whistle and vigilance mode: only the whistle.
    eigenschaft(2, 2, 1, 0, 0);
    EXPECT_EQ(pfeife->Pfeifenmodus, 2);
    EXPECT_EQ(sifa->Modus, sifaVorher);
    EXPECT_TRUE(lauf.Lok()->AntriebBremse.Luftpresser->InBetrieb);
    eigenschaft(0, 0, 1, 0, 0);
    EXPECT_EQ(sifa->Modus, 1);
    // Event 3002 puts an LZB end into the look-ahead; a negative event is refused.
    auto lzbEnden = [&] {
      // Held back until the scan reaches it, then among the points.
      int n = 0;
      for (const auto* liste : {&lauf.Zug->Vorschau->Punkte, &lauf.Zug->Vorschau->Vormerkungen})
        for (const TVorschaupunktEintrag& p : *liste) n += p.Art == VorschauLZB && p.Geschw == LZBEnde;
      return n;
    };
    const int vorher = lzbEnden();
    eigenschaft(0, 0, 0, 0, 3002);
    lauf.Lauf.Bilder(4, kBild);
    EXPECT_EQ(lzbEnden(), vorher + 1);
    testsupport::MeldungsMitschnitt m;
    eigenschaft(0, 0, 0, 0, -5);
    EXPECT_TRUE(m.Enthaelt("Zugeigenschaft vom Netzwerk verworfen"));

    // The player's train put 50 m short of block signal 12: the scene is
    // updated around it after the frame, not inside it.
    int vorlaeufe = 0;
    lauf.Lauf.Grafik->LadenBeginn = [&] { ++vorlaeufe; };
    Nachricht ort;
    ort.Knoten(3).Knoten(0x0110).String(1, "2701").String(2, "Strecken\\Demo\\Nordheim.st3").Integer(3, 12).Single(4, 50);
    const Bytes b = ort.Fertig();
    ASSERT_TRUE(station->writeAll(b.data(), b.size()));
    ASSERT_TRUE(testsupport::Warten([&] { return netz.Fifo->Anzahl() > 0; }));
    lauf.Lauf.Bilder(1, kBild);
    EXPECT_EQ(netz.Hoechsttiefe, 1);
    EXPECT_EQ(vorlaeufe, 0);
    netz.BefehleAusfuehren();
    EXPECT_EQ(vorlaeufe, 1);
    EXPECT_EQ(netz.Hoechsttiefe, 1);
    const TReferenzPkt* r = lauf.Lauf.Strecke->ReferenzVerwaltung->Suchen("Strecken\\Demo\\Nordheim.st3", 12);
    ASSERT_NE(r, nullptr);
    const TStreckenelement* e = lauf.Lauf.Strecke->Element(r->StrElement);
    EXPECT_NEAR(VektorAbstand(GleisPositionVerschieben(*lauf.Zug->Spitze, lauf.Zug->Spitze->Richtung, 50).Punkt,
                              e->EndPunkt(r->StrNorm)),
                0.0f, 0.5f);
    netz.ServerStoppen();
  }
}

}  // namespace
