// The component pages driven as a person would: display units, the
// take-over rules, the brake proposals and the drive presets.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QMenu>
#include <QToolBar>

#include "EditorSpeichern.h"
#include "EditorTestHilfen.h"
#include "Globale.h"
#include "foundation/ui/Kennfeld2DFrame.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "foundation/RovuVerzeichnisse.h"
#include "vehicle/RovuAntriebsmodellDieselHydraulisch.h"
#include "vehicle/RovuAntriebsmodellEinfach.h"
#include "vehicle/RovuDieselmotor.h"
#include "vehicle/RovuAntriebsmodellElektrisch.h"
#include "vehicle/RovuBremseLuftDirekt.h"
#include "vehicle/RovuBremseLuftIndirekt.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/RovuLuftpresserFbV.h"
#include "sound/ui/SounddatenFrame.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/ui/AntriebFrames.h"
#include "vehicle/ui/BremsenFrames.h"
#include "vehicle/ui/DynBremsenFrames.h"
#include "vehicle/ui/KennfeldForm.h"
#include "vehicle/ui/FahrzeugFrames.h"
#include "vehicle/ui/KomponentenSeiten.h"
#include "vehicle/ui/VorauswahlForm.h"

using editortest::Kind;
using editortest::Tippen;

namespace {

// Widgets need a running application object, so the constructor calls QtAnwendung() before a test
// body builds its first page.
class KomponentenSeiten : public ::testing::Test {
 protected:
  KomponentenSeiten() { QtAnwendung(); }
};

// Finds the edit by its object name, here the label with its unit. With a wrong name Kind records
// a failure and returns null, and Tippen's ASSERT_NE leaves just Tippen, so the calling test goes
// on.
void FeldTippen(QWidget& w, const QString& name, const QString& text) { Tippen(Kind<TLabeledEditVk>(w, name), text); }

// A lamp begun but not whole was dropped by the take-over without a word: it
// is refused with a box, and nothing is taken over until it is whole or gone.
TEST_F(KomponentenSeiten, BaseDataShowsTonnesAndRefusesAnIncompleteTailLamp) {
  // The mass is stored in kg and shown in tonnes: 80000 reads as 80 on the page, and a typed 72
  // comes back as 72000.
  TFahrzeugGrunddaten d;
  d.Masse = 80000;
  TFrameRovuFahrzeugGrunddaten f(d);
  EXPECT_FLOAT_EQ(f.EditMasse->text().toFloat(), 80.0f);

  Tippen(f.EditMasse, "72");
  // Five of six cells of a lamp at the beginning, six at the end.
  for (int s = 1; s <= 5; ++s) f.SchlussVorne->Gitter->SetCell(s, 1, "1");
  // Cells 1 to 3 are the position and 4 to 6 the angles in degrees. The "3" in cell 3 becomes p.z
  // = 3, the "90" in cell 6 becomes phi.z = pi/2.
  const char* hinten[6] = {"1", "2", "3", "0", "0", "90"};
  for (int s = 1; s <= 6; ++s) f.SchlussHinten->Gitter->SetCell(s, 1, hinten[s - 1]);
  {
    // Set up before the click, because the box opens while the click is still running.
    testsupport::BoxAntwort ok(QMessageBox::Ok);
    Klick(f.ButtonUebernehmen);
    ASSERT_EQ(ok.Texte.size(), 1u);
    EXPECT_TRUE(ok.Texte[0].startsWith("Schlusssignale vorne, Zeile 1: \"phiZ\" ist leer")) << ok.Texte[0].toStdString();
  }
  // The refusal covers the whole page: neither the valid mass nor the complete lamp at the end
  // gets through while the lamp at the beginning is unfinished.
  EXPECT_FLOAT_EQ(d.Masse, 80000.0f);
  EXPECT_TRUE(d.SchlussHinten.empty());
  EXPECT_EQ(f.SchlussVorne->Gitter->Cell(5, 1), "1");  // what was typed stays
  // Removing the begun row is the other way out. An empty list of lamps is accepted, so the next
  // take-over goes through.
  f.SchlussVorne->Gitter->ZeileLoeschen(1);
  Klick(f.ButtonUebernehmen);
  EXPECT_FLOAT_EQ(d.Masse, 72000.0f);
  EXPECT_TRUE(d.SchlussVorne.empty());
  ASSERT_EQ(d.SchlussHinten.size(), 1u);
  EXPECT_FLOAT_EQ(d.SchlussHinten[0].p.z, 3.0f);
  EXPECT_NEAR(d.SchlussHinten[0].phi.z, 1.5707963f, 1e-6f);

  Klick(f.ButtonRollwiderstand);
  // 72000 kg * 9.81 m/s² * 0.002 gives about 1412.6 N.
  EXPECT_NEAR(f.EditRollwiderstand->GetSingle(), 72000 * 9.81f * 0.002f, 0.01f);
}

TEST_F(KomponentenSeiten, NoStatedStartOfServiceIsStoredAsZero) {
  TFahrzeugVariante v;
  // A date other than 0 leaves its "not stated" box unticked. The second date of this fresh
  // variant was never set, so its box starts ticked.
  v.EinsatzAb = 40000.5;
  v.DateiFuehrerstand.Dateiname = "x.ftd";
  TFrameRovuFahrzeugVariante f(v);
  EXPECT_FALSE(f.CheckBoxKeineAngabe[0]->isChecked());
  EXPECT_TRUE(f.CheckBoxKeineAngabe[1]->isChecked());
  Klick(f.CheckBoxKeineAngabe[0]);
  EXPECT_FALSE(f.DatumEinsatz[0]->isEnabled());
  // Ticking the box empties the edit at once; the file name in the variant is checked after the
  // take-over.
  Klick(f.CheckBoxKeinFuehrerstand);
  EXPECT_TRUE(f.EditFuehrerstand->text().isEmpty());
  Klick(f.ButtonUebernehmen);
  EXPECT_EQ(v.EinsatzAb, 0.0);
  EXPECT_TRUE(v.DateiFuehrerstand.Dateiname.empty());
}

TEST_F(KomponentenSeiten, AVolumeThatIsNoPositiveNumberKeepsTheStoredVolume) {
  TBremseLuftEinlWestinghouse b;
  TFrameRovuBremseLuftBasis f(b, {});
  // Read before the first take-over, so each refused text is compared with the value the brake
  // came with.
  const float vorher = b.VolumenZylinder;
  for (const char* text : {"0", "-5", "abc"}) {
    Tippen(f.EditVolumen, text);
    Klick(f.ButtonUebernehmen);
    EXPECT_FLOAT_EQ(b.VolumenZylinder, vorher) << text;
  }
  // A valid number still gets through after three refused ones, so a refusal does not block the
  // page.
  Tippen(f.EditVolumen, "12");
  Klick(f.ButtonUebernehmen);
  EXPECT_FLOAT_EQ(b.VolumenZylinder, 12.0f);
}

// The dialog "Bremsparameter vorschlagen" filled in and confirmed.
void Bremsparameter(TFrameRovuBremseLuftBasis& f, const char* bremsgewicht, const char* knopf) {
  // The steps are handed over before the click on ButtonVorschlagen, since the dialog is filled in
  // while that click is being handled.
  ImDialog<TFormVorauswahl>([bremsgewicht, knopf](TFormVorauswahl& d) {
    FeldTippen(d, "Fahrzeug v-Max [km/h]", "120");
    FeldTippen(d, "Fahrzeugmasse [t]", "50");
    FeldTippen(d, "Bremsgewicht [t]", bremsgewicht);
    Klick(Kind<QRadioButton>(d, knopf));
    Klick(d.ButtonOK);
  });
  Klick(f.ButtonVorschlagen);
}

TEST_F(KomponentenSeiten, BrakeForceRatioIsProposedFromTheStoppingDistance) {
  TBremseLuftEinlWestinghouse b;
  TFrameRovuBremseLuftBasis f(b, {});
  // 50 t of brake weight on 50 t of mass is 100 %. The edit holds a thousand times the ratio
  // compared here, so about 11640 stands in it.
  Bremsparameter(f, "50", "Einfach-Klotz Bremsstellung P");
  EXPECT_NEAR(f.EditUebersetzung->GetSingle() / 1000.0f, 11.64f, 0.01f);
  EXPECT_FLOAT_EQ(f.EditVolumen->GetSingle(), 10.0f);
  // Position G below 5 % brake weight has no stopping distance: nothing changes.
  Tippen(f.EditUebersetzung, "7000");
  // 2 t on 50 t is 4 %, under the limit of 5 %. The 7000 typed beforehand would be overwritten if
  // a proposal were made after all.
  Bremsparameter(f, "2", "Bremsstellung G");
  EXPECT_FLOAT_EQ(f.EditUebersetzung->GetSingle(), 7000.0f);
}

TEST_F(KomponentenSeiten, GreyCastIronCharacteristicIsScaledForTheTopSpeed) {
  TBremseLuftEinlWestinghouse b;
  TFrameRovuBremseBasis f(b, {});
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    Klick(Kind<QRadioButton>(d, "Klotzbremse Grauguss (GG-Sohle)"));
    FeldTippen(d, "Fahrzeug v-Max [km/h]", "120");
    Klick(d.ButtonOK);
  });
  Klick(f.Kennung->Frame->ButtonVorschlagen);
  const TKennfeld2D& k = f.Kennung->Kennfeld();
  // Stops the test before front() is called on an empty list.
  ASSERT_GE(k.Punkte.size(), 2u);
  EXPECT_FLOAT_EQ(k.Punkte.front().x, 0.0f);
  EXPECT_NEAR(k.Punkte.front().y, 2.64f, 0.005f);
  // Only the take-over reaches the brake.
  EXPECT_TRUE(b.Bremsenkennung->Punkte.empty());
  // The proposal has changed the page's curve so far; this click copies it to the brake, point for
  // point.
  Klick(f.ButtonUebernehmen);
  EXPECT_EQ(b.Bremsenkennung->Punkte, k.Punkte);
}

