/*
 * Builds the dialog that edits an ls3 file's links, mesh subsets, animations, anchor points and
 * sounds in grids, along with three smaller dialogs: an x/y question, a form for one link and a
 * form for an animation's key points. The grids hold the state being edited: row 0 carries the
 * headings, data begins in row 1, and cells are addressed by column number, so the order of the
 * headings binds the code that reads and writes them. Commands are actions, reached by button,
 * context menu or shortcut. Work beyond the grids goes through std::function members, which may be
 * empty and are tested before the call. The link form copies one grid row in, and copies it back
 * only when it ends with result 1.
 */
#include "models/ui/Ls3BearbeitenForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuNamensTabellen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/StringGridVk.h"
#include "foundation/ui/Zwischenablage.h"
#include "sound/ui/SoundBearbeitenFrame.h"

namespace {

// What a number column of the link grid, and its field in the link dialog,
// takes; none for the columns that hold no number. Distances, ranges and
// preloading cannot be negative; a radius of -1 or -2 has a meaning; a forced
// brightness lies in 0..1.
std::optional<TZahlenBereich> Ls3ZahlenBereich(int spalte) {
  // An untouched TZahlenBereich is the range for coordinates, angles and scales; the branches
  // below narrow only the ends they name.
  TZahlenBereich b;
  // Position and angles are six adjoining columns, so one test from X up to PhiX + 2 covers both
  // groups.
  if ((spalte >= Ls3Spalte::X && spalte < Ls3Spalte::PhiX + 3) || (spalte >= Ls3Spalte::SkalX && spalte < Ls3Spalte::SkalX + 3))
    return b;
  if (spalte == Ls3Spalte::Radius) b.Min = -2;
  else if (spalte == Ls3Spalte::SichtbarVon || spalte == Ls3Spalte::SichtbarBis || spalte == Ls3Spalte::Vorladen) b.Min = 0;
  else if (spalte == Ls3Spalte::Helligkeit) b.Min = 0, b.Max = 1;
  else return std::nullopt;
  return b;
}

// Four decimals with a point, whatever the system's locale: 1.5 becomes "1.5000". Cells written by
// code thus have the form that Wert reads again.
QString Zahl(double wert) { return QString::number(wert, 'f', 4); }
// The text is read in single precision and only then widened, so "0.1" is not exactly 0.1 as a
// double. Zahl's rounding to four decimals hides the difference when the value goes back into a
// cell.
double Wert(const QString& text) { return double(ReadSingle(text.toStdString())); }

// Makes a grid with the headings in row 0 from column 1 on; column 0 gets no heading, hence the
// one extra column. The default of two rows is the heading row and one blank row, the state that
// NeueZeile takes for an empty grid.
TStringGridVk* Raster(QWidget* eltern, const char* name, const QStringList& koepfe, int zeilen = 2) {
  auto* g = new TStringGridVk(eltern);
  g->setObjectName(name);
  g->SetColCount(int(koepfe.size()) + 1);
  g->SetRowCount(zeilen);
  for (int k = 0; k < koepfe.size(); ++k) g->SetCell(k + 1, 0, koepfe[int(k)]);
  return g;
}

// The button takes its text and its enabled state from the action, so enabling or disabling the
// action is enough to switch the button too. The action needs its object name beforehand, because
// the button's name is built from it: "ActionOK" would give "ButtonActionOK".
QToolButton* Knopf(QWidget* eltern, QAction* aktion) {
  auto* b = new QToolButton(eltern);
  b->setDefaultAction(aktion);
  b->setObjectName("Button" + aktion->objectName());
  return b;
}

// In-cell drop-down lists: a column of a grid offers one list's entries.
class TListenDelegate : public TStringGridDelegat {
 public:
  // The map leads from column number to list. The lists are held by pointer and not copied, so
  // they must outlive the delegate; the dialog passes its own members.
  TListenDelegate(TStringGridVk* gitter, std::map<int, const std::vector<std::string>*> listen)
      : TStringGridDelegat(*gitter), listen_(std::move(listen)) {}
  QWidget* createEditor(QWidget* eltern, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Columns without a list get the ordinary cell editor. The two methods below tell the cases
    // apart by the editor's type, not by the column.
    const auto l = listen_.find(index.column());
    if (l == listen_.end()) return QStyledItemDelegate::createEditor(eltern, option, index);
    auto* c = new QComboBox(eltern);
    for (const std::string& e : *l->second) c->addItem(QString::fromStdString(e));
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
      // The drop-down is not editable, so this selects the entry equal to the cell's text. A text
      // that is not in the list, such as that of a blank cell, leaves the first entry selected.
      c->setCurrentText(index.data().toString());
      // Opening the list at once saves the user a second click after the cell editor has appeared.
      c->showPopup();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
      // The cell receives the entry's text, not its index in the list.
      model->setData(index, c->currentText());
      return;
    }
    TStringGridDelegat::setModelData(editor, model, index);
  }

 private:
  std::map<int, const std::vector<std::string>*> listen_;
};

// A new row after the current one (after row 1 when there is none); the
// blank only row of an empty grid is used itself. It becomes the current row.
int NeueZeile(TStringGridVk& g) {
  // Two rows mean the heading and a single data row. Column 0 is left out of the blank test, so
  // content there does not make the row count as used.
  bool leer = g.GetRowCount() == 2;
  for (int k = 1; leer && k < g.columnCount(); ++k) leer = g.Cell(k, 1).isEmpty();
  // With row 2 current the new row goes below row 2. Without a current data row the maximum lifts
  // the position to 1, so nothing is inserted directly under the headings.
  const int z = leer ? 1 : g.ZeileEinfuegen(std::max(g.CurrentRow(), 1));
  // Changing the current cell fires currentCellChanged before the caller has filled the row, so
  // slots on that signal still see it blank.
  g.setCurrentCell(z, 1);
  return z;
}

// Edit triggers decide only which user input opens a cell editor, so code can go on filling the
// grid. The background colour shows the state: the given grey when locked, white when open.
void RasterNurLesen(TStringGridVk* g, bool nurLesen, const QColor& grau) {
  g->setEditTriggers(nurLesen ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  QPalette p = g->palette();
  p.setColor(QPalette::Base, nurLesen ? grau : QColor(Qt::white));
  g->setPalette(p);
}

// Gives the last extension only, with its dot and in capitals: "haus.lod.ls3" yields ".LS3", and a
// name without an extension yields an empty string. Callers therefore compare with ".LS3" and need
// not care how the user wrote it.
std::string EndungGross(const QString& datei) {
  return QString::fromStdString(std::filesystem::path(datei.toStdString()).extension().string())
      .toUpper()
      .toStdString();
}

}  // namespace

