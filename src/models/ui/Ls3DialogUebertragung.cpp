/*
 * Carries a landscape object's data into the text grids and editors of its dialogs and back.
 * Ls3EigenschaftenZeigen ties the dialog's callbacks to the object, fills the grids, runs the
 * dialog and has links, anchor points and animation definitions rebuilt from the text when the
 * result is 1. Subset edits, key-point animations and sounds go straight into the object through
 * their callbacks, so cancelling the main dialog does not take them back. Row 0 of a grid is the
 * heading: entry i stands in row i + 1, and an empty list still keeps one blank data row. Angles
 * are radians in the object and degrees in the text, link scales are factors there and percent
 * here. The surface object registered at the end lets the landscape code open these dialogs.
 */
#include "models/ui/Ls3DialogUebertragung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "engine3d/Rovu3DGlobalerTyp.h"
#include "engine3d/RovuD3DEinstellungen.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/StringGridVk.h"
#include "models/Rovu3DLs3Oberflaeche.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/ui/D3DColorFrame.h"
#include "models/ui/Ls3BearbeitenForm.h"
#include "models/ui/MeshEditorForm.h"
#include "models/ui/XImportForm.h"
#include "sound/RovuAllgSound.h"
#include "sound/ui/SoundBearbeitenFrame.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

// Degrees per radian: filling multiplies by it, reading back divides. An angle of 1.5708 shows as
// about 90 degrees.
constexpr double kGrad = 180.0 / std::numbers::pi;
// Bit positions, not masks: position 3 tests and sets the value 8 in the flags.
constexpr uint32_t kBitKachel = 2, kBitBillboard = 3, kBitSchreibschutz = 4, kBitDetailkachel = 5;

// The text is also what OK reads back, so a value is rounded to the decimals shown here even in a
// row nobody touched: 1.23456 returns as 1.2346.
QString Zahl(double wert, int stellen = 4) { return QString::number(wert, 'f', stellen); }
float Single(const TStringGridVk& g, int spalte, int zeile) { return ReadSingle(g.Cell(spalte, zeile).toStdString()); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Bit(uint32_t flags, uint32_t bit) { return (flags >> bit) & 1u ? "1" : "0"; }

// Compares the exact spelling and gives the first match, so of two equal entries the later one
// cannot be reached by its text. The result is -1 when nothing matches.
int32_t ListenPosition(const std::vector<std::string>& liste, const QString& text) {
  const auto it = std::find(liste.begin(), liste.end(), text.toStdString());
  return it == liste.end() ? -1 : int32_t(it - liste.begin());
}
// A stored value beyond the dialog's list (a file from a newer program)
// shows as its number and goes back unchanged on OK.
QString ListenText(const std::vector<std::string>& liste, int64_t wert) {
  // The sign is tested before the cast, because a negative number would turn into a huge size_t.
  // With a list of three entries, 2 shows the last name and 7 shows "7".
  return wert >= 0 && size_t(wert) < liste.size() ? Q(liste[size_t(wert)]) : QString::number(wert);
}
// The way back from ListenText. A list entry wins over a number, then a plain number from 0 to
// `hoechstens` is taken as it stands, and everything else becomes 0. With three names and a limit
// of 255, "7" gives 7, while "300" and an unknown word give 0.
int32_t ListenWert(const std::vector<std::string>& liste, const QString& text, int32_t hoechstens) {
  const int32_t position = ListenPosition(liste, text);
  if (position >= 0) return position;
  bool zahl = false;
  const int wert = text.trimmed().toInt(&zahl);
  return zahl && wert >= 0 && wert <= hoechstens ? wert : 0;
}

// A null list is shown like an empty one. Row 1 is cleared explicitly because it stays when the
// list is empty and would otherwise keep its earlier text.
void AnimationsGrid(TStringGridVk& g, const TRovuAnimationsListe* liste) {
  const size_t n = liste ? liste->size() : 0;
  g.SetRowCount(std::max(2, int(n) + 1));
  g.ZeileLeeren(1);
  for (size_t i = 0; i < n; ++i) {
    // An entry without an animation keeps its row and shows "-", so that row minus 1 remains the
    // index into the list.
    const TRovuAnimation* a = (*liste)[i].get();
    g.SetCell(0, int(i) + 1, QString::number(i + 1));
    g.SetCell(1, int(i) + 1,
              a ? QString("Animations-Nr.: %1; Zeilenindex: %2").arg(a->AniNr).arg(a->AniIndex) : QString("-"));
  }
}

}  // namespace

// Refreshes only the two animation lists, so it can run while the dialog is open without
// overwriting unsaved text in the other grids.
void Ls3AnimationsGridsFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& d) {
  if (!objekt.LS3) return;
  AnimationsGrid(*d.StringGridVkVerknAnimation, objekt.LS3->VerknAnimationen.get());
  AnimationsGrid(*d.StringGridVkMeshAnimation, objekt.LS3->MeshAnimationen.get());
}

std::string Ls3NameAnzeigen(const std::string& name) { return DateinameWieAufDerPlatte(name); }

// A subset name that begins with the file's own name and a '%' gets that beginning replaced by the
// displayed spelling: with "A.LS3" shown as "a.ls3", "A.LS3%2" becomes "a.ls3%2". The test for a
// longer name comes first, so that the character after the prefix exists. Other names are shown as
// ordinary file names.
std::string SubsetNameAnzeigen(const std::string& ls3Name, const std::string& ls3Anzeige, const std::string& subset) {
  if (!ls3Name.empty() && subset.size() > ls3Name.size() && subset.compare(0, ls3Name.size(), ls3Name) == 0 &&
      subset[ls3Name.size()] == '%')
    return ls3Anzeige + subset.substr(ls3Name.size());
  return DateinameAnzeigen(subset);
}

