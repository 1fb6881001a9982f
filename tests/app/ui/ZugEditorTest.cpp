// The train editor used as a person would, on the demo route: timetable
// actions go straight to the train (also when cancelled) and act on the
// entry of a selected signal line; a stay added to an arrival crosses
// midnight on the whole date-time; the entry point is stored as one kind
// only, and no reference point is written when none is chosen; events take
// speeds in km/h; every demo train comes back unchanged through OK.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QListWidget>
#include <QMimeData>
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QMessageBox>

#include "Globale.h"
#include "../../foundation/ui/DialogSchritt.h"
#include "../../track/StreckenNetz.h"
#include "Artefakt.h"
#include "EditorSpeichern.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "support/DemoStreckeLaden.h"
#include "TempDir.h"
#include "app/ui/Streckenplan2DForm.h"
#include "app/ui/ZugEditorForm.h"
#include "app/ui/ZugEditorSuche.h"
#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/EditVk.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/TreeViewCheckBox.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"
#include "track/StwFahrstrasse.h"

namespace fs = std::filesystem;

namespace {

void Klicken(QAction* a) {
  ASSERT_NE(a, nullptr);
  a->trigger();
}

std::vector<std::string> Stellen(const TZug& z) {
  std::vector<std::string> b;
  for (const auto& e : z.Fahrplan) b.push_back(e->Betrst);
  return b;
}

class ZugEditor : public ::testing::Test {
 protected:
  ZugEditor() {
    QtAnwendung();
    fs::copy(ROVU_DEMO, daten.path(), fs::copy_options::recursive);
    Registerliste.clear();
    testsupport::DemoStreckeLaden(strecke, stellwerke);
    umgebung.Strecke = &strecke;
    umgebung.Stellwerke = &stellwerke;
    umgebung.Startzeit = 46174.25;
    umgebung.Gruppen = {"Gueterverkehr", "Reiseverkehr"};
    umgebung.Datenordner = Datenverzeichnis;
  }
  ~ZugEditor() override {
    Registerliste.clear();
  }
  TZug& Laden(const char* nummer) {
    zug = std::make_unique<TZug>();
    EXPECT_EQ(zug->LadenDatei(Datenverzeichnis, std::string("Fahrplaene\\Demo\\Demo\\") + nummer + ".trn", nullptr), 0u);
    return *zug;
  }

  testsupport::TempDir daten;
  testsupport::Datenordner datenordner_{daten.path()};
  TStrecke strecke;
  TStwStellwerksVerwaltung stellwerke;
  TZugEditorUmgebung umgebung;
  std::unique_ptr<TZug> zug;
};

TEST_F(ZugEditor, TimetableActionsStandWhenCancelledAndActOnTheEntryOfASelectedLine) {
  TZug& z = Laden("RB2701");
  const std::string gattung = z.Gattung;
  const size_t fahrzeuge = z.Wurzel.Fahrzeuge.size();
  const int ergebnis = ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zug-Editor (RB 2701)"));
    // Base data and composition changed, to be dropped by "Abbrechen".
    f.LabeledEditVkZugGattung->setText(QStringLiteral("IC"));
    f.TreeViewFzg->setCurrentItem(f.TreeViewFzg->topLevelItem(0));
    Klicken(f.Aktion("ActionFahrzeugLoeschen"));
    f.Seiten->setCurrentIndex(3);
    // Nothing selected: a new entry goes to the end.
    f.TreeViewFahrplan->clearSelection();
    f.TreeViewFahrplan->setCurrentItem(nullptr);
    Klicken(f.Aktion("ActionFahrplanEintragAnfuegen"));
    EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "Suedtal", ""}));
    EXPECT_DOUBLE_EQ(z.Fahrplan.back()->Abf, umgebung.Startzeit);
    EXPECT_EQ(f.AktuellerEintrag(), z.Fahrplan.back().get());
    // The line "Signal: A" below the first entry stands for that entry.
    QTreeWidgetItem* signal = f.TreeViewFahrplan->topLevelItem(0)->child(0);
    EXPECT_EQ(signal->text(0), QStringLiteral("Signal: A"));
    f.TreeViewFahrplan->setCurrentItem(signal);
    Klicken(f.Aktion("ActionFahrplanEintragAnfuegen"));
    EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "", "Suedtal", ""}));
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(3));
    Klicken(f.Aktion("ActionFahrplanEintragLoeschen"));
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(2)->child(0));  // "Signal: Z1"
    Klicken(f.Aktion("ActionFahrplanRauf"));
    EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "Suedtal", ""}));
    EXPECT_EQ(f.AktuellerEintrag(), z.Fahrplan[1].get());
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(2));
    Klicken(f.Aktion("ActionFahrplanEintragLoeschen"));
    EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "Suedtal"}));
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(1));
    Klicken(f.Aktion("ActionFahrplanRunter"));  // the last: nothing
    QTest::mouseClick(f.ButtonAbbrechen, Qt::LeftButton);
    return 2;
  });
  EXPECT_EQ(ergebnis, 2);
  EXPECT_EQ(z.Gattung, gattung);
  EXPECT_EQ(z.Wurzel.Fahrzeuge.size(), fahrzeuge);
  EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "Suedtal"}));
}