// Sets the dialog up in an order that later steps rely on: first the actions, since Knopf takes
// them, then the tabs with their grids, then delegates and number ranges, then the connections.
// The read-only state comes last because it touches both grids and actions.
TFormls3Bearbeiten::TFormls3Bearbeiten(QWidget* eltern) : QDialog(eltern) {
  setObjectName("Formls3Bearbeiten");
  setWindowTitle("ls3-Datei bearbeiten");
  // These three lists are members because the drop-down delegates set further down keep pointers
  // to them for as long as the grids are in use.
  AnkerKategorieListe(Kategorien);
  AnkerListe(Arten);
  AnimationsFunktionListe(AniFunktionen);

  ActionDateiHinzufuegen = Aktion("ActionDateiHinzufuegen", "Datei hinzufügen...");
  ActionDateiLoeschen = Aktion("ActionDateiLoeschen", "Datei löschen");
  ActionAlleLoeschen = Aktion("ActionAlleLoeschen", "Alle löschen");
  ActionDateiEinbinden = Aktion("ActionDateiEinbinden", "Datei bei OK einbinden");
  ActionAlleEinbinden = Aktion("ActionAlleEinbinden", "Alle bei OK einbinden");
  Action_SortierenDatei = Aktion("Action_SortierenDatei", "Sortieren nach Dateiname");
  Action_SortierenX = Aktion("Action_SortierenX", "Sortieren nach x-Koordinate");
  Action_SortierenY = Aktion("Action_SortierenY", "Sortieren nach y-Koordinate");
  Action_SortierenZ = Aktion("Action_SortierenZ", "Sortieren nach z-Koordinate");
  ActionNachOben = Aktion("ActionNachOben", "Nach oben");
  ActionNachUnten = Aktion("ActionNachUnten", "Nach unten");
  ActionVerknBearbeiten = Aktion("ActionVerknBearbeiten", "Verknüpfung bearbeiten...");
  ActionPunktKopieren = Aktion("ActionPunktKopieren", "Punkt kopieren");
  ActionPunktEinfuegen = Aktion("ActionPunktEinfuegen", "Punkt einfügen");
  ActionKOverschieben = Aktion("ActionKOverschieben", "Alle verschieben...");
  ActionXImport = Aktion("ActionXImport", ".x-Datei konvertieren...");
  ActionMeshBearbeiten = Aktion("ActionMeshBearbeiten", "Bearbeiten...");
  ActionMeshNachOben = Aktion("ActionMeshNachOben", "Nach oben");
  // The shortcut works from anywhere in the dialog because Aktion adds the action to the dialog
  // itself and not just to a button.
  ActionMeshNachOben->setShortcut(QKeySequence("Ctrl+O"));
  ActionMeshNachUnten = Aktion("ActionMeshNachUnten", "Nach unten");
  ActionMeshNachUnten->setShortcut(QKeySequence("Ctrl+U"));
  ActionAnimationNeueZeile = Aktion("ActionAnimationNeueZeile", "Neue Zeile");
  ActionAnimationNeueSpalte = Aktion("ActionAnimationNeueSpalte", "Neue Spalte");
  ActionAnimationZeileLoeschen = Aktion("ActionAnimationZeileLoeschen", "Zeile löschen");
  ActionMeshAnimation = Aktion("ActionMeshAnimation", "Bearbeiten...");
  ActionVerknAnimation = Aktion("ActionVerknAnimation", "Bearbeiten...");
  ActionMeshAnimationNeu = Aktion("ActionMeshAnimationNeu", "Neu");
  ActionVerknAnimationNeu = Aktion("ActionVerknAnimationNeu", "Neu");
  ActionMeshAnimationLoeschen = Aktion("ActionMeshAnimationLoeschen", "Löschen");
  ActionVerknAnimationLoeschen = Aktion("ActionVerknAnimationLoeschen", "Löschen");
  ActionAnkerNeu = Aktion("ActionAnkerNeu", "Neu");
  ActionAnkerLoeschen = Aktion("ActionAnkerLoeschen", "Löschen");
  ActionAnkerNachOben = Aktion("ActionAnkerNachOben", "Nach oben");
  ActionAnkerNachUnten = Aktion("ActionAnkerNachUnten", "Nach unten");
  ActionAnkerPunktKopieren = Aktion("ActionAnkerPunktKopieren", "Punkt kopieren");
  ActionAnkerPunktEinfuegen = Aktion("ActionAnkerPunktEinfuegen", "Punkt einfügen");
  ActionAnkerKopieren = Aktion("ActionAnkerKopieren", "Anker kopieren");
  ActionAnkerEinfuegen = Aktion("ActionAnkerEinfuegen", "Anker einfügen");
  ActionAnkerNeueDatei = Aktion("ActionAnkerNeueDatei", "Spalte für weitere Datei");
  ActionSoundNeu = Aktion("ActionSoundNeu", "Neu");
  ActionSoundLoeschen = Aktion("ActionSoundLoeschen", "Löschen");
  Action_DateiInfo = Aktion("Action_DateiInfo", "Datei-Information...");
  ActionDateiName = Aktion("ActionDateiName", "...");
  ActionOK = Aktion("ActionOK", "OK");
  ActionAbbrechen = Aktion("ActionAbbrechen", "Abbrechen");

  auto* haupt = new QVBoxLayout(this);
  Seiten = new QTabWidget(this);
  haupt->addWidget(Seiten);

  // "Geometrie"
  auto* geo = new QWidget(Seiten);
  auto* gl = new QVBoxLayout(geo);
  auto* nameZeile = new QHBoxLayout;
  LabeledEditVkDateiname = new TLabeledEditVk("Dateiname", geo);
  LabeledEditVkDateiname->setObjectName("LabeledEditVkDateiname");
  nameZeile->addWidget(LabeledEditVkDateiname->EditLabel());
  nameZeile->addWidget(LabeledEditVkDateiname);
  auto* nameKnopf = Knopf(geo, ActionDateiName);
  // An explicitly hidden widget stays hidden when its parent is shown, so the button does not
  // appear with the tab. ActionDateiName itself is connected all the same and can be triggered by
  // code.
  nameKnopf->hide();
  nameZeile->addWidget(nameKnopf);
  nameZeile->addWidget(Knopf(geo, Action_DateiInfo));
  gl->addLayout(nameZeile);
  // The order of these headings fixes the column numbers: "Datei" is 1, x, y, z are 2 to 4, the
  // angles 5 to 7, and "Einbinden" is 22. DateiZeileEinfuegen and the link form use the bare
  // numbers, so a heading put in between would shift them.
  StringGridVkVerknuepfungen =
      Raster(geo, "StringGridVkVerknuepfungen",
             {"Datei", "x", "y", "z", "phiX", "phiY", "phiZ", "LOD", "Radius [m]", "Sichtbar von", "Sichtbar bis",
              "Billboard", "Schreibschutz", "Skal. x", "Skal. y", "Skal. z", "Vorladen ab", "Kachel",
              "Detailkachel", "Helligkeit", "Gruppe", "Einbinden"});
  // The stretch factors share out the spare height: three parts to the links, two to the mesh
  // subsets.
  gl->addWidget(StringGridVkVerknuepfungen, 3);
  // Two rows of buttons: in one the dialog would be wider than a screen of
  // 1280 pixels.
  auto* linkKnoepfe = new QHBoxLayout;
  for (QAction* a : {ActionDateiHinzufuegen, ActionDateiLoeschen, ActionAlleLoeschen, ActionVerknBearbeiten,
                     ActionNachOben, ActionNachUnten})
    linkKnoepfe->addWidget(Knopf(geo, a));
  linkKnoepfe->addStretch();
  gl->addLayout(linkKnoepfe);
  auto* linkKnoepfe2 = new QHBoxLayout;
  for (QAction* a : {ActionDateiEinbinden, ActionAlleEinbinden, ActionKOverschieben, ActionPunktKopieren,
                     ActionPunktEinfuegen})
    linkKnoepfe2->addWidget(Knopf(geo, a));
  linkKnoepfe2->addStretch();
  gl->addLayout(linkKnoepfe2);
  // With this policy the grid's own actions form its context menu. The sort commands have no
  // buttons, so this menu is where the user finds them.
  StringGridVkVerknuepfungen->setContextMenuPolicy(Qt::ActionsContextMenu);
  StringGridVkVerknuepfungen->addActions({Action_SortierenDatei, Action_SortierenX, Action_SortierenY,
                                          Action_SortierenZ});
  gl->addWidget(new QLabel("Mesh-Subsets", geo));
  StringGridVkMeshes = Raster(geo, "StringGridVkMeshes", {"Mesh-Subset", "Dreiecke"});
  gl->addWidget(StringGridVkMeshes, 2);
  auto* meshKnoepfe = new QHBoxLayout;
  LabelDreiecke = new QLabel("Dreiecke: 0", geo);
  LabelDreiecke->setObjectName("LabelDreiecke");
  meshKnoepfe->addWidget(LabelDreiecke);
  for (QAction* a : {ActionMeshBearbeiten, ActionMeshNachOben, ActionMeshNachUnten, ActionXImport})
    meshKnoepfe->addWidget(Knopf(geo, a));
  meshKnoepfe->addStretch();
  gl->addLayout(meshKnoepfe);
  Seiten->addTab(geo, "Geometrie");

  // "Animation/Lampendimmung"
  auto* ani = new QWidget(Seiten);
  auto* al = new QGridLayout(ani);
  al->addWidget(new QLabel("Animationen", ani), 0, 0, 1, 2);
  // Two number columns are there from the start, as columns 4 and 5; ActionAnimationNeueSpalte
  // appends more with the same heading.
  StringGridVkAnimationen = Raster(ani, "StringGridVkAnimationen", {"Typ", "Name", "Loop", "Ani.Nr.", "Ani.Nr."});
  al->addWidget(StringGridVkAnimationen, 1, 0, 1, 2);
  auto* aniKnoepfe = new QHBoxLayout;
  for (QAction* a : {ActionAnimationNeueZeile, ActionAnimationNeueSpalte, ActionAnimationZeileLoeschen})
    aniKnoepfe->addWidget(Knopf(ani, a));
  aniKnoepfe->addStretch();
  al->addLayout(aniKnoepfe, 2, 0, 1, 2);
  al->addWidget(new QLabel("Verknüpfungs-Animationen", ani), 3, 0);
  al->addWidget(new QLabel("Mesh-Animationen", ani), 3, 1);
  StringGridVkVerknAnimation = Raster(ani, "StringGridVkVerknAnimation", {""});
  StringGridVkMeshAnimation = Raster(ani, "StringGridVkMeshAnimation", {""});
  al->addWidget(StringGridVkVerknAnimation, 4, 0);
  al->addWidget(StringGridVkMeshAnimation, 4, 1);
  auto* vk = new QHBoxLayout;
  for (QAction* a : {ActionVerknAnimation, ActionVerknAnimationNeu, ActionVerknAnimationLoeschen})
    vk->addWidget(Knopf(ani, a));
  auto* mk = new QHBoxLayout;
  for (QAction* a : {ActionMeshAnimation, ActionMeshAnimationNeu, ActionMeshAnimationLoeschen})
    mk->addWidget(Knopf(ani, a));
  al->addLayout(vk, 5, 0);
  al->addLayout(mk, 5, 1);
  Seiten->addTab(ani, "Animation/Lampendimmung");

  // "Ankerpunkte"
  auto* anker = new QWidget(Seiten);
  auto* ankl = new QVBoxLayout(anker);
  // x, y and z stand in columns 2 to 4 just as in the links grid, which lets PunktKopieren and
  // PunktEinfuegen serve both. The angles follow in 5 to 7 and "Typ" is 8, the column that gets
  // the drop-down list of Arten.
  StringGridVkAnker = Raster(anker, "StringGridVkAnker",
                             {"Kategorie", "x", "y", "z", "phi-x", "phi-y", "phi-z", "Typ", "Beschreibung", "Dateien"});
  ankl->addWidget(StringGridVkAnker);
  auto* ankerKnoepfe = new QHBoxLayout;
  for (QAction* a : {ActionAnkerNeu, ActionAnkerLoeschen, ActionAnkerNachOben, ActionAnkerNachUnten,
                     ActionAnkerPunktKopieren, ActionAnkerPunktEinfuegen, ActionAnkerKopieren, ActionAnkerEinfuegen,
                     ActionAnkerNeueDatei})
    ankerKnoepfe->addWidget(Knopf(anker, a));
  ankerKnoepfe->addStretch();
  ankl->addLayout(ankerKnoepfe);
  Seiten->addTab(anker, "Ankerpunkte");

  // "3D-Sounds", hidden
  auto* sounds = new QWidget(Seiten);
  auto* sl = new QVBoxLayout(sounds);
  StringGridVkSounds = Raster(sounds, "StringGridVkSounds", {"", "Sound"});
  sl->addWidget(StringGridVkSounds);
  auto* soundKnoepfe = new QHBoxLayout;
  soundKnoepfe->addWidget(Knopf(sounds, ActionSoundNeu));
  soundKnoepfe->addWidget(Knopf(sounds, ActionSoundLoeschen));
  soundKnoepfe->addStretch();
  sl->addLayout(soundKnoepfe);
  FrameSound = new TFrameSoundBearbeiten(sounds);
  FrameSound->setObjectName("FrameSoundBearbeiten");
  FrameSound->setEnabled(false);
  // Row 0 is the heading, so the callback gets the row less one, an index that starts at 0.
  // Without a chosen sound row the index is negative.
  FrameSound->Geaendert = [this] {
    if (SoundGeaendert) SoundGeaendert(StringGridVkSounds->CurrentRow() - 1);
  };
  sl->addWidget(FrameSound);
  Seiten->addTab(sounds, "3D-Sounds");
  // The 3 is this tab's place among the tabs added above, counted from 0. A new tab in front of it
  // would need a new number here.
  Seiten->setTabVisible(3, false);

  auto* unten = new QHBoxLayout;
  unten->addStretch();
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ButtonOK");
  auto* abbrechen = new QPushButton("Abbrechen", this);
  abbrechen->setObjectName("ButtonAbbrechen");
  // OK and Abbrechen only trigger their actions, so a call of the action by other means runs the
  // same checks and ends the dialog in the same way.
  connect(ok, &QPushButton::clicked, ActionOK, &QAction::trigger);
  connect(abbrechen, &QPushButton::clicked, ActionAbbrechen, &QAction::trigger);
  // A QPushButton does not follow an action's state by itself, unlike the tool buttons made by
  // Knopf. This copies it, so that NurLesenSetzen also greys out OK when it disables ActionOK.
  connect(ActionOK, &QAction::changed, ok, [ok, this] { ok->setEnabled(ActionOK->isEnabled()); });
  unten->addWidget(ok);
  unten->addWidget(abbrechen);
  haupt->addLayout(unten);

  // The keys are column numbers: 1 is "Kategorie" and 8 is "Typ" in the anchor grid, and 1 is
  // "Typ" in the animation grid.
  StringGridVkAnker->setItemDelegate(new TListenDelegate(StringGridVkAnker, {{1, &Kategorien}, {8, &Arten}}));
  StringGridVkAnimationen->setItemDelegate(new TListenDelegate(StringGridVkAnimationen, {{1, &AniFunktionen}}));
  // The cells that hold numbers take nothing else.
  const TZahlenBereich zahl;
  TZahlenBereich ganz;
  ganz.Ganz = true;
  TStringGridVk& v = *StringGridVkVerknuepfungen;
  // The grid takes its ranges from the same function as the link form, so a value accepted in one
  // place is accepted in the other. Columns for which it returns nothing keep free text.
  for (int spalte = 0; spalte < Ls3Spalte::Anzahl; ++spalte) {
    if (const std::optional<TZahlenBereich> b = Ls3ZahlenBereich(spalte)) v.ZahlenSpalten(spalte, spalte, *b);
  }
  // Columns 2 to 7 are the position and the three angles.
  StringGridVkAnker->ZahlenSpalten(2, 7, zahl);
  // Animation numbers stand from the fourth column on, as many as there are.
  StringGridVkAnimationen->ZahlenSpalten(4, 255, ganz);

  // The actions.
  TStringGridVk* links = StringGridVkVerknuepfungen;
  connect(ActionDateiHinzufuegen, &QAction::triggered, this, [this] {
    if (!DateienWaehlen) return;
    // Several files keep the order in which they were chosen: NeueZeile inserts below the current
    // row and makes the new row current, so the next file goes below the one before.
    for (const std::string& d : DateienWaehlen("Datei hinzufügen", true))
      DateiZeileEinfuegen(QString::fromStdString(DateinameAnzeigen(d)));
  });
  connect(ActionDateiLoeschen, &QAction::triggered, this, [links] { links->ZeileLoeschen(-1); });
  connect(ActionAlleLoeschen, &QAction::triggered, this, [links] {
    // Cutting down to two rows still leaves the first data row with its content, which is why it
    // is cleared separately. The result is the blank single row that NeueZeile will use again.
    links->SetRowCount(2);
    links->ZeileLeeren(1);
  });
  connect(ActionDateiEinbinden, &QAction::triggered, this, [links] {
    const int z = links->CurrentRow();
    if (z < 1) return;
    // The mark is the word itself or an empty cell, not "1" and "0" as in the other yes/no
    // columns. The link form compares with exactly this word.
    links->SetCell(Ls3Spalte::Einbinden, z, links->Cell(Ls3Spalte::Einbinden, z).isEmpty() ? "Einbinden" : "");
  });
  connect(ActionAlleEinbinden, &QAction::triggered, this, [links] {
    for (int z = 1; z < links->GetRowCount(); ++z)
      links->SetCell(Ls3Spalte::Einbinden, z, links->Cell(Ls3Spalte::Einbinden, z).isEmpty() ? "Einbinden" : "");
  });
  connect(Action_SortierenDatei, &QAction::triggered, this, [links] { links->Sortieren(1, false); });
  connect(Action_SortierenX, &QAction::triggered, this, [links] { links->Sortieren(2, true); });
  connect(Action_SortierenY, &QAction::triggered, this, [links] { links->Sortieren(3, true); });
  connect(Action_SortierenZ, &QAction::triggered, this, [links] { links->Sortieren(4, true); });
  connect(ActionNachOben, &QAction::triggered, this, [links] { links->ZeileNachOben(-1); });
  connect(ActionNachUnten, &QAction::triggered, this, [links] { links->ZeileNachUnten(-1); });
  connect(ActionVerknBearbeiten, &QAction::triggered, this, [this] { VerknuepfungBearbeiten(); });
  connect(links, &QTableWidget::cellDoubleClicked, this, [this] { VerknuepfungBearbeiten(); });
  // Whether a file can be embedded depends on the current row, so the action is checked again
  // whenever the selection moves.
  connect(links, &QTableWidget::currentCellChanged, this, [this] { EinbindenPruefen(); });
  connect(ActionPunktKopieren, &QAction::triggered, this, [this] { PunktKopieren(*StringGridVkVerknuepfungen); });
  connect(ActionPunktEinfuegen, &QAction::triggered, this, [this] { PunktEinfuegen(*StringGridVkVerknuepfungen); });
  connect(ActionKOverschieben, &QAction::triggered, this, [this] { Verschieben(); });
  connect(ActionXImport, &QAction::triggered, this, [this] {
    if (!DateienWaehlen || !XImportieren) return;
    // With false as second argument at most one name comes back, and an empty list means that the
    // user cancelled.
    const auto dateien = DateienWaehlen(".x-Datei konvertieren", false);
    if (!dateien.empty()) XImportieren(dateien.front());
  });
  // Shared by the button and the double click. The subset's number is read from column 0 of the
  // row and not derived from the row's position, since rows can be moved up and down. The callback
  // is tested first, so without one the user is not asked to choose a row. nurLesen_ is read at
  // the time of the call and passed on.
  auto meshBearbeiten = [this] {
    const int z = StringGridVkMeshes->CurrentRow();
    if (SubsetBearbeiten && ZeileGewaehlt(z - 1))
      SubsetBearbeiten(ReadInteger(StringGridVkMeshes->Cell(0, z).toStdString()), nurLesen_);
  };
  connect(ActionMeshBearbeiten, &QAction::triggered, this, meshBearbeiten);
  connect(StringGridVkMeshes, &QTableWidget::cellDoubleClicked, this, meshBearbeiten);
  connect(ActionMeshNachOben, &QAction::triggered, this, [this] { StringGridVkMeshes->ZeileNachOben(-1); });
  connect(ActionMeshNachUnten, &QAction::triggered, this, [this] { StringGridVkMeshes->ZeileNachUnten(-1); });
  connect(ActionAnimationNeueZeile, &QAction::triggered, this, [this] { NeueZeile(*StringGridVkAnimationen); });
  connect(ActionAnimationNeueSpalte, &QAction::triggered, this, [this] {
    auto* g = StringGridVkAnimationen;
    g->SetColCount(g->columnCount() + 1);
    g->SetCell(g->columnCount() - 1, 0, "Ani.Nr.");
  });
  connect(ActionAnimationZeileLoeschen, &QAction::triggered, this, [this] { StringGridVkAnimationen->ZeileLoeschen(-1); });
  // One routine for both animation grids: verkn picks the links' or the meshes' grid, and art is 0
  // to edit, 1 to create and 2 to delete. Editing and deleting need a chosen row, creating does
  // not. The double click comes here directly and not through the action, so it still opens an
  // animation, with nurLesen_ passed along, when NurLesenSetzen has disabled the edit actions.
  auto aniAktion = [this](bool verkn, int art) {
    TStringGridVk* g = verkn ? StringGridVkVerknAnimation : StringGridVkMeshAnimation;
    const int index = g->CurrentRow() - 1;
    if (art == 0) {
      if (AnimationBearbeiten && ZeileGewaehlt(index)) AnimationBearbeiten(verkn, index, nurLesen_);
    } else if (art == 1) {
      if (AnimationNeu) AnimationNeu(verkn);
    } else {
      if (AnimationLoeschen && ZeileGewaehlt(index)) AnimationLoeschen(verkn, index);
    }
    // Refilling comes after the callback so that the grids show what it changed. It happens for
    // every art, even if no row was chosen.
    if (AnimationsGridsFuellen) AnimationsGridsFuellen();
  };
  connect(ActionVerknAnimation, &QAction::triggered, this, [aniAktion] { aniAktion(true, 0); });
  connect(ActionMeshAnimation, &QAction::triggered, this, [aniAktion] { aniAktion(false, 0); });
  connect(StringGridVkVerknAnimation, &QTableWidget::cellDoubleClicked, this, [aniAktion] { aniAktion(true, 0); });
  connect(StringGridVkMeshAnimation, &QTableWidget::cellDoubleClicked, this, [aniAktion] { aniAktion(false, 0); });
  connect(ActionVerknAnimationNeu, &QAction::triggered, this, [aniAktion] { aniAktion(true, 1); });
  connect(ActionMeshAnimationNeu, &QAction::triggered, this, [aniAktion] { aniAktion(false, 1); });
  connect(ActionVerknAnimationLoeschen, &QAction::triggered, this, [aniAktion] { aniAktion(true, 2); });
  connect(ActionMeshAnimationLoeschen, &QAction::triggered, this, [aniAktion] { aniAktion(false, 2); });
  connect(ActionAnkerNeu, &QAction::triggered, this, [this] {
    const int z = NeueZeile(*StringGridVkAnker);
    for (int k = 2; k <= 5; ++k) StringGridVkAnker->SetCell(k, z, "0");
  });
  connect(ActionAnkerLoeschen, &QAction::triggered, this, [this] { StringGridVkAnker->ZeileLoeschen(-1); });
  connect(ActionAnkerNachOben, &QAction::triggered, this, [this] { StringGridVkAnker->ZeileNachOben(-1); });
  connect(ActionAnkerNachUnten, &QAction::triggered, this, [this] { StringGridVkAnker->ZeileNachUnten(-1); });
  connect(ActionAnkerPunktKopieren, &QAction::triggered, this, [this] { PunktKopieren(*StringGridVkAnker); });
  connect(ActionAnkerPunktEinfuegen, &QAction::triggered, this, [this] { PunktEinfuegen(*StringGridVkAnker); });
  connect(ActionAnkerKopieren, &QAction::triggered, this, [this] { AnkerKopieren(); });
  connect(ActionAnkerEinfuegen, &QAction::triggered, this, [this] { AnkerEinfuegen(); });
  connect(ActionAnkerNeueDatei, &QAction::triggered, this, [this] {
    // The column count includes column 0, so after the increase the new column's number is the
    // count less one.
    StringGridVkAnker->SetColCount(StringGridVkAnker->columnCount() + 1);
    StringGridVkAnker->SetCell(StringGridVkAnker->columnCount() - 1, 0, "Dateien");
  });
  connect(ActionSoundNeu, &QAction::triggered, this, [this] {
    if (SoundNeu) SoundNeu();
  });
  connect(ActionSoundLoeschen, &QAction::triggered, this, [this] {
    if (SoundLoeschen) SoundLoeschen();
  });
  // SoundWaehlen must be ready for negative indexes: the heading row gives -1, and a grid that has
  // lost its current cell gives -2.
  connect(StringGridVkSounds, &QTableWidget::currentCellChanged, this, [this](int zeile) {
    if (SoundWaehlen) SoundWaehlen(zeile - 1);
  });
  connect(Action_DateiInfo, &QAction::triggered, this, [this] {
    if (DateiInfo) DateiInfo();
  });
  connect(ActionDateiName, &QAction::triggered, this, [this] {
    if (!DateienWaehlen) return;
    const auto d = DateienWaehlen("Dateiname", false);
    if (!d.empty()) LabeledEditVkDateiname->SetDateiname(d.front());
  });
  connect(ActionOK, &QAction::triggered, this, [this] {
    // OK keeps only whole rows: one the user began but left without its key
    // cells is refused here, while it can still be filled in.
    if (!StringGridVkVerknuepfungen->ZeilenVollstaendig({Ls3Spalte::Datei}, "Verknüpfte Dateien") ||
        !StringGridVkAnker->ZeilenVollstaendig({1, 2, 3, 4}, "Ankerpunkte") ||
        !StringGridVkAnimationen->ZeilenVollstaendig({1}, "Animationen"))
      return;
    // OK ends with 1 and Abbrechen with 2, while Escape or closing the window gives Qt's 0. A
    // caller should therefore test for 1 and not for "not 0".
    done(1);
  });
  // Cancelling skips the check for whole rows, so a half-filled row does not hold the user in the
  // dialog.
  connect(ActionAbbrechen, &QAction::triggered, this, [this] { done(2); });

  // Files are chosen below the data folder and named relative to it.
  DateienWaehlen = [this](const QString& titel, bool mehrere) {
    const QString ordner = QString::fromStdString(Datenverzeichnis);
    const QString filter = "3D-Dateien (*.ls3 *.x *.lod.ls3 *.link.txt);;Alle (*)";
    // The single choice is put into a list of one so that both cases share the loop below.
    // Cancelling it gives one empty string, which the loop drops; cancelling the multiple choice
    // gives an empty list anyway.
    const QStringList pfade = mehrere ? QFileDialog::getOpenFileNames(this, titel, ordner, filter)
                                      : QStringList{QFileDialog::getOpenFileName(this, titel, ordner, filter)};
    std::vector<std::string> namen;
    for (const QString& p : pfade)
      if (!p.isEmpty()) namen.push_back(DatenordnerRelativ(p.toStdString()));
    return namen;
  };
  resize(1000, 700);
  // Sets the edit triggers and the background of the grids for editing. It must run after the
  // grids and actions exist, since it goes through their pointers.
  NurLesenSetzen(false);
  // No link is current yet, so there is nothing to embed; EinbindenPruefen enables the action once
  // an .ls3 row is chosen.
  ActionDateiEinbinden->setEnabled(false);
}

