/*
 * Builds the subset editor's tabbed dialog and moves a subset's arrays and render states into its
 * controls and back. The constructor only creates and wires the widgets; the fill functions put
 * data in, the user edits it as text, and the read functions parse that text again. The grids
 * share one layout: row 0 holds the headings, column 0 the running number, so item i stands in row
 * i + 1. Filling and reading address cells by plain column numbers, so a column moved in one must
 * be moved in the other and in the headings. The arrays are replaced only when every check has
 * passed.
 */
#include "models/ui/MeshEditorForm.h"

#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "engine3d/RovuRenderVoreinstellungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/StringGridVk.h"
#include "models/ui/D3DColorFrame.h"
#include "models/ui/ImageDirectX.h"

namespace {

// The stage states the editor shows, in column order.
constexpr const char* kStufenSpalten[] = {"MINFILTER", "MAGFILTER", "COLOROP",   "ALPHAOP",   "COLORARG1", "COLORARG2",
                                          "COLORARG0", "ALPHAARG1", "ALPHAARG2", "ALPHAARG0", "RESULTARG"};

// Gives pointers to the fields of one stage in exactly the order of kStufenSpalten, so that entry
// k belongs to heading k; entry 2, for example, is COLOROP in both lists. A state added to one
// list has to be added to the other at the same place. The pointers refer into `s` and are good
// only while that object lives.
std::array<uint32_t*, 11> StufenWerte(TTexturStufe& s) {
  return {&s.MINFILTER, &s.MAGFILTER, &s.COLOROP,   &s.ALPHAOP,   &s.COLORARG1, &s.COLORARG2,
          &s.COLORARG0, &s.ALPHAARG1, &s.ALPHAARG2, &s.ALPHAARG0, &s.RESULTARG};
}

// Makes a grid with one column more than there are headings, as column 0 is kept for the row
// number: five headings give six columns, and the first heading lands in column 1. It starts with
// two rows, the headings and one row to type in. The grid belongs to `eltern`, which deletes it.
TStringGridVk* Raster(QWidget* eltern, const char* name, const QStringList& koepfe) {
  auto* g = new TStringGridVk(eltern);
  g->setObjectName(name);
  g->SetColCount(int(koepfe.size()) + 1);
  g->SetRowCount(2);
  for (int k = 0; k < koepfe.size(); ++k) g->SetCell(k + 1, 0, koepfe[int(k)]);
  return g;
}

// Fixed decimals with a point, whatever the system's language is. The cell text is all that is
// read back later, so digits beyond `stellen` do not survive the way through a grid: with 4 places
// 1.23456 becomes 1.2346.
QString Zahl(float wert, int stellen) { return QString::number(double(wert), 'f', stellen); }
// The cell is addressed column first, then row, as in SetCell.
float Lesen(const TStringGridVk& g, int spalte, int zeile) {
  return float(ReadSingle(g.Cell(spalte, zeile).toStdString()));
}

QLineEdit* Edit(QWidget* eltern, const char* name) {
  auto* e = new QLineEdit(eltern);
  e->setObjectName(name);
  return e;
}

// The range starts at 0, and Qt pulls a value set from outside into it: 300 put into a box with
// `max` 255 shows 255 and is read back as 255.
QSpinBox* Spin(QWidget* eltern, const char* name, int max) {
  auto* s = new QSpinBox(eltern);
  s->setObjectName(name);
  s->setRange(0, max);
  return s;
}

}  // namespace