// The pages of a component on a page control, as the editor builds them.
struct TSeiten {
  // The tab widget must be declared before the page list, which takes its address. Members are
  // destroyed in reverse order, so the list goes first.
  QTabWidget tabs;
  TFahrzeugEditorSeiten seiten{&tabs};
  template <class F>
  F* Frame() {
    // Returns the first page that casts to F, or null. Unlike Kind it records no failure, so
    // callers check the result with ASSERT_NE before using it.
    for (TKomponentenFrame* f : seiten.Frames) {
      if (auto* t = dynamic_cast<F*>(f)) return t;
    }
    return nullptr;
  }
};

TEST_F(KomponentenSeiten, HydrodynamicProposalGrowsWithTheSquareOfTheSpeed) {
  // The component is declared before the pages, here and in the other tests with TSeiten, so it
  // outlives the pages made for it.
  TDynBremseHydrodynamisch b;
  TSeiten s;
  b.EditorSeiteErzeugen(s.seiten, {});
  auto* basis = s.Frame<TFrameRovuAntriebsmodellBasis>();
  ASSERT_NE(basis, nullptr);
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    FeldTippen(d, "Leistung [kW]", "1000");
    FeldTippen(d, "Höchstgeschwindigkeit [km/h]", "100");
    FeldTippen(d, "Max. Kraft [kN]", "100");
    Klick(d.ButtonOK);
  });
  Klick(basis->Zugkraft->Frame->ButtonVorschlagen);
  const auto& punkte = basis->Zugkraft->Kennfeld().Punkte;
  ASSERT_GE(punkte.size(), 3u);
  for (const auto& p : punkte) {
    // Skips the points near standstill, where x² is zero or so small that the quotient says
    // nothing.
    if (p.x > 1.0f) {
      // 1000 kW at 100 kN is reached at 10 m/s, and 100000 N / (10 m/s)² gives the factor 1000.
      EXPECT_NEAR(p.y / (p.x * p.x), 1000.0f, 1.0f) << p.x;
    }
  }
  // 1000 kW is stored as 1.0e6 W. No take-over was clicked, so the preset writes this value
  // straight to the component.
  EXPECT_FLOAT_EQ(b.MaxLeistung, 1.0e6f);
}