// The dialog owns the action as its parent. Adding it to the dialog as well makes its shortcut
// work there, and the object name is what Knopf builds the button's name from.
QAction* TFormls3Bearbeiten::Aktion(const char* name, const QString& text) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  addAction(a);
  return a;
}

// Takes an index that starts at 0, that is the grid row less one, so both the heading row and no
// row at all come out negative. On failure it tells the user itself, and the caller just stops.
bool TFormls3Bearbeiten::ZeileGewaehlt(int index) {
  if (index >= 0) return true;
  MeldungAusgeben("", "Bitte zuerst eine Zeile wählen.", 2);
  return false;
}

// Works in both directions and can be called again at any time. The flag is kept because the
// subset, animation and link editors opened later are given it. Disabling ActionOK also disables
// the OK button through its changed signal.
void TFormls3Bearbeiten::NurLesenSetzen(bool nurLesen) {
  nurLesen_ = nurLesen;
  const QColor grau = palette().color(QPalette::Button);
  for (TStringGridVk* g : {StringGridVkVerknuepfungen, StringGridVkMeshes, StringGridVkAnker, StringGridVkAnimationen,
                           StringGridVkVerknAnimation, StringGridVkMeshAnimation})
    RasterNurLesen(g, nurLesen, grau);
  for (QAction* a : {ActionDateiName, ActionOK, ActionDateiHinzufuegen, ActionDateiLoeschen, ActionAnimationNeueZeile,
                     ActionAnimationNeueSpalte, ActionAnimationZeileLoeschen, ActionMeshAnimationNeu,
                     ActionVerknAnimationNeu, ActionMeshAnimationLoeschen, ActionVerknAnimationLoeschen,
                     ActionMeshAnimation, ActionVerknAnimation})
    a->setEnabled(!nurLesen);
}