// Creates the four pages and the buttons. Widgets are owned by their Qt parents, so the pointers
// kept in the members must not be deleted by hand. The grids hold no data yet and both preset
// boxes are empty: MeshEditorRenderFlagsFuellen, MeshEditorFuellen and MeshEditorZustaendeFuellen
// supply the contents afterwards. FormularSkalieren comes last, when every child widget exists.
TFormMeshEditor::TFormMeshEditor(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormMeshEditor");
  setWindowTitle("Mesh-Subset-Editor");
  auto* haupt = new QVBoxLayout(this);
  auto* seiten = new QTabWidget(this);
  haupt->addWidget(seiten);

  auto* geometrie = new QWidget(seiten);
  auto* gl = new QGridLayout(geometrie);
  StringGridVertices = Raster(geometrie, "StringGridVertices",
                              {"x", "y", "z", "xn", "yn", "zn", "TexU", "TexV", "TexU2", "TexV2"});
  StringGridIndizes = Raster(geometrie, "StringGridIndizes", {"i1", "i2", "i3"});
  gl->addWidget(StringGridVertices, 0, 0);
  gl->addWidget(StringGridIndizes, 0, 1);
  seiten->addTab(geometrie, "Geometrie");

  auto* schrift = new QWidget(seiten);
  auto* sl = new QVBoxLayout(schrift);
  StringGridBuchstaben = Raster(schrift, "StringGridBuchstaben", {"Buchstabe", "u", "v", "w", "h"});
  StringGridSchriftfelder = Raster(schrift, "StringGridSchriftfelder",
                                   {"Text", "ul x", "ul y", "ul z", "ur x", "ur y", "ur z", "up x", "up y", "up z"});
  sl->addWidget(StringGridBuchstaben);
  sl->addWidget(StringGridSchriftfelder);
  seiten->addTab(schrift, "Beschriftung");

  auto* material = new QWidget(seiten);
  auto* ml = new QGridLayout(material);
  FrameDiffus = new TFrameD3DColor(material);
  FrameDiffus->setObjectName("FrameDiffus");
  FrameDiffus->SetTitel("Farbe diffus");
  FrameUmgebung = new TFrameD3DColor(material);
  FrameUmgebung->setObjectName("FrameUmgebung");
  FrameUmgebung->SetTitel("Farbe Umgebung");
  FrameLeuchten = new TFrameD3DColor(material);
  FrameLeuchten->setObjectName("FrameLeuchten");
  FrameLeuchten->SetTitel("Farbe selbstleuchtend");
  ml->addWidget(FrameDiffus, 0, 0);
  ml->addWidget(FrameUmgebung, 0, 1);
  ml->addWidget(FrameLeuchten, 0, 2);
  auto* werte = new QFormLayout;
  EditName = Edit(material, "EditName");
  werte->addRow("Name", EditName);
  EditZwangshelligkeit = Edit(material, "EditZwangshelligkeit");
  werte->addRow("Zwangshelligkeit", EditZwangshelligkeit);
  SpinEditLs3Typ = Spin(material, "SpinEditLs3Typ", 255);
  werte->addRow("ls3Typ", SpinEditLs3Typ);
  SpinEditGFTyp = Spin(material, "SpinEditGFTyp", 255);
  werte->addRow("GFTyp", SpinEditGFTyp);
  EditGruppe = Edit(material, "EditGruppe");
  werte->addRow("Gruppe", EditGruppe);
  auto* beleuchtung = new QHBoxLayout;
  for (size_t b = 0; b < 3; ++b) {
    CheckBoxBeleuchtung[b] = new QCheckBox(QString("Beleuchtung %1").arg(b), material);
    CheckBoxBeleuchtung[b]->setObjectName(QString("CheckBoxBeleuchtung%1").arg(b));
    beleuchtung->addWidget(CheckBoxBeleuchtung[b]);
  }
  werte->addRow("BeleuchtungTyp", beleuchtung);
  EditZBias = Edit(material, "EditZBias");
  werte->addRow("zBias", EditZBias);
  EditZZoom = Edit(material, "EditZZoom");
  werte->addRow("zZoom", EditZZoom);
  CheckBoxDoppeltRendern = new QCheckBox("DoppeltRendern", material);
  werte->addRow("", CheckBoxDoppeltRendern);
  EditNachtumschaltung = Edit(material, "EditNachtumschaltung");
  werte->addRow("Nachtumschaltung", EditNachtumschaltung);
  SpinEditNachtEinstellung = Spin(material, "SpinEditNachtEinstellung", 255);
  werte->addRow("NachtEinstellung", SpinEditNachtEinstellung);
  ComboBoxVoreinstellung = new QComboBox(material);
  ComboBoxVoreinstellung->setObjectName("ComboBoxVoreinstellung");
  werte->addRow("TexVoreinstellung", ComboBoxVoreinstellung);
  ComboBoxVoreinstellung2 = new QComboBox(material);
  ComboBoxVoreinstellung2->setObjectName("ComboBoxVoreinstellung2");
  werte->addRow("Vorlage", ComboBoxVoreinstellung2);
  SpinEditAlphaRef = Spin(material, "SpinEditAlphaRef", 255);
  werte->addRow("ALPHAREF", SpinEditAlphaRef);
  CheckBoxAlphaBlend = new QCheckBox("ALPHABLENDENABLE", material);
  werte->addRow("", CheckBoxAlphaBlend);
  // Both textures get the same set of controls. The first keeps the plain names and the second
  // adds "2", so the array index t and the suffix differ by one: t = 1 is "EditTextur2".
  for (size_t t = 0; t < 2; ++t) {
    const QString n = t == 0 ? "" : "2";
    EditTextur[t] = Edit(material, t == 0 ? "EditTextur" : "EditTextur2");
    werte->addRow("Textur" + n, EditTextur[t]);
    SpinEditTransparenz[t] = Spin(material, t == 0 ? "SpinEditTransparenz" : "SpinEditTransparenz2", 2);
    werte->addRow("Transparenz" + n, SpinEditTransparenz[t]);
    EditTransparenzfarbe[t] = Edit(material, t == 0 ? "EditTransparenzfarbe" : "EditTransparenzfarbe2");
    werte->addRow("Transparenzfarbe" + n, EditTransparenzfarbe[t]);
    SpinEditMipMaps[t] = Spin(material, t == 0 ? "SpinEditMipMaps" : "SpinEditMipMaps2", 16);
    werte->addRow("MipMaps" + n, SpinEditMipMaps[t]);
    EditMeterProTex[t] = Edit(material, t == 0 ? "EditMeterProTex" : "EditMeterProTex2");
    werte->addRow(t == 0 ? "MeterProTex" : "MeterProTex2", EditMeterProTex[t]);
    ButtonTextur[t] = new QPushButton("Textur wählen...", material);
    ButtonTextur[t]->setObjectName(t == 0 ? "ButtonTextur" : "ButtonTextur2");
    LabelTexturGroesse[t] = new QLabel("-", material);
    werte->addRow(ButtonTextur[t], LabelTexturGroesse[t]);
    ImageTextur[t] = new TImageDirectX(material);
    ImageTextur[t]->setFixedSize(128, 128);
    ImageTextur[t]->setScaledContents(true);
    werte->addRow("", ImageTextur[t]);
    // Qt sends editingFinished when Return is pressed or the field loses the focus, not for each
    // key and not for setText. Code that sets the name itself therefore has to bring the preview
    // up to date too. The index t is captured by value because the loop variable is gone when the
    // signal arrives.
    connect(EditTextur[t], &QLineEdit::editingFinished, this, [this, t] { TexturVorschau(t); });
    connect(ButtonTextur[t], &QPushButton::clicked, this, [this, t] { TexturWaehlen(t); });
  }
  // Kept in a replaceable function, so TexturWaehlen can get its file name without this file
  // dialog. An empty string means that nothing was chosen.
  BildWaehlen = [this] {
    // The picture dialog's filter: "Name|Muster|..." pairs as Qt filters.
    const QStringList teile = QString(kDXTexturenFilter).split('|');
    QStringList filter;
    // Takes the parts two at a time, a name and its patterns: "Bilder|*.a;*.b" becomes "Bilder
    // (*.a *.b)", since Qt wants spaces between patterns and ";;" between filters. The test on i +
    // 1 leaves out a last part without a partner: of five parts, the pairs 0/1 and 2/3 are used.
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) filter << teile[i] + " (" + QString(teile[i + 1]).replace(';', ' ') + ")";
    const QString pfad = QFileDialog::getOpenFileName(this, "Textur wählen", QString::fromStdString(Datenverzeichnis),
                                                      filter.join(";;"));
    if (pfad.isEmpty()) return std::string();
    return DatenordnerRelativ(pfad.toStdString());
  };
  ml->addLayout(werte, 1, 0, 1, 3);
  seiten->addTab(material, "Material");

  auto* zustaende = new QWidget(seiten);
  auto* zl = new QFormLayout(zustaende);
  const char* zustandNamen[3] = {"SHADEMODE", "DESTBLEND", "SRCBLEND"};
  for (size_t k = 0; k < 3; ++k) {
    SpinEditZustand[k] = Spin(zustaende, zustandNamen[k], 255);
    zl->addRow(zustandNamen[k], SpinEditZustand[k]);
  }
  QStringList stufen;
  for (const char* n : kStufenSpalten) stufen << n;
  StringGridTexturStufen = Raster(zustaende, "StringGridTexturStufen", stufen);
  // The heading row and one row for each of the stages 0 to 2, which MeshEditorZustaendeFuellen
  // and MeshEditorZustaendeAuslesen walk with fixed loops.
  StringGridTexturStufen->SetRowCount(4);
  zl->addRow(StringGridTexturStufen);
  seiten->addTab(zustaende, "Render-Flags");

  auto* knoepfe = new QDialogButtonBox(this);
  ButtonOK = knoepfe->addButton("OK", QDialogButtonBox::AcceptRole);
  ButtonOK->setObjectName("ButtonOK");
  knoepfe->addButton("Abbrechen", QDialogButtonBox::RejectRole)->setObjectName("ButtonAbbrechen");
  // OK only ends the dialog with Accepted. No grid is checked or read here; that takes a call of
  // MeshEditorAuslesen.
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  haupt->addWidget(knoepfe);
  FormularSkalieren(this, 0);
}