TEST_F(KomponentenSeiten, ThreePhasePresetStartsTheMotorAtFifteenPercentOfItsVoltage) {
  TAntriebsmodellElektrischDrehstrom a;
  TSeiten s;
  // The second argument carries the vehicle's top speed in m/s and its mass in kg, from which the
  // dialog's fields are filled in beforehand.
  a.EditorSeiteErzeugen(s.seiten, {100 / 3.6f, 80000});
  auto* basis = s.Frame<TFrameRovuAntriebsmodellBasis>();
  auto* motor = s.Frame<TFrameRovuDrehstrommotor>();
  ASSERT_NE(basis, nullptr);
  ASSERT_NE(motor, nullptr);
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    // These two checks come before any typing and so see the prefilled values. 314 kN is about 0.4
    // times the weight of 80000 kg, which is 784.8 kN.
    EXPECT_EQ(Kind<TLabeledEditVk>(d, "Anfahrkraft [kN]")->text(), "314");
    EXPECT_EQ(Kind<TLabeledEditVk>(d, "Max. Fahrmotorspannung [V]")->GetSingle(), 500.0f);
    FeldTippen(d, "Leistung [kW]", "4000");
    FeldTippen(d, "Umschaltgeschwindigkeit [km/h]", "60");
    Klick(d.ButtonOK);
  });
  Klick(basis->Zugkraft->Frame->ButtonVorschlagen);
  // 15 % of the prefilled 500 V is 75 V.
  EXPECT_FLOAT_EQ(a.Drehstrommotor().MotorAnfahrspannung, 75.0f);
  // The motor page shows the preset's values at once.
  EXPECT_FLOAT_EQ(Kind<TLabeledEditVk>(*motor, "Anfahrspannung [V]")->GetSingle(), 75.0f);
  EXPECT_FALSE(basis->Zugkraft->Kennfeld().Punkte.empty());
}

}  // namespace

