/*
 * Builds the input windows for proposing brake and drive values. Each constructor hands its object
 * name and title to the base class and then adds its rows through the base's helpers, so the order
 * of the statements is the order on screen. The controls created are kept in public members,
 * through which callers fill and read them. Where a form offers the current systems, the choice is
 * tied to its voltage field, and two forms also enable or disable inputs by the state of their own
 * controls.
 */
#include "vehicle/ui/VorauswahlDialoge.h"

#include <QButtonGroup>
#include <QCheckBox>

#include "foundation/ui/LabeledEditVk.h"
#include "foundation/RovuAllgKonstanten.h"

namespace {

// The proposal voltages of the current systems; the brakes propose half.
float Motorspannung(int system) { return float(MaxMotorspannungen[size_t(system)]); }
// The index goes into MaxMotorspannungen unchecked. A negative one would turn into a huge size_t;
// the setter made in Stromsystem drops those, and the table needs an entry for each system the
// combo box lists. A table value of 480 gives 240 here.
float HalbeMotorspannung(int system) { return Motorspannung(system) / 2.0f; }

}  // namespace

// ---- brakes ----

TFormVorauswahlBremsenkennung::TFormVorauswahlBremsenkennung(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlBremsenkennung", QStringLiteral("Bremsenkennung"), eltern) {
  // The button ids are the positions in this list, 0 for grey cast iron up to 3 for the magnetic
  // track brake, so reordering the captions changes what a caller reads. With -1 nothing is chosen
  // at first and checkedId() gives -1.
  RadioGroupBremsbauart = Gruppe(QStringLiteral("Geschwindigkeitskennung"),
                                 {QStringLiteral("Klotzbremse Grauguss (GG-Sohle)"),
                                  QStringLiteral("Klotzbremse Kunststoff (K-Sohle)"), QStringLiteral("Scheibenbremse"),
                                  QStringLiteral("Magnetschienenbremse")},
                                 -1);
  EditVMax = Feld(QStringLiteral("Fahrzeug v-Max [km/h]"));
}

TFormVorauswahlBremsuebersetzung::TFormVorauswahlBremsuebersetzung(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlBremsuebersetzung", QStringLiteral("Bremsparameter vorschlagen"), eltern) {
  Hinweis(QStringLiteral("Ermittlung der Bremskraft-Übersetzung"));
  EditVMax = Feld(QStringLiteral("Fahrzeug v-Max [km/h]"));
  EditMasse = Feld(QStringLiteral("Fahrzeugmasse [t]"));
  // The one field in these forms that starts with a text; a caller that sets a value before
  // `Zeigen` replaces it.
  EditBremsgewicht = Feld(QStringLiteral("Bremsgewicht [t]"), QStringLiteral("50"));
  // Ids 0 to 5 combine block type and brake position: the single block is id 1 in position P and
  // id 3 in position R.
  RadioGroupBremsbauart = Gruppe(
      QStringLiteral("Bremsbauart"),
      {QStringLiteral("Scheibenbremse Bremsstellung P/R"), QStringLiteral("Einfach-Klotz Bremsstellung P"),
       QStringLiteral("Doppelklotz Bremsstellung P"), QStringLiteral("Einfach-Klotz Bremsstellung R"),
       QStringLiteral("Doppelklotz Bremsstellung R"), QStringLiteral("Bremsstellung G")},
      -1);
}

TFormVorauswahlHydrodynamisch::TFormVorauswahlHydrodynamisch(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlHydrodynamisch", QStringLiteral("Vorauswahl hydrodynamische Bremse"), eltern) {
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit [km/h]"));
  EditMaxKraft = Feld(QStringLiteral("Max. Kraft [kN]"));
  CheckOptimiert = Haken(QStringLiteral("Optimierter Verlauf durch Füllungsanpassung"), false);
  EditExponent = Feld(QStringLiteral("Exponent"));
  EditVAus = Feld(QStringLiteral("Ausschaltgeschwindigkeit [km/h]"));
  // Reads the box itself instead of the signal's argument, so the same function serves the signal
  // and the direct call below.
  auto freigeben = [this] {
    EditExponent->setEnabled(CheckOptimiert->isChecked());
    EditVAus->setEnabled(CheckOptimiert->isChecked());
  };
  connect(CheckOptimiert, &QCheckBox::toggled, this, freigeben);
  // toggled is sent only when the state changes. Without this call both fields would stay enabled
  // under an unchecked box until the first click.
  freigeben();
}

TFormVorauswahlDrehstrombremse::TFormVorauswahlDrehstrombremse(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlDrehstrombremse", QStringLiteral("Vorauswahl Drehstrombremse"), eltern) {
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit [km/h]"));
  EditMaxKraft = Feld(QStringLiteral("Max. Bremskraft [kN]"));
  EditEtaTrafo = Feld(QStringLiteral("Wirkungsgrad Trafo [%]"));
  EditVUebergang = Feld(QStringLiteral("Übergangs-Geschwindigkeit [km/h]"));
  EditMaxSpannung = Feld(QStringLiteral("Max. Fahrmotorspannung [V]"));
  EditEtaMotor = Feld(QStringLiteral("Wirkungsgrad Motor [%]"));
  EditMaxFrequenz = Feld(QStringLiteral("Max. Frequenz [Hz]"));
  EditMinFrequenz = Feld(QStringLiteral("Min. Frequenz [Hz]"));
  // Has to follow the creation of EditMaxSpannung, since the pointer is handed over by value here.
  Stromsystem(EditMaxSpannung, HalbeMotorspannung);
}

