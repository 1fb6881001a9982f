/*
 * Shows the result of a run in a dialog, as a speed graph on one tab and a best list on the other.
 * The range edits and the legend hold the state of the graph: GrafikAktualisieren reads them into
 * Ansicht, lets ZeichnenMethode draw into Grafik and writes the ranges back, while zooming,
 * panning and the full view change the edits and then call it. The recorder is reached through
 * functions that Binden sets, and an unset one is skipped. Saving puts the result into the list
 * given to BestenlisteSetzen. The certificate functions at the end work without the window.
 */
#include "run/ui/ErgebnisForm.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "foundation/DateiFilter.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuRunden.h"
#include "foundation/ui/Drucken.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "run/ui/DatumZeitAnzeige.h"
#include "run/ui/FahrtenschreiberGrafik.h"

namespace {

constexpr uint8_t kErgebnisTyp = 48;  // ".result.xml" in the file-type table

// Run results, preselected, or any file.
void ErgebnisFilterSetzen(QFileDialog& dialog) {
  const TDateiFilter filter = FilterAufbauen(DateiFilterZeile(kErgebnisTyp), kErgebnisTyp);
  dialog.setNameFilter(QString::fromStdString(filter.Filter));
  dialog.selectNameFilter(QString::fromStdString(filter.Auswahl));
  dialog.setDefaultSuffix(QString::fromStdString(filter.Endung));
}

// Four decimals are also the precision a range keeps, since the next redraw, zoom or pan reads the
// number back from the edit.
QString Zahl4(float wert) { return QString::number(static_cast<double>(wert), 'f', 4); }

QString VerbrauchText(float liter) { return QString::number(static_cast<double>(liter), 'f', 1) + " l"; }

}  // namespace

// The graph area: shows the drawn bitmap and lets the user drag a band to zoom.
class TFormErgebnis::TGrafikFlaeche : public QWidget {
 public:
  explicit TGrafikFlaeche(TFormErgebnis* form) : QWidget(form), form_(form) {
    setObjectName(QStringLiteral("LabelPaintVkGrafik"));
    setCursor(Qt::CrossCursor);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(200, 120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, form_->Grafik);
    // The band is opaque grey and covers the curves while the drag lasts.
    if (ziehen_) p.fillRect(band_, QColor(221, 221, 221));
  }
  void resizeEvent(QResizeEvent*) override {
    // The bitmap has exactly the size of the area and is painted unscaled, so a new size needs a
    // new bitmap and a new drawing.
    form_->GrafikNeuAnlegen();
    form_->GrafikAktualisieren();
  }
  void mousePressEvent(QMouseEvent* e) override {
    start_ = e->position().toPoint();
    // Only the x position of the press matters: the band takes the full height because zooming
    // changes the distance range alone.
    band_ = QRect(start_.x(), 0, 1, height());
    ziehen_ = true;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!ziehen_ || !(e->buttons() & Qt::LeftButton)) return;
    const int x = e->position().toPoint().x();
    // Sorting the two ends lets the user drag to the left as well. A QRect built from two points
    // includes both corners, hence height() - 1.
    band_ = QRect(QPoint(std::min(start_.x(), x), 0), QPoint(std::max(start_.x(), x), height() - 1));
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!ziehen_) return;
    // Cleared on release, so the repaint that Zoomen brings about comes without the band.
    ziehen_ = false;
    form_->Zoomen(start_.x(), e->position().toPoint().x());
  }

 private:
  TFormErgebnis* form_;
  QPoint start_;
  QRect band_;
  bool ziehen_ = false;
};