namespace {

// The text must match exactly, dots included: "Eigenschaften" and "Eigenschaften..." are entries
// of two different toolbars. When nothing matches, a failure is recorded and null returned.
QAction* Aktion(QToolBar* leiste, const QString& text) {
  for (QAction* a : leiste->actions()) {
    if (a->text() == text) return a;
  }
  ADD_FAILURE() << text.toStdString();
  return nullptr;
}

TEST_F(KomponentenSeiten, SupplementaryBrakeCurvesReachTheBrakeOnlyOnTakeOver) {
  TDynBremseHydrodynamisch b;
  TFrameDynBremseBasis f(b);
  // A fresh brake has no supplementary brake, so the table stays locked until the box is ticked.
  EXPECT_FALSE(f.Gitter->isEnabled());
  Klick(f.CheckBoxVorhanden);
  EXPECT_TRUE(f.Gitter->isEnabled());
  Aktion(f.Werkzeuge, "Neue Zeile")->trigger();
  Aktion(f.Werkzeuge, "Neue Zeile")->trigger();
  // The heading row counts too: one heading and two curves make 3.
  ASSERT_EQ(f.Gitter->GetRowCount(), 3);
  // The first curve edited in the curve editor window.
  f.Gitter->setCurrentCell(1, 0);
  ImDialog<TFormRovuKennfeld2D>([](TFormRovuKennfeld2D& d) {
    EXPECT_EQ(d.windowTitle(), "Kennfeld bearbeiten");
    d.Kennfeld().Punkte = {{0, 3.5f}, {20, 1.0f}};
    d.Kennfeld().Beschreibung = "SB";
    Klick(d.ButtonOK);
  });
  Aktion(f.Werkzeuge, "Eigenschaften")->trigger();
  // Cell takes the column first and then the row, while Qt's setCurrentCell takes the row first.
  // Cell(0, 1) is therefore the cell chosen above with setCurrentCell(1, 0).
  EXPECT_EQ(f.Gitter->Cell(0, 1), "- SB");
  TComboBoxVk* psb = f.Kurven[TDynBremseBasis::PSB];
  EXPECT_EQ(psb->itemText(0), "SB");
  psb->setCurrentIndex(0);
  Tippen(f.Faktoren[TDynBremseBasis::PSB], "0.5");
  // Curve, choice and factor are all set on the page by now, yet the brake must still be
  // untouched.
  EXPECT_TRUE(b.Kennfelder.empty());
  // Deleting the second curve keeps the choices.
  f.Gitter->setCurrentCell(2, 0);
  Aktion(f.Werkzeuge, "Löschen")->trigger();
  // The deleted curve stood behind the chosen one, so index 0 still means "SB".
  EXPECT_EQ(psb->currentIndex(), 0);
  Klick(f.ButtonUebernehmen);
  EXPECT_TRUE(b.ErgBremse);
  ASSERT_EQ(b.Kennfelder.size(), 1u);
  EXPECT_EQ(b.Kennfelder[0]->Punkte.size(), 2u);
  EXPECT_EQ(b.ErgBremseIndex[TDynBremseBasis::PSB], 0);
  EXPECT_FLOAT_EQ(b.ErgBremseFaktor[TDynBremseBasis::PSB], 0.5f);
  // -1 stands for no curve chosen, as nothing was picked for RBB.
  EXPECT_EQ(b.ErgBremseIndex[TDynBremseBasis::RBB], -1);
}

// The supplementary brake's "Faktor [0...1]" takes only a number of 0 to 1:
// one outside is refused in a box when Enter ends the input, and the factor
// the brake holds stays through the take-over. Before, -1, 2147483648 and
// 99999999999 were taken.
TEST_F(KomponentenSeiten, ASupplementaryBrakeFactorTakesOnlyZeroToOne) {
  TDynBremseHydrodynamisch b;
  b.ErgBremse = true;
  // 0.25 differs from every value typed below, so a wrongly accepted input would show.
  b.ErgBremseFaktor[TDynBremseBasis::RSB] = 0.25f;
  TFrameDynBremseBasis f(b);
  TLabeledEditVk* faktor = f.Faktoren[TDynBremseBasis::RSB];
  // Below the range, 2^31 (one more than a signed 32-bit integer holds), far beyond that, just
  // above the range, and no number at all.
  for (const char* falsch : {"-1", "2147483648", "99999999999", "1.5", "x"}) {
    SCOPED_TRACE(falsch);
    {
      // A new one for each value, so the count of one box belongs to this input alone.
      testsupport::BoxAntwort ok(QMessageBox::Ok);
      Tippen(faktor, falsch);
      // Enter ends the input and brings up the box.
      QTest::keyClick(faktor, Qt::Key_Return);
      EXPECT_EQ(ok.Texte.size(), 1u);
    }
    Klick(f.ButtonUebernehmen);
    EXPECT_FLOAT_EQ(b.ErgBremseFaktor[TDynBremseBasis::RSB], 0.25f);
  }
  // The upper limit itself belongs to the range.
  Tippen(faktor, "1");
  QTest::keyClick(faktor, Qt::Key_Return);
  Klick(f.ButtonUebernehmen);
  EXPECT_FLOAT_EQ(b.ErgBremseFaktor[TDynBremseBasis::RSB], 1.0f);
}

TEST_F(KomponentenSeiten, DieselHydraulicElementsAreInsertedDeletedAndEdited) {
  TAntriebsmodellDieselHydraulisch a;
  TFrameRovuAntriebsmodellDieselHydraulisch f(a);
  // Without a selected element a new one goes first.
  Aktion(f.Werkzeuge, "Neuer Wandler")->trigger();
  // With row 1 selected the coupling is inserted before the converter, so the list becomes
  // coupling, converter and the converter is renumbered to "2".
  f.GitterElemente->setCurrentCell(1, 1);
  Aktion(f.Werkzeuge, "Neue Kupplung")->trigger();
  // The toolbar changes the component's list directly; no take-over is needed here.
  ASSERT_EQ(a.Elementliste.size(), 2u);
  EXPECT_NE(dynamic_cast<TFoettingerKupplung*>(a.Elementliste[0].get()), nullptr);
  EXPECT_EQ(f.GitterElemente->Cell(0, 2), "2");
  EXPECT_EQ(f.GitterElemente->Cell(1, 2), QText(a.Elementliste[1]->Bezeichnung()));

  f.GitterElemente->setCurrentCell(2, 1);
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    EXPECT_EQ(d.windowTitle(), "Wandler/Kupplung");
    FeldTippen(d, "Übersetzung [(U/min) / (m/s)]", "42");
    FeldTippen(d, "Max. Wirkungsgrad [%]", "90");
    Klick(d.ButtonOK);
  });
  Aktion(f.Werkzeuge, "Eigenschaften...")->trigger();
  auto* wandler = dynamic_cast<TFoettingerWandler*>(a.Elementliste[1].get());
  ASSERT_NE(wandler, nullptr);
  EXPECT_FLOAT_EQ(wandler->Uebersetzung, 42.0f);
  // The efficiency is typed in percent and stored as a fraction: 90 becomes 0.9.
  EXPECT_FLOAT_EQ(wandler->etaMax, 0.9f);

  // Deleting the engaged last element leaves an element engaged.
  a.Gang = 1;
  Aktion(f.Werkzeuge, "Löschen")->trigger();
  EXPECT_EQ(a.Elementliste.size(), 1u);
  EXPECT_EQ(a.Gang, 0);
}