// A signal of the entry before that the route does not have is said in a
// warning box when the entry is shown; its list of signals stays empty.
TEST_F(ZugEditor, AMissingSignalOfTheEntryBeforeIsSaidInAWarningBox) {
  TZug& z = Laden("RB2701");
  ASSERT_GE(z.Fahrplan.size(), 2u);
  z.Fahrplan[0]->Signale = {"Gibtsnicht"};
  const std::string ort = z.Fahrplan[0]->Betrst;
  QString warnung;
  QMessageBox::Icon art = QMessageBox::NoIcon;
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    f.Seiten->setCurrentIndex(3);
    ImDialog<QMessageBox>([&](QMessageBox& box) {
      warnung = box.text();
      art = box.icon();
      box.accept();
    });
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(1));
    EXPECT_EQ(f.CheckListBoxSignale->count(), 0);
    return 2;
  });
  EXPECT_EQ(warnung.toStdString(), "Signal " + ort + " Gibtsnicht nicht gefunden!");
  EXPECT_EQ(art, QMessageBox::Warning);
}

// "Streckenplan..." opens the route's plan as a window of its own beside the
// running editor, stay-on-top and usable; a second click shows the same one.
TEST_F(ZugEditor, TheTrackPlanButtonShowsTheRoutesPlanBesideTheEditor) {
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    EXPECT_EQ(f.BitBtnStreckenplan2D->text(), QStringLiteral("Streckenplan..."));
    QTest::mouseClick(f.BitBtnStreckenplan2D, Qt::LeftButton);
    TFormStreckenplan2D* plan = f.Streckenplan;
    EXPECT_NE(plan, nullptr);
    if (!plan) return 2;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(plan, 30000));
    EXPECT_TRUE(plan->isWindow());
    EXPECT_TRUE(plan->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(plan->isModal());
    // The route is drawn: the plan's picture is not blank.
    int gezeichnet = 0;
    for (int y = 0; y < plan->Bild.height(); ++y) {
      for (int x = 0; x < plan->Bild.width(); ++x) gezeichnet += plan->Bild.pixel(x, y) != 0xffffffffu;
    }
    EXPECT_GT(gezeichnet, 50);
    plan->grab().save(QString::fromStdString(testsupport::Artefakt("zugeditor_streckenplan.png").string()));
    plan->hide();
    QTest::mouseClick(f.BitBtnStreckenplan2D, Qt::LeftButton);
    EXPECT_EQ(f.Streckenplan, plan);
    EXPECT_TRUE(plan->isVisible());
    f.ButtonAbbrechen->click();
    return f.result();
  });
}

