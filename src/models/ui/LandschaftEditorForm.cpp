/*
 * Edits one landscape file in a window with a plan view from above, lists of its parts and menu
 * actions. The host holds the open files: index 0 is the one being edited, the later ones are
 * neighbours drawn darker. Most actions change file 0, many of them on the subsets ticked in the
 * tree, and then refresh lists, view and status line through one routine. A click in the view
 * becomes a world point, the topmost triangle under it is searched and remembered, and several
 * triangle and vertex actions start from that remembered place.
 */
#include "models/ui/LandschaftEditorForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine3d/Rovu3DGeometrie.h"
#include "engine3d/Rovu3DZeichenflaeche.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/Fensterplatz.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "models/ui/Ls3DialogUebertragung.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

// Rows of the file-type table: landscape files, link files.
constexpr uint8_t kLs3Zeile = 2, kLinkZeile = 36;

// The alpha byte is masked off, so a transparent subset is drawn solid too; without a material it
// is grey.
QColor SubsetFarbe(const TRovu3DRovuLS3Datei& o, int32_t s) {
  const TRovu3DMaterialLS* info = o.MaterialInfo(s);
  if (!info || !info->Material) return QColor(160, 160, 160);
  const uint32_t c = ColorValueZuFarbe(info->Material->Material.diffuse);
  return QColor::fromRgb(c & 0xFFFFFF);
}

// Three numbers from the user.
bool WerteDialog(QWidget* eltern, const QString& titel, const QStringList& namen, std::array<double, 3>& werte) {
  QDialog d(eltern);
  d.setWindowTitle(titel);
  auto* l = new QFormLayout(&d);
  std::array<QLineEdit*, 3> edits{};
  // Fewer than three names leave the other edits null and their values untouched; names beyond the
  // third are ignored.
  for (int i = 0; i < namen.size() && i < 3; ++i) {
    edits[size_t(i)] = new QLineEdit(QString::number(werte[size_t(i)]), &d);
    l->addRow(namen[i], edits[size_t(i)]);
  }
  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  l->addRow(knoepfe);
  // When cancelled, `werte` still holds the caller's start values.
  if (d.exec() != QDialog::Accepted) return false;
  for (size_t i = 0; i < 3; ++i)
    if (edits[i]) werte[i] = double(ReadSingle(edits[i]->text().toStdString()));
  return true;
}

// The landscape object's drawing canvas on the view's painter.
class TMalerFlaeche : public TZeichenflaeche {
 public:
  // Borrows the painter, which must outlive this canvas; a pen set here stays set on it.
  explicit TMalerFlaeche(QPainter& maler) : maler_(maler) {}
  void StiftfarbeSetzen(uint32_t farbe) override { maler_.setPen(Farbe(farbe)); }
  void SchriftfarbeSetzen(uint32_t farbe) override { maler_.setPen(Farbe(farbe)); }
  bool TextAusgeben(int32_t x, int32_t y, const std::string& text) override {
    maler_.drawText(x, y, QString::fromStdString(text));
    return true;
  }

 private:
  // Red is the low byte here, unlike in QRgb: 0x0000FF is pure red.
  static QColor Farbe(uint32_t bgr) { return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)); }
  QPainter& maler_;
};

}  // namespace

// Keeps a reference to the host, not a copy, so painting and the triangle search see the files as
// they are at that moment.
TLandschaftAnsicht::TLandschaftAnsicht(TLandschaftBearbeitung& host, QWidget* eltern) : QWidget(eltern), host_(host) {
  setObjectName("LandschaftAnsicht");
  setMinimumSize(400, 300);
  // paintEvent draws no background of its own; without this flag the dark palette colour below
  // would not be filled in.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(20, 28, 36));
  setPalette(p);
}

// An empty list stands for all subsets of all files, a negative margin for the automatic one.
void TLandschaftAnsicht::Einpassen() { Einpassen({}, -1); }

// Collects the bounds of the chosen vertices in world coordinates and derives the lower left
// corner and the scale from them, which Bildpunkt, Weltpunkt and the overlays share. When subsets
// are given only file 0 counts, since the numbers refer to it.
void TLandschaftAnsicht::Einpassen(const std::vector<int32_t>& subsets, float rand) {
  // Starts with the minimum above the maximum, so the first vertex sets all four values, and minX
  // > maxX afterwards still tells that no vertex was found.
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  const auto& dateien = host_.Dateien();
  for (size_t f = 0; f < dateien.size(); ++f) {
    const TBearbeiteteDatei& d = dateien[f];
    if (!d.Objekt || !d.Objekt->LS3 || (!subsets.empty() && f > 0)) continue;
    for (int32_t s = 0; s < d.Objekt->SubsetAnzahl(); ++s) {
      const TRovu3DMesh* m = d.Objekt->LS3->Meshes[size_t(s)];
      if (!m || (!subsets.empty() && std::find(subsets.begin(), subsets.end(), s) == subsets.end())) continue;
      for (const TRovu3DVertex& v : m->Vertices) {
        const gfx::Vector3 w = gfx::transformCoord(v.Position, d.Welt);
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
      }
    }
  }
  // With nothing to show the box shrinks to the origin; the automatic margin of 1 then gives a
  // width and height of 2, so the division below is not by zero.
  if (minX > maxX) minX = maxX = minY = maxY = 0;
  // Five percent of the larger extent plus 1: an area of 200 x 100 gets a margin of 11 on each
  // side.
  if (rand < 0) rand = 0.05f * std::max(maxX - minX, maxY - minY) + 1;
  minX_ = minX - rand;
  minY_ = minY - rand;
  const float breite = maxX - minX + 2 * rand, hoehe = maxY - minY + 2 * rand;
  // The smaller scale lets both directions fit: 222 x 122 units in 400 x 300 pixels give min(1.80,
  // 2.46) = 1.80 pixels per unit.
  massstab_ = std::min(float(width()) / breite, float(height()) / hoehe);
  update();
}

QPointF TLandschaftAnsicht::Bildpunkt(const gfx::Vector3& w) const {
  // North up: y grows upwards in the world, downwards on the screen.
  return {double((w.x - minX_) * massstab_), double(height()) - double((w.y - minY_) * massstab_)};
}