TEST_F(KomponentenSeiten, HoldingBrakePressureIsItsOwnOnlyWhenTicked) {
  TBremseLuftDirekt b;
  TFrameRovuBremseLuftDirekt f(b);
  // A pressure of its own makes sense just with a holding brake, so this box is locked until the
  // other is ticked.
  EXPECT_FALSE(f.CheckBoxEigenerDruck->isEnabled());
  Klick(f.CheckBoxHaltebremse);
  Klick(f.CheckBoxEigenerDruck);
  EXPECT_TRUE(f.EditDruck->isEnabled());
  Tippen(f.EditDruck, "2.5");
  Klick(f.ButtonUebernehmen);
  EXPECT_TRUE(b.Haltebremse);
  EXPECT_FLOAT_EQ(b.HaltebremseDruck, 2.5f);
  // Clearing the holding brake clears its own pressure too.
  Klick(f.CheckBoxHaltebremse);
  EXPECT_FALSE(f.CheckBoxEigenerDruck->isChecked());
  Klick(f.ButtonUebernehmen);
  EXPECT_FALSE(b.Haltebremse);
  // 0 is stored when the holding brake has no pressure of its own; the 2.5 taken over before must
  // not survive.
  EXPECT_EQ(b.HaltebremseDruck, 0.0f);
}

}  // namespace

