// The timetable editor from the main window, used as a person would: a new
// timetable with the demo modules, saved under a name; a new train made in
// the wizard from Nordheim to Suedtal and completed in the train editor,
// saved with the timetable, loaded by the main window and driven headless
// to its end. Besides: the suggested UTM point, cancelling, a failed save.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "app/ui/FahrplanEditorForm.h"
#include "app/ui/SimHauptfensterForm.h"
#include "app/ui/ZugEditorForm.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RecentListe.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuZufall.h"
#include "foundation/SimEinstellungen.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/EditVk.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "run/ui/DatumZeitWahl.h"
#include "run/ui/ZugAssistentForm.h"
#include "run/ui/ZugverbandBaum.h"
#include "track/Register.h"
#include "track/Rovu3Strecke.h"
#include "track/StellwerksVerwaltung.h"

namespace fs = std::filesystem;

namespace {

// The file dialog answers with `datei` (below the data folder) and counts its calls.
void Waehlen(TDateiDialogVk& dialog, const std::string& datei, int* aufrufe = nullptr) {
  dialog.Zeigen = [datei, aufrufe](QFileDialog& d) {
    if (aufrufe) ++*aufrufe;
    d.selectFile(QString::fromStdString(Datenverzeichnis + datei));
    return true;
  };
}

void Klicken(QAction* a) {
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  a->trigger();
}

std::string Inhalt(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

class FahrplanEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    QtAnwendung();
    Registerliste.clear();
    fs::copy(ROVU_DEMO, daten.path(), fs::copy_options::recursive);
    fenster = std::make_unique<TFormSimHauptfenster>();
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get(), 30000));
    datenordner.emplace(daten.path());  // after the window fixed its own
    SimEinstellungen->SystemTempBenutzen = true;
    SimEinstellungen->SystemTempVerzeichnis = temp.path().string() + "/";
  }
  void TearDown() override {
    fenster.reset();
    Registerliste.clear();
  }

  testsupport::ScopedRegistryFolder registry;
  testsupport::TempDir temp, daten;
  TSimEinstellungen einstellungen;
  testsupport::GlobalSetzen<TSimEinstellungen*> einstellungenSetzen{SimEinstellungen, &einstellungen};
  testsupport::GlobalSetzen<std::string> datenordnerZurueck{Datenverzeichnis, Datenverzeichnis};
  std::optional<testsupport::Datenordner> datenordner;
  std::unique_ptr<TFormSimHauptfenster> fenster;
};

