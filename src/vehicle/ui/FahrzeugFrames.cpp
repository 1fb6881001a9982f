/*
 * Builds the editor pages for a vehicle's base data, variants, external files and individual
 * values, along with the grid used for tail lamps. Pages bind fields to the component, show its
 * values in Fuellen and store them in WerteUebernehmen; grid edits stay in the grid until then.
 * Where a shown text is less precise than the stored value, as with lamps and dates, the page
 * remembers what it showed and keeps the original value if that was not changed. File choices are
 * stored relative to the data folder. Components must outlive their pages, which hold references
 * to them.
 */
#include "vehicle/ui/FahrzeugFrames.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <memory>

#include "foundation/Kategoriedatei.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/KategoriewahlForm.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "foundation/ui/Zwischenablage.h"
#include "platform/fs/DataPath.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"

// Empty until the program assigns it, so the callers here test it first. They pass on the file
// name as it stands in the page.
TDateiOeffnen FahrzeugEditorDateiOeffnen;

namespace {

constexpr double kGradProRad = 180.0 / 3.14159265358979323846;

// Fixed notation with six decimals. The lamp grid compares these texts to detect edits, so the
// same value must yield the same text.
QString Zahl6(double wert) { return QString::number(wert, 'f', 6); }

// The menu is the context of the connection, so the connection ends with the menu.
QAction* Eintrag(QMenu* menue, const QString& text, std::function<void()> tun) {
  QAction* a = menue->addAction(text);
  QObject::connect(a, &QAction::triggered, menue, std::move(tun));
  return a;
}

void MenueAnhaengen(QWidget* w, QMenu* menue) {
  w->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(w, &QWidget::customContextMenuRequested, menue,
                   [w, menue](const QPoint& p) { menue->popup(w->mapToGlobal(p)); });
}

// A filter of "|"-separated pairs of description and pattern, "Text (*.x)|*.x|...",
// as Qt's ";;"-separated list of the descriptions.
QString QtFilter(const QString& filter) {
  const QStringList teile = filter.split('|');
  QStringList qt;
  // Qt reads the pattern from the parentheses in the description, so the separate pattern is
  // dropped: "Fahrzeugdatei (*.fzg)|*.fzg|Alle Dateien (*.*)|*.*" becomes "Fahrzeugdatei
  // (*.fzg);;Alle Dateien (*.*)". A last part without a partner is ignored.
  for (int i = 0; i + 1 < teile.size(); i += 2) qt << teile[i];
  return qt.join(";;");
}

// Gives single and multiple choice the same result type. A cancelled dialog yields an empty list
// in both cases, so callers need just one test.
QStringList DateiDialogZeigen(QWidget* eltern, const QString& filter, bool mehrere) {
  const QString start = QText(Datenverzeichnis);
  if (mehrere) return QFileDialog::getOpenFileNames(eltern, {}, start, QtFilter(filter));
  const QString datei = QFileDialog::getOpenFileName(eltern, {}, start, QtFilter(filter));
  return datei.isEmpty() ? QStringList{} : QStringList{datei};
}

bool DateiVorhanden(const std::string& name) {
  std::error_code ec;
  // The error code overload reports a failed lookup as false instead of throwing. An empty name is
  // rejected before the path is resolved, since it might otherwise stand for the folder itself.
  return !name.empty() && std::filesystem::is_regular_file(platform::resolveDataPath(name, Datenverzeichnis), ec);
}

// Day 0 of the stored dates, in UTC. A value of 2.0 is 1 January 1900, and 1.5 is noon on 31
// December 1899.
const QDateTime kNullzeit(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

}  // namespace

QDateTime FahrzeugDatumAusTagen(double tage) {
  // A time of day is rarely exact as a fraction of a day. Rounding to the nearest millisecond
  // avoids landing just below a full second, which cutting off could do.
  return kNullzeit.addMSecs(static_cast<qint64>(std::nearbyint(tage * 86400000.0)));
}

// The inverse of FahrzeugDatumAusTagen, exact to the millisecond.
double TageAusDatumZeit(const QDateTime& zeit) {
  return static_cast<double>(kNullzeit.msecsTo(zeit)) / 86400000.0;
}

// ---- tail lamps ----

TSchlusslichtGitter::TSchlusslichtGitter(const QString& titel, std::vector<TSchlusslicht>& lampen, QWidget* eltern)
    : lampen_(lampen) {
  Gitter = new TStringGridVk(eltern);
  Gitter->setObjectName(titel);
  Gitter->SetColCount(7);
  // One heading row and one blank data row. The lamps themselves appear when the owning page calls
  // Fuellen.
  Gitter->SetRowCount(2);
  const char* kopf[] = {"", "x", "y", "z", "phiX", "phiY", "phiZ"};
  for (int s = 0; s < 7; ++s) Gitter->SetCell(s, 0, QString::fromUtf8(kopf[s]));
  Menue = new QMenu(Gitter);
  Eintrag(Menue, QStringLiteral("Zeile hinzufügen"), [this] {
    // The heading is row 0, so the last row's index is also its number: a grid of two rows grows
    // to three and the new row is labelled 2.
    Gitter->SetRowCount(Gitter->GetRowCount() + 1);
    Gitter->SetCell(0, Gitter->GetRowCount() - 1, QString::number(Gitter->GetRowCount() - 1));
  });
  Eintrag(Menue, QStringLiteral("Zeile löschen"), [this] {
    // Row 0 holds the headings and must stay.
    if (Gitter->CurrentRow() >= 1) Gitter->ZeileLoeschen(-1);
  });
  Eintrag(Menue, QStringLiteral("Kopieren"), [this] { Kopieren(); });
  Eintrag(Menue, QStringLiteral("Einfügen"), [this] { Einfuegen(); });
  MenueAnhaengen(Gitter, Menue);
}

// Shows the lamps and remembers both their exact values and the texts made from them. Uebernehmen
// needs the two lists to run in parallel, so blank filler rows are left out of gezeigtText_.
void TSchlusslichtGitter::Fuellen() {
  gezeigt_ = lampen_;
  gezeigtText_.clear();
  Gitter->SetRowCount(std::max<int>(2, static_cast<int>(lampen_.size()) + 1));
  for (int r = 1; r < Gitter->GetRowCount(); ++r) {
    Gitter->SetCell(0, r, QString::number(r));
    QStringList zellen;
    if (static_cast<size_t>(r - 1) < lampen_.size()) {
      const TSchlusslicht& l = lampen_[static_cast<size_t>(r - 1)];
      // Positions are shown as stored, angles in degrees although the lamp holds radians: 0.5
      // appears as 28.647890.
      zellen << Zahl6(l.p.x) << Zahl6(l.p.y) << Zahl6(l.p.z) << Zahl6(l.phi.x * kGradProRad)
             << Zahl6(l.phi.y * kGradProRad) << Zahl6(l.phi.z * kGradProRad);
      gezeigtText_.push_back(zellen);
    } else {
      zellen << "" << "" << "" << "" << "" << "";
    }
    for (int s = 0; s < 6; ++s) Gitter->SetCell(s + 1, r, zellen[s]);
  }
}

// Rebuilds the lamp list from the grid. A row with an empty cell gives no lamp, which covers the
// blank filler row. The new list is completed first and then replaces the old one.
void TSchlusslichtGitter::Uebernehmen() {
  std::vector<TSchlusslicht> neu;
  for (int r = 1; r < Gitter->GetRowCount(); ++r) {
    QStringList zellen;
    for (int s = 1; s <= 6; ++s) zellen << Gitter->Cell(s, r).trimmed();
    if (std::any_of(zellen.begin(), zellen.end(), [](const QString& z) { return z.isEmpty(); })) continue;
    const size_t i = static_cast<size_t>(r - 1);
    // A row whose six texts still match what was shown there takes the original lamp. Parsing it
    // again would lose digits: an x of 0.12345678 is shown as 0.123457 and would be stored as
    // that. A row that has moved up after a deletion no longer matches and is parsed.
    if (i < gezeigtText_.size() && zellen == gezeigtText_[i]) {
      neu.push_back(gezeigt_[i]);
      continue;
    }
    float w[6];
    for (int s = 0; s < 6; ++s) w[s] = ReadSingle(zellen[s].toStdString());
    TSchlusslicht l;
    l.p = {w[0], w[1], w[2]};
    // Back from degrees to radians, so an entered 90 is stored as about 1.570796.
    l.phi = {static_cast<float>(w[3] / kGradProRad), static_cast<float>(w[4] / kGradProRad),
             static_cast<float>(w[5] / kGradProRad)};
    neu.push_back(l);
  }
  lampen_ = std::move(neu);
}

// Copies the row as the grid shows it, so the angles go to the clipboard in degrees. Einfuegen
// writes them back into the same columns without converting.
void TSchlusslichtGitter::Kopieren() {
  const int r = Gitter->CurrentRow();
  if (r < 1) return;
  auto z = [&](int s) { return ReadSingle(Gitter->Cell(s, r).toStdString()); };
  PositionKopieren({z(1), z(2), z(3), z(4), z(5), z(6)});
}

void TSchlusslichtGitter::Einfuegen() {
  const int r = Gitter->CurrentRow();
  TPositionWinkel p;
  // The row is tested first, so without a target row the clipboard is not read. If it holds no
  // usable position, the row stays as it was.
  if (r < 1 || !PositionEinfuegen(p)) return;
  const float w[6] = {p.x, p.y, p.z, p.phix, p.phiy, p.phiz};
  for (int s = 0; s < 6; ++s) Gitter->SetCell(s + 1, r, Zahl6(w[s]));
}

// ---- base data ----

TFrameRovuFahrzeugGrunddaten::TFrameRovuFahrzeugGrunddaten(TFahrzeugGrunddaten& d, QWidget* eltern)
    : TKomponentenFrame(d, &d, eltern) {
  EditHoechstgeschwindigkeit = ImBereich(Kmh(QStringLiteral("%1 [%2]").arg("Höchstgeschwindigkeit", "km/h"), d.spMax), 0, 1000);
  // Shown in tonnes and held in kilograms: an entry of 80 stands for 80000.
  EditMasse = ImBereich(Zahl(QStringLiteral("Masse [t]"), d.Masse, 1000.0f), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("cw A [m²]"), d.cwA), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Länge [m]"), d.Laenge), 0, 1e12);
  EditRollwiderstand = ImBereich(Zahl(QStringLiteral("Rollwiderstand [N]"), d.Rollwiderstand), 0, 1e12);
  ButtonRollwiderstand = new QPushButton(QStringLiteral("Rollwid. Vorschlagen"), this);
  Formular->addRow(ButtonRollwiderstand);
  connect(ButtonRollwiderstand, &QPushButton::clicked, this, [this] { RollwiderstandVorschlagen(); });
  ImBereich(Zahl(QStringLiteral("Rotationszuschlag [kg]"), d.RotationsZuschlag), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Achsstandsumme [m]"), d.Achsstandsumme), 0, 1e12);
  ImBereich(Grad(QStringLiteral("Neigewinkel [°]"), d.Neigewinkel), -90, 90);
  ImBereich(Zahl(QStringLiteral("Fessellänge vorne [m]"), d.FesselAnfg), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Fessellänge hinten [m]"), d.FesselEnde), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Stromabnehmer-Grundhöhe [m]"), d.StromabnHoehe), 0, 1e12);
  Haken(QStringLiteral("Hauptluftbehälterleitung vorhanden"), d.HBLVorhanden);
  TTextListe spurweiten;
  SpurweitenListe(spurweiten);
  Auswahl(QStringLiteral("Spurweite"), spurweiten, [&d] { return static_cast<int>(d.Spurweite); },
          [&d](int i) { d.Spurweite = static_cast<uint8_t>(i); });
  // Each grid object keeps a reference to its lamp list in the base data and fills or replaces it
  // in step with the page. The grid widgets belong to the page through Qt's parent relation.
  SchlussVorne = std::make_unique<TSchlusslichtGitter>(QStringLiteral("Schlusssignale vorne"), d.SchlussVorne, this);
  SchlussHinten =
      std::make_unique<TSchlusslichtGitter>(QStringLiteral("Schlusssignale hinten"), d.SchlussHinten, this);
  Spalte->addWidget(new QLabel(QStringLiteral("Schlusssignale vorne"), this));
  Spalte->addWidget(SchlussVorne->Gitter);
  Spalte->addWidget(new QLabel(QStringLiteral("Schlusssignale hinten"), this));
  Spalte->addWidget(SchlussHinten->Gitter);
  // However the panel is sized, both grids end 3 pixels above its bottom.
  const QMargins rand = layout()->contentsMargins();
  layout()->setContentsMargins(rand.left(), rand.top(), rand.right(), 3);
  Fuellen();
}

