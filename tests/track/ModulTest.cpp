// Merging modules into one network and linking it.
#include <gtest/gtest.h>

#include <cmath>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "engine3d/Rovu3DFrames.h"
#include "platform/Result.h"
#include "track/Register.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"
#include "track/StwFahrstrasse.h"

using namespace streckentest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

std::string Info(bool norm, const std::string& inhalt) {
  return std::string(norm ? "<InfoNormRichtung " : "<InfoGegenRichtung ") + inhalt +
         (norm ? "</InfoNormRichtung>" : "</InfoGegenRichtung>");
}

// A module of `anzahl` 10 m elements along x from `x0`, numbered from 1 and
// chained; `extra(n)` adds children to element n.
template <class F>
std::string Modul(int anzahl, float x0, F extra, const std::string& mehr = "") {
  std::string t = mehr;
  for (int n = 1; n <= anzahl; ++n) {
    std::string kinder = extra(n);
    if (n < anzahl) kinder += "<NachNorm Nr=\"" + std::to_string(n + 1) + "\"/>";
    if (n > 1) kinder += "<NachGegen Nr=\"" + std::to_string(n - 1) + "\"/>";
    t += Element(n, x0 + 10.0f * static_cast<float>(n - 1), 0, x0 + 10.0f * static_cast<float>(n), 0, kinder,
                 n > 1 ? "Anschluss=\"256\"" : "");
  }
  return t;
}

std::string Ref(int nr, int element, bool norm, int typ) {
  return "<ReferenzElemente ReferenzNr=\"" + std::to_string(nr) + "\" StrElement=\"" + std::to_string(element) +
         "\" StrNorm=\"" + (norm ? "1" : "0") + "\" RefTyp=\"" + std::to_string(typ) + "\"/>";
}

std::string Verweis(const char* name, int nr, const std::string& modul) {
  return std::string("<") + name + " Nr=\"" + std::to_string(nr) + "\"><Datei Dateiname=\"" + modul + "\"/></" + name + ">";
}

// Module a (100 elements, registers 3 and 5002, its end linked to b's
// reference 1; border points name the direction out of their module) and module b (50 elements from x = 1000, registers 3 and
// 5000, its start linked back to a's reference 1, a main signal with a
// signal reference, a route over its own registers).
class Module : public ::testing::Test {
 protected:
  Module() : ordner_(dir_.path().string() + "/") {
    Registerliste.clear();
    dir_.write("a.st3", Streckendatei(Modul(100, 0, [](int n) {
      std::string k;
      if (n == 10) k += Info(true, "Reg=\"3\">");
      if (n == 20) k += Info(true, "Reg=\"5002\">");
      if (n == 100) k += Verweis("NachNormModul", 1, "b.st3");
      return k;
    }, Ref(1, 100, true, 1))));
    dir_.write("b.st3", Streckendatei(Modul(50, 1000, [](int n) {
      std::string k;
      if (n == 1) k += Verweis("NachGegenModul", 1, "a.st3") + Verweis("NachGegenModul", 7, "c.st3");
      if (n == 5) k += Info(true, "Reg=\"3\"><Signal NameBetriebsstelle=\"B\" Signalname=\"1\">"
                                  "<HsigBegriff FahrstrTyp=\"4\" HsigGeschw=\"0\"/><VsigBegriff VsigGeschw=\"-1\"/>"
                                  "<MatrixEintrag Signalbild=\"1\"/></Signal>");
      if (n == 6) k += Info(true, "Reg=\"5000\">");
      return k;
    }, Ref(1, 1, false, 1) + Ref(2, 5, true, 4) + Ref(3, 6, true, 2) +
           "<Fahrstrasse FahrstrName=\"B1\" FahrstrTyp=\"TypZug\"><FahrstrStart Ref=\"2\"/><FahrstrZiel Ref=\"3\"/>"
           "<FahrstrRegister Ref=\"2\"/><FahrstrRegister Ref=\"3\"/><FahrstrSignal Ref=\"2\" FahrstrSignalZeile=\"0\"/>"
           "<FahrstrSignal Ref=\"9\"/></Fahrstrasse>")));
  }
  ~Module() override { Registerliste.clear(); }