// Refills every grid from the object. It also runs after an import in the open dialog, and then
// unsaved text in the grids is replaced. `objekte` runs parallel to the links: entry i is the
// object belonging to link i, and links beyond its end get null.
void Ls3DialogFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& d, const std::vector<TRovu3DObjekt*>& objekte) {
  TRovu3DLS3Landschaft* ls3 = objekt.LS3;
  if (!ls3) return;
  const std::string anzeige = Ls3NameAnzeigen(ls3->Name);
  d.LabeledEditVkDateiname->setText(Q(anzeige));
  // Long names are seen whole.
  d.LabeledEditVkDateiname->setMinimumWidth(
      d.LabeledEditVkDateiname->fontMetrics().horizontalAdvance(d.LabeledEditVkDateiname->text()) + 16);

  TStringGridVk& v = *d.StringGridVkVerknuepfungen;
  v.SetRowCount(std::max(2, int(ls3->Verknuepfungen.size()) + 1));
  v.ZeileLeeren(1);
  for (size_t i = 0; i < ls3->Verknuepfungen.size(); ++i) {
    const TVerknuepfungsParameter& p = *ls3->Verknuepfungen[i];
    const int z = int(i) + 1;
    // Links are numbered from 0, anchor points and animations from 1. Unlike the number in the
    // mesh grid, this one is not read back on OK.
    v.SetCell(0, z, QString::number(i));
    v.SetCell(Ls3Spalte::Datei, z, Q(DateinameAnzeigen(p.Datei.Dateiname)));
    // Arrays let one loop fill the three neighbouring columns of each vector; X, PhiX and SkalX
    // each name the first of their three.
    const float pos[3] = {p.p.x, p.p.y, p.p.z}, phi[3] = {p.phi.x, p.phi.y, p.phi.z}, sk[3] = {p.sk.x, p.sk.y, p.sk.z};
    for (int k = 0; k < 3; ++k) {
      v.SetCell(Ls3Spalte::X + k, z, Zahl(double(pos[k])));
      v.SetCell(Ls3Spalte::PhiX + k, z, Zahl(double(phi[k]) * kGrad));
      // A factor of 1 shows as 100.0000.
      v.SetCell(Ls3Spalte::SkalX + k, z, Zahl(double(sk[k]) * 100.0));
    }
    v.SetCell(Ls3Spalte::LOD, z, Q(BinaerText(p.LODbit, 4)));
    v.SetCell(Ls3Spalte::Radius, z, QString::number(p.BoundingR));
    v.SetCell(Ls3Spalte::SichtbarVon, z, Zahl(double(p.SichtbarAb)));
    v.SetCell(Ls3Spalte::SichtbarBis, z, Zahl(double(p.SichtbarBis)));
    v.SetCell(Ls3Spalte::Billboard, z, Bit(p.Flags, kBitBillboard));
    v.SetCell(Ls3Spalte::Schreibschutz, z, Bit(p.Flags, kBitSchreibschutz));
    v.SetCell(Ls3Spalte::Vorladen, z, Zahl(double(p.Vorlade)));
    v.SetCell(Ls3Spalte::Kachel, z, Bit(p.Flags, kBitKachel));
    v.SetCell(Ls3Spalte::Detailkachel, z, Bit(p.Flags, kBitDetailkachel));
    v.SetCell(Ls3Spalte::Helligkeit, z, Zahl(double(p.Helligkeit)));
    v.SetCell(Ls3Spalte::Gruppe, z, Q(p.GruppenName));
    // Starts without a mark after every fill. On OK any text in this cell means that the file is
    // to be embedded.
    v.SetCell(Ls3Spalte::Einbinden, z, "");
    // Ls3DialogUebernehmen takes the object to embed from the row, so the row has to carry it as a
    // TRovu3DObjekt pointer.
    v.SetObject(z, i < objekte.size() ? objekte[i] : nullptr);
  }

  TStringGridVk& m = *d.StringGridVkMeshes;
  m.SetRowCount(std::max(2, ls3->SubsetAnzahl() + 1));
  m.ZeileLeeren(1);
  size_t summe = 0;
  for (int32_t s = 0; s < ls3->SubsetAnzahl(); ++s) {
    TRovu3DMesh* mesh = ls3->Meshes[size_t(s)];
    // Three indices make one triangle. An empty subset place counts as 0 but keeps its row,
    // because the mesh grid must list all subsets for its order to be taken on OK.
    const size_t dreiecke = mesh ? mesh->Indizes.size() / 3 : 0;
    summe += dreiecke;
    // The subset's present number, counted from 0. Ls3DialogUebernehmen reads this cell to learn
    // the new order, so it must stay a plain number.
    m.SetCell(0, s + 1, QString::number(s));
    m.SetCell(1, s + 1, mesh ? Q(SubsetNameAnzeigen(ls3->Name, anzeige, mesh->Name)) : QString());
    m.SetCell(2, s + 1, QString::number(dreiecke));
    m.SetObject(s + 1, mesh);
  }
  d.LabelDreiecke->setText(QString("Dreiecke: %1").arg(summe));
  // The names are seen whole; a column is never narrowed.
  for (auto [g, spalte] : {std::pair{&m, 1}, std::pair{&v, Ls3Spalte::Datei}})
    g->setColumnWidth(spalte, std::max(g->columnWidth(spalte), static_cast<QAbstractItemView*>(g)->sizeHintForColumn(spalte)));

  TStringGridVk& a = *d.StringGridVkAnker;
  const auto* anker = ls3->Ankerpunkte.get();
  size_t dateien = 0;
  if (anker)
    for (const auto& p : *anker)
      if (p) dateien = std::max(dateien, p->Dateien.size());
  // The files of an anchor point start at column 10, so the point with the most files decides:
  // three files need 13 columns. The grid is widened when needed but never loses columns.
  a.SetColCount(std::max(a.columnCount(), int(10 + dateien)));
  for (int k = 11; k < a.columnCount(); ++k) a.SetCell(k, 0, "Dateien");
  a.SetRowCount(std::max(2, anker ? int(anker->size()) + 1 : 2));
  a.ZeileLeeren(1);
  if (anker)
    for (size_t i = 0; i < anker->size(); ++i) {
      const TAnkerpunktKlasse* p = (*anker)[i].get();
      // A null entry writes nothing into its row. A row without category and position is not read
      // back on OK.
      if (!p) continue;
      const int z = int(i) + 1;
      a.SetCell(0, z, QString::number(z));
      a.SetCell(1, z, ListenText(d.Kategorien, p->AnkerKat));
      const float w[3] = {p->p.x, p->p.y, p->p.z}, phi[3] = {p->phi.x, p->phi.y, p->phi.z};
      for (int k = 0; k < 3; ++k) {
        a.SetCell(2 + k, z, Zahl(double(w[k])));
        a.SetCell(5 + k, z, Zahl(double(phi[k]) * kGrad));
      }
      a.SetCell(8, z, ListenText(d.Arten, p->AnkerTyp));
      a.SetCell(9, z, Q(p->Beschreibung));
      for (size_t f = 0; f < p->Dateien.size(); ++f)
        a.SetCell(10 + int(f), z, Q(DateinameAnzeigen(p->Dateien[f])));
    }

  TStringGridVk& an = *d.StringGridVkAnimationen;
  const auto* defs = ls3->Animationen.get();
  size_t nummern = 0;
  if (defs)
    for (const auto& def : *defs)
      if (def) nummern = std::max(nummern, def->AniNrs.size());
  // The animation numbers start at column 4, again as many columns as the longest entry needs:
  // five numbers give 9 columns.
  an.SetColCount(std::max(an.columnCount(), int(4 + nummern)));
  for (int k = 4; k < an.columnCount(); ++k) an.SetCell(k, 0, "Ani.Nr.");
  an.SetRowCount(std::max(2, defs ? int(defs->size()) + 1 : 2));
  an.ZeileLeeren(1);
  if (defs)
    for (size_t i = 0; i < defs->size(); ++i) {
      const TRovuAnimationInfo* def = (*defs)[i].get();
      if (!def) continue;
      const int z = int(i) + 1;
      an.SetCell(0, z, QString::number(z));
      an.SetCell(1, z, ListenText(d.AniFunktionen, def->AniID));
      an.SetCell(2, z, Q(def->AniBeschreibung));
      an.SetCell(3, z, def->AniLoopen ? "1" : "0");
      for (size_t k = 0; k < def->AniNrs.size(); ++k) an.SetCell(4 + int(k), z, QString::number(def->AniNrs[k]));
    }
  Ls3AnimationsGridsFuellen(objekt, d);
  Ls3SoundsGridFuellen(objekt, d);
}