TFormErgebnis::TFormErgebnis(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("FormErgebnis"));
  setWindowTitle(QStringLiteral("Ergebnis"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
  setSizeGripEnabled(true);
  resize(800, 590);

  auto* layout = new QVBoxLayout(this);
  Seiten_ = new QTabWidget(this);
  auto* fahrt = new QWidget;
  fahrt->setObjectName(QStringLiteral("TabSheetFahrtenschreiber"));
  auto* besten = new QWidget;
  besten->setObjectName(QStringLiteral("TabSheetEnergiebestenliste"));
  Seiten_->addTab(fahrt, QStringLiteral("Fahrtenschreiber"));
  Seiten_->addTab(besten, QStringLiteral("Energiebestenliste"));
  layout->addWidget(Seiten_, 1);
  SeiteFahrtenschreiberAufbauen(fahrt);
  SeiteBestenlisteAufbauen(besten);

  auto* unten = new QHBoxLayout;
  auto knopf = [&](const char* text, auto handler) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    // Push buttons in a QDialog are auto-default: Enter in a range edit, meant to redraw the
    // graph, would click one of them too.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    unten->addWidget(b);
    return b;
  };
  knopf("Öffnen...", [this] { Oeffnen(); });
  knopf("Speichern unter...", [this] { SpeichernUnter(); });
  knopf("Drucken...", [this] { Drucken(); });
  Hinweis_ = new QLabel(this);
  Hinweis_->setObjectName(QStringLiteral("LabelHinweis"));
  Hinweis_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
  Hinweis_->hide();
  unten->addWidget(Hinweis_);
  unten->addStretch(1);
  // Closes with 1, while "Ergebnis verwerfen" closes with 2, so whoever runs the dialog can tell a
  // discarded result from a plain close.
  knopf("Schließen", [this] { done(1); });
  layout->addLayout(unten);
}

TFormErgebnis::~TFormErgebnis() = default;

void TFormErgebnis::HinweisSetzen(const QString& text) {
  Hinweis_->setText(text);
  Hinweis_->setVisible(!text.isEmpty());
}

QString TFormErgebnis::Hinweis() const { return Hinweis_->text(); }

