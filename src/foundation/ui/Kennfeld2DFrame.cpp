/*
 * A panel for editing a curve as a graph and as two tables, and a dialog that edits a copy of one.
 * The widgets and the curve meet in modell_, and nearly every user action passes through Ereignis:
 * the widgets are read into the model, one step runs on it, and the result is shown again. The
 * curve points back at its panel through Editor, so whichever of the two goes first must release
 * the other: the destructor clears Editor, KennfeldFreigegeben clears the model's pointer.
 * FrameErzeugen is the entry that binds, fills and enables a panel; the constructor alone shows no
 * values.
 */
#include "foundation/ui/Kennfeld2DFrame.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/RovuParsen.h"
#include "foundation/ui/Formular.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

TPixelPunkt Punkt(const QPoint& p) { return {p.x(), p.y()}; }

const QColor kHellgrau(238, 238, 238);
const QColor kSilber(192, 192, 192);
const QColor kBlau(0, 0, 255);
const QColor kGrau(128, 128, 128);
const QColor kHellblau(166, 202, 240);

// Writes the model's rows into the table; row 0 is the header row and N the number of columns.
// Signals are blocked because each setItem would otherwise report itemChanged, and its handler
// would read a half-filled table back into the model.
template <size_t N>
void TabelleSetzen(QTableWidget* tabelle, const std::vector<std::array<std::string, N>>& zeilen) {
  const QSignalBlocker sperre(tabelle);
  tabelle->setRowCount(static_cast<int>(zeilen.size()));
  for (size_t r = 0; r < zeilen.size(); ++r) {
    for (size_t s = 0; s < N; ++s) {
      auto* zelle = new QTableWidgetItem(Q(zeilen[r][s]));
      // The header row and the number column are not typed into.
      if (r == 0 || s == 0) zelle->setFlags(zelle->flags() & ~Qt::ItemIsEditable);
      tabelle->setItem(static_cast<int>(r), static_cast<int>(s), zelle);
    }
  }
}

// The reverse of TabelleSetzen, header row included, so row indices agree on both sides. A cell
// that was never filled has no item and reads as "".
template <size_t N>
void TabelleLesen(const QTableWidget* tabelle, std::vector<std::array<std::string, N>>& zeilen) {
  zeilen.assign(static_cast<size_t>(tabelle->rowCount()), {});
  for (size_t r = 0; r < zeilen.size(); ++r) {
    for (size_t s = 0; s < N; ++s) {
      const QTableWidgetItem* zelle = tabelle->item(static_cast<int>(r), static_cast<int>(s));
      zeilen[r][s] = zelle ? zelle->text().toStdString() : std::string();
    }
  }
}

QTableWidget* NeueTabelle(int spalten, QWidget* eltern) {
  auto* t = new QTableWidget(2, spalten, eltern);
  // Qt's own headers are hidden because row 0 and column 0 of the cells take their part.
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
  return t;
}

}  // namespace

// The graph: draws the curve through the model's mapping and hands the mouse
// to the model.
class TFrameRovuKennfeld2D::Zeichenflaeche : public QWidget {
 public:
  explicit Zeichenflaeche(TFrameRovuKennfeld2D* rahmen) : QWidget(rahmen), rahmen_(rahmen) {
    setObjectName("Graph");
    // Without tracking Qt reports moves only while a button is held; the model is also told of
    // moves with `links` false.
    setMouseTracking(true);
    setMinimumSize(120, 100);
  }

