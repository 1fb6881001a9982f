#include "vehicle/ui/DynBremsenFrames.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/StringGridVk.h"
#include "vehicle/RovuDynBremsen.h"
#include "vehicle/ui/BremsenVorschlag.h"
#include "vehicle/ui/KennfeldForm.h"
#include "vehicle/ui/VorauswahlForm.h"

namespace {

const char* const kFallText[6] = {"R, Über 3 bar Hll",  "P, Über 3 bar Hll",  "G, Über 3 bar Hll",
                                  "R, Unter 3 bar Hll", "P, Unter 3 bar Hll", "G, Unter 3 bar Hll"};

}  // namespace

// ---- supplementary air brake ----

TFrameDynBremseBasis::TFrameDynBremseBasis(TDynBremseBasis& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern), bremse_(b) {
  KurveBearbeiten = [this](TKennfeld2D& k) {
    return TFormRovuKennfeld2D::Bearbeiten(k, "Zylinderdruck in Abhängigkeit der Geschwindigkeit", this);
  };
  CheckBoxVorhanden = Haken(QStringLiteral("Druckluftergänzungsbremse vorhanden"), b.ErgBremse);
  connect(CheckBoxVorhanden, &QCheckBox::toggled, this, [this] { Aktivieren(); });
  Werkzeuge = new QToolBar(this);
  connect(Werkzeuge->addAction(QStringLiteral("Neue Zeile")), &QAction::triggered, this, [this] { NeueZeile(); });
  connect(Werkzeuge->addAction(QStringLiteral("Löschen")), &QAction::triggered, this, [this] { Loeschen(); });
  connect(Werkzeuge->addAction(QStringLiteral("Eigenschaften")), &QAction::triggered, this,
          [this] { Eigenschaften(); });
  Spalte->addWidget(Werkzeuge);
  Gitter = new TStringGridVk(this, 0);
  Gitter->setObjectName("Kennfelder");
  Gitter->SetColCount(1);
  connect(Gitter, &QTableWidget::cellDoubleClicked, this, [this] { Eigenschaften(); });
  Spalte->addWidget(Gitter);
  auto* raster = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    Kurven[static_cast<size_t>(i)] = new TComboBoxVk(this);
    Kurven[static_cast<size_t>(i)]->setObjectName(QString::fromUtf8(kFallText[i]));
    Faktoren[static_cast<size_t>(i)] = new TLabeledEditVk(QStringLiteral("Faktor [0...1]"), this);
    Faktoren[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Faktor ") + QString::fromUtf8(kFallText[i]));
    raster->addWidget(new QLabel(QString::fromUtf8(kFallText[i]), this), i, 0);
    raster->addWidget(Kurven[static_cast<size_t>(i)], i, 1);
    raster->addWidget(Faktoren[static_cast<size_t>(i)]->EditLabel(), i, 2);
    raster->addWidget(Faktoren[static_cast<size_t>(i)], i, 3);
    Zahl(Faktoren[static_cast<size_t>(i)], b.ErgBremseFaktor[static_cast<size_t>(i)]);
  }
  Spalte->addLayout(raster);
  Fuellen();
}

void TFrameDynBremseBasis::Fuellen() {
  TKomponentenFrame::Fuellen();
  Kopien.clear();
  for (const auto& k : bremse_.Kennfelder) {
    auto kopie = std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f);
    kopie->Kopieren(*k);
    Kopien.push_back(std::move(kopie));
  }
  kopienGeaendert_ = false;
  ListeZeigen();
  for (size_t i = 0; i < 6; ++i) Kurven[i]->setCurrentIndex(bremse_.ErgBremseIndex[i]);
  Aktivieren();
}

void TFrameDynBremseBasis::ListeZeigen() {
  Gitter->SetRowCount(std::max<int>(2, static_cast<int>(Kopien.size()) + 1));
  Gitter->SetCell(0, 0, QStringLiteral("Kennfelder"));
  for (int r = 1; r < Gitter->GetRowCount(); ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    Gitter->SetCell(0, r, i < Kopien.size() ? QStringLiteral("- ") + QText(Kopien[i]->Beschreibung) : QString());
  }
  for (TComboBoxVk* c : Kurven) {
    const int gewaehlt = c->currentIndex();
    c->clear();
    for (const auto& k : Kopien) c->addItem(QText(k->Beschreibung));
    c->setCurrentIndex(gewaehlt < c->count() ? gewaehlt : -1);
  }
}