void TFormErgebnis::SeiteFahrtenschreiberAufbauen(QWidget* seite) {
  auto* layout = new QVBoxLayout(seite);
  Flaeche_ = new TGrafikFlaeche(this);
  layout->addWidget(Flaeche_, 1);

  auto* leiste = new QHBoxLayout;
  auto* bereich = new QGridLayout;
  auto feld = [&](QLineEdit*& edit, const char* name, const char* titel, int zeile, int spalte) {
    // 0 in all four edits asks for the automatic ranges, the same state Gesamtansicht restores.
    edit = new QLineEdit(QStringLiteral("0"), seite);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(110);
    // Each pair takes two grid columns, label and edit: x-Max with spalte 1 lands in columns 2 and
    // 3.
    bereich->addWidget(new QLabel(QString::fromLatin1(titel), seite), zeile, spalte * 2);
    bereich->addWidget(edit, zeile, spalte * 2 + 1);
    // Typing alone draws nothing; the text counts from Enter on, or from the next redraw started
    // elsewhere.
    connect(edit, &QLineEdit::returnPressed, this, [this] { GrafikAktualisieren(); });
  };
  feld(XMin_, "LabeledEditVkxMin", "x-Min", 0, 0);
  feld(XMax_, "LabeledEditVkxMax", "x-Max", 0, 1);
  feld(YMin_, "LabeledEditVkyMin", "y-Min", 1, 0);
  feld(YMax_, "LabeledEditVkyMax", "y-Max", 1, 1);
  leiste->addLayout(bereich);

  auto* gesamt = new QPushButton(QStringLiteral("Gesamtansicht"), seite);
  gesamt->setObjectName(QStringLiteral("ButtonGesamtansicht"));
  gesamt->setAutoDefault(false);
  connect(gesamt, &QPushButton::clicked, this, [this] { Gesamtansicht(); });
  leiste->addWidget(gesamt);
  for (int richtung : {-1, 1}) {
    auto* pfeil = new QToolButton(seite);
    pfeil->setArrowType(richtung < 0 ? Qt::LeftArrow : Qt::RightArrow);
    pfeil->setObjectName(richtung < 0 ? QStringLiteral("ButtonLinks") : QStringLiteral("ButtonRechts"));
    connect(pfeil, &QToolButton::clicked, this, [this, richtung] { Verschieben(richtung); });
    leiste->addWidget(pfeil);
  }

  Legende_ = new QListWidget(seite);
  Legende_->setObjectName(QStringLiteral("CheckListBoxLegende"));
  Legende_->setMaximumHeight(80);
  // The row order is a contract with Ansicht: row i becomes bit i of Kurven and element i of
  // Beschriftungen. Texts and colours are matched by index too, so a change of order has to be
  // made in both arrays and wherever Kurven is read.
  const char* texte[] = {"Gefahrene Geschwindigkeit", "Streckengeschwindigkeit", "Signalgeschwindigkeit",
                         "Zugsicherung"};
  const uint32_t farben[] = {FarbeGefahren, FarbeStrecke, FarbeSignal, FarbeZugsicherung};
  for (int i = 0; i < 4; ++i) {
    auto* item = new QListWidgetItem(QString::fromLatin1(texte[i]), Legende_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setForeground(QColor::fromRgba(farben[i]));
  }
  // Connected after the rows are filled, because setting flags, check state and colour of an item
  // also emits itemChanged and would start a redraw each time.
  connect(Legende_, &QListWidget::itemChanged, this, [this] { GrafikAktualisieren(); });
  leiste->addWidget(Legende_, 1);
  layout->addLayout(leiste);
}

void TFormErgebnis::SeiteBestenlisteAufbauen(QWidget* seite) {
  auto* layout = new QVBoxLayout(seite);
  auto* info = new QLabel(QStringLiteral("Ihr Ergebnis:"), seite);
  info->setObjectName(QStringLiteral("LabelInfo"));
  layout->addWidget(info);
  Energieverbrauch_ = new QLabel(seite);
  Energieverbrauch_->setObjectName(QStringLiteral("LabelEnergieverbrauch"));
  QFont gross(QStringLiteral("Arial"));
  gross.setPointSize(24);
  Energieverbrauch_->setFont(gross);
  layout->addWidget(Energieverbrauch_);
  Computeranteil_ = new QLabel(seite);
  Computeranteil_->setObjectName(QStringLiteral("LabelComputeranteil"));
  Computeranteil_->setWordWrap(true);
  Computeranteil_->hide();
  layout->addWidget(Computeranteil_);
  auto* linie = new QFrame(seite);
  linie->setObjectName(QStringLiteral("BevelOben"));
  linie->setFrameShape(QFrame::HLine);
  layout->addWidget(linie);
  auto* titel = new QLabel(QStringLiteral("Bestenliste:"), seite);
  titel->setObjectName(QStringLiteral("LabelBestenliste"));
  layout->addWidget(titel);

  auto* spalten = new QHBoxLayout;
  auto spalte = [&](QLabel*& label, const char* name, Qt::Alignment ausrichtung) {
    label = new QLabel(seite);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(ausrichtung | Qt::AlignTop);
    spalten->addWidget(label);
  };
  spalte(TopTenNummer_, "LabelTopTenNummer", Qt::AlignRight);
  spalte(TopTenVerbrauch_, "LabelTopTenVerbrauch", Qt::AlignRight);
  spalte(TopTenName_, "LabelTopTenName", Qt::AlignLeft);
  spalten->addStretch(1);
  layout->addLayout(spalten, 1);

  auto* zeile = new QHBoxLayout;
  zeile->addWidget(new QLabel(QStringLiteral("Ihr Name"), seite));
  Name_ = new QLineEdit(seite);
  Name_->setObjectName(QStringLiteral("LabeledEditVkName"));
  zeile->addWidget(Name_, 1);
  auto knopf = [&](const char* text, const char* name, auto handler) {
    auto* b = new QPushButton(QString::fromUtf8(text), seite);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, handler);
    zeile->addWidget(b);
    return b;
  };
  Urkunde_ = knopf("Urkunde drucken", "BitBtnUrkundeDrucken", [this] {
    // The certificate bears the name typed at this moment, whether or not the result has been
    // saved.
    Ergebnis.Name = Name_->text().toStdString();
    UrkundeDrucken(Ergebnis, this);
  });
  Speichern_ = knopf("Ergebnis speichern", "BitBtnErgebnisSpeichern", [this] { ErgebnisSpeichern(); });
  knopf("Ergebnis verwerfen", "BitBtnErgebnisVerwerfen", [this] { done(2); });
  layout->addLayout(zeile);
}

