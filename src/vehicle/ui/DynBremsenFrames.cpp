/*
 * Builds the editor pages of the dynamic brakes and supplies the callbacks that propose their
 * force maps. A page binds its fields to the brake in its constructor and ends by calling Fuellen
 * to show the values. The air brake page edits private copies of the pressure curves and puts them
 * into the brake in WerteUebernehmen, and then only if a copy was added, removed or edited. For a
 * proposal, a dialog callback and a curve function share one set of entered values, so the dialog
 * has to run first for the curve to reflect its input. Pages and callbacks refer to the brake
 * directly and must not outlive it.
 */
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
#include "vehicle/ui/VorauswahlDialoge.h"

namespace {

// The position in this list is the index into ErgBremseIndex and ErgBremseFaktor: 0 to 2 are the
// cases over 3 bar, 3 to 5 those under it. Reordering the texts would attach stored curves and
// factors to the wrong case. They also serve as object names of the controls.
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
  // Row i ties together one case: its caption, the curve choice and the factor bound to
  // ErgBremseFaktor[i]. The curve choice is not bound here, because its items depend on the copied
  // curves; Fuellen and WerteUebernehmen transfer it by hand.
  for (int i = 0; i < 6; ++i) {
    Kurven[static_cast<size_t>(i)] = new TComboBoxVk(this);
    Kurven[static_cast<size_t>(i)]->setObjectName(QString::fromUtf8(kFallText[i]));
    Faktoren[static_cast<size_t>(i)] = new TLabeledEditVk(QStringLiteral("Faktor [0...1]"), this);
    Faktoren[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Faktor ") + QString::fromUtf8(kFallText[i]));
    raster->addWidget(new QLabel(QString::fromUtf8(kFallText[i]), this), i, 0);
    raster->addWidget(Kurven[static_cast<size_t>(i)], i, 1);
    raster->addWidget(Faktoren[static_cast<size_t>(i)]->EditLabel(), i, 2);
    raster->addWidget(Faktoren[static_cast<size_t>(i)], i, 3);
    Zahl(Faktoren[static_cast<size_t>(i)], b.ErgBremseFaktor[static_cast<size_t>(i)])->Bereich(0, 1);
  }
  Spalte->addLayout(raster);
  Fuellen();
}

// Reloads the page from the brake and discards pending curve edits. The order matters: the copies
// have to exist before ListeZeigen can offer them, and the combo boxes need their items before an
// index can be selected.
void TFrameDynBremseBasis::Fuellen() {
  TKomponentenFrame::Fuellen();
  Kopien.clear();
  for (const auto& k : bremse_.Kennfelder) {
    // The copies are deep, so editing or deleting one on the page leaves the brake's own curve as
    // it was. The factor 3.6 relates m/s to the km/h of the axis.
    auto kopie = std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f);
    kopie->Kopieren(*k);
    Kopien.push_back(std::move(kopie));
  }
  kopienGeaendert_ = false;
  ListeZeigen();
  for (size_t i = 0; i < 6; ++i) Kurven[i]->setCurrentIndex(bremse_.ErgBremseIndex[i]);
  // The check box signals toggled only on a change. If it was unticked and stays so, no signal
  // comes, so the enabled state is set explicitly here.
  Aktivieren();
}