// Adds a link with standard values: position and angles 0, radius 1, visible from 0 to 1000,
// preloading factor 1. LOD "1" is read as a binary number, so the link form shows it as the last
// of its four steps ticked. Columns not in the table, such as the scales, the forced brightness
// and the group, are not set here.
void TFormls3Bearbeiten::DateiZeileEinfuegen(const QString& datei) {
  TStringGridVk* g = StringGridVkVerknuepfungen;
  const int z = NeueZeile(*g);
  g->SetCell(Ls3Spalte::Datei, z, datei);
  const std::pair<int, const char*> vorgaben[] = {{2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "0"}, {7, "0"},
                                                  {8, "1"}, {9, "1"}, {10, "0"}, {11, "1000"}, {12, "0"},
                                                  {17, "1"}, {18, "0"}, {19, "0"}};
  for (const auto& [spalte, text] : vorgaben) g->SetCell(spalte, z, text);
  g->setCurrentCell(z, Ls3Spalte::Datei);
  // The selection signal cannot do this: NeueZeile made the cell current while the file name was
  // still missing, and choosing the same cell again fires nothing. Without this call the action
  // would keep the state found for the blank row.
  EinbindenPruefen();
}

void TFormls3Bearbeiten::EinbindenPruefen() {
  const int z = StringGridVkVerknuepfungen->CurrentRow();
  // The row is tested first, so that the heading's text is not taken for a file name. Names such
  // as "haus.lod.ls3" pass too, since only the last extension counts.
  ActionDateiEinbinden->setEnabled(
      z >= 1 && EndungGross(StringGridVkVerknuepfungen->Cell(Ls3Spalte::Datei, z)) == ".LS3");
}