void TFormErgebnis::Binden(TFahrtenschreiber& s) {
  // The functions hold the recorder by reference, so it must outlive their last use; binding
  // another recorder replaces all four.
  ZeichnenMethode = [&s](QImage* bild, TFahrtenschrParameter& a) { FahrtenschreiberZeichnen(s, bild, a); };
  LadenMethode = [&s](const std::string& v, const std::string& n) { return s.LadenDatei(v, n, nullptr); };
  // A recording read only in part is written over only when the user
  // agrees; a save that fails says so in a box, the old file stays.
  SpeichernMethode = [this, &s](const std::string& v, const std::string& n) {
    return EditorSpeichern(this, s, v, n) ? XMLErgebnisOK : platform::kFail;
  };
  DruckenMethode = [&s](QPrinter& d, QPainter& m, const TFahrtenschrParameter& a) {
    FahrtenschreiberDrucken(s, d, m, a);
  };
}

void TFormErgebnis::BestenlisteSetzen(TBestenliste* liste) {
  Bestenliste_ = liste;
  // The new list does not hold the result yet, so the next save adds an entry instead of renaming
  // one.
  eingetragen_ = false;
  BestenlisteAnzeigen();
}

void TFormErgebnis::ErgebnisSpeichern() {
  // Backs up the disabled button: any computer share above 0 keeps the run out of the list.
  if (Ergebnis.Computeranteil > 0) return;
  const std::string name = Name_->text().toStdString();
  if (!Bestenliste_) {
    // With no list to write to, the typed name is left in Ergebnis, which is public, and the
    // window closes as usual.
    Ergebnis.Name = name;
    done(1);
    return;
  }
  // A list that cannot be written says so in a box over this window.
  TBestenlisteWarnung warnung = std::exchange(Bestenliste_->Warnung, [this](const std::string& text) {
    QMessageBox::warning(this, QStringLiteral("Rovu"), QString::fromStdString(DateinameAnzeigen(text)));
  });
  // A callback the list already had takes precedence, so the box serves only where none was set.
  // It is copied, not moved, because the restore below still needs it.
  if (warnung) Bestenliste_->Warnung = warnung;
  // Lines of the file that are no entry would be lost: asked as for every
  // file read only in part.
  auto fragen = std::exchange(Bestenliste_->UeberschreibenErlaubt,
                              [this](const std::string& datei, const std::string& zeilen) {
                                return TeilweiseGelesenUeberschreiben(this, datei, zeilen);
                              });
  // The same precedence as for the warning: the question over this window is asked only if the
  // list brought no callback of its own.
  if (fragen) Bestenliste_->UeberschreibenErlaubt = fragen;
  bool geschrieben = false;
  if (!eingetragen_) {
    Ergebnis.Name = name;
    geschrieben = BesteneintragHinzufuegen(*Bestenliste_, Ergebnis);
    // Set whatever the write returned, since the entry is in memory from here on and a second
    // click must take the renaming branch.
    eingetragen_ = true;
  } else {
    // Renamed where it is shown and where it waits to be written.
    for (auto* eintraege : {&Bestenliste_->Eintraege, &Bestenliste_->Neue}) {
      for (TBesteneintrag& e : *eintraege) {
        // The entry is found by its values, not by a position or pointer. Ergebnis.Name must still
        // be the name it was entered with: saved as "A" and retried as "B", the search looks for
        // "A" and writes "B" into the match. That is why Ergebnis.Name changes only after both
        // lists are done.
        if (e.Verbrauch != Ergebnis.Verbrauch || e.Name != Ergebnis.Name || e.Fahrzeit != Ergebnis.Fahrzeit ||
            e.Datum != Ergebnis.Datum)
          continue;
        e.Name = name;
        // Ends the search in this list only, so the entry is renamed once in Eintraege and once in
        // Neue, and a second entry with the same values keeps its name.
        break;
      }
    }
    Ergebnis.Name = name;
    geschrieben = BestenlisteSpeichern(*Bestenliste_);
  }
  // Both callbacks go back to what they were, empty ones included. The lambdas above capture this
  // window, and the list is not owned by it and may live longer.
  Bestenliste_->Warnung = std::move(warnung);
  Bestenliste_->UeberschreibenErlaubt = std::move(fragen);
  // Refreshed even after a failed write, because the entries in memory have changed either way.
  BestenlisteAnzeigen();
  if (geschrieben) done(1);
}