// Rebuilds the grid and the six combo boxes from the copies. Row 0 is the heading and curve i
// stands in row i + 1, so three curves need four rows. With no curves two rows remain, the second
// one blank.
void TFrameDynBremseBasis::ListeZeigen() {
  Gitter->SetRowCount(std::max<int>(2, static_cast<int>(Kopien.size()) + 1));
  Gitter->SetCell(0, 0, QStringLiteral("Kennfelder"));
  for (int r = 1; r < Gitter->GetRowCount(); ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    Gitter->SetCell(0, r, i < Kopien.size() ? QStringLiteral("- ") + QText(Kopien[i]->Beschreibung) : QString());
  }
  for (TComboBoxVk* c : Kurven) {
    // Clearing a combo box loses its selection, so the index is saved first and restored
    // afterwards. An index beyond the new list becomes -1, which means no curve: with two curves
    // left, a former index 2 is dropped.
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

// Adds an empty curve to the copies only. The brake receives it when the page is accepted, and
// kopienGeaendert_ is what makes that happen.
void TFrameDynBremseBasis::NeueZeile() {
  Kopien.push_back(std::make_unique<TKennfeld2D>("km/h", "bar", 3.6f, 1.0f));
  kopienGeaendert_ = true;
  ListeZeigen();
}

void TFrameDynBremseBasis::Loeschen() {
  const int r = Gitter->CurrentRow();
  // Row 0 is the heading, and the blank row of an empty list has no curve behind it: row 1 gives
  // index 0, which is not below a size of 0. Both cases return before the vector is touched.
  if (r < 1 || static_cast<size_t>(r - 1) >= Kopien.size()) return;
  Kopien.erase(Kopien.begin() + (r - 1));
  kopienGeaendert_ = true;
  ListeZeigen();
}

void TFrameDynBremseBasis::Eigenschaften() {
  const int r = Gitter->CurrentRow();
  if (r < 1 || static_cast<size_t>(r - 1) >= Kopien.size()) return;
  // The curve editor works directly on the copy. Its true result marks the list as changed, and
  // the redraw picks up a new description in the grid and in the combo boxes.
  if (KurveBearbeiten(*Kopien[static_cast<size_t>(r - 1)])) {
    kopienGeaendert_ = true;
    ListeZeigen();
  }
}

// Writes the page back. An unchanged list leaves the brake's curve objects in place, so pointers
// to them stay valid; a changed list destroys and replaces them. The brake gets fresh copies
// instead of the page's objects, so that the page can go on editing its own. The six indices are
// written in either case and count in the order of the copies, which is also the order of the new
// list.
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
  // The field shows kW while the brake holds W, hence the factor 1000: an entry of 500 stands for
  // 500000.
  ImBereich(Zahl(QStringLiteral("Max. Bremsleistung [kW]"), b.MaxLeistung, 1000.0f), 0, 1e12);
  Fuellen();
}

namespace {

// The brake's current system as the choice box reads and writes it; a new
// system brings its voltage along.
std::pair<std::function<int()>, std::function<void(int)>> StromsystemZugriff(TDynBremseElektr& b) {
  // Both functions hold a reference to the brake. The comparison keeps an unchanged choice from
  // calling VoltSetzen, so accepting the page with the same system does not set the voltage anew.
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
  // Efficiencies are shown in percent and held as fractions through the factor 0.01, so 85 stands
  // for 0.85. The range 0 to 100 applies to the shown figure.
  ImBereich(Zahl(QStringLiteral("Wirkungsgrad Motor [%]"), b.etaMotor, 0.01f), 0, 100);
  ImBereich(Zahl(QStringLiteral("Wirkungsgrad Trafo [%]"), b.etaTrafo, 0.01f, 1), 0, 100);
  ImBereich(Zahl(QStringLiteral("Max. Frequenz [Hz]"), b.MotorMaxFrequenz), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Min. Frequenz [Hz]"), b.MotorMinFrequenz), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Motorkonstante [N Hz / (A V)]"), b.Motorkonstante), 0, 1e12);
  ImBereich(Zahl(QStringLiteral("Max. Motorspannung [V]"), b.MotorMaxSpannung), 0, 1e12);
  ImBereich(Kmh(QStringLiteral("Umschalt-Geschwindigkeit [km/h]"), b.spUmschalt), 0, 1000);
  Fuellen();
}

TFrameRovuDynBremseElektrReihenschluss::TFrameRovuDynBremseElektrReihenschluss(TDynBremseElektrReihenschluss& b,
                                                                               QWidget* eltern)
    : TKomponentenFrame(b, &b, eltern) {
  ImBereich(Zahl(QStringLiteral("Bremswiderstand [Ohm]"), b.Bremswiderstand), 0, 1e12);
  Haken(QStringLiteral("Fremderregt"), b.Fremderregt);
  auto [holen, setzen] = StromsystemZugriff(b);
  Auswahl(QStringLiteral("Stromsystem"), Stromsysteme(), holen, setzen);
  Fuellen();
}

// ---- proposals of the force maps ----

namespace {

// Uses Qt's default number format with six significant digits, so a float 0.85 appears as 0.85 and
// not with its binary rounding tail.
QString Z(float wert) { return QString::number(static_cast<double>(wert)); }

// An electric brake's proposal applied: the brake takes the entered values and
// the curve is proposed from standstill to its top speed in 20 points.
template <class Vorschlag, class Bremse>
void VorschlagUebernehmen(Vorschlag& w, Bremse& b, const std::function<void()>& geaendert, float& von, float& bis,
                          int32_t& punkte, int32_t& stufen) {
  // The brake takes the values before geaendert runs, because that callback makes the pages show
  // them again; called earlier, it would show the old ones.
  w.Anwenden(b);
  if (geaendert) geaendert();
  von = 0;
  // The curve's axis runs in m/s while the dialog asks for km/h: 180 km/h gives an upper end of
  // 50.
  bis = w.vMaxKmh / 3.6f;
  punkte = 20;
  stufen = 1;
}

}  // namespace

