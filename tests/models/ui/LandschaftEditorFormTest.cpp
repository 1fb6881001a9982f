// The landscape editor as a user drives it on the demo route's landscape:
// tick the house, move it, snap the ground to the platform, switch to
// wireframe, save; the view shows the house where it was moved, and the
// file opened again holds it there.
#include "models/ui/LandschaftEditorForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QImage>
#include <QTest>
#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTableWidget>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../DemoKopie.h"
#include "../LandschaftBauen.h"
#include "Artefakt.h"
#include "EditorSpeichern.h"
#include "MeldungsMitschnitt.h"
#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "platform/gfx/Math.h"

namespace fs = std::filesystem;
namespace gfx = platform::gfx;

namespace {

class LandschaftEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { QtAnwendung(); }

  static int32_t Gruppe(const TRovu3DRovuLS3Datei& o, const std::string& name) {
    for (int32_t s = 0; s < o.SubsetAnzahl(); ++s)
      if (o.MaterialInfo(s)->GruppenName == name) return s;
    return -1;
  }
  // The share of pixels of the view's picture in `bereich` that have the colour `farbe`.
  static double Anteil(const QImage& bild, const QRect& bereich, QRgb farbe) {
    int treffer = 0, alle = 0;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
      for (int x = bereich.left(); x <= bereich.right(); ++x, ++alle)
        if (bild.rect().contains(x, y) && (bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF)) ++treffer;
    return alle ? double(treffer) / alle : 0;
  }

  landschafttest::DemoKopie daten_;
  testsupport::MeldungsMitschnitt meldungen_;
};

TEST_F(LandschaftEditorTest, TheHouseMovedInTheEditorStandsThereInViewAndFile) {
  const std::string suedtal = "Strecken\\Demo\\Suedtal.ls3";
  auto f = std::make_unique<TFormLandschaftEditor>();
  f->DateiFragen = [&](const QString&, bool) { return suedtal; };
  f->show();
  f->ActionOeffnen->trigger();
  TRovu3DRovuLS3Datei* o = f->Host.Objekt();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(f->TreeViewSubsets->topLevelItemCount(), o->SubsetAnzahl());
  const int32_t haus = Gruppe(*o, "Gebäude"), dach = Gruppe(*o, "Dächer");
  ASSERT_GE(haus, 0);
  ASSERT_GE(dach, 0);

  // The middle of the first roof triangle, in the world and in the view
  // zoomed to the roofs.
  auto mitte = [&] {
    const TRovu3DMesh& m = *o->Subset(dach);
    return (m.Vertices[m.Indizes[0]].Position + m.Vertices[m.Indizes[1]].Position + m.Vertices[m.Indizes[2]].Position) *
           (1.0f / 3);
  };
  f->Ansicht->Einpassen({dach}, 40);
  const gfx::Vector3 vorher = mitte();
  const QPoint bildVorher = f->Ansicht->Bildpunkt(vorher).toPoint();
  QImage bild = f->Ansicht->grab().toImage();
  const QRgb dachFarbe = bild.pixel(bildVorher);
  const QRect um(bildVorher - QPoint(1, 1), QSize(3, 3));
  EXPECT_GT(Anteil(bild, um, dachFarbe), 0.9);

  f->SubsetMarkieren(haus, true);
  f->SubsetMarkieren(dach, true);
  EXPECT_EQ(f->MarkierteSubsets(), (std::vector<int32_t>{std::min(haus, dach), std::max(haus, dach)}));
  // Further than the roofs are long, so that the old place is free.
  f->WerteFragen = [](const QString&, const QStringList&, std::array<double, 3>& w) {
    w = {30, -10, 0};
    return true;
  };
  f->ActionVerschieben->trigger();
  const gfx::Vector3 nachher = mitte();
  EXPECT_NEAR(nachher.x - vorher.x, 30, 1e-3);
  EXPECT_NEAR(nachher.y - vorher.y, -10, 1e-3);
  // Without the marks' outline, the roof shows in its colour where it was moved to.
  f->SubsetMarkieren(haus, false);
  f->SubsetMarkieren(dach, false);
  bild = f->Ansicht->grab().toImage();
  bild.save(QString::fromStdString(testsupport::Artefakt("landschaftseditor_haus.png").string()));
  const QRect neu(f->Ansicht->Bildpunkt(nachher).toPoint() - QPoint(1, 1), QSize(3, 3));
  EXPECT_GT(Anteil(bild, neu, dachFarbe), 0.9);
  EXPECT_LT(Anteil(bild, um, dachFarbe), 0.5);

  f->ActionDrahtgitter->trigger();
  EXPECT_TRUE(f->Host.Einstellungen.Drahtgitter);
  const QImage gitter = f->Ansicht->grab().toImage();
  EXPECT_NE(gitter, bild);
  f->ActionDrahtgitter->trigger();

  f->ActionSpeichern->trigger();
  EXPECT_FALSE(f->Host.Geaendert());
  f->close();
  f.reset();

  TLandschaftBearbeitung wieder;
  ASSERT_TRUE(wieder.Oeffnen(suedtal));
  const TRovu3DMesh& d = *wieder.Objekt()->Subset(dach);
  const gfx::Vector3 s =
      (d.Vertices[d.Indizes[0]].Position + d.Vertices[d.Indizes[1]].Position + d.Vertices[d.Indizes[2]].Position) *
      (1.0f / 3);
  EXPECT_NEAR(s.x, nachher.x, 1e-3);
  EXPECT_NEAR(s.y, nachher.y, 1e-3);
}

