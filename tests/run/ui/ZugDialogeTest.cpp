// The train editor's dialogs and the wizard, used as a person would: the
// group and vehicle dialogs, the further settings on a timetable that
// begins with a pass, the composition tree's moves, and the wizard from
// Nordheim to Suedtal on the demo route.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include "Globale.h"
#include "QtAnwendung.h"
#include "../support/DemoStreckeLaden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitAnzeige.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/FahrplanWeitereEinstellungenForm.h"
#include "run/ui/FahrzeugEinstellungenForm.h"
#include "run/ui/KnotenEigenschaftenForm.h"
#include "run/ui/ZugAssistentForm.h"
#include "run/ui/ZugEditorUmgebung.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace {

void Tippen(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClicks(e, text);
}

TEST(KnotenEigenschaften, ModeAllDisablesTheRandomValueButKeepsIt) {
  QtAnwendung();
  struct Fall {
    bool zufall;
    const char* eingabe;
    float erwartet;
  } faelle[] = {{true, "25", 0.25f}, {false, "25", 0.4f}};
  for (const Fall& f : faelle) {
    TFahrzeugVarianten g;
    g.Bezeichnung = "Wagen";
    g.PerZufallUebernehmen = true;
    g.ZufallsWert = 0.4f;
    TFormKnotenEigenschaften form;
    form.Anzeigen(g);
    form.show();
    EXPECT_EQ(form.LabeledEditVkZufallswert->text(), QStringLiteral("40.0000"));
    (f.zufall ? form.ModusZufall : form.ModusAlle)->click();
    EXPECT_EQ(form.LabeledEditVkZufallswert->isEnabled(), f.zufall);
    if (f.zufall) Tippen(form.LabeledEditVkZufallswert, QString::fromLatin1(f.eingabe));
    Tippen(form.LabeledEditVkName, QStringLiteral("Hinten"));
    form.Uebernehmen(g);
    EXPECT_EQ(g.Bezeichnung, "Hinten");
    EXPECT_EQ(g.PerZufallUebernehmen, f.zufall);
    EXPECT_FLOAT_EQ(g.ZufallsWert, f.erwartet);
  }
}

TEST(FahrzeugEinstellungen, VariantChangeKeepsTheShownTrainKindAndTheBrakeIsTakenByName) {
  QtAnwendung();
  TFahrzeugInfo info;
  info.VariantenIndex = 0;
  info.Zugart = "PZB90";
  info.Bremsstellung = 1;  // "P"
  TFormFahrzeugEinstellungen form;
  form.Anzeigen(info, {"Alt", "Neu"}, {"R", "P", "G", "P"}, [](int v) {
    return v == 0 ? std::vector<std::string>{"PZB90", "LZB"} : std::vector<std::string>{"LZB", "PZB90", "Ohne"};
  });
  form.show();
  ASSERT_EQ(form.ComboBoxVkBremsstellungFzg->count(), 3);  // sorted, each once
  EXPECT_EQ(form.ComboBoxVkBremsstellungFzg->currentText(), QStringLiteral("P"));
  EXPECT_FALSE(form.ComboBoxVkBremsstellungFzg->isEnabled());
  form.CheckBoxEigeneBremsstellung->click();
  EXPECT_TRUE(form.ComboBoxVkBremsstellungFzg->isEnabled());
  form.ComboBoxVkBremsstellungFzg->setCurrentIndex(form.ComboBoxVkBremsstellungFzg->findText("R"));
  // Choosing the other variant as a person does: the list follows, the shown kind stays.
  form.ComboBoxVkGrunddaten->setFocus();
  QTest::keyClick(form.ComboBoxVkGrunddaten, Qt::Key_Down);
  EXPECT_EQ(form.ComboBoxVkGrunddaten->currentIndex(), 1);
  EXPECT_EQ(form.ComboBoxVkZugartFzg->count(), 3);
  EXPECT_EQ(form.ComboBoxVkZugartFzg->currentText(), QStringLiteral("PZB90"));
  form.CheckBoxGedreht->click();
  form.Uebernehmen(info);
  EXPECT_EQ(info.VariantenIndex, 1);
  EXPECT_TRUE(info.EigeneBremsstellung);
  EXPECT_EQ(info.Bremsstellung, 3);  // "R"
  EXPECT_TRUE(info.Gedreht);
  EXPECT_EQ(info.Zugart, "PZB90");
}