// Loads the preview for the name in the field, after DateinameSpeichern has turned the shown
// spelling into the stored one. An empty name or "-" stands for no texture: the picture is cleared
// and the size label shows "-". The last argument is false here and true in TexturWaehlen, and the
// resulting name is not used, so the field keeps what was typed.
void TFormMeshEditor::TexturVorschau(size_t stufe) {
  const std::string name = DateinameSpeichern(EditTextur[stufe]->text().toStdString());
  std::string groesse = "-", ergebnis;
  if (name.empty() || name == "-") ImageTextur[stufe]->clear();
  else ImageTextur[stufe]->TexturLaden(Datenverzeichnis, name, groesse, ergebnis, false);
  LabelTexturGroesse[stufe]->setText(QString::fromStdString(groesse));
}

// Takes a newly chosen picture. The field receives the name TexturLaden reports in `ergebnis`, not
// the chosen one, because the picture may have been converted and the subset must then name the
// new file. An empty choice returns before anything is touched. The size label is set here because
// setText does not start TexturVorschau.
void TFormMeshEditor::TexturWaehlen(size_t stufe) {
  const std::string name = BildWaehlen ? BildWaehlen() : std::string();
  if (name.empty()) return;
  std::string groesse, ergebnis;
  ImageTextur[stufe]->TexturLaden(Datenverzeichnis, name, groesse, ergebnis, true);
  EditTextur[stufe]->setText(QString::fromStdString(DateinameAnzeigen(ergebnis)));
  LabelTexturGroesse[stufe]->setText(QString::fromStdString(groesse));
}