// A landscape whose geometry file holds a triangle with a corner past its
// subset's vertices: the triangle is left out, so that no such index reaches
// the device, said once with the file, and the file is marked read in part;
// the editor's save asks before it writes over the files and keeps both byte
// for byte on "No". Before, the save rewrote the ".lsb" without the triangle
// unasked, and the next load said nothing of it.
TEST_F(LandschaftEditorTest, ALandscapeWithATrianglePastItsVerticesIsNotWrittenOverUnasked) {
  const fs::path ls3 = daten_.path() / "Fahrzeuge" / "Demo" / "Reisezugwagen.ls3";
  const fs::path lsb = daten_.path() / "Fahrzeuge" / "Demo" / "Reisezugwagen.lsb";
  std::string geometrie = testsupport::readFile(lsb);
  // The first subset holds 16 vertices of 40 bytes, then its indices.
  ASSERT_NE(testsupport::readFile(ls3).find("MeshV=\"16\""), std::string::npos);
  geometrie.replace(640, 2, std::string("\x20\x00", 2));
  std::ofstream(lsb, std::ios::binary | std::ios::trunc) << geometrie;
  const std::string landschaft = testsupport::readFile(ls3);

  TFormLandschaftEditor f;
  const size_t vorher = meldungen_.Anzahl();
  ASSERT_TRUE(f.DateiOeffnen("Fahrzeuge\\Demo\\Reisezugwagen.ls3"));
  std::vector<std::string> gemeldet;
  const auto eintraege = meldungen_.Eintraege();
  for (size_t i = vorher; i < eintraege.size(); ++i)
    if (eintraege[i].schwere >= 1 && eintraege[i].schwere <= 2) gemeldet.push_back(eintraege[i].text);
  ASSERT_EQ(gemeldet.size(), 1u);
  EXPECT_NE(gemeldet[0].find("Index 32 zu groß"), std::string::npos) << gemeldet[0];
  // Named as the editor opened it, in upper case.
  EXPECT_NE(QString::fromStdString(gemeldet[0]).toUpper().indexOf("REISEZUGWAGEN.LS3\", ZEILE 10"), -1) << gemeldet[0];
  {
    testsupport::BoxAntwort nein(QMessageBox::No);
    f.ActionSpeichern->trigger();
    ASSERT_EQ(nein.Texte.size(), 1u);
    EXPECT_TRUE(nein.Texte[0].contains("beschädigt")) << nein.Texte[0].toStdString();
  }
  EXPECT_EQ(testsupport::readFile(lsb), geometrie);
  EXPECT_EQ(testsupport::readFile(ls3), landschaft);
  {
    // Told so, the user may save it without the triangle; that file is whole.
    testsupport::BoxAntwort ja(QMessageBox::Yes);
    f.ActionSpeichern->trigger();
    EXPECT_EQ(ja.Texte.size(), 1u);
  }
  EXPECT_EQ(testsupport::readFile(lsb).size(), geometrie.size() - 6);
  TRovu3DRovuLS3Datei wieder;
  wieder.LsbLesenModus1Setzen(true);
  wieder.Ls3Lesen(Datenverzeichnis, "Fahrzeuge\\Demo\\Reisezugwagen.ls3", nullptr);
  EXPECT_FALSE(wieder.Unvollstaendig) << wieder.Lesemeldung;
}