TFrameRovuFahrzeugGrunddaten::~TFrameRovuFahrzeugGrunddaten() = default;

void TFrameRovuFahrzeugGrunddaten::Fuellen() {
  TKomponentenFrame::Fuellen();
  SchlussVorne->Fuellen();
  SchlussHinten->Fuellen();
}

void TFrameRovuFahrzeugGrunddaten::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  SchlussVorne->Uebernehmen();
  SchlussHinten->Uebernehmen();
}

// Uebernehmen would drop a partly filled row without notice, so the rows are checked here
// beforehand. Columns 1 to 6 are the coordinates and angles; column 0 is just the row number. The
// grid's object name doubles as its title for the check.
bool TFrameRovuFahrzeugGrunddaten::EintraegeVollstaendig() {
  // A lamp is kept only with its place and direction whole.
  for (TSchlusslichtGitter* g : {SchlussVorne.get(), SchlussHinten.get()})
    if (!g->Gitter->ZeilenVollstaendig({1, 2, 3, 4, 5, 6}, g->Gitter->objectName())) return false;
  return true;
}

void TFrameRovuFahrzeugGrunddaten::RollwiderstandVorschlagen() {
  // Reads the mass field, so an entry not yet accepted counts. The result goes into the resistance
  // field and can still be changed there.
  EditRollwiderstand->SetSingle(EditMasse->GetSingle() * 9.81f * 0.002f);
}