// Answers the next modal dialog with `tun` once it is shown.
template <class Form, class F>
void Antworten(F tun) {
  QTimer::singleShot(0, [tun] {
    auto* f = dynamic_cast<Form*>(QApplication::activeModalWidget());
    ASSERT_NE(f, nullptr);
    tun(*f);
  });
}

TEST(WeitereEinstellungen, ATimetableBeginningWithAPassMovesFromItsDeparture) {
  QtAnwendung();
  TZug z;
  const double abf = 46174.5;  // 2026-06-01 12:00
  for (auto [ank, ab] : {std::pair{0.0, abf}, {abf + 0.01, abf + 0.02}}) {
    auto e = std::make_unique<TStwFahrplanEintrag>();
    e->Ank = ank;
    e->Abf = ab;
    z.Fahrplan.push_back(std::move(e));
  }
  Antworten<TFormFahrplanWeitereEinstellungen>([](TFormFahrplanWeitereEinstellungen& f) {
    // The pickers show the first departure; the new start is one day and an hour later.
    EXPECT_EQ(f.Startzeit->Datum->date(), QDate(2026, 6, 1));
    EXPECT_EQ(f.Startzeit->Zeit->time(), QTime(12, 0));
    EXPECT_FALSE(f.Startzeit->Datum->isEnabled());
    f.CheckBoxStartzeit->click();
    f.Startzeit->Datum->setDate(QDate(2026, 6, 2));
    f.Startzeit->Zeit->setTime(QTime(13, 0));
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  ASSERT_TRUE(FplWeitereEinstellungen(z));
  EXPECT_EQ(z.Fahrplan[0]->Ank, 0);
  EXPECT_NEAR(z.Fahrplan[0]->Abf, abf + 1 + 1.0 / 24, 1e-9);
  EXPECT_NEAR(z.Fahrplan[1]->Ank, abf + 0.01 + 1 + 1.0 / 24, 1e-9);

  // Without entries the shift cannot be chosen; cancelling changes nothing.
  TZug leer;
  Antworten<TFormFahrplanWeitereEinstellungen>([](TFormFahrplanWeitereEinstellungen& f) {
    EXPECT_FALSE(f.CheckBoxStartzeit->isEnabled());
    EXPECT_FALSE(f.SpinEditVkFahrzeitfaktor->isEnabled());
    f.CheckBoxNeurechnen->click();
    EXPECT_TRUE(f.SpinEditVkFahrzeitfaktor->isEnabled());
    QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(FplWeitereEinstellungen(leer));
}

std::unique_ptr<TZugBaumKnoten> Fzg(const char* datei) {
  auto k = std::make_unique<TZugBaumKnoten>();
  k->Fahrzeug = std::make_unique<TFahrzeugInfo>();
  k->Fahrzeug->Datei.Dateiname = datei;
  return k;
}

std::unique_ptr<TZugBaumKnoten> Gruppe(const char* name, std::vector<std::unique_ptr<TZugBaumKnoten>> kinder = {}) {
  auto k = std::make_unique<TZugBaumKnoten>();
  k->Gruppe = std::make_unique<TFahrzeugVarianten>();
  k->Gruppe->Bezeichnung = name;
  k->Kinder = std::move(kinder);
  return k;
}

// The tree as text: names, children in brackets.
std::string Form(QTreeWidgetItem* k) {
  std::string s = k->text(0).toStdString();
  if (k->childCount() == 0) return s;
  s += "[";
  for (int i = 0; i < k->childCount(); ++i) s += (i ? " " : "") + Form(k->child(i));
  return s + "]";
}
std::string Form(const QTreeWidget& b) {
  std::string s;
  for (int i = 0; i < b.topLevelItemCount(); ++i) s += (i ? " " : "") + Form(b.topLevelItem(i));
  return s;
}

TEST(Zugverband, MovesKeepGroupsOutOfTheirOwnSubtree) {
  QtAnwendung();
  TZugverbandBaum b;
  TZugBaum baum;
  baum.push_back(Fzg("lok.fzg"));
  std::vector<std::unique_ptr<TZugBaumKnoten>> innen;
  innen.push_back(Fzg("w1.fzg"));
  std::vector<std::unique_ptr<TZugBaumKnoten>> g;
  g.push_back(Gruppe("Innen", std::move(innen)));
  baum.push_back(Gruppe("Aussen", std::move(g)));
  baum.push_back(Fzg("w2.fzg"));
  b.Fuellen(std::move(baum));
  b.show();
  EXPECT_EQ(Form(b), "lok.fzg [0] Aussen[Innen[w1.fzg [0]]] w2.fzg [0]");

  QTreeWidgetItem* lok = b.topLevelItem(0);
  QTreeWidgetItem* aussen = b.topLevelItem(1);
  QTreeWidgetItem* innenK = aussen->child(0);
  // "Nach unten" on a vehicle followed by a group: first child of the group.
  b.setCurrentItem(lok);
  b.NachUnten();
  EXPECT_EQ(Form(b), "Aussen[lok.fzg [0] Innen[w1.fzg [0]]] w2.fzg [0]");
  // "Nach oben" moves it in front of the node before it: out of the group again.
  b.NachOben();
  EXPECT_EQ(Form(b), "lok.fzg [0] Aussen[Innen[w1.fzg [0]]] w2.fzg [0]");
  // A group dropped on its own member or on itself stays where it is.
  EXPECT_FALSE(b.Verschieben(aussen, innenK));
  EXPECT_FALSE(b.Verschieben(aussen, innenK->child(0)));
  EXPECT_FALSE(b.Verschieben(aussen, aussen));
  EXPECT_EQ(Form(b), "lok.fzg [0] Aussen[Innen[w1.fzg [0]]] w2.fzg [0]");
  // "Nach unten" on a group passes its own members: the vehicle after it swaps in front.
  b.setCurrentItem(aussen);
  b.NachUnten();
  EXPECT_EQ(Form(b), "lok.fzg [0] w2.fzg [0] Aussen[Innen[w1.fzg [0]]]");
  // Dropped on a vehicle: in front of it; on empty space: at the end.
  EXPECT_TRUE(b.Verschieben(innenK, lok));
  EXPECT_EQ(Form(b), "Innen[w1.fzg [0]] lok.fzg [0] w2.fzg [0] Aussen");
  EXPECT_TRUE(b.Verschieben(lok, nullptr));
  EXPECT_EQ(Form(b), "Innen[w1.fzg [0]] w2.fzg [0] Aussen lok.fzg [0]");
  // Copying works on vehicles only; deleting selects the node before.
  b.setCurrentItem(innenK);
  b.Kopieren();
  EXPECT_EQ(b.topLevelItemCount(), 4);
  b.setCurrentItem(b.topLevelItem(3));
  b.Kopieren();
  EXPECT_EQ(Form(b), "lok.fzg [0] Innen[w1.fzg [0]] w2.fzg [0] Aussen lok.fzg [0]");
  b.setCurrentItem(b.topLevelItem(2));
  b.Loeschen();
  EXPECT_EQ(b.currentItem()->text(0), QStringLiteral("w1.fzg [0]"));
  // What the train reads back keeps the order and the group positions.
  TZug z;
  z.VariantenAusBaum(b.Lesen());
  ASSERT_EQ(z.Wurzel.Fahrzeuge.size(), 2u);
  ASSERT_EQ(z.Wurzel.Untergruppen.size(), 2u);
  EXPECT_EQ(z.Wurzel.Untergruppen[0]->FzgPosition, 1);
  EXPECT_EQ(z.Wurzel.Untergruppen[1]->FzgPosition, 1);
}

// The demo route with its signal boxes, as the timetable editor loads it.
class DemoStrecke : public ::testing::Test {
 protected:
  DemoStrecke() {
    QtAnwendung();
    Registerliste.clear();
    testsupport::DemoStreckeLaden(strecke, stellwerke);
    umgebung.Strecke = &strecke;
    umgebung.Stellwerke = &stellwerke;
    umgebung.Startzeit = 46174.5;
    umgebung.Datenordner = Datenverzeichnis;
  }
  ~DemoStrecke() override {
    Registerliste.clear();
  }
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  TStrecke strecke;
  TStwStellwerksVerwaltung stellwerke;
  TZugEditorUmgebung umgebung;
};

QTreeWidgetItem* Knoten(QTreeWidget& b, const QString& text) {
  const auto l = b.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
  return l.isEmpty() ? nullptr : l.front();
}

TEST_F(DemoStrecke, WizardFromNordheimToSuedtal) {
  TZug z;
  std::vector<int> schritte;
  std::vector<std::string> ersteDurchfahrt;
  int runde = 0;
  AssistentStarten(z, umgebung, nullptr, [&](TFormZugAssistent& f) {
    f.show();
    const int schritt = f.PanelA->isVisible() ? 1 : f.PanelB->isVisible() ? 2 : f.PanelC->isVisible() ? 3 : 4;
    const bool erstesMal = std::find(schritte.begin(), schritte.end(), schritt) == schritte.end();
    schritte.push_back(schritt);
    EXPECT_EQ(f.ButtonZurueck->isEnabled(), schritt > 1);
    EXPECT_EQ(f.ButtonFertigstellen->isVisible(), schritt == 4);
    // "Weiter >>" waits for the step's input; on a second visit step 3 has it.
    EXPECT_EQ(f.ButtonWeiter->isEnabled(), !erstesMal && schritt == 3) << schritt;
    QPushButton* knopf = f.ButtonWeiter;
    switch (schritt) {
      case 1:
        QTest::keyClicks(f.LabeledEditVkZugGattung, "RB");
        QTest::keyClicks(f.LabeledEditVkZugNr, "2799");
        f.RadioReisezug->click();
        break;
      case 2:
        QTest::mouseMove(f.PanelB);
        QTest::mouseMove(f.PanelB, QPoint(5, 5));
        f.ComboBoxVkBremsstellungZug->setCurrentIndex(1);
        break;
      case 3: {
        QTreeWidgetItem* route = Knoten(*f.TreeViewEinsatzFahrstrasse, QStringLiteral("Gleis1-A"));
        EXPECT_NE(route, nullptr);
        if (route) f.TreeViewEinsatzFahrstrasse->setCurrentItem(route);
        if (erstesMal) {
          EXPECT_FALSE(f.ButtonWeiter->isEnabled());  // no target yet
        }
        f.ComboBoxVkZielBetrStelle->setCurrentIndex(f.ComboBoxVkZielBetrStelle->findText("Suedtal"));
        f.SpinEditVkAufenthalt->setValue(2);
        break;
      }
      case 4:
        if (runde++ == 0) {
          // Back to step 3 once: the entries stay, leaving step 3 again regenerates them.
          knopf = f.ButtonZurueck;
          for (const auto& e : z.Fahrplan) {
            if (e->Ank == 0) ersteDurchfahrt.push_back(e->Betrst);
          }
          break;
        }
        // The first entry becomes a pass, then a stop again.
        f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(0));
        QTest::mouseClick(f.ButtonDurchfahrt, Qt::LeftButton);
        EXPECT_EQ(z.Fahrplan.front()->Ank, 0);
        f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(0));
        QTest::mouseClick(f.ButtonHalt, Qt::LeftButton);
        knopf = f.ButtonFertigstellen;
        break;
    }
    if (knopf == f.ButtonWeiter) {
      EXPECT_TRUE(f.ButtonWeiter->isEnabled()) << schritt;
    }
    QTest::mouseClick(knopf, Qt::LeftButton);
    return f.result();
  });
  EXPECT_EQ(schritte, (std::vector<int>{1, 2, 3, 4, 3, 4}));
  EXPECT_EQ(z.Gattung, "RB");
  EXPECT_EQ(z.Nummer, "2799");
  EXPECT_EQ(z.Zugtyp, 1);
  EXPECT_EQ(z.Bremsstellung, 1);
  EXPECT_EQ(z.FahrstrName, "Gleis1-A");
  ASSERT_GE(z.Fahrplan.size(), 2u);
  EXPECT_EQ(z.Fahrplan.front()->Betrst, "Nordheim");
  EXPECT_EQ(z.Fahrplan.back()->Betrst, "Suedtal");
  const double stay = 2.0 / 1440.0;
  // Both ends stop; the stop made again in step 4 ends at its departure.
  EXPECT_NEAR(z.Fahrplan.front()->Ank, umgebung.Startzeit, 1e-9);
  EXPECT_NEAR(z.Fahrplan.front()->Abf, umgebung.Startzeit + stay, 1e-9);
  EXPECT_NEAR(z.Fahrplan.back()->Ank, umgebung.Startzeit, 1e-9);
  for (size_t i = 1; i + 1 < z.Fahrplan.size(); ++i) EXPECT_EQ(z.Fahrplan[i]->Ank, 0) << i;
  for (const auto& e : z.Fahrplan) EXPECT_EQ(e->Signale.size(), 1u) << e->Betrst;
}

}  // namespace

namespace {

// The vehicle dialog of a composition node lists what the vehicle file offers.
TEST_F(DemoStrecke, TheVehicleDialogListsTheVariantsAndBrakePositionsOfTheFile) {
  TZugBaumKnoten k;
  k.Fahrzeug = std::make_unique<TFahrzeugInfo>();
  k.Fahrzeug->Datei.Dateiname = "Fahrzeuge\\Demo\\Elektrolok.fzg";
  Antworten<TFormFahrzeugEinstellungen>([](TFormFahrzeugEinstellungen& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Fahrzeug-Einstellungen"));
    EXPECT_EQ(f.ComboBoxVkGrunddaten->count(), 1);
    QStringList bremsen;
    for (int i = 0; i < f.ComboBoxVkBremsstellungFzg->count(); ++i) bremsen << f.ComboBoxVkBremsstellungFzg->itemText(i);
    EXPECT_EQ(bremsen.join(","), QStringLiteral("G,P,R"));
    f.CheckBoxEigeneBremsstellung->click();
    f.ComboBoxVkBremsstellungFzg->setCurrentIndex(2);
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
  });
  EXPECT_TRUE(EintragEinstellungen(k, Datenverzeichnis));
  EXPECT_TRUE(k.Fahrzeug->EigeneBremsstellung);
  EXPECT_EQ(k.Fahrzeug->Bremsstellung, 3);  // "R"

  // A group node gets the group dialog; cancelling keeps the group.
  TZugBaumKnoten g;
  g.Gruppe = std::make_unique<TFahrzeugVarianten>();
  Antworten<TFormKnotenEigenschaften>([](TFormKnotenEigenschaften& f) {
    Tippen(f.LabeledEditVkName, QStringLiteral("Anders"));
    QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(EintragEinstellungen(g, Datenverzeichnis));
  EXPECT_EQ(g.Gruppe->Bezeichnung, "default");
}

}  // namespace