// Also runs after a sound was added or removed. LS3 must be set, since it is used here without a
// test.
void Ls3SoundsGridFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& d) {
  TStringGridVk& g = *d.StringGridVkSounds;
  const auto& sounds = objekt.LS3->Sounds;
  g.SetRowCount(std::max(2, int(sounds.size()) + 1));
  g.ZeileLeeren(1);
  for (size_t i = 0; i < sounds.size(); ++i) SoundZeileFuellen(objekt, d, int32_t(i));
  // Row 0 is selected, and its sound shown even when it was selected before.
  const QSignalBlocker still(g);
  // The grid's signals are held back while the cell is set, so the sound is chosen just once, by
  // the call that follows.
  g.setCurrentCell(1, 1);
  // With no sounds, index 0 finds nothing and Ls3SoundWaehlen disables the sound frame.
  if (d.SoundWaehlen) d.SoundWaehlen(0);
}

// `index` counts sounds from 0 and belongs to row index + 1. An index outside the list, or a sound
// of another class, leaves the grid as it is.
void SoundZeileFuellen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& d, int32_t index) {
  const auto* s = index >= 0 && size_t(index) < objekt.LS3->Sounds.size()
                      ? dynamic_cast<const TRovuAllgSound*>(objekt.LS3->Sounds[size_t(index)].get())
                      : nullptr;
  if (!s) return;
  // The wave file without its folder.
  std::string name = s->Dateiname();
  // Both kinds of slash end a folder: "Glocken\Tor.wav" shows as "Tor.wav", and a name without a
  // folder stays whole.
  const size_t ordner = name.find_last_of("\\/");
  if (ordner != std::string::npos) name.erase(0, ordner + 1);
  d.StringGridVkSounds->SetCell(0, index + 1, QString::number(index + 1));
  d.StringGridVkSounds->SetCell(1, index + 1, QString::fromStdString(name));
}

// Shows one sound in the frame, or disables the frame when the index leads to no editable sound,
// as with the blank row of an empty list.
void Ls3SoundWaehlen(TRovu3DRovuLS3Datei& objekt, TFormls3Bearbeiten& d, int32_t index) {
  auto* s = objekt.LS3 && index >= 0 && size_t(index) < objekt.LS3->Sounds.size()
                ? dynamic_cast<TRovuAllgSound*>(objekt.LS3->Sounds[size_t(index)].get())
                : nullptr;
  d.FrameSound->setEnabled(s != nullptr);
  if (!s) return;
  d.FrameSound->FrameFuellen(*s);
  SoundZeileFuellen(objekt, d, index);
}

