#include "cab/ui/FstFunktionFrames.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <array>

#include "cab/RovuFstFunktionSchalter.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "sound/RovuSoundDaten.h"
#include "sound/ui/SounddatenFrame.h"

namespace {

// What a sound frame shows: equal before and after means the user left it.
std::array<QString, 4> SoundAnzeige(const TFrameSounddaten& f) {
  return {f.EditSounddatei->text(), QString::number(f.TrackBarLautstaerke->value()), f.EditAnlaufEnde->text(),
          f.EditAuslaufAnfang->text()};
}

}  // namespace

void SoundFrameFuellen(TFrameSounddaten& frame, const TSoundDatenKlasse* daten) {
  // The frame keeps a reference for its properties box: it gets a copy of its own.
  auto kopie = std::make_shared<TSoundDatenKlasse>();
  if (daten) kopie->Kopieren(*daten);
  frame.FrameFuellen(*kopie);
  auto eigenschaften = frame.Eigenschaften;
  frame.Eigenschaften = [kopie, eigenschaften] { eigenschaften(); };
}

void SoundFrameUebernehmen(TFrameSounddaten& frame, std::unique_ptr<TSoundDatenKlasse>& daten) {
  if (frame.EditSounddatei->text().trimmed().isEmpty()) {
    daten.reset();
    return;
  }
  if (!daten) daten = std::make_unique<TSoundDatenKlasse>();
  frame.FrameUebernehmen(*daten);
}

TFstFunktionFrame::TFstFunktionFrame(TFstFunktionBasis& funktion, const TFstEditorListen& listen, QWidget* eltern)
    : TKomponentenFrame(funktion, nullptr, eltern), Funktion(funktion), Listen(listen) {}

void TFstFunktionFrame::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  Funktion.NameAnzeigen();
}

QComboBox* TFstFunktionFrame::NamenWahl(const QString& text, const QStringList& namen, std::string& wert) {
  auto* c = new QComboBox(this);
  c->setObjectName(text);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(namen);
  Formular->addRow(new QLabel(text, this), c);
  Binden([c, &wert] { c->setCurrentText(QText(wert)); }, [c, &wert] { wert = c->currentText().toStdString(); });
  return c;
}

QComboBox* TFstFunktionFrame::Element(const QString& text, std::string& wert) {
  return NamenWahl(text, Listen.Elemente, wert);
}

QComboBox* TFstFunktionFrame::FunktionWahl(const QString& text, std::string& wert) {
  return NamenWahl(text, Listen.Funktionen, wert);
}

void TFstFunktionFrame::Tastaturzuordnung() {
  TTextListe gruppen;
  for (int32_t i = 0; i <= 46; ++i) gruppen.push_back(Mehrsprachig.Text(TastaturzuordnungName(i)));
  Auswahl(
      "Tastaturzuordnung", gruppen, [this] { return static_cast<int>(Funktion.Tastaturzuordnung); },
      [this](int i) { Funktion.Tastaturzuordnung = static_cast<uint8_t>(i); });
}

TFrameSounddaten* TFstFunktionFrame::SoundGruppe(const QString& text) {
  auto* gruppe = new QGroupBox(text, this);
  gruppe->setObjectName(text);
  auto* f = new TFrameSounddaten(gruppe);
  (new QVBoxLayout(gruppe))->addWidget(f);
  Spalte->addWidget(gruppe);
  return f;
}

TFrameSounddaten* TFstFunktionFrame::SoundOhneWert(const QString& text) {
  TFrameSounddaten* f = SoundGruppe(text);
  SoundFrameFuellen(*f, nullptr);
  f->parentWidget()->setEnabled(false);
  return f;
}

TLabeledEditVk* TFstFunktionFrame::Wort(const QString& text, uint16_t& wert) {
  TLabeledEditVk* e = Feld(text);
  auto gezeigt = std::make_shared<QString>();
  Binden(
      [e, &wert, gezeigt] {
        e->SetInteger(wert);
        *gezeigt = e->text();
      },
      [e, &wert, gezeigt] {
        if (e->text() == *gezeigt) return;
        bool ok = false;
        const int32_t v = e->text().trimmed().toInt(&ok);
        if (ok && v >= 0 && v <= 0xFFFF) wert = static_cast<uint16_t>(v);
      });
  return e;
}

QSpinBox* TFstFunktionFrame::WortDrehfeld(const QString& text, uint16_t& wert) {
  auto* s = new TSpinEditVk(this);
  s->setObjectName(text);
  s->setRange(0, 0xFFFF);
  Formular->addRow(new QLabel(text, this), s);
  Binden([s, &wert] { s->setValue(wert); }, [s, &wert] { wert = static_cast<uint16_t>(s->value()); });
  return s;
}

TFrameSounddaten* TFstFunktionFrame::Sound(const QString& text, std::unique_ptr<TSoundDatenKlasse>& daten) {
  TFrameSounddaten* f = SoundGruppe(text);
  auto gezeigt = std::make_shared<std::array<QString, 4>>();
  Binden(
      [f, &daten, gezeigt] {
        SoundFrameFuellen(*f, daten.get());
        *gezeigt = SoundAnzeige(*f);
      },
      [f, &daten, gezeigt] {
        if (SoundAnzeige(*f) != *gezeigt) SoundFrameUebernehmen(*f, daten);
      });
  return f;
}

TFrameRovuFstFunktionalitaetSchalter::TFrameRovuFstFunktionalitaetSchalter(TFstFunktionSchalter& s,
                                                                           const TFstEditorListen& listen,
                                                                           QWidget* eltern)
    : TFstFunktionFrame(s, listen, eltern) {
  Text("Bezeichnung", s.Name);
  Element("Grafisches Schalter-Element", s.NameSchalter);
  Auswahl(
      "Bauform", {"Schalter", "Taster"}, [&s] { return s.Taster ? 1 : 0; }, [&s](int i) { s.Taster = i == 1; });
  ImBereich(Ganzzahl("Anzahl Schalterstellungen", s.Anzahl), 1, 1000);
  Tastaturzuordnung();
  Sound("Rastsound des Führerstandsschalters", s.RastSound);
  Fuellen();
}