// The wizard's four steps as a person goes through them.
int AssistentDurchlaufen(TFormZugAssistent& f) {
  f.show();
  QPushButton* knopf = f.ButtonWeiter;
  if (f.PanelA->isVisible()) {
    QTest::keyClicks(f.LabeledEditVkZugGattung, "RB");
    QTest::keyClicks(f.LabeledEditVkZugNr, "2799");
    f.RadioReisezug->click();
  } else if (f.PanelB->isVisible()) {
    QTest::mouseMove(f.PanelB);
    QTest::mouseMove(f.PanelB, QPoint(5, 5));
    f.ComboBoxVkBremsstellungZug->setCurrentIndex(1);
  } else if (f.PanelC->isVisible()) {
    const auto route = f.TreeViewEinsatzFahrstrasse->findItems("Gleis1-A", Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(route.size(), 1);
    if (!route.isEmpty()) f.TreeViewEinsatzFahrstrasse->setCurrentItem(route.front());
    f.ComboBoxVkZielBetrStelle->setCurrentIndex(f.ComboBoxVkZielBetrStelle->findText("Suedtal"));
  } else {
    knopf = f.ButtonFertigstellen;
  }
  EXPECT_TRUE(knopf->isEnabled()) << f.LabelTitel->text().toStdString();
  QTest::mouseClick(knopf, Qt::LeftButton);
  return f.result();
}

TEST_F(FahrplanEditor, ANewTrainFromTheWizardIsSavedLoadedAndDrivenToItsEnd) {
  const std::string altesFahrplanName = "Fahrplaene\\Demo\\Demo.fpn";
  fenster->Sitzung.FahrplanLaden(altesFahrplanName);
  const std::string alterFahrplan = Inhalt(daten / "Fahrplaene/Demo/Demo.fpn");
  const auto leere = [&] {
    const auto& e = fenster->RecentListe->Eintraege;
    return std::count(e.begin(), e.end(), "");
  };
  const auto leereVorher = leere();

  // 1. "Neuer Fahrplan": an empty timetable in the editor; its modules, start
  //    and UTM point; "Fahrplan speichern" asks for a name.
  int runde = 0, gefragt = 0;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    f.show();
    if (++runde == 1) {
      EXPECT_EQ(f.TreeViewZuege->topLevelItemCount(), 0);
      EXPECT_EQ(f.TreeViewStreckenModule->topLevelItemCount(), 0);
      f.Startzeit->Datum->setDate(QDate(2026, 6, 1));
      f.Startzeit->Zeit->setTime(QTime(8, 0));
      for (const char* modul : {"Strecken/Demo/Nordheim.st3", "Strecken/Demo/Suedtal.st3"}) {
        Waehlen(*f.OpenDialogVkModul, modul);
        Klicken(f.Aktion("ActionModulLaden"));
      }
      EXPECT_EQ(f.TreeViewStreckenModule->topLevelItemCount(), 2);
      Klicken(f.Aktion("ActionModulOptimalerUTM"));
      EXPECT_EQ(f.SpinEditVkUTM_NS->value(), 5500);
      EXPECT_EQ(f.SpinEditVkUTM_WE->value(), 501);
      Waehlen(*f.SaveDialogVkFahrplan, "Fahrplaene/Demo/Neu.fpn", &gefragt);
      Klicken(f.Aktion("ActionSpeichern"));
      EXPECT_EQ(gefragt, 1);
      EXPECT_EQ(f.result(), 1);  // saved under a new name: the editor closed
      return f.result();
    }
    // 2. "Neuer Zug...": the wizard, then the train editor with the vehicles.
    f.AssistentZeigen = AssistentDurchlaufen;
    f.ZugEditorZeigen = [](TFormZugEditor& z) {
      z.show();
      EXPECT_EQ(z.windowTitle(), QStringLiteral("Zug-Editor (RB 2799)"));
      EXPECT_EQ(z.EditVkAufgleisFahrstrasse->text(), QStringLiteral("Gleis1-A"));
      EXPECT_NE(z.Aufgleiselement(), nullptr);
      z.Seiten->setCurrentIndex(2);
      z.OpenDialogVkFahrzeug->Zeigen = [](QFileDialog& d) {
        d.selectFile(QStringLiteral("\"%1\" \"%2\"").arg(QString::fromStdString(Datenverzeichnis + "Fahrzeuge/Demo/Elektrolok.fzg"),
                                                         QString::fromStdString(Datenverzeichnis + "Fahrzeuge/Demo/Reisezugwagen.fzg")));
        return true;
      };
      Klicken(z.Aktion("ActionFahrzeugAnfuegen"));
      EXPECT_EQ(z.TreeViewFzg->topLevelItemCount(), 2);
      // The wizard ends at Suedtal's entry signal; the train is to run in to
      // the platform track and end at its exit signal.
      z.Seiten->setCurrentIndex(3);
      QTreeWidgetItem* letzter = z.TreeViewFahrplan->topLevelItem(z.TreeViewFahrplan->topLevelItemCount() - 1);
      z.TreeViewFahrplan->setCurrentItem(letzter);
      EXPECT_EQ(z.ComboBoxVkBetrStelle->currentText(), QStringLiteral("Suedtal"));
      QStringList signale;
      for (int i = 0; i < z.CheckListBoxSignale->count(); ++i) signale << z.CheckListBoxSignale->item(i)->text();
      // The wizard's signal first and checked, then the others the search found.
      EXPECT_EQ(signale.join(","), QStringLiteral("A,Z1,Z2"));
      EXPECT_EQ(z.CheckListBoxSignale->item(0)->checkState(), Qt::Checked);
      for (int i = 0; i < z.CheckListBoxSignale->count(); ++i) {
        QListWidgetItem* s = z.CheckListBoxSignale->item(i);
        s->setCheckState(s->text() == QStringLiteral("Z1") ? Qt::Checked : Qt::Unchecked);
      }
      Klicken(z.Aktion("ActionFahrplanUebernehmenGrundaten"));
      z.Seiten->setCurrentIndex(0);
      z.ComboBoxVkFahrplangruppe->setCurrentText(QStringLiteral("Reiseverkehr"));
      QTest::mouseClick(z.ButtonOK, Qt::LeftButton);
      return 1;
    };
    f.Seiten->setCurrentIndex(1);
    Klicken(f.Aktion("ActionNeuerZug"));
    EXPECT_EQ(f.TreeViewZuege->findItems("RB 2799", Qt::MatchStartsWith | Qt::MatchRecursive).size(), 1);
    Klicken(f.Aktion("ActionSpeichern"));
    EXPECT_EQ(gefragt, 1);  // named now: no question
    Klicken(f.Aktion("ActionOK"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Neu");
  // The new timetable has no file: no empty recent entry, the old file untouched.
  ASSERT_EQ(runde, 1);
  EXPECT_LE(leere(), leereVorher);
  EXPECT_EQ(fenster->RecentListe->Eintraege.front(), "Fahrplaene\\Demo\\Neu.fpn");
  EXPECT_EQ(Inhalt(daten / "Fahrplaene/Demo/Demo.fpn"), alterFahrplan);
  EXPECT_EQ(fenster->Sitzung.Fahrplandatei(), "Fahrplaene\\Demo\\Neu.fpn");
  EXPECT_EQ(fenster->Sitzung.Fahrplan->ModulAnzahl(), 2);

  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  ASSERT_EQ(runde, 2);
  // The main window loaded the saved timetable again: the train is in its tree.
  ASSERT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 1u);
  const auto knoten = fenster->TreeViewZugauswahl->findItems("RB", Qt::MatchStartsWith | Qt::MatchRecursive);
  ASSERT_EQ(knoten.size(), 1);
  fenster->TreeViewZugauswahl->setCurrentItem(knoten.front());
  EXPECT_EQ(fenster->Sitzung.Laufzustand, LaufzustandZugGewaehlt);
  const TZug& geladen = *fenster->Sitzung.Fahrplan->Zuege.front();
  EXPECT_EQ(geladen.Zugname(), "RB 2799");
  EXPECT_EQ(geladen.FahrplanGruppe, "Reiseverkehr");
  EXPECT_EQ(geladen.Wurzel.Fahrzeuge.size(), 2u);
  ASSERT_GE(geladen.Fahrplan.size(), 2u);
  EXPECT_EQ(geladen.Fahrplan.back()->Betrst, "Suedtal");
  const std::string zugdatei = geladen.Dateiname();
  EXPECT_TRUE(DateiVorhanden(Datenverzeichnis, zugdatei)) << zugdatei;

  // 3. Driven headless: the saved timetable on its route, until the train ends.
  TZentralObjekt zentrale;
  const testsupport::GlobalSetzen<TZentralObjekt*> zentraleSetzen(ZentralObjekt, &zentrale);
  {
    testsupport::MeldungsMitschnitt meldungen;
    TStwFahrplan fahrplan;
    ASSERT_EQ(fahrplan.LadenDatei(Datenverzeichnis, "Fahrplaene\\Demo\\Neu.fpn", nullptr), 0u);
    Registerliste.clear();
    TStrecke strecke;
    strecke.UTMSetzen(fahrplan.UTM);
    for (const auto& m : fahrplan.Module) {
      platform::gfx::Vector3 versatz;
      std::string landschaft;
      float radius = 0;
      ASSERT_EQ(strecke.ModulHinzufuegen(m->Datei.Dateiname, true, m->p, m->phi, versatz, landschaft, radius), 0u);
    }
    strecke.Init();
    struct Uhr : TZeitquelle {
      double start;
      int64_t ms = 0;
      explicit Uhr(double s) : start(s) {}
      bool ZaehlerFrequenz(int64_t& f) override { return f = 1000, true; }
      int64_t Zaehler() override { return ms; }
      uint32_t Millisekunden() override { return static_cast<uint32_t>(ms); }
      double Ortszeit() override { return start + static_cast<double>(ms) / 86'400'000.0; }
    };
    auto uhr = std::make_unique<Uhr>(fahrplan.AnfangsZeit());
    Uhr* zeit = uhr.get();
    zentrale.Timer = std::make_unique<TRovuTimer>(std::move(uhr));
    zentrale.Timer->Starten(fahrplan.AnfangsZeit());
    TStandardZufall zufall{2799};
    TStwStellwerksVerwaltung stellwerke;
    stellwerke.ZufallSetzen(&zufall);
    stellwerke.Aufbauen(strecke);
    fahrplan.Zufall = &zufall;
    fahrplan.Starten(strecke);
    TZug& zug = *fahrplan.Zuege.front();
    float weg = 0;
    for (int i = 0; i < 4 * 3600 && !zug.Beendet; ++i) {
      zeit->ms += 250;
      zentrale.Timer->Aktualisieren();
      fahrplan.ZuegeBerechnen();
      stellwerke.Berechnen();
      weg = std::max(weg, zug.Weg);
    }
    EXPECT_TRUE(zug.Beendet) << "Weg " << weg << " Zustand " << int(zug.Zustand) << " aufgegleist " << zug.Aufgegleist()
                             << " Fahrzeuge " << zug.Zusammenstellung.size() << " Eintraege " << zug.Fahrplan.size();
    for (const auto& e : meldungen.Eintraege()) {
      if (e.schwere <= 2) ADD_FAILURE() << e.text;
    }
    EXPECT_GT(weg, 1000.0f);
    EXPECT_EQ(zug.LetztesHsigBetrst.empty(), false);
    Registerliste.clear();
  }
  zentrale.Timer.reset();
}

// The editor opened from the main window on the demo timetable shows every
// train's line whole and names files as the user writes paths, with "/";
// a name typed with "/" is saved as the files store names, with "\".
TEST_F(FahrplanEditor, TrainLinesShowWholeAndFileNamesWithSlashes) {
  const fs::path datei = daten / "Fahrplaene/Demo/Demo.fpn";
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  int gesehen = 0;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, 30000));
    f.Seiten->setCurrentIndex(1);
    QApplication::processEvents();
    QTreeWidget& liste = *f.TreeViewZuege;
    EXPECT_GE(liste.topLevelItemCount(), 1);
    EXPECT_GE(liste.header()->sectionSize(0), static_cast<QAbstractItemView&>(liste).sizeHintForColumn(0))
        << "train lines cut";
    EXPECT_LE(liste.header()->length(), liste.viewport()->width()) << "train lines reach beyond the list";
    f.Seiten->setCurrentIndex(2);
    EXPECT_EQ(f.TreeViewStreckenModule->topLevelItemCount(), 2);
    if (const QTreeWidgetItem* modul = f.TreeViewStreckenModule->topLevelItem(0)) {
      EXPECT_EQ(modul->text(0).toStdString(), "Strecken/Demo/Nordheim.st3");
    }
    EXPECT_EQ(f.LabeledEditVkBefehlskonfiguration->text().toStdString(), "Befehle/Demo/Demo.authority.xml");
    EXPECT_EQ(f.LabeledEditVkBegruessungsdatei->text().toStdString(), "Befehle/Demo/Willkommen.htm");
    ++gesehen;
    f.Seiten->setCurrentIndex(0);
    f.LabeledEditVkBegruessungsdatei->clear();
    QTest::keyClicks(f.LabeledEditVkBegruessungsdatei, QStringLiteral("Befehle/Demo/Anders.htm"));
    Klicken(f.Aktion("ActionSpeichern"));
    return 2;
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  EXPECT_EQ(gesehen, 1);
  const std::string text = Inhalt(datei);
  EXPECT_NE(text.find("<Begruessungsdatei Dateiname=\"Befehle\\Demo\\Anders.htm\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<BefehlsKonfiguration Dateiname=\"Befehle\\Demo\\Demo.authority.xml\"/>"), std::string::npos)
      << text;
}