TEST_F(ZugEditor, AStayAddedToAnArrivalCrossesMidnightOnTheWholeDateTime) {
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    f.Seiten->setCurrentIndex(3);
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(1));
    f.SpinEditVkAufenthalt->setValue(5);
    // Arrival 23:58 on 1 June: the departure becomes 00:03 on 2 June.
    f.Ankunft->Datum->setDate(QDate(2026, 6, 1));
    f.Ankunft->Zeit->setTime(QTime(23, 58));
    EXPECT_EQ(f.Abfahrt->Datum->date(), QDate(2026, 6, 2));
    EXPECT_EQ(f.Abfahrt->Zeit->time(), QTime(0, 3));
    Klicken(f.Aktion("ActionFahrplanUebernehmenGrundaten"));
    return 2;
  });
  EXPECT_NEAR(z.Fahrplan[1]->Abf - z.Fahrplan[1]->Ank, 5.0 / 1440, 1e-6);
  EXPECT_GT(z.Fahrplan[1]->Abf, z.Fahrplan[1]->Ank);
}

TEST_F(ZugEditor, TheEntryPointIsStoredAsOneKindAndNoneChosenWritesNoReference) {
  struct Fall {
    const char* name;
    bool referenz;        // the reference-point button
    bool punktGewaehlt;   // a reference point chosen in the list
  } faelle[] = {{"route", false, true}, {"reference", true, true}, {"reference without a point", true, false}};
  for (const Fall& fall : faelle) {
    TZug& z = Laden("RB2701");
    z.AufgleisModul.Dateiname = "Strecken\\Demo\\Nordheim.st3";
    z.ReferenzNr = 77;  // no such point: the list shows none selected
    ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
      f.show();
      EXPECT_TRUE(f.RadioButtonAufgleisRefPkt->isChecked());
      (fall.referenz ? f.RadioButtonAufgleisRefPkt : f.RadioButtonAufgleisFahrstrasse)->click();
      if (fall.punktGewaehlt) f.ComboBoxVkAufgleisreferenzNr->setCurrentIndex(0);
      else f.ComboBoxVkAufgleisreferenzNr->setCurrentIndex(-1);
      QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
      return 1;
    });
    if (!fall.referenz) {
      EXPECT_EQ(z.FahrstrName, "Gleis1-A") << fall.name;
      EXPECT_EQ(z.ReferenzNr, 0) << fall.name;
      EXPECT_TRUE(z.AufgleisModul.Dateiname.empty()) << fall.name;
    } else {
      EXPECT_TRUE(z.FahrstrName.empty()) << fall.name;
      EXPECT_EQ(z.AufgleisModul.Dateiname, "Strecken\\Demo\\Nordheim.st3") << fall.name;
      if (fall.punktGewaehlt) EXPECT_NE(z.ReferenzNr, 77) << fall.name;
      else EXPECT_EQ(z.ReferenzNr, 77) << fall.name;  // left as stored
    }
  }
}

TEST_F(ZugEditor, EventsTakeSpeedsInKmhAndDepthZeroFindsNoSignals) {
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    f.Seiten->setCurrentIndex(3);
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(1));
    EXPECT_GT(f.CheckListBoxSignale->count(), 0);
    Klicken(f.Aktion("ActionFahrplanErAnfuegen"));
    QTableWidget& g = *f.StringGridVkEreignisse;
    EXPECT_EQ(g.rowCount(), 2);
    g.setItem(1, 0, new QTableWidgetItem(QString::fromStdString(EreignisBezeichnung(TEreignis{1, 0, {}}))));
    g.setItem(1, 1, new QTableWidgetItem(QStringLiteral("36")));
    g.setItem(1, 2, new QTableWidgetItem(QStringLiteral("Bahnhofsgleis")));
    Klicken(f.Aktion("ActionFahrplanUebernehmenFahrstrassen"));
    // With a search depth of 0 the signal list stays empty.
    f.SpinEditVkRekursionstiefeAkt->setValue(0);
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(0));
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(1));
    EXPECT_EQ(f.CheckListBoxSignale->count(), 0);
    return 2;
  });
  ASSERT_EQ(z.Fahrplan[1]->Ereignisse().size(), 1u);
  EXPECT_EQ(z.Fahrplan[1]->Ereignisse()[0].Er, 1);
  EXPECT_FLOAT_EQ(z.Fahrplan[1]->Ereignisse()[0].Wert, 10.0f);
  EXPECT_EQ(z.Fahrplan[1]->Ereignisse()[0].Beschr, "Bahnhofsgleis");
}