// Writes the grids back after OK. The numbers in the mesh grid mean the subsets as they were when
// it was filled, so subsets are put in order before any file is embedded. Links, anchor points and
// animation definitions are not patched but built anew: a new field needs its column in
// Ls3DialogFuellen as well as its line here, or it falls back to its default on OK.
void Ls3DialogUebernehmen(TRovu3DRovuLS3Datei& objekt, const TFormls3Bearbeiten& d) {
  TRovu3DLS3Landschaft* ls3 = objekt.LS3;
  if (!ls3) return;
  objekt.Geaendert = true;
  // The name is shown as the disk spells it: only another name is taken.
  const std::string name = d.LabeledEditVkDateiname->GetDateiname();
  if (NameGross(name) != NameGross(ls3->Name)) ls3->Name = name;

  // Subsets in the order of the grid, when it lists every one.
  const TStringGridVk& m = *d.StringGridVkMeshes;
  const int32_t anzahl = ls3->SubsetAnzahl();
  if (anzahl > 0 && m.GetRowCount() - 1 >= anzahl) {
    // The old order is copied first, since the loop below overwrites the lists while still reading
    // from it. For the order 2, 0, 1 the first step replaces entry 0, which the second step needs.
    // The materials have single owners and are moved into a new list instead.
    auto meshes = ls3->Meshes;
    auto texturen = ls3->Texturen;
    auto texturen2 = ls3->Texturen2;
    std::vector<std::unique_ptr<TRovu3DMaterialLS>> materialien(ls3->Materialien.size());
    // Marks the numbers already used, so that `reihe` ends up naming each subset exactly once.
    // With three subsets and the cells 2, 2, 0 the loop takes 2 and 0, and the missing 1 follows
    // at the end: 2, 0, 1.
    std::vector<bool> genommen(size_t(anzahl), false);
    std::vector<int32_t> reihe;
    for (int z = 1; z < m.GetRowCount(); ++z) {
      bool ok = false;
      const int alt = m.Cell(0, z).toInt(&ok);
      if (!ok || alt < 0 || alt >= anzahl || genommen[size_t(alt)]) continue;
      genommen[size_t(alt)] = true;
      reihe.push_back(alt);
    }
    // Subsets the grid does not name keep their relative order at the end.
    for (int32_t s = 0; s < anzahl; ++s)
      if (!genommen[size_t(s)]) reihe.push_back(s);
    for (size_t r = 0; r < reihe.size(); ++r) {
      const auto alt = size_t(reihe[r]);
      ls3->Meshes[r] = meshes[alt];
      // The texture lists may be shorter than the list of subsets, hence the tests on both the old
      // and the new place.
      if (alt < texturen.size() && r < ls3->Texturen.size()) ls3->Texturen[r] = texturen[alt];
      if (alt < texturen2.size() && r < ls3->Texturen2.size()) ls3->Texturen2[r] = texturen2[alt];
      if (alt < ls3->Materialien.size()) materialien[r] = std::move(ls3->Materialien[alt]);
    }
    ls3->Materialien = std::move(materialien);
    objekt.SubsetsBenennen();
  }

  // Links, and the landscape files marked for embedding.
  TRovuD3DEinstellungen* einstellungen = SzenenEinstellungen();
  // The order of the rows becomes the order of the links.
  ls3->Verknuepfungen.clear();
  const TStringGridVk& v = *d.StringGridVkVerknuepfungen;
  for (int z = 1; z < v.GetRowCount(); ++z) {
    const QString datei = v.Cell(Ls3Spalte::Datei, z);
    // Skips the blank row of an empty grid; a row whose file name was erased drops its link in the
    // same way.
    if (datei.isEmpty()) continue;
    // Reads three neighbouring columns as a vector and undoes the unit of the display: factor 1
    // for positions, 100 for percent, kGrad for degrees. A scale of 150 becomes 1.5.
    auto vek = [&](int spalte, double faktor) {
      return gfx::Vector3{float(Single(v, spalte, z) / faktor), float(Single(v, spalte + 1, z) / faktor),
                          float(Single(v, spalte + 2, z) / faktor)};
    };
    // A marked row is handed to Einbinden with its placement and then left, so no link is written
    // for it.
    if (!v.Cell(Ls3Spalte::Einbinden, z).isEmpty()) {
      // Filling stored TRovu3DObjekt pointers, so the pointer goes back to exactly that type
      // first. Only then can dynamic_cast find out whether it is a landscape file.
      auto* quelle = dynamic_cast<TRovu3DRovuLS3Datei*>(static_cast<TRovu3DObjekt*>(v.Object(z)));
      if (quelle) objekt.Einbinden(quelle, vek(Ls3Spalte::X, 1), vek(Ls3Spalte::SkalX, 100), vek(Ls3Spalte::PhiX, kGrad));
      continue;
    }
    auto p = std::make_unique<TVerknuepfungsParameter>();
    p->Datei.Dateiname = DateinameSpeichern(datei.toStdString());
    p->p = vek(Ls3Spalte::X, 1);
    p->phi = vek(Ls3Spalte::PhiX, kGrad);
    // Four bits are all a link can hold; a larger entry keeps its low bits.
    p->LODbit = uint8_t(std::min<uint32_t>(BinaerWert(v.Cell(Ls3Spalte::LOD, z).toStdString()), 255));
    p->BoundingR = RundenGanz(double(Single(v, Ls3Spalte::Radius, z)));
    p->SichtbarAb = Single(v, Ls3Spalte::SichtbarVon, z);
    p->SichtbarBis = Single(v, Ls3Spalte::SichtbarBis, z);
    // Only the exact text "1" sets the flag; an empty cell or other text clears it.
    auto bit = [&](int spalte, uint32_t b) {
      if (v.Cell(spalte, z) == "1") p->Flags |= 1u << b;
      else p->Flags &= ~(1u << b);
    };
    bit(Ls3Spalte::Billboard, kBitBillboard);
    bit(Ls3Spalte::Schreibschutz, kBitSchreibschutz);
    bit(Ls3Spalte::Kachel, kBitKachel);
    bit(Ls3Spalte::Detailkachel, kBitDetailkachel);
    p->sk = vek(Ls3Spalte::SkalX, 100);
    p->Vorlade = Single(v, Ls3Spalte::Vorladen, z);
    p->Helligkeit = Single(v, Ls3Spalte::Helligkeit, z);
    p->GruppenName = v.Cell(Ls3Spalte::Gruppe, z).toStdString();
    // Makes a group name typed here known to the settings, provided there are any.
    if (einstellungen && !p->GruppenName.empty()) einstellungen->GruppeHinzufuegen(p->GruppenName);
    ls3->Verknuepfungen.push_back(std::move(p));
  }

  // Anchor points from every row whose category and position are filled.
  ls3->AnkerpunkteFreigeben();
  const TStringGridVk& a = *d.StringGridVkAnker;
  for (int z = 1; z < a.GetRowCount(); ++z) {
    bool voll = true;
    // Columns 1 to 4 are the category and x, y, z.
    for (int k = 1; k <= 4; ++k) voll = voll && !a.Cell(k, z).isEmpty();
    if (!voll) continue;
    auto p = std::make_unique<TAnkerpunktKlasse>();
    // The limit of 255 keeps the cast to one byte from changing the number: a typed 300 becomes 0
    // and not 44.
    p->AnkerKat = uint8_t(ListenWert(d.Kategorien, a.Cell(1, z), 255));
    p->p = {Single(a, 2, z), Single(a, 3, z), Single(a, 4, z)};
    p->phi = {float(Single(a, 5, z) / kGrad), float(Single(a, 6, z) / kGrad), float(Single(a, 7, z) / kGrad)};
    p->AnkerTyp = uint8_t(ListenWert(d.Arten, a.Cell(8, z), 255));
    p->Beschreibung = a.Cell(9, z).toStdString();
    // Empty cells between files are passed over, so files in columns 10 and 12 become the first
    // and second of the point.
    for (int k = 10; k < a.columnCount(); ++k)
      if (!a.Cell(k, z).isEmpty()) p->Dateien.push_back(DateinameSpeichern(a.Cell(k, z).toStdString()));
    if (!ls3->Ankerpunkte) ls3->Ankerpunkte = std::make_unique<std::vector<std::unique_ptr<TAnkerpunktKlasse>>>();
    ls3->Ankerpunkte->push_back(std::move(p));
  }

  // Animation definitions.
  ls3->Animationen.reset();
  const TStringGridVk& an = *d.StringGridVkAnimationen;
  for (int z = 1; z < an.GetRowCount(); ++z) {
    if (an.Cell(1, z).isEmpty()) continue;
    auto def = std::make_unique<TRovuAnimationInfo>();
    // The identifier is not confined to one byte, so a number without a name in the list is kept
    // up to the int32_t limit.
    def->AniID = ListenWert(d.AniFunktionen, an.Cell(1, z), std::numeric_limits<int32_t>::max());
    def->AniBeschreibung = an.Cell(2, z).toStdString();
    def->AniLoopen = ReadBoolean(an.Cell(3, z).toStdString());
    for (int k = 4; k < an.columnCount(); ++k) {
      // A 0 stands for no number; the numbers after it move up.
      const int32_t nr = ReadInteger(an.Cell(k, z).toStdString());
      if (nr != 0) def->AniNrs.push_back(nr);
    }
    // The list is made with the first valid row, so without any definitions the pointer stays
    // null.
    if (!ls3->Animationen) ls3->Animationen = std::make_unique<std::vector<std::unique_ptr<TRovuAnimationInfo>>>();
    ls3->Animationen->push_back(std::move(def));
  }
}