// Shows the three states and the stage table. The values are limited to 255 while still unsigned:
// 0xFFFFFFFF turned into an int first would be negative, and the box would show 0 instead of 255.
// The order SHADEMODE, DESTBLEND, SRCBLEND for the boxes 0 to 2 is shared with the constructor and
// MeshEditorZustaendeAuslesen.
void MeshEditorZustaendeFuellen(TFormMeshEditor& f, const TMeshRenderFlags& flags) {
  f.SpinEditZustand[0]->setValue(int(std::min<uint32_t>(flags.SHADEMODE, 255)));
  f.SpinEditZustand[1]->setValue(int(std::min<uint32_t>(flags.DESTBLEND, 255)));
  f.SpinEditZustand[2]->setValue(int(std::min<uint32_t>(flags.SRCBLEND, 255)));
  for (size_t stufe = 0; stufe < 3; ++stufe) {
    // StufenWerte needs an object it may hand out writable pointers to, and `flags` is const. The
    // copy lives until the end of this pass, as long as the pointers are used.
    TTexturStufe kopie = flags.TexturStufen[stufe];
    const auto werte = StufenWerte(kopie);
    f.StringGridTexturStufen->SetCell(0, int(stufe) + 1, QString::number(stufe));
    for (size_t k = 0; k < werte.size(); ++k)
      f.StringGridTexturStufen->SetCell(int(k) + 1, int(stufe) + 1, QString::number(*werte[k]));
  }
}