// ---- variant ----

TFrameRovuFahrzeugVariante::TFrameRovuFahrzeugVariante(TFahrzeugVariante& v, QWidget* eltern)
    : TKomponentenFrame(v, &v, eltern), variante_(v) {
  // The choice of files goes through this member, so it can be replaced without touching the
  // methods that use it.
  DateienWaehlen = [this](const QString& filter, bool mehrere) { return DateiDialogZeigen(this, filter, mehrere); };
  EditBR = Text(QStringLiteral("Baureihe"), v.BR);
  EditBeschreibung = Text(QStringLiteral("(Varianten-)Bezeichnung"), v.Beschreibung);
  EditFarbgebung = Text(QStringLiteral("Farbgebung"), v.Farbgebung, &ButtonFarbgebung);
  EditAussenansicht = Text(QStringLiteral("Datei Aussenansicht"), v.DateiAussenansicht.Dateiname, &ButtonAussenansicht);
  EditFuehrerstand = Text(QStringLiteral("Datei Führerstand"), v.DateiFuehrerstand.Dateiname, &ButtonFuehrerstand);
  connect(ButtonFarbgebung, &QPushButton::clicked, this, [this] { FarbgebungWaehlen(); });
  connect(ButtonAussenansicht, &QPushButton::clicked, this, [this] { AussenansichtWaehlen(); });
  connect(ButtonFuehrerstand, &QPushButton::clicked, this, [this] { FuehrerstandWaehlen(); });
  ButtonFuehrerstandBearbeiten = new QPushButton(QStringLiteral("Führerstand bearbeiten..."), this);
  ButtonFuehrerstandBearbeiten->setObjectName("Führerstand bearbeiten...");
  Formular->addRow(ButtonFuehrerstandBearbeiten);
  connect(ButtonFuehrerstandBearbeiten, &QPushButton::clicked, this, [this] {
    // Takes the name from the field and not from the variant, so a cab file just chosen can be
    // edited before the page is accepted.
    const std::string name = EditFuehrerstand->text().toStdString();
    if (FuehrerstandBearbeiten && !name.empty()) FuehrerstandBearbeiten(name);
  });
  // A vehicle without a cab has none to edit.
  connect(EditFuehrerstand, &QLineEdit::textChanged, this, [this] { FuehrerstandKnopfFreigeben(); });
  FuehrerstandKnopfFreigeben();
  CheckBoxKeinFuehrerstand = new QCheckBox(QStringLiteral("Kein Führerstand"), this);
  Formular->addRow(CheckBoxKeinFuehrerstand);
  // The clicked signal comes from the user and not from setChecked, so Fuellen has to call
  // KeinFuehrerstandKlick itself after setting the tick.
  connect(CheckBoxKeinFuehrerstand, &QCheckBox::clicked, this, [this] { KeinFuehrerstandKlick(); });

  const QString titel[2] = {QStringLiteral("Einsatz ab"), QStringLiteral("Einsatz bis")};
  double* werte[2] = {&v.EinsatzAb, &v.EinsatzBis};
  for (int i = 0; i < 2; ++i) {
    DatumEinsatz[i] = new QDateTimeEdit(this);
    DatumEinsatz[i]->setObjectName(titel[i]);
    // The stored day counts are relative to a UTC date. Showing local time here would shift the
    // displayed hours.
    DatumEinsatz[i]->setTimeSpec(Qt::UTC);
    DatumEinsatz[i]->setDisplayFormat("yyyy-MM-dd hh:mm:ss");
    LabelEinsatz[i] = new QLabel(titel[i], this);
    CheckBoxKeineAngabe[i] = new QCheckBox(QStringLiteral("Keine Angabe"), this);
    CheckBoxKeineAngabe[i]->setObjectName(titel[i] + " Keine Angabe");
    auto* reihe = new QHBoxLayout;
    reihe->addWidget(DatumEinsatz[i], 1);
    reihe->addWidget(CheckBoxKeineAngabe[i]);
    Formular->addRow(LabelEinsatz[i], reihe);
    connect(CheckBoxKeineAngabe[i], &QCheckBox::clicked, this, [this, i] { EinsatzKeineAngabe(i); });
    // The array of pointers ends with the constructor, so the callbacks capture the pointer
    // itself, which leads into the variant.
    double* wert = werte[i];
    Binden(
        [this, i, wert] {
          // A stored 0 means that no date is given. The field then offers the current time as a
          // starting point but is disabled by EinsatzKeineAngabe. The remembered value lets the
          // write-back tell an edit from an untouched date.
          gezeigtesDatum_[i] = *wert;
          CheckBoxKeineAngabe[i]->setChecked(*wert == 0);
          DatumEinsatz[i]->setDateTime(*wert == 0 ? QDateTime::currentDateTimeUtc() : FahrzeugDatumAusTagen(*wert));
          EinsatzKeineAngabe(i);
        },
        [this, i, wert] {
          // A tick stores 0. Otherwise the date is converted only if it differs from the one
          // shown, which keeps the stored number free of rounding. If 0 was shown, the date is
          // converted in any case, so that unticking the box and keeping the offered time also
          // counts as an entry.
          if (CheckBoxKeineAngabe[i]->isChecked()) {
            *wert = 0;
          } else if (gezeigtesDatum_[i] == 0 || DatumEinsatz[i]->dateTime() != FahrzeugDatumAusTagen(gezeigtesDatum_[i])) {
            *wert = TageAusDatumZeit(DatumEinsatz[i]->dateTime());
          }
        });
  }
  TTextListe tueren;
  TuerSystemListe(tueren);
  ComboBoxTuersystem = Auswahl(QStringLiteral("Info Türsystem"), tueren, [&v] { return v.Tuersystem; },
                               [&v](int i) { v.Tuersystem = i; });

  GitterExterneDateien = new TStringGridVk(this);
  GitterExterneDateien->setObjectName("Externe Dateien");
  GitterExterneDateien->SetColCount(2);
  MenueExterneDateien = new QMenu(GitterExterneDateien);
  Eintrag(MenueExterneDateien, QStringLiteral("Einträge einfügen..."), [this] { EintraegeEinfuegen(); });
  Eintrag(MenueExterneDateien, QStringLiteral("Zeile löschen"), [this] { ZeileLoeschen(); });
  Eintrag(MenueExterneDateien, QStringLiteral("Datei ändern..."), [this] { DateiAendern(); });
  Eintrag(MenueExterneDateien, QStringLiteral("Datei im Editor öffnen"), [this] { DateiImEditorOeffnen(); });
  MenueAnhaengen(GitterExterneDateien, MenueExterneDateien);
  Spalte->addWidget(GitterExterneDateien);
  Fuellen();
}