namespace {

TEST_F(KomponentenSeiten, SimplePresetFillsTheMapAndResetsTheEfficiencies) {
  TAntriebsmodellEinfach a;
  // Efficiencies other than 1, so that their reset by the preset can be seen.
  a.eta_lastabh->Punkte = {{0, 0.5f}, {1, 0.8f}};
  TSeiten s;
  a.EditorSeiteErzeugen(s.seiten, {100 / 3.6f, 60000});
  auto* basis = s.Frame<TFrameRovuAntriebsmodellBasis>();
  ASSERT_NE(basis, nullptr);
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    EXPECT_EQ(d.windowTitle(), "Vorauswahl Leistung");
    // The 100 / 3.6 m/s passed in above is shown in km/h again.
    EXPECT_EQ(Kind<TLabeledEditVk>(d, "Höchstgeschwindigkeit")->text(), "100");
    FeldTippen(d, "Leistung [kW]", "1000");
    FeldTippen(d, "Max. Kraft [kN]", "100");
    Klick(d.ButtonOK);
  });
  Klick(basis->Zugkraft->Frame->ButtonVorschlagen);
  const TKennfeld2D& k = basis->Zugkraft->Kennfeld();
  ASSERT_FALSE(k.Punkte.empty());
  EXPECT_FLOAT_EQ(k.Punkte.front().y, 100000.0f);
  // At 25 m/s 1000 kW allow 1000000 / 25 = 40000 N. The tolerance of 2000 N is 5 % of that.
  EXPECT_NEAR(k.Wert(25, true, 1.0f), 40000.0f, 2000.0f);
  for (const auto& p : a.eta_lastabh->Punkte) EXPECT_FLOAT_EQ(p.y, 1.0f);
  // The page of the efficiencies shows them at once.
  auto* einfach = s.Frame<TFrameRovuAntriebsmodellEinfach>();
  ASSERT_NE(einfach, nullptr);
  EXPECT_EQ(einfach->Last->Kennfeld().Punkte, a.eta_lastabh->Punkte);
}