  void Zusammenfuegen(TStrecke& s) {
    platform::gfx::Vector3 versatz;
    std::string landschaft;
    float radius = 0;
    ASSERT_EQ(s.ModulHinzufuegen("a.st3", false, {}, {}, versatz, landschaft, radius), 0u);
    EXPECT_NEAR(radius, 1000, 0.01);
    ASSERT_EQ(s.ModulHinzufuegen("b.st3", false, {}, {}, versatz, landschaft, radius), 0u);
  }

  TempDir dir_;
  DatenOrdner ordner_;
};

TEST_F(Module, MergeRenumbersElementsAndRegisters) {
  TStrecke s;
  Zusammenfuegen(s);
  EXPECT_EQ(s.ElementAnzahl(), 153);
  ASSERT_EQ(s.Module.size(), 2u);
  EXPECT_EQ(s.Module[0].Versatz, 1);
  EXPECT_EQ(s.Module[0].Letztes, 101);
  EXPECT_EQ(s.Module[1].Versatz, 102);
  EXPECT_EQ(s.Module[1].RegisterVersatzLokal, 3);
  EXPECT_EQ(s.Module[1].RegisterVersatzGlobal, 4);
  EXPECT_EQ(s.Element(1), nullptr);
  EXPECT_EQ(s.Element(102), nullptr);
  ASSERT_NE(s.Element(103), nullptr);
  EXPECT_EQ(s.Element(103)->Nr, 103);
  EXPECT_FLOAT_EQ(s.Element(103)->g.x, 1000);
  EXPECT_EQ(s.Element(11)->InfoNorm->Reg, 3);
  EXPECT_EQ(s.Element(21)->InfoNorm->Reg, 5003);
  EXPECT_EQ(s.Element(107)->InfoNorm->Reg, 6);
  EXPECT_EQ(s.Element(108)->InfoNorm->Reg, 5004);
  EXPECT_EQ(s.MaxRegister(true), 6);
  EXPECT_EQ(s.MaxRegister(false), 5004);
  const TReferenzPkt* p = s.ReferenzPunkt(1, "b.st3");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->StrElement, 103);
  EXPECT_EQ(s.ReferenzPunkt(1, "B.st3"), nullptr);

  // An element entered between merges raises the next module's offsets.
  auto e = std::make_unique<TStreckenelement>();
  e->Nr = 153;
  e->InfoRichtung(true, true)->Reg = 40;
  e->InfoRichtung(false, true)->Reg = 5100;
  s.ElementHinzufuegen(std::move(e));
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  ASSERT_EQ(s.ModulHinzufuegen("b.st3", false, {}, {}, versatz, landschaft, radius), 0u);
  EXPECT_EQ(s.Module.at(2).RegisterVersatzLokal, 40);
  EXPECT_EQ(s.Module.at(2).RegisterVersatzGlobal, 101);
  EXPECT_EQ(s.MaxRegister(true), 43);
  EXPECT_EQ(s.MaxRegister(false), 5101);
}