// Adds one offset to the x and y of the links and leaves z alone. With dx = 3 a cell "12.5"
// becomes "15.5000", so moved cells end up with four decimals.
void TFormls3Bearbeiten::Verschieben() {
  TFormKOAbfrage ko(this);
  // An offset is a difference between two places, so the choice between UTM and module coordinates
  // has no meaning here.
  ko.RadioGroupArt->hide();
  if (ko.exec() != QDialog::Accepted) return;
  const double dx = Wert(ko.LabeledEditVkx->text()), dy = Wert(ko.LabeledEditVky->text());
  TStringGridVk* g = StringGridVkVerknuepfungen;
  for (int z = 1; z < g->GetRowCount(); ++z) {
    // A row without a file stays as it is. Numbers written into the blank row of an empty grid
    // would make NeueZeile treat it as used, and OK would then refuse it for its missing file
    // name.
    if (g->Cell(Ls3Spalte::Datei, z).isEmpty()) continue;
    g->SetCell(2, z, Zahl(Wert(g->Cell(2, z)) + dx));
    g->SetCell(3, z, Zahl(Wert(g->Cell(3, z)) + dy));
  }
}

// Opens the form on the current row and writes back only on result 1, so cancelling leaves the
// grid as it was. The form is modal, and the row number taken at the start is used again for
// writing.
void TFormls3Bearbeiten::VerknuepfungBearbeiten() {
  const int z = StringGridVkVerknuepfungen->CurrentRow();
  if (z < 1) return;
  TFormls3VerknBearbeiten d(this);
  // Hands the main dialog's file chooser on to the form. An empty string stands for "cancelled" or
  // "no chooser", and the form then keeps its old file name.
  d.DateiWaehlen = [this] {
    const auto dateien = DateienWaehlen ? DateienWaehlen("Datei", false) : std::vector<std::string>{};
    return dateien.empty() ? std::string() : dateien.front();
  };
  d.Fuellen(*StringGridVkVerknuepfungen, z);
  // This must follow Fuellen, which enables or disables the "Einbinden" box by the file's
  // extension. In the other order Fuellen could open the box again in a read-only form.
  d.NurLesenSetzen(nurLesen_);
  if (d.exec() == 1) d.Zurueckschreiben(*StringGridVkVerknuepfungen, z);
}

