/*
 * Checks how single track elements are read, written and queried. Route fragments are loaded in
 * the older form A.0 or the current A.1, and the element is then fetched by number from the
 * route's table. One case saves the route and reads it into a second one, comparing both the
 * written text and the values. The last case needs no file and builds its element directly.
 */
#include <gtest/gtest.h>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "track/Rovu3StreckenElement.h"

using namespace streckentest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

TEST(StreckenElement, OlderFormMapsTheAxesAndIgnoresTheNewerChildren) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  Laden(dir, s,
        "<StrElement Nr=\"1\" xa=\"10\" ya=\"2\" za=\"5\" xe=\"0\" ye=\"0\" ze=\"20\">\n"
        "<g X=\"7\" Y=\"7\" Z=\"7\"/>\n<InfoNormRichtung v=\"12\" U=\"15000\"/>\n</StrElement>",
        "A.0");
  const TStreckenelement* e = s.Element(1);
  ASSERT_NE(e, nullptr);
  // The start (xa 10, ya 2, za 5) becomes x = za, y = -xa, z = ya, which is (5, -10, 2); the g
  // child with its three sevens has no effect.
  EXPECT_EQ(e->g, (platform::gfx::Vector3{5, -10, 2}));
  EXPECT_EQ(e->b, (platform::gfx::Vector3{20, 0, 0}));
  EXPECT_FLOAT_EQ(e->VMax(true), 12.0f);
  EXPECT_TRUE(m.Enthaelt("\"g\"")) << "the newer start point is not an attribute of older files";
}

// 59 is 32 + 16 + 8 + 2 + 1. From these bits come Fkt 7 and two events numbered 31, with the
// values 1 and 3, entered in both directions alike.
TEST(StreckenElement, OlderFunctionBitsBecomeFunctionBitsAndEvents) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s, "<StrElement Nr=\"1\" Funktion=\"59\" xa=\"0\" ze=\"10\"/>", "A.0");
  const TStreckenelement* e = s.Element(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Fkt, 7u);
  for (bool richtung : {true, false}) {
    const TInfoEineRichtung* info = e->InfoRichtung(richtung);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->Ereignisse.size(), 2u);
    EXPECT_EQ(info->Ereignisse[0].Er, 31);
    EXPECT_FLOAT_EQ(info->Ereignisse[0].Wert, 1.0f);
    EXPECT_EQ(info->Ereignisse[1].Er, 31);
    EXPECT_FLOAT_EQ(info->Ereignisse[1].Wert, 3.0f);
    EXPECT_TRUE(info->Ereignisse[1].Beschr.empty());
  }
}

