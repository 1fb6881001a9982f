/*
 * Builds and runs three editor panels for display elements of the cab picture. Each constructor
 * creates its fields and binds them to the element's members, then calls Fuellen, which shows the
 * stored values; WerteUebernehmen carries the fields back. Edits to the texture list and the
 * indicator's size and shift buttons change the element at once, while the gauge's table of
 * support points is a draft until it is taken over. The gauge panel keeps gezeigt_ row for row in
 * step with that table, so an untouched cell gives back its stored value without rounding. The
 * panels hold references to their element, which has to outlive them.
 */
#include "cab/ui/InstrumentFrames.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

#include "cab/RovuFstGrafikEinstellungen.h"
#include "cab/RovuFstTextur.h"
#include "cab/RovuInstrument.h"
#include "cab/RovuMelderBasis.h"
#include "cab/RovuZeigerinstrumentBasis.h"
#include "cab/ui/FstTexturBearbeitenForm.h"
#include "engine3d/Rovu3DFont.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuParsen.h"
#include "foundation/ui/LabeledEditVk.h"
#include "models/ui/D3DColorFrame.h"
#include "platform/gfx/Device.h"

namespace {

// 768, a whole number, so the conversion from float loses nothing.
constexpr int32_t kSchriftgroesseMax = static_cast<int32_t>(FstReferenzHoehe);

// The size the field holds, within its range also while it is typed into
// (the sample follows every keystroke, before the field's check).
int Schriftgroesse(const TLabeledEditVk& feld) { return std::clamp(feld.GetInteger(), 1, kSchriftgroesseMax); }

// Outside a run no 3D device is lent to the editor: the font generator then
// draws its glyphs on a device of its own that keeps its textures but shows
// nothing, so the texture can be read back and saved.
class TSchriftGeraet {
 public:
  // Fills in just what is missing: with a central object and a device already in place, neither is
  // created and the existing ones serve the generator. The central object comes first because the
  // device pointer is stored in it.
  TSchriftGeraet() {
    if (!ZentralObjekt) {
      zentral_ = std::make_unique<TZentralObjekt>();
      ZentralObjekt = zentral_.get();
    }
    // The device is entered into the central object only after its creation succeeded; on failure
    // the pointer there stays null.
    if (!ZentralObjekt->D3Device.load() && platform::gfx::Device::createNull({}, geraet_) == platform::gfx::kOk) {
      ZentralObjekt->D3Device = geraet_.get();
    }
  }
  // Takes back only what this object put in, so a device or central object from elsewhere stays
  // registered. This runs before the members are destroyed, which keeps the global pointers from
  // referring to freed objects.
  ~TSchriftGeraet() {
    // The device goes first: the line reaches it through ZentralObjekt, which the next line may
    // set to null.
    if (geraet_ && ZentralObjekt->D3Device.load() == geraet_.get()) ZentralObjekt->D3Device = nullptr;
    if (zentral_ && ZentralObjekt == zentral_.get()) ZentralObjekt = nullptr;
  }
  TSchriftGeraet(const TSchriftGeraet&) = delete;
  TSchriftGeraet& operator=(const TSchriftGeraet&) = delete;

 private:
  // Members are destroyed in reverse order, so the device goes before the central object. Keep
  // this order of declaration.
  std::unique_ptr<TZentralObjekt> zentral_;
  std::unique_ptr<platform::gfx::Device> geraet_;
};

// The German caption doubles as the object name, so a button can be found by its text, and
// changing the caption changes that name too. The button belongs to `eltern`; the row only places
// it.
QPushButton* Knopf(QWidget* eltern, QHBoxLayout* reihe, const QString& text) {
  auto* b = new QPushButton(text, eltern);
  b->setObjectName(text);
  reihe->addWidget(b);
  return b;
}

// The buffer holds any finite float: the largest has 39 digits before the point, which with sign,
// point and three decimals makes 44 characters plus the terminator.
QString Format3(float wert) {
  char puffer[64];
  std::snprintf(puffer, sizeof puffer, "%.3f", static_cast<double>(wert));
  return QString::fromLatin1(puffer);
}

// Degrees per radian, about 57.296. Angles are multiplied by it for display and divided by it when
// read back, so a stored pi/2 shows as 90.000.
constexpr float kGrad = 180.0f / std::numbers::pi_v<float>;

}  // namespace

// ---- every panel ----