// Serves the links and the anchor grid alike, since both keep x, y and z in columns 2 to 4.
// Without a current data row it does nothing and leaves the clipboard as it is.
void TFormls3Bearbeiten::PunktKopieren(TStringGridVk& g) {
  const int z = g.CurrentRow();
  if (z < 1) return;
  VektorKopieren({float(Wert(g.Cell(2, z))), float(Wert(g.Cell(3, z))), float(Wert(g.Cell(4, z)))});
}

void TFormls3Bearbeiten::PunktEinfuegen(TStringGridVk& g) {
  const int z = g.CurrentRow();
  platform::gfx::Vector3 v;
  // The row is checked before the clipboard is read. If that yields no vector, the function
  // returns before the first SetCell, so a point is not pasted in part.
  if (z < 1 || !VektorEinfuegen(v)) return;
  g.SetCell(2, z, Zahl(double(v.x)));
  g.SetCell(3, z, Zahl(double(v.y)));
  g.SetCell(4, z, Zahl(double(v.z)));
}

// Copies position and angles, columns 2 to 7, of the current anchor. Category, type, description
// and files are not included.
void TFormls3Bearbeiten::AnkerKopieren() {
  TStringGridVk& g = *StringGridVkAnker;
  const int z = g.CurrentRow();
  if (z < 1) return;
  auto w = [&](int k) { return float(Wert(g.Cell(k, z))); };
  PositionKopieren({w(2), w(3), w(4), w(5), w(6), w(7)});
}

void TFormls3Bearbeiten::AnkerEinfuegen() {
  TStringGridVk& g = *StringGridVkAnker;
  const int z = g.CurrentRow();
  TPositionWinkel p;
  if (z < 1 || !PositionEinfuegen(p)) return;
  // The order must match the columns, because w[k] goes to column k + 2: x to 2 and phiz to 7. The
  // anchor's other cells keep their content.
  const float w[6] = {p.x, p.y, p.z, p.phix, p.phiy, p.phiz};
  for (int k = 0; k < 6; ++k) g.SetCell(k + 2, z, Zahl(double(w[k])));
}

// Asks for an x/y pair. It stores no result of its own: after exec returns Accepted the caller
// reads the two fields, so the dialog object must still exist at that point.
TFormKOAbfrage::TFormKOAbfrage(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormKOAbfrage");
  setWindowTitle("Koordinaten");
  auto* l = new QFormLayout(this);
  LabeledEditVkx = new TLabeledEditVk("x [m]", this);
  LabeledEditVkx->setObjectName("LabeledEditVkx");
  LabeledEditVkx->setText("0");
  LabeledEditVky = new TLabeledEditVk("y [m]", this);
  LabeledEditVky->setObjectName("LabeledEditVky");
  LabeledEditVky->setText("0");
  l->addRow(LabeledEditVkx->EditLabel(), LabeledEditVkx);
  l->addRow(LabeledEditVky->EditLabel(), LabeledEditVky);
  // A drop-down list despite its name; index 0 is UTM and index 1 the module coordinate. Callers
  // that need no such choice hide it.
  RadioGroupArt = new QComboBox(this);
  RadioGroupArt->setObjectName("RadioGroupArt");
  RadioGroupArt->addItems({"UTM-Koordinate", "Modulkoordinate"});
  l->addRow("x-, y-Angabe ist", RadioGroupArt);
  auto* kopieren = new QPushButton("Kopieren", this);
  auto* einfuegen = new QPushButton("Einfügen", this);
  connect(kopieren, &QPushButton::clicked, this, [this] {
    // The clipboard form has three components and the dialog only two fields, so z is copied as 0.
    // In the other direction the z of a pasted vector is dropped.
    VektorKopieren({float(Wert(LabeledEditVkx->text())), float(Wert(LabeledEditVky->text())), 0});
  });
  connect(einfuegen, &QPushButton::clicked, this, [this] {
    platform::gfx::Vector3 v;
    if (!VektorEinfuegen(v)) return;
    LabeledEditVkx->setText(Zahl(double(v.x)));
    LabeledEditVky->setText(Zahl(double(v.y)));
  });
  l->addRow(kopieren, einfuegen);
  auto* knoepfe = new QDialogButtonBox(this);
  ButtonOK = knoepfe->addButton("OK", QDialogButtonBox::AcceptRole);
  ButtonOK->setObjectName("ButtonOK");
  knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  l->addRow(knoepfe);
  FormularSkalieren(this, 0);
}