// Subset -1 means the whole file; any other number opens the mesh editor for that subset. The
// result is that of the dialog, where 1 means accepted. The callbacks hold references to `objekt`,
// `objekte` and the local dialog, which all outlive the modal run.
int32_t Ls3EigenschaftenZeigen(TRovu3DRovuLS3Datei& objekt, int32_t subset, const std::vector<TRovu3DObjekt*>& objekte,
                               bool nurLesen, QWidget* eltern) {
  if (subset != -1) return Ls3SubsetBearbeiten(objekt, subset, nurLesen, eltern);
  TFormls3Bearbeiten d(eltern);
  d.NurLesenSetzen(nurLesen);
  d.SubsetBearbeiten = [&objekt, &d](int32_t s, bool nl) { return Ls3SubsetBearbeiten(objekt, s, nl, &d); };
  d.AnimationBearbeiten = [&objekt, &d](bool verkn, int32_t index, bool) {
    return Ls3AnimationBearbeiten(objekt, verkn, index, &d);
  };
  d.AnimationNeu = [&objekt](bool verkn) { objekt.AnimationNeu(verkn); };
  d.AnimationLoeschen = [&objekt](bool verkn, int32_t index) { objekt.AnimationLoeschen(verkn, index); };
  d.AnimationsGridsFuellen = [&objekt, &d] { Ls3AnimationsGridsFuellen(objekt, d); };
  d.DateiInfo = [&objekt] { objekt.InfoBearbeiten(); };
  d.SoundWaehlen = [&objekt, &d](int32_t index) { Ls3SoundWaehlen(objekt, d, index); };
  d.SoundNeu = [&objekt, &d] {
    objekt.LS3->Sounds.push_back(std::make_unique<TRovuAllgSound>());
    objekt.Geaendert = true;
    Ls3SoundsGridFuellen(objekt, d);
  };
  // "Löschen" removes the selected sound.
  d.SoundLoeschen = [&objekt, &d] {
    // Row 0 is the heading, so it gives -1, and the blank row of an empty list gives 0. The range
    // test turns both away before anything is erased.
    const int32_t index = d.StringGridVkSounds->CurrentRow() - 1;
    auto& sounds = objekt.LS3->Sounds;
    if (index < 0 || size_t(index) >= sounds.size()) return;
    sounds.erase(sounds.begin() + index);
    objekt.Geaendert = true;
    Ls3SoundsGridFuellen(objekt, d);
  };
  // The frame is written into the sound first and the row refreshed afterwards, because the row
  // shows the name of the sound's file.
  d.SoundGeaendert = [&objekt, &d](int32_t index) {
    auto* s = index >= 0 && size_t(index) < objekt.LS3->Sounds.size()
                  ? dynamic_cast<TRovuAllgSound*>(objekt.LS3->Sounds[size_t(index)].get())
                  : nullptr;
    if (!s) return;
    objekt.Geaendert = true;
    d.FrameSound->FrameUebernehmen(*s);
    SoundZeileFuellen(objekt, d, index);
  };
  // The import works on the object itself, and only a successful one refills the grids.
  d.XImportieren = [&objekt, &d, &objekte](const std::string& datei) {
    TXImportOberflaeche oberflaeche(&d);
    if (XImportieren(objekt, datei, true, &oberflaeche)) Ls3DialogFuellen(objekt, d, objekte);
  };
  // The callbacks must be in place by now, since filling the sounds grid already calls
  // SoundWaehlen.
  Ls3DialogFuellen(objekt, d, objekte);
  const int ergebnis = d.exec();
  if (ergebnis == 1) Ls3DialogUebernehmen(objekt, d);
  // Runs after a cancel too, because animations and sounds may have been changed through the
  // callbacks while the dialog was open.
  objekt.AnimationenInitialisieren();
  objekt.SoundsInitialisieren();
  return ergebnis;
}