void TFrameDynBremseBasis::Aktivieren() {
  const bool an = CheckBoxVorhanden->isChecked();
  Werkzeuge->setEnabled(an);
  Gitter->setEnabled(an);
  for (size_t i = 0; i < 6; ++i) {
    Kurven[i]->setEnabled(an);
    Faktoren[i]->setEnabled(an);
  }
}

void TFrameDynBremseBasis::NeueZeile() {
  Kopien.push_back(std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f));
  kopienGeaendert_ = true;
  ListeZeigen();
}

void TFrameDynBremseBasis::Loeschen() {
  const int r = Gitter->CurrentRow();
  if (r < 1 || static_cast<size_t>(r - 1) >= Kopien.size()) return;
  Kopien.erase(Kopien.begin() + (r - 1));
  kopienGeaendert_ = true;
  ListeZeigen();
}

void TFrameDynBremseBasis::Eigenschaften() {
  const int r = Gitter->CurrentRow();
  if (r < 1 || static_cast<size_t>(r - 1) >= Kopien.size()) return;
  if (KurveBearbeiten(*Kopien[static_cast<size_t>(r - 1)])) {
    kopienGeaendert_ = true;
    ListeZeigen();
  }
}

void TFrameDynBremseBasis::WerteUebernehmen() {
  TKomponentenFrame::WerteUebernehmen();
  if (kopienGeaendert_) {
    bremse_.Kennfelder.clear();
    for (const auto& k : Kopien) {
      auto neu = std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f);
      neu->Kopieren(*k);
      bremse_.Kennfelder.push_back(std::move(neu));
    }
  }
  for (size_t i = 0; i < 6; ++i) bremse_.ErgBremseIndex[i] = Kurven[i]->currentIndex();
}

// ---- the dynamic brakes' own values ----

TFrameDynBremseHydrodynamisch::TFrameDynBremseHydrodynamisch(TDynBremseHydrodynamisch& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  Zahl(QStringLiteral("Max. Bremsleistung [kW]"), b.MaxLeistung, 1000.0f);
  Fuellen();
}

namespace {

// The brake's current system as the choice box reads and writes it; a new
// system brings its voltage along.
std::pair<std::function<int()>, std::function<void(int)>> StromsystemZugriff(TDynBremseElektr& b) {
  return {[&b] { return static_cast<int>(b.Volt); },
          [&b](int i) {
            if (i != b.Volt) b.VoltSetzen(static_cast<uint8_t>(i));
          }};
}

}  // namespace

TFrameDynBremseElektrDrehstrom::TFrameDynBremseElektrDrehstrom(TDynBremseElektrDrehstrom& b, QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  auto [holen, setzen] = StromsystemZugriff(b);
  Auswahl(QStringLiteral("Stromsystem"), Stromsysteme(), holen, setzen);
  Zahl(QStringLiteral("Wirkungsgrad Motor [%]"), b.etaMotor, 0.01f);
  Zahl(QStringLiteral("Wirkungsgrad Trafo [%]"), b.etaTrafo, 0.01f, 1);
  Zahl(QStringLiteral("Max. Frequenz [Hz]"), b.MotorMaxFrequenz);
  Zahl(QStringLiteral("Min. Frequenz [Hz]"), b.MotorMinFrequenz);
  Zahl(QStringLiteral("Motorkonstante [N Hz / (A V)]"), b.Motorkonstante);
  Zahl(QStringLiteral("Max. Motorspannung [V]"), b.MotorMaxSpannung);
  Kmh(QStringLiteral("Umschalt-Geschwindigkeit [km/h]"), b.spUmschalt);
  Fuellen();
}

TFrameRovuDynBremseElektrReihenschluss::TFrameRovuDynBremseElektrReihenschluss(TDynBremseElektrReihenschluss& b,
                                                                               QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  Zahl(QStringLiteral("Bremswiderstand [Ohm]"), b.Bremswiderstand);
  Haken(QStringLiteral("Fremderregt"), b.Fremderregt);
  auto [holen, setzen] = StromsystemZugriff(b);
  Auswahl(QStringLiteral("Stromsystem"), Stromsysteme(), holen, setzen);
  Fuellen();
}

// ---- proposals of the force maps ----

