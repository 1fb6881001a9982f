/*
 * Keeps form fields and the values of a data object in step through a list of paired functions,
 * one showing a value and one taking it back. The field builders create a widget and append its
 * pair; filling runs the show halves and taking over runs the take halves, both in binding order.
 * Number and text pairs refer directly to the bound values, so these must outlive every filling
 * and take-over. Building a field shows nothing yet, so a filling has to follow.
 */
#include "vehicle/ui/KomponentenFrame.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "vehicle/RovuFahrzeugBasisKomponente.h"

TKomponentenFrame::TKomponentenFrame(TRovuXMLObjekt& objekt, TFahrzeugBasisKomponente* besitzer, QWidget* eltern)
    : QWidget(eltern), Objekt(objekt), Besitzer(besitzer) {
  auto* haupt = new QVBoxLayout(this);
  Formular = new QFormLayout;
  haupt->addLayout(Formular);
  Spalte = new QVBoxLayout;
  haupt->addLayout(Spalte, 1);
  ButtonUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
  ButtonUebernehmen->setObjectName("ButtonUebernehmen");
  haupt->addWidget(ButtonUebernehmen, 0, Qt::AlignLeft);
  connect(ButtonUebernehmen, &QPushButton::clicked, this, [this] { Uebernehmen(); });
}

TKomponentenFrame::~TKomponentenFrame() {
  // The slot is cleared only while it still names this page, since a later page may have entered
  // itself there. As platz_ points at the slot itself, the slot must still exist when the page is
  // destroyed.
  if (platz_ && *platz_ == this) *platz_ = nullptr;
}

void TKomponentenFrame::SeiteAnmelden(TEditorSeite*& platz, std::function<void()> uebernehmen) {
  platz = this;
  platz_ = &platz;
  uebernehmen_ = std::move(uebernehmen);
}

void TKomponentenFrame::Fuellen() {
  for (auto& b : bindungen_) b.zeigen();
}

// The completeness check comes first, so a refusal changes nothing. With a registered take-over,
// neither WerteUebernehmen nor the object's changed mark is handled here; both are left to that
// function. The owner is marked and its caption refreshed on either path.
void TKomponentenFrame::Uebernehmen() {
  if (!EintraegeVollstaendig()) return;
  if (uebernehmen_) {
    uebernehmen_();
  } else {
    WerteUebernehmen();
    Objekt.Geaendert = true;
  }
  if (Besitzer) {
    Besitzer->Geaendert = true;
    Besitzer->BaumBeschriftungAktualisieren();
  }
  // Filling again replaces an entry that was not accepted, such as a volume of 0, by the stored
  // value, and makes the new texts the reference for the next take-over.
  Fuellen();
  if (NachUebernahme) NachUebernahme();
}

void TKomponentenFrame::WerteUebernehmen() {
  for (auto& b : bindungen_) b.nehmen();
}

void TKomponentenFrame::Binden(std::function<void()> zeigen, std::function<void()> nehmen) {
  bindungen_.push_back({std::move(zeigen), std::move(nehmen)});
}

TLabeledEditVk* TKomponentenFrame::Feld(const QString& text, QPushButton** knopf) {
  auto* e = new TLabeledEditVk(text, this);
  e->setObjectName(text);
  if (!knopf) {
    Formular->addRow(e->EditLabel(), e);
    return e;
  }
  *knopf = new QPushButton(QStringLiteral("..."), this);
  (*knopf)->setObjectName(text + " ...");
  auto* reihe = new QHBoxLayout;
  reihe->addWidget(e, 1);
  reihe->addWidget(*knopf);
  Formular->addRow(e->EditLabel(), reihe);
  return e;
}

TLabeledEditVk* TKomponentenFrame::Text(const QString& text, std::string& wert, QPushButton** knopf) {
  TLabeledEditVk* e = Feld(text, knopf);
  // Unlike the numbers, a text is written back on every take-over, as showing it loses no
  // precision.
  Binden([e, &wert] { e->setText(QText(wert)); }, [e, &wert] { wert = e->text().toStdString(); });
  return e;
}

