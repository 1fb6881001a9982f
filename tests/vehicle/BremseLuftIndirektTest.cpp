/*
 * Tests the single-release air brake, in which a reservoir B is compared with the brake pipe. A
 * pipe below the reservoir makes the cylinder fill towards an equalising pressure; a pipe slightly
 * above it refills the reservoir and empties the cylinder completely. The state carries over
 * between BremsSchritt calls, so each test drives the brake through a sequence of pipe pressures.
 * The remaining tests cover positions, weights and the reading of old and current file forms,
 * including the refusal of unusable volumes.
 */
#include "vehicle/RovuBremseLuftIndirekt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BremsenTestHilfen.h"
#include "FahrzeugTestDatei.h"
#include "FahrzeugTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "vehicle/RovuBremseLuftMehrlKE.h"
#include "vehicle/RovuLuftpresserFbV.h"

using namespace fahrzeugtest;
using testsupport::MeldungsMitschnitt;

namespace {

TEST(IndirekteBremse, PositionsWithoutROwnWeightsAndList) {
  TBremseLuftEinlWestinghouse b;
  b.BremseG = 30000;
  b.BremseP = 45000;
  struct Fall {
    uint8_t gesetzt, gespeichert;
    float gewicht;
  };
  // This brake has no R, so R and R+Mg drop by two to P and P+Mg: 3 is stored as 1 and 4 as 2.
  // Both P forms share the weight BremseP.
  const Fall faelle[] = {{0, 0, 30000}, {1, 1, 45000}, {2, 2, 45000}, {3, 1, 45000}, {4, 2, 45000}};
  for (const Fall& f : faelle) {
    b.BremsstellungSetzen(f.gesetzt);
    EXPECT_EQ(b.Bremsstellung, f.gespeichert) << int(f.gesetzt);
    EXPECT_EQ(b.Bremsgewicht(), f.gewicht) << int(f.gesetzt);
  }
  // A weight of 0 removes the position from the list, yet the label still shows it as 0.0 t.
  b.BremseG = 0;
  TTextListe liste;
  b.BremsstellungenAuflisten(liste);
  EXPECT_EQ(liste, (TTextListe{"P"}));
  EXPECT_EQ(b.BaumBeschriftung(), "Westinghouse-Bremse (G 0.0 t  P 45.0 t)");
}

TEST(IndirekteBremse, OldAndCurrentWeightElementsReadAlikeAndZeroIsNotWritten) {
  testsupport::TempDir dir;
  TFahrzeugTestDatei alt, neu;
  alt.Kennen<TBremseLuftEinlWestinghouse>("BremseLuftEinl");
  neu.Kennen<TBremseLuftEinlWestinghouse>("BremseLuftEinl");
  // The old form names the weights G and P and the volume VolumenHiLu. The current text also puts
  // P before G, so the order of the child elements must not matter.
  Laden(dir, alt, "<BremseLuftEinl VolumenHiLu=\"40\">\n<G BremsGewicht=\"30000\"/>\n<P BremsGewicht=\"45000\"/>\n</BremseLuftEinl>",
        "A.0");
  Laden(dir, neu,
        "<BremseLuftEinl VolumenB=\"40\">\n<BremseP BremsGewicht=\"45000\"/>\n<BremseG BremsGewicht=\"30000\"/>\n</BremseLuftEinl>");
  for (auto* d : {&alt, &neu}) {
    auto* b = d->Komponente<TBremseLuftEinl>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->BremseG, 30000);
    EXPECT_EQ(b->BremseP, 45000);
    EXPECT_EQ(b->VolumenB, 40);
  }
  neu.Komponente<TBremseLuftEinl>()->BremseG = 0;
  const std::string text = Speichern(dir, neu);
  EXPECT_NE(Zeile(text, "<BremseP BremsGewicht=\"45000\""), "");
  EXPECT_EQ(text.find("BremseG"), std::string::npos);
  EXPECT_NE(text.find("VolumenB=\"40\""), std::string::npos);
}

class EinloesigTest : public ::testing::Test {
 protected:
  TTestLauf lauf_{0.1f};
  TBremseLuftEinlWestinghouse b_;
};

TEST_F(EinloesigTest, PipeReductionBrakesToTheEqualisingPressure) {
  BremsSchritt(b_, 5.0f);
  EXPECT_FALSE(b_.Bremsen);
  // Within the hysteresis nothing happens.
  BremsSchritt(b_, 4.995f);
  EXPECT_FALSE(b_.Bremsen);
  // Braking starts here and fixes the target. In absolute pressure, (1 x 10 + 6 x 23.33) / 33.33 -
  // 1 = 3.5 bar.
  BremsSchritt(b_, 4.5f);
  ASSERT_TRUE(b_.Bremsen);
  // 10 l cylinder at 0 bar and 23.33 l reservoir at 5 bar.
  EXPECT_NEAR(b_.Gleichgewichtsdruck, 3.5f, 1e-3);
  float vorher = b_.Zylinderdruck;
  EXPECT_GT(vorher, 0.0f);
  for (int i = 0; i < 300; ++i) {
    BremsSchritt(b_, 4.5f);
    EXPECT_GE(b_.Zylinderdruck, vorher - 1e-6f);
    EXPECT_LE(b_.Zylinderdruck, 3.5f + 1e-4f);
    vorher = b_.Zylinderdruck;
  }
  // The reservoir follows the pipe down, the cylinder rises in proportion.
  EXPECT_NEAR(b_.DruckB, 4.5f, 1e-3);
  // The cylinder pressure follows from how far the reservoir has fallen on its way from 5 to 3.5
  // bar. At 4.5 bar a third of the 1.5 bar is gone, so the cylinder has a third of 3.5, about 1.17
  // bar.
  EXPECT_NEAR(b_.Zylinderdruck, 3.5f - (4.5f - 3.5f) / 1.5f * 3.5f, 0.02f);
  // Down to the equalising pressure and below: the cylinder holds it, never NaN.
  for (int i = 0; i < 300; ++i) BremsSchritt(b_, 2.0f);
  EXPECT_NEAR(b_.DruckB, 3.5f, 1e-3);
  EXPECT_NEAR(b_.Zylinderdruck, 3.5f, 1e-3);
  EXPECT_TRUE(std::isfinite(b_.Bremskraft));
}