void TFormErgebnis::ErgebnisSetzen(const TBesteneintrag& ergebnis) {
  // Does not touch eingetragen_, which only BestenlisteSetzen clears: to enter another result
  // after a save, that call is needed as well.
  Ergebnis = ergebnis;
  // An electric train's energy in its own unit, beside the litres the best list compares.
  const QString liter = VerbrauchText(Ergebnis.Verbrauch) + QStringLiteral(" Diesel");
  Energieverbrauch_->setText(Ergebnis.Elektrisch
                                 ? QString::number(VerbrauchKWh(Ergebnis), 'f', 1) + QStringLiteral(" kWh (= ") + liter + ')'
                                 : liter);
  Name_->setText(QString::fromStdString(Ergebnis.Name));
  // The list compares drivers: a run the computer drove in part (the
  // autopilot) is shown with its whole consumption but kept out of it.
  const bool computer = Ergebnis.Computeranteil > 0;
  Computeranteil_->setVisible(computer);
  if (computer) {
    // The share is a fraction of 1, so 0.347 gives 35. The lower bound of 1 keeps a tiny share
    // from contradicting the sentence: 0.002 would round to 0 %.
    const int prozent = std::max(1, static_cast<int>(RundenGanz(Ergebnis.Computeranteil * 100.0)));
    Computeranteil_->setText(QStringLiteral("Der Autopilot ist %1 % dieser Fahrt gefahren; ihr Verbrauch zählt mit, "
                                            "in die Bestenliste kommt sie nicht.")
                                 .arg(prozent));
  }
  Speichern_->setEnabled(!computer);
  Urkunde_->setEnabled(!computer);
}

void TFormErgebnis::BestenlisteAnzeigen() {
  // One list of lines for each of the three labels standing side by side. Rows line up because
  // every entry adds exactly one line to each. Without a best list all three stay empty, which
  // clears the labels.
  QStringList nummern, verbrauch, namen;
  if (Bestenliste_) {
    const size_t n = std::min<size_t>(10, Bestenliste_->Eintraege.size());
    for (size_t i = 0; i < n; ++i) {
      const TBesteneintrag& e = Bestenliste_->Eintraege[i];
      nummern << QString::number(i + 1) + QLatin1Char('.');
      verbrauch << VerbrauchText(e.Verbrauch);
      namen << QString::fromStdString(e.Name);
    }
  }
  TopTenNummer_->setText(nummern.join(QLatin1Char('\n')));
  TopTenVerbrauch_->setText(verbrauch.join(QLatin1Char('\n')));
  TopTenName_->setText(namen.join(QLatin1Char('\n')));
}

void TFormErgebnis::GrafikNeuAnlegen() {
  const QSize groesse = Flaeche_->size();
  // An area without width or height gives a null image, which GrafikAktualisieren takes as nothing
  // to draw on. The pixels of a new QImage are uninitialised until ZeichnenMethode fills them, so
  // both callers redraw right afterwards.
  Grafik = groesse.isEmpty() ? QImage() : QImage(groesse, QImage::Format_ARGB32);
}

void TFormErgebnis::GrafikAktualisieren() {
  if (!Legende_) return;  // a resize while the controls are still being built
  Ansicht.XMin = ReadSingle(XMin_->text().toStdString());
  Ansicht.XMax = ReadSingle(XMax_->text().toStdString());
  Ansicht.YMin = ReadSingle(YMin_->text().toStdString());
  Ansicht.YMax = ReadSingle(YMax_->text().toStdString());
  Ansicht.Kurven = 0;
  for (int i = 0; i < Legende_->count() && i < 4; ++i) {
    // Rows 0 and 2 checked give 1 | 4 = 5.
    if (Legende_->item(i)->checkState() == Qt::Checked) Ansicht.Kurven |= static_cast<uint8_t>(1u << i);
    Ansicht.Beschriftungen[static_cast<size_t>(i)] = Legende_->item(i)->text().toStdString();
  }
  // Leaves only after Ansicht is filled, so a print-out follows the edits and the legend even
  // while there is no bitmap.
  if (Grafik.isNull() || !ZeichnenMethode) return;
  ZeichnenMethode(&Grafik, Ansicht);
  Flaeche_->update();
  // ZeichnenMethode receives Ansicht by reference and may replace the ranges. Writing them back
  // lets the next zoom or pan start from the range in the drawing instead of from the 0 of the
  // automatic view. setText does not emit returnPressed, so this starts no further redraw.
  XMin_->setText(Zahl4(Ansicht.XMin));
  XMax_->setText(Zahl4(Ansicht.XMax));
  YMin_->setText(Zahl4(Ansicht.YMin));
  YMax_->setText(Zahl4(Ansicht.YMax));
}