TFormVorauswahlReihenschlussbremse::TFormVorauswahlReihenschlussbremse(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlReihenschlussbremse", QStringLiteral("Vorauswahl Reihenschluß-Bremse"), eltern) {
  Hinweis(QStringLiteral("Übernahme aus Antrieb:"));
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit"));
  EditMotorkonstante = Feld(QStringLiteral("Motorkonstante [N/A²]"));
  EditVUebergang = Feld(QStringLiteral("Übergangsgeschwindigkeit [km/h]"));
  EditMaxSpannung = Feld(QStringLiteral("Max. Spannung [V]"));
  EditWiderstand = Feld(QStringLiteral("Motor-Widerstände [Ohm]"));
  EditBlindwiderstand = Feld(QStringLiteral("Motor-Blindwiderstand [V/A]"));
  Stromsystem(EditMaxSpannung, HalbeMotorspannung);
  CheckFremderregt = Haken(QStringLiteral("Fremderregt"), false);
}

// ---- drives ----

TFormRovuWandler::TFormRovuWandler(QWidget* eltern)
    : TFormVorauswahl("FormRovuWandler", QStringLiteral("Wandler/Kupplung"), eltern) {
  EditUebersetzung = Feld(QStringLiteral("Übersetzung [(U/min) / (m/s)]"));
  EditUeberhoehung = Feld(QStringLiteral("Überhöhung [1]"));
  EditFuelldauer = Feld(QStringLiteral("Fülldauer [s]"));
  EditEtaMax = Feld(QStringLiteral("Max. Wirkungsgrad [%]"));
}

TFormVorauswahlDrehstrom::TFormVorauswahlDrehstrom(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlDrehstrom", QStringLiteral("Vorauswahl Drehstromantrieb"), eltern) {
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit [km/h]"));
  EditSpUmschalt = Feld(QStringLiteral("Umschaltgeschwindigkeit [km/h]"));
  EditAnfahrkraft = Feld(QStringLiteral("Anfahrkraft [kN]"));
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditEtaTrafo = Feld(QStringLiteral("Wirkungsgrad Trafo [%]"));
  EditHysterese = Feld(QStringLiteral("Hystereseverlustfaktor [ 1E-5 V s / (A m)]"));
  EditWirbelstrom = Feld(QStringLiteral("Wirbelstromverlustfaktor [V s² / m²]"));
  EditMinFrequenz = Feld(QStringLiteral("Min. Frequenz [Hz]"));
  EditMaxFrequenz = Feld(QStringLiteral("Max. Frequenz [Hz]"));
  EditMaxSpannung = Feld(QStringLiteral("Max. Fahrmotorspannung [V]"));
  // The drive proposes the full table voltage: where a brake would write 240, this writes 480.
  Stromsystem(EditMaxSpannung, Motorspannung);
}

TFormVorauswahlReihenschl::TFormVorauswahlReihenschl(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlReihenschl", QStringLiteral("Vorauswahl Reihenschlußantrieb"), eltern) {
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit"));
  EditPhiNenn = Feld(QStringLiteral("phi Nennpunkt [°]"));
  EditPhiAnfahr = Feld(QStringLiteral("phi Anfahrpunkt [°]"));
  EditVNenn = Feld(QStringLiteral("Nenngeschwindigkeit"));
  EditMaxSpannung = Feld(QStringLiteral("Max. Fahrmotorspannung [V]"));
  Stromsystem(EditMaxSpannung, Motorspannung);
}

TFormVorauswahlDieselhydr::TFormVorauswahlDieselhydr(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlDieselhydr", QStringLiteral("Vorauswahl dieselhydraulischer Antrieb"), eltern) {
  EditMotorleistung = Feld(QStringLiteral("Motorleistung [kW]"));
  EditNMin = Feld(QStringLiteral("Leerlaufdrehzahl [U/min]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit"));
  EditNMax = Feld(QStringLiteral("Maximale Drehzahl [U/min]"));
  EditWandler = Feld(QStringLiteral("Anzahl Wandler"));
  EditKupplungen = Feld(QStringLiteral("Anzahl Kupplungen"));
  RadioGroupMotor = Gruppe(QStringLiteral("Motor"),
                           {QStringLiteral("Drehzahlgeregelt"), QStringLiteral("Füllungsgeregelt")}, 0);
  CheckNurKennfeld = Haken(QStringLiteral("Zugkraftkurve mit aktuellen Werten neu berechnen"), false);
  // Settles the enabled state from scratch at each call. With the box unchecked and motor id 0,
  // the first loop enables the couplings field along with the others and the last line disables it
  // again; with id 1 it stays enabled. The last line therefore has to come after the loop. The
  // check box is in neither loop, so the user can take the choice back.
  auto freigeben = [this] {
    const bool alle = !CheckNurKennfeld->isChecked();
    for (QWidget* w : findChildren<TLabeledEditVk*>()) w->setEnabled(alle);
    for (QAbstractButton* b : RadioGroupMotor->buttons()) b->setEnabled(alle);
    EditKupplungen->setEnabled(alle && RadioGroupMotor->checkedId() == 1);
  };
  connect(CheckNurKennfeld, &QCheckBox::toggled, this, freigeben);
  // A change of motor sends this signal twice, for the button released and for the one pressed;
  // running freigeben twice does no harm, as it only applies the current state.
  connect(RadioGroupMotor, &QButtonGroup::idToggled, this, freigeben);
  freigeben();
}

TFormVorauswahlEinfach::TFormVorauswahlEinfach(QWidget* eltern)
    : TFormVorauswahl("FormVorauswahlEinfach", QStringLiteral("Vorauswahl Leistung"), eltern) {
  EditLeistung = Feld(QStringLiteral("Leistung [kW]"));
  EditMaxKraft = Feld(QStringLiteral("Max. Kraft [kN]"));
  EditVMax = Feld(QStringLiteral("Höchstgeschwindigkeit"));
}