std::string Inhalt(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// What is no number, or a priority or start speed no train can have, is
// refused in a box and the train keeps its value; a good value is taken.
TEST_F(ZugEditor, PriorityAndStartSpeedTakeOnlyNumbersOfTheirRange) {
  struct Fall {
    const char* feld;
    const char* getippt;
    int32_t prio;      // what the train holds after OK
    float kmhAnfang;
    bool box;
  } faelle[] = {
      {"LabeledEditVkPrio", "abc", 2000, 0, true},         {"LabeledEditVkPrio", "-500", 2000, 0, true},
      {"LabeledEditVkPrio", "0", 2000, 0, true},           {"LabeledEditVkvMaxAnfang", "-50", 2000, 0, true},
      {"LabeledEditVkvMaxAnfang", "1e9", 2000, 0, true},   {"LabeledEditVkvMaxAnfang", "x", 2000, 0, true},
      {"LabeledEditVkPrio", "2500", 2500, 0, false},       {"LabeledEditVkvMaxAnfang", "40", 2000, 40, false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::string(fall.feld) + " := " + fall.getippt);
    TZug& z = Laden("RB2701");
    ASSERT_EQ(z.Prio, 2000);
    ASSERT_EQ(z.spAnfang, 0.0f);
    QString meldung;
    ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
      f.show();
      auto* e = f.findChild<TLabeledEditVk*>(fall.feld);
      EXPECT_NE(e, nullptr);
      if (!e) return 2;
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, fall.getippt);
      // OK while the field still has the focus: the check runs there.
      if (fall.box) {
        ImDialog<QMessageBox>([&meldung](QMessageBox& box) {
          meldung = box.text();
          box.accept();
        });
      }
      QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
      return 1;
    });
    EXPECT_EQ(z.Prio, fall.prio);
    EXPECT_FLOAT_EQ(z.spAnfang * 3.6f, fall.kmhAnfang);
    EXPECT_EQ(!meldung.isEmpty(), fall.box) << meldung.toStdString();
    // Saved and read again, the train is what the editor left.
    ASSERT_EQ(z.SpeichernDatei(Datenverzeichnis, "t.trn", nullptr), 0u);
    TZug wieder;
    ASSERT_EQ(wieder.LadenDatei(Datenverzeichnis, "t.trn", nullptr), 0u);
    EXPECT_EQ(wieder.Prio, fall.prio);
  }
}

TEST_F(ZugEditor, EveryDemoTrainComesBackUnchangedThroughOk) {
  for (const auto& e : fs::directory_iterator(daten / "Fahrplaene/Demo/Demo")) {
    if (e.path().extension() != ".trn") continue;
    const std::string name = "Fahrplaene\\Demo\\Demo\\" + e.path().filename().string();
    const std::string vorher = Inhalt(e.path());
    TZug z;
    ASSERT_EQ(z.LadenDatei(Datenverzeichnis, name, nullptr), 0u);
    EXPECT_EQ(ZugBearbeiten(z, umgebung, nullptr, [](TFormZugEditor& f) {
                f.show();
                QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
                return 1;
              }),
              1);
    ASSERT_EQ(z.SpeichernDatei(Datenverzeichnis, name, nullptr), 0u);
    EXPECT_EQ(Inhalt(e.path()), vorher) << name;
  }
}

}  // namespace