void TFormErgebnis::Gesamtansicht() {
  // Changing the texts triggers nothing by itself, so a single redraw follows for all four.
  for (QLineEdit* e : {XMin_, XMax_, YMin_, YMax_}) e->setText(QStringLiteral("0"));
  GrafikAktualisieren();
}

void TFormErgebnis::Verschieben(int richtung) {
  const float a = ReadSingle(XMin_->text().toStdString());
  const float b = ReadSingle(XMax_->text().toStdString());
  // A fifth of the old view stays visible for orientation: 1000 to 2000 moved right gives 1800 to
  // 2800, moved left 200 to 1200. If both edits are equal, the width is 0 and nothing moves.
  const float d = (b - a) * 0.8f * static_cast<float>(richtung);
  XMin_->setText(Zahl4(a + d));
  XMax_->setText(Zahl4(b + d));
  GrafikAktualisieren();
}

void TFormErgebnis::Zoomen(int xDown, int xUp) {
  // The drag may have gone either way; sorted pixels keep the minimum below the maximum.
  const int x0 = std::min(xDown, xUp);
  const int x1 = std::max(xDown, xUp);
  const int w = Flaeche_->width();
  // The width is the divisor below.
  if (w <= 0) return;
  const double a = ReadSingle(XMin_->text().toStdString());
  const double b = ReadSingle(XMax_->text().toStdString());
  // Pixels map linearly, with the full width of the area standing for the whole range. With 1000
  // to 3000 over 500 pixels, one pixel is 4 units, and a drag between 100 and 400 gives 1400 to
  // 2600. The y range is left as it is.
  XMin_->setText(Zahl4(static_cast<float>(a + (b - a) / w * x0)));
  XMax_->setText(Zahl4(static_cast<float>(a + (b - a) / w * x1)));
  GrafikAktualisieren();
}

void TFormErgebnis::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // Each show checks all curves again, dropping an earlier choice. The signals are blocked
  // meanwhile, so the rows cause no redraw of their own; the call at the end covers them together.
  QSignalBlocker sperre(Legende_);
  for (int i = 0; i < Legende_->count(); ++i) Legende_->item(i)->setCheckState(Qt::Checked);
  sperre.unblock();
  // A bitmap that a resize event has already made is kept.
  if (Grafik.isNull()) GrafikNeuAnlegen();
  GrafikAktualisieren();
}

// QDialog would return 0 here. Its close event calls reject() too, so the close button of the
// title bar also ends with 1.
void TFormErgebnis::reject() { done(1); }

void TFormErgebnis::DateiSpeichern(const std::string& pfad) {
  // The status is not needed here: the function Binden sets has already shown the user a failure.
  if (SpeichernMethode) SpeichernMethode("", pfad);
}

void TFormErgebnis::DateiOeffnen(const std::string& pfad) {
  if (LadenMethode) LadenMethode("", pfad);
  // The ranges in the edits belong to the recording shown before; resetting them also draws the
  // new one.
  Gesamtansicht();
}

void TFormErgebnis::DruckenAuf(QPrinter& drucker) {
  if (!DruckenMethode) return;
  // Has to come before painting begins, as QPrinter ignores a new document name while it is
  // active.
  drucker.setDocName(QStringLiteral("Rovu"));
  QPainter maler;
  if (!DruckBeginnen(maler, drucker)) return;
  // Uses Ansicht as the last redraw left it, so the page gets the range and the curves chosen on
  // the screen.
  DruckenMethode(drucker, maler, Ansicht);
  maler.end();
}