TInstrumentFrame::TInstrumentFrame(TInstrument& element, QWidget* eltern)
    : TKomponentenFrame(element, nullptr, eltern), element_(element) {}

// The derived panel's own members are already gone when this runs, so the element must not expect
// to read fields through the panel any more.
TInstrumentFrame::~TInstrumentFrame() { element_.EditorSeiteLoesen(this); }

// Goes through the element instead of this panel's own WerteUebernehmen, so the element's other
// panels are taken over as well. The refill then shows the values as they were stored, and the
// optional callback comes last so that it finds the finished state.
void TInstrumentFrame::Uebernehmen() {
  element_.EditorUebernehmen();
  Fuellen();
  if (NachUebernahme) NachUebernahme();
}

// ---- base data ----

TFrameRovuInstrument::TFrameRovuInstrument(TInstrument& e, const QStringList& andere, QWidget* eltern)
    : TInstrumentFrame(e, eltern) {
  Text("Name", e.Name);
  TTextListe groessen;
  PhysikGroessenListe(groessen);
  // The position in the list is the stored number, so the third entry is stored as 2. The order of
  // the list therefore has to match the codes.
  Auswahl(
      "Funktion", groessen, [&e] { return static_cast<int>(e.PhysikGroesse); },
      [&e](int i) { e.PhysikGroesse = static_cast<uint8_t>(i); });
  Zahl("Faktor", e.Faktor);
  Dunkelfarbe = new TFrameD3DColor(this);
  Dunkelfarbe->SetTitel("Farbwert bei Dunkelheit");
  Formular->addRow(Dunkelfarbe);
  // A binding is a pair: the first function shows the stored value, the second takes the field's
  // value back. The colour panel needs its own pair because it is not one of the ready-made field
  // types.
  Binden([this, &e] { Dunkelfarbe->SetFarbe(e.Dunkelfarbe); }, [this, &e] { e.Dunkelfarbe = Dunkelfarbe->Farbe(); });
  // Coordinates are stored as fractions of the picture, so one pixel is 1/1024 across and 1/768
  // down. A stored 0.25 is pixel 256 in X but pixel 192 in Y.
  Zahl("Stützpunkt X [Pixel]", e.X1, 1.0f / FstReferenzBreite, 0);
  Zahl("Stützpunkt Y [Pixel]", e.Y1, 1.0f / FstReferenzHoehe, 0);

  Spalte->addWidget(new QLabel("Texturen", this));
  ListeTexturen = new QListWidget(this);
  ListeTexturen->setObjectName("Texturen");
  Spalte->addWidget(ListeTexturen);
  auto* reihe = new QHBoxLayout;
  ButtonTexturNeu = Knopf(this, reihe, "Neue Textur");
  ButtonTexturLoeschen = Knopf(this, reihe, "Textur löschen");
  ButtonTexturBearbeiten = Knopf(this, reihe, "Textur bearbeiten...");
  ButtonTexturHoch = Knopf(this, reihe, "Textur nach oben");
  ButtonTexturRunter = Knopf(this, reihe, "Textur nach unten");
  Spalte->addLayout(reihe);
  // The handlers below look this function up at the moment of the click, so a replacement set
  // after construction takes effect.
  Dialog = [this](int i) { return TexturBearbeiten(i); };
  // The texture list is the element's own: every change takes effect at once
  // and the editor's picture shows the new previews.
  connect(ButtonTexturNeu, &QPushButton::clicked, this, [this] {
    // The texture is in the element's list before the dialog opens, since the dialog works on an
    // existing texture. It stays there whichever way the dialog is left.
    const int i = element_.TexturNeu();
    Dialog(i);
    element_.TexturenErzeugen();
    TexturenZeigen(i);
  });
  connect(ButtonTexturLoeschen, &QPushButton::clicked, this, [this] {
    const int i = ListeTexturen->currentRow();
    // After a deletion the next texture has moved up to row i and gets selected; if the last one
    // was deleted, TexturenZeigen falls back to the new last row. A refused deletion leaves the
    // list as it is.
    if (element_.TexturLoeschen(i)) TexturenZeigen(i);
  });
  auto bearbeiten = [this] {
    const int i = ListeTexturen->currentRow();
    // The button can be clicked with no row selected, which gives -1. TexturBearbeiten indexes the
    // list without a check of its own, so the range has to be tested here.
    if (i < 0 || i >= static_cast<int>(element_.Texturen.size())) return;
    if (Dialog(i)) {
      // Marked as changed and rebuilt only after "OK"; a cancelled dialog leaves the element
      // unmarked.
      element_.TRovuXMLObjekt::Geaendert = true;
      element_.TexturenErzeugen();
    }
    TexturenZeigen(i);
  };
  connect(ButtonTexturBearbeiten, &QPushButton::clicked, this, bearbeiten);
  connect(ListeTexturen, &QListWidget::itemDoubleClicked, this, bearbeiten);
  auto verschieben = [this](int richtung) {
    const int i = ListeTexturen->currentRow();
    // Both move functions return the row to select afterwards, so the selection follows the
    // texture and repeated clicks carry it further.
    TexturenZeigen(richtung < 0 ? element_.TexturHoch(i) : element_.TexturRunter(i));
  };
  connect(ButtonTexturHoch, &QPushButton::clicked, this, [verschieben] { verschieben(-1); });
  connect(ButtonTexturRunter, &QPushButton::clicked, this, [verschieben] { verschieben(1); });

  Spalte->addWidget(new QLabel("Überdeckende (also vor diesem Instrument liegende andere Instrumente):", this));
  ListeUeberdeckend = new QListWidget(this);
  ListeUeberdeckend->setObjectName("Überdeckende");
  for (const QString& name : andere) {
    // An element cannot cover itself, so its own name gets no entry. The name is compared once,
    // while the panel is being built.
    if (name == QText(e.Name)) continue;
    auto* eintrag = new QListWidgetItem(name, ListeUeberdeckend);
    // The flag alone draws no check box; it appears once the binding below has set a check state.
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
  }
  Spalte->addWidget(ListeUeberdeckend);
  // Shared by the two functions of the binding, which outlive this constructor: the first records
  // the list as shown, the second compares against it.
  auto gezeigt = std::make_shared<std::vector<std::string>>();
  Binden(
      [this, &e, gezeigt] {
        for (int i = 0; i < ListeUeberdeckend->count(); ++i) {
          auto* eintrag = ListeUeberdeckend->item(i);
          const bool davor = std::find(e.Ueberdeckend.begin(), e.Ueberdeckend.end(),
                                       eintrag->text().toStdString()) != e.Ueberdeckend.end();
          eintrag->setCheckState(davor ? Qt::Checked : Qt::Unchecked);
        }
        *gezeigt = e.Ueberdeckend;
      },
      [this, &e, gezeigt] {
        // Collects the ticked names in the order of the list widget, which can differ from the
        // order stored in the element.
        std::vector<std::string> neu;
        for (int i = 0; i < ListeUeberdeckend->count(); ++i) {
          if (ListeUeberdeckend->item(i)->checkState() == Qt::Checked) {
            neu.push_back(ListeUeberdeckend->item(i)->text().toStdString());
          }
        }
        // Left as shown, the list keeps its order and names the host does not know.
        std::vector<std::string> vorher;
        // Names without an entry in the widget could not have been ticked, so they are left out of
        // the comparison. Otherwise each such name would look like a change made by the user.
        for (const auto& n : *gezeigt) {
          if (!ListeUeberdeckend->findItems(QText(n), Qt::MatchExactly).isEmpty()) vorher.push_back(n);
        }
        // Sorted copies compare the content and ignore the order. With C, X, A stored and X
        // unknown here, the ticks give A, C and the filtered list C, A: equal, so C, X, A stays.
        // Ticking B as well gives A, B, C, which replaces the list, and X is dropped.
        std::vector<std::string> a = neu, b = vorher;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) e.Ueberdeckend = neu;
      });
  // Comes last because it runs every binding and reads the texture list, so all widgets have to
  // exist by now. In a constructor the call reaches this class's own version.
  Fuellen();
}