namespace {

TEST_F(ZugEditor, TheWayTreeOffersTheSignalsAheadAndTakesCheckedOnesIntoTheirEntries) {
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) -> int {
    f.show();
    f.Seiten->setCurrentIndex(3);
    f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(0));
    Klicken(f.Aktion("ActionFahrplanRechts"));
    TTreeViewCheckBox& b = *f.TreeViewCheckBoxFahrplanBaum;
    QStringList knoten;
    QTreeWidgetItem* zwoelf = nullptr;
    for (QTreeWidgetItemIterator it(&b); *it; ++it) {
      knoten << (*it)->text(0);
      if ((*it)->text(0) == QStringLiteral("Nordheim 12")) zwoelf = *it;
    }
    EXPECT_TRUE(knoten.contains(QStringLiteral("Suedtal A"))) << knoten.join(",").toStdString();
    EXPECT_NE(zwoelf, nullptr) << knoten.join(",").toStdString();
    if (!zwoelf) return 2;
    // Signals already in the timetable start checked.
    for (QTreeWidgetItemIterator it(&b); *it; ++it) {
      if ((*it)->text(0) == QStringLiteral("Suedtal Z1")) {
        EXPECT_EQ(b.Angekreuzt(*it), 1);
      }
    }
    EXPECT_EQ(b.Angekreuzt(zwoelf), 2);
    b.AnkreuzenSetzen(zwoelf, true);
    Klicken(f.Aktion("ActionFahrplanLinks"));
    return 2;
  });
  // Nordheim has an entry: the signal joins it rather than making a new one.
  EXPECT_EQ(Stellen(z), (std::vector<std::string>{"Nordheim", "Suedtal"}));
  EXPECT_EQ(z.Fahrplan[0]->Signale, (std::vector<std::string>{"A", "12"}));
}

}  // namespace

namespace {

// The composition saved from the tree and loaded again through the editor's
// file dialogs; the vehicle dialog fills its lists from the vehicle file.
TEST_F(ZugEditor, CompositionFilesAndTheVehicleDialogThroughTheEditor) {
  TZug& z = Laden("RB2701");
  const std::string datei = Datenverzeichnis + "Fahrplaene/Demo/RB.trn.xml";
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) -> int {
    f.show();
    f.Seiten->setCurrentIndex(2);
    const int vorher = f.TreeViewFzg->topLevelItemCount();
    f.SaveDialogVkZugverband->Zeigen = [&](QFileDialog& d) {
      d.selectFile(QString::fromStdString(datei));
      return true;
    };
    Klicken(f.Aktion("ActionFahrzeugZugverbandSpeichern"));
    EXPECT_TRUE(fs::exists(datei));
    f.TreeViewFzg->setCurrentItem(f.TreeViewFzg->topLevelItem(0));
    Klicken(f.Aktion("ActionFahrzeugLoeschen"));
    EXPECT_EQ(f.TreeViewFzg->topLevelItemCount(), vorher - 1);
    f.OpenDialogVkZugverband->Zeigen = [&](QFileDialog& d) {
      d.selectFile(QString::fromStdString(datei));
      return true;
    };
    Klicken(f.Aktion("ActionFahrzeugZugverbandOeffnen"));
    EXPECT_EQ(f.TreeViewFzg->topLevelItemCount(), vorher);
    // The locomotive's dialog: turned, and back in the tree's text.
    QTreeWidgetItem* lok = f.TreeViewFzg->topLevelItem(0);
    f.TreeViewFzg->setCurrentItem(lok);
    f.KnotenEinstellungen = [](TZugBaumKnoten& k) {
      EXPECT_NE(k.Fahrzeug, nullptr);
      if (k.Fahrzeug) k.Fahrzeug->Gedreht = true;
      return true;
    };
    Klicken(f.Aktion("ActionFahrzeugEinstellungen"));
    EXPECT_TRUE(lok->text(0).startsWith(QStringLiteral("<- ")));
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
    return 1;
  });
  EXPECT_TRUE(z.Wurzel.Fahrzeuge[0]->Gedreht);
  EXPECT_EQ(z.Wurzel.Untergruppen.size(), 1u);
}