TEST_F(FahrplanEditor, OptimalUTMPointIsTheRunningMeanWithTiesToEven) {
  struct Fall {
    std::vector<std::pair<int, int>> module;  // north, east
    int nord, ost;
  } faelle[] = {
      {{}, 0, 0},
      {{{1, 0}, {2, 1}}, 2, 0},          // 1.5 -> 2, 0.5 -> 0
      {{{2, 3}, {3, 4}}, 2, 4},          // 2.5 -> 2, 3.5 -> 4
      {{{10, 10}, {20, 20}, {30, 30}}, 20, 20},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    TStwFahrplan fahrplan;
    for (const auto& [nord, ost] : f.module) {
      const std::string name = "m" + std::to_string(n++) + ".st3";
      std::ofstream(daten / name) << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Rovu>\r\n<Info DateiTyp=\"Strecke\" "
                                     "Version=\"A.1\" MinVersion=\"A.1\"/>\r\n<Strecke>\r\n<UTM UTM_NS=\""
                                  << nord << "\" UTM_WE=\"" << ost << "\" UTM_Zone=\"33\" UTM_Zone2=\"T\"/>\r\n</Strecke>\r\n</Rovu>\r\n";
      fahrplan.ModulHinzufuegen(name);
    }
    TFormFahrplanEditor form(fahrplan, nullptr, nullptr);
    form.show();
    Klicken(form.Aktion("ActionModulOptimalerUTM"));
    EXPECT_EQ(form.SpinEditVkUTM_NS->value(), f.nord) << n;
    EXPECT_EQ(form.SpinEditVkUTM_WE->value(), f.ost) << n;
    EXPECT_EQ(form.SpinEditVkUTM_Zone->value(), f.module.empty() ? 0 : 33);
  }
}