// The texture list is not part of the bindings and is refilled separately. On the first call no
// row is selected, and the -1 becomes row 0.
void TFrameRovuInstrument::Fuellen() {
  TKomponentenFrame::Fuellen();
  TexturenZeigen(ListeTexturen->currentRow());
}

// Keeps the selection: the row number is read before the list is cleared, which would reset it.
void TFrameRovuInstrument::TexturlisteAnzeigen() { TexturenZeigen(ListeTexturen->currentRow()); }

// A row outside the list is moved to the nearest one: with three textures, 5 becomes 2 and -1
// becomes 0. For an empty list nothing is selected, and the check also keeps std::clamp from
// getting an upper bound below its lower one.
void TFrameRovuInstrument::TexturenZeigen(int zeile) {
  ListeTexturen->clear();
  for (const auto& t : element_.Texturen) {
    const std::string b = t->Beschreibung();
    // A texture without a description still gets a visible row, so row numbers and texture indices
    // stay equal.
    ListeTexturen->addItem(b.empty() ? QStringLiteral("-") : QText(b));
  }
  if (ListeTexturen->count() > 0) ListeTexturen->setCurrentRow(std::clamp(zeile, 0, ListeTexturen->count() - 1));
}

// `i` must be a valid index. The dialog gets the texture itself, not a copy, and blocks until it
// is closed.
bool TFrameRovuInstrument::TexturBearbeiten(int i) {
  TFormFstTexturBearbeiten d(*element_.Texturen[static_cast<size_t>(i)], this);
  return d.exec() == QDialog::Accepted;
}