// Builds the form for one row of the links grid. Edits and Haken are indexed by the grid's column
// number and stay null where a column is shown by another kind of control. Fuellen and
// Zurueckschreiben can thus run over the arrays without a second table, but must test for null.
TFormls3VerknBearbeiten::TFormls3VerknBearbeiten(QWidget* eltern) : QDialog(eltern) {
  setObjectName("Formls3VerknBearbeiten");
  setWindowTitle("Verknüpfung bearbeiten");
  auto* l = new QFormLayout(this);
  // The numbers are columns of the links grid. The gaps are filled elsewhere: 8 by the LOD list,
  // 12, 13, 18, 19 and 22 by the check boxes, and 21 by the group box.
  const std::pair<int, const char*> edits[] = {
      {1, "Datei"}, {2, "x [m]"}, {3, "y [m]"}, {4, "z [m]"}, {5, "phi x [°]"}, {6, "phi y [°]"}, {7, "phi z [°]"},
      {9, "Radius des Objekts [m]"}, {10, "Sichtbar von [m]"}, {11, "Sichtbar bis [m]"},
      {14, "Skalierung x [+/- %]"}, {15, "Skalierung y [+/- %]"}, {16, "Skalierung z [+/- %]"},
      {17, "Vorladen ab [Faktor]"}, {20, "Helligkeit erzwingen [0...1]"}};
  for (const auto& [spalte, text] : edits) {
    auto* e = new TLabeledEditVk(text, this);
    e->setObjectName(QString("LabeledEditVk%1").arg(spalte));
    // The number fields take what their column of the grid takes.
    if (const std::optional<TZahlenBereich> b = Ls3ZahlenBereich(spalte)) {
      e->SetSingle(0);
      e->Bereich(b->Min, b->Max);
    }
    e->EditLabel()->setBuddy(e);
    Edits[size_t(spalte)] = e;
    l->addRow(e->EditLabel(), e);
  }
  // Replaces the numbered name that the loop gave to column 1's field.
  Edits[1]->setObjectName("LabeledEditVkDatei");
  // Typing does not change these three; the links grid edits them.
  for (int spalte : {Ls3Spalte::Vorladen, Ls3Spalte::SichtbarVon, Ls3Spalte::SichtbarBis})
    Edits[size_t(spalte)]->setReadOnly(true);
  ButtonDatei = new QPushButton("...", this);
  ButtonDatei->setObjectName("ButtonDatei");
  connect(ButtonDatei, &QPushButton::clicked, this, [this] {
    const std::string d = DateiWaehlen ? DateiWaehlen() : std::string();
    // A cancelled choice gives an empty string and leaves the present name in place.
    if (!d.empty()) Edits[1]->setText(QString::fromStdString(DateinameAnzeigen(d)));
  });
  l->addRow("", ButtonDatei);
  SpeedButtonPktKopieren = new QPushButton("Position kopieren", this);
  SpeedButtonPktEinfuegen = new QPushButton("Position einfügen", this);
  SpeedButtonPhiKopieren = new QPushButton("Winkel kopieren", this);
  SpeedButtonPhiEinfuegen = new QPushButton("Winkel einfügen", this);
  // Takes the first of three adjoining columns, so the same code copies the position (2 to 4) and
  // the angles (5 to 7). Nothing passed to the clipboard tells the two apart, so copied angles can
  // also be pasted as a position.
  auto vektorKopieren = [this](int spalte) {
    VektorKopieren({float(Wert(Edits[size_t(spalte)]->text())), float(Wert(Edits[size_t(spalte) + 1]->text())),
                    float(Wert(Edits[size_t(spalte) + 2]->text()))});
  };
  auto vektorEinfuegen = [this](int spalte) {
    platform::gfx::Vector3 v;
    if (!VektorEinfuegen(v)) return;
    Edits[size_t(spalte)]->setText(Zahl(double(v.x)));
    Edits[size_t(spalte) + 1]->setText(Zahl(double(v.y)));
    Edits[size_t(spalte) + 2]->setText(Zahl(double(v.z)));
  };
  connect(SpeedButtonPktKopieren, &QPushButton::clicked, this, [vektorKopieren] { vektorKopieren(Ls3Spalte::X); });
  connect(SpeedButtonPhiKopieren, &QPushButton::clicked, this, [vektorKopieren] { vektorKopieren(Ls3Spalte::PhiX); });
  connect(SpeedButtonPktEinfuegen, &QPushButton::clicked, this, [vektorEinfuegen] { vektorEinfuegen(Ls3Spalte::X); });
  connect(SpeedButtonPhiEinfuegen, &QPushButton::clicked, this,
          [vektorEinfuegen] { vektorEinfuegen(Ls3Spalte::PhiX); });
  auto* zwischenablage = new QHBoxLayout;
  for (QPushButton* b : {SpeedButtonPktKopieren, SpeedButtonPktEinfuegen, SpeedButtonPhiKopieren, SpeedButtonPhiEinfuegen})
    zwischenablage->addWidget(b);
  l->addRow(zwischenablage);
  CheckListBoxLOD = new QListWidget(this);
  CheckListBoxLOD->setObjectName("CheckListBoxLOD");
  // Fuellen and Zurueckschreiben address the items 0 to 3 without a test, so LODStufen needs at
  // least four entries. Their order is the order of the digits in the grid's LOD cell.
  for (const auto& name : LODStufen) {
    auto* item = new QListWidgetItem(QString::fromUtf8(name.data(), qsizetype(name.size())), CheckListBoxLOD);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  l->addRow("LOD", CheckListBoxLOD);
  const std::pair<int, const char*> haken[] = {
      {12, "Billboard"}, {13, "Schreibschutz"}, {18, "Kachel"}, {19, "Detailkachel"}, {22, "Einbinden"}};
  for (const auto& [spalte, text] : haken) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString("CheckBox%1").arg(text));
    Haken[size_t(spalte)] = c;
    l->addRow(c);
  }
  ComboBoxVkGruppe = new QComboBox(this);
  ComboBoxVkGruppe->setObjectName("ComboBoxVkGruppe");
  // Editable so that a new group can be typed, and so that Fuellen can show a group that is not
  // among the listed ones.
  ComboBoxVkGruppe->setEditable(true);
  // Without scene settings the list just stays empty, and the group can still be typed.
  if (const TRovuD3DEinstellungen* e = SzenenEinstellungen()) {
    std::vector<std::string> gruppen;
    e->GruppenAuflisten(gruppen);
    for (const std::string& g : gruppen) ComboBoxVkGruppe->addItem(QString::fromStdString(g));
  }
  l->addRow("Gruppe", ComboBoxVkGruppe);
  SpeedButton180Grad = new QPushButton("+180°", this);
  SpeedButton180Grad->setObjectName("SpeedButton180Grad");
  connect(SpeedButton180Grad, &QPushButton::clicked, this,
          [this] { Edits[7]->setText(Zahl(Wert(Edits[7]->text()) + 180.0)); });
  l->addRow(SpeedButton180Grad);
  auto* knoepfe = new QDialogButtonBox(this);
  ButtonOK = knoepfe->addButton("OK", QDialogButtonBox::AcceptRole);
  ButtonOK->setObjectName("ButtonOK");
  knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
    // A field with an unacceptable number keeps the form open. Only a form that passes ends with
    // 1, the result on which the caller writes back.
    if (ZahlenfelderPruefen(this)) done(1);
  });
  connect(knoepfe, &QDialogButtonBox::rejected, this, [this] { done(2); });
  l->addRow(knoepfe);
  FormularSkalieren(this, 3);
}