void TLandschaftAnsicht::paintEvent(QPaintEvent*) {
  QPainter maler(this);
  maler.setRenderHint(QPainter::Antialiasing, false);
  const auto& dateien = host_.Dateien();
  // Runs from the last file down to index 0, so that the edited file is drawn over its neighbours.
  // The test compares before it decrements, so the body sees size - 1 down to 0 and an empty list
  // runs nothing.
  for (size_t f = dateien.size(); f-- > 0;) {
    const TBearbeiteteDatei& d = dateien[f];
    if (!d.Objekt || !d.Objekt->LS3) continue;
    const TRovu3DRovuLS3Datei& o = *d.Objekt;
    // Lower subsets first, the highest on top, as seen from above.
    std::vector<std::pair<float, int32_t>> reihe;
    for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
      const TRovu3DMesh* m = o.LS3->Meshes[size_t(s)];
      // An empty mesh is left out here because the mean height below divides by its number of
      // vertices.
      if (!m || m->Vertices.empty()) continue;
      // The mean height is taken in the file's own coordinates and orders whole subsets within
      // this file, not single triangles.
      float z = 0;
      for (const TRovu3DVertex& v : m->Vertices) z += v.Position.z;
      reihe.push_back({z / float(m->Vertices.size()), s});
    }
    // At equal heights the pair's second value decides, so the higher subset number is drawn later
    // and lies on top, in line with the tie rule in DreieckSuchen.
    std::stable_sort(reihe.begin(), reihe.end());
    for (const auto& [hoehe, s] : reihe) {
      const TRovu3DMesh& m = *o.LS3->Meshes[size_t(s)];
      QColor farbe = SubsetFarbe(o, s);
      if (f > 0) farbe = farbe.darker(160);
      // Ticks belong to the edited file alone. Their list can be shorter than the number of
      // subsets, hence the size check before the access.
      const bool markiert = f == 0 && size_t(s) < o.SubsetMarkierungen.size() && o.SubsetMarkierungen[size_t(s)];
      // Width 0 is a cosmetic pen, one pixel wide at any scale. Filled triangles have no outline
      // unless their subset is ticked.
      maler.setPen(Drahtgitter || markiert ? QPen(markiert ? QColor(255, 0, 255) : farbe, 0) : Qt::NoPen);
      maler.setBrush(Drahtgitter ? Qt::NoBrush : QBrush(farbe));
      // The condition t + 2 leaves out an incomplete last triangle, and the check below skips a
      // triangle whose index points past the vertices.
      for (size_t t = 0; t + 2 < m.Indizes.size(); t += 3) {
        if (m.Indizes[t] >= m.Vertices.size() || m.Indizes[t + 1] >= m.Vertices.size() ||
            m.Indizes[t + 2] >= m.Vertices.size())
          continue;
        QPointF ecken[3];
        for (size_t k = 0; k < 3; ++k)
          ecken[k] = Bildpunkt(gfx::transformCoord(m.Vertices[m.Indizes[t + k]].Position, d.Welt));
        maler.drawPolygon(ecken, 3);
      }
      // Marked triangles hatched on top.
      if (f == 0 && !m.Schluessel.empty()) {
        maler.setPen(QPen(QColor(255, 0, 255), 0));
        maler.setBrush(QBrush(QColor(255, 0, 255), Qt::DiagCrossPattern));
        for (int32_t t : m.Schluessel) {
          // The marks are triangle numbers, not indices: triangle 4 has its corners at entries 12,
          // 13 and 14. A negative number is sorted out first, as the cast would turn it into a
          // huge one.
          if (t < 0 || size_t(t) * 3 + 2 >= m.Indizes.size()) continue;
          QPointF ecken[3];
          bool gut = true;
          for (size_t k = 0; k < 3 && gut; ++k) {
            const uint16_t i = m.Indizes[size_t(t) * 3 + k];
            gut = i < m.Vertices.size();
            if (gut) ecken[k] = Bildpunkt(gfx::transformCoord(m.Vertices[i].Position, d.Welt));
          }
          if (gut) maler.drawPolygon(ecken, 3);
        }
      }
    }
  }
  // Called last, so that numbers and texts lie over the triangles.
  UeberlagerungenZeichnen(maler);
}

gfx::Vector3 TLandschaftAnsicht::Weltpunkt(const QPointF& bild) const {
  // The inverse of Bildpunkt: with a left edge of -11 and 2 pixels per unit, pixel 100 is 100 / 2
  // - 11 = 39. The height is set to 0, since a point in a plan view has none.
  return {float(bild.x()) / massstab_ + minX_, (float(height()) - float(bild.y())) / massstab_ + minY_, 0};
}

// Tests the triangles of the edited file against the point in plan and keeps the highest hit.
// `subset` and `dreieck` are written only on a hit, so after a false result they hold what the
// caller put there.
bool TLandschaftAnsicht::DreieckSuchen(const gfx::Vector3& welt, int32_t& subset, int32_t& dreieck) const {
  const auto& dateien = host_.Dateien();
  if (dateien.empty() || !dateien[0].Objekt || !dateien[0].Objekt->LS3) return false;
  const TRovu3DRovuLS3Datei& o = *dateien[0].Objekt;
  float oben = -std::numeric_limits<float>::max();
  bool gefunden = false;
  for (int32_t s = 0; s < o.SubsetAnzahl(); ++s) {
    const TRovu3DMesh* m = o.LS3->Meshes[size_t(s)];
    if (!m) continue;
    for (size_t t = 0; t + 2 < m->Indizes.size(); t += 3) {
      gfx::Vector3 p[3];
      bool gut = true;
      for (size_t k = 0; k < 3 && gut; ++k) {
        gut = m->Indizes[t + k] < m->Vertices.size();
        if (gut) p[k] = gfx::transformCoord(m->Vertices[m->Indizes[t + k]].Position, dateien[0].Welt);
      }
      if (!gut) continue;
      // Inside when the point lies on the same side of all three edges, seen from above.
      auto seite = [&](const gfx::Vector3& a, const gfx::Vector3& b) {
        // The cross product in plan, whose sign tells the side: from (0, 0) to (4, 0) the point
        // (1, 1) gives 4 * 1 - 0 * 1 = 4, which is to the left.
        return (b.x - a.x) * (welt.y - a.y) - (b.y - a.y) * (welt.x - a.x);
      };
      const float s0 = seite(p[0], p[1]), s1 = seite(p[1], p[2]), s2 = seite(p[2], p[0]);
      // Both signs are accepted, so the winding does not matter and a triangle facing down is
      // found as well. Zero counts as inside, so a point on an edge hits.
      if (!((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))) continue;
      // The corners' mean height is compared, not the height at the clicked point.
      const float z = (p[0].z + p[1].z + p[2].z) / 3;
      // On a tie the later subset wins (it is the one cut off last); within
      // a subset the first triangle.
      if (gefunden && (z < oben || (z == oben && s == subset))) continue;
      oben = z;
      subset = s;
      dreieck = int32_t(t / 3);
      gefunden = true;
    }
  }
  return gefunden;
}