// Edits one subset with its material and both textures. Returns 1 when the input was taken and 2
// on cancel or when there is no such mesh. Material data may be missing: its fields are then
// neither filled nor read.
int32_t Ls3SubsetBearbeiten(TRovu3DRovuLS3Datei& objekt, int32_t subset, bool nurLesen, QWidget* eltern) {
  TRovu3DMesh* mesh = objekt.Subset(subset);
  TRovu3DMaterialLS* info = objekt.MaterialInfo(subset);
  if (!mesh || subset >= objekt.SubsetAnzahl()) return 2;
  TFormMeshEditor f(eltern);
  MeshEditorRenderFlagsFuellen(f);
  // The caption names the subset as the file dialog's subset list does: its
  // file as the program shows file names, not the upper-case key it is kept by.
  f.setWindowTitle(Q(SubsetNameAnzeigen(objekt.LS3->Name, Ls3NameAnzeigen(objekt.LS3->Name), mesh->Name)));
  f.EditName->setText(QString::fromStdString(mesh->Name));
  MeshEditorFuellen(f, mesh->Vertices, mesh->Indizes, mesh->Schriftfelder, mesh->Buchstaben);
  if (info) {
    if (info->Material) {
      f.FrameDiffus->SetColorValue(info->Material->Material.diffuse);
      f.FrameUmgebung->SetColorValue(info->Material->Material.ambient);
      f.FrameLeuchten->SetColorValue(info->Material->Material.emissive);
    }
    f.EditZwangshelligkeit->setText(Zahl(double(info->Zwangshelligkeit)));
    f.SpinEditLs3Typ->setValue(info->ls3Typ);
    f.SpinEditGFTyp->setValue(info->GFTyp);
    f.EditGruppe->setText(QString::fromStdString(info->GruppenName));
    // Check box b stands for bit b: a value of 5 ticks the first and the third box.
    for (size_t b = 0; b < 3; ++b) f.CheckBoxBeleuchtung[b]->setChecked((info->BeleuchtungTyp >> b) & 1u);
  }
  f.EditZBias->setText(QString::number(mesh->zBias));
  f.EditZZoom->setText(Zahl(double(mesh->zZoom)));
  f.CheckBoxDoppeltRendern->setChecked(mesh->DoppeltRendern);
  f.EditNachtumschaltung->setText(Zahl(double(mesh->Nachtumschaltung)));
  f.SpinEditNachtEinstellung->setValue(mesh->NachtEinstellung);
  // A preset beyond the list selects the last entry. An empty list gives -1, which selects
  // nothing.
  f.ComboBoxVoreinstellung->setCurrentIndex(std::min(int(mesh->RenderFlags.TexVoreinstellung),
                                                     f.ComboBoxVoreinstellung->count() - 1));
  MeshEditorZustaendeFuellen(f, mesh->RenderFlags);
  f.SpinEditAlphaRef->setValue(mesh->RenderFlags.ALPHAREF);
  f.CheckBoxAlphaBlend->setChecked(mesh->RenderFlags.ALPHABLENDENABLE);
  for (size_t t = 0; t < 2; ++t) {
    const TRovu3DTextur* tex = objekt.Textur(t == 1, subset);
    // "-" stands for no texture and is turned back into an empty name on OK.
    f.EditTextur[t]->setText(tex ? QString::fromStdString(DateinameAnzeigen(tex->Dateiname)) : QString("-"));
    f.SpinEditTransparenz[t]->setValue(tex ? tex->Transparenzmodus : 0);
    // Shown as a hexadecimal number, 255 as "FF", and read back with HexWert.
    f.EditTransparenzfarbe[t]->setText(QString::number(tex ? tex->Transparenzfarbe : 0, 16).toUpper());
    f.SpinEditMipMaps[t]->setValue(tex ? tex->MipMapStufen : 0);
    f.EditMeterProTex[t]->setText(Zahl(double(t == 0 ? mesh->MeterProTex : mesh->MeterProTex2)));
    f.TexturVorschau(t);
  }
  MeshEditorNurLesen(f, nurLesen);
  // Repeats until the vertex and index text can be read or the user cancels. The same form is run
  // again, and the mesh is rebuilt only from input that was read without an error.
  for (;;) {
    const int ergebnis = f.exec();
    if (ergebnis != QDialog::Accepted) return 2;
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    std::string fehler;
    if (!MeshEditorAuslesen(f, v, i, mesh->Schriftfelder, mesh->Buchstaben, fehler)) {
      // The editor stays open with what the user typed.
      MeldungAusgeben("", fehler, 2);
      continue;
    }
    objekt.Geaendert = true;
    // The code below goes on using `mesh` and `info`, so it relies on this call keeping both
    // objects in place.
    objekt.MeshAufbauen(v, i, subset);
    break;
  }
  if (info) {
    if (info->Material) {
      info->Material->Material.diffuse = f.FrameDiffus->ColorValue();
      info->Material->Material.ambient = f.FrameUmgebung->ColorValue();
      info->Material->Material.emissive = f.FrameLeuchten->ColorValue();
    }
    info->Zwangshelligkeit = ReadSingle(f.EditZwangshelligkeit->text().toStdString());
    info->ls3Typ = uint8_t(f.SpinEditLs3Typ->value());
    info->GFTyp = uint8_t(f.SpinEditGFTyp->value());
    info->GruppenName = f.EditGruppe->text().toStdString();
    // Built up from 0, so that a box the user cleared loses its bit. The first and third box give
    // 1 + 4 = 5.
    info->BeleuchtungTyp = 0;
    for (size_t b = 0; b < 3; ++b)
      if (f.CheckBoxBeleuchtung[b]->isChecked()) info->BeleuchtungTyp = uint8_t(info->BeleuchtungTyp | (1u << b));
    if (TRovuD3DEinstellungen* e = SzenenEinstellungen(); e && !info->GruppenName.empty())
      e->GruppeHinzufuegen(info->GruppenName);
  }
  mesh->zBias = ReadInteger(f.EditZBias->text().toStdString());
  mesh->zZoom = ReadSingle(f.EditZZoom->text().toStdString());
  mesh->DoppeltRendern = f.CheckBoxDoppeltRendern->isChecked();
  mesh->Nachtumschaltung = ReadSingle(f.EditNachtumschaltung->text().toStdString());
  mesh->NachtEinstellung = uint8_t(f.SpinEditNachtEinstellung->value());
  // A list without a selection keeps the old preset.
  if (f.ComboBoxVoreinstellung->currentIndex() >= 0)
    mesh->RenderFlags.TexVoreinstellung = uint8_t(f.ComboBoxVoreinstellung->currentIndex());
  // Comes before the alpha values, so that the editor's own alpha fields have the last word over
  // the list of states.
  MeshEditorZustaendeAuslesen(f, mesh->RenderFlags);
  mesh->RenderFlags.ALPHAREF = uint8_t(f.SpinEditAlphaRef->value());
  mesh->RenderFlags.ALPHABLENDENABLE = f.CheckBoxAlphaBlend->isChecked();
  // The alpha test has no field of its own here: it is on exactly when the reference value is not
  // 0.
  mesh->RenderFlags.ALPHATESTENABLE = mesh->RenderFlags.ALPHAREF != 0;
  for (size_t t = 0; t < 2; ++t) {
    (t == 0 ? mesh->MeterProTex : mesh->MeterProTex2) = ReadSingle(f.EditMeterProTex[t]->text().toStdString());
    const std::string name = DateinameSpeichern(f.EditTextur[t]->text().toStdString());
    // Slot 0 is the first texture and slot 1 the second. Each is replaced on every OK, with an
    // empty name where "-" was entered.
    TTexturDateiAngaben angaben{name == "-" ? std::string() : name, uint8_t(f.SpinEditTransparenz[t]->value()),
                                HexWert(f.EditTransparenzfarbe[t]->text().toStdString()),
                                f.SpinEditMipMaps[t]->value()};
    objekt.TexturErsetzen(angaben, t == 1, subset);
  }
  return 1;
}