// Writes into the existing `flags` and changes only the states shown on this page. The caller
// should pass the subset's own flags rather than empty ones, since whatever is not read here stays
// as it was.
void MeshEditorZustaendeAuslesen(const TFormMeshEditor& f, TMeshRenderFlags& flags) {
  flags.SHADEMODE = uint32_t(f.SpinEditZustand[0]->value());
  flags.DESTBLEND = uint32_t(f.SpinEditZustand[1]->value());
  flags.SRCBLEND = uint32_t(f.SpinEditZustand[2]->value());
  for (size_t stufe = 0; stufe < 3; ++stufe) {
    // No copy this time: the pointers lead into `flags` itself, so the assignment below changes
    // the record directly.
    const auto werte = StufenWerte(flags.TexturStufen[stufe]);
    for (size_t k = 0; k < werte.size(); ++k) {
      const std::string name = kStufenSpalten[k];
      // The other columns of the third stage are displayed, but an edit there has no effect and
      // the value in `flags` remains. `name` is a std::string so that the comparison looks at the
      // text and not at the addresses of the literals.
      if (stufe == 2 && name != "COLOROP" && name != "COLORARG1" && name != "COLORARG2") continue;
      *werte[k] = uint32_t(ReadInteger(f.StringGridTexturStufen->Cell(int(k) + 1, int(stufe) + 1).toStdString()));
    }
  }
}

// Fills both preset boxes so that an index means the same preset in each: index k is namen[k] in
// both, and only entry 0 differs, being namen[0] in one and "-" in the other. Clearing first keeps
// a second call from doubling the entries, but it also loses the selection, so a preset has to be
// selected after this call. The list of names must have at least one entry.
void MeshEditorRenderFlagsFuellen(TFormMeshEditor& f) {
  f.ComboBoxVoreinstellung->clear();
  f.ComboBoxVoreinstellung2->clear();
  f.ComboBoxVoreinstellung2->addItem("-");
  const auto namen = MeshVoreinstellungNamen();
  f.ComboBoxVoreinstellung->addItem(QString::fromStdString(namen[0]));
  for (size_t k = 1; k < namen.size(); ++k) {
    f.ComboBoxVoreinstellung->addItem(QString::fromStdString(namen[k]));
    f.ComboBoxVoreinstellung2->addItem(QString::fromStdString(namen[k]));
  }
}

// Replaces the contents of the four grids with the given arrays, one item to a row. The column
// order is the one MeshEditorAuslesen reads.
void MeshEditorFuellen(TFormMeshEditor& f, const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                       const TSchriftfeldArray& schriftfelder, const TBuchstabenArray& buchstaben) {
  auto vorbereiten = [](TStringGridVk& g, size_t zeilen) {
    // At least one row stays below the headings, so an empty array still leaves a place to type: 0
    // items give 2 rows, 5 items give 6. Row 1 is emptied because without items nothing would
    // overwrite what an earlier subset left there.
    g.SetRowCount(std::max(2, int(zeilen) + 1));
    g.ZeileLeeren(1);
  };
  vorbereiten(*f.StringGridVertices, vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const TRovu3DVertex& v = vertices[i];
    const int z = int(i) + 1;
    const float w[10] = {v.Position.x, v.Position.y, v.Position.z, v.Normale.x, v.Normale.y,
                         v.Normale.z,  v.tu,         v.tv,         v.tu2,       v.tv2};
    f.StringGridVertices->SetCell(0, z, QString::number(i));
    // Position and normal, the first six values, get four decimals and the texture coordinates
    // three.
    for (int k = 0; k < 10; ++k) f.StringGridVertices->SetCell(k + 1, z, Zahl(w[k], k < 6 ? 4 : 3));
  }
  // Whole triangles only: trailing indices that make none are not shown.
  const size_t dreiecke = indizes.size() / 3;
  // The division drops the rest: 7 indices give 2 rows, and corner k of triangle t is index t * 3
  // + k, so the last corner shown is index 5.
  vorbereiten(*f.StringGridIndizes, dreiecke);
  for (size_t t = 0; t < dreiecke; ++t) {
    f.StringGridIndizes->SetCell(0, int(t) + 1, QString::number(t));
    for (int k = 0; k < 3; ++k)
      f.StringGridIndizes->SetCell(k + 1, int(t) + 1, QString::number(indizes[t * 3 + size_t(k)]));
  }
  vorbereiten(*f.StringGridBuchstaben, buchstaben.size());
  for (size_t i = 0; i < buchstaben.size(); ++i) {
    const TBuchstabe& b = buchstaben[i];
    const int z = int(i) + 1;
    f.StringGridBuchstaben->SetCell(0, z, QString::number(i));
    // The letter is a single Latin-1 byte, and reading converts it back with toLatin1.
    f.StringGridBuchstaben->SetCell(1, z, QString(QChar::fromLatin1(b.Buchst_Bez)));
    const float w[4] = {b.Buchst_u, b.Buchst_v, b.Buchst_w, b.Buchst_h};
    for (int k = 0; k < 4; ++k) f.StringGridBuchstaben->SetCell(k + 2, z, Zahl(w[k], 4));
  }
  vorbereiten(*f.StringGridSchriftfelder, schriftfelder.size());
  for (size_t i = 0; i < schriftfelder.size(); ++i) {
    const TSchriftfeld& s = schriftfelder[i];
    const int z = int(i) + 1;
    f.StringGridSchriftfelder->SetCell(0, z, QString::number(i));
    f.StringGridSchriftfelder->SetCell(1, z, QString::fromStdString(s.Schrift_Bez));
    const float w[9] = {s.Schrift_ul.x, s.Schrift_ul.y, s.Schrift_ul.z, s.Schrift_ur.x, s.Schrift_ur.y,
                        s.Schrift_ur.z, s.Schrift_up.x, s.Schrift_up.y, s.Schrift_up.z};
    for (int k = 0; k < 9; ++k) f.StringGridSchriftfelder->SetCell(k + 2, z, Zahl(w[k], 4));
  }
}