void TLandschaftAnsicht::mousePressEvent(QMouseEvent* e) {
  // Without a handler the click is ignored; the flag passed on tells whether Ctrl was held.
  if (e->button() == Qt::LeftButton && Angeklickt)
    Angeklickt(Weltpunkt(e->position()), e->modifiers() & Qt::ControlModifier);
}

// The landscape object draws its texts through the matrices and the canvas of the central object
// and through the device's viewport. These are shared state, so this method saves all four, puts a
// flat projection matching the widget in their place, lets the object draw and restores them.
void TLandschaftAnsicht::UeberlagerungenZeichnen(QPainter& maler) {
  TZentralObjekt* z = ZentralObjekt;
  gfx::Device* geraet = z ? z->D3Device.load() : nullptr;
  const auto& dateien = host_.Dateien();
  // Everything that can end the method is tested here, before any shared state is changed; a
  // return further down would have to restore it first.
  if (!geraet || dateien.empty() || !dateien[0].Objekt || massstab_ <= 0 ||
      (!VertexNummern && host_.Einstellungen.AnkerpunktTexte == 0))
    return;
  // x and y onto the picture as Bildpunkt places them; every height in front.
  const float w = float(width()) / massstab_, h = float(height()) / massstab_;
  gfx::Matrix ortho;
  // Together with m[3][0] this maps the left edge to -1 and the right edge to 1. With a left edge
  // of -10 and w = 200, x = 90 gives 0.9 + 0.1 - 1 = 0, the middle.
  ortho.m[0][0] = 2 / w;
  ortho.m[1][1] = 2 / h;
  // Depth becomes 0.5 - 0.00001 * z, so heights from -50000 to 50000 stay within 0 to 1 and none
  // of them is cut off.
  ortho.m[2][2] = -1e-5f;
  ortho.m[3][0] = -2 * minX_ / w - 1;
  ortho.m[3][1] = -2 * minY_ / h - 1;
  ortho.m[3][2] = 0.5f;
  ortho.m[3][3] = 1;
  const gfx::Matrix view = z->ViewMatrix, projektion = z->ProjektionsMatrix;
  TZeichenflaeche* flaecheVorher = z->Zeichenflaeche;
  gfx::Viewport viewport;
  geraet->getViewport(viewport);
  z->ViewMatrix = gfx::Matrix{};
  z->ProjektionsMatrix = ortho;
  geraet->setViewport({0, 0, uint32_t(width()), uint32_t(height()), 0, 1});
  TMalerFlaeche flaeche(maler);
  // Points to a local object, so the former canvas has to be back in place before this method
  // returns.
  z->Zeichenflaeche = &flaeche;
  maler.setPen(QColor(255, 255, 255));
  TRovu3DRovuLS3Datei& o = *dateien[0].Objekt;
  if (VertexNummern) o.VertexNummernZeichnen(dateien[0].Welt, -1, 0);
  o.AnkerpunktTexteZeichnen(&host_.Einstellungen, dateien[0].Welt);
  z->Zeichenflaeche = flaecheVorher;
  z->ViewMatrix = view;
  z->ProjektionsMatrix = projektion;
  geraet->setViewport(viewport);
}