// A composition file damaged before its root reads as nothing, said once and
// in a box; the composition in the editor and in the train stays as it was,
// and the editor writes over the file only when the user agrees. A file cut
// short shows what was read, also said in a box.
TEST_F(ZugEditor, ADamagedCompositionFileLeavesTheCompositionAndIsWrittenOverOnlyWhenAgreed) {
  TZug& z = Laden("RB2701");
  const size_t fahrzeuge = z.Wurzel.Fahrzeuge.size();
  const std::string datei = Datenverzeichnis + "Fahrplaene/Demo/Leer.trn.xml";
  std::ofstream(datei, std::ios::binary) << "\xEF\xBB\xBF\r\n";
  const auto texte = [](const QTreeWidget& b) {
    QStringList t;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&b)); *it; ++it) t << (*it)->text(0);
    return t;
  };
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) -> int {
    f.show();
    f.Seiten->setCurrentIndex(2);
    const auto waehlen = [&](QFileDialog& d) {
      d.selectFile(QString::fromStdString(datei));
      return true;
    };
    f.OpenDialogVkZugverband->Zeigen = waehlen;
    f.SaveDialogVkZugverband->Zeigen = waehlen;
    // The user's work not saved yet: the first vehicle taken out.
    f.TreeViewFzg->setCurrentItem(f.TreeViewFzg->topLevelItem(0));
    Klicken(f.Aktion("ActionFahrzeugLoeschen"));
    const QStringList vorher = texte(*f.TreeViewFzg);
    EXPECT_FALSE(vorher.isEmpty());
    {
      testsupport::MeldungsMitschnitt meldungen;
      QString box;
      testsupport::BoxBeantworten(QMessageBox::Ok, box);
      Klicken(f.Aktion("ActionFahrzeugZugverbandOeffnen"));
      EXPECT_EQ(texte(*f.TreeViewFzg), vorher);
      EXPECT_EQ(z.Wurzel.Fahrzeuge.size(), fahrzeuge);
      EXPECT_EQ(meldungen.Anzahl(), 1u);
      EXPECT_TRUE(meldungen.Enthaelt("Leer.trn.xml\" ist leer"));
      EXPECT_TRUE(box.contains("Leer.trn.xml\" ist leer")) << box.toStdString();
    }
    for (const auto antwort : {QMessageBox::No, QMessageBox::Yes}) {
      QString frage;
      testsupport::BoxBeantworten(antwort, frage);
      Klicken(f.Aktion("ActionFahrzeugZugverbandSpeichern"));
      EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
      EXPECT_EQ(testsupport::readFile(datei).find("<Rovu>") != std::string::npos, antwort == QMessageBox::Yes);
    }
    // Cut inside its second vehicle: what stood before is read and shown.
    const std::string ganz = testsupport::readFile(datei);
    const size_t zweites = ganz.find("<FahrzeugInfo", ganz.find("<FahrzeugInfo") + 1);
    EXPECT_NE(zweites, std::string::npos);
    std::ofstream(datei, std::ios::binary | std::ios::trunc) << ganz.substr(0, zweites + 8);
    QString box;
    testsupport::BoxBeantworten(QMessageBox::Ok, box);
    Klicken(f.Aktion("ActionFahrzeugZugverbandOeffnen"));
    EXPECT_TRUE(box.contains("beschädigt")) << box.toStdString();
    EXPECT_GT(texte(*f.TreeViewFzg).size(), 0);
    EXPECT_LT(texte(*f.TreeViewFzg).size(), vorher.size());
    return 2;
  });
}

}  // namespace