TLabeledEditVk* TKomponentenFrame::ZahlBinden(TLabeledEditVk* e, std::function<void()> zeigen,
                                              std::function<void()> nehmen) {
  // What was shown: an untouched text keeps the stored value.
  auto gezeigt = std::make_shared<QString>();
  Binden(
      [e, gezeigt, zeigen = std::move(zeigen)] {
        zeigen();
        *gezeigt = e->text();
      },
      [e, gezeigt, nehmen = std::move(nehmen)] {
        // With 0.12341 stored and 0.1234 shown, an untouched field skips nehmen, which would
        // otherwise store the shortened number. Typing the same text again counts as untouched
        // too.
        if (e->text() != *gezeigt) nehmen();
      });
  return e;
}

TLabeledEditVk* TKomponentenFrame::Zahl(const QString& text, float& wert, float faktor, int nachkomma) {
  TLabeledEditVk* e = Feld(text);
  e->FloatFaktor = faktor;
  return Zahl(e, wert, nachkomma);
}

TLabeledEditVk* TKomponentenFrame::Zahl(TLabeledEditVk* e, float& wert, int nachkomma) {
  return ZahlBinden(
      e, [e, &wert, nachkomma] { e->SetSingleNachkomma(wert, nachkomma); }, [e, &wert] { wert = e->GetSingle(); });
}

TLabeledEditVk* TKomponentenFrame::Volumen(const QString& text, float& wert) {
  TLabeledEditVk* e = Feld(text);
  return ZahlBinden(
      e, [e, &wert] { e->SetSingle(wert); },
      [e, &wert] {
        const float v = e->GetSingle();
        // The finite test is needed because infinity would pass the comparison with 0.
        if (std::isfinite(v) && v > 0) wert = v;
      });
}

void TKomponentenFrame::Hinweis(const QString& text) { Formular->addRow(new QLabel(text, this)); }

TLabeledEditVk* TKomponentenFrame::Kmh(const QString& text, float& wert) {
  TLabeledEditVk* e = Feld(text);
  return ZahlBinden(
      e, [e, &wert] { e->SetGeschwindigkeit(wert); }, [e, &wert] { wert = e->GetGeschwindigkeit(); });
}

TLabeledEditVk* TKomponentenFrame::Grad(const QString& text, float& wert) {
  TLabeledEditVk* e = Feld(text);
  return ZahlBinden(
      e, [e, &wert] { e->SetWinkel(wert); }, [e, &wert] { wert = e->GetWinkel(); });
}

TLabeledEditVk* TKomponentenFrame::Ganzzahl(const QString& text, int32_t& wert) {
  TLabeledEditVk* e = Feld(text);
  return ZahlBinden(
      e, [e, &wert] { e->SetInteger(wert); }, [e, &wert] { wert = e->GetInteger(); });
}

QCheckBox* TKomponentenFrame::Haken(const QString& text, bool& wert) {
  auto* c = new QCheckBox(text, this);
  c->setObjectName(text);
  Formular->addRow(c);
  Binden([c, &wert] { c->setChecked(wert); }, [c, &wert] { wert = c->isChecked(); });
  return c;
}

TComboBoxVk* TKomponentenFrame::Auswahl(const QString& text, const TTextListe& liste, std::function<int()> holen,
                                        std::function<void(int)> setzen) {
  auto* c = new TComboBoxVk(this);
  c->setObjectName(text);
  for (const auto& t : liste) c->addItem(QText(t));
  Formular->addRow(new QLabel(text, this), c);
  // Indices are positions in the list passed in, so holen and setzen must count in its order; -1
  // from holen shows an empty choice.
  Binden([c, holen = std::move(holen)] { c->setCurrentIndex(holen()); },
         [c, setzen = std::move(setzen)] {
           // With nothing chosen the stored value stays.
           if (c->currentIndex() >= 0) setzen(c->currentIndex());
         });
  return c;
}

// Works on the path text alone, without touching the disk. With the data folder /data,
// /data/a/b.txt becomes a/b.txt and is returned as a\b.txt, while /other/x gives ../other/x and
// therefore comes back in full. An empty result means that no relative path exists, for example
// between an absolute and a relative path.
std::string RelativZumDatenordner(const QString& pfad) {
  std::string name = std::filesystem::path(pfad.toStdString()).lexically_relative(Datenverzeichnis).string();
  if (name.empty() || name.rfind("..", 0) == 0) return pfad.toStdString();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

TTextListe Stromsysteme() {
  TTextListe liste;
  FahrleitungsTypListe(liste);
  return liste;
}