// ---- indicators ----

TFrameRovuMelder::TFrameRovuMelder(TMelderBasis& m, QWidget* eltern) : TInstrumentFrame(m, eltern), melder_(m) {
  // The first corner is the base data's X1, Y1; the array holds the other three. Punkte[0] is
  // therefore labelled 2 and Punkte[2] is labelled 4.
  for (int i = 0; i < 3; ++i) {
    Zahl(QStringLiteral("Stützpunkt %1 X [Pixel]").arg(i + 2), m.Punkte[static_cast<size_t>(i)].X,
         1.0f / FstReferenzBreite, 0);
    Zahl(QStringLiteral("Stützpunkt %1 Y [Pixel]").arg(i + 2), m.Punkte[static_cast<size_t>(i)].Y,
         1.0f / FstReferenzHoehe, 0);
  }
  EditBreite = Feld("Abmessungen x");
  EditHoehe = Feld("Abmessungen y");
  auto* reihe = new QHBoxLayout;
  ButtonAbmessungen = Knopf(this, reihe, "Abmessungen setzen");
  Formular->addRow(reihe);
  EditVerschiebenX = Feld("Verschieben x");
  EditVerschiebenY = Feld("Verschieben y");
  auto* reihe2 = new QHBoxLayout;
  ButtonVerschieben = Knopf(this, reihe2, "Verschieben");
  Formular->addRow(reihe2);
  // The second function is empty on purpose of the design: these four fields are inputs for the
  // two buttons, and taking the panel over does not store them.
  Binden(
      [this, &m] {
        // The width is measured between points 2 and 3, the height between points 1 and 2. X
        // values of 0.25 and 0.5 give 256 pixels; 0.1 would be 102.4 and is shown as 102.
        EditBreite->SetInteger(static_cast<int32_t>(std::lround((m.Punkte[1].X - m.Punkte[0].X) * FstReferenzBreite)));
        EditHoehe->SetInteger(static_cast<int32_t>(std::lround((m.Punkte[0].Y - m.Y1) * FstReferenzHoehe)));
        EditVerschiebenX->SetInteger(0);
        EditVerschiebenY->SetInteger(0);
      },
      [] {});
  // Makes an upright rectangle from point 1, which stays where it is; any slant the other points
  // had is lost. With point 1 at (0.25, 0.25) and a size of 256 by 192, the others become (0.25,
  // 0.5), (0.5, 0.5) and (0.5, 0.25).
  connect(ButtonAbmessungen, &QPushButton::clicked, this, [this] {
    const float x = static_cast<float>(EditBreite->GetInteger()) / FstReferenzBreite;
    const float y = static_cast<float>(EditHoehe->GetInteger()) / FstReferenzHoehe;
    const float x1 = melder_.X1, y1 = melder_.Y1;
    melder_.Punkte[0] = {x1, y1 + y};
    melder_.Punkte[1] = {x1 + x, y1 + y};
    melder_.Punkte[2] = {x1 + x, y1};
    melder_.TRovuXMLObjekt::Geaendert = true;
    // Reloads the bound fields from the indicator, so entries not yet taken over are replaced by
    // the stored values.
    Fuellen();
  });
  // Adds the same distance to all four corners, which keeps shape and size: 512 in x adds 0.5. The
  // refill sets both shift fields back to 0, so a second click does not repeat the move.
  connect(ButtonVerschieben, &QPushButton::clicked, this, [this] {
    const float dx = static_cast<float>(EditVerschiebenX->GetInteger()) / FstReferenzBreite;
    const float dy = static_cast<float>(EditVerschiebenY->GetInteger()) / FstReferenzHoehe;
    melder_.X1 += dx;
    melder_.Y1 += dy;
    for (auto& p : melder_.Punkte) {
      p.X += dx;
      p.Y += dy;
    }
    melder_.TRovuXMLObjekt::Geaendert = true;
    Fuellen();
  });
  // Text also creates the button and returns it through the last argument, so the button can be
  // used from the next line on.
  EditSchriftDatei = Text("Schrift-Datei für Ziffern", m.Font.Dateiname, &ButtonSchriftAuswaehlen);
  ButtonSchriftAuswaehlen->setText("Schrift auswählen...");
  SchriftWaehlen = [this] {
    return QFileDialog::getOpenFileName(this, "Schrift auswählen", QString::fromStdString(Datenverzeichnis),
                                        "Rovu-Schrift (*.fnt *.xml);;Alle Dateien (*)");
  };
  connect(ButtonSchriftAuswaehlen, &QPushButton::clicked, this, [this] {
    // A cancelled dialog gives an empty path and leaves the field alone. A chosen file only
    // changes the field's text; the indicator gets it when the panel is taken over.
    const QString pfad = SchriftWaehlen ? SchriftWaehlen() : QString();
    if (!pfad.isEmpty()) EditSchriftDatei->setText(QText(DatenordnerRelativ(pfad.toStdString())));
  });
  CheckGenerator = new QCheckBox("Schriftgenerator aktivieren", this);
  CheckGenerator->setObjectName(CheckGenerator->text());
  Formular->addRow(CheckGenerator);
  auto* fontReihe = new QHBoxLayout;
  ButtonFont = Knopf(this, fontReihe, "Font...");
  LabelSchriftprobe = new QLabel("Schriftprobe: 0,123456789", this);
  fontReihe->addWidget(LabelSchriftprobe, 1);
  Formular->addRow(fontReihe);
  // The size sizes the generated glyph texture and the sample's glyphs: no
  // letter is taller than the cab picture, so that is its range.
  EditSchriftgroesse = Feld("Schriftgröße [Pixel]");
  EditSchriftgroesse->SetInteger(16);
  EditSchriftgroesse->Bereich(1, kSchriftgroesseMax);
  CheckFett = new QCheckBox("Fett", this);
  CheckKursiv = new QCheckBox("Kursiv", this);
  CheckFest = new QCheckBox("Fester Zeichenabstand", this);
  for (QCheckBox* c : {CheckFett, CheckKursiv, CheckFest}) Formular->addRow(c);
  auto* generieren = new QHBoxLayout;
  ButtonGenerieren = Knopf(this, generieren, "Schrift generieren...");
  Formular->addRow(generieren);
  // Builds the sample font afresh from the fields each time. QFont accepts only pixel sizes above
  // 0, which the limited size ensures: a typed 0 is drawn as 1, and 5000 as 768.
  auto probe = [this] {
    QFont f(Schriftname);
    f.setPixelSize(Schriftgroesse(*EditSchriftgroesse));
    f.setBold(CheckFett->isChecked());
    f.setItalic(CheckKursiv->isChecked());
    f.setFixedPitch(CheckFest->isChecked());
    LabelSchriftprobe->setFont(f);
  };
  // The generator box is bound to no member of the indicator. It only unlocks the controls below
  // it, and its state is not stored.
  auto generator = [this] {
    const bool an = CheckGenerator->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonFont, LabelSchriftprobe, EditSchriftgroesse, CheckFett,
                                                      CheckKursiv, CheckFest, ButtonGenerieren}) {
      w->setEnabled(an);
    }
  };
  connect(CheckGenerator, &QCheckBox::toggled, this, generator);
  for (QCheckBox* c : {CheckFett, CheckKursiv, CheckFest}) connect(c, &QCheckBox::toggled, this, probe);
  connect(EditSchriftgroesse, &QLineEdit::textChanged, this, probe);
  // Only the family of the chosen font is used; size, bold and italic come from the panel's own
  // fields. An empty name stands for a cancelled dialog.
  FontWaehlen = [this] {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, QFont(Schriftname), this);
    return ok ? f.family() : QString();
  };
  connect(ButtonFont, &QPushButton::clicked, this, [this, probe] {
    const QString name = FontWaehlen ? FontWaehlen() : QString();
    if (name.isEmpty()) return;
    Schriftname = name;
    probe();
  });
  connect(ButtonGenerieren, &QPushButton::clicked, this, [this] {
    // One bit per style, so they combine freely: bold with fixed spacing gives 1 + 4 = 5.
    uint32_t flags = 0;
    if (CheckFett->isChecked()) flags |= 1;
    if (CheckKursiv->isChecked()) flags |= 2;
    if (CheckFest->isChecked()) flags |= 4;
    // Declared before the font object, so the device is there for the export and is still there
    // when the font object is destroyed.
    TSchriftGeraet geraet;
    TD3DRovuFont schrift;
    schrift.Exportieren(Schriftname.toStdString(), static_cast<uint32_t>(Schriftgroesse(*EditSchriftgroesse)),
                        flags);
  });
  // Called once by hand: the box starts unticked, so no toggled signal has come yet to lock the
  // controls.
  generator();
  probe();
  ImBereich(Ganzzahl("Vorkomma-Stellen", m.Vorkomma), 0, 20);
  ImBereich(Ganzzahl("Nachkomma-Stellen", m.Nachkomma), 0, 20);
  Schriftfarbe = new TFrameD3DColor(this);
  Schriftfarbe->SetTitel("Farbwert der Schrift");
  Formular->addRow(Schriftfarbe);
  Binden([this, &m] { Schriftfarbe->SetFarbe(m.Farbe); }, [this, &m] { m.Farbe = Schriftfarbe->Farbe(); });
  CheckKoppeln = new QCheckBox("Texturen an kontinuierliche Größe koppeln", this);
  CheckKoppeln->setObjectName(CheckKoppeln->text());
  Formular->addRow(CheckKoppeln);
  auto* minimal = Zahl("Minimal-Wert", m.FMinWert);
  auto* maximal = Zahl("Maximal-Wert", m.FMaxWert);
  auto* mitte = Ganzzahl("Nr. der Textur bei Wert=0", m.MittelNr);
  // Captures the three field pointers by value because they are local to this constructor.
  auto freigeben = [this, minimal, maximal, mitte] {
    for (QWidget* w : {static_cast<QWidget*>(minimal), static_cast<QWidget*>(maximal), static_cast<QWidget*>(mitte)}) {
      w->setEnabled(CheckKoppeln->isChecked());
    }
  };
  connect(CheckKoppeln, &QCheckBox::toggled, this, freigeben);
  Binden(
      [this, &m, freigeben] {
        // The coupling has no flag of its own: it counts as on when either limit differs from 0.
        // Limits of -1 and 0 tick the box, 0 and 0 leave it clear.
        CheckKoppeln->setChecked(m.FMinWert != 0 || m.FMaxWert != 0);
        // setChecked sends its signal only on a change. Without this call, an indicator with both
        // limits at 0 would leave the three fields enabled after the first fill.
        freigeben();
      },
      [] {});
  Fuellen();
}