namespace {

TEST_F(ZugEditor, BookletOptionsEnableTheirFields) {
  struct Fall {
    bool autom, grafik;
    bool roh, bild, einfach, stil, grafikFrei;
  } faelle[] = {
      {false, false, true, false, false, true, true},
      {true, false, false, false, true, true, false},
      {false, true, false, true, false, false, true},
  };
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) {
    f.show();
    f.Seiten->setCurrentIndex(1);
    EXPECT_FALSE(f.CheckBoxBuchfahrplanAutom->isChecked());  // the train names a raw file
    // As the user writes paths; the train file keeps its backslashes.
    EXPECT_EQ(f.LabeledEditVkBuchfahrplanRohdatei->text(), QStringLiteral("Fahrplaene/Demo/Demo/RB2701.timetable.xml"));
    for (const Fall& fall : faelle) {
      if (f.CheckBoxBuchfahrplanAutom->isChecked() != fall.autom) f.CheckBoxBuchfahrplanAutom->click();
      if (f.CheckBoxBuchfahrplanGrafikvorgeben->isChecked() != fall.grafik) f.CheckBoxBuchfahrplanGrafikvorgeben->click();
      EXPECT_EQ(f.LabeledEditVkBuchfahrplanRohdatei->isEnabled(), fall.roh);
      EXPECT_EQ(f.LabeledEditVkBuchfahrplanBMPdatei->isEnabled(), fall.bild);
      EXPECT_EQ(f.CheckBoxBuchfahrplanEinfach->isEnabled(), fall.einfach);
      EXPECT_EQ(f.ComboBoxVkBuchdllfplStil->isEnabled(), fall.stil);
      EXPECT_EQ(f.CheckBoxBuchfahrplanGrafikvorgeben->isEnabled(), fall.grafikFrei);
    }
    // The raw file name went when its field was disabled.
    EXPECT_TRUE(f.LabeledEditVkBuchfahrplanRohdatei->text().isEmpty());
    QTest::mouseClick(f.ButtonOK, Qt::LeftButton);
    return 1;
  });
  EXPECT_TRUE(z.BuchfahrplanRohDatei.Dateiname.empty());
}