// The subset list shows every name, group and count whole in the editor's
// first size.
TEST_F(LandschaftEditorTest, TheSubsetListShowsItsLinesWhole) {
  TFormLandschaftEditor f;
  f.show();
  ASSERT_TRUE(f.DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
  QApplication::processEvents();
  QTreeWidget& liste = *f.TreeViewSubsets;
  ASSERT_GT(liste.topLevelItemCount(), 3);
  for (int spalte = 0; spalte < 3; ++spalte) {
    SCOPED_TRACE(spalte);
    EXPECT_GE(liste.header()->sectionSize(spalte), static_cast<QAbstractItemView&>(liste).sizeHintForColumn(spalte));
  }
  EXPECT_LE(liste.header()->length(), liste.viewport()->width()) << "lines reach beyond the list";
}

// The landscape file's name and its subsets' names are shown as the file is
// spelt on the disk (the scene keeps them in capitals), with "/", and whole;
// OK keeps the name the file is saved under.
TEST_F(LandschaftEditorTest, TheLs3DialogShowsNamesAsTheFileIsSpeltAndWhole) {
  TFormLandschaftEditor f;
  f.show();
  ASSERT_TRUE(f.DateiOeffnen("Fahrzeuge\\Demo\\Elektrolok.ls3"));
  TRovu3DRovuLS3Datei& o = *f.Host.Objekt();
  const std::string gespeichert = o.LS3->Name;
  ASSERT_GT(o.SubsetAnzahl(), 1);
  const QString datei = QStringLiteral("Fahrzeuge/Demo/Elektrolok.ls3");
  EXPECT_EQ(f.TreeViewSubsets->topLevelItem(1)->text(0), datei + "%1");
  bool gesehen = false;
  QTimer warten;
  QObject::connect(&warten, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || d->objectName() != "Formls3Bearbeiten") return;
    warten.stop();
    gesehen = true;
    auto* name = d->findChild<QLineEdit*>("LabeledEditVkDateiname");
    EXPECT_EQ(name->text(), datei);
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(datei)) << "the name is cut";
    auto* meshes = d->findChild<QTableWidget*>("StringGridVkMeshes");
    for (int z = 1; z < meshes->rowCount(); ++z) {
      const QString text = meshes->item(z, 1)->text();
      EXPECT_EQ(text, datei + "%" + QString::number(z - 1));
      // The cell's text and its margins.
      EXPECT_GE(meshes->columnWidth(1), meshes->fontMetrics().horizontalAdvance(text) + 6) << "cut: " << text.toStdString();
    }
    d->grab().save(QString::fromStdString(testsupport::Artefakt("ls3_dialog_namen.png").string()));
    QTest::mouseClick(d->findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
  });
  warten.start(20);
  f.ActionEigenschaften->trigger();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(o.LS3->Name, gespeichert);
}