TEST_F(KomponentenSeiten, DieselHydraulicPresetBuildsItsConvertersAndEngine) {
  TAntriebsmodellDieselHydraulisch a;
  TSeiten s;
  a.EditorSeiteErzeugen(s.seiten, {});
  auto* basis = s.Frame<TFrameRovuAntriebsmodellBasis>();
  ASSERT_NE(basis, nullptr);
  // The map is only filled from the preset.
  EXPECT_FALSE(basis->Zugkraft->Kennfeld().Bearbeitbar);
  ImDialog<TFormVorauswahl>([](TFormVorauswahl& d) {
    // Couplings only with a fill-controlled engine.
    EXPECT_FALSE(Kind<TLabeledEditVk>(d, "Anzahl Kupplungen")->isEnabled());
    FeldTippen(d, "Motorleistung [kW]", "600");
    FeldTippen(d, "Anzahl Wandler", "2");
    Klick(d.ButtonOK);
  });
  Klick(basis->Zugkraft->Frame->ButtonVorschlagen);
  ASSERT_EQ(a.Elementliste.size(), 2u);
  // 1500 1/min is 25 turns a second, so 600000 W / (2 * pi * 25) = 3819.7 Nm, rounded to 3820.
  EXPECT_EQ(a.Motor->MMax, 3820);  // 600 kW at 1500 1/min
  auto* motor = s.Frame<TFrameRovuDieselmotor>();
  ASSERT_NE(motor, nullptr);
  EXPECT_EQ(Kind<TLabeledEditVk>(*motor, "Max. Drehmoment [Nm]")->text(), "3820");
  auto* liste = s.Frame<TFrameRovuAntriebsmodellDieselHydraulisch>();
  ASSERT_NE(liste, nullptr);
  // Row 0 holds the headings, so element 1 of the list stands in row 2.
  EXPECT_EQ(liste->GitterElemente->Cell(1, 2), QText(a.Elementliste[1]->Bezeichnung()));
}