// Reads the grids in three steps: all four are checked for rows begun but not finished, then each
// is read into a local array, and at the end the locals replace the caller's arrays. Vertices must
// be read before triangles, because the corners are checked against the number of vertices found.
// On false, `fehler` holds the text for the user.
bool MeshEditorAuslesen(const TFormMeshEditor& f, TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes,
                        TSchriftfeldArray& schriftfelder, TBuchstabenArray& buchstaben, std::string& fehler) {
  // A row begun but left without its key cells would be dropped (or read as
  // vertex 0): it is refused, and the editor stays open with it.
  const std::tuple<const TStringGridVk*, const char*, std::vector<int>> pruefen[] = {
      {f.StringGridVertices, "Vertex", {1, 2, 3}},
      {f.StringGridIndizes, "Dreieck", {1, 2, 3}},
      {f.StringGridBuchstaben, "Buchstabe", {1}},
      {f.StringGridSchriftfelder, "Schriftfeld", {1}}};
  for (const auto& [gitter, was, pflicht] : pruefen) {
    // A negative row means that the grid has no such row. Otherwise the cell in row 0 names the
    // empty column: a missing y in the third vertex is reported as row 3 with "y".
    const auto [zeile, spalte] = gitter->UnvollstaendigeZeile(pflicht);
    if (zeile < 0) continue;
    fehler = std::string(was) + " in Zeile " + std::to_string(zeile) + ": \"" +
             gitter->Cell(spalte, 0).toStdString() + "\" ist leer; bitte ausfüllen oder die Zeile löschen";
    return false;
  }
  TRovu3DVertexArray v;
  const TStringGridVk& gv = *f.StringGridVertices;
  for (int z = 1; z < gv.GetRowCount(); ++z) {
    // Blank rows are skipped, so a vertex's index is its place among the filled rows.
    if (gv.Cell(1, z).isEmpty()) continue;
    TRovu3DVertex e;
    e.Position = {Lesen(gv, 1, z), Lesen(gv, 2, z), Lesen(gv, 3, z)};
    e.Normale = {Lesen(gv, 4, z), Lesen(gv, 5, z), Lesen(gv, 6, z)};
    e.tu = Lesen(gv, 7, z);
    e.tv = Lesen(gv, 8, z);
    e.tu2 = Lesen(gv, 9, z);
    e.tv2 = Lesen(gv, 10, z);
    v.push_back(e);
  }
  TRovu3DIndexArray i;
  const TStringGridVk& gi = *f.StringGridIndizes;
  for (int z = 1; z < gi.GetRowCount(); ++z) {
    if (gi.Cell(1, z).isEmpty()) continue;
    for (int k = 1; k <= 3; ++k) {
      const int32_t wert = ReadInteger(gi.Cell(k, z).toStdString());
      // A corner must name a vertex just read: with 4 vertices, 0 to 3 are accepted. The limit
      // 0xFFFF is there because indices are stored in 16 bits; in a grid of 70000 vertices, 65536
      // would otherwise be stored as 0.
      if (wert < 0 || size_t(wert) >= v.size() || wert > 0xFFFF) {
        fehler = "Dreieck in Zeile " + std::to_string(z) + ": Vertex " + gi.Cell(k, z).toStdString() +
                 " gibt es nicht (" + std::to_string(v.size()) + " Vertices)";
        return false;
      }
      i.push_back(uint16_t(wert));
    }
  }
  TBuchstabenArray b;
  const TStringGridVk& gb = *f.StringGridBuchstaben;
  for (int z = 1; z < gb.GetRowCount(); ++z) {
    const QString zeichen = gb.Cell(1, z);
    if (zeichen.isEmpty()) continue;
    TBuchstabe e;
    // Only the first character counts, so "AB" gives A. The test for an empty cell above has to
    // come first, as at(0) needs a character.
    e.Buchst_Bez = zeichen.toLatin1().at(0);
    e.Buchst_u = Lesen(gb, 2, z);
    e.Buchst_v = Lesen(gb, 3, z);
    e.Buchst_w = Lesen(gb, 4, z);
    e.Buchst_h = Lesen(gb, 5, z);
    b.push_back(e);
  }
  TSchriftfeldArray s;
  const TStringGridVk& gs = *f.StringGridSchriftfelder;
  for (int z = 1; z < gs.GetRowCount(); ++z) {
    if (gs.Cell(1, z).isEmpty()) continue;
    TSchriftfeld e;
    e.Schrift_Bez = gs.Cell(1, z).toStdString();
    // Three points of three columns each follow the text, in the order ul, ur, up that
    // MeshEditorFuellen writes.
    e.Schrift_ul = {Lesen(gs, 2, z), Lesen(gs, 3, z), Lesen(gs, 4, z)};
    e.Schrift_ur = {Lesen(gs, 5, z), Lesen(gs, 6, z), Lesen(gs, 7, z)};
    e.Schrift_up = {Lesen(gs, 8, z), Lesen(gs, 9, z), Lesen(gs, 10, z)};
    s.push_back(e);
  }
  // No refusal is possible from here on, so the four arrays change together or not at all.
  vertices = std::move(v);
  indizes = std::move(i);
  buchstaben = std::move(b);
  schriftfelder = std::move(s);
  return true;
}