// Creates the actions first, then menus and widgets, then the callbacks and last the handlers,
// because each step uses what the earlier ones made.
TFormLandschaftEditor::TFormLandschaftEditor(QWidget* eltern) : QMainWindow(eltern) {
  setObjectName("FormLandschaftEditor");
  setWindowTitle("Landschafts-Editor");
  Ls3OberflaecheRegistrieren(this);
  ActionOeffnen = Aktion("ActionOeffnen", "Öffnen...");
  ActionSpeichern = Aktion("ActionSpeichern", "Speichern");
  ActionSpeichern->setShortcut(QKeySequence::Save);
  ActionSpeichernUnter = Aktion("ActionSpeichernUnter", "Speichern unter...");
  ActionNachbar = Aktion("ActionNachbar", "Nachbardatei hinzufügen...");
  ActionSchliessen = Aktion("ActionSchliessen", "Schließen");
  ActionEigenschaften = Aktion("ActionEigenschaften", "ls3-Datei bearbeiten...");
  ActionSubsetBearbeiten = Aktion("ActionSubsetBearbeiten", "Subset bearbeiten...");
  ActionVerschieben = Aktion("ActionVerschieben", "Verschieben...");
  ActionDrehen = Aktion("ActionDrehen", "Drehen...");
  ActionSkalieren = Aktion("ActionSkalieren", "Skalieren...");
  ActionScheren = Aktion("ActionScheren", "Scheren...");
  ActionDreieckeLoeschen = Aktion("ActionDreieckeLoeschen", "Markierte Dreiecke löschen");
  ActionSubsetLoeschen = Aktion("ActionSubsetLoeschen", "Subsets löschen");
  ActionZusammenfuehren = Aktion("ActionZusammenfuehren", "Subsets zusammenführen");
  ActionFangen = Aktion("ActionFangen", "Vertices fangen...");
  ActionOberbau = Aktion("ActionOberbau", "Oberbau erzeugen");
  ActionVerbundenMarkieren = Aktion("ActionVerbundenMarkieren", "Verbundene Dreiecke markieren");
  ActionDreieckeAbtrennen = Aktion("ActionDreieckeAbtrennen", "Markierte Dreiecke abtrennen");
  ActionDreieckeUmdrehen = Aktion("ActionDreieckeUmdrehen", "Markierte Dreiecke umdrehen");
  ActionDreieckeVerschieben = Aktion("ActionDreieckeVerschieben", "Markierte Dreiecke verschieben...");
  ActionDreieckTeilen = Aktion("ActionDreieckTeilen", "Dreieck am Klickpunkt teilen");
  ActionTexturKoordinaten = Aktion("ActionTexturKoordinaten", "Texturkoordinaten...");
  ActionVertexVerschieben = Aktion("ActionVertexVerschieben", "Vertex verschieben...");
  ActionAnkerHinzufuegen = Aktion("ActionAnkerHinzufuegen", "Ankerpunkt am Klickpunkt");
  ActionDrahtgitter = Aktion("ActionDrahtgitter", "Drahtgitter");
  ActionDrahtgitter->setCheckable(true);
  ActionAnkerTexte = Aktion("ActionAnkerTexte", "Ankerpunkt-Texte");
  ActionAnkerTexte->setCheckable(true);
  ActionVertexNummern = Aktion("ActionVertexNummern", "Vertexnummern");
  ActionVertexNummern->setCheckable(true);

  auto* datei = menuBar()->addMenu("Datei");
  datei->addActions({ActionOeffnen, ActionNachbar, ActionSpeichern, ActionSpeichernUnter, ActionEigenschaften});
  datei->addSeparator();
  datei->addAction(ActionSchliessen);
  auto* bearbeiten = menuBar()->addMenu("Bearbeiten");
  bearbeiten->addActions({ActionSubsetBearbeiten, ActionVerschieben, ActionDrehen, ActionSkalieren, ActionScheren,
                          ActionDreieckeLoeschen, ActionSubsetLoeschen, ActionZusammenfuehren, ActionFangen,
                          ActionOberbau});
  bearbeiten->addSeparator();
  bearbeiten->addActions({ActionVerbundenMarkieren, ActionDreieckeVerschieben, ActionDreieckeAbtrennen,
                          ActionDreieckeUmdrehen, ActionDreieckTeilen, ActionTexturKoordinaten,
                          ActionVertexVerschieben, ActionAnkerHinzufuegen});
  auto* ansicht = menuBar()->addMenu("Ansicht");
  ansicht->addActions({ActionDrahtgitter, ActionAnkerTexte, ActionVertexNummern});
  auto* leiste = addToolBar("Werkzeuge");
  leiste->setObjectName("ToolBarWerkzeuge");
  leiste->addActions({ActionOeffnen, ActionSpeichern, ActionEigenschaften, ActionVerschieben, ActionDrehen,
                      ActionFangen, ActionOberbau, ActionDrahtgitter});

  auto* teiler = new QSplitter(this);
  // Kept for SubsetlisteBreitenAnpassen, which gives the left side more room through it.
  teiler_ = teiler;
  auto* links = new QWidget(teiler);
  auto* ll = new QVBoxLayout(links);
  TreeViewSubsets = new QTreeWidget(links);
  TreeViewSubsets->setObjectName("TreeViewSubsets");
  TreeViewSubsets->setHeaderLabels({"Subset", "Gruppe", "Dreiecke"});
  // Names and groups are never cut: each column is as wide as what it shows.
  TreeViewSubsets->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeViewSubsets->header()->setStretchLastSection(false);
  ll->addWidget(new QLabel("Mesh-Subsets", links));
  ll->addWidget(TreeViewSubsets, 3);
  ListBoxVerknuepfungen = new QListWidget(links);
  ListBoxVerknuepfungen->setObjectName("ListBoxVerknuepfungen");
  ll->addWidget(new QLabel("Verknüpfte Dateien", links));
  ll->addWidget(ListBoxVerknuepfungen, 1);
  ListBoxAnker = new QListWidget(links);
  ListBoxAnker->setObjectName("ListBoxAnker");
  ll->addWidget(new QLabel("Ankerpunkte, Animationen, Sounds", links));
  ll->addWidget(ListBoxAnker, 1);
  Ansicht = new TLandschaftAnsicht(Host, teiler);
  teiler->addWidget(links);
  teiler->addWidget(Ansicht);
  teiler->setStretchFactor(1, 3);
  setCentralWidget(teiler);
  LabelStatus = new QLabel(this);
  LabelStatus->setObjectName("LabelStatus");
  statusBar()->addWidget(LabelStatus);
  resize(1100, 700);
  // Esc closes it as its title bar's button would, which a display without a
  // window manager does not have; unsaved changes are asked about first.
  EscSchliesst(this, [this] { close(); });

  DateiFragen = [this](const QString& titel, bool speichern) {
    // The program's own file dialogs, as the timetable's: landscape files and
    // link files, a name typed relative to the folder shown.
    TOpenDialogVk oeffnen;
    TSaveDialogVk sichern;
    // The cast makes both branches the same base type, so the reference binds to the chosen dialog
    // itself and not to a copy. Both are built, only one is run.
    TDateiDialogVk& dialog = speichern ? static_cast<TDateiDialogVk&>(sichern) : oeffnen;
    // Each bit stands for a row of the file-type table. The 1 must be 64 bits wide, since shifting
    // a 32-bit value by 36 is undefined.
    dialog.RovuFilter = (uint64_t{1} << kLs3Zeile) | (uint64_t{1} << kLinkZeile);
    dialog.RovuFilterStart = kLs3Zeile;
    dialog.Titel = titel;
    dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
    // An empty name means cancelled, and the handlers below then do nothing.
    if (!dialog.Execute(this)) return std::string();
    // Named as data files name each other: relative to the data folder, with
    // backslashes; a file outside it by its full path.
    return DatenordnerRelativ(dialog.FileName.toStdString());
  };
  WerteFragen = [this](const QString& titel, const QStringList& namen, std::array<double, 3>& werte) {
    return WerteDialog(this, titel, namen, werte);
  };

  // A tick goes straight into the object's own list, which MarkierteSubsets and paintEvent read;
  // the subset number comes from the data that Auffrischen stored in the row.
  connect(TreeViewSubsets, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    TRovu3DRovuLS3Datei* o = Host.Objekt();
    const int32_t s = item->data(0, Qt::UserRole).toInt();
    if (o && size_t(s) < o->SubsetMarkierungen.size())
      o->SubsetMarkierungen[size_t(s)] = item->checkState(0) == Qt::Checked;
    Ansicht->update();
  });
  connect(TreeViewSubsets, &QTreeWidget::itemDoubleClicked, this, [this] { ActionSubsetBearbeiten->trigger(); });
  // The handlers capture this by value, because they run long after the constructor's locals are
  // gone.
  const auto nichtGeladen = [this](const std::string& d) {
    QMessageBox::warning(this, windowTitle(),
                         QString("%1 konnte nicht geladen werden.").arg(QString::fromStdString(DateinameAnzeigen(d))));
  };
  connect(ActionOeffnen, &QAction::triggered, this, [this, nichtGeladen] {
    const std::string d = DateiFragen("Landschaftsdatei öffnen", false);
    if (!d.empty() && !DateiOeffnen(d)) nichtGeladen(d);
  });
  connect(ActionNachbar, &QAction::triggered, this, [this, nichtGeladen] {
    const std::string d = DateiFragen("Nachbardatei hinzufügen", false);
    if (d.empty()) return;
    std::array<double, 3> p{0, 0, 0};
    if (!WerteFragen("Lage der Nachbardatei", {"x [m]", "y [m]", "z [m]"}, p)) return;
    // A negative result means the neighbour could not be loaded; the lists are refreshed in either
    // case.
    if (Host.NachbarHinzufuegen(d, {float(p[0]), float(p[1]), float(p[2])}) < 0) nichtGeladen(d);
    Auffrischen();
  });
  // A file read only in part is written over only when the user agrees.
  const auto speichern = [this](const std::string& d) {
    TRovu3DRovuLS3Datei* o = Host.Objekt();
    if (!o) return;
    // An empty name stands for the file's present one. The host gets the empty name as it is;
    // `ziel` serves the question and the error message.
    const std::string ziel = d.empty() ? o->Dateiname() : d;
    if (!UeberschreibenErlaubt(this, *o, ziel)) return;
    if (Host.Speichern(d)) {
      // Under a new name the window names the file it now edits.
      TitelSetzen();
      Fertig("Gespeichert");
    } else {
      SpeicherfehlerZeigen(this, ziel, o->Speicherfehler);
    }
  };
  connect(ActionSpeichern, &QAction::triggered, this, [speichern] { speichern({}); });
  connect(ActionSpeichernUnter, &QAction::triggered, this, [this, speichern] {
    const std::string d = DateiFragen("Speichern unter", true);
    // A cancelled dialog must not get through, because an empty name would save over the current
    // file.
    if (!d.empty()) speichern(d);
  });
  connect(ActionSchliessen, &QAction::triggered, this, &QWidget::close);
  connect(ActionEigenschaften, &QAction::triggered, this, [this] {
    if (TRovu3DRovuLS3Datei* o = Host.Objekt()) o->EigenschaftenAnzeigen(-1, {}, false);
    Auffrischen();
  });
  connect(ActionSubsetBearbeiten, &QAction::triggered, this, [this] {
    TRovu3DRovuLS3Datei* o = Host.Objekt();
    const auto m = MarkierteSubsets();
    if (!o || m.empty()) return;
    // Of several ticked subsets the one with the lowest number is edited.
    o->EigenschaftenAnzeigen(m.front(), {}, false);
    Auffrischen();
  });
  connect(ActionVerschieben, &QAction::triggered, this, [this] {
    std::array<double, 3> v{0, 0, 0};
    // MarkierteSubsets is empty when no file is open, so this one test also guards the use of
    // Host.Objekt() below.
    if (MarkierteSubsets().empty() || !WerteFragen("Verschieben", {"x [m]", "y [m]", "z [m]"}, v)) return;
    for (int32_t s : MarkierteSubsets()) Host.Objekt()->SubsetVerschieben({float(v[0]), float(v[1]), float(v[2])}, s);
    Fertig("Verschoben");
  });
  connect(ActionDrehen, &QAction::triggered, this, [this] {
    std::array<double, 3> w{0, 0, 0};
    if (MarkierteSubsets().empty() || !WerteFragen("Drehen um die Mitte", {"phi x [°]", "phi y [°]", "phi z [°]"}, w))
      return;
    // Degrees are typed and radians are needed: 90 becomes 1.5708.
    const double f = std::numbers::pi / 180.0;
    // The position is left empty, because Umformen moves the middle to the origin before the turn
    // and back after it.
    const gfx::Matrix dreh = MatrixAusStandort({}, {float(w[0] * f), float(w[1] * f), float(w[2] * f)});
    Umformen([dreh](TRovu3DVertex& v) {
      v.Position = gfx::transformCoord(v.Position, dreh);
      // The normals turn with the surface; left as they were, the light would still fall as on the
      // old position.
      v.Normale = gfx::transformNormal(v.Normale, dreh);
    });
  });
  connect(ActionSkalieren, &QAction::triggered, this, [this] {
    // In percent, so 100 leaves an axis as it is and 150 becomes the factor 1.5.
    std::array<double, 3> s{100, 100, 100};
    if (MarkierteSubsets().empty() ||
        !WerteFragen("Skalieren um die Mitte", {"x [%]", "y [%]", "z [%]"}, s))
      return;
    const gfx::Vector3 k{float(s[0] / 100), float(s[1] / 100), float(s[2] / 100)};
    Umformen([k](TRovu3DVertex& v) { v.Position = {v.Position.x * k.x, v.Position.y * k.y, v.Position.z * k.z}; });
  });
  connect(ActionScheren, &QAction::triggered, this, [this] {
    std::array<double, 3> w{0, 0, 0};
    if (MarkierteSubsets().empty() || !WerteFragen("Scheren", {"x [°]", "y [°]", "z [°]"}, w)) return;
    const double f = std::numbers::pi / 180.0;
    for (int32_t s : MarkierteSubsets())
      Host.Objekt()->SubsetScheren({float(w[0] * f), float(w[1] * f), float(w[2] * f)}, Host.Dateien()[0].Welt, s);
    Fertig("Geschert");
  });
  connect(ActionDreieckeLoeschen, &QAction::triggered, this, [this] {
    if (!Host.Objekt()) return;
    Host.Objekt()->DreieckeLoeschen();
    Fertig("Markierte Dreiecke gelöscht");
  });
  connect(ActionSubsetLoeschen, &QAction::triggered, this, [this] {
    auto m = MarkierteSubsets();
    // The highest number goes first, because deleting a subset moves those after it down: with 2
    // and 5 ticked, 5 must go while it is still number 5. With no file open the list is empty and
    // the loop does not run.
    std::sort(m.rbegin(), m.rend());
    for (int32_t s : m) Host.Objekt()->SubsetLoeschen(s);
    Fertig("Subsets gelöscht");
  });
  connect(ActionZusammenfuehren, &QAction::triggered, this, [this] {
    if (!Host.Objekt()) return;
    Host.Objekt()->Zusammenfuehren();
    Fertig("Zusammengeführt");
  });
  connect(ActionFangen, &QAction::triggered, this, [this] {
    std::array<double, 3> w{1, 0.5, 0.3};  // reference file, radius, height
    if (!Host.Objekt() || MarkierteSubsets().empty() ||
        !WerteFragen("Vertices fangen an den markierten Subsets", {"Referenzdatei", "Radius [m]", "Höhe [m]"}, w))
      return;
    // The marked subsets of the reference file are the reference: they get a
    // kind of their own for the operation and give it back afterwards.
    const auto referenz = size_t(std::max(0.0, w[0]));
    // Negative input was raised to 0 and a fraction cut, so 1.9 selects file 1; 0 is the edited
    // file itself.
    TRovu3DRovuLS3Datei* r = Host.Objekt(referenz);
    if (!r) return;
    constexpr uint8_t kReferenz = 250;
    // The former kinds with their subset numbers; subsets without material info are neither
    // changed nor listed.
    std::vector<std::pair<int32_t, uint8_t>> alt;
    // The ticks belong to file 0, so they choose the reference only there; in another file all
    // subsets with material info are taken.
    for (int32_t s : referenz == 0 ? MarkierteSubsets() : std::vector<int32_t>{})
      if (TRovu3DMaterialLS* info = r->MaterialInfo(s)) {
        alt.push_back({s, info->ls3Typ});
        info->ls3Typ = kReferenz;
      }
    if (referenz != 0)
      for (int32_t s = 0; s < r->SubsetAnzahl(); ++s)
        if (TRovu3DMaterialLS* info = r->MaterialInfo(s)) {
          alt.push_back({s, info->ls3Typ});
          info->ls3Typ = kReferenz;
        }
    const float radius = float(w[1]);
    // The radius applies to x and y, the typed height to z.
    Host.Fangen(0, referenz, kReferenz, {radius, radius, float(w[2])}, 0);
    // Relies on Fangen keeping the number and order of the subsets: each entry must still lead to
    // the material info it was taken from, which is why it is not tested for null again.
    for (const auto& [s, typ] : alt) r->MaterialInfo(s)->ls3Typ = typ;
    Fertig("Vertices gefangen");
  });
  Ansicht->Angeklickt = [this](const gfx::Vector3& welt, bool dazu) { DreieckAnklicken(welt, dazu); };
  connect(ActionVerbundenMarkieren, &QAction::triggered, this, [this] {
    // KlickSubset is -1 after a click that hit no triangle, and then there is nothing to start
    // from.
    if (!Host.Objekt() || KlickSubset < 0) return;
    Host.Objekt()->DreieckeVerbundenMarkieren(KlickSubset, KlickDreieck);
    Fertig("Verbundene Dreiecke markiert");
  });
  connect(ActionDreieckeAbtrennen, &QAction::triggered, this, [this] {
    if (!Host.Objekt()) return;
    Host.Objekt()->DreieckeAbtrennen();
    Fertig("Dreiecke abgetrennt");
  });
  connect(ActionDreieckeUmdrehen, &QAction::triggered, this, [this] {
    if (!Host.Objekt()) return;
    Host.Objekt()->DreieckeUmdrehen();
    Fertig("Dreiecke umgedreht");
  });
  connect(ActionDreieckeVerschieben, &QAction::triggered, this, [this] {
    std::array<double, 3> v{0, 0, 0};
    if (!Host.Objekt() || !WerteFragen("Markierte Dreiecke verschieben", {"x [m]", "y [m]", "z [m]"}, v)) return;
    Host.Objekt()->MarkierteDreieckeVerschieben({float(v[0]), float(v[1]), float(v[2])});
    Fertig("Dreiecke verschoben");
  });
  connect(ActionDreieckTeilen, &QAction::triggered, this, [this] {
    TMarkierungsEintrag m;
    gfx::Vector3 ecke;
    // Success also means that a file is open and that KlickSubset and KlickDreieck fit it, so the
    // lines below use them unchecked. The corner is not needed here.
    if (!Klickstelle(m.Position, ecke)) return;
    m.Subset = KlickSubset;
    m.Dreieck = KlickDreieck;
    m.Matrix = Host.Dateien()[0].Welt;
    Host.Objekt()->DreieckTeilen(m, false);
    // Splitting changes the triangle list, so the remembered number may mean another triangle; a
    // new click is asked for.
    KlickSubset = -1;
    Fertig("Dreieck geteilt");
  });
  connect(ActionVertexVerschieben, &QAction::triggered, this, [this] {
    gfx::Vector3 punkt, ecke;
    if (!Klickstelle(punkt, ecke)) return;
    // The dialog starts with the corner's present place in the world, so the user types a target
    // and not a distance.
    std::array<double, 3> ziel{ecke.x, ecke.y, ecke.z};
    if (!WerteFragen("Vertex verschieben nach", {"x [m]", "y [m]", "z [m]"}, ziel)) return;
    // Every vertex at that place moves, in every subset, with its texture kept in step.
    Host.Objekt()->VertexVerschieben(ecke, {float(ziel[0]), float(ziel[1]), float(ziel[2])}, false,
                                     Host.Dateien()[0].Welt);
    Fertig("Vertex verschoben");
  });
  connect(ActionAnkerHinzufuegen, &QAction::triggered, this, [this] {
    gfx::Vector3 punkt, ecke;
    if (!Klickstelle(punkt, ecke)) return;
    gfx::Matrix invers;
    // A world matrix without an inverse, such as one scaled to zero, cannot lead back to file
    // coordinates; no anchor is added then.
    if (!gfx::inverse(Host.Dateien()[0].Welt, invers)) return;
    auto anker = std::make_unique<TAnkerpunktKlasse>();
    // Klickstelle gives a world point, but the anchor is stored in the file's own coordinates.
    anker->p = gfx::transformCoord(punkt, invers);
    anker->Beschreibung = "Neuer Ankerpunkt";
    Host.Objekt()->AnkerpunktHinzufuegen(anker);
    Fertig("Ankerpunkt hinzugefügt");
  });
  connect(ActionTexturKoordinaten, &QAction::triggered, this, [this] {
    // Mode 0 scales by A, 1 shifts by (A, B), 2 turns by A degrees about the clicked triangle.
    std::array<double, 3> w{0, 1, 0};
    if (!Host.Objekt() || MarkierteSubsets().empty() ||
        !WerteFragen("Texturkoordinaten der markierten Subsets", {"Art (0 skalieren, 1 verschieben, 2 drehen)", "A", "B"},
                     w))
      return;
    // Limited before the conversion, since a value outside the range of uint8_t would be
    // undefined; 2.7 and 5 both become 2.
    const auto modus = uint8_t(std::clamp(w[0], 0.0, 2.0));
    // A is an angle only in mode 2, where 90 becomes 1.5708; the other modes take it as typed.
    const float a = float(modus == 2 ? w[1] * std::numbers::pi / 180.0 : w[1]);
    // The clicked triangle is passed only for the subset it belongs to; its number means nothing
    // in the others, which get triangle 0.
    for (int32_t s : MarkierteSubsets())
      Host.Objekt()->TexturKoordinatenSkalieren(modus, s, s == KlickSubset ? KlickDreieck : 0, 1, a, float(w[2]));
    Fertig("Texturkoordinaten geändert");
  });
  connect(ActionOberbau, &QAction::triggered, this, [this] {
    if (!Host.Objekt()) return;
    Host.Objekt()->OberbauErzeugen();
    Fertig("Oberbau erzeugt");
  });
  connect(ActionDrahtgitter, &QAction::toggled, this, [this](bool an) {
    // Set in two places: the host's settings hold it, and paintEvent reads the view's own copy.
    Host.Einstellungen.Drahtgitter = an;
    Ansicht->Drahtgitter = an;
    Ansicht->update();
  });
  connect(ActionAnkerTexte, &QAction::toggled, this, [this](bool an) {
    Host.Einstellungen.AnkerpunktTexte = an ? 1 : 0;
    Ansicht->update();
  });
  connect(ActionVertexNummern, &QAction::toggled, this, [this](bool an) {
    Ansicht->VertexNummern = an;
    Ansicht->update();
  });
  // No file is open yet, so this call disables the actions that need one.
  Auffrischen();
}