void TFrameRovuFahrzeugVariante::Fuellen() {
  TKomponentenFrame::Fuellen();
  // A missing cab has no flag of its own: an empty file name stands for it. The tick is derived
  // from the name, and KeinFuehrerstandKlick then sets the fields to match.
  CheckBoxKeinFuehrerstand->setChecked(variante_.DateiFuehrerstand.Dateiname.empty());
  KeinFuehrerstandKlick();
  ExterneDateienZeigen();
  FuehrerstandKnopfFreigeben();
}

void TFrameRovuFahrzeugVariante::FuehrerstandKnopfFreigeben() {
  // Needs both an editor to call and a name to give it. It is run again whenever the name's text
  // changes.
  ButtonFuehrerstandBearbeiten->setEnabled(FuehrerstandBearbeiten && !EditFuehrerstand->text().isEmpty());
}

void TFrameRovuFahrzeugVariante::ExterneDateienZeigen() {
  auto* g = GitterExterneDateien;
  // Keeps at least one data row below the heading even without entries, because EintraegeEinfuegen
  // looks at the last row and must not meet the heading there.
  g->SetRowCount(std::max<int>(2, static_cast<int>(variante_.ExterneDateien.size()) + 1));
  g->SetCell(0, 0, QString());
  g->SetCell(1, 0, QStringLiteral("Externe Dateien"));
  for (int r = 1; r < g->GetRowCount(); ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    // The labels count from 0, so row 1 carries the label 0 and matches the entry's index.
    g->SetCell(0, r, QString::number(r - 1));
    g->SetCell(1, r, i < variante_.ExterneDateien.size() ? QText(variante_.ExterneDateien[i]->Datei.Dateiname)
                                                         : QString());
  }
}