 protected:
  // Needed besides Einlesen because a resize repaints without passing through Ereignis, and the
  // model would still map points to the old size.
  void resizeEvent(QResizeEvent*) override {
    rahmen_->modell_.Breite = width();
    rahmen_->modell_.Hoehe = height();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    rahmen_->Ereignis([&](TKennfeld2DEditorModell& m) { return m.MausDruecken(Punkt(e->position().toPoint())); });
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // For a move event button() is always NoButton; what is held down is in buttons().
    const bool links = e->buttons().testFlag(Qt::LeftButton);
    rahmen_->Ereignis(
        [&](TKennfeld2DEditorModell& m) { return m.MausBewegen(Punkt(e->position().toPoint()), links); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    rahmen_->Ereignis([&](TKennfeld2DEditorModell& m) { return m.MausLoslassen(Punkt(e->position().toPoint())); });
  }
  void paintEvent(QPaintEvent*) override;

 private:
  void GitterZeichnen(QPainter& p, const TKennfeldBereich& box, bool bearbeitbar);
  TFrameRovuKennfeld2D* rahmen_;
};

// Draws the vertical lines with labels at the bottom edge, then the horizontal ones with labels at
// the left edge. On a read-only curve main and minor lines share one colour, so only the labels
// tell them apart.
void TFrameRovuKennfeld2D::Zeichenflaeche::GitterZeichnen(QPainter& p, const TKennfeldBereich& box,
                                                         bool bearbeitbar) {
  const TKennfeld2DEditorModell& m = rahmen_->modell_;
  const QColor haupt = bearbeitbar ? kSilber : kHellgrau;
  for (const TGitterlinie& l : TKennfeld2DEditorModell::Gitter(box.xMin, box.xMax, m.xF())) {
    const TPixelPunkt a = m.Pixel(l.Wert, box.yMin);
    const TPixelPunkt b = m.Pixel(l.Wert, box.yMax);
    p.setPen(l.Haupt ? haupt : kHellgrau);
    p.drawLine(a.x, a.y, b.x, b.y);
    if (l.Haupt) p.drawText(a.x + 2, height() - 2, Q(l.Beschriftung));
  }
  for (const TGitterlinie& l : TKennfeld2DEditorModell::Gitter(box.yMin, box.yMax, m.yF())) {
    const TPixelPunkt a = m.Pixel(box.xMin, l.Wert);
    const TPixelPunkt b = m.Pixel(box.xMax, l.Wert);
    p.setPen(l.Haupt ? haupt : kHellgrau);
    p.drawLine(a.x, a.y, b.x, b.y);
    if (l.Haupt) p.drawText(2, a.y - 2, Q(l.Beschriftung));
  }
}

// Paints from back to front: background, grid, axes, curves, points, rubber band, border. Later
// layers cover earlier ones, so the order matters. Without a curve only the background and the
// border are drawn.
void TFrameRovuKennfeld2D::Zeichenflaeche::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TKennfeld2DEditorModell& m = rahmen_->modell_;
  const TKennfeld2D* k = m.Kennfeld;
  const bool bearbeitbar = k && k->Bearbeitbar;
  p.fillRect(rect(), bearbeitbar ? QColor(Qt::white) : palette().color(QPalette::Button));
  if (k) {
    const TKennfeldBereich box = m.Datenbereich(true);
    GitterZeichnen(p, box, bearbeitbar);
    // The axes through 0.
    p.setPen(QPen(bearbeitbar ? kSilber : kHellgrau, 2));
    const TPixelPunkt x0 = m.Pixel(box.xMin, 0), x1 = m.Pixel(box.xMax, 0);
    const TPixelPunkt y0 = m.Pixel(0, box.yMin), y1 = m.Pixel(0, box.yMax);
    p.drawLine(x0.x, x0.y, x1.x, x1.y);
    p.drawLine(y0.x, y0.y, y1.x, y1.y);
    // One line per step value, the last one strongest.
    for (size_t s = 0; s < k->Stufen.size(); ++s) {
      const bool letzte = s + 1 == k->Stufen.size();
      p.setPen(QPen(letzte ? (bearbeitbar ? kBlau : kGrau) : (bearbeitbar ? kHellblau : kSilber), 1));
      QPolygon linie;
      for (const TKennfeldPunkt& pk : k->Punkte) {
        // Each step value scales the whole curve: with steps {0.5, 1} a point of y = 8 is drawn at
        // 4 in the first line and at 8 in the last.
        const TPixelPunkt q = m.Pixel(pk.x, static_cast<double>(pk.y) * k->Stufen[s]);
        linie << QPoint(q.x, q.y);
      }
      p.drawPolyline(linie);
    }
    for (size_t i = 0; i < k->Punkte.size(); ++i) {
      const TPixelPunkt q = m.PunktPixel(i);
      // Markiert may be shorter than the list of points; a point without an entry counts as
      // unmarked.
      const bool markiert = i < m.Markiert.size() && m.Markiert[i];
      p.setPen(markiert ? QColor(Qt::red) : (bearbeitbar ? kBlau : kGrau));
      p.drawEllipse(QPoint(q.x, q.y), 2, 2);
    }
    if (m.GummibandAktiv) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(QRect(QPoint(m.Druckpunkt.x, m.Druckpunkt.y), QPoint(m.GummibandEnde.x, m.GummibandEnde.y)));
    }
  }
  p.setPen(Qt::black);
  // With a one-pixel pen drawRect reaches one pixel beyond the rectangle's width and height, so
  // without the -1 the right and bottom lines would fall outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TFrameRovuKennfeld2D::TFrameRovuKennfeld2D(TKennfeld2D& kennfeld, QWidget* eltern)
    : QWidget(eltern), modell_(&kennfeld) {
  setObjectName("FrameRovuKennfeld2D");
  setMinimumSize(320, 170);
  auto* haupt = new QVBoxLayout(this);
  haupt->setContentsMargins(0, 0, 0, 0);
  LabelTitel = new QLabel(this);
  haupt->addWidget(LabelTitel);

  Menu = new QToolBar("Menu", this);
  Menu->setObjectName("Menu");
  AktionGlobaleAnsicht = Menu->addAction("Globale Ansicht");
  // An action group is exclusive by default, so choosing one mode releases the one before.
  auto* modi = new QActionGroup(this);
  auto modus = [&](const char* text, TKennfeldModus m) {
    QAction* a = Menu->addAction(text);
    a->setCheckable(true);
    modi->addAction(a);
    // triggered comes from the user and not from setChecked, so checking an action in code does
    // not run ModusSetzen.
    connect(a, &QAction::triggered, this, [this, m] { ModusSetzen(m); });
    return a;
  };
  AktionZoom = modus("Zoom", TKennfeldModus::Zoom);
  AktionVerschieben = modus("Verschieben", TKennfeldModus::Verschieben);
  AktionNeuerPunkt = modus("Neuer Punkt", TKennfeldModus::NeuerPunkt);
  AktionPunktVerschieben = modus("Punkt verschieben", TKennfeldModus::PunktVerschieben);
  AktionLoeschen = modus("Löschen", TKennfeldModus::Loeschen);
  AktionZoom->setChecked(true);
  AktionPunktSparen = Menu->addAction("Punkt sparen");
  const char* ansichtTexte[4] = {"von", "bis", "von", "bis"};
  for (size_t i = 0; i < 4; ++i) {
    if (i == 0) Menu->addWidget(new QLabel(" x ", Menu));
    if (i == 2) Menu->addWidget(new QLabel(" y ", Menu));
    Menu->addWidget(new QLabel(ansichtTexte[i], Menu));
    EditAnsicht[i] = new QLineEdit(Menu);
    EditAnsicht[i]->setMaximumWidth(70);
    Menu->addWidget(EditAnsicht[i]);
    // Only the field that was finished is read. AnsichtAnzeigen then rewrites all four in the
    // model's own number format; the step returns false because the tables are not affected.
    connect(EditAnsicht[i], &QLineEdit::editingFinished, this, [this, i] {
      Ereignis([&](TKennfeld2DEditorModell& m) {
        m.Ansicht[i] = ReadSingle(EditAnsicht[i]->text().toStdString());
        return false;
      });
    });
  }
  haupt->addWidget(Menu);

  auto* mitte = new QHBoxLayout;
  Graph = new Zeichenflaeche(this);
  mitte->addWidget(Graph, 1);
  TabellePunkte = NeueTabelle(3, this);
  TabellePunkte->setObjectName("TabellePunkte");
  TabellePunkte->setMaximumWidth(200);
  mitte->addWidget(TabellePunkte);
  stufenBereich_ = new QWidget(this);
  auto* stufen = new QVBoxLayout(stufenBereich_);
  stufen->setContentsMargins(0, 0, 0, 0);
  TabelleStufen = NeueTabelle(2, stufenBereich_);
  TabelleStufen->setObjectName("TabelleStufen");
  TabelleStufen->setMaximumWidth(130);
  stufen->addWidget(TabelleStufen, 1);
  stufen->addWidget(new QLabel("Stufenanzahl ändern", stufenBereich_));
  EditStufenanzahl = new QLineEdit(stufenBereich_);
  EditStufenanzahl->setObjectName("EditStufenanzahl");
  stufen->addWidget(EditStufenanzahl);
  mitte->addWidget(stufenBereich_);
  haupt->addLayout(mitte, 1);

  auto* unten = new QHBoxLayout;
  unten->addWidget(new QLabel("Bezeichnung", this));
  EditBezeichnung = new QLineEdit(this);
  EditBezeichnung->setObjectName("EditBezeichnung");
  unten->addWidget(EditBezeichnung, 1);
  ButtonVorschlagen = new QPushButton("Standard vorschlagen...", this);
  unten->addWidget(ButtonVorschlagen);
  haupt->addLayout(unten);

  // Returns false so that the table is not refilled: that would replace the very cell whose change
  // is being reported.
  auto uebernehmen = [this] {
    Ereignis([](TKennfeld2DEditorModell& m) {
      m.TabellenUebernehmen();
      return false;
    });
  };
  connect(TabellePunkte, &QTableWidget::itemChanged, this, uebernehmen);
  connect(TabelleStufen, &QTableWidget::itemChanged, this, uebernehmen);
  // textEdited reports typing only, so the setText in TabellenAnzeigen does not lead back here.
  connect(EditBezeichnung, &QLineEdit::textEdited, this, [this] {
    Ereignis([](TKennfeld2DEditorModell& m) {
      m.BezeichnungUebernehmen();
      return false;
    });
  });
  // Waits for Enter, since on the way to "12" a lone "1" would already change the number of steps.
  // True makes the tables show the new rows.
  connect(EditStufenanzahl, &QLineEdit::returnPressed, this, [this] {
    Ereignis([](TKennfeld2DEditorModell& m) {
      m.StufenanzahlAendern();
      return true;
    });
  });
  connect(AktionGlobaleAnsicht, &QAction::triggered, this, [this] {
    Ereignis([](TKennfeld2DEditorModell& m) {
      m.GlobaleAnsicht();
      return false;
    });
  });
  // The curve refreshes this panel itself after these two.
  connect(AktionPunktSparen, &QAction::triggered, this, [this] {
    // This handler and the next work on the curve without Ereignis, so they must read the widgets
    // into the model themselves first.
    Einlesen();
    if (modell_.Kennfeld) modell_.Kennfeld->PunkteSparen(1);
  });
  connect(ButtonVorschlagen, &QPushButton::clicked, this, [this] {
    Einlesen();
    if (modell_.Kennfeld) modell_.Kennfeld->DefaultVorschlagen();
  });
  // Done last, so that whatever reaches the panel through Editor finds all its widgets made.
  kennfeld.Editor = this;
}

TFrameRovuKennfeld2D::~TFrameRovuKennfeld2D() {
  // The children outlive the model during the base class's teardown; an edit
  // losing focus then must not reach it.
  for (QObject* kind : findChildren<QObject*>()) QObject::disconnect(kind, nullptr, this, nullptr);
  // The curve may have been given another editor in the meantime; that one must stay registered.
  if (modell_.Kennfeld && modell_.Kennfeld->Editor == static_cast<TKennfeld2DEditor*>(this)) {
    modell_.Kennfeld->Editor = nullptr;
  }
}

// Does nothing once the curve is gone. Reading comes first because `schritt` works on the model
// and the tables may be rewritten from it: text not yet read would be lost. A step returns true
// when it changed the contents of the tables; the view fields and the graph are refreshed either
// way.
template <class F>
void TFrameRovuKennfeld2D::Ereignis(F&& schritt) {
  if (!modell_.Kennfeld) return;
  Einlesen();
  if (schritt(modell_)) TabellenAnzeigen();
  AnsichtAnzeigen();
  Graph->update();
}

// The four view limits are left out here; each is taken over by its own editingFinished handler.
void TFrameRovuKennfeld2D::Einlesen() {
  TabelleLesen(TabellePunkte, modell_.PunktTabelle);
  TabelleLesen(TabelleStufen, modell_.StufenTabelle);
  modell_.Bezeichnung = EditBezeichnung->text().toStdString();
  modell_.Stufenanzahl = EditStufenanzahl->text().toStdString();
  modell_.Breite = Graph->width();
  modell_.Hoehe = Graph->height();
}

void TFrameRovuKennfeld2D::TabellenAnzeigen() {
  TabelleSetzen(TabellePunkte, modell_.PunktTabelle);
  TabelleSetzen(TabelleStufen, modell_.StufenTabelle);
  // Compared first because setText moves the cursor to the end and clears the undo history, which
  // would disturb someone typing.
  if (EditBezeichnung->text().toStdString() != modell_.Bezeichnung) EditBezeichnung->setText(Q(modell_.Bezeichnung));
  EditStufenanzahl->setText(Q(modell_.Stufenanzahl));
}

void TFrameRovuKennfeld2D::AnsichtAnzeigen() {
  for (size_t i = 0; i < 4; ++i) EditAnsicht[i]->setText(Q(TKennfeld2DEditorModell::Anzeige(modell_.Ansicht[i])));
}

// Marks and the rubber band belong to the mode being left and are dropped; the list of marks keeps
// its length. Tables and view stay the same, so a repaint is enough.
void TFrameRovuKennfeld2D::ModusSetzen(TKennfeldModus modus) {
  modell_.Modus = modus;
  modell_.GummibandAktiv = false;
  modell_.Markiert.assign(modell_.Markiert.size(), false);
  Graph->update();
}

// Takes the curve's present state into the panel. The step must return true, otherwise the newly
// filled tables would stay in the model unseen.
void TFrameRovuKennfeld2D::Auffrischen() {
  Ereignis([](TKennfeld2DEditorModell& m) {
    m.TabellenFuellen();
    m.GlobaleAnsicht();
    return true;
  });
}

// The step table and the step count need more than an editable curve: they stay locked when the
// curve has fixed steps or is gone. Zoom, Verschieben and Globale Ansicht change no points and are
// left alone.
void TFrameRovuKennfeld2D::BearbeitbarAnwenden(bool bearbeitbar) {
  const bool stufen = bearbeitbar && modell_.Kennfeld && !modell_.Kennfeld->FesteStufen;
  TabellePunkte->setEnabled(bearbeitbar);
  AktionPunktVerschieben->setEnabled(bearbeitbar);
  AktionNeuerPunkt->setEnabled(bearbeitbar);
  AktionLoeschen->setEnabled(bearbeitbar);
  TabelleStufen->setEnabled(stufen);
  EditStufenanzahl->setEnabled(stufen);
  Graph->update();
}

// The panel itself lives on, greyed out. The null pointer is what Ereignis, paintEvent, the two
// direct button handlers and the destructor test before they touch the curve.
void TFrameRovuKennfeld2D::KennfeldFreigegeben() {
  modell_.Kennfeld = nullptr;
  setEnabled(false);
  Graph->update();
}

TFrameRovuKennfeld2D* TFrameRovuKennfeld2D::FrameErzeugen(TKennfeld2D& kennfeld, QWidget* eltern, bool festeStufen,
                                                          const std::string& titel,
                                                          TKennfeldVorschlagsfunktion vorschlagsfunktion,
                                                          TKennfeldVorauswahl vorauswahl) {
  // Asked before the move below, after which the parameter's state is no longer defined.
  const bool mitVorschlag = static_cast<bool>(vorschlagsfunktion);
  kennfeld.Vorschlagsfunktion = std::move(vorschlagsfunktion);
  kennfeld.Vorauswahl = std::move(vorauswahl);
  kennfeld.FesteStufen = festeStufen;
  // Null both when the curve has no editor and when its editor is of another type; either way a
  // new panel is made and registers itself.
  auto* rahmen = dynamic_cast<TFrameRovuKennfeld2D*>(kennfeld.Editor);
  if (!rahmen) {
    rahmen = new TFrameRovuKennfeld2D(kennfeld, eltern);
    if (festeStufen) {
      // A single step of 1 draws the points at their own y values.
      kennfeld.Stufen = {1.0f};
      // The graph takes the place of the hidden step table.
      rahmen->stufenBereich_->hide();
    }
  }
  // A panel bound again follows the new callbacks and title.
  rahmen->LabelTitel->setText(Q(titel));
  rahmen->ButtonVorschlagen->setEnabled(mitVorschlag);
  // Moves a reused panel to its new parent, which then owns it; for a new panel the parent is
  // already the same. With a null `eltern` the caller owns the panel.
  rahmen->setParent(eltern);
  if (eltern) {
    if (!eltern->layout()) new QVBoxLayout(eltern);
    eltern->layout()->addWidget(rahmen);
  }
  rahmen->Auffrischen();
  // After Auffrischen, which writes the model's own text into this field; the next Einlesen
  // carries the "1" into the model.
  if (festeStufen) rahmen->EditStufenanzahl->setText("1");
  rahmen->BearbeitbarAnwenden(kennfeld.Bearbeitbar);
  return rahmen;
}

TFormAchsenKennlinie::TFormAchsenKennlinie(QWidget* eltern)
    : QDialog(eltern), kennfeld_(std::make_unique<TKennfeld2D>("", "", 1.0f, 1.0f)) {
  setObjectName("FormAchsenKennlinie");
  setWindowTitle("Kennlinie");
  auto* haupt = new QVBoxLayout(this);
  Flaeche = new QWidget(this);
  haupt->addWidget(Flaeche, 1);
  haupt->addLayout(OkAbbrechenLeiste(this, ButtonOK, ButtonAbbrechen));
  FormularSkalieren(this, 3);
}

// kennfeld_ is a member and goes before the base class deletes the child widgets, so the panel in
// Flaeche outlives its curve for a moment.
TFormAchsenKennlinie::~TFormAchsenKennlinie() = default;

// Edits a copy, so `achse` changes only on OK; any other way out returns false and leaves it
// untouched. The copy is made before FrameErzeugen, which shows the values it finds. The empty
// suggestion function leaves ButtonVorschlagen disabled.
bool TFormAchsenKennlinie::Bearbeiten(TKennfeld2D& achse, QWidget* eltern) {
  TFormAchsenKennlinie form(eltern);
  form.Kennfeld().Kopieren(achse);
  TFrameRovuKennfeld2D::FrameErzeugen(form.Kennfeld(), form.Flaeche, true, "Kennlinie", {}, {});
  if (form.exec() != QDialog::Accepted) return false;
  achse.Kopieren(form.Kennfeld());
  return true;
}