// Takes back the registration from the constructor, so that it does not outlast the window it
// names.
TFormLandschaftEditor::~TFormLandschaftEditor() { Ls3OberflaecheAbmelden(this); }

// The window owns the action and frees it; the object name makes it findable with findChild.
QAction* TFormLandschaftEditor::Aktion(const char* name, const QString& text) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  return a;
}

// Lists, view and title are renewed after a failed opening too, so that they show what the host
// holds then.
bool TFormLandschaftEditor::DateiOeffnen(const std::string& datei) {
  const bool ok = Host.Oeffnen(datei);
  Auffrischen();
  Ansicht->Einpassen();
  TitelSetzen();
  return ok;
}

void TFormLandschaftEditor::TitelSetzen() {
  const auto& dateien = Host.Dateien();
  setWindowTitle(dateien.empty() ? QString("Landschafts-Editor")
                                 : QString("Landschafts-Editor - %1")
                                       .arg(QString::fromStdString(DateinameAnzeigen(dateien[0].Datei))));
}

void TFormLandschaftEditor::Auffrischen() {
  TRovu3DRovuLS3Datei* o = Host.Objekt();
  // An object can exist without loaded data, so both are tested before anything reads LS3.
  const bool offen = o && o->LS3;
  for (QAction* a : {ActionSpeichern, ActionSpeichernUnter, ActionNachbar, ActionEigenschaften, ActionSubsetBearbeiten,
                     ActionVerschieben, ActionDrehen, ActionSkalieren, ActionScheren, ActionDreieckeLoeschen,
                     ActionSubsetLoeschen, ActionZusammenfuehren, ActionFangen, ActionOberbau,
                     ActionVerbundenMarkieren, ActionDreieckeAbtrennen, ActionDreieckeUmdrehen,
                     ActionDreieckeVerschieben, ActionDreieckTeilen, ActionTexturKoordinaten,
                     ActionVertexVerschieben, ActionAnkerHinzufuegen})
    a->setEnabled(offen);
  // Without the blocker setCheckState below would fire itemChanged for the rows and write marks
  // back while the tree is still being filled.
  const QSignalBlocker sperre(TreeViewSubsets);
  TreeViewSubsets->clear();
  ListBoxVerknuepfungen->clear();
  ListBoxAnker->clear();
  // The lists are cleared before this return, so nothing of an earlier file remains in them.
  if (!offen) return;
  // Fits the marks to the present number of subsets, as the loop below indexes them by subset.
  // Entries that remain keep their value, new ones start unticked.
  o->SubsetMarkierungen.resize(size_t(o->SubsetAnzahl()), false);
  const std::string anzeige = Ls3NameAnzeigen(o->LS3->Name);
  for (int32_t s = 0; s < o->SubsetAnzahl(); ++s) {
    const TRovu3DMesh* m = o->LS3->Meshes[size_t(s)];
    const TRovu3DMaterialLS* info = o->MaterialInfo(s);
    auto* item = new QTreeWidgetItem(TreeViewSubsets);
    item->setText(0, m ? QString::fromStdString(SubsetNameAnzeigen(o->LS3->Name, anzeige, m->Name)) : QString("-"));
    item->setText(1, info ? QString::fromStdString(info->GruppenName) : QString());
    item->setText(2, QString::number(m ? m->Indizes.size() / 3 : 0));
    // The handler of itemChanged and SubsetMarkieren find the subset through this number and not
    // through the row's position.
    item->setData(0, Qt::UserRole, s);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, o->SubsetMarkierungen[size_t(s)] ? Qt::Checked : Qt::Unchecked);
  }
  for (const auto& v : o->LS3->Verknuepfungen)
    ListBoxVerknuepfungen->addItem(QString("%1  (%2; %3; %4)")
                                       .arg(QString::fromStdString(DateinameAnzeigen(v->Datei.Dateiname)))
                                       .arg(double(v->p.x), 0, 'f', 2)
                                       .arg(double(v->p.y), 0, 'f', 2)
                                       .arg(double(v->p.z), 0, 'f', 2));
  if (o->LS3->Ankerpunkte)
    for (const auto& a : *o->LS3->Ankerpunkte)
      if (a) ListBoxAnker->addItem("Anker: " + QString::fromStdString(a->Beschreibung));
  // The list of animations may be null, which counts as 0.
  const size_t animationen = (o->LS3->Animationen ? o->LS3->Animationen->size() : 0);
  ListBoxAnker->addItem(QString("Animationen: %1").arg(animationen));
  ListBoxAnker->addItem(QString("Sounds: %1").arg(o->LS3->Sounds.size()));
  LabelStatus->setText(QString("%1 Subsets%2").arg(o->SubsetAnzahl()).arg(o->Geaendert ? ", geändert" : ""));
  // Measures the contents, so it has to come after the tree and both lists are filled.
  SubsetlisteBreitenAnpassen();
  Ansicht->update();
}