TEST_F(EinloesigTest, ASmallRiseAboveTheReservoirReleasesCompletely) {
  for (int i = 0; i < 100; ++i) BremsSchritt(b_, 4.0f);
  // Kept as a copy because DruckB moves with the steps, while the pipe pressures below must refer
  // to one fixed level.
  const float druckB = b_.DruckB;
  ASSERT_GT(b_.Zylinderdruck, 2.0f);
  BremsSchritt(b_, druckB + 0.005f);  // within the hysteresis: still braking
  EXPECT_TRUE(b_.Bremsen);
  const TBremsLuft luft = BremsSchritt(b_, druckB + 0.02f);
  EXPECT_TRUE(b_.Fuellen);
  EXPECT_TRUE(b_.Entlueften);
  EXPECT_GT(luft.Hll, 0.0f);  // the reservoir draws from the pipe
  EXPECT_EQ(b_.VolumenHll(), b_.VolumenB);
  EXPECT_FLOAT_EQ(b_.LuftmengeHll(), b_.VolumenB * b_.DruckB);
  // The pipe stays near 4 bar, far below the 5 bar of a released brake, and the cylinder still
  // empties: there is no partial release.
  for (int i = 0; i < 300; ++i) BremsSchritt(b_, druckB + 0.02f);
  EXPECT_LT(b_.Zylinderdruck, 0.01f);
}

TEST_F(EinloesigTest, SteadyPipeJustBelowTheFillingReservoirIsTakenAtOnce) {
  b_.DruckB = 4.8f;
  BremsSchritt(b_, 5.0f);
  ASSERT_TRUE(b_.Fuellen);
  const float leitung = b_.DruckB - 0.005f;
  BremsSchritt(b_, leitung, 9.0f, 0, 0, 0.05f);  // the pipe still moves: the reservoir waits
  EXPECT_GT(b_.DruckB, leitung);
  // With the last argument at 0 the pipe counts as steady, and the reservoir takes over its
  // pressure in one step instead of staying 0.005 bar above it. Filling remains active.
  BremsSchritt(b_, leitung, 9.0f, 0, 0, 0.0f);
  EXPECT_FLOAT_EQ(b_.DruckB, leitung);
  EXPECT_TRUE(b_.Fuellen);
}

TEST(BremseVolumen, NoneOrNegativeVolumesAreRefusedWhenRead) {
  struct Fall {
    const char* element;
    const char* attribut;
    std::function<float(TFahrzeugTestDatei&)> volumen;
    float vorgabe;
  };
  auto einl = [](TFahrzeugTestDatei& d) { return d.Komponente<TBremseLuftEinl>()->VolumenB; };
  // The 23.33 l default is the size at which 5 bar in the reservoir and an empty 10 l cylinder
  // equalise at 3.5 bar. The lambdas with auto& need the template keyword because the type of d is
  // not known there.
  const Fall faelle[] = {
      {"BremseLuftEinl", "VolumenB", einl, 10.0f * 3.5f / 1.5f},
      {"BremseLuftEinl", "VolumenHiLu", einl, 10.0f * 3.5f / 1.5f},
      {"BremseLuftEinl", "VolumenZylinder", [](auto& d) { return d.template Komponente<TBremseLuftEinl>()->VolumenZylinder; }, 10.0f},
      {"Bremse_KE_GP", "VolumenR", [](auto& d) { return d.template Komponente<TBremseLuftMehrlKE>()->VolumenR; }, 150.0f},
      {"Bremse_KE_GP", "VolumenA", [](auto& d) { return d.template Komponente<TBremseLuftMehrlKE>()->VolumenA; }, 10.0f},
      {"Luftpresser", "VolumenHB", [](auto& d) { return d.template Komponente<TLuftpresserFbV>()->VolumenHB; }, 800.0f},
  };
  for (const Fall& f : faelle) {
    // A NaN compares false with everything, so a check for zero or less would let it through; it
    // is already stopped by the conversion, with a different message. Each combination gets its
    // own capture and file, so exactly one message can be expected.
    for (const char* wert : {"0", "-3", "nan"}) {
      testsupport::TempDir dir;
      MeldungsMitschnitt meldungen;
      TFahrzeugTestDatei d;
      d.Kennen<TBremseLuftEinlWestinghouse>("BremseLuftEinl");
      d.Kennen<TBremseLuftMehrlKE_GP>("Bremse_KE_GP");
      d.Kennen<TLuftpresserFbV>("Luftpresser");
      Laden(dir, d, std::string("<") + f.element + " " + f.attribut + "=\"" + wert + "\"/>");
      ASSERT_EQ(d.Komponenten.size(), 1u) << f.element;
      EXPECT_NEAR(f.volumen(d), f.vorgabe, 1e-3) << f.attribut << "=" << wert;
      EXPECT_EQ(meldungen.Anzahl(), 1u) << f.attribut << "=" << wert;
      EXPECT_TRUE(meldungen.Enthaelt(std::string(wert) == "nan" ? "Konvertierung von \"nan\"" : "ist kein gültiges Volumen"))
          << f.attribut << "=" << wert;
      EXPECT_TRUE(d.Unvollstaendig) << f.attribut << "=" << wert;
    }
  }
}

}  // namespace