// ---- gauges ----

TFrameRovuZeigerinstrument::TFrameRovuZeigerinstrument(TZeigerinstrumentBasis& z, QWidget* eltern)
    : TInstrumentFrame(z, eltern), zeiger_(z) {
  // The list position is the stored type. A stored value of 3 or more matches none of the three
  // entries and shows no selection.
  Auswahl(
      "Typ", {"Strich/Zeiger", "Balken", "Kreisringsegment"}, [&z] { return z.Zeigertyp < 3 ? z.Zeigertyp : -1; },
      [&z](int i) { z.Zeigertyp = static_cast<uint8_t>(i); });
  ImBereich(Ganzzahl("Anzahl Balken-Segmente", z.Segmente), 0, 100000);
  Zahl("Balkenursprung", z.Balkenursprung);
  ImBereich(Zahl("Trägheit", z.Traegheit), 0, 1e12);
  // The column numbers are fixed in several places: Fuellen and WerteUebernehmen use the order of
  // all seven, and sorting and scaling read the value from column 3.
  GridStuetzpunkte = new QTableWidget(0, 7, this);
  GridStuetzpunkte->setObjectName("Stützpunkte");
  GridStuetzpunkte->setHorizontalHeaderLabels({"x", "y", "Winkel", "Wert", "Länge", "Breite", "Farbe"});
  Spalte->addWidget(GridStuetzpunkte);
  auto* reihe = new QHBoxLayout;
  ButtonZeileNeu = Knopf(this, reihe, "Neue Zeile anfügen");
  ButtonZeileLoeschen = Knopf(this, reihe, "Aktuelle Zeile löschen");
  ButtonZeileHoch = Knopf(this, reihe, "Zeile nach oben");
  ButtonZeileRunter = Knopf(this, reihe, "Zeile nach unten");
  ButtonSortieren = Knopf(this, reihe, "Sortieren");
  Spalte->addLayout(reihe);
  auto* skalieren = new QHBoxLayout;
  EditSkalieren = new TLabeledEditVk("Skalieren", this);
  EditSkalieren->setObjectName("Skalieren");
  // A factor every value is multiplied or divided by: none of 0 or below,
  // and none so large or small that the values leave the numbers a file holds.
  EditSkalieren->SetSingle(1.0f);
  EditSkalieren->Bereich(0.001, 1000);
  skalieren->addWidget(EditSkalieren);
  ButtonMal = Knopf(this, skalieren, "x");
  ButtonDurch = Knopf(this, skalieren, "/");
  Spalte->addLayout(skalieren);

  // Inserts the row at the current one, pushing that one down, or at the top if none is selected.
  // All seven cells are created because sorting and scaling use the items without a null check.
  connect(ButtonZeileNeu, &QPushButton::clicked, this, [this] {
    const int z0 = std::max(0, GridStuetzpunkte->currentRow());
    GridStuetzpunkte->insertRow(z0);
    for (int s = 0; s < 7; ++s) GridStuetzpunkte->setItem(z0, s, new QTableWidgetItem(s == 6 ? "0" : "0.000"));
    // SIZE_MAX lies beyond every stored point and marks the row as new, so on take-over each of
    // its cells is read.
    gezeigt_.insert(gezeigt_.begin() + z0, {QStringList(), SIZE_MAX});
  });
  connect(ButtonZeileLoeschen, &QPushButton::clicked, this, [this] {
    const int r = GridStuetzpunkte->currentRow();
    if (r < 0) return;
    GridStuetzpunkte->removeRow(r);
    // The remaining entries stay valid after the removal: each holds the number of its stored
    // point, not of its table row.
    gezeigt_.erase(gezeigt_.begin() + r);
  });
  // takeItem hands over a cell without deleting it, so both items survive the exchange. The
  // entries in gezeigt_ have to move along, or a row would be compared with another point's texts.
  auto tauschen = [this](int a, int b) {
    for (int s = 0; s < 7; ++s) {
      QTableWidgetItem* x = GridStuetzpunkte->takeItem(a, s);
      GridStuetzpunkte->setItem(a, s, GridStuetzpunkte->takeItem(b, s));
      GridStuetzpunkte->setItem(b, s, x);
    }
    std::swap(gezeigt_[static_cast<size_t>(a)], gezeigt_[static_cast<size_t>(b)]);
  };
  auto verschieben = [this, tauschen](int richtung) {
    const int r = GridStuetzpunkte->currentRow();
    const int ziel = r + richtung;
    if (r < 0 || ziel < 0 || ziel >= GridStuetzpunkte->rowCount()) return;
    tauschen(r, ziel);
    // The selection follows the moved row, so further clicks keep moving the same one.
    GridStuetzpunkte->setCurrentCell(ziel, GridStuetzpunkte->currentColumn());
  };
  connect(ButtonZeileHoch, &QPushButton::clicked, this, [verschieben] { verschieben(-1); });
  connect(ButtonZeileRunter, &QPushButton::clicked, this, [verschieben] { verschieben(1); });
  connect(ButtonSortieren, &QPushButton::clicked, this, [this, tauschen] {
    const int n = GridStuetzpunkte->rowCount();
    // A stable insertion sort by the value column, moving whole rows.
    for (int i = 1; i < n; ++i) {
      for (int j = i; j > 0; --j) {
        const float a = ReadSingle(GridStuetzpunkte->item(j - 1, 3)->text().toStdString());
        const float b = ReadSingle(GridStuetzpunkte->item(j, 3)->text().toStdString());
        // Stops on equal values too, which keeps their order. Values 3, 1, 2 become 1, 3, 2 and
        // then 1, 2, 3.
        if (!(b < a)) break;
        tauschen(j - 1, j);
      }
    }
  });
  // Works on the texts in the table, so values not yet taken over are scaled too and the result
  // has three decimals: 12.5 times 2 gives 25.000. A factor that fails its check changes nothing.
  auto skalierenMit = [this](bool mal) {
    if (!EditSkalieren->Pruefen()) return;
    const float f = EditSkalieren->GetSingle();
    for (int r = 0; r < GridStuetzpunkte->rowCount(); ++r) {
      const float w = ReadSingle(GridStuetzpunkte->item(r, 3)->text().toStdString());
      GridStuetzpunkte->item(r, 3)->setText(Format3(mal ? w * f : w / f));
    }
  };
  connect(ButtonMal, &QPushButton::clicked, this, [skalierenMit] { skalierenMit(true); });
  connect(ButtonDurch, &QPushButton::clicked, this, [skalierenMit] { skalierenMit(false); });
  Fuellen();
}