void TFormErgebnis::SpeichernUnter() {
  QFileDialog dialog(this, QStringLiteral("Speichern unter"));
  dialog.setObjectName(QStringLiteral("SaveDialogVkSpeichern"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  ErgebnisFilterSetzen(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  DateiSpeichern(dialog.selectedFiles().front().toStdString());
}

void TFormErgebnis::Oeffnen() {
  QFileDialog dialog(this, QString::fromUtf8("Öffnen"));
  dialog.setObjectName(QStringLiteral("OpenDialogVkOeffnen"));
  ErgebnisFilterSetzen(dialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  DateiOeffnen(dialog.selectedFiles().front().toStdString());
}

void TFormErgebnis::Drucken() {
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setPageOrientation(QPageLayout::Landscape);
  if (DruckdialogAusfuehren(drucker, this)) DruckenAuf(drucker);
}

// ---- the certificate --------------------------------------------------------

void UrkundeZeichnen(QPainter& maler, const QRect& seite, const TBesteneintrag& e, const QImage& bild) {
  // A picture that could not be loaded is null; the texts are then printed on the bare page.
  if (!bild.isNull()) maler.drawImage(seite, bild);
  struct Zeile {
    int groesse;
    double hoehe;
    QString text;
  };
  // Each line has a point size, the height of its upper edge as a fraction of the page height, and
  // its text. Fractions keep the lines at the same places of the stretched picture at every
  // resolution: on a page 10000 units high the name starts at about 4030.
  const Zeile zeilen[] = {
      {30, 0.403, QString::fromStdString(e.Name)},
      {30, 0.588, QString::number(RundenGanz(e.Verbrauch)) + QStringLiteral(" Liter Diesel")},
      {30, 0.722, QString::fromStdString(AnzeigeZeit(e.Fahrzeit))},
      {20, 0.84, QString::fromStdString(AnzeigeDatum(e.Datum))},
  };
  maler.setPen(QColor(128, 128, 128));
  for (const Zeile& z : zeilen) {
    QFont schrift(QStringLiteral("Verdana"));
    schrift.setPointSize(z.groesse);
    maler.setFont(schrift);
    // Measured for the device painted on: a point size covers far more pixels on a printer than on
    // the screen, and screen metrics would spoil the centring.
    const QFontMetrics m(schrift, maler.device());
    // Half the page minus half the text: a width of 2000 and a text of 500 give 750.
    const int links = RundenGanz(seite.width() / 2.0 - m.horizontalAdvance(z.text) / 2.0);
    const int oben = seite.top() + static_cast<int>(seite.height() * z.hoehe);
    // drawText takes the baseline as y, so the ascent is added to bring the top of the letters to
    // the wanted height.
    maler.drawText(seite.left() + links, oben + m.ascent(), z.text);
  }
}

void UrkundeDruckenAuf(QPrinter& drucker, const TBesteneintrag& e) {
  drucker.setDocName(QStringLiteral("Urkunde ") + QString::fromStdString(e.Name));
  // Settled before the page size is read below, because width() and height() swap with the
  // orientation.
  drucker.setPageOrientation(QPageLayout::Portrait);
  QImage bild(QString::fromStdString(BestenlisteDatei("Urkunde.bmp")));
  QPainter maler;
  if (!DruckBeginnen(maler, drucker)) return;
  UrkundeZeichnen(maler, QRect(0, 0, drucker.width(), drucker.height()), e, bild);
  maler.end();
}

void UrkundeDrucken(const TBesteneintrag& e, QWidget* eltern) {
  QPrinter drucker(QPrinter::HighResolution);
  // Without a printer the certificate can still become a PDF file: the print
  // dialog offers it, where a printer would print at once.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    // Lets the dialog open in portrait. UrkundeDruckenAuf sets it once more, so a landscape page
    // chosen in the dialog does not last.
    drucker.setPageOrientation(QPageLayout::Portrait);
    if (!DruckdialogAusfuehren(drucker, eltern)) return;
  }
  UrkundeDruckenAuf(drucker, e);
}