// Copies one grid row into the controls. A box counts as ticked only for exactly "1", or the word
// "Einbinden" in column 22; an empty cell leaves it clear.
void TFormls3VerknBearbeiten::Fuellen(const TStringGridVk& g, int zeile) {
  for (size_t k = 0; k < Edits.size(); ++k)
    if (Edits[k]) Edits[k]->setText(g.Cell(int(k), zeile));
  for (size_t k = 0; k < Haken.size(); ++k)
    if (Haken[k]) Haken[k]->setChecked(g.Cell(int(k), zeile) == (k == 22 ? "Einbinden" : "1"));
  // The LOD cell is a row of binary digits whose first digit belongs to the first list item.
  // "0101" gives 5; bit 3 goes to item 0 and bit 0 to item 3, so items 1 and 3 are ticked.
  const int32_t lod = BinaerWert(g.Cell(Ls3Spalte::LOD, zeile).toStdString());
  for (int i = 0; i < 4; ++i)
    CheckListBoxLOD->item(i)->setCheckState((lod >> (3 - i)) & 1 ? Qt::Checked : Qt::Unchecked);
  ComboBoxVkGruppe->setCurrentText(g.Cell(Ls3Spalte::Gruppe, zeile));
  // Only .ls3 files can be embedded. The box is merely locked for other files; a tick set from the
  // row stays.
  Haken[22]->setEnabled(EndungGross(g.Cell(Ls3Spalte::Datei, zeile)) == ".LS3");
}

// The reverse of Fuellen. Together the four kinds of control cover columns 1 to 22, so the whole
// row is written and not just what the user changed. Cells may change their form on the way: an
// empty yes/no cell becomes "0", and LOD "1" becomes "0001".
void TFormls3VerknBearbeiten::Zurueckschreiben(TStringGridVk& g, int zeile) const {
  for (size_t k = 0; k < Edits.size(); ++k)
    if (Edits[k]) g.SetCell(int(k), zeile, Edits[k]->text());
  for (size_t k = 0; k < Haken.size(); ++k)
    if (Haken[k])
      g.SetCell(int(k), zeile, Haken[k]->isChecked() ? (k == 22 ? "Einbinden" : "1") : (k == 22 ? "" : "0"));
  QString lod;
  // The first item gives the first digit, which matches the shift by 3 - i in Fuellen: ticks on
  // items 1 and 3 give "0101" again.
  for (int i = 0; i < 4; ++i) lod += CheckListBoxLOD->item(i)->checkState() == Qt::Checked ? "1" : "0";
  g.SetCell(Ls3Spalte::LOD, zeile, lod);
  g.SetCell(Ls3Spalte::Gruppe, zeile, ComboBoxVkGruppe->currentText());
}

// Works in one direction only: false does nothing, so a locked form cannot be opened again. That
// suffices because the form is created afresh each time it is shown. The two copy buttons stay
// usable, since copying changes nothing.
void TFormls3VerknBearbeiten::NurLesenSetzen(bool nurLesen) {
  if (!nurLesen) return;
  for (TLabeledEditVk* e : Edits)
    if (e) {
      // Read-only instead of disabled, so the text can still be selected and copied; the grey
      // background makes the lock visible.
      e->setReadOnly(true);
      QPalette p = e->palette();
      p.setColor(QPalette::Base, palette().color(QPalette::Button));
      e->setPalette(p);
    }
  for (QCheckBox* c : Haken)
    if (c) c->setEnabled(false);
  // The type of the list is spelled out because the pointers are of different widget classes, from
  // which the loop could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonOK, CheckListBoxLOD, ComboBoxVkGruppe, ButtonDatei,
                                                    SpeedButtonPktEinfuegen, SpeedButtonPhiEinfuegen})
    w->setEnabled(false);
}

// Edits one animation: three fields for its values and a grid with one key point per row. It only
// offers the controls; filling them and reading them after result 1 is up to the caller.
TFormAnimationBearbeiten::TFormAnimationBearbeiten(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormAnimationBearbeiten");
  setWindowTitle("Animation bearbeiten");
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  LabeledEditVkAniNr = new TLabeledEditVk("Animations-Nr.", this);
  LabeledEditVkGeschw = new TLabeledEditVk("Geschwindigkeit", this);
  LabeledEditVkIndex = new TLabeledEditVk("Zeilenindex", this);
  for (TLabeledEditVk* e : {LabeledEditVkAniNr, LabeledEditVkGeschw, LabeledEditVkIndex})
    f->addRow(e->EditLabel(), e);
  l->addLayout(f);
  StringGridVkAnimation =
      Raster(this, "StringGridVkAnimation", {"t", "x", "y", "z", "Rot x", "Rot y", "Rot z", "phi", "Fade"});
  // The columns 1 to 9, from the time to "Fade", hold numbers.
  StringGridVkAnimation->ZahlenSpalten(1, 9, TZahlenBereich{});
  l->addWidget(StringGridVkAnimation);
  auto* zeilen = new QHBoxLayout;
  auto* einfuegen = new QPushButton("Zeile einfuegen", this);
  auto* loeschen = new QPushButton("Zeile löschen", this);
  auto* hoch = new QPushButton("Nach oben", this);
  auto* runter = new QPushButton("Nach unten", this);
  connect(einfuegen, &QPushButton::clicked, this, [this] {
    const int z = NeueZeile(*StringGridVkAnimation);
    // A new key point starts with zeros, so it already has a time and passes the check on OK. It
    // is also no longer blank, so the next press adds a row below it and does not use it again.
    for (int k = 1; k < StringGridVkAnimation->columnCount(); ++k) StringGridVkAnimation->SetCell(k, z, "0");
  });
  connect(loeschen, &QPushButton::clicked, this, [this] { StringGridVkAnimation->ZeileLoeschen(-1); });
  connect(hoch, &QPushButton::clicked, this, [this] { StringGridVkAnimation->ZeileNachOben(-1); });
  connect(runter, &QPushButton::clicked, this, [this] { StringGridVkAnimation->ZeileNachUnten(-1); });
  for (QPushButton* b : {einfuegen, loeschen, hoch, runter}) zeilen->addWidget(b);
  l->addLayout(zeilen);
  auto* knoepfe = new QDialogButtonBox(this);
  knoepfe->addButton("OK", QDialogButtonBox::AcceptRole)->setObjectName("ButtonOK");
  knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  connect(knoepfe, &QDialogButtonBox::accepted, this, [this] {
    // A key point without its time would be dropped.
    if (StringGridVkAnimation->ZeilenVollstaendig({1}, "Schlüsselpunkte")) done(1);
  });
  // As in the other forms, Abbrechen gives 2, so only 1 means that the entries are to be taken
  // over.
  connect(knoepfe, &QDialogButtonBox::rejected, this, [this] { done(2); });
  l->addWidget(knoepfe);
  FormularSkalieren(this, 0);
}