TEST_F(Module, LinkingJoinsModulesAndTheirRoutes) {
  TStrecke s;
  Zusammenfuegen(s);
  MeldungsMitschnitt m;
  s.Init();
  // A reference to a module that is not merged is a diagnostic only.
  bool extern5 = false;
  for (const auto& e : m.Eintraege()) {
    if (e.text.find("Externe Referenz auf Modul c.st3, Nr. 7 existiert nicht") != std::string::npos) extern5 = e.schwere == 5;
  }
  EXPECT_TRUE(extern5);

  // Walks cross the border both ways.
  TGleisPosition p{s.Element(101)->g, s.Element(101), true};
  TGleisPosition q = GleisPositionVerschieben(p, true, 15);
  EXPECT_EQ(q.Element, s.Element(103));
  EXPECT_TRUE(q.Richtung);
  q = GleisPositionVerschieben(q, false, 10);
  EXPECT_EQ(q.Element, s.Element(101));
  EXPECT_FALSE(q.Richtung);

  ASSERT_GE(Registerliste.size(), 5005u);
  EXPECT_EQ(s.Element(107)->InfoNorm->Register, Registerliste[6].get());
  EXPECT_EQ(RegisterNummer(Registerliste[5004].get()), 5004);
  TRegister fremd;
  EXPECT_EQ(RegisterNummer(&fremd), -1);
  EXPECT_EQ(RegisterNummer(nullptr), -1);
  // The signal reference belongs to its signal.
  const TSignal* sig = s.Element(107)->InfoNorm->Signal.get();
  ASSERT_NE(sig, nullptr);
  ASSERT_NE(sig->SignalReferenzPunkt, nullptr);
  EXPECT_EQ(sig->SignalReferenzPunkt->ReferenzNr, 2);

  // The route named its own module's points without a module name.
  TStwFahrstrasse* f = s.Fahrstrasse("B1");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->FahrstrStart.Element, s.Element(107));
  EXPECT_EQ(f->FahrstrZiel.Element, s.Element(108));
  EXPECT_EQ(f->Register, (std::vector<TRegister*>{Registerliste[6].get(), Registerliste[5004].get()}));
  ASSERT_EQ(f->FahrstrSignal.size(), 1u);  // the unresolvable one is dropped
  EXPECT_TRUE(m.Enthaelt("Fahrstraße \"B1\" enthält ungültige Signalelement-Nr. 9 (Modul b.st3)"));
}

// Each module is linked as it is merged, as far as it decides alone; what
// needs the whole route waits for Init, and Init still finishes elements
// entered later and makes the frames of every signal.
TEST_F(Module, MergeLinksWhatTheModuleDecidesAloneAndInitTheRest) {
  // d has no element 2: element 1 names it, element 3 links back past it.
  dir_.write("d.st3", Streckendatei(Element(1, 0, 0, 10, 0, "<NachNorm Nr=\"2\"/>") +
                                    Element(3, 20, 0, 30, 0, "<NachGegen Nr=\"1\"/>")));
  TRovu3DFrame wurzel;
  TStrecke s(&wurzel);
  Zusammenfuegen(s);
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  ASSERT_EQ(s.ModulHinzufuegen("d.st3", false, {}, {}, versatz, landschaft, radius), 0u);
  const int32_t d = s.Module.at(2).Versatz;

  // Inside a: linked, with its register, before Init.
  ASSERT_EQ(s.Element(50)->Nachfolger(true).size(), 1u);
  EXPECT_EQ(s.Element(50)->Nachfolger(true)[0], s.Element(51));
  EXPECT_EQ(s.Element(11)->InfoNorm->Register, Registerliste.at(3).get());
  // a's last element leads into b: not yet.
  EXPECT_EQ(s.Element(101)->Nachfolger(true).size(), 0u);
  EXPECT_EQ(s.Element(d + 1)->Nachfolger(true).size(), 0u);

  // The gap is filled before Init.
  auto luecke = std::make_unique<TStreckenelement>();
  luecke->Nr = d + 2;
  luecke->g = {10, 0, 0};
  luecke->b = {20, 0, 0};
  luecke->LaengeBerechnen();
  luecke->NachfolgerNrHinzufuegen(true, d + 3, false);
  s.ElementHinzufuegen(std::move(luecke));
  s.Init();

  ASSERT_EQ(s.Element(101)->Nachfolger(true).size(), 1u);
  EXPECT_EQ(s.Element(101)->Nachfolger(true)[0], s.Element(103));
  ASSERT_EQ(s.Element(d + 1)->Nachfolger(true).size(), 1u);
  EXPECT_EQ(s.Element(d + 1)->Nachfolger(true)[0], s.Element(d + 2));
  ASSERT_EQ(s.Element(d + 2)->Nachfolger(true).size(), 1u);
  EXPECT_EQ(s.Element(d + 2)->Nachfolger(true)[0], s.Element(d + 3));
  EXPECT_EQ(s.Element(d + 3)->Nachfolger(false)[0], s.Element(d + 1));
  // b's signal element was linked while merging; its frame comes with Init.
  const TSignal* sig = s.Element(107)->InfoNorm->Signal.get();
  ASSERT_NE(sig, nullptr);
  EXPECT_NE(sig->Frame, nullptr);
  EXPECT_EQ(s.Element(107)->Nachfolger(true)[0], s.Element(108));
}