// A node dragged in the composition tree: in front of a vehicle, into a
// group as its first child, to the end on empty space; never into itself.
TEST_F(ZugEditor, DroppingInTheCompositionTree) {
  TZug& z = Laden("RB2701");
  ZugBearbeiten(z, umgebung, nullptr, [&](TFormZugEditor& f) -> int {
    f.show();
    f.Seiten->setCurrentIndex(2);
    TZugverbandBaum& b = *f.TreeViewFzg;
    auto text = [&b] {
      QStringList t;
      for (QTreeWidgetItemIterator it(&b); *it; ++it) t << QString((*it)->parent() ? "  " : "") + (*it)->text(0).left(14);
      return t.join("|").toStdString();
    };
    auto ziehen = [&b](QTreeWidgetItem* quelle, QPoint ziel) {
      b.setCurrentItem(quelle);
      QMimeData mime;
      QDragEnterEvent hinein(ziel, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(b.viewport(), &hinein);
      QDragMoveEvent ueber(ziel, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(b.viewport(), &ueber);
      QDropEvent drop(QPointF(ziel), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier, QEvent::Drop);
      QApplication::sendEvent(b.viewport(), &drop);
    };
    auto mitte = [&b](QTreeWidgetItem* k) { return b.visualItemRect(k).center(); };
    const std::string anfang = text();
    QTreeWidgetItem* gruppe = b.topLevelItem(3);
    EXPECT_NE(TZugverbandBaum::Knoten(gruppe)->Gruppe, nullptr) << anfang;
    if (!TZugverbandBaum::Knoten(gruppe)->Gruppe) return 2;
    // The group onto its own member: nothing moves.
    ziehen(gruppe, mitte(gruppe->child(0)));
    EXPECT_EQ(text(), anfang);
    // The locomotive onto the group: its first child.
    QTreeWidgetItem* lok = b.topLevelItem(0);
    ziehen(lok, mitte(gruppe));
    EXPECT_EQ(lok->parent(), gruppe);
    EXPECT_EQ(gruppe->indexOfChild(lok), 0);
    // Onto the first coach: in front of it, at the top again.
    ziehen(lok, mitte(b.topLevelItem(0)));
    EXPECT_EQ(text(), anfang);
    // Onto empty space: the end of the top level.
    ziehen(lok, QPoint(5, b.viewport()->height() - 3));
    EXPECT_EQ(b.indexOfTopLevelItem(lok), b.topLevelItemCount() - 1);
    return 2;
  });
}

}  // namespace

namespace {

// A ring of six elements: every way leads back to where it began. Without
// main signals the signal search ends and finds nothing; with X on 1 and Y
// on 4 and routes between them, it finds Y once on every pass of the ring.
TEST(ZugEditorRing, TheSignalSearchEndsOnALoop) {
  using namespace netztest;
  Registerliste.clear();
  {
    TStrecke s;
    RingBauen(s);
    s.Init();
    TZug z;
    z.Strecke = &s;
    EXPECT_TRUE(SignaleSuchen(s, z, s.Element(2), true, "Yheim", "Xdorf", 3).empty());
  }
  Registerliste.clear();
  {
    TStrecke s;
    RingBauen(s);
    RingSignale(s);
    s.Init();
    for (const auto& f : s.Fahrstrassen) TStwFahrstrasse::SignalVon(f->FahrstrStart)->Fahrstrassen.push_back(f.get());
    TZug z;
    z.Strecke = &s;
    EXPECT_EQ(SignaleSuchen(s, z, s.Element(2), true, "Yheim", "Xdorf", 5), std::vector<std::string>{"Y"});
    EXPECT_TRUE(SignaleSuchen(s, z, s.Element(2), true, "Yheim", "Nirgends", 5).empty());
  }
  Registerliste.clear();
}

// The way tree from an entry point on a ring without main signals: built
// to its end, with nothing to offer.
TEST(ZugEditorRing, TheWayTreeEndsOnALoopWithoutMainSignals) {
  QtAnwendung();
  using namespace netztest;
  Registerliste.clear();
  {
    TStrecke s;
    RingBauen(s);
    Referenz(s, 1, 2, true, RefAufgleisPkt);
    s.Init();
    TZug z;
    z.Strecke = &s;
    z.Fahrplan.push_back(std::make_unique<TStwFahrplanEintrag>());
    z.Fahrplan[0]->Betrst = "Yheim";
    TZugEditorUmgebung u;
    u.Strecke = &s;
    u.Datenordner = Datenverzeichnis;
    int knoten = -1;
    ZugBearbeiten(z, u, nullptr, [&](TFormZugEditor& f) -> int {
      f.show();
      f.RadioButtonAufgleisRefPkt->click();
      f.ComboBoxVkAufgleisreferenzNr->setCurrentIndex(0);
      f.AufgleispunktAktualisieren();
      EXPECT_EQ(f.Aufgleiselement(), s.Element(2));
      f.Seiten->setCurrentIndex(3);
      f.TreeViewFahrplan->setCurrentItem(f.TreeViewFahrplan->topLevelItem(0));
      Klicken(f.Aktion("ActionFahrplanRechts"));
      knoten = f.TreeViewCheckBoxFahrplanBaum->topLevelItemCount();
      return 2;
    });
    EXPECT_EQ(knoten, 0);
  }
  Registerliste.clear();
}

}  // namespace