namespace {

QString Z(float wert) { return QString::number(static_cast<double>(wert)); }

// An electric brake's proposal applied: the brake takes the entered values and
// the curve is proposed from standstill to its top speed in 20 points.
template <class Vorschlag, class Bremse>
void VorschlagUebernehmen(Vorschlag& w, Bremse& b, const std::function<void()>& geaendert, float& von, float& bis,
                          int32_t& punkte, int32_t& stufen) {
  w.Anwenden(b);
  if (geaendert) geaendert();
  von = 0;
  bis = w.vMaxKmh / 3.6f;
  punkte = 20;
  stufen = 1;
}

}  // namespace

TKennfeldVorschlag DynBremseVorschlag(TFahrzeugBasisKomponente& k, QWidget* eltern, std::function<void()> geaendert) {
  TKennfeldVorschlag v;
  if (dynamic_cast<TDynBremseHydrodynamisch*>(&k)) {
    auto* b = static_cast<TDynBremseHydrodynamisch*>(&k);
    auto w = std::make_shared<TVorschlagHydrodynamisch>();
    v.Vorauswahl = [b, w, eltern, geaendert](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
      TFormVorauswahl d("FormVorauswahlHydrodynamisch", QStringLiteral("Vorauswahl hydrodynamische Bremse"), eltern);
      // The dialog shows what was last entered on this page.
      d.Feld(QStringLiteral("Leistung [kW]"), Z(w->LeistungKW));
      d.Feld(QStringLiteral("Höchstgeschwindigkeit [km/h]"), Z(w->vMaxKmh));
      d.Feld(QStringLiteral("Max. Kraft [kN]"), Z(w->MaxKraftKN));
      QCheckBox* opt = d.Haken(QStringLiteral("Optimierter Verlauf durch Füllungsanpassung"), w->Optimiert);
      TLabeledEditVk* e = d.Feld(QStringLiteral("Exponent"), Z(w->Exponent));
      TLabeledEditVk* aus = d.Feld(QStringLiteral("Ausschaltgeschwindigkeit [km/h]"), Z(w->vAusKmh));
      auto freigeben = [opt, e, aus] {
        e->setEnabled(opt->isChecked());
        aus->setEnabled(opt->isChecked());
      };
      QObject::connect(opt, &QCheckBox::toggled, &d, freigeben);
      freigeben();
      if (!d.Zeigen()) return false;
      w->LeistungKW = d.Wert(QStringLiteral("Leistung [kW]"));
      w->vMaxKmh = d.Wert(QStringLiteral("Höchstgeschwindigkeit [km/h]"));
      w->MaxKraftKN = d.Wert(QStringLiteral("Max. Kraft [kN]"));
      w->Optimiert = opt->isChecked();
      w->Exponent = d.Wert(QStringLiteral("Exponent"));
      w->vAusKmh = d.Wert(QStringLiteral("Ausschaltgeschwindigkeit [km/h]"));
      w->Berechnen();
      b->MaxLeistung = w->LeistungKW * 1000.0f;
      if (geaendert) geaendert();
      von = 0;
      bis = w->vMaxKmh / 3.6f;
      punkte = 20;
      stufen = 1;
      return true;
    };
    v.Funktion = [w](float x) { return w->Wert(x); };
  } else if (auto* b = dynamic_cast<TDynBremseElektrDrehstrom*>(&k)) {
    auto w = std::make_shared<TVorschlagDrehstromBremse>();
    v.Vorauswahl = [b, w, eltern, geaendert](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
      TFormVorauswahl d("FormVorauswahlDrehstrombremse", QStringLiteral("Vorauswahl Drehstrombremse"), eltern);
      d.Feld(QStringLiteral("Leistung [kW]"), Z(w->LeistungKW));
      d.Feld(QStringLiteral("Höchstgeschwindigkeit [km/h]"), Z(w->vMaxKmh));
      d.Feld(QStringLiteral("Max. Bremskraft [kN]"), Z(w->MaxKraftKN));
      d.Feld(QStringLiteral("Wirkungsgrad Trafo [%]"), Z(w->etaTrafo));
      d.Feld(QStringLiteral("Übergangs-Geschwindigkeit [km/h]"), Z(w->vUebergangKmh));
      TLabeledEditVk* u = d.Feld(QStringLiteral("Max. Fahrmotorspannung [V]"), Z(w->MaxSpannung));
      d.Feld(QStringLiteral("Wirkungsgrad Motor [%]"), Z(w->etaMotor));
      d.Feld(QStringLiteral("Max. Frequenz [Hz]"), Z(w->MaxFrequenz));
      d.Feld(QStringLiteral("Min. Frequenz [Hz]"), Z(w->MinFrequenz));
      TComboBoxVk* system =
          d.Stromsystem(w->Stromsystem, false, u, [](int i) { return MaxMotorspannungen[size_t(i)] / 2.0f; });
      if (!d.Zeigen()) return false;
      // With no current system chosen the brake keeps its own.
      w->Stromsystem = system->currentIndex() >= 0 ? system->currentIndex() : b->Volt;
      w->LeistungKW = d.Wert(QStringLiteral("Leistung [kW]"));
      w->vMaxKmh = d.Wert(QStringLiteral("Höchstgeschwindigkeit [km/h]"));
      w->MaxKraftKN = d.Wert(QStringLiteral("Max. Bremskraft [kN]"));
      w->etaTrafo = d.Wert(QStringLiteral("Wirkungsgrad Trafo [%]"));
      w->vUebergangKmh = d.Wert(QStringLiteral("Übergangs-Geschwindigkeit [km/h]"));
      w->MaxSpannung = d.Wert(QStringLiteral("Max. Fahrmotorspannung [V]"));
      w->etaMotor = d.Wert(QStringLiteral("Wirkungsgrad Motor [%]"));
      w->MaxFrequenz = d.Wert(QStringLiteral("Max. Frequenz [Hz]"));
      w->MinFrequenz = d.Wert(QStringLiteral("Min. Frequenz [Hz]"));
      VorschlagUebernehmen(*w, *b, geaendert, von, bis, punkte, stufen);
      return true;
    };
    v.Funktion = [w](float x) { return w->Wert(x); };
  } else if (auto* b = dynamic_cast<TDynBremseElektrReihenschluss*>(&k)) {
    auto w = std::make_shared<TVorschlagReihenschlussBremse>();
    v.Vorauswahl = [b, w, eltern, geaendert](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
      TFormVorauswahl d("FormVorauswahlReihenschlussbremse", QStringLiteral("Vorauswahl Reihenschluß-Bremse"), eltern);
      d.Hinweis(QStringLiteral("Übernahme aus Antrieb:"));
      d.Feld(QStringLiteral("Leistung [kW]"), Z(w->LeistungKW));
      d.Feld(QStringLiteral("Höchstgeschwindigkeit"), Z(w->vMaxKmh));
      d.Feld(QStringLiteral("Motorkonstante [N/A²]"), Z(w->Motorkonstante));
      d.Feld(QStringLiteral("Übergangsgeschwindigkeit [km/h]"), Z(w->vUebergangKmh));
      TLabeledEditVk* u = d.Feld(QStringLiteral("Max. Spannung [V]"), Z(w->MaxSpannung));
      d.Feld(QStringLiteral("Motor-Widerstände [Ohm]"), Z(w->Widerstand));
      d.Feld(QStringLiteral("Motor-Blindwiderstand [V/A]"), Z(w->Blindwiderstand));
      TComboBoxVk* system =
          d.Stromsystem(w->Stromsystem, true, u, [](int i) { return MaxMotorspannungen[size_t(i)] / 2.0f; });
      QCheckBox* fremd = d.Haken(QStringLiteral("Fremderregt"), b->Fremderregt);
      if (!d.Zeigen()) return false;
      w->Stromsystem = system->currentIndex() >= 0 ? system->currentIndex() : b->Volt;
      w->Fremderregt = fremd->isChecked();
      w->LeistungKW = d.Wert(QStringLiteral("Leistung [kW]"));
      w->vMaxKmh = d.Wert(QStringLiteral("Höchstgeschwindigkeit"));
      w->Motorkonstante = d.Wert(QStringLiteral("Motorkonstante [N/A²]"));
      w->vUebergangKmh = d.Wert(QStringLiteral("Übergangsgeschwindigkeit [km/h]"));
      w->MaxSpannung = d.Wert(QStringLiteral("Max. Spannung [V]"));
      w->Widerstand = d.Wert(QStringLiteral("Motor-Widerstände [Ohm]"));
      w->Blindwiderstand = d.Wert(QStringLiteral("Motor-Blindwiderstand [V/A]"));
      VorschlagUebernehmen(*w, *b, geaendert, von, bis, punkte, stufen);
      return true;
    };
    v.Funktion = [w](float x) { return w->Wert(x); };
  }
  return v;
}