// The next file dialog is answered as a person does: a name pasted into its
// name field, then Enter. A dialog that refuses the name (it stays, or says
// so in a box) is cancelled. False when no dialog came.
bool DialogBeantworten(const QString& name, const std::function<void()>& oeffnen) {
  bool gesehen = false;
  QTimer warten;
  QObject::connect(&warten, &QTimer::timeout, [&] {
    QWidget* oben = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(oben)) {
      box->reject();
      return;
    }
    auto* d = qobject_cast<QFileDialog*>(oben);
    if (!d || !d->isVisible()) return;
    if (gesehen) {
      d->reject();
      return;
    }
    auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!feld) return;
    gesehen = true;
    QGuiApplication::clipboard()->setText(name);
    feld->selectAll();
    QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
    // Enter apart, so that a box it opens is seen by the next look.
    QTimer::singleShot(0, feld, [feld] { QTest::keyClick(feld, Qt::Key_Return); });
  });
  warten.start(10);
  oeffnen();
  return gesehen;
}

// The editor's file dialogs take a name typed relative to the data folder
// they show, without its extension as the timetable's dialog takes one, and
// with "\" as the data files write names; the window
// names the file it edits, and the list its subsets, with "/"; after
// "Speichern unter..." the title names the new file, which then holds the
// landscape.
TEST_F(LandschaftEditorTest, TheFileDialogsTakeATypedRelativeNameAndTheTitleFollowsSaveAs) {
  TFormLandschaftEditor f;
  f.show();
  ASSERT_TRUE(DialogBeantworten(QStringLiteral("Strecken/Demo/Suedtal"), [&] { f.ActionOeffnen->trigger(); }));
  ASSERT_NE(f.Host.Objekt(), nullptr) << "the typed name was refused";
  EXPECT_EQ(f.Host.Dateien()[0].Datei, "Strecken\\Demo\\Suedtal.ls3");
  EXPECT_EQ(f.windowTitle().toStdString(), "Landschafts-Editor - Strecken/Demo/Suedtal.ls3");
  for (int i = 0; i < f.TreeViewSubsets->topLevelItemCount(); ++i) {
    const QString name = f.TreeViewSubsets->topLevelItem(i)->text(0);
    EXPECT_FALSE(name.contains('\\')) << name.toStdString();
  }
  const int32_t subsets = f.Host.Objekt()->SubsetAnzahl();

  ASSERT_TRUE(
      DialogBeantworten(QStringLiteral("Strecken\\Demo\\Suedtal2.ls3"), [&] { f.ActionSpeichernUnter->trigger(); }));
  EXPECT_TRUE(fs::exists(daten_.path() / "Strecken" / "Demo" / "Suedtal2.ls3")) << "not saved under the typed name";
  EXPECT_EQ(f.Host.Dateien()[0].Datei, "Strecken\\Demo\\Suedtal2.ls3");
  EXPECT_EQ(f.windowTitle().toStdString(), "Landschafts-Editor - Strecken/Demo/Suedtal2.ls3");
  TLandschaftBearbeitung wieder;
  ASSERT_TRUE(wieder.Oeffnen("Strecken\\Demo\\Suedtal2.ls3"));
  EXPECT_EQ(wieder.Objekt()->SubsetAnzahl(), subsets);
}