void TFormLandschaftEditor::SubsetlisteBreitenAnpassen() {
  // The lists widen to show their lines whole, up to half the window; beyond
  // that they scroll.
  int inhalt = TreeViewSubsets->header()->length();
  for (const QListWidget* l : {ListBoxVerknuepfungen, ListBoxAnker})
    inhalt = std::max(inhalt, static_cast<const QAbstractItemView*>(l)->sizeHintForColumn(0));
  ListeGanzZeigen(teiler_, *TreeViewSubsets, inhalt);
}

// The numbers come out in ascending order, and the list is empty when no file is open.
std::vector<int32_t> TFormLandschaftEditor::MarkierteSubsets() const {
  std::vector<int32_t> m;
  if (const TRovu3DRovuLS3Datei* o = Host.Objekt())
    for (size_t s = 0; s < o->SubsetMarkierungen.size(); ++s)
      if (o->SubsetMarkierungen[s]) m.push_back(int32_t(s));
  return m;
}

// Ticks the tree's row and leaves the object alone: setCheckState fires itemChanged, whose handler
// writes the mark, so tree and object stay in step.
void TFormLandschaftEditor::SubsetMarkieren(int32_t subset, bool an) {
  for (int i = 0; i < TreeViewSubsets->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = TreeViewSubsets->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toInt() == subset) item->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
  }
}