// Edits the key points of one link or mesh animation. An index equal to the size of the list means
// a new entry, one beyond that is refused with 2. The changes are collected in a new object and
// replace the old one only after OK.
int32_t Ls3AnimationBearbeiten(TRovu3DRovuLS3Datei& objekt, bool verknuepfung, int32_t index, QWidget* eltern) {
  if (!objekt.LS3 || index < 0) return 2;
  auto& liste = verknuepfung ? objekt.LS3->VerknAnimationen : objekt.LS3->MeshAnimationen;
  if (!liste) liste = std::make_unique<TRovuAnimationsListe>();
  if (size_t(index) > liste->size()) return 2;
  TRovuAnimation neu;
  // Start values for a new entry, used as well where the list holds an empty place.
  neu.AniIndex = -1;
  neu.AniGeschw = 1.0f;
  const TRovuAnimation& a = size_t(index) < liste->size() && (*liste)[size_t(index)] ? *(*liste)[size_t(index)] : neu;
  TFormAnimationBearbeiten f(eltern);
  f.LabeledEditVkIndex->SetInteger(a.AniIndex);
  f.LabeledEditVkAniNr->SetInteger(a.AniNr);
  f.LabeledEditVkGeschw->SetSingle(a.AniGeschw);
  TStringGridVk& g = *f.StringGridVkAnimation;
  g.SetRowCount(std::max(2, int(a.Punkte.size()) + 1));
  for (size_t k = 0; k < a.Punkte.size(); ++k) {
    const TAniPunkt& p = a.Punkte[k];
    const int z = int(k) + 1;
    // The key point holds its rotation as a quaternion, while the grid shows axis and angle. w is
    // the cosine of half the angle: 0.7071 gives 2 * 0.7854 = 1.5708, or 90 degrees. The clamp is
    // needed because rounding can push w just past 1, where acos has no result.
    const double phi = 2.0 * std::acos(std::clamp(double(p.q.w), -1.0, 1.0));
    const double s = std::sin(phi / 2);
    gfx::Vector3 achse{};
    // Without a rotation the sine is 0 and would be a divisor, so the axis stays 0, 0, 0.
    if (s != 0) achse = gfx::normalize(gfx::Vector3{float(p.q.x / s), float(p.q.y / s), float(p.q.z / s)});
    // In the order of columns 1 to 9; the reading loop below counts on the same order.
    const double werte[9] = {p.AniZeit, p.p.x, p.p.y, p.p.z, achse.x, achse.y, achse.z, phi * kGrad, p.AniDimmung};
    g.SetCell(0, z, QString::number(k));
    // Axis and angle, entries 4 to 7, get six decimals instead of four, since the quaternion is
    // computed again from these texts.
    for (int c = 0; c < 9; ++c) g.SetCell(c + 1, z, Zahl(werte[c], c >= 4 && c <= 7 ? 6 : 4));
  }
  const int ergebnis = f.exec();
  if (ergebnis != 1) return ergebnis;
  auto fertig = std::make_unique<TRovuAnimation>();
  for (int z = 1; z < g.GetRowCount(); ++z) {
    // The time column decides whether a row counts; a row without a time is dropped.
    if (g.Cell(1, z).isEmpty()) continue;
    TAniPunkt p;
    p.AniZeit = Single(g, 1, z);
    p.p = {Single(g, 2, z), Single(g, 3, z), Single(g, 4, z)};
    // A typed axis need not have length 1: 0, 0, 2 becomes 0, 0, 1.
    const gfx::Vector3 achse = gfx::normalize(gfx::Vector3{Single(g, 5, z), Single(g, 6, z), Single(g, 7, z)});
    const float phi = float(double(Single(g, 8, z)) / kGrad);
    const float s = std::sin(phi / 2);
    // Half the angle goes into the quaternion: 90 degrees about z give 0, 0, 0.7071, 0.7071.
    p.q = {achse.x * s, achse.y * s, achse.z * s, std::cos(phi / 2)};
    p.AniDimmung = Single(g, 9, z);
    fertig->Punkte.push_back(p);
  }
  fertig->AniIndex = ReadInteger(f.LabeledEditVkIndex->text().toStdString());
  fertig->AniNr = ReadInteger(f.LabeledEditVkAniNr->text().toStdString());
  fertig->AniGeschw = ReadSingle(f.LabeledEditVkGeschw->text().toStdString());
  while (liste->size() <= size_t(index)) liste->push_back(nullptr);
  // An animation left without key points stays as an empty entry, so that
  // the others keep their indices.
  (*liste)[size_t(index)] = fertig->Punkte.empty() ? nullptr : std::move(fertig);
  objekt.Geaendert = true;
  return ergebnis;
}