TEST_F(LandschaftEditorTest, SnappingPullsNearbyCornersOntoTheMarkedPlatform) {
  TFormLandschaftEditor f;
  ASSERT_TRUE(f.DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
  TRovu3DRovuLS3Datei& o = *f.Host.Objekt();
  const int32_t bahnsteig = Gruppe(o, "Bahnsteig"), boden = Gruppe(o, "Boden");
  const gfx::Vector3 kante = o.Subset(bahnsteig)->Vertices[0].Position;
  o.Subset(boden)->Vertices[0].Position = kante + gfx::Vector3{0.3f, -0.2f, 0.1f};
  f.SubsetMarkieren(bahnsteig, true);
  f.WerteFragen = [](const QString&, const QStringList&, std::array<double, 3>& w) {
    w = {0, 0.5, 0.3};  // file 0 itself, radius 0.5 m, height 0.3 m
    return true;
  };
  f.ActionFangen->trigger();
  EXPECT_NEAR(gfx::length(o.Subset(boden)->Vertices[0].Position - kante), 0, 1e-4);
  EXPECT_EQ(o.MaterialInfo(bahnsteig)->ls3Typ, 0);  // the reference keeps its kind
  EXPECT_TRUE(f.Host.Geaendert());

  // A flat rail band of kind 16 gets its rails from "Oberbau erzeugen".
  TRovu3DVertexArray band;
  TRovu3DIndexArray dreiecke;
  landschafttest::Band(2, band, dreiecke, 0.07f, 10);
  landschafttest::SubsetAnlegen(o, *ZentralObjekt->GlobaleListen.load(), band, dreiecke, 16);
  f.ActionOberbau->trigger();
  EXPECT_EQ(o.Subset(o.SubsetAnzahl() - 1)->Vertices.size(), band.size() + 8);
  EXPECT_EQ(f.TreeViewSubsets->topLevelItemCount(), o.SubsetAnzahl());
  o.Geaendert = false;  // no question on closing
}

TEST_F(LandschaftEditorTest, VertexNumbersAndMarkerTextsAreWrittenOverTheView) {
  TFormLandschaftEditor f;
  f.show();
  ASSERT_TRUE(f.DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
  TRovu3DRovuLS3Datei& o = *f.Host.Objekt();
  const int32_t dach = Gruppe(o, "Dächer");
  f.Ansicht->Einpassen({dach}, 5);
  f.SubsetMarkieren(dach, true);
  const QImage ohne = f.Ansicht->grab().toImage();
  auto zaehlen = [](const QImage& bild, QRgb farbe) {
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x) n += (bild.pixel(x, y) & 0xFFFFFF) == (farbe & 0xFFFFFF);
    return n;
  };
  const QRgb weiss = qRgb(255, 255, 255), gelb = qRgb(255, 255, 0);
  EXPECT_EQ(zaehlen(ohne, weiss), 0);
  f.ActionVertexNummern->trigger();
  const QImage mit = f.Ansicht->grab().toImage();
  mit.save(QString::fromStdString(testsupport::Artefakt("landschaftseditor_vertexnummern.png").string()));
  EXPECT_GT(zaehlen(mit, weiss), 20);
  f.ActionVertexNummern->trigger();

  auto anker = std::make_unique<TAnkerpunktKlasse>();
  anker->AnkerKat = 2;
  anker->Beschreibung = "Fahne";
  anker->p = o.Subset(dach)->Vertices[0].Position;
  o.AnkerpunktHinzufuegen(anker);
  f.ActionAnkerTexte->trigger();
  EXPECT_GT(zaehlen(f.Ansicht->grab().toImage(), gelb), 10);
  o.Geaendert = false;
}

TEST_F(LandschaftEditorTest, ClickedTrianglesAreMarkedTurnedCutAndSplit) {
  TFormLandschaftEditor f;
  f.show();
  ASSERT_TRUE(f.DateiOeffnen("Strecken\\Demo\\Suedtal.ls3"));
  TRovu3DRovuLS3Datei& o = *f.Host.Objekt();
  const int32_t dach = Gruppe(o, "Dächer");
  f.Ansicht->Einpassen({dach}, 10);
  const TRovu3DMesh& m = *o.Subset(dach);
  auto mitte = [&](size_t t) {
    return (m.Vertices[m.Indizes[t * 3]].Position + m.Vertices[m.Indizes[t * 3 + 1]].Position +
            m.Vertices[m.Indizes[t * 3 + 2]].Position) *
           (1.0f / 3);
  };
  const QPoint punkt = f.Ansicht->Bildpunkt(mitte(0)).toPoint();
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  EXPECT_EQ(f.KlickSubset, dach);
  EXPECT_EQ(o.Subset(dach)->Schluessel, std::vector<int32_t>{0});
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, Qt::ControlModifier, f.Ansicht->Bildpunkt(mitte(1)).toPoint());
  EXPECT_EQ(o.Subset(dach)->Schluessel, (std::vector<int32_t>{0, 1}));
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, Qt::ControlModifier, f.Ansicht->Bildpunkt(mitte(1)).toPoint());
  EXPECT_EQ(o.Subset(dach)->Schluessel, std::vector<int32_t>{0});  // a second Ctrl-click takes it away

  // Connected marking starts at the clicked triangle (what it reaches is the
  // landscape object's own test).
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  f.ActionVerbundenMarkieren->trigger();
  EXPECT_GE(o.Subset(dach)->Schluessel.size(), 1u);
  EXPECT_EQ(o.Subset(dach)->Schluessel.front(), 0);

  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  const size_t dreiecke = o.Subset(dach)->Indizes.size() / 3;
  f.ActionDreieckTeilen->trigger();
  EXPECT_EQ(o.Subset(dach)->Indizes.size() / 3, dreiecke + 2);

  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, Qt::ControlModifier, f.Ansicht->Bildpunkt(mitte(1)).toPoint());
  const size_t markiert = o.Subset(dach)->Schluessel.size();
  EXPECT_EQ(markiert, 2u);
  const int32_t subsets = o.SubsetAnzahl();
  f.ActionDreieckeAbtrennen->trigger();
  ASSERT_EQ(o.SubsetAnzahl(), subsets + 1);
  EXPECT_EQ(o.Subset(subsets)->Indizes.size() / 3, markiert);
  EXPECT_EQ(f.TreeViewSubsets->topLevelItemCount(), subsets + 1);

  // The cut-off roof now lies on top; its clicked triangle turns over.
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  ASSERT_EQ(f.KlickSubset, subsets);
  const TRovu3DIndexArray vorher = o.Subset(subsets)->Indizes;
  const auto t = size_t(f.KlickDreieck);
  f.ActionDreieckeUmdrehen->trigger();
  EXPECT_EQ(o.Subset(subsets)->Indizes[t * 3], vorher[t * 3 + 2]);
  EXPECT_TRUE(o.Subset(subsets)->Schluessel.empty());

  // The clicked triangle's nearest corner is lifted by 2 m; an anchor point
  // goes where the click was.
  QTest::mouseClick(f.Ansicht, Qt::LeftButton, {}, punkt);
  gfx::Vector3 stelle, ecke;
  ASSERT_TRUE(f.Klickstelle(stelle, ecke));
  f.WerteFragen = [](const QString&, const QStringList&, std::array<double, 3>& w) {
    w[2] += 2;
    return true;
  };
  f.ActionVertexVerschieben->trigger();
  size_t gehoben = 0;
  for (const TRovu3DVertex& v : o.Subset(f.KlickSubset)->Vertices)
    gehoben += gfx::length(v.Position - (ecke + gfx::Vector3{0, 0, 2})) < 1e-3f;
  EXPECT_GE(gehoben, 1u);
  f.ActionAnkerHinzufuegen->trigger();
  ASSERT_TRUE(o.LS3->Ankerpunkte);
  // On the triangle's plane, which the lifted corner has tilted.
  const gfx::Vector3 anker = o.LS3->Ankerpunkte->back()->p;
  EXPECT_NEAR(anker.x, stelle.x, 1e-3);
  EXPECT_NEAR(anker.y, stelle.y, 1e-3);
  EXPECT_GT(anker.z, stelle.z);
  o.Geaendert = false;
}

}  // namespace