void TFrameRovuFahrzeugVariante::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  // The entries are rebuilt from the grid; an entry whose file is still named
  // keeps what it held.
  std::vector<std::unique_ptr<TExterneDatei>> alt = std::move(variante_.ExterneDateien);
  // A vector that was moved from is valid but its content is not specified, so it is emptied
  // explicitly before being refilled.
  variante_.ExterneDateien.clear();
  for (int r = 1; r < GitterExterneDateien->GetRowCount(); ++r) {
    const std::string name = GitterExterneDateien->Cell(1, r).trimmed().toStdString();
    // Rows that are blank or do not name a regular file in the data folder give no entry.
    if (!DateiVorhanden(name)) continue;
    // Entries already taken over leave a null pointer in alt, hence the test of e. If two rows
    // name the same file and there was one entry for it, the first row gets that entry and the
    // second a new one. Old entries that no row names are destroyed when alt goes out of scope.
    auto gleich = std::find_if(alt.begin(), alt.end(), [&](const auto& e) { return e && e->Datei.Dateiname == name; });
    if (gleich != alt.end()) {
      variante_.ExterneDateien.push_back(std::move(*gleich));
    } else {
      auto e = std::make_unique<TExterneDatei>();
      e->Datei.Dateiname = name;
      variante_.ExterneDateien.push_back(std::move(e));
    }
  }
}