// Rebuilds the table and gezeigt_ together, one entry per stored point in the same order. Rows
// added, moved or edited but not taken over are discarded.
void TFrameRovuZeigerinstrument::Fuellen() {
  TKomponentenFrame::Fuellen();
  const auto& p = zeiger_.Stuetzpunkte;
  GridStuetzpunkte->setRowCount(static_cast<int>(p.size()));
  gezeigt_.clear();
  for (size_t i = 0; i < p.size(); ++i) {
    const TZeigerStuetzpunkt& s = p[i];
    // X, Y, length and width all use the picture width of 1024 as their factor, and
    // WerteUebernehmen divides by the same one. The two have to agree, or an edited cell would
    // come back at another scale.
    const QStringList zellen = {QString::number(std::lround(s.X * FstReferenzBreite)),
                                QString::number(std::lround(s.Y * FstReferenzBreite)),
                                Format3(s.Winkel * kGrad),
                                Format3(s.Wert),
                                Format3(s.Laenge * FstReferenzBreite),
                                Format3(s.Breite * FstReferenzBreite),
                                QString::number(s.Farbe, 16).toUpper()};
    for (int c = 0; c < 7; ++c) GridStuetzpunkte->setItem(static_cast<int>(i), c, new QTableWidgetItem(zellen[c]));
    gezeigt_.emplace_back(zellen, i);
  }
}