TEST(StreckenElement, WritesCurvatureWithSixDecimalsAndLeavesZerosOut) {
  TempDir dir;
  TStrecke s;
  Laden(dir, s,
        Element(1, 0, 0, 100, 0, "<InfoNormRichtung vMax=\"0\" km=\"12.5\" pos=\"1\" Reg=\"5003\"/>\n") +
            "<StrElement Nr=\"2\" kr=\"0.0123456\" Ueberh=\"0\" Volt=\"271\"><g X=\"100\"/><b X=\"200\"/>"
            "<NachGegen Nr=\"1\"/><NachNormModul Nr=\"4\"><Datei Dateiname=\"B\\n.st3\"/></NachNormModul>"
            "</StrElement>");
  s.SpeichernDatei(dir.path().string() + "/", "s.st3", nullptr);
  const std::string text = testsupport::readFile(dir / "s.st3");
  // kr is rounded to six decimals, 0.0123456 to 0.012346. Volt keeps its low eight bits, 271 - 256
  // = 15. spTrass was not in the input and is written with its preset value.
  EXPECT_NE(text.find("<StrElement Nr=\"2\" kr=\"0.012346\" spTrass=\"27.7778\" Volt=\"15\">"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Ueberh"), std::string::npos);
  // A limit of 0 (stop) differs from the reader's start value -1 and stays.
  TStrecke wieder;
  wieder.LadenDatei(dir.path().string() + "/", "s.st3", nullptr);
  ASSERT_NE(wieder.Element(1), nullptr);
  ASSERT_NE(wieder.Element(2), nullptr);
  const TInfoEineRichtung* info = wieder.Element(1)->InfoRichtung(true);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->vMax, 0.0f);
  EXPECT_FLOAT_EQ(info->km, 12.5f);
  EXPECT_TRUE(info->pos);
  EXPECT_EQ(info->Reg, 5003);
  // Links are held here as plain numbers, and those into another module as number and file name;
  // loading a single file does not turn them into element pointers.
  const TEditorUndLadeInfo& lade = *wieder.Element(2)->LadeInfo;
  EXPECT_EQ(lade.NachGegen, TNachfolgerLadeArray{1});
  ASSERT_EQ(lade.NachNormModul.size(), 1u);
  EXPECT_EQ(lade.NachNormModul[0].Nr, 4u);
  EXPECT_EQ(lade.NachNormModul[0].Modul, "B\\n.st3");
}

// Both ends lie at (5, 5). The element still takes its slot, so other elements that refer to
// number 3 can find it.
TEST(StreckenElement, ZeroLengthWarnsAndStays) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  Laden(dir, s, Element(3, 5, 5, 5, 5));
  ASSERT_NE(s.Element(3), nullptr);
  EXPECT_EQ(s.Element(3)->Laenge(), 0.0f);
  EXPECT_TRUE(m.Enthaelt("Streckenelement Nr. 3 hat die Länge 0"));
}

TEST(StreckenElement, OutOfRangeBitFieldsAreReportedAndReadAsZero) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  // -1 lies just below the range and 65536 just above the largest 16-bit value, 65535. Each gives
  // one message and reads as 0.
  Laden(dir, s, "<StrElement Nr=\"1\" Fkt=\"-1\" Anschluss=\"65536\"><b X=\"1\"/></StrElement>");
  ASSERT_NE(s.Element(1), nullptr);
  EXPECT_EQ(s.Element(1)->Fkt, 0u);
  EXPECT_EQ(s.Element(1)->Anschluss, 0u);
  EXPECT_EQ(m.Anzahl(), 2u);
}

TEST(StreckenElement, DirectionQueries) {
  TStreckenelement e;
  // Without a direction record the queries return neutral answers instead of failing: -1 for the
  // limit, false, index -1 or an empty name.
  EXPECT_EQ(e.VMax(false), -1.0f);
  float wert = 1;
  std::string text = "x";
  TSignal* signal = nullptr;
  EXPECT_FALSE(e.EreignisSuchen(false, 31, true, wert, text, signal));
  int32_t index = 0, id = 0;
  EXPECT_FALSE(e.EreignisAbfragen(false, 31, index, wert, text, id));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(e.Bahnsteigname(false), "");

  // The second argument creates the missing record, which starts with the limit -1.
  TInfoEineRichtung& info = *e.InfoRichtung(true, true);
  EXPECT_EQ(info.vMax, -1.0f);
  info.Ereignisse = {{1000008, 0, "Gleis 1"}, {29, 2, "A"}, {29, 3, "B"}};
  // Two events carry number 29; the first in list order answers, with value 2 and text "A". The
  // index reported further down is its place in the whole list, 1.
  EXPECT_TRUE(e.EreignisSuchen(true, 29, false, wert, text, signal));
  EXPECT_EQ(wert, 2.0f);
  EXPECT_EQ(text, "A");
  EXPECT_TRUE(e.EreignisAbfragen(true, 29, index, wert, text, id));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(e.Bahnsteigname(true), "Gleis 1");

  e.Fkt = 1;
  e.FZwangshelligkeit = 0.5f;
  // With Fkt bit 1 set, the fixed 0.002 takes precedence over the element's own 0.5.
  EXPECT_FLOAT_EQ(e.Helligkeit(), 0.002f);
  e.Fkt = 0;
  EXPECT_FLOAT_EQ(e.Helligkeit(), 0.5f);
}

}  // namespace