void TFrameRovuFahrzeugVariante::FarbgebungWaehlen() {
  TFormKategoriewahl dialog(this);
  if (!dialog.BaumLaden(KategorieDateiFarben)) return;
  if (dialog.exec() != QDialog::Accepted) return;
  // The dialog can be accepted with no node selected, in which case the livery stays as it is.
  // Otherwise the caption of the node becomes the text.
  if (QTreeWidgetItem* knoten = dialog.TreeViewFarben->currentItem()) EditFarbgebung->setText(knoten->text(0));
}

void TFrameRovuFahrzeugVariante::AussenansichtWaehlen() {
  const QStringList d = DateienWaehlen(QStringLiteral("Rovu-Landschaft (*.ls3)|*.ls3"), false);
  if (!d.isEmpty()) EditAussenansicht->setText(QText(RelativZumDatenordner(d.front())));
}

void TFrameRovuFahrzeugVariante::FuehrerstandWaehlen() {
  const QStringList d = DateienWaehlen(QStringLiteral("Rovu-Führerstand (*.ftd)|*.ftd"), false);
  if (!d.isEmpty()) EditFuehrerstand->setText(QText(RelativZumDatenordner(d.front())));
}

// Clearing the name is what records the missing cab, since an empty name is stored. It also sends
// textChanged, which disables the button for editing the cab. Removing the tick enables the field
// again but does not bring the old name back.
void TFrameRovuFahrzeugVariante::KeinFuehrerstandKlick() {
  const bool kein = CheckBoxKeinFuehrerstand->isChecked();
  EditFuehrerstand->setEnabled(!kein);
  ButtonFuehrerstand->setEnabled(!kein);
  if (kein) EditFuehrerstand->clear();
}