TEST_F(KomponentenSeiten, VariantKeepsOnlyExternalFilesThatExist) {
  // Must come before Datenverzeichnis is used below: the paths returned by the chooser are built
  // on it.
  const testsupport::Datenordner datenordner(ROVU_DEMO);
  TFahrzeugVariante v;
  TFrameRovuFahrzeugVariante f(v);
  // Stands in for the file chooser, so no window opens. It returns one file that is kept and one,
  // Fehlt.fzg, that must be dropped.
  f.DateienWaehlen = [](const QString&, bool mehrere) {
    EXPECT_TRUE(mehrere);
    return QStringList{QText(Datenverzeichnis + "Fahrzeuge/Demo/Rollgeraeusch.fzg"),
                       QText(Datenverzeichnis + "Fahrzeuge/Demo/Fehlt.fzg")};
  };
  for (QAction* a : f.MenueExterneDateien->actions()) {
    if (a->text() == "Einträge einfügen...") a->trigger();
  }
  // The absolute path is cut down to one relative to the data folder, with backslashes as
  // separators.
  EXPECT_EQ(f.GitterExterneDateien->Cell(1, 1), "Fahrzeuge\\Demo\\Rollgeraeusch.fzg");
  EXPECT_EQ(f.GitterExterneDateien->Cell(0, 2), "1");
  Klick(f.ButtonUebernehmen);
  ASSERT_EQ(v.ExterneDateien.size(), 1u);
  EXPECT_EQ(v.ExterneDateien[0]->Datei.Dateiname, "Fahrzeuge\\Demo\\Rollgeraeusch.fzg");
}

}  // namespace

namespace {

TEST_F(KomponentenSeiten, TailLampIsCopiedAndPastedThroughTheClipboard) {
  TFahrzeugGrunddaten d;
  d.SchlussVorne.push_back({{1.5f, -0.75f, 1.2f}, {0, 0, 3.1415927f}});
  TFrameRovuFahrzeugGrunddaten f(d);
  TStringGridVk* g = f.SchlussVorne->Gitter;
  g->setCurrentCell(1, 1);
  f.SchlussVorne->Kopieren();
  // Makes room for a second lamp under the heading row and the first one; the paste goes into the
  // row selected next.
  g->SetRowCount(3);
  g->setCurrentCell(2, 1);
  f.SchlussVorne->Einfuegen();
  for (int s = 1; s <= 6; ++s) EXPECT_NEAR(g->Cell(s, 2).toDouble(), g->Cell(s, 1).toDouble(), 1e-4) << s;
  Klick(f.ButtonUebernehmen);
  ASSERT_EQ(d.SchlussVorne.size(), 2u);
  EXPECT_FLOAT_EQ(d.SchlussVorne[1].p.y, -0.75f);
  // The angle goes from radians to degrees as text and back, so it is compared with a tolerance.
  EXPECT_NEAR(d.SchlussVorne[1].phi.z, 3.1415927f, 1e-5f);
}

TEST_F(KomponentenSeiten, CompressorSoundIsFreedByAnEmptyFileName) {
  TLuftpresserFbV p;
  TFrameRovuBremseLuftpresserFbV f(p);
  Tippen(f.Sound->EditSounddatei, "Sound\\Demo\\Presser.wav");
  Klick(f.ButtonUebernehmen);
  // The sound object exists once a file name has been taken over; the check keeps the next line
  // from reading through null.
  ASSERT_NE(p.SoundLuftpresser, nullptr);
  EXPECT_EQ(p.SoundLuftpresser->Sounddaten.Datei.Dateiname, "Sound\\Demo\\Presser.wav");
  // Typing an empty text sends no keys; the Backspace in Tippen alone clears the edit.
  Tippen(f.Sound->EditSounddatei, "");
  Klick(f.ButtonUebernehmen);
  EXPECT_EQ(p.SoundLuftpresser, nullptr);
}

}  // namespace