// "Neuer Fahrplan": the editor offers today as the start, not a day before
// the first its date picker allows.
TEST_F(FahrplanEditor, ANewTimetableStartsTodayWithinThePickersRange) {
  QDate datum, kleinstes;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    datum = f.Startzeit->Datum->date();
    kleinstes = f.Startzeit->Datum->minimumDate();
    return 2;
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Neu");
  EXPECT_EQ(kleinstes, QDate(1900, 1, 1));
  EXPECT_EQ(datum, QDate::currentDate());
}

TEST_F(FahrplanEditor, CancelReloadsOkWithoutSavingKeepsTheFileAndAFailedSaveKeepsTheOldFile) {
  const std::string name = "Fahrplaene\\Demo\\Demo.fpn";
  const fs::path datei = daten / "Fahrplaene/Demo/Demo.fpn";
  const std::string vorher = Inhalt(datei);
  fenster->Sitzung.FahrplanLaden(name);
  // The trains deleted and the UTM point changed, then cancelled: all trains are back.
  fenster->FahrplanEditorZeigen = [](TFormFahrplanEditor& f) {
    f.show();
    f.Seiten->setCurrentIndex(1);
    while (true) {
      const auto zuege = f.TreeViewZuege->findItems("", Qt::MatchStartsWith | Qt::MatchRecursive);
      QTreeWidgetItem* zug = nullptr;
      for (QTreeWidgetItem* k : zuege) {
        if (k->parent()) zug = k;
      }
      if (!zug) break;
      f.TreeViewZuege->setCurrentItem(zug);
      Klicken(f.Aktion("ActionZugLoeschen"));
    }
    f.SpinEditVkUTM_NS->setValue(1);
    Klicken(f.Aktion("ActionAbbrechen"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 6u);
  EXPECT_EQ(Inhalt(datei), vorher);

  // OK without saving: the file stays, and the reload shows it unchanged.
  fenster->FahrplanEditorZeigen = [](TFormFahrplanEditor& f) {
    f.SpinEditVkUTM_NS->setValue(1);
    Klicken(f.Aktion("ActionOK"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  EXPECT_EQ(Inhalt(datei), vorher);
  EXPECT_EQ(fenster->Sitzung.Fahrplan->UTM.UTM_NS, 5500);

  // A save that cannot be written: the old file stays, the editor says so.
  // (its "~" file cannot be made: a folder of that name is in the way).
  fs::create_directories(daten / "Fahrplaene/Demo/Demo.fpn~/belegt");
  std::vector<QString> fehler;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    f.FehlerZeigen = [&](const QString& t) { fehler.push_back(t); };
    f.SpinEditVkUTM_NS->setValue(1);
    testsupport::MeldungsMitschnitt meldungen;
    Klicken(f.Aktion("ActionSpeichern"));
    Klicken(f.Aktion("ActionAbbrechen"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  ASSERT_EQ(fehler.size(), 1u);
  EXPECT_TRUE(fehler[0].contains("Demo.fpn~")) << fehler[0].toStdString();
  EXPECT_TRUE(fehler[0].contains("Is a directory")) << fehler[0].toStdString();
  EXPECT_EQ(Inhalt(datei), vorher);

  // A train file that cannot be written: neither the timetable nor any train
  // changes, and the box names the train's file. (A train that holds what it
  // is to hold is not written again: all of them are changed here.)
  fs::remove_all(daten / "Fahrplaene/Demo/Demo.fpn~");
  fs::create_directories(daten / "Fahrplaene/Demo/Demo/RB2701.trn~/belegt");
  std::map<fs::path, std::string> zuege;
  for (const auto& e : fs::directory_iterator(daten / "Fahrplaene/Demo/Demo")) {
    if (e.is_regular_file()) zuege[e.path()] = Inhalt(e.path());
  }
  fehler.clear();
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    f.FehlerZeigen = [&](const QString& t) { fehler.push_back(t); };
    f.ComboBoxVkBuchdllfplStil->setCurrentIndex(0);
    Klicken(f.Aktion("ActionZugBuchfpldllSetzen"));
    testsupport::MeldungsMitschnitt meldungen;
    Klicken(f.Aktion("ActionSpeichern"));
    Klicken(f.Aktion("ActionAbbrechen"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  ASSERT_EQ(fehler.size(), 1u);
  EXPECT_TRUE(fehler[0].contains("RB2701.trn")) << fehler[0].toStdString();
  EXPECT_EQ(Inhalt(datei), vorher);
  for (const auto& [pfad, inhalt] : zuege) EXPECT_EQ(Inhalt(pfad), inhalt) << pfad;
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Dateiname(), name);
}

// "Speichern unter..." with a name the timetable cannot find its trains by
// again (a line break: a file's lines read as one) is refused with a box and
// writes nothing; names with blanks, umlauts and tabs are saved, and the
// timetable the main window then loads has all six trains.
TEST_F(FahrplanEditor, SaveAsRefusesALineBreakInTheNameAndTakesBlanksUmlautsAndTabs) {
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  const auto vorher = [&] {
    std::vector<fs::path> n;
    for (const auto& e : fs::recursive_directory_iterator(daten / "Fahrplaene")) n.push_back(e.path());
    std::sort(n.begin(), n.end());
    return n;
  };
  const std::vector<fs::path> dateien = vorher();
  std::vector<QString> fehler;
  int ergebnis = -1;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    f.show();
    f.FehlerZeigen = [&](const QString& t) { fehler.push_back(t); };
    Waehlen(*f.SaveDialogVkFahrplan, "Fahrplaene/Demo/Zeile\nUmbruch.fpn");
    Klicken(f.Aktion("ActionSpeichernUnter"));
    ergebnis = f.result();
    Klicken(f.Aktion("ActionAbbrechen"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  ASSERT_EQ(fehler.size(), 1u);
  EXPECT_TRUE(fehler[0].contains(QStringLiteral("Zeilenumbruch"))) << fehler[0].toStdString();
  EXPECT_EQ(ergebnis, 0);  // the editor stayed open
  EXPECT_EQ(vorher(), dateien);

  // Each typed name, and the name of the file it gives (as every data file
  // is written: umlauts written out, characters no file name takes dropped).
  const std::pair<const char*, const char*> namen[] = {
      {"Mit Blank", "Mit Blank"}, {"Grüße", "Gruesse"}, {"Mit\tTab", "MitTab"}};
  for (const auto& [name, datei] : namen) {
    SCOPED_TRACE(name);
    fehler.clear();
    fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
      f.show();
      f.FehlerZeigen = [&](const QString& t) { fehler.push_back(t); };
      Waehlen(*f.SaveDialogVkFahrplan, std::string("Fahrplaene/Demo/") + name + ".fpn");
      Klicken(f.Aktion("ActionSpeichernUnter"));
      return f.result();
    };
    fenster->AktionAusfuehren("Action_Fahrplan_Editor");
    EXPECT_TRUE(fehler.empty());
    EXPECT_EQ(fenster->Sitzung.Fahrplan->Dateiname(), std::string("Fahrplaene\\Demo\\") + datei + ".fpn");
    EXPECT_TRUE(fs::is_regular_file(daten / "Fahrplaene/Demo" / (std::string(datei) + ".fpn")));
    EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 6u);
    EXPECT_TRUE(fenster->Sitzung.Fahrplan->UngeladeneZuege.empty());
  }
}

}  // namespace

namespace {

// A train entry whose file is missing, one in the timetable and one added in
// the editor, survives opening and saving: named again where it stood, and
// no file is written in its place.
TEST_F(FahrplanEditor, TrainEntriesThatFailToLoadAreSavedAgain) {
  const fs::path datei = daten / "Fahrplaene/Demo/Demo.fpn";
  std::string text = Inhalt(datei);
  const std::string erster = "RB2701.trn\"/>\r\n</Zug>\r\n";
  const size_t nach = text.find(erster);
  ASSERT_NE(nach, std::string::npos);
  text.insert(nach + erster.size(), "<Zug>\n<Datei Dateiname=\"Fahrplaene\\Demo\\Demo\\Fehlt.trn\"/>\n</Zug>\n");
  std::ofstream(datei, std::ios::binary) << text;

  testsupport::MeldungsMitschnitt meldungen;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 6u);
  size_t zuegeImEditor = 0;
  fenster->FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    Waehlen(*f.OpenDialogVkZug, "Fahrplaene/Demo/Weg.trn");
    Klicken(f.Aktion("ActionZugHinzufuegen"));
    zuegeImEditor = fenster->Sitzung.Fahrplan->Zuege.size();
    Klicken(f.Aktion("ActionSpeichern"));
    Klicken(f.Aktion("ActionOK"));
    return f.result();
  };
  fenster->AktionAusfuehren("Action_Fahrplan_Editor");
  EXPECT_EQ(zuegeImEditor, 7u);  // appended with what was read
  EXPECT_TRUE(meldungen.Enthaelt("Weg.trn"));

  const std::string gespeichert = Inhalt(datei);
  const size_t fehlt = gespeichert.find("Demo\\Demo\\Fehlt.trn");
  ASSERT_NE(fehlt, std::string::npos);
  EXPECT_LT(gespeichert.find("RB2701.trn"), fehlt);
  EXPECT_GT(gespeichert.find("VT2803.trn"), fehlt);
  EXPECT_NE(gespeichert.find("Fahrplaene\\Demo\\Weg.trn"), std::string::npos);
  EXPECT_FALSE(fs::exists(daten / "Fahrplaene/Demo/Demo/000.trn"));
  EXPECT_FALSE(fs::exists(daten / "Fahrplaene/Demo/Demo/Fehlt.trn"));
  // Loaded again, the run has the six trains that load.
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 6u);
}

// Breaks one byte of the file's declaration, its "?>": nothing of the file
// can be read. What the file then holds.
std::string DeklarationBrechen(const fs::path& datei) {
  std::string text = Inhalt(datei);
  text[text.find("?>")] = '\xCA';
  std::ofstream(datei, std::ios::binary | std::ios::trunc) << text;
  return text;
}

// Answers a box that comes before the next turn of the event loop with "No"
// and keeps its text; `frage` stays empty when none came.
void NeinAntworten(QString& frage) {
  QTimer::singleShot(0, [&frage] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    frage = box->text();
    if (QAbstractButton* nein = box->button(QMessageBox::No)) nein->click();
    else box->reject();
  });
}

// Opens the timetable editor from the main window, saves there with "No" to
// any question and leaves with `verlassen`; the question asked, empty when
// none came.
QString SpeichernUndVerlassen(TFormSimHauptfenster& fenster, const char* verlassen) {
  QString frage;
  fenster.FahrplanEditorZeigen = [&](TFormFahrplanEditor& f) {
    NeinAntworten(frage);
    Klicken(f.Aktion("ActionSpeichern"));
    Klicken(f.Aktion(verlassen));
    return f.result();
  };
  fenster.AktionAusfuehren("Action_Fahrplan_Editor");
  return frage;
}

// A train file damaged before its root (one byte of its declaration broken)
// is no nameless train "000": the main window lists the other five and says
// once which file failed and why; saving the timetable names that file again
// where it stood and writes neither it nor a "000.trn", and asks nothing.
TEST_F(FahrplanEditor, ADamagedTrainFileKeepsItsEntryAndIsNotWrittenOver) {
  const fs::path zugdatei = daten / "Fahrplaene/Demo/Demo/RB2701.trn";
  const std::string zug = DeklarationBrechen(zugdatei);

  testsupport::MeldungsMitschnitt meldungen;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 5u);
  EXPECT_TRUE(fenster->TreeViewZugauswahl->findItems("000", Qt::MatchContains | Qt::MatchRecursive).isEmpty());
  size_t gemeldet = 0;
  for (const auto& e : meldungen.Eintraege()) {
    if (e.schwere == 2 && e.text.find("RB2701.trn") != std::string::npos) {
      ++gemeldet;
      EXPECT_NE(e.text.find("beschädigt"), std::string::npos) << e.text;
    }
  }
  EXPECT_EQ(gemeldet, 1u);

  const QString frage = SpeichernUndVerlassen(*fenster, "ActionOK");
  EXPECT_TRUE(frage.isEmpty()) << frage.toStdString();
  EXPECT_EQ(Inhalt(zugdatei), zug);
  EXPECT_FALSE(fs::exists(daten / "Fahrplaene/Demo/Demo/000.trn"));
  const std::string gespeichert = Inhalt(daten / "Fahrplaene/Demo/Demo.fpn");
  const size_t eintrag = gespeichert.find("Demo\\Demo\\RB2701.trn");
  ASSERT_NE(eintrag, std::string::npos);
  // Where it stood: before the second train.
  EXPECT_LT(eintrag, gespeichert.find("VT2803.trn"));
  EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 5u);
}

// A train file with something its reader refuses: an element of its own
// renamed (its vehicles), or a vehicle that says Gedreht="l", no boolean
// (it keeps its default). The rest is read and the refusal said once with
// the file's place; the timetable editor's save asks before it writes the
// train over, and keeps it on "No". Before, any text but "1" was a silent
// false, and the save wrote the train without the flag: the vehicle turned.
TEST_F(FahrplanEditor, ATrainFileWithARefusedElementOrValueIsNotWrittenOverUnasked) {
  const fs::path zugdatei = daten / "Fahrplaene/Demo/Demo/RB2701.trn";
  const std::string ganz = Inhalt(zugdatei);
  struct Fall {
    const char* alt;
    const char* neu;
    const char* meldung;
    const char* frage;
  };
  const Fall faelle[] = {
      {"FahrzeugVarianten", "FahrzeugVarXanten",
       "Unbekannter xml-Knoten \"FahrzeugVarXanten\" in Datei \"Fahrplaene/Demo/Demo/RB2701.trn\"", "FahrzeugVarXanten"},
      {"Gedreht=\"1\"", "Gedreht=\"l\"",
       "Konvertierung von \"l\" in Wahrheitswert (0 oder 1) fehlgeschlagen in Datei \"Fahrplaene/Demo/Demo/RB2701.trn\"",
       "Wahrheitswert"},
      // A Latin-1 letter typed into the UTF-8 description: the line reads as
      // Windows-1252, its "ä" as "Ã¤", and a save would write that.
      {"Beschreibung=\"", "Beschreibung=\"Zufällige Verspätung für M\xFCller, ",
       "Zeile 3 der Datei \"Fahrplaene/Demo/Demo/RB2701.trn\" ist nicht durchgehend UTF-8", "UTF-8"},
      // Single quotes, valid XML the reader passes over.
      {"Gattung=\"RB\"", "Gattung='RB'", "Nicht lesbarer Text \"Gattung\" in Datei \"Fahrplaene/Demo/Demo/RB2701.trn\"",
       "Gattung"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.neu);
    std::string zug = ganz;
    const std::string alt = f.alt;
    ASSERT_NE(zug.find(alt), std::string::npos);
    for (size_t pos = zug.find(alt); pos != std::string::npos; pos = zug.find(alt, pos + std::strlen(f.neu)))
      zug.replace(pos, alt.size(), f.neu);
    std::ofstream(zugdatei, std::ios::binary | std::ios::trunc) << zug;

    testsupport::MeldungsMitschnitt meldungen;
    fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
    EXPECT_EQ(fenster->Sitzung.Fahrplan->Zuege.size(), 6u);
    size_t gemeldet = 0;
    for (const auto& e : meldungen.Eintraege()) gemeldet += e.schwere == 2 && e.text.find("RB2701.trn") != std::string::npos;
    EXPECT_EQ(gemeldet, 1u);
    EXPECT_TRUE(meldungen.Enthaelt(f.meldung));

    const QString frage = SpeichernUndVerlassen(*fenster, "ActionOK");
    EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
    EXPECT_TRUE(frage.contains(f.frage)) << frage.toStdString();
    EXPECT_EQ(Inhalt(zugdatei), zug);
  }
}

// A closing quote damaged in the timetable: the train's file name runs on
// to the next quote and swallows the next train. The load says so, naming
// the timetable, and the editor asks before it writes the timetable without
// VT 2803; "No" keeps it.
TEST_F(FahrplanEditor, ATrainNameRunningOverTheNextTrainIsNotWrittenOverUnasked) {
  const fs::path datei = daten / "Fahrplaene/Demo/Demo.fpn";
  std::string text = Inhalt(datei);
  const size_t quote = text.find("RB2701.trn\"");
  ASSERT_NE(quote, std::string::npos);
  text[quote + 10] = '?';
  ASSERT_NE(text.find("VT2803.trn"), std::string::npos);
  std::ofstream(datei, std::ios::binary | std::ios::trunc) << text;

  testsupport::MeldungsMitschnitt meldungen;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  EXPECT_TRUE(meldungen.Enthaelt("Der Wert des xml-Attributs \"Dateiname\" in Datei \"Fahrplaene/Demo/Demo.fpn\", Zeile 10"));
  const QString frage = SpeichernUndVerlassen(*fenster, "ActionOK");
  EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
  EXPECT_TRUE(frage.contains("\"<\"")) << frage.toStdString();
  EXPECT_EQ(Inhalt(datei), text);
}

// A timetable damaged before its root loads as nothing, and the main window
// names the file and why; its editor writes nothing over it unasked, and
// nothing when the answer is "No".
TEST_F(FahrplanEditor, ADamagedTimetableIsNotWrittenOverUnasked) {
  const fs::path datei = daten / "Fahrplaene/Demo/Demo.fpn";
  const std::string text = DeklarationBrechen(datei);

  testsupport::MeldungsMitschnitt meldungen;
  fenster->Sitzung.FahrplanLaden("Fahrplaene\\Demo\\Demo.fpn");
  // Said once, by the reader, with its reason.
  size_t gemeldet = 0;
  for (const auto& e : meldungen.Eintraege()) gemeldet += e.schwere == 2 && e.text.find("Demo.fpn") != std::string::npos;
  EXPECT_EQ(gemeldet, 1u);
  EXPECT_TRUE(meldungen.Enthaelt("Datei \"Fahrplaene/Demo/Demo.fpn\" ist beschädigt: ihre xml-Deklaration"));
  const QString frage = SpeichernUndVerlassen(*fenster, "ActionAbbrechen");
  EXPECT_TRUE(frage.contains("beschädigt")) << frage.toStdString();
  EXPECT_EQ(Inhalt(datei), text);
}

TEST_F(FahrplanEditor, AClickedModuleShowsItsOffsetAndTakesAChangedOneInDegrees) {
  TStwFahrplan fahrplan;
  fahrplan.ModulHinzufuegen("Strecken\\Demo\\Nordheim.st3");
  fahrplan.Module[0]->p = {1, 2, 3};
  TFormFahrplanEditor form(fahrplan, nullptr, nullptr);
  fahrplan.ModulbaumFuellen(form.Modulbaum());
  form.show();
  form.Seiten->setCurrentIndex(2);
  QTreeWidgetItem* k = form.TreeViewStreckenModule->topLevelItem(0);
  ASSERT_NE(k, nullptr);
  form.TreeViewStreckenModule->setCurrentItem(k);
  QTest::mouseClick(form.TreeViewStreckenModule->viewport(), Qt::LeftButton, {},
                    form.TreeViewStreckenModule->visualItemRect(k).center());
  EXPECT_EQ(form.Versatz[1]->text(), QStringLiteral("2.0000"));
  form.Versatz[2]->setText(QStringLiteral("7,5"));
  form.Versatz[5]->setText(QStringLiteral("90"));
  Klicken(form.Aktion("ActionModulUebernehmen"));
  EXPECT_FLOAT_EQ(fahrplan.Module[0]->p.z, 7.5f);
  EXPECT_NEAR(fahrplan.Module[0]->phi.z, 1.5707963f, 1e-6f);
  EXPECT_FALSE(form.Aktion("ActionBildfahrplan")->isVisible());
}

}  // namespace

namespace {

TEST_F(FahrplanEditor, TheBookletLibraryIsSetForEveryTrain) {
  const testsupport::Programmordner programmordner(ROVU_PROGRAMMORDNER);
  {
    TStwFahrplan fahrplan;
    for (const char* nummer : {"RB2701", "GZ4711"}) {
      fahrplan.ZugDateiHinzufuegen(std::string("Fahrplaene\\Demo\\Demo\\") + nummer + ".trn");
    }
    ASSERT_EQ(fahrplan.Zuege.size(), 2u);
    TFormFahrplanEditor form(fahrplan, nullptr, nullptr);
    form.show();
    // "-" first, the first library chosen.
    ASSERT_GE(form.ComboBoxVkBuchdllfplStil->count(), 2);
    EXPECT_EQ(form.ComboBoxVkBuchdllfplStil->itemText(0), QStringLiteral("-"));
    EXPECT_EQ(form.ComboBoxVkBuchdllfplStil->currentIndex(), 1);
    EXPECT_TRUE(form.ComboBoxVkBuchdllfplStil->itemText(1).endsWith(QStringLiteral("(Tabelle.so)")));
    Klicken(form.Aktion("ActionZugBuchfpldllSetzen"));
    for (const auto& z : fahrplan.Zuege) {
      EXPECT_EQ(z->Buchfahrplandll, "_InstSetup\\lib\\Buchfahrplan\\Tabelle.so");
      EXPECT_TRUE(z->BuchfahrplanRohDatei.Dateiname.empty());
    }
    form.ComboBoxVkBuchdllfplStil->setCurrentIndex(0);
    Klicken(form.Aktion("ActionZugBuchfpldllSetzen"));
    for (const auto& z : fahrplan.Zuege) EXPECT_TRUE(z->Buchfahrplandll.empty());
  }
}

}  // namespace