// Picks the dialog and formula by the component's actual type. The returned callbacks keep raw
// pointers to the component and the parent widget, so both must still exist when the dialog is
// opened.
TKennfeldVorschlag DynBremseVorschlag(TFahrzeugBasisKomponente& k, QWidget* eltern, std::function<void()> geaendert) {
  TKennfeldVorschlag v;
  if (dynamic_cast<TDynBremseHydrodynamisch*>(&k)) {
    auto* b = static_cast<TDynBremseHydrodynamisch*>(&k);
    // Shared ownership lets both callbacks use the same entries after this function has returned,
    // and keeps those entries between two openings of the dialog.
    auto w = std::make_shared<TVorschlagHydrodynamisch>();
    v.Vorauswahl = [b, w, eltern, geaendert](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
      TFormVorauswahlHydrodynamisch d(eltern);
      // The dialog shows what was last entered on this page.
      d.EditLeistung->setText(Z(w->LeistungKW));
      d.EditVMax->setText(Z(w->vMaxKmh));
      d.EditMaxKraft->setText(Z(w->MaxKraftKN));
      d.CheckOptimiert->setChecked(w->Optimiert);
      d.EditExponent->setText(Z(w->Exponent));
      d.EditVAus->setText(Z(w->vAusKmh));
      // Leaving here on cancel keeps the earlier entries, the brake and the four output parameters
      // untouched.
      if (!d.Zeigen()) return false;
      w->LeistungKW = d.EditLeistung->GetSingle();
      w->vMaxKmh = d.EditVMax->GetSingle();
      w->MaxKraftKN = d.EditMaxKraft->GetSingle();
      w->Optimiert = d.CheckOptimiert->isChecked();
      w->Exponent = d.EditExponent->GetSingle();
      w->vAusKmh = d.EditVAus->GetSingle();
      // Runs after the entries have been taken over and before the caller samples the curve
      // through Funktion.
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
      TFormVorauswahlDrehstrombremse d(eltern);
      d.EditLeistung->setText(Z(w->LeistungKW));
      d.EditVMax->setText(Z(w->vMaxKmh));
      d.EditMaxKraft->setText(Z(w->MaxKraftKN));
      d.EditEtaTrafo->setText(Z(w->etaTrafo));
      d.EditVUebergang->setText(Z(w->vUebergangKmh));
      d.EditMaxSpannung->setText(Z(w->MaxSpannung));
      d.EditEtaMotor->setText(Z(w->etaMotor));
      d.EditMaxFrequenz->setText(Z(w->MaxFrequenz));
      d.EditMinFrequenz->setText(Z(w->MinFrequenz));
      d.StromsystemWaehlen(w->Stromsystem, false);
      if (!d.Zeigen()) return false;
      // With no current system chosen the brake keeps its own.
      w->Stromsystem = d.GewaehltesStromsystem(b->Volt);
      w->LeistungKW = d.EditLeistung->GetSingle();
      w->vMaxKmh = d.EditVMax->GetSingle();
      w->MaxKraftKN = d.EditMaxKraft->GetSingle();
      w->etaTrafo = d.EditEtaTrafo->GetSingle();
      w->vUebergangKmh = d.EditVUebergang->GetSingle();
      w->MaxSpannung = d.EditMaxSpannung->GetSingle();
      w->etaMotor = d.EditEtaMotor->GetSingle();
      w->MaxFrequenz = d.EditMaxFrequenz->GetSingle();
      w->MinFrequenz = d.EditMinFrequenz->GetSingle();
      VorschlagUebernehmen(*w, *b, geaendert, von, bis, punkte, stufen);
      return true;
    };
    v.Funktion = [w](float x) { return w->Wert(x); };
  } else if (auto* r = dynamic_cast<TDynBremseElektrReihenschluss*>(&k)) {
    auto w = std::make_shared<TVorschlagReihenschlussBremse>();
    v.Vorauswahl = [r, w, eltern, geaendert](float& von, float& bis, int32_t& punkte, int32_t& stufen) {
      TFormVorauswahlReihenschlussbremse d(eltern);
      d.EditLeistung->setText(Z(w->LeistungKW));
      d.EditVMax->setText(Z(w->vMaxKmh));
      d.EditMotorkonstante->setText(Z(w->Motorkonstante));
      d.EditVUebergang->setText(Z(w->vUebergangKmh));
      d.EditMaxSpannung->setText(Z(w->MaxSpannung));
      d.EditWiderstand->setText(Z(w->Widerstand));
      d.EditBlindwiderstand->setText(Z(w->Blindwiderstand));
      d.StromsystemWaehlen(w->Stromsystem, true);
      // The tick comes from the brake and not from the last entries, so a change made on the
      // brake's own page since then is shown here. The other fields come from the last entries.
      d.CheckFremderregt->setChecked(r->Fremderregt);
      if (!d.Zeigen()) return false;
      w->Stromsystem = d.GewaehltesStromsystem(r->Volt);
      w->Fremderregt = d.CheckFremderregt->isChecked();
      w->LeistungKW = d.EditLeistung->GetSingle();
      w->vMaxKmh = d.EditVMax->GetSingle();
      w->Motorkonstante = d.EditMotorkonstante->GetSingle();
      w->vUebergangKmh = d.EditVUebergang->GetSingle();
      w->MaxSpannung = d.EditMaxSpannung->GetSingle();
      w->Widerstand = d.EditWiderstand->GetSingle();
      w->Blindwiderstand = d.EditBlindwiderstand->GetSingle();
      VorschlagUebernehmen(*w, *r, geaendert, von, bis, punkte, stufen);
      return true;
    };
    v.Funktion = [w](float x) { return w->Wert(x); };
  }
  return v;
}