// Collects the points in a new list because the stored one is still read by index during the loop:
// rows may have been moved, so row 0 can refer to stored point 2.
void TFrameRovuZeigerinstrument::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  std::vector<TZeigerStuetzpunkt> neu;
  for (int r = 0; r < GridStuetzpunkte->rowCount(); ++r) {
    QStringList zellen;
    for (int c = 0; c < 7; ++c) {
      auto* item = GridStuetzpunkte->item(r, c);
      zellen << (item ? item->text() : QString());
    }
    const auto& [vorher, index] = gezeigt_[static_cast<size_t>(r)];
    // Starting from the stored point keeps whatever the table does not show; a new row starts from
    // a default point.
    TZeigerStuetzpunkt s = index < zeiger_.Stuetzpunkte.size() ? zeiger_.Stuetzpunkte[index] : TZeigerStuetzpunkt{};
    // Each cell the user left keeps the stored value exactly.
    auto zahl = [&](int c, float& wert, float faktor) {
      // A stored X of 0.1 shows as 102. Reading that back would give 102/1024, about 0.0996, so
      // unchanged text keeps 0.1. The index is tested first because a new row has no remembered
      // texts.
      if (index < zeiger_.Stuetzpunkte.size() && zellen[c] == vorher[c]) return;
      wert = ReadSingle(zellen[c].toStdString()) / faktor;
    };
    zahl(0, s.X, FstReferenzBreite);
    zahl(1, s.Y, FstReferenzBreite);
    zahl(2, s.Winkel, kGrad);
    zahl(3, s.Wert, 1.0f);
    zahl(4, s.Laenge, FstReferenzBreite);
    zahl(5, s.Breite, FstReferenzBreite);
    // The colour is read as hexadecimal, so FF gives 255; text that is no such number gives 0.
    if (index >= zeiger_.Stuetzpunkte.size() || zellen[6] != vorher[6]) s.Farbe = zellen[6].toUInt(nullptr, 16);
    neu.push_back(s);
  }
  zeiger_.Stuetzpunkte = std::move(neu);
  // The indices in gezeigt_ still refer to the old list, so the table has to be rebuilt before the
  // next take-over.
  Fuellen();
}