namespace {

// Connects the landscape code, which knows only TLs3Oberflaeche, with the dialogs of this file. It
// remembers the parent window for the dialogs and for signing off.
class TQtLs3Oberflaeche : public TLs3Oberflaeche {
 public:
  explicit TQtLs3Oberflaeche(QWidget* eltern) : eltern_(eltern) {}
  QWidget* Eltern() const { return eltern_; }
  int32_t EigenschaftenZeigen(TRovu3DRovuLS3Datei& objekt, int32_t subset, const std::vector<TRovu3DObjekt*>& objekte,
                              bool nurLesen) override {
    return Ls3EigenschaftenZeigen(objekt, subset, objekte, nurLesen, eltern_);
  }

 private:
  QWidget* eltern_;
};

}  // namespace

namespace {
// Owns the one registered surface, while Ls3Oberflaeche() holds just a plain pointer to it. The
// static is created on first use, so it does not depend on the start order of other files.
std::unique_ptr<TQtLs3Oberflaeche>& Registriert() {
  static std::unique_ptr<TQtLs3Oberflaeche> oberflaeche;
  return oberflaeche;
}
}  // namespace

// A second call replaces the first surface. The plain pointer is set afterwards, so that it leads
// to the new object and not to the one just destroyed.
void Ls3OberflaecheRegistrieren(QWidget* eltern) {
  Registriert() = std::make_unique<TQtLs3Oberflaeche>(eltern);
  Ls3Oberflaeche() = Registriert().get();
}

// Only the window that registered last can sign off: if A and then B registered, a call with A
// changes nothing.
void Ls3OberflaecheAbmelden(QWidget* eltern) {
  if (!Registriert() || Registriert()->Eltern() != eltern) return;
  // The pointer is cleared before the object is destroyed, and only if it still leads to this
  // surface; one installed by other code stays.
  if (Ls3Oberflaeche() == Registriert().get()) Ls3Oberflaeche() = nullptr;
  Registriert().reset();
}