// Switches the editor between viewing and editing, and can be called with either value at any
// time. Grids are not disabled but only lose their edit triggers, so a long list can still be
// scrolled and selected; the grey background shows that they are locked.
void MeshEditorNurLesen(TFormMeshEditor& f, bool nurLesen) {
  for (TStringGridVk* g : {f.StringGridVertices, f.StringGridIndizes, f.StringGridBuchstaben,
                           f.StringGridSchriftfelder, f.StringGridTexturStufen}) {
    g->setEditTriggers(nurLesen ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, nurLesen ? f.palette().color(QPalette::Button) : Qt::white);
    g->setPalette(p);
  }
  for (QWidget* w : f.findChildren<QWidget*>()) {
    // A disabled parent disables its children in Qt, so the tab widgets are passed over and the
    // pages can still be turned. Cancel stays usable as the way out when OK is locked.
    if (dynamic_cast<TStringGridVk*>(w) || w->inherits("QTabBar") || w->inherits("QTabWidget") ||
        w->inherits("QStackedWidget") || w->objectName() == "ButtonAbbrechen")
      continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QCheckBox*>(w) || dynamic_cast<TFrameD3DColor*>(w) || w == f.ButtonOK ||
        w == f.ButtonTextur[0] || w == f.ButtonTextur[1])
      w->setEnabled(!nurLesen);
  }
}