void TFrameRovuFahrzeugVariante::EinsatzKeineAngabe(int i) {
  const bool keine = CheckBoxKeineAngabe[i]->isChecked();
  DatumEinsatz[i]->setEnabled(!keine);
  LabelEinsatz[i]->setEnabled(!keine);
}

void TFrameRovuFahrzeugVariante::EintraegeEinfuegen() {
  const QStringList dateien = DateienWaehlen(QStringLiteral("Fahrzeugdatei (*.fzg)|*.fzg"), true);
  auto* g = GitterExterneDateien;
  for (const QString& d : dateien) {
    // The first empty data row is reused.
    int r = g->GetRowCount() - 1;
    // Only the last row is tested. In a fresh grid of two rows the first file fills row 1,
    // labelled 0; the second finds that row taken, so the grid grows to three rows and it goes
    // into row 2, labelled 1.
    if (!g->Cell(1, r).isEmpty()) {
      g->SetRowCount(g->GetRowCount() + 1);
      r = g->GetRowCount() - 1;
    }
    g->SetCell(0, r, QString::number(r - 1));
    g->SetCell(1, r, QText(RelativZumDatenordner(d)));
  }
}

void TFrameRovuFahrzeugVariante::ZeileLoeschen() {
  auto* g = GitterExterneDateien;
  if (g->CurrentRow() < 1) return;
  // The last remaining data row is emptied instead of removed, which keeps the minimum of two rows
  // the other methods count on. The labels are then renumbered, because a deletion leaves a gap in
  // them.
  if (g->GetRowCount() > 2) {
    g->ZeileLoeschen(-1);
  } else {
    g->SetCell(1, 1, QString());
  }
  for (int r = 1; r < g->GetRowCount(); ++r) g->SetCell(0, r, QString::number(r - 1));
}