TEST_F(Module, PlacementMovesElementsAndViewpoints) {
  dir_.write("v.st3", Streckendatei("<StreckenStandort StrInfo=\"Blick\"><p X=\"1\"/><lookat X=\"2\"/><up X=\"1\" Z=\"1\"/>"
                                    "</StreckenStandort>" + Element(1, 0, 0, 10, 0)));
  TStrecke s;
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  std::vector<std::string> baum;
  ASSERT_EQ(s.ModulHinzufuegen("v.st3", false, {0, 100, 0}, {}, versatz, landschaft, radius,
                               [&baum](const std::string& modul, const std::vector<const TStandort*>& liste) {
                                 for (const TStandort* st : liste) baum.push_back(modul + ": " + st->StrInfo);
                               }),
            0u);
  EXPECT_EQ(baum, std::vector<std::string>{"v.st3: Blick"});
  EXPECT_FLOAT_EQ(s.Element(2)->g.y, 100);
  EXPECT_NEAR(radius, std::hypot(10.0f, 100.0f), 1e-3);
  ASSERT_EQ(s.Standorte.size(), 1u);
  EXPECT_FLOAT_EQ(s.Standorte[0]->p.y, 100);
  EXPECT_FLOAT_EQ(s.Standorte[0]->up.z, 1);
}

TEST_F(Module, BadNumbersAreReportedNotLinked) {
  // References and a coupled switch naming elements c does not have: the
  // highest number would overflow as it is shifted behind a and b.
  dir_.write("c.st3", Streckendatei(Ref(5, 2147483647, true, 4) + Ref(6, -3, true, 1) + Ref(7, 3, true, 1) +
                                    Ref(8, 2, true, 1) +
                                    Element(1, 0, 0, 10, 0, Info(true, "Reg=\"2000000\">") + "<NachNorm Nr=\"2\"/>") +
                                    Element(2, 10, 0, 20, 0,
                                            Info(false, "KoppelWeicheNr=\"2147483000\">") + "<NachNorm Nr=\"5\"/>")));
  TStrecke s;
  Zusammenfuegen(s);
  platform::gfx::Vector3 versatz;
  std::string landschaft;
  float radius = 0;
  MeldungsMitschnitt m;
  ASSERT_EQ(s.ModulHinzufuegen("c.st3", false, {}, {}, versatz, landschaft, radius), 0u);
  EXPECT_TRUE(m.Enthaelt("Register 2000000 liegt außerhalb"));
  EXPECT_TRUE(m.Enthaelt("Verknüpfung von Element 2 auf Element 5 konnte nicht hergestellt werden (Modul c.st3)"));
  for (const char* text : {"Referenzpunkt 5 verweist auf Element 2147483647 außerhalb des Moduls und wird übergangen",
                           "Referenzpunkt 6 verweist auf Element -3 außerhalb", "Referenzpunkt 7 verweist auf Element 3 außerhalb",
                           "Element 2: Koppelweiche 2147483000 liegt außerhalb des Moduls und wird übergangen (c.st3)"})
    EXPECT_TRUE(m.Enthaelt(text)) << text;
  std::vector<int32_t> referenzen;
  for (const auto& r : s.Referenzpunkte)
    if (r->Modul == "c.st3") referenzen.push_back(r->ReferenzNr);
  EXPECT_EQ(referenzen, std::vector<int32_t>{8});
  const int32_t versatzC = s.Module.at(2).Versatz;
  EXPECT_EQ(s.ReferenzPunkt(8, "c.st3")->StrElement, versatzC + 2);
  EXPECT_EQ(s.Element(versatzC + 2)->InfoGegen->KoppelWeicheNr, 0);
  s.Init();
  // c's element 5 does not exist: shifted, 5 + 153 must not link to anything.
  EXPECT_EQ(s.Element(154)->InfoNorm->Reg, 0);
  EXPECT_EQ(s.Element(155)->Nachfolger(true).size(), 0u);
  EXPECT_EQ(s.ModulHinzufuegen("fehlt.st3", false, {}, {}, versatz, landschaft, radius), platform::kFail);
  EXPECT_EQ(s.Module.size(), 3u);
}

}  // namespace