// Turns the remembered click into the point on its triangle, with the height there, and the corner
// nearest to it, both in world coordinates. False when no triangle is remembered or when the
// numbers no longer fit the mesh, as can happen after an edit.
bool TFormLandschaftEditor::Klickstelle(gfx::Vector3& punkt, gfx::Vector3& ecke) const {
  TRovu3DRovuLS3Datei* o = Host.Objekt();
  const TRovu3DMesh* mesh = o && KlickSubset >= 0 ? o->Subset(KlickSubset) : nullptr;
  if (!mesh || KlickDreieck < 0 || size_t(KlickDreieck) * 3 + 2 >= mesh->Indizes.size()) return false;
  TRovu3DVertexArray ecken;
  for (size_t k = 0; k < 3; ++k) {
    const uint16_t i = mesh->Indizes[size_t(KlickDreieck) * 3 + k];
    if (i >= mesh->Vertices.size()) return false;
    ecken.push_back(mesh->Vertices[i]);
    ecken.back().Position = gfx::transformCoord(ecken.back().Position, Host.Dateien()[0].Welt);
  }
  float s = 0, t = 0;
  DreiecksKoordinaten(ecken, KlickPunkt, s, t);
  // Starts at corner 0 and adds a share of two edges. With corners (0, 0, 0), (4, 0, 2) and (0, 4,
  // 4), s = 0.5 and t = 0.25 give (2, 1, 2), which is how the point gets its height.
  punkt = ecken[0].Position + (ecken[1].Position - ecken[0].Position) * s + (ecken[2].Position - ecken[0].Position) * t;
  ecke = ecken[0].Position;
  // Squared lengths order the corners just as well without a root; at equal distance the earlier
  // corner stays.
  for (const TRovu3DVertex& e : ecken)
    if (gfx::lengthSq(e.Position - punkt) < gfx::lengthSq(ecke - punkt)) ecke = e.Position;
  return true;
}