// Changes just the name in the grid. On accepting, the changed name is looked up among the old
// entries, so it does not inherit what the entry for the former file held.
void TFrameRovuFahrzeugVariante::DateiAendern() {
  const int r = GitterExterneDateien->CurrentRow();
  if (r < 1) return;
  const QStringList d = DateienWaehlen(QStringLiteral("Fahrzeugdatei (*.fzg)|*.fzg"), false);
  if (!d.isEmpty()) GitterExterneDateien->SetCell(1, r, QText(RelativZumDatenordner(d.front())));
}

void TFrameRovuFahrzeugVariante::DateiImEditorOeffnen() {
  const int r = GitterExterneDateien->CurrentRow();
  // Row 0 is the heading and names no file. Without an assigned hook the menu entry does nothing.
  if (r >= 1 && FahrzeugEditorDateiOeffnen) FahrzeugEditorDateiOeffnen(GitterExterneDateien->Cell(1, r).toStdString());
}

// ---- external file ----

TFrameRovuExterneDatei::TFrameRovuExterneDatei(TExterneDatei& datei, QWidget* eltern)
    : TKomponentenFrame(datei, &datei, eltern) {
  DateiDialog = [this] {
    const QStringList d =
        DateiDialogZeigen(this, QStringLiteral("Fahrzeugdatei (*.fzg)|*.fzg|Alle Dateien (*.*)|*.*"), false);
    // The list is empty after a cancel, so its front may be read only behind this test.
    // DateiWaehlen takes the empty string to mean that the field stays unchanged.
    return d.isEmpty() ? QString() : d.front();
  };
  EditDatei = Text(QStringLiteral("Externe Datei"), datei.Datei.Dateiname, &ButtonDatei);
  ButtonOeffnen = new QPushButton(QStringLiteral("Datei im Editor öffnen"), this);
  Formular->addRow(ButtonOeffnen);
  connect(ButtonDatei, &QPushButton::clicked, this, [this] { DateiWaehlen(); });
  connect(ButtonOeffnen, &QPushButton::clicked, this, [this] {
    // Opens the file named in the field, which may differ from the stored one until the page is
    // accepted.
    if (FahrzeugEditorDateiOeffnen) FahrzeugEditorDateiOeffnen(EditDatei->text().toStdString());
  });
  Fuellen();
}

void TFrameRovuExterneDatei::DateiWaehlen() {
  const QString d = DateiDialog();
  if (!d.isEmpty()) EditDatei->setText(QText(RelativZumDatenordner(d)));
}

// ---- individual value ----

TFrameRovuFahrzeugIndividuell::TFrameRovuFahrzeugIndividuell(TFahrzeugIndividuell& ind, QWidget* eltern)
    : TKomponentenFrame(ind, &ind, eltern) {
  TTextListe groessen;
  PhysikGroessenListe(groessen);
  // The choice is read from and written to the component as a plain number held in eight bits,
  // with the list supplying the captions.
  ComboBoxGroesse = Auswahl(QStringLiteral("Physikalische Größe"), groessen,
                            [&ind] { return static_cast<int>(ind.PhysikGroesse); },
                            [&ind](int i) { ind.PhysikGroesse = static_cast<uint8_t>(i); });
  Fuellen();
}