// A plain click first clears the triangle marks of all subsets; a click with Ctrl keeps them and
// switches only the triangle it hits.
void TFormLandschaftEditor::DreieckAnklicken(const gfx::Vector3& welt, bool dazu) {
  TRovu3DRovuLS3Datei* o = Host.Objekt();
  if (!o || !o->LS3) return;
  if (!dazu)
    for (TRovu3DMesh* m : o->LS3->Meshes)
      if (m) m->Schluessel.clear();
  int32_t s = -1, t = -1;
  if (Ansicht->DreieckSuchen(welt, s, t)) {
    KlickSubset = s;
    KlickDreieck = t;
    // Height 0, as the view delivered it; Klickstelle finds the height from the triangle later.
    KlickPunkt = welt;
    // A second Ctrl-click takes the mark away again.
    if (!o->SubsetSchluesselHinzufuegen(s, t)) {
      auto& marken = o->Subset(s)->Schluessel;
      marken.erase(std::remove(marken.begin(), marken.end(), t), marken.end());
    }
  } else {
    // Makes Klickstelle fail until a triangle is hit again, so no action works on an outdated
    // place.
    KlickSubset = -1;
  }
  Ansicht->update();
}

// Hands each vertex of the ticked subsets to `aendern` with its position relative to their common
// middle, moves it back and rebuilds the mesh. The function passed in can therefore turn or scale
// about the origin.
void TFormLandschaftEditor::Umformen(const std::function<void(TRovu3DVertex&)>& aendern) {
  TRovu3DRovuLS3Datei* o = Host.Objekt();
  if (!o) return;
  // About the middle of the marked subsets together, so that a house turns as one.
  gfx::Vector3 summe{};
  size_t n = 0;
  // Each vertex counts once, so this is the mean of the vertices and not the middle of their box:
  // x values of 0, 0, 0 and 4 give 1, not 2.
  for (int32_t s : MarkierteSubsets())
    for (const TRovu3DVertex& v : o->Subset(s)->Vertices) {
      summe = summe + v.Position;
      ++n;
    }
  // Nothing ticked, or only empty meshes: there is no middle, and the division below would be by
  // zero.
  if (n == 0) return;
  const gfx::Vector3 mitte = summe * (1.0f / float(n));
  for (int32_t s : MarkierteSubsets()) {
    TRovu3DMesh* m = o->Subset(s);
    // The changes are made on a copy and reach the mesh through MeshAufbauen, together with the
    // unchanged indices.
    TRovu3DVertexArray v = m->Vertices;
    for (TRovu3DVertex& e : v) {
      e.Position = e.Position - mitte;
      aendern(e);
      e.Position = e.Position + mitte;
    }
    o->MeshAufbauen(v, m->Indizes, s);
    o->Geaendert = true;
  }
  Fertig("Umgeformt");
}

void TFormLandschaftEditor::Fertig(const QString& was) {
  Auffrischen();
  // Comes after the refresh, which writes the plain text first and would erase the message
  // otherwise. The result reads like "Verschoben - 12 Subsets, geändert".
  LabelStatus->setText(was + " - " + LabelStatus->text());
}

void TFormLandschaftEditor::closeEvent(QCloseEvent* e) {
  // The question appears only when there are unsaved changes. Anything but Yes, closing the
  // question included, keeps the window open.
  if (Host.Geaendert() &&
      QMessageBox::question(this, windowTitle(), "Die Änderungen sind nicht gespeichert. Trotzdem schließen?",
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    e->ignore();
    return;
  }
  e->accept();
}
